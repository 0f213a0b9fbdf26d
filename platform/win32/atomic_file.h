// A file written under a temporary name beside its destination and renamed
// over it when complete, so readers never see half a file and a failed write
// leaves the old file as it was. The temporary name marks the file as one
// (".NAME.tmp-XXXXXX", hidden beside NAME), and every failure removes it.
//
// The save respects the file it replaces: over a symbolic link it writes
// the file the link points to (the link stays); an existing file keeps its
// permission bits; a read-only file, or a destination that is no regular
// file (a folder, a device), is refused with a message and left alone.
#ifndef RIRUDIR_PLATFORM_WIN32_ATOMIC_FILE_H_
#define RIRUDIR_PLATFORM_WIN32_ATOMIC_FILE_H_

#include <cstdio>
#include <string>
#include <vector>

namespace zcwin32 {

class AtomicFile {
 public:
  // `path` in Windows or native spelling; messages name it as given.
  explicit AtomicFile(std::string path) : path_(std::move(path)) {}
  // Removes the temporary file unless Commit succeeded.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Checks the destination and opens a new temporary file beside it.
  // Returns it, or null with "path: what" in *error.
  std::FILE* Open(std::string* error);
  // Closes the temporary file, flushed to the disk, gives it the mode of the
  // file it replaces (or that of a new file) and renames it to the
  // destination. Returns false with "path: what" in *error when any step
  // fails; the destination is then unchanged.
  bool Commit(std::string* error);

  // The checks Open makes, made ahead (a program checks the files it will
  // save when it starts): true when `path` could be saved, else false with
  // "path: what" in *error. A folder that does not exist or cannot be
  // written is refused here too.
  static bool CheckDestination(const std::string& path, std::string* error);
  // The temporary files a save of `path` cut short (the program killed)
  // left beside it, as full paths, oldest name first.
  static std::vector<std::string> Leftovers(const std::string& path);
  // True when both paths name the same file, links followed, whether it
  // exists or not.
  static bool SameDestination(const std::string& a, const std::string& b);

 private:
  // Follows links from `path` to the file a save writes; false with
  // *error when the destination is refused.
  static bool Resolve(const std::string& path, std::string* target, bool* existed,
                      std::string* error);

  std::string path_;    // as given
  std::string target_;  // the file written: links resolved
  std::string temp_;
  std::FILE* file_ = nullptr;
  bool existed_ = false;
  bool committed_ = false;
};

}  // namespace zcwin32

#endif  // RIRUDIR_PLATFORM_WIN32_ATOMIC_FILE_H_
