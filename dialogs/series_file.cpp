#include "dialogs/series_file.h"

#include <strings.h>

#include <cstdio>

#include "cad/text.h"
#include "render/chart_scales.h"

std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // a line has begun and not yet ended
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    for (size_t i = 0; i < got; ++i) {
      if (buffer[i] == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        line.clear();
        open = false;
      } else {
        line.push_back(buffer[i]);
        open = true;
      }
    }
  }
  // A read error (a directory, a device that fails) is no file to read.
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  if (open) {
    if (line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string ColumnSeparatorText(const std::string& text) {
  if (strcasecmp(text.c_str(), "[SPACE]") == 0) return " ";
  if (strcasecmp(text.c_str(), "[TAB]") == 0) return "\t";
  return text;
}

namespace {

double ReadField(const std::string& field, const std::string& decimalSeparator) {
  if (decimalSeparator.empty() || decimalSeparator == ".") return ParseLeadingNumber(field);
  std::string text;
  text.reserve(field.size());
  for (size_t i = 0; i < field.size();) {
    if (field.compare(i, decimalSeparator.size(), decimalSeparator) == 0) {
      text.push_back('.');
      i += decimalSeparator.size();
    } else {
      text.push_back(field[i++]);
    }
  }
  return ParseLeadingNumber(text);
}

}  // namespace

SeriesTable ParseSeriesLines(const std::vector<std::string>& lines,
                             const std::string& columnSeparators,
                             const std::string& decimalSeparator) {
  SeriesTable table;
  for (size_t i = 0; i < lines.size(); ++i) {
    CStringArray fields = SplitString(lines[i], columnSeparators);
    if (i == 0) {
      table.captions = fields;
      continue;
    }
    if (fields.GetSize() <= 2) continue;
    SeriesRow row;
    row.point =
        ZcGePoint3d(ReadField(fields[0], decimalSeparator), ReadField(fields[1], decimalSeparator),
                    ReadField(fields[2], decimalSeparator));
    if (fields.GetSize() > 3) row.description = fields[3];
    table.rows.push_back(row);
  }
  return table;
}
