#include "platform/window/afx_core.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/win32/path.h"
#include "platform/win32/unicode.h"

// ---- run-time classes ----

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF,
                                             nullptr, nullptr};

// A class without a factory yields nullptr, so callers must test the result before using it.
CObject* CRuntimeClass::CreateObject() const {
  return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

// Walks the base-class links from this record upwards and compares addresses, not names. The walk
// starts at the record itself, so a class counts as derived from itself. A null `base` gives
// false, because the loop stops before it compares a null link.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
    if (c == base) return true;
  }
  return false;
}

// Written by hand because the IMPLEMENT_* macros need a base class to point to, and CObject has
// none. Its null base link is what ends the walk in IsDerivedFrom.
const CRuntimeClass* CObject::GetRuntimeClass() const {
  return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

// The class name comes through the virtual GetRuntimeClass, so a derived object prints its own
// name as long as its class overrides that query.
void CObject::Dump(std::ostream& out) const {
  out << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this);
}

bool CObject::IsKindOf(const CRuntimeClass* cls) const {
  return GetRuntimeClass()->IsDerivedFrom(cls);
}

// 0xFFFF is the schema that IMPLEMENT_DYNAMIC and IMPLEMENT_DYNCREATE store; a class becomes
// serialisable by passing another number to IMPLEMENT_SERIAL.
bool CObject::IsSerializable() const {
  return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

// ---- errors ----

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)

namespace {

// Causes without a text of their own, such as genericException and removeCurrentDir, and unknown
// numbers share the default text.
const char* FileCauseText(int cause) {
  switch (cause) {
    case CFileException::none:
      return "no error";
    case CFileException::fileNotFound:
      return "the file was not found";
    case CFileException::badPath:
      return "the path is not valid";
    case CFileException::tooManyOpenFiles:
      return "too many open files";
    case CFileException::accessDenied:
      return "access to the file was denied";
    case CFileException::invalidFile:
      return "the file is not open";
    case CFileException::directoryFull:
      return "the directory is full";
    case CFileException::badSeek:
      return "the file position cannot be set";
    case CFileException::hardIO:
      return "a hardware error occurred";
    case CFileException::sharingViolation:
      return "the file is in use";
    case CFileException::lockViolation:
      return "the file is locked";
    case CFileException::diskFull:
      return "the disk is full";
    case CFileException::endOfFile:
      return "the end of the file was reached";
    default:
      return "the file operation failed";
  }
}

// The names describe the archive, the texts the mistake: readOnly is raised when a loading archive
// is written to, writeOnly when a storing one is read.
const char* ArchiveCauseText(int cause) {
  switch (cause) {
    case CArchiveException::none:
      return "no error";
    case CArchiveException::readOnly:
      return "write to an archive opened for loading";
    case CArchiveException::endOfFile:
      return "unexpected end of file";
    case CArchiveException::writeOnly:
      return "read from an archive opened for storing";
    case CArchiveException::badIndex:
    case CArchiveException::badClass:
    case CArchiveException::badSchema:
      return "the file has an unexpected format";
    default:
      return "the archive operation failed";
  }
}

// Joins "a.dat" and "the disk is full" to "a.dat: the disk is full"; without a name the text
// stands alone, with no stray colon.
std::string WhereWhat(const std::string& where, const std::string& what) {
  return where.empty() ? what : where + ": " + what;
}

// Groups errno values into the coarser CFileException causes. Zero has no case and ends as
// genericException, which is why Write and Close test for zero before calling this.
int CauseOfErrno(int error) {
  switch (error) {
    case ENOENT:
      return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return CFileException::accessDenied;
    case EMFILE:
    case ENFILE:
      return CFileException::tooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
      return CFileException::diskFull;
    case EIO:
      return CFileException::hardIO;
    case ESPIPE:
    case EINVAL:
      return CFileException::badSeek;
    default:
      return CFileException::genericException;
  }
}

}  // namespace

CException::CException(std::string message) : message_(std::move(message)) {}

const char* CException::what() const noexcept {
  return message_.c_str();
}

// An empty message is still stored in *message, replacing what was there, and the result is then
// false.
bool CException::GetErrorMessage(std::string* message) const {
  if (message != nullptr) *message = message_;
  return !message_.empty();
}

