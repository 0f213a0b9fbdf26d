// The line layout of series data files ("*.csv"), without the files: a
// header line with the column captions, then one line per point with the X,
// Y and Z texts and an optional description, joined by the column
// separator. The points grid turns rows into such lines and lines into
// rows; the "-Grafon" command reads files of them.
#ifndef RIRUDIR_UI_SERIES_LINES_H_
#define RIRUDIR_UI_SERIES_LINES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cad/types.h"
#include "platform/window/afx_core.h"

// The column separator a separator text stands for: "[SPACE]" is one blank
// and "[TAB]" one tab character (both without regard to case); any other
// text stands for itself.
std::string ColumnSeparatorText(const std::string& text);

// One point row of a data file.
struct SeriesRow {
  ZcGePoint3d point;
  std::string description;  // empty when the line has no fourth field
};

// The captions of line 1 and the rows of the further lines.
struct SeriesTable {
  CStringArray captions;
  std::vector<SeriesRow> rows;
};

// Builds a table line by line. Every line is split at any character of
// `columnSeparators`, a run of them counting as one and empty fields
// vanishing. Line 1 gives the captions. Every further line with more than
// two fields gives a row: X, Y and Z read from the first three fields after
// each occurrence of `decimalSeparator` is replaced by "." (a decimal number
// from the field's start, 0 when none leads), the description from the
// fourth field when there is one. Lines with two fields or fewer are
// skipped; the rows keep the order of the lines.
class SeriesLineParser {
 public:
  // REQUIRES: both separators outlive the parser.
  SeriesLineParser(const std::string& columnSeparators, const std::string& decimalSeparator);

  // The size of the whole input in bytes, when known: once a first sample of
  // lines is in, the row list is sized for the rest at the same bytes per
  // line, so that a large input is not copied again and again as it grows.
  void ExpectBytes(std::uintmax_t bytes) { expectedBytes_ = bytes; }
  void Add(std::string_view line);
  SeriesTable Take() { return std::move(table_); }

 private:
  const std::string& columns_;
  bool separator_[256] = {};
  const std::string& decimal_;
  bool first_ = true;
  std::uintmax_t expectedBytes_ = 0;
  std::uintmax_t seenBytes_ = 0;
  std::uintmax_t seenLines_ = 0;
  SeriesTable table_;
};

// SeriesLineParser over `lines`.
SeriesTable ParseSeriesLines(const std::vector<std::string>& lines,
                             const std::string& columnSeparators,
                             const std::string& decimalSeparator);

#endif  // RIRUDIR_UI_SERIES_LINES_H_
