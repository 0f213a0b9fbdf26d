// The entity records of a DXF file's ENTITIES section: the host's entities
// as DXF 2000 entities, each with its handle, layer and linetype and the
// properties that differ from what a reader takes when they are missing;
// an entity drawn from below (normal -Z) in its object coordinate system;
// kept extended data after its groups.
#ifndef RIRUDIR_APP_CADHOST_DXF_ENTITY_WRITER_H_
#define RIRUDIR_APP_CADHOST_DXF_ENTITY_WRITER_H_

#include <memory>
#include <string>
#include <unordered_map>

#include "app/cadhost/dxf_kept.h"
#include "app/cadhost/dxf_output.h"
#include "platform/host/zcad.h"

namespace cadhost {

// The name of the symbol table record `id`, or `fallback` when it does not
// open.
std::string RecordName(const ZcDbObjectId& id, const std::string& fallback);

// A true colour as 0xRRGGBB, or -1 for a colour index.
int Color24(const ZcCmColor& color);

// True when DxfEntityWriter writes `e`'s records from `e` alone, opening no
// other object, so that runs of such entities may be written on several
// threads at once (with no kept extended data and no hatch sources).
bool IsSelfContained(const ZcDbEntity& e);

// The handles the records of `e` take: one, and a 3D polyline's vertices
// and end marker.
unsigned long RecordCount(const ZcDbEntity& e);

class DxfEntityWriter {
 public:
  // Writes to `out`, which must outlive the writer. `kept` (or null) gives
  // the extended data kept for an entity. `sources` (or null) holds the
  // boundary entities of associative hatches: each gets the handle its
  // record is written with, and a hatch names its boundary by those
  // handles.
  DxfEntityWriter(DxfOutput& out, KeptWriter* kept,
                  std::unordered_map<ZcDbObjectId, unsigned long>* sources);
  ~DxfEntityWriter();

  // The records of `e`, whose id is `id`, with handles from the output's
  // counter.
  void Entity(const ZcDbObjectId& id, const ZcDbEntity& e);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_ENTITY_WRITER_H_