// The base is built before the members, so the message is composed while fileName still holds its
// text; only afterwards is the name moved into m_strFileName.
CFileException::CFileException(int cause, int osError, std::string fileName)
    : CException(WhereWhat(fileName, FileCauseText(cause))),
      m_cause(cause),
      m_lOsError(osError),
      m_strFileName(std::move(fileName)) {}

// With cause endOfFile, name "a.dat" and detail "a 4-byte number" the message is "a.dat:
// unexpected end of file (a 4-byte number)". As in CFileException, the name is moved only after
// the base has used it.
CArchiveException::CArchiveException(int cause, std::string fileName, std::string detail)
    : CException(WhereWhat(fileName, std::string(ArchiveCauseText(cause)) +
                                         (detail.empty() ? "" : " (" + detail + ")"))),
      m_cause(cause),
      m_strFileName(std::move(fileName)) {}

CInvalidArgException::CInvalidArgException(std::string message) : CException(std::move(message)) {}

void AfxThrowFileException(int cause, int osError, const std::string& fileName) {
  throw CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, const std::string& fileName) {
  throw CArchiveException(cause, fileName);
}

void AfxThrowInvalidArgException() {
  throw CInvalidArgException();
}

// ---- files ----

IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::CFile(const std::string& path, unsigned openFlags) {
  // During construction the virtual call reaches CFile's own Open, never an override in a derived
  // class.
  CFileException error;
  if (!Open(path, openFlags, &error)) throw error;
}

CFile::~CFile() {
  Abort();
}

