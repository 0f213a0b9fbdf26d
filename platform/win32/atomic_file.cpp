#include "platform/win32/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

namespace {

// The prefix and suffix of the temporary files of a save of `target`.
std::string TemporaryPrefix(const fs::path& target) {
  return "." + target.filename().string() + ".tmp-";
}

}  // namespace

bool AtomicFile::Resolve(const std::string& path, std::string* resolved, bool* existed,
                         std::string* error) {
  auto fail = [&](const std::string& what) {
    *error = path + ": " + what;
    return false;
  };
  std::error_code ec;
  fs::path target = NativePath(path);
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
  *existed = fs::exists(status);
  if (*existed) {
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
  *resolved = target.string();
  return true;
}

bool AtomicFile::CheckDestination(const std::string& path, std::string* error) {
  std::string target;
  bool existed = false;
  if (!Resolve(path, &target, &existed, error)) return false;
  fs::path folder = fs::path(target).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    *error = path + ": the folder " + folder.string() + " does not exist";
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    *error = path + ": cannot write in the folder " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::vector<std::string> AtomicFile::Leftovers(const std::string& path) {
  std::vector<std::string> found;
  std::string target, error;
  bool existed = false;
  if (!Resolve(path, &target, &existed, &error)) return found;
  const fs::path resolved(target);
  fs::path folder = resolved.parent_path();
  if (folder.empty()) folder = ".";
  // This program's temporary names, and those of its earlier versions.
  const std::string hidden = TemporaryPrefix(resolved);
  const std::string old = resolved.filename().string() + ".part";
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    for (const std::string& prefix : {hidden, old}) {
      if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
        found.push_back(it->path().string());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

bool AtomicFile::SameDestination(const std::string& a, const std::string& b) {
  // Each as the file a save would write: links followed, then made
  // absolute with "." and ".." taken out.
  auto written = [](const std::string& path) {
    std::string target, error;
    bool existed = false;
    if (!Resolve(path, &target, &existed, &error)) target = NativePath(path);
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(target, ec), ec);
    return ec ? fs::path(target).lexically_normal() : full;
  };
  const fs::path pa = written(a), pb = written(b);
  if (pa == pb) return true;
  std::error_code ec;
  return fs::exists(pa, ec) && fs::exists(pb, ec) && fs::equivalent(pa, pb, ec);
}

std::FILE* AtomicFile::Open(std::string* error) {
  auto fail = [&](const std::string& what) -> std::FILE* {
    *error = path_ + ": " + what;
    return nullptr;
  };
  if (!Resolve(path_, &target_, &existed_, error)) return nullptr;
  // mkstemp makes a name nobody else holds, beside the destination so that
  // the rename stays on one file system.
  const fs::path target(target_);
  std::string pattern = (target.parent_path() / (TemporaryPrefix(target) + "XXXXXX")).string();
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
