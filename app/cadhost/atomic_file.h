// A file written under a temporary name beside its destination and renamed
// over it when complete, so readers never see half a file and a failed write
// leaves the old file as it was.
#ifndef RIRUDIR_APP_CADHOST_ATOMIC_FILE_H_
#define RIRUDIR_APP_CADHOST_ATOMIC_FILE_H_

#include <cstdio>
#include <string>

namespace cadhost {

class AtomicFile {
 public:
  explicit AtomicFile(std::string path) : path_(std::move(path)) {}
  // Removes the temporary file unless Commit succeeded.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Opens the temporary file. Returns it, or null with "path: what" in *error.
  std::FILE* Open(std::string* error);
  // Closes the temporary file and renames it to the destination. Returns
  // false with "path: what" in *error when closing or renaming fails.
  bool Commit(std::string* error);

 private:
  std::string path_;
  std::string temp_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
};

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_ATOMIC_FILE_H_