// The members change only after every check has passed. A failed call therefore leaves the object
// as it was, including a file that was already open.
bool CFile::Open(const std::string& path, unsigned openFlags, CFileException* error) {
  if (file_ != nullptr) {
    if (error != nullptr) *error = CFileException(CFileException::genericException, 0, path);
    return false;
  }
  // The two lowest bits hold the access mode. For modeCreate | modeWrite, 0x1001, access is 1 and
  // create is true, so the file is opened with "wb".
  const unsigned access = openFlags & 0x3;
  const bool create = (openFlags & modeCreate) != 0;
  const bool keep = (openFlags & modeNoTruncate) != 0;
  const std::string native = zcwin32::NativePath(path);
  std::FILE* f = nullptr;
  if (create && !keep) {
    f = std::fopen(native.c_str(), access == modeWrite ? "wb" : "w+b");
  } else {
    // "r+b" neither creates nor truncates, so writing without modeCreate starts at offset 0 over
    // the existing contents.
    f = std::fopen(native.c_str(), access == modeRead ? "rb" : "r+b");
    // Only a missing file leads to creation. Other failures, such as denied access, are reported,
    // since "w+b" would empty a file that does exist.
    if (f == nullptr && create && errno == ENOENT) f = std::fopen(native.c_str(), "w+b");
  }
  if (f == nullptr) {
    // errno is saved first because the calls that follow, even building the error's strings, may
    // change it.
    const int err = errno;
    if (error != nullptr) *error = CFileException(CauseOfErrno(err), err, path);
    return false;
  }
  struct stat info;
  // On POSIX systems fopen can succeed on a directory in read mode, and the failure would show
  // only at the first read. It is reported here with EISDIR and the same cause that CauseOfErrno
  // gives for it.
  if (fstat(fileno(f), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(f);
    if (error != nullptr) *error = CFileException(CFileException::accessDenied, EISDIR, path);
    return false;
  }
  file_ = f;
  path_ = path;
  writable_ = access != modeRead || create;
  return true;
}

void CFile::Rename(const std::string& oldPath, const std::string& newPath) {
  if (std::rename(zcwin32::NativePath(oldPath).c_str(), zcwin32::NativePath(newPath).c_str()) !=
      0) {
    const int err = errno;
    AfxThrowFileException(CauseOfErrno(err), err, oldPath);
  }
}

void CFile::Remove(const std::string& path) {
  if (std::remove(zcwin32::NativePath(path).c_str()) != 0) {
    const int err = errno;
    AfxThrowFileException(CauseOfErrno(err), err, path);
  }
}

// path_ outlives Close, so using a closed file still names it in the error. An object that never
// opened anything gives the bare text.
void CFile::RequireOpen() const {
  if (file_ == nullptr) AfxThrowFileException(CFileException::invalidFile, 0, path_);
}

unsigned CFile::Read(void* buffer, unsigned count) {
  RequireOpen();
  if (count == 0) return 0;
  const std::size_t n = std::fread(buffer, 1, count, file_);
  // A short count means either the end of the file or an error, and only ferror tells them apart.
  // The flag is cleared before raising, or a later short read at the end of the file would look
  // like a failure too.
  if (n < count && std::ferror(file_)) {
    const int err = errno;
    std::clearerr(file_);
    AfxThrowFileException(CauseOfErrno(err), err, path_);
  }
  return static_cast<unsigned>(n);
}

// Success means that stdio has accepted the bytes. A full disk may show itself only later, in
// Flush or Close.
void CFile::Write(const void* buffer, unsigned count) {
  RequireOpen();
  if (count == 0) return;
  if (std::fwrite(buffer, 1, count, file_) != count) {
    const int err = errno;
    std::clearerr(file_);
    // A short write that leaves errno at zero is taken as a full disk.
    AfxThrowFileException(err == 0 ? CFileException::diskFull : CauseOfErrno(err), err, path_);
  }
}

// A `from` value other than current or end counts from the beginning. Returns the new position:
// offset -4 from the end of a 100-byte file gives 96.
std::uint64_t CFile::Seek(std::int64_t offset, unsigned from) {
  RequireOpen();
  const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  if (fseeko(file_, static_cast<off_t>(offset), whence) != 0) {
    const int err = errno;
    AfxThrowFileException(CFileException::badSeek, err, path_);
  }
  return GetPosition();
}

std::uint64_t CFile::GetPosition() const {
  RequireOpen();
  const off_t pos = ftello(file_);
  if (pos < 0) AfxThrowFileException(CFileException::badSeek, errno, path_);
  return static_cast<std::uint64_t>(pos);
}

// Asks the system for the size instead of seeking to the end, so the position for the next read or
// write stays where it is.
std::uint64_t CFile::GetLength() const {
  RequireOpen();
  // Buffered writes count as part of the file.
  if (writable_) std::fflush(file_);
  struct stat info;
  if (fstat(fileno(file_), &info) != 0) {
    AfxThrowFileException(CFileException::genericException, errno, path_);
  }
  return static_cast<std::uint64_t>(info.st_size);
}

void CFile::Flush() {
  RequireOpen();
  if (std::fflush(file_) != 0) {
    const int err = errno;
    AfxThrowFileException(CauseOfErrno(err), err, path_);
  }
}

void CFile::Close() {
  if (file_ == nullptr) return;
  // The handle is cleared before fclose because the stream is gone even when fclose fails. A
  // second Close, or the destructor after an exception, then finds nothing to do.
  std::FILE* f = std::exchange(file_, nullptr);
  if (std::fclose(f) != 0) {
    const int err = errno;
    AfxThrowFileException(err == 0 ? CFileException::diskFull : CauseOfErrno(err), err, path_);
  }
}

// fclose still tries to write what stdio has buffered; only its result is dropped. Since nothing
// is raised, the destructor can use it.
void CFile::Abort() {
  if (file_ != nullptr) std::fclose(std::exchange(file_, nullptr));
}

// Both separators count, so "data\maps/a.dat" gives "a.dat". A path that ends in a separator gives
// an empty name.
std::string CFile::GetFileName() const {
  const std::size_t slash = path_.find_last_of("\\/");
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

// ---- archives ----

CArchive::CArchive(CFile* file, unsigned mode, int bufferSize)
    : file_(file),
      loading_((mode & load) != 0),
      noFlushOnDelete_((mode & bNoFlushOnDelete) != 0),
      buffer_(static_cast<std::size_t>(bufferSize > 0 ? bufferSize : 4096)) {}

CArchive::~CArchive() {
  if (file_ == nullptr) return;
  if (noFlushOnDelete_ || loading_) {
    Abort();
    return;
  }
  try {
    Close();
  } catch (const CException&) {
    // A destructor cannot report; callers that care call Close themselves.
    file_ = nullptr;
  }
}

void CArchive::Close() {
  if (file_ == nullptr) return;
  // Flush must come before detaching, as it does nothing once file_ is null. If it raises, the
  // archive stays attached.
  if (!loading_) Flush();
  file_ = nullptr;
}

void CArchive::Abort() {
  file_ = nullptr;
}

// On a loading archive pos_ is a read index, so there is nothing to write. The bytes go to
// CFile::Write only; the file's own Flush is not called.
void CArchive::Flush() {
  if (file_ == nullptr || loading_ || pos_ == 0) return;
  // pos_ is reset before the write, so after a failed write the bytes are dropped and a later
  // Close or the destructor does not send them again.
  const std::size_t count = std::exchange(pos_, 0);
  file_->Write(buffer_.data(), static_cast<unsigned>(count));
}

// The direction is tested first, so a read from a storing archive is reported as such even after
// Close. A loading archive that has been detached raises genericException.
void CArchive::RequireLoading() const {
  if (!loading_)
    throw CArchiveException(CArchiveException::writeOnly, file_ ? file_->GetFilePath() : "");
  if (file_ == nullptr) throw CArchiveException(CArchiveException::genericException);
}

void CArchive::RequireStoring() const {
  if (loading_)
    throw CArchiveException(CArchiveException::readOnly, file_ ? file_->GetFilePath() : "");
  if (file_ == nullptr) throw CArchiveException(CArchiveException::genericException);
}

// The unread bytes are those from pos_ up to end_. With a 4096-byte buffer holding 10 unread
// bytes, a request for 5000 copies those 10 and then reads the other 4990 directly. A result below
// `count` means the file has ended.
unsigned CArchive::Read(void* buffer, unsigned count) {
  RequireLoading();
  auto* out = static_cast<unsigned char*>(buffer);
  unsigned done = 0;
  while (done < count) {
    if (pos_ == end_) {
      // Large reads go straight to the file; small ones refill the buffer.
      if (count - done >= buffer_.size()) {
        const unsigned n = file_->Read(out + done, count - done);
        done += n;
        // No retry is needed, because CFile::Read returns fewer bytes only at the end of the file.
        // The buffer is still empty here, so the next call continues from the file's position.
        break;
      }
      pos_ = 0;
      end_ = file_->Read(buffer_.data(), static_cast<unsigned>(buffer_.size()));
      if (end_ == 0) break;
    }
    const std::size_t n = std::min<std::size_t>(end_ - pos_, count - done);
    std::memcpy(out + done, buffer_.data() + pos_, n);
    pos_ += n;
    done += static_cast<unsigned>(n);
  }
  return done;
}

// A full buffer is flushed only when more bytes arrive. With 4000 of 4096 bytes used, writing 200
// copies 96, flushes, then copies 104 to the start of the buffer.
void CArchive::Write(const void* buffer, unsigned count) {
  RequireStoring();
  const auto* in = static_cast<const unsigned char*>(buffer);
  while (count > 0) {
    if (pos_ == buffer_.size()) Flush();
    const std::size_t n = std::min<std::size_t>(buffer_.size() - pos_, count);
    std::memcpy(buffer_.data() + pos_, in, n);
    pos_ += n;
    in += n;
    count -= static_cast<unsigned>(n);
  }
}

void CArchive::EndOfFile(const std::string& detail) const {
  throw CArchiveException(CArchiveException::endOfFile, file_ ? file_->GetFilePath() : "", detail);
}

// Read takes an unsigned count, so larger sizes are split into pieces of at most 2^30 bytes. When
// the data ends early, the front of the buffer has already been overwritten.
void CArchive::ReadExact(void* buffer, std::size_t count) {
  auto* out = static_cast<unsigned char*>(buffer);
  constexpr std::size_t kChunk = 1u << 30;
  while (count > 0) {
    const unsigned want = static_cast<unsigned>(std::min(count, kChunk));
    const unsigned got = Read(out, want);
    if (got != want) EndOfFile({});
    out += got;
    count -= got;
  }
}

// The file position runs ahead of the caller by the unread buffered bytes, so these are added
// back. In a 10000-byte file, after one 4096-byte refill of which 100 bytes are used, it gives
// 3996 + 5904 = 9900. The archive must still be attached; callers check that first.
std::uint64_t CArchive::Remaining() const {
  const std::uint64_t length = file_->GetLength();
  const std::uint64_t position = file_->GetPosition();
  return (end_ - pos_) + (length > position ? length - position : 0);
}

// Copies the value's bytes and reverses them on a big-endian machine, so the file has one byte
// order everywhere: a 16-bit 0x1234 is written as 34 12.
template <typename T>
void CArchive::WriteNumber(T v) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &v, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
  Write(bytes, sizeof(T));
}

// Reads into a local array, so `v` keeps its old value when the data ends early.
template <typename T>
void CArchive::ReadNumber(T& v) {
  RequireLoading();
  unsigned char bytes[sizeof(T)];
  if (Read(bytes, sizeof(T)) != sizeof(T)) {
    EndOfFile("a " + std::to_string(sizeof(T)) + "-byte number");
  }
  if constexpr (std::endian::native == std::endian::big) std::reverse(bytes, bytes + sizeof(T));
  std::memcpy(&v, bytes, sizeof(T));
}

// The overload chosen sets the number of bytes in the file, so a change of a variable's type
// changes the format. Literals need a cast where the width matters.
CArchive& CArchive::operator<<(std::int8_t v) {
  return WriteNumber(v), *this;
}
CArchive& CArchive::operator<<(std::uint8_t v) {
  return WriteNumber(v), *this;
}
CArchive& CArchive::operator<<(char v) {
  return WriteNumber(v), *this;
}
CArchive& CArchive::operator<<(std::int16_t v) {
  return WriteNumber(v), *this;
}
CArchive& CArchive::operator<<(std::uint16_t v) {
  return WriteNumber(v), *this;
}
CArchive& CArchive::operator<<(std::int32_t v) {
  return WriteNumber(v), *this;
}
CArchive& CArchive::operator<<(std::uint32_t v) {
  return WriteNumber(v), *this;
}
CArchive& CArchive::operator<<(std::int64_t v) {
  return WriteNumber(v), *this;
}
CArchive& CArchive::operator<<(std::uint64_t v) {
  return WriteNumber(v), *this;
}
CArchive& CArchive::operator<<(float v) {
  return WriteNumber(v), *this;
}
CArchive& CArchive::operator<<(double v) {
  return WriteNumber(v), *this;
}

// Nothing in the file records a number's type; values must be read with the widths and in the
// order in which they were written.
CArchive& CArchive::operator>>(std::int8_t& v) {
  return ReadNumber(v), *this;
}
CArchive& CArchive::operator>>(std::uint8_t& v) {
  return ReadNumber(v), *this;
}
CArchive& CArchive::operator>>(char& v) {
  return ReadNumber(v), *this;
}
CArchive& CArchive::operator>>(std::int16_t& v) {
  return ReadNumber(v), *this;
}
CArchive& CArchive::operator>>(std::uint16_t& v) {
  return ReadNumber(v), *this;
}
CArchive& CArchive::operator>>(std::int32_t& v) {
  return ReadNumber(v), *this;
}
CArchive& CArchive::operator>>(std::uint32_t& v) {
  return ReadNumber(v), *this;
}
CArchive& CArchive::operator>>(std::int64_t& v) {
  return ReadNumber(v), *this;
}
CArchive& CArchive::operator>>(std::uint64_t& v) {
  return ReadNumber(v), *this;
}
CArchive& CArchive::operator>>(float& v) {
  return ReadNumber(v), *this;
}
CArchive& CArchive::operator>>(double& v) {
  return ReadNumber(v), *this;
}

CArchive& CArchive::operator<<(const std::string& text) {
  // A string goes in the system code page, as an 8-bit program writes it;
  // one with a character the code page lacks goes in the wide form, which
  // 8-bit and wide readers alike read back.
  std::string narrow;
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii && !zcwin32::Utf8ToCodePage(text, zcwin32::AnsiCodePage(), &narrow)) {
    const std::string wide = zcwin32::Utf8ToUtf16Le(text);
    *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFE);
    WriteCounted(wide.size() / 2, wide);
    return *this;
  }
  WriteCounted(ascii ? text.size() : narrow.size(), ascii ? text : narrow);
  return *this;
}

