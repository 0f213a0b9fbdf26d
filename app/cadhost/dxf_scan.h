// Reading a DXF file as a stream of records, one at a time: the file is read
// in blocks, never whole, and each record (a "0" group and the groups up to
// the next one) is handed on before the next is read.
//
// The scan checks the structure as it goes. What a tolerant reader can step
// over — a stray ENDSEC, a section left without its ENDSEC, a missing EOF,
// groups outside any section or after the EOF — is stepped over with a
// warning. Numbers that do not fit their group (an integer group holding
// "1e10" or "nan", a real group holding no finite number) are refused: the
// group is left out with a warning, and no conversion with undefined
// behaviour takes place.
#ifndef RIRUDIR_APP_CADHOST_DXF_SCAN_H_
#define RIRUDIR_APP_CADHOST_DXF_SCAN_H_

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cadhost {

// One record: its groups, the "0" group first (in HEADER one record per
// variable, its "9" group first). Values are trimmed copies owned by the
// record.
class DxfRecord {
 public:
  struct Group {
    int code;
    std::uint32_t offset, size;
    int line;
  };
  std::string_view type() const { return groups_.empty() ? std::string_view() : value(0); }
  std::size_t size() const { return groups_.size(); }
  int code(std::size_t i) const { return groups_[i].code; }
  int line(std::size_t i) const { return groups_[i].line; }
  std::string_view value(std::size_t i) const {
    return std::string_view(text_).substr(groups_[i].offset, groups_[i].size);
  }
  // The first value of group `code`, or `fallback`.
  std::string_view Find(int code, std::string_view fallback = {}) const;
  // The record as group lines ("  0\nLINE\n...") the way the writer spells
  // group codes, with its values as read.
  std::string Text() const;

  void Clear() {
    text_.clear();
    groups_.clear();
  }
  void Add(int code, std::string_view value, int line);

 private:
  std::string text_;
  std::vector<Group> groups_;
};

// The number of a group's value, or nothing when it holds none that fits:
// integers must be whole and fit the group's width (16, 32 or 64 bits),
// reals must be finite. Group codes that hold neither are "text".
enum class DxfValueKind { kText, kInteger, kReal };
DxfValueKind ValueKindOf(int code);
bool ParseDxfInteger(int code, std::string_view value, long long* result);
bool ParseDxfReal(std::string_view value, double* result);

class DxfScanner {
 public:
  // Reads `file` (owned by the caller) in blocks; `name` prefixes messages.
  DxfScanner(std::FILE* file, std::string name);
  // Reads `text` (which must outlive the scanner).
  DxfScanner(std::string_view text, std::string name);
  ~DxfScanner();

  // The next record of a section into *record, with the section's name
  // (upper case as in the file: "HEADER", "TABLES", "ENTITIES"...). False
  // at the end of the file or on an error that stops reading (then error()
  // is not empty). SECTION, ENDSEC and EOF are not handed on.
  bool Next(DxfRecord* record, std::string* section);

  // "name:line: what"; empty unless reading stopped on an error.
  const std::string& error() const { return error_; }
  // What was stepped over or refused, one entry each ("line 12: ..."), in
  // the order of the lines.
  std::vector<std::string> warnings() const;
  // How many warnings there were in all (only the first few are listed).
  long warning_count() const { return warning_count_; }
  // Adds a warning of the reader's about line `line`; any thread may.
  void Warn(int line, const std::string& what);

 private:
  bool Fail(int line, const std::string& what);
  // The next group; false at the end of input or on an error.
  bool ReadGroup();
  bool Refill();
  bool NextLine(std::string_view* line);

  std::FILE* file_ = nullptr;
  std::string name_;
  std::unique_ptr<char[]> block_;
  std::size_t block_size_ = 0, start_ = 0, end_ = 0;
  bool eof_ = false;
  std::string_view text_;
  int line_ = 0;

  // The group read ahead: the start of the next record. Its value lies in
  // the block, valid until the next line is read.
  bool have_group_ = false;
  int code_ = 0, group_line_ = 0;
  std::string_view value_;

  std::string section_;
  bool in_section_ = false, seen_section_ = false, seen_eof_ = false, ended_ = false;
  std::string error_;
  mutable std::mutex warnings_mutex_;
  std::vector<std::pair<int, std::string>> warnings_;
  long warning_count_ = 0;
};

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_SCAN_H_
