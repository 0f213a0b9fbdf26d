#include "dialogs/series_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/host/progress.h"
#include "platform/win32/input_file.h"
#include "platform/win32/path.h"
#include "platform/window/boxes.h"
#include "platform/window/resources.h"
#include "resources/resource.h"

namespace {

// Calls `line` with every line of the file at `path` (line ends removed, as
// ReadLines describes them), in file order. False when the file cannot be
// opened or a read fails.
template <typename LineFn>
bool ForEachLine(const std::string& path, LineFn&& line) {
  if (!zcwin32::CheckInputFile(path, zcwin32::kSeriesFileLimit, nullptr)) return false;
  std::FILE* file = std::fopen(zcwin32::NativePath(path).c_str(), "rb");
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

bool WriteLines(const std::vector<std::string>& lines, const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(zcwin32::NativePath(path));
  // A temporary name of our own beside the target (the rename stays on one
  // file system); "x" creates it only when no such file exists yet.
  std::FILE* file = nullptr;
  fs::path temporary;
  for (int n = 0; n < 100 && file == nullptr; ++n) {
    temporary = target;
    temporary += ".~" + std::to_string(n) + ".tmp";
    file = std::fopen(temporary.c_str(), "wbx");
    if (file == nullptr && errno != EEXIST) return false;
  }
  if (file == nullptr) return false;
  char buffer[4096];
  std::setvbuf(file, buffer, _IOFBF, sizeof buffer);
  bool ok = true;
  for (const std::string& line : lines) {
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size() ||
        std::fputc('\n', file) == EOF) {
      ok = false;
      break;
    }
  }
  ok = std::fclose(file) == 0 && ok;
  std::error_code error;
  if (ok) {
    fs::rename(temporary, target, error);
    ok = !error;
  }
  if (!ok) fs::remove(temporary, error);
  return ok;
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

}  // namespace

bool ReadSeriesRows(const std::string& path, const std::string& columnSeparators,
                    const std::string& decimalSeparator, SeriesRowSink& sink, bool progress) {
  SeriesLineParser parser(columnSeparators, decimalSeparator, sink);
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(zcwin32::NativePath(path), error);
  if (!error) parser.ExpectBytes(bytes);
  // A large file shows how far it is read (on a terminal, in permille).
  if (progress) zcedSetStatusBarProgressMeter(LoadResString(IDS_PROGRESS_READING).c_str(), 0, 1000);
  std::uintmax_t lines = 0;
  const bool read = ForEachLine(path, [&](std::string_view line) {
    if (progress && lines++ % kProgressLines == 0 && !error && bytes > 0) {
      zcedSetStatusBarProgressMeterPos(
          static_cast<int>(std::min<std::uintmax_t>(parser.SeenBytes() * 1000 / bytes, 1000)));
    }
    parser.Add(line);
  });
  if (progress) zcedRestoreStatusBar();
  return read;
}

std::optional<SeriesTable> ReadSeriesFile(const std::string& path,
                                          const std::string& columnSeparators,
                                          const std::string& decimalSeparator) {
  SeriesTableSink sink;
  if (!ReadSeriesRows(path, columnSeparators, decimalSeparator, sink)) return std::nullopt;
  return std::move(sink.table);
}
