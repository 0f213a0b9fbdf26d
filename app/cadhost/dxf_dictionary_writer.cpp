#include "app/cadhost/dxf_dictionary_writer.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "app/cadhost/dxf_text.h"
#include "platform/host/store.h"

namespace cadhost {

namespace {

// Deeper nesting than any drawing needs ends the walk, so that a cycle of
// dictionaries cannot make it endless.
constexpr int kMaxDepth = 32;

// Classes derived from the two kinds pass as well, and are later written under the plain
// DICTIONARY or XRECORD name. An id without a class is refused before its class is asked anything.
bool IsWritten(const ZcDbObjectId& id) {
  ZcRxClass* cls = id.objectClass();
  return !id.isErased() && cls != nullptr &&
         (cls->isDerivedFrom(ZcDbDictionary::desc()) || cls->isDerivedFrom(ZcDbXrecord::desc()));
}

// A record's points go in parts of this many, on several cores from
// kParallelPoints on.
constexpr std::size_t kPointPart = 4096;
constexpr std::size_t kParallelPoints = 1 << 16;

void WritePoints(DxfOutput& out, int code, const std::vector<ZcGePoint3d>& points) {
  auto write = [&](DxfOutput& into, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      into.Point(code, points[i].x, points[i].y, points[i].z);
  };
  const unsigned threads = DxfWriterThreads();
  if (threads <= 1 || points.size() < kParallelPoints) {
    write(out, 0, points.size());
    return;
  }
  // Formatted in parts on several cores and written in order: the same
  // bytes, as no point takes a handle.
  const unsigned long handle = out.getNextHandle();
  WriteParts(
      out, (points.size() + kPointPart - 1) / kPointPart, threads,
      [](std::size_t) { return false; }, [handle](std::size_t) { return handle; },
      [&](std::size_t part, DxfOutput& into) {
        write(into, part * kPointPart, std::min(points.size(), (part + 1) * kPointPart));
      });
  out.SetNextHandle(handle);
}

// Writes `values` as groups, run by run; handle values as `handle_of` gives
// them.
template <typename HandleOf>
void WriteValues(DxfOutput& out, const ZcDbTypedValueList& values, HandleOf handle_of) {
  for (std::size_t r = 0; r < values.runCount(); ++r) {
    const ZcDbTypedValueList::Run& run = values.run(r);
    const int code = run.code;
    if (const auto* ints = std::get_if<std::vector<std::int64_t>>(&run.values)) {
      for (std::int64_t v : *ints) out.Int(code, static_cast<long>(v));
    } else if (const auto* reals = std::get_if<std::vector<double>>(&run.values)) {
      for (double v : *reals) out.Real(code, v);
    } else if (const auto* strings = std::get_if<std::vector<std::string>>(&run.values)) {
      for (const std::string& v : *strings) out.String(code, EncodeDxfText(v));
    } else if (const auto* points = std::get_if<std::vector<ZcGePoint3d>>(&run.values)) {
      WritePoints(out, code, *points);
    } else if (const auto* ids = std::get_if<std::vector<ZcDbObjectId>>(&run.values)) {
      for (const ZcDbObjectId& id : *ids) out.Hex(code, handle_of(id));
    }
    // A code without a kind is no group a record takes: nothing is written.
  }
}

}  // namespace

bool HasReactors(const ZcDbEntity& e) {
  return !e.getPersistentReactors().isEmpty();
}

DictionaryWriter::DictionaryWriter(ZcDbDatabase& db) {
  // Saving makes no named objects dictionary where the drawing has none.
  named_objects_ = db.namedObjectsDictionaryIdIfMade();
  // The named objects dictionary itself is not put in the list: its entries get a null owner and
  // are named through RootEntries.
  if (!named_objects_.isNull()) Collect(named_objects_, ZcDbObjectId(), 0);
}

void DictionaryWriter::AssignHandles(unsigned long first_handle) {
  // Numbers follow list order: from 0x50, three objects get 0x50, 0x51 and 0x52, so the next free
  // handle is `first_handle` plus HandleCount().
  for (const Object& o : objects_) handles_[o.id] = first_handle++;
}

void DictionaryWriter::Collect(const ZcDbObjectId& dictionary, const ZcDbObjectId& owner,
                               int depth) {
  // A dictionary found one level too deep is still listed by its parent, but its entries are not
  // walked.
  if (depth > kMaxDepth) return;
  ZcDbDictionary* d = nullptr;
  if (zcdbOpenObject(d, dictionary, ZcDb::kForRead) != Zcad::eOk) return;
  // The entries are copied so that the dictionary can be closed before the recursion below opens
  // others.
  const std::vector<ZcDbDictionary::Entry> entries = d->entries();
  d->close();
  for (const ZcDbDictionary::Entry& e : entries) {
    // The map doubles as the set of visited objects: one entered under two names is listed once,
    // owned by the dictionary that reached it first.
    if (!IsWritten(e.id) || handles_.count(e.id) > 0) continue;
    // Marked before descending, so that a dictionary that contains itself is not added again;
    // AssignHandles replaces the 0.
    handles_[e.id] = 0;
    objects_.push_back({e.id, owner});
    if (e.id.objectClass()->isDerivedFrom(ZcDbDictionary::desc())) Collect(e.id, e.id, depth + 1);
  }
}

void DictionaryWriter::NoteNamedEntities(
    IdHandles& sources) const {
  for (const Object& o : objects_) {
    const auto* record = zchost::detail::PeekAs<ZcDbXrecord>(o.id);
    if (record == nullptr) continue;
    const ZcDbTypedValueList& values = record->values();
    for (std::size_t r = 0; r < values.runCount(); ++r) {
      const auto* ids = std::get_if<std::vector<ZcDbObjectId>>(&values.run(r).values);
      if (ids == nullptr) continue;
      // Objects of this writer are left out, as HandleOf gives their handles. Only the presence of
      // an id counts here, so this works before handles are assigned.
      for (const ZcDbObjectId& id : *ids)
        if (!id.isNull() && handles_.count(id) == 0) sources.Note(id);
    }
  }
}

// A null id stands for the root because Collect stores a null owner for top-level objects. An id
// that was not collected gives 0.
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
    // Checked again at writing time: an entry may have been erased since the walk, and one without
    // a handle has no object to point to.
    if (found == handles_.end() || e.id.isErased()) continue;
    out.String(3, EncodeDxfText(e.name));
    out.Hex(350, found->second);
  }
}

