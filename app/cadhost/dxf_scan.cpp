#include "app/cadhost/dxf_scan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace cadhost {
namespace {

// The file is read in blocks of this size; a longer line grows the block up
// to kMaxLine.
constexpr std::size_t kBlock = 1 << 22;
constexpr std::size_t kMaxLine = 1 << 26;
// Warnings listed one by one; the rest are counted.
constexpr std::size_t kListedWarnings = 20;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The bits an integer group holds.
int IntegerBits(int code) {
  if ((code >= 90 && code <= 99) || (code >= 420 && code <= 459) || code == 1071) return 32;
  if (code >= 160 && code <= 169) return 64;
  // Codes such as 62 and 71 fall through to the narrowest range, so 99999 under group 71 is
  // refused.
  return 16;
}

std::string Shown(std::string_view value) {
  return std::string(value.substr(0, 40));
}

}  // namespace

// Codes in none of these ranges count as text, which Fits accepts whatever it holds.
DxfValueKind ValueKindOf(int code) {
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
      (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059)) {
    return DxfValueKind::kReal;
  }
  if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) || (code >= 270 && code <= 299) ||
      (code >= 370 && code <= 389) || (code >= 400 && code <= 409) ||
      (code >= 420 && code <= 459) || (code >= 1060 && code <= 1071)) {
    return DxfValueKind::kInteger;
  }
  return DxfValueKind::kText;
}

bool ParseDxfReal(std::string_view value, double* result) {
  value = Trim(value);
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), *result);
  return ec == std::errc() && end == value.data() + value.size() && std::isfinite(*result);
}

bool ParseDxfInteger(int code, std::string_view value, long long* result) {
  value = Trim(value);
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  long long n = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec != std::errc() || end != value.data() + value.size()) {
    // A whole number written as a real ("1.0") is taken; "1e10", "0.5" and
    // "nan" are not integers of any group.
    double real = 0.0;
    if (!ParseDxfReal(value, &real) || real != std::trunc(real) || std::fabs(real) > 9.0e15)
      return false;
    n = static_cast<long long>(real);
  }
  int bits = IntegerBits(code);
  if (bits == 16 && (n < std::numeric_limits<std::int16_t>::min() ||
                     n > std::numeric_limits<std::int16_t>::max())) {
    return false;
  }
  if (bits == 32 && (n < std::numeric_limits<std::int32_t>::min() ||
                     n > std::numeric_limits<std::uint32_t>::max())) {
    return false;
  }
  *result = n;
  return true;
}

std::string_view DxfRecord::Find(int code, std::string_view fallback) const {
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i].code == code) return value(i);
  }
  return fallback;
}

void DxfRecord::Add(int code, std::string_view value, int line) {
  groups_.push_back({code, static_cast<std::uint32_t>(text_.size()),
                     static_cast<std::uint32_t>(value.size()), line});
  text_.append(value);
}

std::string DxfRecord::Text() const {
  std::string out;
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    std::string code = std::to_string(groups_[i].code);
    if (code.size() < 3) out.append(3 - code.size(), ' ');
    out += code;
    out += '\n';
    out += value(i);
    out += '\n';
  }
  return out;
}

DxfScanner::DxfScanner(std::FILE* file, std::string name)
    : file_(file), name_(std::move(name)), block_(new char[kBlock]), block_size_(kBlock) {}

DxfScanner::DxfScanner(std::string_view text, std::string name)
    : name_(std::move(name)), eof_(true), text_(text) {}

DxfScanner::~DxfScanner() = default;

// Returns false so that callers can return its result directly. Setting ended_ makes ReadGroup
// deliver nothing more, and a non-empty error_ tells failure from a plain end.
bool DxfScanner::Fail(int line, const std::string& what) {
  error_ = name_ + ":" + std::to_string(line) + ": " + what;
  ended_ = true;
  return false;
}

void DxfScanner::Warn(int line, const std::string& what) {
  std::lock_guard<std::mutex> lock(warnings_mutex_);
  if (warnings_.size() < kListedWarnings) warnings_.emplace_back(line, what);
  ++warning_count_;
}

std::vector<std::string> DxfScanner::warnings() const {
  std::vector<std::pair<int, std::string>> sorted;
  {
    std::lock_guard<std::mutex> lock(warnings_mutex_);
    sorted = warnings_;
  }
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (const auto& [line, what] : sorted)
    out.push_back("line " + std::to_string(line) + ": " + what);
  return out;
}

