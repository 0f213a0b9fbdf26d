// Guards for readers that take a whole file: the file must be a regular file
// (a directory, a device such as /dev/zero or a pipe never ends or never
// starts) and no larger than the reader's documented limit, so that no input
// file can make a reader run or allocate without bound.
#ifndef RIRUDIR_PLATFORM_WIN32_INPUT_FILE_H_
#define RIRUDIR_PLATFORM_WIN32_INPUT_FILE_H_

#include <cstdint>
#include <string>

namespace zcwin32 {

// The limits of the readers, in bytes.
inline constexpr std::uintmax_t kDrawingFileLimit = std::uintmax_t{1} << 30;    // --in DXF, 1 GiB
inline constexpr std::uintmax_t kSeriesFileLimit = std::uintmax_t{1} << 30;     // *.csv, 1 GiB
inline constexpr std::uintmax_t kScriptFileLimit = std::uintmax_t{256} << 20;   // 256 MiB
inline constexpr std::uintmax_t kProfileFileLimit = std::uintmax_t{1} << 20;    // *.swc, 1 MiB
inline constexpr std::uintmax_t kRegistryFileLimit = std::uintmax_t{16} << 20;  // *.reg, 16 MiB
inline constexpr std::uintmax_t kMenuFileLimit = std::uintmax_t{16} << 20;      // *.mnu, 16 MiB

// Checks the file at `path` (Windows or native spelling; links followed).
// Returns true for a regular file of at most `limit` bytes; otherwise false
// with what is wrong in *problem (when problem is not null), for the
// caller's "path: ..." message: "no such file", "not a regular file", or
// "larger than N bytes".
bool CheckInputFile(const std::string& path, std::uintmax_t limit, std::string* problem);

// What CheckInputFile finds wrong with the file at `path`, for a caller
// that words it itself.
enum class InputFileProblem { kNone, kMissing, kNotRegular, kUnreadable, kTooLarge };
InputFileProblem CheckInputFileKind(const std::string& path, std::uintmax_t limit);

// Reads the whole file after CheckInputFile. Returns true with the bytes in
// *text; false with what is wrong in *problem, *text unchanged.
bool ReadInputFile(const std::string& path, std::uintmax_t limit, std::string* text,
                   std::string* problem);

}  // namespace zcwin32

#endif  // RIRUDIR_PLATFORM_WIN32_INPUT_FILE_H_
