#include "app/cadhost/dxf/dxf_dictionary_reader.h"

#include <algorithm>
#include <set>

#include "app/cadhost/dxf/dxf_text.h"

namespace cadhost {

namespace {

// As deep as the writer walks.
constexpr int kMaxDepth = 32;

bool IsProgramName(const std::string& name) {
  return name.rfind("ACAD_", 0) == 0 || name.rfind("AcDb", 0) == 0;
}

// The handles of the "102 {ACAD_REACTORS" group of `record`.
std::vector<std::uint64_t> ReactorsOf(const DxfRecord& record) {
  std::vector<std::uint64_t> handles;
  bool inside = false;
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (record.code(i) == 102) {
      inside = record.value(i) == "{ACAD_REACTORS";
      continue;
    }
    std::uint64_t h = 0;
    if (inside && record.code(i) == 330 && ParseHandle(record.value(i), &h)) handles.push_back(h);
    if (record.code(i) == 100) break;
  }
  return handles;
}

// The handle a kept object's text is defined with ("  5" its second group).
bool HandleOfText(const std::string& text, std::uint64_t* handle) {
  std::size_t at = text.find("\n  5\n");
  if (at == std::string::npos) return false;
  at += 5;
  std::size_t end = text.find('\n', at);
  return ParseHandle(std::string_view(text).substr(at, end - at), handle);
}

}  // namespace

bool HasReactors(const DxfRecord& record) {
  for (std::size_t i = 0; i < record.size() && record.code(i) != 100; ++i)
    if (record.code(i) == 102 && record.value(i) == "{ACAD_REACTORS") return true;
  return false;
}

void DictionaryReader::Entity(const DxfRecord& record) {
  std::uint64_t handle = 0;
  if (!ParseHandle(record.Find(5), &handle)) return;
  std::vector<std::uint64_t> handles = ReactorsOf(record);
  if (!handles.empty()) reactors_[handle] = std::move(handles);
}

void DictionaryReader::Object(const DxfRecord& record) {
  const bool first = !root_seen_;
  root_seen_ = true;
  const std::string_view type = record.type();
  std::uint64_t handle = 0;
  if (!ParseHandle(record.Find(5), &handle)) return;
  // The root is the first object, if it is a dictionary; a later record of
  // its handle, of whatever type, stands for it as well, the last one read
  // winning, as the kept objects settle it (dxf_kept.h).
  if (first && type == "DICTIONARY") {
    has_root_ = true;
    root_handle_ = handle;
  }
  const bool root = has_root_ && handle == root_handle_;
  if (!root && type != "DICTIONARY" && type != "XRECORD") return;
  Parsed parsed;
  parsed.type = std::string(type);
  std::size_t i = 0;
  if (type == "XRECORD" && !root) {
    while (i < record.size() && !(record.code(i) == 100 && record.value(i) == "AcDbXrecord")) ++i;
    if (i == record.size()) parsed.readable = false;
  }
  if (type == "DICTIONARY" || root) {
    // The entries as the kept objects pair them (a name and the next handle
    // that reads); a dictionary is taken only when each name has its handle
    // right after it.
    std::string_view name;
    bool named = false;
    for (std::size_t k = 0; k < record.size(); ++k) {
      const int code = record.code(k);
      std::uint64_t entry = 0;
      if (named && (code != 350 && code != 360)) parsed.readable = false;
      if (code == 3) {
        if (named) parsed.readable = false;
        name = record.value(k);
        named = !name.empty();
      } else if ((code == 350 || code == 360) && named) {
        if (ParseHandle(record.value(k), &entry)) {
          parsed.entries.emplace_back(DecodeDxfText(name, page_), entry);
          named = false;
        } else {
          parsed.readable = false;
        }
      }
    }
    if (named) parsed.readable = false;
    if (root) {
      root_entries_ = parsed.entries;
      return;
    }
  } else {
    // After the subclass marker: the cloning flag, then the values.
    ++i;
    if (i < record.size() && record.code(i) == 280) ++i;
    for (; i < record.size() && parsed.readable; ++i) {
      const int code = record.code(i);
      const std::string_view value = record.value(i);
      ZcDbTypedValue v;
      v.code = code;
      long long integer = 0;
      switch (ZcDbTypedValue::KindOf(code)) {
        case ZcDbTypedValue::kInt:
          parsed.readable = ParseDxfInteger(code, value, &integer);
          v.intValue = integer;
          break;
        case ZcDbTypedValue::kReal:
          parsed.readable = ParseDxfReal(value, &v.realValue);
          break;
        case ZcDbTypedValue::kString:
          v.stringValue = DecodeDxfText(value, page_);
          break;
        case ZcDbTypedValue::kPoint: {
          double xyz[3] = {0, 0, 0};
          parsed.readable = ParseDxfReal(value, &xyz[0]);
          for (int axis = 1; axis < 3 && i + 1 < record.size(); ++axis) {
            if (record.code(i + 1) != code + 10 * axis) break;
            ++i;
            parsed.readable = parsed.readable && ParseDxfReal(record.value(i), &xyz[axis]);
          }
          v.pointValue = ZcGePoint3d(xyz[0], xyz[1], xyz[2]);
          break;
        }
        case ZcDbTypedValue::kHandle: {
          std::uint64_t h = 0;
          parsed.readable = ParseHandle(value, &h);
          parsed.handles.push_back(h);
          break;
        }
        case ZcDbTypedValue::kNone:
          parsed.readable = false;
          break;
      }
      // Handle values are checked once resolved.
      if (v.kind() != ZcDbTypedValue::kHandle && !v.IsValid()) parsed.readable = false;
      parsed.values.push_back(std::move(v));
    }
  }
  objects_[handle] = std::move(parsed);
}