// Moves what is left of the block to its front and reads more after it.
bool DxfScanner::Refill() {
  if (eof_ || file_ == nullptr) return false;
  if (start_ > 0) {
    std::memmove(block_.get(), block_.get() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  if (end_ == block_size_) {
    if (block_size_ >= kMaxLine) return false;
    std::unique_ptr<char[]> bigger(new char[block_size_ * 2]);
    std::memcpy(bigger.get(), block_.get(), end_);
    block_ = std::move(bigger);
    block_size_ *= 2;
  }
  std::size_t n = std::fread(block_.get() + end_, 1, block_size_ - end_, file_);
  if (n == 0) eof_ = true;
  end_ += n;
  text_ = std::string_view(block_.get(), end_);
  return n > 0;
}

bool DxfScanner::NextLine(std::string_view* line) {
  for (;;) {
    const void* found = start_ < text_.size()
                            ? std::memchr(text_.data() + start_, '\n', text_.size() - start_)
                            : nullptr;
    if (found != nullptr) {
      std::size_t at = static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
      *line = text_.substr(start_, at - start_);
      start_ = at + 1;
      break;
    }
    if (!Refill()) {
      // The last line may end without a line break.
      if (start_ >= text_.size()) return false;
      *line = text_.substr(start_);
      start_ = text_.size();
      break;
    }
  }
  ++line_;
  if (line_ == 1 && line->starts_with("\xEF\xBB\xBF")) line->remove_prefix(3);
  return true;
}

bool DxfScanner::ReadGroup() {
  std::string_view code_line, value;
  if (ended_ || !NextLine(&code_line)) return false;
  int line = line_;
  if (line == 1 && code_line.starts_with("AutoCAD Binary DXF"))
    return Fail(1, "binary DXF is not supported; save the drawing as ASCII DXF");
  std::string_view code_text = Trim(code_line);
  int code = 0;
  auto [end, ec] = std::from_chars(code_text.data(), code_text.data() + code_text.size(), code);
  if (code_text.empty() || ec != std::errc() || end != code_text.data() + code_text.size()) {
    if (line == 1) return Fail(1, "not a DXF drawing (no group code on the first line)");
    return Fail(line, "group code expected, got '" + Shown(code_text) + "'");
  }
  if (!NextLine(&value)) return Fail(line, "file ends after group code " + std::to_string(code));
  code_ = code;
  group_line_ = line;
  // A text value keeps its spaces (a text may end in one); record types
  // and variable names, and numbers when they are read, do not. Carriage
  // returns at the end are the line's end, however many a copy between
  // systems left there: a value never ends in one, so none is written back
  // to be taken off again on the next reading.
  while (!value.empty() && value.back() == '\r') value.remove_suffix(1);
  value_ = code == 0 || code == 9 ? Trim(value) : value;
  have_group_ = true;
  return true;
}

bool DxfScanner::Next(DxfRecord* record, std::string* section) {
  record->Clear();
  for (;;) {
    if (!have_group_ && !ReadGroup()) {
      if (!error_.empty()) return false;
      if (ended_) return false;
      ended_ = true;
      if (line_ == 0) return Fail(1, "the file is empty, not a DXF drawing");
      if (!seen_section_) return Fail(line_, "not a DXF drawing (no section)");
      if (in_section_) Warn(line_, "the file ends inside the " + section_ + " section");
      if (!seen_eof_) Warn(line_, "the file ends without the end of file group (0 EOF)");
      return false;
    }
    if (seen_eof_) {
      Warn(group_line_, "data after the end of file group (0 EOF) left out");
      ended_ = true;
      return false;
    }
    have_group_ = false;
    int line = group_line_;
    if (code_ == 999) continue;  // a comment
    if (code_ == 0 && value_ == "SECTION") {
      if (in_section_) {
        Warn(line, "a section opened inside the " + section_ + " section; that one ends here");
      }
      in_section_ = seen_section_ = true;
      section_.clear();
      if (ReadGroup()) {
        if (code_ == 2) {
          section_ = std::string(Trim(value_));
          have_group_ = false;
        } else {
          Warn(group_line_, "a section without a name");
        }
      }
      if (!error_.empty()) return false;
      continue;
    }
    if (code_ == 0 && value_ == "ENDSEC") {
      if (!in_section_) Warn(line, "ENDSEC without a section stepped over");
      in_section_ = false;
      continue;
    }
    if (code_ == 0 && value_ == "EOF") {
      if (in_section_) Warn(line, "the file ends inside the " + section_ + " section");
      in_section_ = false;
      seen_eof_ = true;
      continue;
    }
    bool header = section_ == "HEADER";
    bool starts = code_ == 0 || (header && code_ == 9);
    if (!starts) continue;  // a group outside any record
    if (!in_section_) {
      Warn(line, "'" + Shown(value_) + "' outside any section left out");
      while (ReadGroup() && code_ != 0) have_group_ = false;
      if (!error_.empty()) return false;
      continue;
    }
    record->Add(code_, value_, line);
    while (ReadGroup()) {
      if (code_ == 0 || (header && code_ == 9)) break;
      if (code_ != 999) record->Add(code_, value_, group_line_);
      have_group_ = false;
    }
    if (!error_.empty()) return false;
    *section = section_;
    return true;
  }
}

}  // namespace cadhost
