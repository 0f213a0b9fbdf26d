#include "app/cadhost/dxf/dxf_dictionary_writer.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "app/cadhost/dxf/dxf_text.h"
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

// A long run of a record's values goes in parts of this many, on several
// cores from kParallelValues on.
constexpr std::size_t kValuePart = 4096;
constexpr std::size_t kParallelValues = 1 << 14;

// Writes the values 0 .. count - 1 of a run: write(into, begin, end) writes
// those from begin to end. A long run is formatted in parts on several
// cores and written in order: the same bytes, as no value takes a handle.
// `write` must touch nothing shared but what it reads.
template <typename Write>
void WriteRun(DxfOutput& out, std::size_t count, const Write& write) {
  const unsigned threads = DxfWriterThreads();
  if (threads <= 1 || count < kParallelValues) {
    write(out, 0, count);
    return;
  }
  const unsigned long handle = out.getNextHandle();
  WriteParts(
      out, (count + kValuePart - 1) / kValuePart, threads, [](std::size_t) { return false; },
      [handle](std::size_t) { return handle; },
      [&](std::size_t part, DxfOutput& into) {
        write(into, part * kValuePart, std::min(count, (part + 1) * kValuePart));
      });
  out.SetNextHandle(handle);
}

// Writes `values` as groups, run by run; handle values as `handle_of` gives
// them (called from several threads at once for a long run).
template <typename HandleOf>
void WriteValues(DxfOutput& out, const ZcDbTypedValueList& values, const HandleOf& handle_of) {
  for (std::size_t r = 0; r < values.runCount(); ++r) {
    const ZcDbTypedValueList::Run& run = values.run(r);
    const int code = run.code;
    if (const auto* ints = std::get_if<std::vector<std::int64_t>>(&run.values)) {
      WriteRun(out, ints->size(), [&](DxfOutput& into, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) into.Int(code, static_cast<long>((*ints)[i]));
      });
    } else if (const auto* reals = std::get_if<std::vector<double>>(&run.values)) {
      WriteRun(out, reals->size(), [&](DxfOutput& into, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) into.Real(code, (*reals)[i]);
      });
    } else if (const auto* strings = std::get_if<std::vector<std::string>>(&run.values)) {
      WriteRun(out, strings->size(), [&](DxfOutput& into, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) into.String(code, EncodeDxfText((*strings)[i]));
      });
    } else if (const auto* points = std::get_if<std::vector<ZcGePoint3d>>(&run.values)) {
      WriteRun(out, points->size(), [&](DxfOutput& into, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
          const ZcGePoint3d& p = (*points)[i];
          into.Point(code, p.x, p.y, p.z);
        }
      });
    } else if (const auto* ids = std::get_if<std::vector<ZcDbObjectId>>(&run.values)) {
      WriteRun(out, ids->size(), [&](DxfOutput& into, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) into.Hex(code, handle_of((*ids)[i]));
      });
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
  if (!named_objects_.isNull()) Collect(named_objects_, ZcDbObjectId(), 0);
}

unsigned long DictionaryWriter::AssignHandles(unsigned long first_handle, const KeptWriter* kept) {
  unsigned long taken = 0;
  for (const Object& o : objects_) {
    const unsigned long file = kept != nullptr ? kept->HandleOf(o.id) : 0;
    handles_[o.id] = file != 0 ? file : first_handle + taken++;
  }
  return taken;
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
    IdHandles& sources) const {
  for (const Object& o : objects_) {
    const auto* record = zchost::detail::PeekAs<ZcDbXrecord>(o.id);
    if (record == nullptr) continue;
    const ZcDbTypedValueList& values = record->values();
    for (std::size_t r = 0; r < values.runCount(); ++r) {
      const auto* ids = std::get_if<std::vector<ZcDbObjectId>>(&values.run(r).values);
      if (ids == nullptr) continue;
      for (const ZcDbObjectId& id : *ids)
        if (!id.isNull() && handles_.count(id) == 0) sources.Note(id);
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
