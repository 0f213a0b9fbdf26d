// What a DXF drawing opened with --in holds that the host does not model —
// blocks and their references, splines, ellipses, dimensions, paper space,
// objects, extended data, table entries, header variables, entity kinds of
// any other sort — kept as it was read, so that saving the drawing writes it
// back unchanged.
//
// The records keep their values as read. Only two things change on the way
// out: texts are written in the code page of the file being saved, and
// handles are given anew, above every handle the host's own records take, so
// that no kept record collides with one the writer makes; every reference to
// a kept record follows it, and references to the records the writer makes
// itself (model space, the layers, the root dictionary...) name the writer's.
#ifndef RIRUDIR_APP_CADHOST_DXF_DXF_KEPT_H_
#define RIRUDIR_APP_CADHOST_DXF_DXF_KEPT_H_

#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/cadhost/dxf/dxf_text.h"
#include "platform/host/zcad.h"

namespace cadhost {

class DxfOutput;

struct DxfKept {
  DxfCodePage code_page = DxfCodePage::kWindows1252;
  // Records as group lines (DxfRecord::Text).
  std::string header;   // variables the writer does not write itself
  std::string classes;  // CLASS records
  // Entries of the tables VIEW, UCS, APPID, DIMSTYLE and BLOCK_RECORD that
  // the writer does not write itself, by table name.
  struct Table {
    std::string entries;
    int count = 0;
  };
  std::map<std::string, Table, std::less<>> tables;
  std::string blocks;  // whole blocks, BLOCK to ENDBLK
  // Entities of the ENTITIES section, each after the host entity whose
  // handle is `after` (0: before the first).
  struct Entity {
    std::uint64_t after = 0;
    std::string text;
  };
  std::vector<Entity> entities;
  // The extended data of entities the host models, by the entity's id.
  std::unordered_map<ZcDbObjectId, std::string> xdata;
  // The records of entities the host models whose groups its model does not
  // hold whole (anything beyond what the writer writes for the entity, in
  // its order), as group lines, by the entity's id: an entity that no
  // command changed (zchost::WasChanged) is written back from its record,
  // so that nothing of it is lost. (An entity whose record the model holds
  // whole is written from the model, to the same groups.)
  std::unordered_map<ZcDbObjectId, std::string> records;
  // The file's handles of the objects the host models: runs of host
  // handles whose file handles rise with them, in ascending host handles;
  // no two runs share a file handle (an object whose handle the file gives
  // twice has none here).
  struct HandleRun {
    std::uint64_t host = 0, file = 0, length = 0;
  };
  std::vector<HandleRun> handle_runs;
  // The file's handle of the object `id` (0: none), which it is written
  // with again.
  std::uint64_t FileHandle(const ZcDbObjectId& id) const;
  // The file's handle of the first vertex of a 3D polyline whose vertices
  // and end marker had handles one after the other, by the polyline's id:
  // written from the model, they take those handles again.
  std::unordered_map<ZcDbObjectId, std::uint64_t> vertex_handles;
  // Above every handle of the file: its $HANDSEED, or above its largest
  // handle when that is larger. The writer's own records that the file did
  // not have, and the objects made since, take handles from here up.
  std::uint64_t handseed = 0;
  std::vector<std::string> objects;  // each object record
  // The entries the kept objects add to the writer's dictionaries, by the
  // dictionary's role ("ROOT", "ACAD_GROUP"...): name and the file's
  // handle.
  std::map<std::string, std::vector<std::pair<std::string, std::uint64_t>>> dictionary_entries;
  std::string thumbnail;  // the THUMBNAILIMAGE section's records

  // The file's handles of the records the writer makes itself, and what
  // they are: "*MODEL_SPACE", "*PAPER_SPACE" (block records), "ROOT" (the
  // root dictionary), "TABLE VIEW"..., "LAYER 0", "LTYPE DASHED",
  // "STYLE STANDARD", "DIMSTYLE STANDARD" (names in upper case).
  std::unordered_map<std::uint64_t, std::string> roles;