void DictionaryWriter::Objects(
    DxfOutput& out, unsigned long root,
    const IdHandles& entities) const {
  for (const Object& o : objects_) {
    const unsigned long owner = HandleOf(o.owner, root);
    const bool dictionary = o.id.objectClass()->isDerivedFrom(ZcDbDictionary::desc());
    out.String(0, dictionary ? "DICTIONARY" : "XRECORD");
    out.Hex(5, handles_.at(o.id));
    out.String(102, "{ACAD_REACTORS");
    out.Hex(330, owner);
    out.String(102, "}");
    // The owner is given twice: inside the braces as a reactor, and here as the owner handle
    // proper.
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
    WriteValues(out, record->values(), [&](const ZcDbObjectId& id) {
      // An entity's noted handle comes first, and a 0 there falls back to the collected objects.
      // Passing 0 as root keeps a null value from naming the root dictionary. This may run on
      // several threads, so it only reads.
      const unsigned long* entity = entities.Find(id);
      unsigned long handle = entity != nullptr ? *entity : 0;
      if (handle == 0 || id.isErased()) handle = HandleOf(id, 0);
      return id.isNull() || id.isErased() ? 0 : handle;
    });
  }
}

void WriteReactors(DxfOutput& out, const ZcDbEntity& e,
                   const std::unordered_map<ZcDbObjectId, unsigned long>& handles) {
  const ZcDbObjectIdArray reactors = e.getPersistentReactors();
  // The group opens at the first reactor found in `handles`, so an entity linked only to other
  // objects gets neither brace.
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
