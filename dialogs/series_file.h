// Reading series data files ("*.csv"): a header line with the column
// captions, then one line per point with the X, Y and Z texts and an
// optional description, joined by the column separator. The points grid's
// import and the "-Grafon" command both read files through here.
#ifndef RIRUDIR_DIALOGS_SERIES_FILE_H_
#define RIRUDIR_DIALOGS_SERIES_FILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/types.h"
#include "platform/window/afx_core.h"

// Every line of the file at `path` without its line end (a line feed, or a
// carriage return and line feed; the last line may have none), in file
// order. Nothing when the file cannot be opened, is no regular file (a
// folder, a device, a pipe) or is larger than 1 GiB.
std::optional<std::vector<std::string>> ReadLines(const std::string& path);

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

// Splits every line at any character of `columnSeparators`, a run of them
// counting as one and empty fields vanishing. Line 1 gives the captions.
// Every further line with more than two fields gives a row: X, Y and Z read
// from the first three fields after each occurrence of `decimalSeparator` is
// replaced by "." (a decimal number from the field's start, 0 when none
// leads), the description from the fourth field when there is one. Lines
// with two fields or fewer are skipped; the rows keep file order.
SeriesTable ParseSeriesLines(const std::vector<std::string>& lines,
                             const std::string& columnSeparators,
                             const std::string& decimalSeparator);

// Receives the rows of a data file one by one, as ReadSeriesRows reads them.
class SeriesRowSink {
 public:
  virtual ~SeriesRowSink() = default;
  // The captions of line 1; called once, before any row.
  virtual void Captions(CStringArray) {}
  // About how many more rows the file holds (an estimate from its size), so
  // that the lists can be sized once; called at most once.
  virtual void Reserve(size_t) {}
  // One row: its point and its description (empty when there is none). The
  // description's bytes are valid only during the call.
  virtual void Row(const ZcGePoint3d& point, std::string_view description) = 0;
};

// The rows ParseSeriesLines gives for the lines of the file at `path`,
// handed to `sink` in file order as the file is read block by block, so
// that neither the lines nor the rows are kept. False when the file cannot
// be read (then the sink may have had some rows).
bool ReadSeriesRows(const std::string& path, const std::string& columnSeparators,
                    const std::string& decimalSeparator, SeriesRowSink& sink);

// ParseSeriesLines over the lines of the file at `path`, read block by
// block without keeping the lines. Nothing when ReadLines would give nothing.
std::optional<SeriesTable> ReadSeriesFile(const std::string& path,
                                          const std::string& columnSeparators,
                                          const std::string& decimalSeparator);

#endif  // RIRUDIR_DIALOGS_SERIES_FILE_H_