  // What was kept, for the note after opening: "3 SPLINE", "2 blocks"...
  std::map<std::string, long> counts;
  std::string Note() const;
  // True when nothing was kept (a note would be empty).
  bool empty() const { return counts.empty(); }
};

// Calls `visit(code, value)` for each group of group lines `text`.
template <typename Visit>
void ForEachGroup(std::string_view text, Visit visit) {
  while (!text.empty()) {
    std::size_t code_end = text.find('\n');
    if (code_end == std::string_view::npos) return;
    std::string_view code_text = text.substr(0, code_end);
    text.remove_prefix(code_end + 1);
    std::size_t value_end = text.find('\n');
    std::string_view value = text.substr(0, value_end);
    text.remove_prefix(value_end == std::string_view::npos ? text.size() : value_end + 1);
    while (!code_text.empty() && code_text.front() == ' ') code_text.remove_prefix(1);
    int code = 0;
    std::from_chars(code_text.data(), code_text.data() + code_text.size(), code);
    visit(code, value);
  }
}

// Whether the group lines `a` and `b` hold the same groups in the same
// order: the same codes, numbers of the same value however spelt, the same
// texts. Handle definitions (groups 5 and 105) are not compared.
bool SameGroups(std::string_view a, std::string_view b);

// The kept part of `db`, or null when it has none (a drawing not opened
// from a file, or one whose file held nothing to keep).
DxfKept* FindKept(const ZcDbDatabase& db);
// A new, empty kept part for `db`, replacing any earlier one.
DxfKept& NewKept(const ZcDbDatabase& db);

// Once the objects are read: finds the file's root dictionary and the
// dictionaries and entries of it that the writer makes itself. Those are
// not kept (their handles get roles: "ACAD_GROUP", "ACAD_LAYOUT MODEL",
// "ACAD_LAYOUT PAPER"...), nor what a replaced entry owns; the other
// entries of those dictionaries are added to the writer's.
void SettleKeptObjects(DxfKept& kept);

// A DXF handle's value; false, `handle` untouched, for text that is no
// hexadecimal handle (even one that begins like one).
bool ParseHandle(std::string_view text, std::uint64_t* handle);

// Writes kept records through `out`, giving handles anew.
class KeptWriter {
 public:
  // `kept` may be null (a drawing not opened from a file: nothing to write
  // and no handles to keep). Every record read from the file is written
  // with its handle in the file, unless another record written takes it
  // (a broken file): the writer's own records first (RoleHandle), then the
  // kept records, then the objects the host models (HandleOf). The kept
  // records that lose their handle take HandleCount() new ones, given from
  // Start on. `db` is the drawing written.
  KeptWriter(const DxfKept* kept, DxfOutput& out, ZcDbDatabase* db);
  unsigned long HandleCount() const { return defined_; }
  // Gives the kept records that lost their handle new ones from
  // `first_handle` on. REQUIRES: once, before anything is written.
  void Start(unsigned long first_handle);
  // True when the records keep the file's handles (a drawing opened from
  // a file).
  bool KeepsHandles() const { return kept_ != nullptr; }
  // Above every handle of the file: new records take handles from here.
  unsigned long FirstNewHandle() const { return first_new_; }
  // The file's handle of the writer's own record of `role` (see
  // DxfKept::roles), or 0 when the file had none.
  unsigned long RoleHandle(const std::string& role) const;
  // The file's handle of the object `id` the host models (an entity, a
  // dictionary or record), or 0 when it has none to keep. Any thread may
  // ask.
  unsigned long HandleOf(const ZcDbObjectId& id) const;
  // The file's handle of the first vertex of the 3D polyline `id` when no
  // command changed it and its vertices and end marker take the file's
  // handles again (DxfKept::vertex_handles), or 0. Any thread may ask.
  unsigned long VertexHandleOf(const ZcDbObjectId& id) const;

