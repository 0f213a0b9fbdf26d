// Reading series data files ("*.csv"; their line layout is in
// ui/series_lines.h). The series page and the "-Grafon" command read files
// through here.
#ifndef RIRUDIR_DIALOGS_SERIES_FILE_H_
#define RIRUDIR_DIALOGS_SERIES_FILE_H_

#include <optional>
#include <string>
#include <vector>

#include "ui/series_lines.h"

// Every line of the file at `path` without its line end (a line feed, or a
// carriage return and line feed; the last line may have none), in file
// order. Nothing when the file cannot be opened.
std::optional<std::vector<std::string>> ReadLines(const std::string& path);

// ParseSeriesLines over the lines of the file at `path`, read block by
// block without keeping the lines. Nothing when the file cannot be read.
std::optional<SeriesTable> ReadSeriesFile(const std::string& path,
                                          const std::string& columnSeparators,
                                          const std::string& decimalSeparator);

#endif  // RIRUDIR_DIALOGS_SERIES_FILE_H_
