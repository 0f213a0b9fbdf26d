#include "dialogs/series_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <string_view>
#include <thread>

#include "platform/host/progress.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/cores.h"
#include "platform/win32/input_file.h"
#include "platform/win32/path.h"
#include "platform/win32/unicode.h"
#include "platform/window/boxes.h"
#include "platform/window/resources.h"
#include "resources/resource.h"

namespace {

// Calls `line` with every line of the file at `path` (line ends removed, as
// ReadLines describes them), in file order. False when the file cannot be
// opened or a read fails.
// `line` without the carriage return of a CRLF line end.
std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The file at `path` opened for reading, or null when it is no file to read
// (see ReadLines).
std::FILE* OpenInput(const std::string& path) {
  if (!zcwin32::CheckInputFile(path, zcwin32::kSeriesFileLimit, nullptr)) return nullptr;
  return std::fopen(zcwin32::NativePath(path).c_str(), "rb");
}

template <typename LineFn>
bool ForEachLine(const std::string& path, LineFn&& line) {
  std::FILE* file = OpenInput(path);
  if (file == nullptr) return false;
  auto emit = [&line](std::string_view text) { line(WithoutCr(text)); };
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

bool WriteLines(const std::vector<std::string>& lines, const std::string& path, bool codePage) {
  // The lines in the code page, when every one of them goes into it.
  std::vector<std::string> encoded;
  if (codePage) {
    encoded.reserve(lines.size());
    for (const std::string& line : lines) {
      std::string bytes;
      if (!zcwin32::Utf8ToCodePage(line, zcwin32::AnsiCodePage(), &bytes)) {
        encoded.clear();
        break;
      }
      encoded.push_back(std::move(bytes));
    }
  }
  const std::vector<std::string>& written = encoded.empty() ? lines : encoded;
  // Written as every save of the program is: beside the target under a
  // temporary name, put in place when whole.
  zcwin32::AtomicFile out(path);
  std::string error;
  std::FILE* file = out.Open(&error);
  if (file == nullptr) return false;
  for (const std::string& line : written) {
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size() ||
        std::fputc('\n', file) == EOF)
      return false;
  }
  return out.Commit(&error);
}

bool PromptFileName(const std::string& defaultExt, const std::string& title, bool open,
                    const std::string& filter, std::string& path) {
  const DWORD flags = open ? OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST
                           : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  CFileDialog dialog(open ? TRUE : FALSE, defaultExt.c_str(), "", flags, filter.c_str());
  dialog.m_ofn.lpstrTitle = title.c_str();
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  return true;
}

namespace {

// How often, in lines, the progress meter hears how far a file is read.
constexpr std::uintmax_t kProgressLines = 4096;

// A file of at least two blocks is read block by block, the rows of each
// block of whole lines read on threads of their own (up to twice
// kMaxReaders blocks at once, kMaxReaders or the machine's cores if fewer)
// and handed to the sink in file order.
std::size_t blockBytes = std::size_t{1} << 19;
constexpr unsigned kMaxReaders = 4;

// The rows of one block of lines, read apart from the sink.
struct BlockRows {
  std::vector<ZcGePoint3d> points;
  std::string descriptions;       // every row's description, one after another
  std::vector<std::size_t> ends;  // where each row's description ends in them
  std::uintmax_t bytes = 0;       // the lines' bytes, one per line end
  std::uintmax_t lines = 0;
  std::uintmax_t outOfRange = 0, firstOutOfRange = 0;  // lines refused; the first's in the block
  bool codePage = false;                               // a text read in the code page
};

// The lines of `text` (each up to a line feed, a carriage return before it
// removed; a last piece without a line feed is a line when it is not empty)
// read by `parser`.
BlockRows ReadBlock(const SeriesLineParser& parser, const std::string& text) {
  BlockRows rows;
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t feed = rest.find('\n');
    const std::string_view line = WithoutCr(rest.substr(0, feed));
    rest.remove_prefix(feed == std::string_view::npos ? rest.size() : feed + 1);
    rows.bytes += line.size() + 1;
    ++rows.lines;
    ZcGePoint3d point;
    std::string_view description;
    bool outOfRange = false;
    if (!parser.ReadRow(line, point, description, &outOfRange)) {
      if (outOfRange && rows.outOfRange++ == 0) rows.firstOutOfRange = rows.lines;
      continue;
    }
    rows.points.push_back(point);
    if (AppendSeriesText(rows.descriptions, description)) rows.codePage = true;
    rows.ends.push_back(rows.descriptions.size());
  }
  return rows;
}

// ForEachLine with `parser`, for a large file: the same rows in the same
// order. `shown` is called after each block's rows.
template <typename ShownFn>
bool ReadInBlocks(const std::string& path, SeriesLineParser& parser, SeriesRowSink& sink,
                  unsigned readers, ShownFn&& shown) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenInput(path), &std::fclose);
  if (file == nullptr) return false;
  std::deque<std::future<BlockRows>> pending;
  auto handOver = [&] {
    const BlockRows rows = pending.front().get();
    pending.pop_front();
    if (rows.outOfRange > 0)
      parser.NoteOutOfRange(parser.SeenLines() + rows.firstOutOfRange, rows.outOfRange);
    if (rows.codePage) parser.NoteCodePageText();
    parser.CountRead(rows.bytes, rows.lines);
    const std::string_view descriptions(rows.descriptions);
    std::size_t from = 0;
    for (std::size_t i = 0; i < rows.points.size(); ++i) {
      sink.Row(rows.points[i], descriptions.substr(from, rows.ends[i] - from));
      from = rows.ends[i];
    }
    shown();
  };
  bool captions = false;
  auto dispatch = [&](std::string text) {
    if (!captions) {
      // Line 1 gives the captions, on this thread.
      captions = true;
      const std::size_t feed = text.find('\n');
      parser.Add(WithoutCr(std::string_view(text).substr(0, feed)));
      text.erase(0, feed == std::string::npos ? text.size() : feed + 1);
      if (text.empty()) return;
    }
    pending.push_back(std::async(std::launch::async, [&parser, block = std::move(text)] {
      return ReadBlock(parser, block);
    }));
    if (pending.size() >= 2 * static_cast<std::size_t>(readers)) handOver();
  };
  std::string carry;  // the lines begun after the last line feed read
  for (;;) {
    std::string block = std::move(carry);
    carry.clear();
    const std::size_t kept = block.size();
    block.resize(kept + blockBytes);
    const std::size_t got = std::fread(block.data() + kept, 1, blockBytes, file.get());
    block.resize(kept + got);
    if (got == 0) {
      if (!block.empty()) dispatch(std::move(block));
      break;
    }
    const std::size_t last = block.rfind('\n');
    if (last == std::string::npos) {
      carry = std::move(block);
      continue;
    }
    carry.assign(block, last + 1);
    block.resize(last + 1);
    dispatch(std::move(block));
  }
  while (!pending.empty()) handOver();
  // A read error (a directory, a device that fails) is no file to read.
  return std::ferror(file.get()) == 0;
}

}  // namespace

