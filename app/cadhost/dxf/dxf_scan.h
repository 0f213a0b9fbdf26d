// Reading a DXF file as a stream of records, one at a time: the file is read
// in chunks, never whole (dxf_groups.h), and each record (a "0" group and
// the groups up to the next one) is handed on before the next is read.
//
// The scan checks the structure as it goes. What a tolerant reader can step
// over — a stray ENDSEC, a section left without its ENDSEC, a missing EOF,
// groups outside any section or after the EOF — is stepped over with a
// warning. Numbers that do not fit their group (an integer group holding
// "1e10" or "nan", a real group holding no finite number) are refused: the
// group is left out with a warning, and no conversion with undefined
// behaviour takes place.
#ifndef RIRUDIR_APP_CADHOST_DXF_DXF_SCAN_H_
#define RIRUDIR_APP_CADHOST_DXF_DXF_SCAN_H_

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cadhost/dxf/dxf_groups.h"

namespace cadhost {

// One record: its groups, the "0" group first (in HEADER one record per
// variable, its "9" group first), with the numbers parsed as they were
// read. The scanner's record views the chunk it lies in when it can (valid
// until the scanner's next call); a copy owns its values.
class DxfRecord {
 public:
  struct Group {
    int code;
    std::uint32_t offset, size;
    int line;
    DxfNumber number;
  };
  DxfRecord() = default;
  // A copy owns its values, also of a record that views a chunk.
  DxfRecord(const DxfRecord& other) { *this = other; }
  DxfRecord& operator=(const DxfRecord& other);

  std::string_view type() const { return size() == 0 ? std::string_view() : value(0); }
  std::size_t size() const { return view_ != nullptr ? view_size_ : groups_.size(); }
  int code(std::size_t i) const { return view_ != nullptr ? view_[i].code : groups_[i].code; }
  int line(std::size_t i) const {
    return view_ != nullptr ? view_line_ + 2 * static_cast<int>(i) : groups_[i].line;
  }
  std::string_view value(std::size_t i) const {
    if (view_ != nullptr) return view_text_.substr(view_[i].offset, view_[i].size);
    return std::string_view(text_).substr(groups_[i].offset, groups_[i].size);
  }
  // The first value of group `code`, or `fallback`.
  std::string_view Find(int code, std::string_view fallback = {}) const;
  // The record as group lines ("  0\nLINE\n...") the way the writer spells
  // group codes, with its values as read.
  std::string Text() const;
  // The number of group i, as ParseDxfReal and ParseDxfInteger give it
  // (parsed once, as the group was read, where the scan did).
  bool Real(std::size_t i, double* result) const;
  bool Integer(std::size_t i, long long* result) const;
  // Whether group i holds a value that fits its group (any text does).
  bool Fits(std::size_t i) const;

  void Clear() {
    text_.clear();
    groups_.clear();
    view_ = nullptr;
  }
  void Add(int code, std::string_view value, int line, DxfNumber number = {});
  // Makes the record the `count` groups at `tokens`, whose values lie in
  // `text`, the first on line `first_line` and each two lines after the
  // one before; they must stay valid while the record is used.
  void View(const DxfToken* tokens, std::size_t count, std::string_view text, int first_line) {
    Clear();
    view_ = tokens;
    view_size_ = count;
    view_text_ = text;
    view_line_ = first_line;
  }

 private:
  DxfNumber number(std::size_t i) const {
    return view_ != nullptr ? view_[i].number() : groups_[i].number;
  }

  std::string text_;
  std::vector<Group> groups_;
  const DxfToken* view_ = nullptr;
  std::size_t view_size_ = 0;
  std::string_view view_text_;
  int view_line_ = 0;
};

// `s` without the spaces and tabs around it and the carriage returns at its
// end, as group codes, record types and numbers are read.
std::string_view TrimDxfLine(std::string_view s);

// The number of a group's value, or nothing when it holds none that fits:
// integers must be whole and fit the group's width (16, 32 or 64 bits),
// reals must be finite. Group codes that hold neither are "text".
enum class DxfValueKind { kText, kInteger, kReal };
DxfValueKind ValueKindOf(int code);
bool ParseDxfInteger(int code, std::string_view value, long long* result);
bool ParseDxfReal(std::string_view value, double* result);

class DxfScanner {
 public:
  // Reads `file` (owned by the caller) in chunks of about `chunk_bytes`;
  // `name` prefixes messages.
  DxfScanner(std::FILE* file, std::string name, std::size_t chunk_bytes = DxfGroupReader::kChunk);
  // Reads `text` (which must outlive the scanner).
  DxfScanner(std::string_view text, std::string name,
             std::size_t chunk_bytes = DxfGroupReader::kChunk);
  ~DxfScanner();

  // The next record of a section into *record, with the section's name
  // (upper case as in the file: "HEADER", "TABLES", "ENTITIES"...). False
  // at the end of the file or on an error that stops reading (then error()
  // is not empty). SECTION, ENDSEC and EOF are not handed on. *record may
  // view the chunk read: it is valid until the next call.
  bool Next(DxfRecord* record, std::string* section);

  // "name:line: what"; empty unless reading stopped on an error.
  const std::string& error() const { return error_; }
  // What was stepped over or refused, one entry each ("line 12: ..."), in
  // the order of the lines.
  std::vector<std::string> warnings() const;
  // How many warnings there were in all (only those of the first lines are
  // listed).
  long warning_count() const { return warning_count_; }
  // Adds a warning of the reader's about line `line`; any thread may.
  void Warn(int line, const std::string& what);

 private:
  bool Fail(int line, const std::string& what);
  // The next group; false at the end of input or on an error.
  bool ReadGroup();
  // Makes *record a view of the record that starts with the group just
  // read, when it lies whole in the chunk read and holds no comment, and
  // reads the group after it; false (nothing done) otherwise.
  bool ViewRecord(DxfRecord* record, bool header);

  std::string name_;
  DxfGroupReader reader_;

  // The group read ahead: the start of the next record. Its value lies in
  // the chunk read, valid until the next group is read.
  bool have_group_ = false;
  DxfGroup group_;

  std::string section_;
  bool in_section_ = false, seen_section_ = false, seen_eof_ = false, ended_ = false;
  std::string error_;
  mutable std::mutex warnings_mutex_;
  struct Listed {
    int line;
    long order;  // of the calls of Warn
    std::string what;
    static bool Before(const Listed& a, const Listed& b) {
      return a.line != b.line ? a.line < b.line : a.order < b.order;
    }
  };
  std::vector<Listed> warnings_;
  long warning_count_ = 0;
};

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_DXF_SCAN_H_
