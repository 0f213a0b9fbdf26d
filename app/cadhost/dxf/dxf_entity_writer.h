// The entity records of a DXF file's ENTITIES section: the host's entities
// as DXF 2000 entities, each with its handle, layer and linetype and the
// properties that differ from what a reader takes when they are missing;
// an entity drawn from below (normal -Z) in its object coordinate system;
// kept extended data after its groups.
#ifndef RIRUDIR_APP_CADHOST_DXF_DXF_ENTITY_WRITER_H_
#define RIRUDIR_APP_CADHOST_DXF_DXF_ENTITY_WRITER_H_

#include <memory>
#include <string>
#include <unordered_map>

#include "app/cadhost/dxf/dxf_id_handles.h"
#include "app/cadhost/dxf/dxf_kept.h"
#include "app/cadhost/dxf/dxf_output.h"
#include "platform/host/zcad.h"

namespace cadhost {

// The name of the symbol table record `id`, or `fallback` when it does not
// open.
std::string RecordName(const ZcDbObjectId& id, const std::string& fallback);

// A true colour as 0xRRGGBB, or -1 for a colour index.
int Color24(const ZcCmColor& color);

// The names of the drawing's text style records by id, as a multiline
// text's record names its style (encoded for the file), read before the
// entities are written so that no record is opened for each text.
using TextStyleNames = std::unordered_map<ZcDbObjectId, std::string>;

// True when DxfEntityWriter writes `e`'s records from `e` alone, opening no
// other object, so that runs of such entities may be written on several
// threads at once (with no kept extended data and no hatch sources): every
// kind but a hatch, and a multiline text whose style is null or among
// `styles`. An entity linked by reactors names the objects it is linked
// to from the handles given beforehand (SetReactorHandles).
bool IsSelfContained(const ZcDbEntity& e, const TextStyleNames& styles);

// True when the records of `e` are formatted on several threads of their
// own in a drawing written in parts (a long 3D polyline's vertices, see
// SetAmongParts): `e` is then written from the calling thread, which hands
// out those threads.
bool WritesInParts(const ZcDbEntity& e);

// The records of `e`: one, and a 3D polyline's vertices and end marker;
// each takes a handle.
unsigned long RecordCount(const ZcDbEntity& e);

class DxfEntityWriter {
 public:
  // Writes to `out`, which must outlive the writer. `kept` (or null) gives
  // the extended data kept for an entity. `sources` (or null) holds the
  // boundary entities of associative hatches and the entities that records
  // name: each gets the handle its record is written with, and a hatch
  // names its boundary by those handles. Writers on several threads may
  // share one `sources`: each sets only the entries of the entities it
  // writes.
  DxfEntityWriter(DxfOutput& out, KeptWriter* kept,
                  IdHandles* sources);
  ~DxfEntityWriter();

  // The handles of the objects entities may be linked to by persistent
  // reactors (dxf_dictionary_writer.h), or null; `handles` must outlive the
  // writer. Each linked entity's record names them.
  void SetReactorHandles(const std::unordered_map<ZcDbObjectId, unsigned long>* handles);

  // The names of the text styles (or null: each text's style record is
  // opened); `styles` must outlive the writer. A text whose style is not
  // among them has its record opened.
  void SetTextStyleNames(const TextStyleNames* styles);

  // The handles the entities had in the file they were read from (null:
  // every entity gets a new one); `handles` must outlive the writer.
  void SetFileHandles(const KeptWriter* handles);

  // The entities are written in parts on several threads: a 3D polyline
  // that WritesInParts formats its vertices on several threads too, where
  // alone it does so only from a larger size on.
  void SetAmongParts();

  // The records of `e`, whose id is `id`, with handles from the output's
  // counter.
  void Entity(const ZcDbObjectId& id, const ZcDbEntity& e);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_DXF_ENTITY_WRITER_H_
