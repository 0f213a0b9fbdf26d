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

// Receives the rows of a data file one by one, as SeriesLineParser reads
// them.
class SeriesRowSink {
 public:
  virtual ~SeriesRowSink() = default;
  // The captions of line 1; called once, before any row.
  virtual void Captions(CStringArray) {}
  // About how many more rows the input holds (an estimate from its size), so
  // that the lists can be sized once; called at most once.
  virtual void Reserve(size_t) {}
  // One row: its point and its description (empty when there is none). The
  // description's bytes are valid only during the call.
  virtual void Row(const ZcGePoint3d& point, std::string_view description) = 0;
};

// The sink that keeps every row in a table.
class SeriesTableSink : public SeriesRowSink {
 public:
  void Captions(CStringArray captions) override { table.captions = std::move(captions); }
  void Reserve(size_t moreRows) override { table.rows.reserve(table.rows.size() + moreRows); }
  void Row(const ZcGePoint3d& point, std::string_view description) override {
    table.rows.push_back(SeriesRow{point, std::string(description)});
  }
  SeriesTable table;
};

// Reads lines one by one into a sink. Every line is split at any character
// of `columnSeparators`, a run of them counting as one and empty fields
// vanishing. Line 1 gives the captions. Every further line with at least
// two fields gives a row: X, Y and Z read from the first three fields after
// each occurrence of `decimalSeparator` is replaced by "." (a decimal number
// from the field's start, 0 when none leads; Z 0 for a line of two fields),
// the description from the fourth field when there is one. Lines of one
// field or none are skipped; the rows keep the order of the lines. Texts
// (the captions, the descriptions) that are not UTF-8 are read in the
// system code page; a byte order mark before the captions is dropped.
class SeriesLineParser {
 public:
  // REQUIRES: both separators and the sink outlive the parser.
  SeriesLineParser(const std::string& columnSeparators, const std::string& decimalSeparator,
                   SeriesRowSink& sink);

  // The size of the whole input in bytes, when known: once a first sample of
  // lines is in, the sink is told how many rows to expect for the rest at
  // the same bytes per line, so that a large input is not copied again and
  // again as its lists grow.
  void ExpectBytes(std::uintmax_t bytes) { expectedBytes_ = bytes; }
  void Add(std::string_view line);
  // The row of a line after the first: its point and its description (a
  // view into `line`, empty when there is none), as Add reads it; false for
  // a line Add skips. Touches nothing of the parser's, so that several
  // threads may read the lines of one input at once.
  // A line whose number lies beyond the range of a double ("1e400") gives
  // no row either: *outOfRange (when given) is then set.
  bool ReadRow(std::string_view line, ZcGePoint3d& point, std::string_view& description,
               bool* outOfRange = nullptr) const;
  // Counts `lines` lines after the first, of `bytes` bytes with their line
  // ends (one each), whose rows ReadRow read and the caller hands to the
  // sink after this call: as Add counts its lines, for SeenBytes and for
  // telling the sink how many rows to expect once a sample is in.
  void CountRead(std::uintmax_t bytes, std::uintmax_t lines);
  // How far the input is read, in bytes (line ends counted as one byte),
  // and in lines.
  std::uintmax_t SeenBytes() const { return seenBytes_; }
  std::uintmax_t SeenLines() const { return seenLines_; }
  // `count` lines refused for a number out of range, the first of them
  // line `line` of the input (1 the first); Add notes its own.
  void NoteOutOfRange(std::uintmax_t line, std::uintmax_t count = 1);
  std::uintmax_t OutOfRangeRows() const { return outOfRange_; }
  std::uintmax_t FirstOutOfRangeLine() const { return firstOutOfRange_; }
  // Whether a text of the input was read in the code page (not UTF-8), so
  // that the file is written back so; Add notes its own.
  void NoteCodePageText() { codePageText_ = true; }
  bool CodePageText() const { return codePageText_; }

 private:
  const std::string& columns_;
  bool separator_[256] = {};
  const std::string& decimal_;
  SeriesRowSink& sink_;
  bool first_ = true;
  std::uintmax_t expectedBytes_ = 0;
  std::uintmax_t seenBytes_ = 0;
  std::uintmax_t seenLines_ = 0;
  std::uintmax_t outOfRange_ = 0, firstOutOfRange_ = 0;
  bool codePageText_ = false;
};

// Appends a text of a data file (a row's description) to `out` as UTF-8:
// as it is when it is UTF-8, else read in the system code page, as a file
// saved by a Windows program holds it.
// True when the text was read in the code page.
bool AppendSeriesText(std::string& out, std::string_view text);

// How many rows SeriesLineParser gives for `lines`: the lines after the
// first with at least two fields, their numbers within a double's range.
size_t CountSeriesRows(const std::vector<std::string>& lines, const std::string& columnSeparators,
                       const std::string& decimalSeparator);

// SeriesLineParser over `lines`.
SeriesTable ParseSeriesLines(const std::vector<std::string>& lines,
                             const std::string& columnSeparators,
                             const std::string& decimalSeparator);

#endif  // RIRUDIR_UI_SERIES_LINES_H_