  // The writer's own handle for the record of `role` (see DxfKept::roles),
  // so that kept references to it follow.
  void Map(const std::string& role, unsigned long handle);

  void Header();
  // True when a CLASSES section is due.
  bool HasClasses() const;
  void Classes();
  int TableCount(std::string_view table) const;
  void TableEntries(std::string_view table);
  void Blocks();
  // The kept entities that come before the host entity of `handle` (all
  // that are left, for 0).
  void EntitiesBefore(std::uint64_t handle);
  void Xdata(const ZcDbObjectId& id);
  // The record kept of the entity `id` (DxfKept::records) when it is to be
  // written instead of the model: the entity is unchanged since it was
  // read, and every handle its record names is that of a record written
  // (a kept one, one of the writer's own, an object the host models that
  // is still there); null otherwise. Any thread may ask.
  const std::string* RecordOf(const ZcDbObjectId& id) const;
  // The record kept of the entity `id` whatever became of it since (null
  // for none): a changed entity is written from the model with what the
  // model does not hold carried over (WriteCarriedOver). Any thread may ask.
  const std::string* ReadRecordOf(const ZcDbObjectId& id) const;
  // Writes `model`, an entity's record as the writer wrote it from the
  // host's model, with the groups of `read` (its record as read, of the
  // same type) that the model does not hold carried over in their place: a
  // thickness, an owner, reactors and extension dictionaries, a point's
  // angle, a multiline text's background... False, nothing written, for a
  // record of another type or one of a kind whose groups are not told
  // apart (hatches, polylines with vertices, leaders).
  bool WriteCarriedOver(std::string_view model, std::string_view read);
  // Writes the kept record of an entity: its own record with `handle` (0:
  // one from the output's counter), its vertices and end marker with
  // theirs, every handle it names translated.
  void WriteRecord(std::string_view record, unsigned long handle);
  // Names and (new) handles of the entries the kept objects add to the
  // writer's dictionary of `role` ("ROOT", "ACAD_GROUP", ...).
  std::vector<std::pair<std::string, unsigned long>> DictionaryEntries(const std::string& role);
  void Objects();
  void Thumbnail();

 private:
  // Writes the group lines of `text`, handles translated (a value of a
  // handle group that is no handle stays as read).
  void Write(std::string_view text);
  // Writes one group of a kept record that defines no handle: a reference
  // translated, a text in the output's code page, anything else as read.
  void WriteGroup(int code, std::string_view value);
  // Whether every handle that `text` names (not defines) is that of a
  // record written.
  bool Resolves(std::string_view text) const;
  // The handle written for a handle under group `code`: a definition (5,
  // 105) its record's own, a reference the writer's record of that role,
  // the kept record's or the modelled object's; 0 for a handle of no
  // record written.
  unsigned long Lookup(int code, std::uint64_t handle) const;
  // The run of the modelled object with the file's handle `file`, or null.
  const DxfKept::HandleRun* RunOf(std::uint64_t file) const;
  // Whether the modelled object with the file's handle `file` is written
  // with it.
  bool Written(std::uint64_t file) const;

  const DxfKept* kept_;
  DxfOutput& out_;
  ZcDbDatabase* db_;
  unsigned long defined_ = 0;
  unsigned long first_new_ = 0;
  std::unordered_map<std::uint64_t, unsigned long> handles_;  // roles
  std::unordered_map<std::uint64_t, unsigned long> fresh_;    // kept records
  std::unordered_map<std::string, std::uint64_t> role_handles_;
  std::vector<DxfKept::HandleRun> by_file_;  // the handle runs by file handle
  std::unordered_set<std::uint64_t> lost_;   // host handles of objects that lost theirs
  std::size_t next_entity_ = 0;
};

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_DXF_KEPT_H_
