#include "platform/win32/input_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/win32/path.h"

namespace zcwin32 {

namespace fs = std::filesystem;

InputFileProblem CheckInputFileKind(const std::string& path, std::uintmax_t limit) {
  std::error_code ec;
  const fs::file_status status = fs::status(NativePath(path), ec);
  if (!fs::exists(status)) return InputFileProblem::kMissing;
  if (!fs::is_regular_file(status)) return InputFileProblem::kNotRegular;
  const std::uintmax_t size = fs::file_size(NativePath(path), ec);
  if (ec) return InputFileProblem::kUnreadable;
  if (size > limit) return InputFileProblem::kTooLarge;
  return InputFileProblem::kNone;
}

bool CheckInputFile(const std::string& path, std::uintmax_t limit, std::string* problem) {
  const InputFileProblem kind = CheckInputFileKind(path, limit);
  if (kind == InputFileProblem::kNone) return true;
  if (problem != nullptr) {
    std::error_code ec;
    switch (kind) {
      case InputFileProblem::kMissing:
        *problem = "no such file";
        break;
      case InputFileProblem::kNotRegular:
        *problem = "not a regular file";
        break;
      case InputFileProblem::kUnreadable:
        static_cast<void>(fs::file_size(NativePath(path), ec));
        *problem = "cannot read: " + ec.message();
        break;
      default:
        *problem = "larger than " + std::to_string(limit) + " bytes";
        break;
    }
  }
  return false;
}

bool ReadInputFile(const std::string& path, std::uintmax_t limit, std::string* text,
                   std::string* problem) {
  if (!CheckInputFile(path, limit, problem)) return false;
  std::FILE* file = std::fopen(NativePath(path).c_str(), "rb");
  if (file == nullptr) {
    if (problem != nullptr) *problem = std::string("cannot read: ") + std::strerror(errno);
    return false;
  }
  std::string bytes;
  // The total can pass the limit by at most one buffer: with limit 5 and a file grown to 200000
  // bytes, reading stops at 65536 and the size test below refuses it.
  char buffer[65536];
  std::size_t got;
  // The size checked above bounds the read even when the file grows meanwhile.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() <= limit)
    bytes.append(buffer, got);
  // The error flag must be read before fclose, which ends the stream's life.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed || bytes.size() > limit) {
    if (problem != nullptr)
      *problem = failed ? "cannot read" : "larger than " + std::to_string(limit) + " bytes";
    return false;
  }
  *text = std::move(bytes);
  return true;
}

}  // namespace zcwin32