void SetSeriesReadBlockBytes(std::size_t bytes) {
  blockBytes = bytes > 0 ? bytes : std::size_t{1} << 19;
}

std::string FileReadProblem(const std::string& path) {
  switch (zcwin32::CheckInputFileKind(path, zcwin32::kSeriesFileLimit)) {
    case zcwin32::InputFileProblem::kMissing:
      return LoadResString(IDS_FILE_NOT_FOUND);
    case zcwin32::InputFileProblem::kNotRegular:
      return LoadResString(IDS_FILE_NOT_REGULAR);
    case zcwin32::InputFileProblem::kTooLarge:
      return LoadResString(IDS_FILE_TOO_LARGE);
    default:
      break;
  }
  if (std::FILE* file = std::fopen(zcwin32::NativePath(path).c_str(), "rb")) {
    std::fclose(file);
  } else if (errno == EACCES || errno == EPERM) {
    return LoadResString(IDS_FILE_NO_PERMISSION);
  }
  return LoadResString(IDS_FILE_READ_ERROR);
}

std::string OutOfRangeMessage(const SeriesReadReport& report) {
  if (report.outOfRangeRows == 0) return std::string();
  return LoadResString(IDS_DATA_OUT_OF_RANGE) + std::to_string(report.firstOutOfRangeLine) +
         LoadResString(IDS_DATA_OUT_OF_RANGE_COUNT) + std::to_string(report.outOfRangeRows);
}

bool ReadSeriesRows(const std::string& path, const std::string& columnSeparators,
                    const std::string& decimalSeparator, SeriesRowSink& sink, bool progress,
                    SeriesReadReport* report) {
  SeriesLineParser parser(columnSeparators, decimalSeparator, sink);
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(zcwin32::NativePath(path), error);
  if (!error) parser.ExpectBytes(bytes);
  // A large file shows how far it is read (on a terminal, in permille).
  if (progress) zcedSetStatusBarProgressMeter(LoadResString(IDS_PROGRESS_READING).c_str(), 0, 1000);
  auto show = [&] {
    if (progress && !error && bytes > 0) {
      zcedSetStatusBarProgressMeterPos(
          static_cast<int>(std::min<std::uintmax_t>(parser.SeenBytes() * 1000 / bytes, 1000)));
    }
  };
  const unsigned readers = std::min(kMaxReaders, zcwin32::UsableCores());
  bool read;
  if (!error && readers > 1 && bytes >= 2 * blockBytes) {
    read = ReadInBlocks(path, parser, sink, readers, show);
  } else {
    std::uintmax_t lines = 0;
    read = ForEachLine(path, [&](std::string_view line) {
      if (lines++ % kProgressLines == 0) show();
      parser.Add(line);
    });
  }
  if (progress) zcedRestoreStatusBar();
  if (report != nullptr) {
    report->problem = read ? std::string() : FileReadProblem(path);
    report->outOfRangeRows = parser.OutOfRangeRows();
    report->firstOutOfRangeLine = parser.FirstOutOfRangeLine();
    report->codePage = parser.CodePageText();
  }
  return read;
}

std::optional<SeriesTable> ReadSeriesFile(const std::string& path,
                                          const std::string& columnSeparators,
                                          const std::string& decimalSeparator) {
  SeriesTableSink sink;
  if (!ReadSeriesRows(path, columnSeparators, decimalSeparator, sink)) return std::nullopt;
  return std::move(sink.table);
}

std::string SeriesNameOfFile(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

namespace {

// A separator as the data page's combo names it.
std::string SeparatorName(char c) {
  return c == ' ' ? "[SPACE]" : c == '\t' ? "[TAB]" : std::string(1, c);
}

}  // namespace

std::string NoRowsMessage(const CStringArray& captions, const std::string& columnSeparators) {
  std::string expected;
  for (char c : columnSeparators) expected += (expected.empty() ? "" : " ") + SeparatorName(c);
  std::string message = LoadResString(IDS_DATA_NO_ROWS) + "'" + expected + "'";
  // A header of one caption that holds a usual separator was written with it.
  if (captions.GetSize() == 1) {
    for (char c : std::string(",;\t |")) {
      if (columnSeparators.find(c) == std::string::npos &&
          captions[0].find(c) != std::string::npos) {
        message += LoadResString(IDS_DATA_HEADER_SEPARATOR) + "'" + SeparatorName(c) + "'";
        break;
      }
    }
  }
  return message;
}
