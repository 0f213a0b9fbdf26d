/*
 * Output goes to a sibling of the target named with the process id, which Commit renames over the
 * target once flushed and closed; otherwise the destructor deletes it.
 */
#include "app/cadhost/atomic_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cadhost {

AtomicFile::~AtomicFile() {
  if (file_ != nullptr) std::fclose(file_);
  if (!temp_.empty() && !committed_) std::remove(temp_.c_str());
}

std::FILE* AtomicFile::Open(std::string* error) {
  temp_ = path_ + ".part" + std::to_string(getpid());
  file_ = std::fopen(temp_.c_str(), "wb");
  if (file_ == nullptr) {
    *error = path_ + ": cannot write: " + std::strerror(errno);
    // An empty name tells the destructor there is nothing to remove.
    temp_.clear();
  }
  return file_;
}

bool AtomicFile::Commit(std::string* error) {
  if (file_ == nullptr) {
    *error = path_ + ": not open";
    return false;
  }
  bool flushed = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  // fclose may overwrite errno, so the flush's reason is kept for the message.
  int saved = errno;
  bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!flushed || !closed) {
    *error = path_ + ": cannot write: " + std::strerror(flushed ? errno : saved);
    return false;
  }
  // On failure committed_ stays false, so the destructor still removes the temporary.
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
    *error = path_ + ": cannot write: " + std::strerror(errno);
    return false;
  }
  committed_ = true;
  return true;
}

}  // namespace cadhost
