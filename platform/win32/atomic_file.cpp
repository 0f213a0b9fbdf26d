#include "platform/win32/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/win32/path.h"

namespace zcwin32 {

namespace fs = std::filesystem;

AtomicFile::~AtomicFile() {
  if (file_ != nullptr) std::fclose(file_);
  if (!temp_.empty() && !committed_) ::unlink(temp_.c_str());
}

std::FILE* AtomicFile::Open(std::string* error) {
  auto fail = [&](const std::string& what) -> std::FILE* {
    *error = path_ + ": " + what;
    return nullptr;
  };
  std::error_code ec;
  fs::path target = NativePath(path_);
  // A link is followed to the file it names, link by link (a link to a
  // file not made yet names the file to make); the new file then replaces
  // that file and the links keep pointing at it.
  for (int links = 0; fs::is_symlink(fs::symlink_status(target, ec)); ++links) {
    if (links == 40) return fail("too many levels of links");
    fs::path next = fs::read_symlink(target, ec);
    if (ec) return fail("cannot follow the link: " + ec.message());
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  const fs::file_status status = fs::status(target, ec);
  existed_ = fs::exists(status);
  if (existed_) {
    if (!fs::is_regular_file(status)) return fail("not a regular file; not replaced");
    // The rename needs only the folder's write right, so the file's own is
    // checked here: by its bits, which hold for root too, then by access.
    if ((status.permissions() & (fs::perms::owner_write | fs::perms::group_write |
                                 fs::perms::others_write)) == fs::perms::none)
      return fail("the file is read-only; not replaced");
    if (::access(target.c_str(), W_OK) != 0)
      return fail(errno == EACCES || errno == EROFS
                      ? "the file is read-only; not replaced"
                      : std::string("cannot write: ") + std::strerror(errno));
  }
  target_ = target.string();
  // mkstemp makes a name nobody else holds, beside the destination so that
  // the rename stays on one file system.
  std::string pattern = target_ + ".partXXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return fail(std::string("cannot write: ") + std::strerror(errno));
  temp_ = pattern;
  file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    int saved = errno;
    ::close(fd);
    return fail(std::string("cannot write: ") + std::strerror(saved));
  }
  return file_;
}

bool AtomicFile::Commit(std::string* error) {
  auto fail = [&](int err) {
    *error = path_ + ": cannot write: " + std::strerror(err);
    return false;
  };
  if (file_ == nullptr) {
    *error = path_ + ": not open";
    return false;
  }
  bool written = std::fflush(file_) == 0 && std::ferror(file_) == 0 && ::fsync(fileno(file_)) == 0;
  int saved = errno;
  bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!written || !closed) return fail(written ? errno : saved);
  // The temporary file was made private (0600); it takes the mode of the
  // file it replaces, or a new file's mode under the process's umask.
  mode_t mode = 0;
  struct stat info;
  if (existed_ && ::stat(target_.c_str(), &info) == 0) {
    mode = info.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::chmod(temp_.c_str(), mode) != 0) return fail(errno);
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) return fail(errno);
  committed_ = true;
  return true;
}

}  // namespace zcwin32
