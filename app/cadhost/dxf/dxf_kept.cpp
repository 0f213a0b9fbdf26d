#include "app/cadhost/dxf/dxf_kept.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <set>
#include <unordered_set>

#include "app/cadhost/dxf/dxf_output.h"
#include "app/cadhost/dxf/dxf_scan.h"
#include "platform/host/session.h"
#include "platform/host/store.h"

namespace cadhost {
namespace {

// The kept part of the one drawing that has one, with the serial of that
// drawing's store (a later drawing at the same address is another drawing).
struct Slot {
  std::int64_t serial = -1;
  std::unique_ptr<DxfKept> kept;
};

Slot& TheSlot() {
  static Slot slot;
  return slot;
}

bool IsReference(int code) {
  return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 ||
         code == 481 || code == 1005;
}

bool IsDefinition(int code) {
  return code == 5 || code == 105;
}

// The groups of group lines, code and value (without a carriage return).
using Groups = std::vector<std::pair<int, std::string_view>>;
Groups GroupsOf(std::string_view text) {
  Groups groups;
  ForEachGroup(text, [&](int code, std::string_view value) {
    if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    groups.emplace_back(code, value);
  });
  return groups;
}

bool HasHighByte(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// The dictionaries the writer makes itself, by their name in the root
// dictionary, and the entries it writes in each (matched by name).
const std::map<std::string, std::set<std::string>, std::less<>>& WrittenDictionaries() {
  static const std::map<std::string, std::set<std::string>, std::less<>> kWritten = {
      {"ACAD_GROUP", {}},
      {"ACAD_LAYOUT", {"MODEL"}},
      {"ACAD_MLINESTYLE", {"STANDARD"}},
      {"ACAD_PLOTSETTINGS", {}},
      {"ACAD_PLOTSTYLENAME", {"NORMAL"}},
  };
  return kWritten;
}

}  // namespace

std::string DxfKept::Note() const {
  std::string note;
  for (const auto& [what, count] : counts) {
    note += (note.empty() ? "" : ", ") + std::to_string(count) + " " + what;
  }
  return note.empty() ? note : "kept untouched: " + note;
}

std::uint64_t DxfKept::FileHandle(const ZcDbObjectId& id) const {
  const std::uint64_t host = id.handle().value();
  auto after = std::upper_bound(handle_runs.begin(), handle_runs.end(), host,
                                [](std::uint64_t h, const HandleRun& run) { return h < run.host; });
  if (after == handle_runs.begin()) return 0;
  const HandleRun& run = *(after - 1);
  return host < run.host + run.length ? run.file + (host - run.host) : 0;
}

bool SameGroups(std::string_view a, std::string_view b) {
  auto groups = [](std::string_view text) {
    Groups out = GroupsOf(text);
    std::erase_if(out, [](const auto& group) { return IsDefinition(group.first); });
    return out;
  };
  const Groups x = groups(a), y = groups(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const int code = x[i].first;
    if (code != y[i].first) return false;
    if (x[i].second == y[i].second) continue;
    double u = 0.0, v = 0.0;
    long long m = 0, n = 0;
    switch (ValueKindOf(code)) {
      case DxfValueKind::kReal:
        if (!ParseDxfReal(x[i].second, &u) || !ParseDxfReal(y[i].second, &v) || u != v)
          return false;
        break;
      case DxfValueKind::kInteger:
        if (!ParseDxfInteger(code, x[i].second, &m) || !ParseDxfInteger(code, y[i].second, &n) ||
            m != n)
          return false;
        break;
      case DxfValueKind::kText:
        return false;
    }
  }
  return true;
}

DxfKept* FindKept(const ZcDbDatabase& db) {
  Slot& slot = TheSlot();
  return slot.serial == db.store().serial() ? slot.kept.get() : nullptr;
}

DxfKept& NewKept(const ZcDbDatabase& db) {
  Slot& slot = TheSlot();
  slot.serial = db.store().serial();
  slot.kept = std::make_unique<DxfKept>();
  return *slot.kept;
}

bool ParseHandle(std::string_view text, std::uint64_t* handle) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // A text that is only partly a handle ("c1x") sets nothing: the number
  // is taken only when the whole text is one.
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  *handle = value;
  return true;
}

// Finds the file's root dictionary and the dictionaries and entries of it
// that the writer makes itself: those are not written back, nor what they
// own; the other entries of those dictionaries are added to the writer's.
void SettleKeptObjects(DxfKept& kept) {
  auto& roles = kept.roles;
  struct Object {
    const std::string* text;
    std::string type;
    std::uint64_t handle = 0, owner = 0;
    std::vector<std::pair<std::string, std::uint64_t>> entries;
    std::uint64_t last_owner = 0;
  };
  std::vector<Object> objects;
  std::unordered_map<std::uint64_t, std::size_t> by_handle;
  for (const std::string& text : kept.objects) {
    Object o{&text, {}, 0, 0, {}, 0};
    std::string name;
    bool first = true, handle_seen = false;
    ForEachGroup(text, [&](int code, std::string_view value) {
      std::uint64_t h = 0;
      if (first) o.type = std::string(value);
      first = false;
      // The object's handle is its first handle group, as everywhere else.
      if (code == 5 && !handle_seen) {
        handle_seen = true;
        ParseHandle(value, &o.handle);
      }
      if (code == 330 && ParseHandle(value, &h)) {
        if (o.owner == 0) o.owner = h;
        o.last_owner = h;
      }
      if (code == 3) name = std::string(value);
      if ((code == 350 || code == 360) && !name.empty() && ParseHandle(value, &h)) {
        o.entries.emplace_back(name, h);
        name.clear();
      }
    });
    by_handle[o.handle] = objects.size();
    objects.push_back(std::move(o));
  }
  // Records the writer makes itself are not written back; neither is what
  // a replaced entry owns. What a replaced dictionary owns is kept, and
  // becomes the writer's dictionary's.
  std::unordered_set<std::uint64_t> replaced, gone;
  auto root =
      std::find_if(roles.begin(), roles.end(), [](const auto& r) { return r.second == "ROOT"; });
  if (root != roles.end() && by_handle.count(root->first) > 0) {
    const Object& r = objects[by_handle[root->first]];
    replaced.insert(r.handle);
    for (const auto& [name, handle] : r.entries) {
      auto written = WrittenDictionaries().find(UpperAscii(name));
      if (written == WrittenDictionaries().end()) {
        kept.dictionary_entries["ROOT"].emplace_back(name, handle);
        continue;
      }
      roles[handle] = written->first;
      replaced.insert(handle);
      if (by_handle.count(handle) == 0) continue;
      for (const auto& [entry, entry_handle] : objects[by_handle[handle]].entries) {
        std::string role = written->first + " " + UpperAscii(entry);
        bool is_written = written->second.count(UpperAscii(entry)) > 0;
        if (written->first == "ACAD_LAYOUT" && by_handle.count(entry_handle) > 0) {
          // The layout of the file's paper space is the writer's too,
          // whatever it is called.
          auto owner = kept.roles.find(objects[by_handle[entry_handle]].last_owner);
          if (owner != kept.roles.end() && owner->second == "*PAPER_SPACE") {
            role = "ACAD_LAYOUT PAPER";
            is_written = true;
          }
        }
        if (is_written) {
          roles[entry_handle] = role;
          gone.insert(entry_handle);
        } else {
          kept.dictionary_entries[written->first].emplace_back(entry, entry_handle);
        }
      }
    }
  }
  for (bool more = !gone.empty(); more;) {
    more = false;
    for (const Object& o : objects) {
      if (gone.count(o.owner) > 0 && gone.insert(o.handle).second) more = true;
    }
  }
  std::vector<std::string> left;
  for (const Object& o : objects) {
    if (replaced.count(o.handle) == 0 && gone.count(o.handle) == 0) left.push_back(*o.text);
  }
  kept.objects = std::move(left);
  if (kept.objects.empty()) {
    kept.counts.erase("objects");
  } else {
    kept.counts["objects"] = static_cast<long>(kept.objects.size());
  }
}

KeptWriter::KeptWriter(const DxfKept* kept, DxfOutput& out, ZcDbDatabase* db)
    : kept_(kept), out_(out), db_(db) {
  if (kept_ == nullptr) return;
  // Every record keeps its handle in the file, unless another record
  // written takes it (a broken file): the writer's own records first, then
  // the kept records, then the objects the host models. One that loses its
  // handle gets a new one, and references to the handle name the record
  // that kept it.
  std::uint64_t highest = kept_->handseed > 0 ? kept_->handseed - 1 : 0;
  for (const auto& [handle, role] : kept_->roles) {
    highest = std::max(highest, handle);
    auto [at, added] = role_handles_.emplace(role, handle);
    if (!added && handle < at->second) at->second = handle;
  }
  std::unordered_set<std::uint64_t> own;
  for (const auto& [role, handle] : role_handles_) own.insert(handle);
  auto define = [&](std::string_view text) {
    ForEachGroup(text, [&](int code, std::string_view value) {
      std::uint64_t handle = 0;
      if (!IsDefinition(code) || !ParseHandle(value, &handle) || handle == 0 ||
          fresh_.count(handle) > 0) {
        return;
      }
      highest = std::max(highest, handle);
      // 0 until Start: a new handle is due.
      fresh_[handle] = own.count(handle) > 0 ? (++defined_, 0) : handle;
    });
  };
  define(kept_->header);
  for (const auto& [name, table] : kept_->tables) define(table.entries);
  define(kept_->blocks);
  for (const DxfKept::Entity& e : kept_->entities) define(e.text);
  for (const std::string& object : kept_->objects) define(object);
  // The records of modelled entities define their own handles and their
  // vertices'; those are above no new handle either.
  for (const auto& [id, record] : kept_->records) {
    ForEachGroup(record, [&](int code, std::string_view value) {
      std::uint64_t handle = 0;
      if (IsDefinition(code) && ParseHandle(value, &handle)) highest = std::max(highest, handle);
    });
  }
  by_file_ = kept_->handle_runs;
  std::sort(
      by_file_.begin(), by_file_.end(),
      [](const DxfKept::HandleRun& a, const DxfKept::HandleRun& b) { return a.file < b.file; });
  std::uint64_t end = 0;
  for (const DxfKept::HandleRun& run : by_file_) {
    highest = std::max(highest, run.file + run.length - 1);
    // Runs that overlap the one before lose the handles they share.
    for (std::uint64_t h = run.file; h < std::min(end, run.file + run.length); ++h)
      lost_.insert(run.host + (h - run.file));
    end = std::max(end, run.file + run.length);
  }
  for (const auto& [handle, given] : fresh_) {
    if (const DxfKept::HandleRun* run = RunOf(handle))
      lost_.insert(run->host + (handle - run->file));
  }
  for (std::uint64_t handle : own) {
    if (const DxfKept::HandleRun* run = RunOf(handle))
      lost_.insert(run->host + (handle - run->file));
  }
  first_new_ = static_cast<unsigned long>(highest + 1);
}

const DxfKept::HandleRun* KeptWriter::RunOf(std::uint64_t file) const {
  auto after =
      std::upper_bound(by_file_.begin(), by_file_.end(), file,
                       [](std::uint64_t h, const DxfKept::HandleRun& run) { return h < run.file; });
  if (after == by_file_.begin()) return nullptr;
  const DxfKept::HandleRun& run = *(after - 1);
  return file < run.file + run.length ? &run : nullptr;
}

unsigned long KeptWriter::RoleHandle(const std::string& role) const {
  auto found = role_handles_.find(role);
  return found != role_handles_.end() ? static_cast<unsigned long>(found->second) : 0;
}

unsigned long KeptWriter::HandleOf(const ZcDbObjectId& id) const {
  if (kept_ == nullptr || kept_->handle_runs.empty()) return 0;
  const std::uint64_t file = kept_->FileHandle(id);
  if (file == 0 || (!lost_.empty() && lost_.count(id.handle().value()) > 0)) return 0;
  return static_cast<unsigned long>(file);
}

unsigned long KeptWriter::VertexHandleOf(const ZcDbObjectId& id) const {
  if (kept_ == nullptr || kept_->vertex_handles.empty() || zchost::WasChanged(id) ||
      HandleOf(id) == 0)
    return 0;
  auto found = kept_->vertex_handles.find(id);
  return found != kept_->vertex_handles.end() ? static_cast<unsigned long>(found->second) : 0;
}

bool KeptWriter::Written(std::uint64_t file) const {
  const DxfKept::HandleRun* run = RunOf(file);
  if (run == nullptr || db_ == nullptr) return false;
  const std::uint64_t host = run->host + (file - run->file);
  if (!lost_.empty() && lost_.count(host) > 0) return false;
  ZcDbObjectId id;
  return db_->getZcDbObjectId(id, ZcDbHandle(host)) == Zcad::eOk && !id.isNull() && !id.isErased();
}

void KeptWriter::Start(unsigned long first_handle) {
  for (auto& [original, handle] : fresh_) {
    if (handle == 0) handle = first_handle++;
  }
}

void KeptWriter::Map(const std::string& role, unsigned long handle) {
  if (kept_ == nullptr) return;
  for (const auto& [original, r] : kept_->roles) {
    if (r == role) handles_[original] = handle;
  }
}

unsigned long KeptWriter::Lookup(int code, std::uint64_t handle) const {
  if (!IsDefinition(code)) {
    auto found = handles_.find(handle);
    if (found != handles_.end()) return found->second;
  }
  auto fresh = fresh_.find(handle);
  if (fresh != fresh_.end()) return fresh->second;
  // An object the host models keeps its handle while it is there.
  return !IsDefinition(code) && Written(handle) ? static_cast<unsigned long>(handle) : 0;
}

void KeptWriter::WriteGroup(int code, std::string_view value) {
  std::uint64_t handle = 0;
  if (IsReference(code) && ParseHandle(value, &handle)) {
    // A reference follows what it names (0 when that is not written); a
    // value that is no handle stays as read, as the rest of the record.
    out_.Hex(code, Lookup(code, handle));
  } else if (HasHighByte(value)) {
    out_.String(code, EncodeDxfText(DecodeDxfText(value, kept_->code_page)));
  } else {
    out_.Group(code, value);
  }
}

void KeptWriter::Write(std::string_view text) {
  ForEachGroup(text, [&](int code, std::string_view value) {
    std::uint64_t handle = 0;
    if (IsDefinition(code) && ParseHandle(value, &handle)) {
      out_.Hex(code, Lookup(code, handle));
    } else {
      WriteGroup(code, value);
    }
  });
}

void KeptWriter::Header() {
  if (kept_ != nullptr) Write(kept_->header);
}

bool KeptWriter::HasClasses() const {
  return kept_ != nullptr && !kept_->classes.empty();
}

void KeptWriter::Classes() {
  if (HasClasses()) Write(kept_->classes);
}

int KeptWriter::TableCount(std::string_view table) const {
  if (kept_ == nullptr) return 0;
  auto found = kept_->tables.find(table);
  return found != kept_->tables.end() ? found->second.count : 0;
}

void KeptWriter::TableEntries(std::string_view table) {
  if (kept_ == nullptr) return;
  auto found = kept_->tables.find(table);
  if (found != kept_->tables.end()) Write(found->second.entries);
}

void KeptWriter::Blocks() {
  if (kept_ != nullptr) Write(kept_->blocks);
}

void KeptWriter::EntitiesBefore(std::uint64_t handle) {
  if (kept_ == nullptr) return;
  while (next_entity_ < kept_->entities.size() &&
         (handle == 0 || kept_->entities[next_entity_].after < handle)) {
    Write(kept_->entities[next_entity_++].text);
  }
}

void KeptWriter::Xdata(const ZcDbObjectId& id) {
  if (kept_ == nullptr || kept_->xdata.empty()) return;
  auto found = kept_->xdata.find(id);
  if (found != kept_->xdata.end()) Write(found->second);
}

const std::string* KeptWriter::RecordOf(const ZcDbObjectId& id) const {
  if (kept_ == nullptr || kept_->records.empty()) return nullptr;
  auto found = kept_->records.find(id);
  if (found == kept_->records.end() || zchost::WasChanged(id) || !Resolves(found->second))
    return nullptr;
  return &found->second;
}

const std::string* KeptWriter::ReadRecordOf(const ZcDbObjectId& id) const {
  if (kept_ == nullptr || kept_->records.empty()) return nullptr;
  auto found = kept_->records.find(id);
  return found != kept_->records.end() ? &found->second : nullptr;
}

namespace {

// Whether the writer writes group `code` for an entity of `type` from the
// host's model (even when it leaves it out as a default): such a group of
// the record as read is not carried over. Null for a type whose groups are
// not told apart.
const std::set<int>* ModelGroups(std::string_view type) {
  static const std::map<std::string_view, std::set<int>> kOwned = {
      {"LINE", {10, 20, 30, 11, 21, 31}},
      {"POINT", {10, 20, 30}},
      {"CIRCLE", {10, 20, 30, 40, 210, 220, 230}},
      {"ARC", {10, 20, 30, 40, 50, 51, 210, 220, 230}},
      // A vertex's id (91) belongs to vertices that may be gone.
      {"LWPOLYLINE", {90, 70, 43, 38, 10, 20, 40, 41, 42, 91, 210, 220, 230}},
      {"TEXT", {10, 20, 30, 40, 1, 50, 41, 51, 7, 71, 72, 11, 21, 31, 210, 220, 230, 73}},
      // The measured width and height (42, 43) are the old text's.
      {"MTEXT",
       {10, 20, 30, 40, 41, 42, 43, 71, 72, 1, 3, 7, 11, 21, 31, 50, 73, 44, 210, 220, 230}},
  };
  auto found = kOwned.find(type);
  return found != kOwned.end() ? &found->second : nullptr;
}

}  // namespace

bool KeptWriter::WriteCarriedOver(std::string_view model, std::string_view read) {
  const Groups m = GroupsOf(model), r = GroupsOf(read);
  if (m.empty() || r.empty() || m[0].first != 0 || r[0].first != 0 ||
      TrimDxfLine(m[0].second) != TrimDxfLine(r[0].second)) {
    return false;
  }
  const std::set<int>* owned = ModelGroups(TrimDxfLine(m[0].second));
  // Only one record: the vertices of a polyline are the model's.
  if (owned == nullptr ||
      std::count_if(r.begin(), r.end(), [](const auto& g) { return g.first == 0; }) > 1)
    return false;
  auto common = [](int code) {
    return code == 0 || IsDefinition(code) || code == 100 || code == 8 || code == 62 ||
           code == 420 || code == 6 || code == 48 || code == 370 || code == 67 || code >= 1000;
  };
  // The model's reactor and dictionary blocks ("102 {NAME" to "102 }").
  std::set<std::string_view> model_blocks;
  for (const auto& [code, value] : m) {
    if (code == 102 && value.starts_with("{")) model_blocks.insert(value);
  }
  std::size_t next = 0;  // the model's groups written so far
  auto write_model_to = [&](std::size_t end) {
    for (; next < end; ++next) {
      const auto& [code, value] = m[next];
      out_.Group(code, value);
    }
  };
  for (std::size_t i = 0; i < r.size(); ++i) {
    const auto& [code, value] = r[i];
    if (code == 102 && value.starts_with("{")) {
      // A block of the record is carried whole, unless the model wrote its
      // own of that name.
      std::size_t end = i + 1;
      while (end < r.size() && !(r[end].first == 102 && r[end].second == "}")) ++end;
      if (model_blocks.count(value) == 0) {
        for (std::size_t k = i; k <= end && k < r.size(); ++k) WriteGroup(r[k].first, r[k].second);
      }
      i = end;
      continue;
    }
    if (common(code) || owned->count(code) > 0) {
      // The model's group of this code, and the model's before it.
      std::size_t at = next;
      while (at < m.size() && m[at].first != code) ++at;
      if (at < m.size()) write_model_to(at + 1);
      continue;
    }
    WriteGroup(code, value);
  }
  write_model_to(m.size());
  return true;
}

bool KeptWriter::Resolves(std::string_view text) const {
  bool all = true;
  ForEachGroup(text, [&](int code, std::string_view value) {
    std::uint64_t handle = 0;
    if (all && IsReference(code) && ParseHandle(value, &handle) && handle != 0)
      all = fresh_.count(handle) > 0 || kept_->roles.count(handle) > 0 || Written(handle);
  });
  return all;
}

void KeptWriter::WriteRecord(std::string_view record, unsigned long handle) {
  int records = 0;
  ForEachGroup(record, [&](int code, std::string_view value) {
    std::uint64_t h = 0;
    if (code == 0) {
      out_.Group(0, value);
      // The entity's own record is written with `handle`, after its type;
      // its vertices and end marker keep theirs, where they were.
      if (records++ == 0) out_.Hex(5, handle != 0 ? handle : out_.TakeHandle());
      return;
    }
    // The entity's own definitions are the handle written above; its
    // vertices keep theirs (a value that is no handle as read).
    if (IsDefinition(code) && records == 1) return;
    if (IsDefinition(code) && ParseHandle(value, &h)) {
      out_.Hex(code, static_cast<unsigned long>(h));
    } else {
      WriteGroup(code, value);
    }
  });
}

std::vector<std::pair<std::string, unsigned long>> KeptWriter::DictionaryEntries(
    const std::string& role) {
  if (kept_ == nullptr) return {};
  auto found = kept_->dictionary_entries.find(role);
  if (found == kept_->dictionary_entries.end()) return {};
  // Entries are named by their records' new handles; an entry whose
  // record was not kept is left out.
  std::vector<std::pair<std::string, unsigned long>> entries;
  for (const auto& [name, handle] : found->second) {
    unsigned long translated = Lookup(350, handle);
    if (translated != 0) entries.emplace_back(name, translated);
  }
  return entries;
}

void KeptWriter::Objects() {
  if (kept_ == nullptr) return;
  for (const std::string& object : kept_->objects) Write(object);
}

void KeptWriter::Thumbnail() {
  if (kept_ != nullptr) Write(kept_->thumbnail);
}

}  // namespace cadhost
