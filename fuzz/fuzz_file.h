// A file of the fuzz target's own for readers that take a path: named after
// the process, so targets run side by side never share one.
#ifndef RIRUDIR_FUZZ_FUZZ_FILE_H_
#define RIRUDIR_FUZZ_FUZZ_FILE_H_

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzz {

// Writes `size` bytes to this process's file `suffix` in the temporary
// folder and returns its path. Aborts when the file cannot be written: a
// fuzz run over an unwritable folder finds nothing.
inline std::string WriteFuzzFile(const std::uint8_t* data, std::size_t size,
                                 const std::string& suffix) {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("rirudir_fuzz_" + std::to_string(getpid()) + suffix))
                         .string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) std::abort();
  return path;
}

}  // namespace fuzz

#endif  // RIRUDIR_FUZZ_FUZZ_FILE_H_