void CArchive::WriteCounted(std::uint64_t n, const std::string& v) {
  if (n < 0xFF) {
    *this << static_cast<std::uint8_t>(n);
  } else if (n < 0xFFFE) {
    *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(n);
  } else if (n < 0xFFFFFFFFu) {
    *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF)
          << static_cast<std::uint32_t>(n);
  } else {
    *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFF)
          << static_cast<std::uint32_t>(0xFFFFFFFFu) << n;
  }
  const char* data = v.data();
  for (std::uint64_t left = v.size(); left > 0;) {
    const unsigned chunk = static_cast<unsigned>(std::min<std::uint64_t>(left, 1u << 30));
    Write(data, chunk);
    data += chunk;
    left -= chunk;
  }
}

CArchive& CArchive::operator>>(std::string& v) {
  RequireLoading();
  bool wide = false;
  std::uint64_t n = 0;
  std::uint8_t b = 0;
  *this >> b;
  n = b;
  if (b == 0xFF) {
    std::uint16_t w = 0;
    *this >> w;
    if (w == 0xFFFE) {
      // The wide marker; the length prefix starts again after it.
      wide = true;
      *this >> b;
      n = b;
      if (b == 0xFF) {
        *this >> w;
        n = w;
      }
    } else {
      n = w;
    }
    if (b == 0xFF && w == 0xFFFF) {
      std::uint32_t d = 0;
      *this >> d;
      n = d;
      if (d == 0xFFFFFFFFu) *this >> n;
    }
  }
  // The length comes from the file: check it against what the file still
  // holds before allocating anything of that size.
  const std::uint64_t remaining = Remaining();
  const bool fits = wide ? n <= remaining / 2 : n <= remaining;
  if (!fits) {
    EndOfFile("a string of " + std::to_string(n) + (wide ? " wide characters" : " bytes") + ", " +
              std::to_string(remaining) + " bytes left");
  }
  std::string bytes(static_cast<std::size_t>(wide ? 2 * n : n), '\0');
  ReadExact(bytes.data(), bytes.size());
  // An 8-bit string is UTF-8 when it reads as such (as this program wrote
  // them once); else it is in the system code page.
  v = wide ? zcwin32::Utf16LeToUtf8(bytes) : zcwin32::FileTextToUtf8(bytes);
  return *this;
}

