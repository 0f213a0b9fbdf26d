#include "dialogs/series_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "cad/text.h"
#include "platform/win32/crt.h"
#include "platform/win32/input_file.h"
#include "platform/host/progress.h"
#include "platform/window/resources.h"
#include "render/chart_scales.h"
#include "resources/resource.h"

namespace {

// Calls `line` with every line of the file at `path` (line ends removed, as
// ReadLines describes them), in file order. False when the file cannot be
// opened or a read fails.
template <typename LineFn>
bool ForEachLine(const std::string& path, LineFn&& line) {
  if (!zcwin32::CheckInputFile(path, zcwin32::kSeriesFileLimit, nullptr)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  auto emit = [&line](std::string_view text) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    line(text);
  };
  std::string carry;  // a line begun in an earlier block
  bool open = false;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    const char* at = buffer;
    const char* end = buffer + got;
    while (at < end) {
      const char* feed = static_cast<const char*>(std::memchr(at, '\n', end - at));
      if (feed == nullptr) {
        carry.append(at, end);
        open = true;
        break;
      }
      if (open) {
        carry.append(at, feed);
        emit(carry);
        carry.clear();
        open = false;
      } else {
        emit(std::string_view(at, feed - at));
      }
      at = feed + 1;
    }
  }
  // A read error (a directory, a device that fails) is no file to read.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return false;
  if (open) emit(carry);
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  if (!ForEachLine(path, [&lines](std::string_view l) { lines.emplace_back(l); })) {
    return std::nullopt;
  }
  return lines;
}

std::string ColumnSeparatorText(const std::string& text) {
  if (_stricmp(text.c_str(), "[SPACE]") == 0) return " ";
  if (_stricmp(text.c_str(), "[TAB]") == 0) return "\t";
  return text;
}

namespace {

// The separator bytes as a lookup table.
struct SeparatorSet {
  explicit SeparatorSet(std::string_view separators) {
    for (char c : separators) is[static_cast<unsigned char>(c)] = true;
  }
  bool operator()(char c) const { return is[static_cast<unsigned char>(c)]; }
  bool is[256] = {};
};

// The fields of `line`: the pieces between any of the separator bytes, a
// run of separators counting as one, empty pieces skipped; SplitString's
// rule, without building a string list for every line. At most `limit`
// fields are collected.
int SplitFields(std::string_view line, const SeparatorSet& separator, std::string_view* fields,
                int limit) {
  int n = 0;
  size_t i = 0;
  while (i < line.size() && n < limit) {
    while (i < line.size() && separator(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !separator(line[i])) ++i;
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
  std::string text(field);
  std::string replaced;
  replaced.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, decimalSeparator.size(), decimalSeparator) == 0) {
      replaced.push_back('.');
      i += decimalSeparator.size();
    } else {
      replaced.push_back(text[i++]);
    }
  }
  return ParseLeadingNumber(replaced);
}

}  // namespace

namespace {

// Reads a file line by line: line 1 gives the captions, every further line
// with more than two fields a row for the sink.
class RowReader {
 public:
  RowReader(const std::string& columnSeparators, const std::string& decimalSeparator,
            SeriesRowSink& sink)
      : columns_(columnSeparators), separators_(columnSeparators), decimal_(decimalSeparator),
        sink_(sink) {}

  // The size of the whole input in bytes, when known: once a first sample of
  // lines is in, the sink is told how many rows to expect for the rest of
  // the file at the same bytes per line, so that a large file is not copied
  // again and again as its lists grow.
  void ExpectBytes(std::uintmax_t bytes) { expectedBytes_ = bytes; }

  void Add(std::string_view line) {
    seenBytes_ += line.size() + 1;
    if (seenLines_ % kProgressLines == 0 && expectedBytes_ > 0) {
      zcedSetStatusBarProgressMeterPos(
          static_cast<int>(std::min<std::uintmax_t>(seenBytes_ * 1000 / expectedBytes_, 1000)));
    }
    if (++seenLines_ == kSampleLines && expectedBytes_ > seenBytes_) {
      // No row is shorter than "1;2;3" and its line end, so a sample of
      // blank or short lines cannot ask for more rows than the file holds.
      const double perLine =
          std::max(static_cast<double>(seenBytes_) / static_cast<double>(seenLines_), kShortestRow);
      const double rest = static_cast<double>(expectedBytes_ - seenBytes_) / perLine;
      sink_.Reserve(static_cast<size_t>(rest * 1.05) + 16);
    }
    if (first_) {
      sink_.Captions(SplitString(line, columns_));
      first_ = false;
      return;
    }
    std::string_view fields[4];
    const int n = SplitFields(line, separators_, fields, 4);
    if (n <= 2) return;
    sink_.Row(ZcGePoint3d(ReadField(fields[0], decimal_), ReadField(fields[1], decimal_),
                          ReadField(fields[2], decimal_)),
              n > 3 ? fields[3] : std::string_view());
  }

 private:
  const std::string& columns_;
  SeparatorSet separators_;
  const std::string& decimal_;
  SeriesRowSink& sink_;
  bool first_ = true;
  static constexpr std::uintmax_t kSampleLines = 4096;
  // How often the progress meter hears how far the file is read.
  static constexpr std::uintmax_t kProgressLines = 4096;
  static constexpr double kShortestRow = 6.0;
  std::uintmax_t expectedBytes_ = 0;
  std::uintmax_t seenBytes_ = 0;
  std::uintmax_t seenLines_ = 0;
};

// The sink that keeps every row in a table.
class TableSink : public SeriesRowSink {
 public:
  void Captions(CStringArray captions) override { table.captions = std::move(captions); }
  void Reserve(size_t moreRows) override { table.rows.reserve(table.rows.size() + moreRows); }
  void Row(const ZcGePoint3d& point, std::string_view description) override {
    table.rows.push_back(SeriesRow{point, std::string(description)});
  }
  SeriesTable table;
};

}  // namespace

SeriesTable ParseSeriesLines(const std::vector<std::string>& lines,
                             const std::string& columnSeparators,
                             const std::string& decimalSeparator) {
  TableSink sink;
  RowReader reader(columnSeparators, decimalSeparator, sink);
  for (const std::string& line : lines) reader.Add(line);
  return std::move(sink.table);
}

bool ReadSeriesRows(const std::string& path, const std::string& columnSeparators,
                    const std::string& decimalSeparator, SeriesRowSink& sink) {
  RowReader reader(columnSeparators, decimalSeparator, sink);
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(path, error);
  if (!error) reader.ExpectBytes(bytes);
  // A large file shows how far it is read (on a terminal, in permille).
  zcedSetStatusBarProgressMeter(LoadResString(IDS_PROGRESS_READING).c_str(), 0, 1000);
  const bool read = ForEachLine(path, [&reader](std::string_view line) { reader.Add(line); });
  zcedRestoreStatusBar();
  return read;
}

std::optional<SeriesTable> ReadSeriesFile(const std::string& path,
                                          const std::string& columnSeparators,
                                          const std::string& decimalSeparator) {
  TableSink sink;
  if (!ReadSeriesRows(path, columnSeparators, decimalSeparator, sink)) return std::nullopt;
  return std::move(sink.table);
}
