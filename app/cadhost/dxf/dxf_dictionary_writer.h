// The dictionaries and records of typed values under the drawing's named
// objects dictionary, as DXF: DICTIONARY and XRECORD objects in the OBJECTS
// section, entered in the root dictionary, and the persistent reactors of
// entities that link them to those objects as "102 {ACAD_REACTORS" groups.
// A reader that knows nothing of them keeps the entities as they are.
#ifndef RIRUDIR_APP_CADHOST_DXF_DXF_DICTIONARY_WRITER_H_
#define RIRUDIR_APP_CADHOST_DXF_DXF_DICTIONARY_WRITER_H_

#include <string>
#include <unordered_map>
#include <vector>

#include "app/cadhost/dxf/dxf_id_handles.h"
#include "app/cadhost/dxf/dxf_kept.h"
#include "app/cadhost/dxf/dxf_output.h"
#include "platform/host/zcad.h"

namespace cadhost {

// True when `e` has persistent reactors, so that its record names other
// objects and is written on the thread that knows their handles.
bool HasReactors(const ZcDbEntity& e);

class DictionaryWriter {
 public:
  // Collects the dictionaries (walked depth first) and records under `db`'s
  // named objects dictionary. A drawing that never made its named objects
  // dictionary has none.
  explicit DictionaryWriter(ZcDbDatabase& db);
  // Gives the objects their handles: the file's where `kept` (or null) has
  // one for them, the others from `first_handle` on. Returns how many of
  // those it took. REQUIRES: called before any of the writing calls below.
  unsigned long AssignHandles(unsigned long first_handle, const KeptWriter* kept);
  unsigned long HandleCount() const { return static_cast<unsigned long>(objects_.size()); }
  // The handle each object is written with, by id.
  const std::unordered_map<ZcDbObjectId, unsigned long>& handles() const { return handles_; }
  // Adds (with handle 0) every entity a record names, so that the entity
  // writer notes the handle it gets.
  void NoteNamedEntities(IdHandles& sources) const;
  // The entries of the named objects dictionary, for the root dictionary:
  // "3 name" and "350 handle" each.
  void RootEntries(DxfOutput& out) const;
  // Every object, owned by the root dictionary (`root`) or by its own
  // dictionary. A record's handle values name the written entity (from
  // `entities`) or object; a value that names nothing written is 0.
  void Objects(DxfOutput& out, unsigned long root,
               const IdHandles& entities) const;

 private:
  struct Object {
    ZcDbObjectId id;
    ZcDbObjectId owner;  // null: the named objects dictionary
  };
  void Collect(const ZcDbObjectId& dictionary, const ZcDbObjectId& owner, int depth);
  unsigned long HandleOf(const ZcDbObjectId& id, unsigned long root) const;

  ZcDbObjectId named_objects_;
  std::vector<Object> objects_;
  std::unordered_map<ZcDbObjectId, unsigned long> handles_;
};

// The "102 {ACAD_REACTORS" group of an entity whose persistent reactors
// include objects of `handles`; nothing when none does.
void WriteReactors(DxfOutput& out, const ZcDbEntity& e,
                   const std::unordered_map<ZcDbObjectId, unsigned long>& handles);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_DXF_DICTIONARY_WRITER_H_