// ---- strings ----

IMPLEMENT_DYNAMIC(CStringArray, CObject)

void CStringArray::Check(int index) const {
  // Compares as signed int, so negative indexes are caught before the accessors cast to an
  // unsigned type. An empty list accepts no index.
  if (index < 0 || index >= GetSize()) {
    throw CInvalidArgException("string list: index " + std::to_string(index) + " outside 0.." +
                               std::to_string(GetSize() - 1));
  }
}

// Shrinking drops entries from the end.
void CStringArray::SetSize(int size) {
  if (size < 0) throw CInvalidArgException("string list: negative size " + std::to_string(size));
  items_.resize(static_cast<std::size_t>(size));
}

const std::string& CStringArray::GetAt(int index) const {
  Check(index);
  return items_[static_cast<std::size_t>(index)];
}

// The reference lasts only until an operation moves or removes the entry, for example an Add that
// makes the vector reallocate.
std::string& CStringArray::ElementAt(int index) {
  Check(index);
  return items_[static_cast<std::size_t>(index)];
}

void CStringArray::SetAt(int index, const std::string& value) {
  ElementAt(index) = value;
}

int CStringArray::Add(const std::string& value) {
  items_.push_back(value);
  return GetSize() - 1;
}

int CStringArray::Add(std::string&& value) {
  items_.push_back(std::move(value));
  return GetSize() - 1;
}

