// Series data files ("*.csv"; their line layout is in ui/series_lines.h).
// The series pages of the chart dialog and the "-Grafon" command read files
// through here; the series pages also write them and choose them in the
// file dialog.
#ifndef RIRUDIR_DIALOGS_SERIES_FILE_H_
#define RIRUDIR_DIALOGS_SERIES_FILE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/series_lines.h"

// The series name a data file gives: its name without folder and
// extension ("pomiar" of "data/pomiar.csv").
std::string SeriesNameOfFile(const std::string& path);

// Why a data file gave no row, for the command line: "0 wierszy: oczekiwano
// pól X;Y;Z rozdzielonych znakiem ';'", naming the separator expected and,
// when line 1 (`captions`, split at `columnSeparators`) is held together
// by another one, that one too.
std::string NoRowsMessage(const CStringArray& captions, const std::string& columnSeparators);

// Every line of the file at `path` without its line end (a line feed, or a
// carriage return and line feed; the last line may have none), in file
// order. Nothing when the file cannot be opened, is no regular file (a
// folder, a device, a pipe) or is larger than 1 GiB.
std::optional<std::vector<std::string>> ReadLines(const std::string& path);

// Writes every line followed by a single line feed to the file at `path`;
// with `codePage` in the system code page, as a file read so is written
// back (in UTF-8 after all when a text holds a character it lacks).
// The lines go to a temporary file beside it, which then replaces `path`,
// so that a failed write never leaves a half-written file and an existing
// file survives it unchanged (zcwin32::AtomicFile: a link is followed, an
// existing file keeps its mode, a read-only one is refused). True on
// success; false (the temporary file removed) when the file cannot be
// created, written or put in place.
bool WriteLines(const std::vector<std::string>& lines, const std::string& path,
                bool codePage = false);

// The system file dialog for one data file: open mode (the file must exist)
// or save mode (an existing file asks before it is replaced), with the
// default extension `defaultExt`, the title and the filter in the
// framework's syntax ("Dane (*.csv)|*.csv||"). True with the chosen full
// path in `path` when the user confirms; false, `path` untouched, otherwise.
bool PromptFileName(const std::string& defaultExt, const std::string& title, bool open,
                    const std::string& filter, std::string& path);

// What a read of a data file found beyond its rows.
struct SeriesReadReport {
  std::string problem;                // why the file could not be read
  std::uintmax_t outOfRangeRows = 0;  // lines refused for a number beyond a double's range
  std::uintmax_t firstOutOfRangeLine = 0;
  bool codePage = false;  // a text was read in the code page: write the file back so
};

// Why the file at `path` cannot be read, for a message: not there, no
// regular file, larger than 1 GiB, no right to read it, a read error.
std::string FileReadProblem(const std::string& path);

// The command line's note of the lines refused for a number out of range
// ("Liczba poza zakresem w wierszu 7; pominięte wiersze: 2"); "" when none.
std::string OutOfRangeMessage(const SeriesReadReport& report);

// The rows ParseSeriesLines gives for the lines of the file at `path`,
// handed to `sink` in file order as the file is read block by block, so
// that neither the lines nor the rows are kept; with `progress` a large file
// shows how far it is read on the host's progress meter. False when the
// file cannot be read (then the sink may have had some rows). With `report`
// it also says why, and which lines were refused for a number out of range.
bool ReadSeriesRows(const std::string& path, const std::string& columnSeparators,
                    const std::string& decimalSeparator, SeriesRowSink& sink, bool progress = true,
                    SeriesReadReport* report = nullptr);

// The block size in bytes by which ReadSeriesRows reads a large file on
// several cores (0: the usual size again); for tests that compare both ways
// of reading on small files.
void SetSeriesReadBlockBytes(std::size_t bytes);

// ParseSeriesLines over the lines of the file at `path`, read block by
// block without keeping the lines. Nothing when ReadLines would give nothing.
std::optional<SeriesTable> ReadSeriesFile(const std::string& path,
                                          const std::string& columnSeparators,
                                          const std::string& decimalSeparator);

#endif  // RIRUDIR_DIALOGS_SERIES_FILE_H_
