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
#ifndef RIRUDIR_APP_CADHOST_DXF_KEPT_H_
#define RIRUDIR_APP_CADHOST_DXF_KEPT_H_

#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/cadhost/dxf_text.h"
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
  // `kept` may be null (nothing to write). The kept records take
  // HandleCount() handles, given from Start on.
  KeptWriter(const DxfKept* kept, DxfOutput& out);
  unsigned long HandleCount() const { return defined_; }
  // The kept records' new handles start at `first_handle`. REQUIRES: once,
  // before anything is written or looked up.
  void Start(unsigned long first_handle);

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
  // (a kept one or one of the writer's own); null otherwise. (Links to
  // what the host models, a hatch's boundary or a chart's record, are
  // written from the model.) Any thread may ask.
  const std::string* RecordOf(const ZcDbObjectId& id) const;
  // The handles a record written by WriteRecord takes: one per record in
  // it (a polyline's vertices and end marker have theirs).
  static unsigned long RecordHandles(std::string_view record);
  // Writes the kept record of an entity, each of its records with a handle
  // from the output's counter and every handle it names translated.
  void WriteRecord(std::string_view record);
  // Names and (new) handles of the entries the kept objects add to the
  // writer's dictionary of `role` ("ROOT", "ACAD_GROUP", ...).
  std::vector<std::pair<std::string, unsigned long>> DictionaryEntries(const std::string& role);
  void Objects();
  void Thumbnail();

 private:
  // Writes the group lines of `text`, handles translated (a value of a
  // handle group that is no handle stays as read).
  void Write(std::string_view text);
  // Whether every handle that `text` names (not defines) is that of a
  // record written: a kept one, or one of the writer's own.
  bool Resolves(std::string_view text) const;
  // The new handle of a handle under group `code`: a definition (5, 105)
  // its record's own, a reference the writer's record of that role or the
  // kept record's; 0 for a handle of no record written.
  unsigned long Lookup(int code, std::uint64_t handle) const;

  const DxfKept* kept_;
  DxfOutput& out_;
  unsigned long defined_ = 0;
  std::unordered_map<std::uint64_t, unsigned long> handles_;  // roles
  std::unordered_map<std::uint64_t, unsigned long> fresh_;    // kept records
  std::size_t next_entity_ = 0;
};

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_KEPT_H_