// Changes the capacity, not GetSize(), so the new room cannot be indexed yet. Zero and negative
// counts are ignored.
void CStringArray::Reserve(int count) {
  if (count > 0) items_.reserve(static_cast<std::size_t>(count));
}

// When `other` is empty the result equals GetSize(), which is not the index of an entry.
int CStringArray::Append(const CStringArray& other) {
  const int first = GetSize();
  items_.insert(items_.end(), other.items_.begin(), other.items_.end());
  return first;
}

void CStringArray::InsertAt(int index, const std::string& value, int count) {
  // Unlike Check, this accepts index == GetSize(), which appends. A count of zero inserts nothing.
  if (index < 0 || index > GetSize() || count < 0) {
    throw CInvalidArgException("string list: cannot insert at " + std::to_string(index));
  }
  items_.insert(items_.begin() + index, static_cast<std::size_t>(count), value);
}

void CStringArray::RemoveAt(int index, int count) {
  // Subtracting count from the size avoids the overflow that index + count could cause; the test
  // for a negative count comes first for the same reason. With 5 entries and count 2, the last
  // valid index is 3.
  if (count < 0 || index < 0 || index > GetSize() - count) {
    throw CInvalidArgException("string list: cannot remove " + std::to_string(count) +
                               " entries at " + std::to_string(index));
  }
  items_.erase(items_.begin() + index, items_.begin() + index + count);
}
