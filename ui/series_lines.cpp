#include "ui/series_lines.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "cad/text.h"
#include "platform/win32/unicode.h"
#include "render/chart_scales.h"

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The fields of `line`: the pieces between any of the separator bytes, a
// run of separators counting as one, empty pieces skipped; SplitString's
// rule, without building a string list for every line. At most `limit`
// fields are collected.
int SplitFields(std::string_view line, const bool* separator, std::string_view* fields, int limit) {
  auto is = [separator](char c) { return separator[static_cast<unsigned char>(c)]; };
  int n = 0;
  size_t i = 0;
  while (i < line.size() && n < limit) {
    while (i < line.size() && is(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !is(line[i])) ++i;
    if (i > start) fields[n++] = line.substr(start, i - start);
  }
  return n;
}

double ReadField(std::string_view field, const std::string& decimalSeparator) {
  if (decimalSeparator.empty() || decimalSeparator == ".") return ParseLeadingNumber(field);
  if (decimalSeparator.size() == 1) {
    // A number field is short: it is rewritten in a buffer on the stack, so
    // that no field of a large file costs an allocation.
    char local[64];
    if (field.size() <= sizeof local) {
      const char from = decimalSeparator[0];
      for (size_t i = 0; i < field.size(); ++i) local[i] = field[i] == from ? '.' : field[i];
      return ParseLeadingNumber(std::string_view(local, field.size()));
    }
    std::string text(field);
    std::replace(text.begin(), text.end(), decimalSeparator[0], '.');
    return ParseLeadingNumber(text);
  }
  std::string replaced;
  replaced.reserve(field.size());
  for (size_t i = 0; i < field.size();) {
    if (field.compare(i, decimalSeparator.size(), decimalSeparator) == 0) {
      replaced.push_back('.');
      i += decimalSeparator.size();
    } else {
      replaced.push_back(field[i++]);
    }
  }
  return ParseLeadingNumber(replaced);
}

constexpr std::uintmax_t kSampleLines = 4096;
// No row is shorter than "1;2;3" and its line end, so a sample of blank or
// short lines cannot ask for more rows than the input holds.
constexpr double kShortestRow = 6.0;

}  // namespace

std::string ColumnSeparatorText(const std::string& text) {
  if (EqualsNoCase(text, "[SPACE]")) return " ";
  if (EqualsNoCase(text, "[TAB]")) return "\t";
  return text;
}

SeriesLineParser::SeriesLineParser(const std::string& columnSeparators,
                                   const std::string& decimalSeparator, SeriesRowSink& sink)
    : columns_(columnSeparators), decimal_(decimalSeparator), sink_(sink) {
  for (char c : columnSeparators) separator_[static_cast<unsigned char>(c)] = true;
}

void SeriesLineParser::CountRead(std::uintmax_t bytes, std::uintmax_t lines) {
  const bool sampling = seenLines_ < kSampleLines;
  seenBytes_ += bytes;
  seenLines_ += lines;
  if (sampling && seenLines_ >= kSampleLines && expectedBytes_ > seenBytes_) {
    const double perLine =
        std::max(static_cast<double>(seenBytes_) / static_cast<double>(seenLines_), kShortestRow);
    const double rest = static_cast<double>(expectedBytes_ - seenBytes_) / perLine;
    sink_.Reserve(static_cast<size_t>(rest * 1.05) + 16);
  }
}

bool SeriesLineParser::ReadRow(std::string_view line, ZcGePoint3d& point,
                               std::string_view& description, bool* outOfRange) const {
  std::string_view fields[4];
  const int n = SplitFields(line, separator_, fields, 4);
  if (n < 2) return false;
  // Two fields are X and Y of a flat series, the commonest file there is.
  point = ZcGePoint3d(ReadField(fields[0], decimal_), ReadField(fields[1], decimal_),
                      n > 2 ? ReadField(fields[2], decimal_) : 0.0);
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
    if (outOfRange != nullptr) *outOfRange = true;
    return false;
  }
  description = n > 3 ? fields[3] : std::string_view();
  return true;
}

void SeriesLineParser::NoteOutOfRange(std::uintmax_t line, std::uintmax_t count) {
  if (outOfRange_ == 0) firstOutOfRange_ = line;
  outOfRange_ += count;
}

void SeriesLineParser::Add(std::string_view line) {
  CountRead(line.size() + 1, 1);
  if (first_) {
    // A byte order mark before the captions is no part of them.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
      line.remove_prefix(kByteOrderMark.size());
    bool utf8 = true;
    sink_.Captions(SplitString(zcwin32::FileTextToUtf8(line, &utf8), columns_));
    if (!utf8) codePageText_ = true;
    first_ = false;
    return;
  }
  ZcGePoint3d point;
  std::string_view description;
  bool outOfRange = false;
  if (!ReadRow(line, point, description, &outOfRange)) {
    if (outOfRange) NoteOutOfRange(seenLines_);
    return;
  }
  if (zcwin32::IsUtf8(description)) {
    sink_.Row(point, description);
  } else {
    codePageText_ = true;
    sink_.Row(point, zcwin32::FileTextToUtf8(description));
  }
}

bool AppendSeriesText(std::string& out, std::string_view text) {
  if (zcwin32::IsUtf8(text)) {
    out.append(text);
    return false;
  }
  out += zcwin32::FileTextToUtf8(text);
  return true;
}

size_t CountSeriesRows(const std::vector<std::string>& lines, const std::string& columnSeparators,
                       const std::string& decimalSeparator) {
  bool separator[256] = {};
  for (char c : columnSeparators) separator[static_cast<unsigned char>(c)] = true;
  // Only a number with an exponent or of hundreds of digits can pass a
  // double's range: the other lines are counted by their fields alone.
  auto mayOverflow = [](std::string_view field) {
    return field.size() > 300 || field.find_first_of("eE") != std::string_view::npos;
  };
  size_t rows = 0;
  std::string_view fields[3];
  for (size_t i = 1; i < lines.size(); ++i) {
    const int n = SplitFields(lines[i], separator, fields, 3);
    if (n < 2) continue;
    const bool inRange = std::none_of(fields, fields + n, mayOverflow) ||
                         std::all_of(fields, fields + n, [&](std::string_view field) {
                           return std::isfinite(ReadField(field, decimalSeparator));
                         });
    rows += inRange;
  }
  return rows;
}

SeriesTable ParseSeriesLines(const std::vector<std::string>& lines,
                             const std::string& columnSeparators,
                             const std::string& decimalSeparator) {
  SeriesTableSink sink;
  SeriesLineParser parser(columnSeparators, decimalSeparator, sink);
  for (const std::string& line : lines) parser.Add(line);
  return std::move(sink.table);
}