bool DictionaryReader::Takes(std::uint64_t handle, int depth) const {
  auto found = objects_.find(handle);
  if (found == objects_.end() || !found->second.readable || depth > kMaxDepth) return false;
  // An object the program's own entries name (at any depth) is the
  // program's: the writer writes its own objects there, whatever the file
  // held.
  if (program_.count(handle) > 0) return false;
  // A dictionary that names itself, an entry that is no dictionary or
  // record, or a name given twice (a host dictionary holds one entry of a
  // name) is not ours to take: all of it stays kept as read.
  std::set<std::string> names;
  for (const auto& [name, entry] : found->second.entries) {
    if (entry == handle || objects_.count(entry) == 0) return false;
    if (!names.insert(UpperAscii(name)).second) return false;
    const Parsed& child = objects_.at(entry);
    if (child.type == "DICTIONARY" && child.readable && !Takes(entry, depth + 1)) return false;
  }
  return true;
}

void DictionaryReader::Make(const std::string& name, std::uint64_t handle,
                            const ZcDbObjectId& parent,
                            std::map<std::uint64_t, ZcDbObjectId>& made) {
  if (made.count(handle) > 0) return;
  // A record that does not read is left out alone: it stays kept as read,
  // and only what linked to it (one chart) loses the link; its siblings
  // are taken.
  if (!objects_.at(handle).readable) {
    left_out_.push_back(name);
    return;
  }
  const Parsed& parsed = objects_.at(handle);
  ZcDbDictionary* owner = nullptr;
  if (zcdbOpenObject(owner, parent, ZcDb::kForWrite) != Zcad::eOk) return;
  ZcDbObject* object =
      parsed.type == "DICTIONARY" ? static_cast<ZcDbObject*>(new ZcDbDictionary) : new ZcDbXrecord;
  ZcDbObjectId id;
  if (owner->has(name) || owner->setAt(name, object, id) != Zcad::eOk) {
    delete object;
    owner->close();
    return;
  }
  object->close();
  owner->close();
  made[handle] = id;
  for (const auto& [entry, child] : parsed.entries) Make(entry, child, id, made);
}

void DictionaryReader::Import(DxfKept& kept,
                              const std::function<ZcDbObjectId(std::uint64_t)>& entity) {
  ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
  std::map<std::uint64_t, ZcDbObjectId> made;
  // What the program's entries name, and what those dictionaries name in
  // turn, is the program's.
  std::vector<std::uint64_t> walk;
  for (const auto& [name, handle] : root_entries_)
    if (IsProgramName(name) && program_.insert(handle).second) walk.push_back(handle);
  while (!walk.empty()) {
    auto found = objects_.find(walk.back());
    walk.pop_back();
    if (found == objects_.end()) continue;
    for (const auto& [name, entry] : found->second.entries)
      if (program_.insert(entry).second) walk.push_back(entry);
  }
  for (const auto& [name, handle] : root_entries_) {
    if (IsProgramName(name) || !Takes(handle, 0)) continue;
    Make(name, handle, db->namedObjectsDictionaryId(), made);
  }
  if (made.empty()) return;
  // The objects made keep their handles in the file.
  for (const auto& [handle, id] : made) {
    if (handle != 0) kept.handle_runs.push_back({id.handle().value(), handle, 1});
  }
  std::sort(
      kept.handle_runs.begin(), kept.handle_runs.end(),
      [](const DxfKept::HandleRun& a, const DxfKept::HandleRun& b) { return a.host < b.host; });

  // The records' values, their handles resolved.
  for (const auto& [handle, id] : made) {
    const Parsed& parsed = objects_.at(handle);
    if (parsed.type != "XRECORD") continue;
    ZcDbTypedValueList values;
    std::size_t next_handle = 0;
    for (ZcDbTypedValue v : parsed.values) {
      if (v.kind() == ZcDbTypedValue::kHandle) {
        const std::uint64_t h = parsed.handles[next_handle++];
        auto object = made.find(h);
        v.idValue = object != made.end() ? object->second : h != 0 ? entity(h) : ZcDbObjectId();
      }
      values.push_back(std::move(v));
    }
    ZcDbXrecord* record = nullptr;
    if (zcdbOpenObject(record, id, ZcDb::kForWrite) != Zcad::eOk) continue;
    record->setValues(std::move(values));
    record->close();
  }

  for (const auto& [handle, links] : reactors_) {
    ZcDbEntity* e = nullptr;
    const ZcDbObjectId id = entity(handle);
    if (id.isNull() || zcdbOpenZcDbEntity(e, id, ZcDb::kForWrite) != Zcad::eOk) continue;
    for (std::uint64_t link : links) {
      auto object = made.find(link);
      if (object != made.end()) e->addPersistentReactor(object->second);
    }
    e->close();
  }

  // What was taken is no longer kept.
  std::vector<std::string> objects;
  long taken = 0;
  for (std::string& text : kept.objects) {
    std::uint64_t h = 0;
    if (HandleOfText(text, &h) && made.count(h) > 0) {
      ++taken;
      continue;
    }
    objects.push_back(std::move(text));
  }
  kept.objects = std::move(objects);
  auto& root = kept.dictionary_entries["ROOT"];
  std::erase_if(root, [&made](const auto& entry) { return made.count(entry.second) > 0; });
  if (root.empty()) kept.dictionary_entries.erase("ROOT");
  auto count = kept.counts.find("objects");
  if (count != kept.counts.end()) {
    count->second -= taken;
    if (count->second <= 0 || kept.objects.empty()) kept.counts.erase(count);
  }
}

}  // namespace cadhost
