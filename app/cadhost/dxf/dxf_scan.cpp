#include "app/cadhost/dxf/dxf_scan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace cadhost {
namespace {

// Warnings listed one by one; the rest are counted.
constexpr std::size_t kListedWarnings = 20;

// The bits an integer group holds.
int IntegerBits(int code) {
  if ((code >= 90 && code <= 99) || (code >= 420 && code <= 459) || code == 1071) return 32;
  if (code >= 160 && code <= 169) return 64;
  return 16;
}

std::string Shown(std::string_view value) {
  return std::string(value.substr(0, 40));
}

}  // namespace

std::string_view TrimDxfLine(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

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
  value = TrimDxfLine(value);
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), *result);
  return ec == std::errc() && end == value.data() + value.size() && std::isfinite(*result);
}

bool ParseDxfInteger(int code, std::string_view value, long long* result) {
  value = TrimDxfLine(value);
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
  for (std::size_t i = 0; i < size(); ++i) {
    if (this->code(i) == code) return value(i);
  }
  return fallback;
}

void DxfRecord::Add(int code, std::string_view value, int line, DxfNumber number) {
  groups_.push_back({code, static_cast<std::uint32_t>(text_.size()),
                     static_cast<std::uint32_t>(value.size()), line, number});
  text_.append(value);
}

bool DxfRecord::Real(std::size_t i, double* result) const {
  const DxfNumber& number = this->number(i);
  if (number.state == DxfNumber::kReal) {
    *result = number.real;
    return true;
  }
  return number.state != DxfNumber::kRealRefused && ParseDxfReal(value(i), result);
}

bool DxfRecord::Integer(std::size_t i, long long* result) const {
  const DxfNumber& number = this->number(i);
  if (number.state == DxfNumber::kInteger) {
    *result = number.integer;
    return true;
  }
  return number.state != DxfNumber::kIntegerRefused && ParseDxfInteger(code(i), value(i), result);
}

bool DxfRecord::Fits(std::size_t i) const {
  long long n = 0;
  double real = 0.0;
  switch (ValueKindOf(code(i))) {
    case DxfValueKind::kInteger:
      return Integer(i, &n);
    case DxfValueKind::kReal:
      return Real(i, &real);
    case DxfValueKind::kText:
      break;
  }
  return true;
}

DxfRecord& DxfRecord::operator=(const DxfRecord& other) {
  if (this == &other) return *this;
  if (other.view_ == nullptr) {
    text_ = other.text_;
    groups_ = other.groups_;
    view_ = nullptr;
    return *this;
  }
  Clear();
  for (std::size_t i = 0; i < other.size(); ++i)
    Add(other.code(i), other.value(i), other.line(i), other.number(i));
  return *this;
}

std::string DxfRecord::Text() const {
  std::string out;
  for (std::size_t i = 0; i < size(); ++i) {
    std::string code = std::to_string(this->code(i));
    if (code.size() < 3) out.append(3 - code.size(), ' ');
    out += code;
    out += '\n';
    out += value(i);
    out += '\n';
  }
  return out;
}

DxfScanner::DxfScanner(std::FILE* file, std::string name, std::size_t chunk_bytes)
    : name_(std::move(name)), reader_(file, chunk_bytes) {}

DxfScanner::DxfScanner(std::string_view text, std::string name, std::size_t chunk_bytes)
    : name_(std::move(name)), reader_(text, chunk_bytes) {}

DxfScanner::~DxfScanner() = default;

bool DxfScanner::Fail(int line, const std::string& what) {
  error_ = name_ + ":" + std::to_string(line) + ": " + what;
  ended_ = true;
  return false;
}

void DxfScanner::Warn(int line, const std::string& what) {
  // The warnings of the first lines are listed, whichever thread found
  // them first; of one line, those found first.
  std::lock_guard<std::mutex> lock(warnings_mutex_);
  long order = warning_count_++;
  if (warnings_.size() < kListedWarnings) {
    warnings_.push_back({line, order, what});
    return;
  }
  auto last = std::max_element(warnings_.begin(), warnings_.end(), &Listed::Before);
  if (line < last->line) *last = {line, order, what};
}

std::vector<std::string> DxfScanner::warnings() const {
  std::vector<Listed> sorted;
  {
    std::lock_guard<std::mutex> lock(warnings_mutex_);
    sorted = warnings_;
  }
  std::sort(sorted.begin(), sorted.end(), &Listed::Before);
  std::vector<std::string> out;
  for (const Listed& listed : sorted)
    out.push_back("line " + std::to_string(listed.line) + ": " + listed.what);
  return out;
}

