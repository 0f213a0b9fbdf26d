#include "app/cadhost/dxf_dictionary_writer.h"

#include "app/cadhost/dxf_text.h"
#include "platform/host/store.h"

namespace cadhost {

namespace {

// Deeper nesting than any drawing needs ends the walk, so that a cycle of
// dictionaries cannot make it endless.
constexpr int kMaxDepth = 32;

bool IsWritten(const ZcDbObjectId& id) {
  ZcRxClass* cls = id.objectClass();
  return !id.isErased() && cls != nullptr &&
         (cls->isDerivedFrom(ZcDbDictionary::desc()) || cls->isDerivedFrom(ZcDbXrecord::desc()));
}

}  // namespace

bool HasReactors(const ZcDbEntity& e) {
  return !e.getPersistentReactors().isEmpty();
}

DictionaryWriter::DictionaryWriter(ZcDbDatabase& db) {
  // Saving makes no named objects dictionary where the drawing has none.
  named_objects_ = db.namedObjectsDictionaryIdIfMade();
  if (!named_objects_.isNull()) Collect(named_objects_, ZcDbObjectId(), 0);
}

void DictionaryWriter::AssignHandles(unsigned long first_handle) {
  for (const Object& o : objects_) handles_[o.id] = first_handle++;
}

void DictionaryWriter::Collect(const ZcDbObjectId& dictionary, const ZcDbObjectId& owner,
                               int depth) {
  if (depth > kMaxDepth) return;
  ZcDbDictionary* d = nullptr;
  if (zcdbOpenObject(d, dictionary, ZcDb::kForRead) != Zcad::eOk) return;
  const std::vector<ZcDbDictionary::Entry> entries = d->entries();
  d->close();
  for (const ZcDbDictionary::Entry& e : entries) {
    if (!IsWritten(e.id) || handles_.count(e.id) > 0) continue;
    handles_[e.id] = 0;
    objects_.push_back({e.id, owner});
    if (e.id.objectClass()->isDerivedFrom(ZcDbDictionary::desc())) Collect(e.id, e.id, depth + 1);
  }
}

void DictionaryWriter::NoteNamedEntities(
    std::unordered_map<ZcDbObjectId, unsigned long>& sources) const {
  for (const Object& o : objects_) {
    const auto* record = zchost::detail::PeekAs<ZcDbXrecord>(o.id);
    if (record == nullptr) continue;
    for (const ZcDbTypedValue& v : record->values()) {
      if (v.kind() == ZcDbTypedValue::kHandle && !v.idValue.isNull() &&
          handles_.count(v.idValue) == 0)
        sources.emplace(v.idValue, 0);
    }
  }
}

unsigned long DictionaryWriter::HandleOf(const ZcDbObjectId& id, unsigned long root) const {
  if (id.isNull()) return root;
  auto found = handles_.find(id);
  return found != handles_.end() ? found->second : 0;
}

void DictionaryWriter::RootEntries(DxfOutput& out) const {
  if (named_objects_.isNull()) return;
  const auto* nod = zchost::detail::PeekAs<ZcDbDictionary>(named_objects_);
  for (const ZcDbDictionary::Entry& e : nod->entries()) {
    auto found = handles_.find(e.id);
    if (found == handles_.end() || e.id.isErased()) continue;
    out.String(3, EncodeDxfText(e.name));
    out.Hex(350, found->second);
  }
}

void DictionaryWriter::Objects(DxfOutput& out, unsigned long root,
                               const std::unordered_map<ZcDbObjectId, unsigned long>& entities)
    const {
  for (const Object& o : objects_) {
    const unsigned long owner = HandleOf(o.owner, root);
    const bool dictionary = o.id.objectClass()->isDerivedFrom(ZcDbDictionary::desc());
    out.String(0, dictionary ? "DICTIONARY" : "XRECORD");
    out.Hex(5, handles_.at(o.id));
    out.String(102, "{ACAD_REACTORS");
    out.Hex(330, owner);
    out.String(102, "}");
    out.Hex(330, owner);
    if (dictionary) {
      const auto* d = zchost::detail::PeekAs<ZcDbDictionary>(o.id);
      out.String(100, "AcDbDictionary");
      out.Int(281, 1);
      for (const ZcDbDictionary::Entry& e : d->entries()) {
        auto found = handles_.find(e.id);
        if (found == handles_.end() || e.id.isErased()) continue;
        out.String(3, EncodeDxfText(e.name));
        out.Hex(350, found->second);
      }
      continue;
    }
    const auto* record = zchost::detail::PeekAs<ZcDbXrecord>(o.id);
    out.String(100, "AcDbXrecord");
    out.Int(280, 1);
    for (const ZcDbTypedValue& v : record->values()) {
      switch (v.kind()) {
        case ZcDbTypedValue::kInt:
          out.Int(v.code, static_cast<long>(v.intValue));
          break;
        case ZcDbTypedValue::kReal:
          out.Real(v.code, v.realValue);
          break;
        case ZcDbTypedValue::kString:
          out.String(v.code, EncodeDxfText(v.stringValue));
          break;
        case ZcDbTypedValue::kPoint:
          out.Point(v.code, v.pointValue.x, v.pointValue.y, v.pointValue.z);
          break;
        case ZcDbTypedValue::kHandle: {
          auto entity = entities.find(v.idValue);
          unsigned long handle = entity != entities.end() ? entity->second : 0;
          if (handle == 0 || v.idValue.isErased()) handle = HandleOf(v.idValue, 0);
          if (v.idValue.isNull() || v.idValue.isErased()) handle = 0;
          out.Hex(v.code, handle);
          break;
        }
        case ZcDbTypedValue::kNone:
          break;
      }
    }
  }
}

void WriteReactors(DxfOutput& out, const ZcDbEntity& e,
                   const std::unordered_map<ZcDbObjectId, unsigned long>& handles) {
  const ZcDbObjectIdArray reactors = e.getPersistentReactors();
  bool open = false;
  for (const ZcDbObjectId& id : reactors) {
    auto found = handles.find(id);
    if (found == handles.end()) continue;
    if (!open) out.String(102, "{ACAD_REACTORS");
    open = true;
    out.Hex(330, found->second);
  }
  if (open) out.String(102, "}");
}

}  // namespace cadhost
