/*
 * Checks that a path leads to a regular file within a size limit, and reads such a file whole.
 * ReadInputFile runs CheckInputFile before fopen, because opening a pipe for reading can block
 * until a writer appears. It collects the bytes in a local string and hands them over only after
 * every check has passed.
 */
#include "platform/win32/input_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/win32/path.h"

namespace zcwin32 {

namespace fs = std::filesystem;

bool CheckInputFile(const std::string& path, std::uintmax_t limit, std::string* problem) {
  auto fail = [&](const std::string& what) {
    if (problem != nullptr) *problem = what;
    return false;
  };
  std::error_code ec;
  const fs::file_status status = fs::status(NativePath(path), ec);
  if (!fs::exists(status)) return fail("no such file");
  if (!fs::is_regular_file(status)) return fail("not a regular file");
  const std::uintmax_t size = fs::file_size(NativePath(path), ec);
  if (ec) return fail("cannot read: " + ec.message());
  if (size > limit) return fail("larger than " + std::to_string(limit) + " bytes");
  return true;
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