bool DxfScanner::ReadGroup() {
  if (ended_) return false;
  switch (reader_.Next(&group_)) {
    case DxfGroupReader::Status::kGroup:
      have_group_ = true;
      return true;
    case DxfGroupReader::Status::kEnd:
      return false;
    case DxfGroupReader::Status::kBinary:
      return Fail(1, "binary DXF is not supported; save the drawing as ASCII DXF");
    case DxfGroupReader::Status::kBadCode:
      if (reader_.stop_line() == 1)
        return Fail(1, "not a DXF drawing (no group code on the first line)");
      return Fail(reader_.stop_line(), "group code expected, got '" + reader_.bad_code() + "'");
    case DxfGroupReader::Status::kNoValue:
      return Fail(reader_.stop_line(), "file ends after group code " + reader_.bad_code());
  }
  return false;
}

bool DxfScanner::ViewRecord(DxfRecord* record, bool header) {
  DxfGroupReader::Span rest = reader_.Rest();
  std::size_t end = 1;
  for (; end < rest.count; ++end) {
    int code = rest.tokens[end].code;
    if (code == 0 || (header && code == 9)) break;
    if (code == 999) return false;  // comments are left out of a record
  }
  // A record that reaches the end of the chunk may go on in the next.
  if (end >= rest.count) return false;
  record->View(rest.tokens, end, rest.text, rest.first_line);
  reader_.Skip(end - 1);
  ReadGroup();
  return true;
}

bool DxfScanner::Next(DxfRecord* record, std::string* section) {
  record->Clear();
  for (;;) {
    if (!have_group_ && !ReadGroup()) {
      if (!error_.empty()) return false;
      if (ended_) return false;
      ended_ = true;
      if (reader_.lines() == 0) return Fail(1, "the file is empty, not a DXF drawing");
      if (!seen_section_) return Fail(reader_.lines(), "not a DXF drawing (no section)");
      if (in_section_) Warn(reader_.lines(), "the file ends inside the " + section_ + " section");
      if (!seen_eof_) Warn(reader_.lines(), "the file ends without the end of file group (0 EOF)");
      return false;
    }
    if (seen_eof_) {
      Warn(group_.line, "data after the end of file group (0 EOF) left out");
      ended_ = true;
      return false;
    }
    have_group_ = false;
    int line = group_.line;
    if (group_.code == 999) continue;  // a comment
    if (group_.code == 0 && group_.value == "SECTION") {
      if (in_section_) {
        Warn(line, "a section opened inside the " + section_ + " section; that one ends here");
      }
      in_section_ = seen_section_ = true;
      section_.clear();
      if (ReadGroup()) {
        if (group_.code == 2) {
          section_ = std::string(TrimDxfLine(group_.value));
          have_group_ = false;
        } else {
          Warn(group_.line, "a section without a name");
        }
      }
      if (!error_.empty()) return false;
      continue;
    }
    if (group_.code == 0 && group_.value == "ENDSEC") {
      if (!in_section_) Warn(line, "ENDSEC without a section stepped over");
      in_section_ = false;
      continue;
    }
    if (group_.code == 0 && group_.value == "EOF") {
      if (in_section_) Warn(line, "the file ends inside the " + section_ + " section");
      in_section_ = false;
      seen_eof_ = true;
      continue;
    }
    bool header = section_ == "HEADER";
    bool starts = group_.code == 0 || (header && group_.code == 9);
    if (!starts) continue;  // a group outside any record
    if (!in_section_) {
      Warn(line, "'" + Shown(group_.value) + "' outside any section left out");
      while (ReadGroup() && group_.code != 0) have_group_ = false;
      if (!error_.empty()) return false;
      continue;
    }
    if (ViewRecord(record, header)) {
      if (!error_.empty()) return false;
      if (*section != section_) *section = section_;
      return true;
    }
    record->Add(group_.code, group_.value, line, group_.number);
    while (ReadGroup()) {
      if (group_.code == 0 || (header && group_.code == 9)) break;
      if (group_.code != 999) record->Add(group_.code, group_.value, group_.line, group_.number);
      have_group_ = false;
    }
    if (!error_.empty()) return false;
    if (*section != section_) *section = section_;
    return true;
  }
}

}  // namespace cadhost
