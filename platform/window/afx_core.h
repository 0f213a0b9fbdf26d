// The framework's core classes: objects with a run-time class record, the
// framework's errors, files, binary archives over files and the string list.
//
// Errors are raised as C++ exceptions by value and caught by reference
// (`catch (CException& e)`); every framework error is a std::exception whose
// what() is its message text, so a caller that knows nothing of the framework
// can still report it.
#ifndef RIRUDIR_PLATFORM_WINDOW_AFX_CORE_H_
#define RIRUDIR_PLATFORM_WINDOW_AFX_CORE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <ostream>
#include <string>
#include <vector>

class CObject;
class CArchive;

// The run-time class record of a CObject class. Records are static objects
// made by the IMPLEMENT_* macros below; compare them by address.
struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  unsigned int m_wSchema;           // 0xFFFF for classes that are not serialisable
  CObject* (*m_pfnCreateObject)();  // null for classes without a default constructor
  const CRuntimeClass* m_pBaseClass;

  // A new default-constructed object of this class, or nullptr when the class
  // cannot be created dynamically. The caller owns it.
  CObject* CreateObject() const;
  // True when this class is `base` or derives from it.
  bool IsDerivedFrom(const CRuntimeClass* base) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)             \
 public:                                        \
  static const CRuntimeClass class##class_name; \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define RIRUDIR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create) \
  const CRuntimeClass class_name::class##class_name = {                             \
      #class_name, static_cast<int>(sizeof(class_name)), schema, create,            \
      RUNTIME_CLASS(base_class_name)};                                              \
  const CRuntimeClass* class_name::GetRuntimeClass() const {                        \
    return RUNTIME_CLASS(class_name);                                               \
  }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  RIRUDIR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
  CObject* class_name::CreateObject() {                  \
    return new class_name;                               \
  }                                                      \
  RIRUDIR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema) \
  CObject* class_name::CreateObject() {                       \
    return new class_name;                                    \
  }                                                           \
  RIRUDIR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)

// The root of the framework's classes. Virtual slots, in order: the run-time
// class query, the destructor, Serialize, and the two diagnostic hooks.
class CObject {
 public:
  static const CRuntimeClass classCObject;

  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;
  // Writes or reads the object's state; the base has none.
  virtual void Serialize(CArchive& ar);
  // Diagnostic hooks: check the object's invariants (the base has none) and
  // write a description of the object.
  virtual void AssertValid() const;
  virtual void Dump(std::ostream& out) const;

  bool IsKindOf(const CRuntimeClass* cls) const;
  bool IsSerializable() const;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

// ---- errors ----

class CException : public CObject, public std::exception {
  DECLARE_DYNAMIC(CException)

 public:
  explicit CException(std::string message = "unknown error");
  // The message text, as shown by the framework's standard error box.
  const char* what() const noexcept override;
  // Stores the message text in *message; returns true when there is one.
  virtual bool GetErrorMessage(std::string* message) const;

 protected:
  std::string message_;
};

// A failed file operation. m_strFileName is the path as the caller gave it.
class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)

 public:
  enum Cause {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };

  explicit CFileException(int cause = none, int osError = 0, std::string fileName = {});

  int m_cause;
  int m_lOsError;  // errno of the failed call, 0 when none
  std::string m_strFileName;
};

// A failed archive operation: a file that ends before the data it should
// hold, or a read from a storing archive and the like.
class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)

 public:
  enum Cause {
    none,
    genericException,
    readOnly,
    endOfFile,
    writeOnly,
    badIndex,
    badClass,
    badSchema,
  };

  // `detail`, when given, is added to the message after the cause's text.
  explicit CArchiveException(int cause = none, std::string fileName = {}, std::string detail = {});

  int m_cause;
  std::string m_strFileName;
};

// An argument outside what a call accepts, such as an index outside a list.
class CInvalidArgException : public CException {
  DECLARE_DYNAMIC(CInvalidArgException)

 public:
  explicit CInvalidArgException(std::string message = "invalid argument");
};

[[noreturn]] void AfxThrowFileException(int cause, int osError = 0,
                                        const std::string& fileName = {});
[[noreturn]] void AfxThrowArchiveException(int cause, const std::string& fileName = {});
[[noreturn]] void AfxThrowInvalidArgException();

// ---- files ----

// A binary file. Paths may use backslashes; they are mapped to this system's
// separators when the file is opened. Not copyable; closes its file when
// destroyed (errors of that close are lost: call Close to see them).
class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)

 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,      // create the file; an existing one is truncated
    modeNoTruncate = 0x2000,  // with modeCreate: keep an existing file's contents
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  // Opens the file; raises CFileException on failure.
  CFile(const std::string& path, unsigned openFlags);
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens the file. Returns true on success; on failure returns false and
  // fills *error when it is given. REQUIRES: no file is open.
  virtual bool Open(const std::string& path, unsigned openFlags, CFileException* error = nullptr);
  // Reads up to `count` bytes; returns how many were read (fewer only at the
  // end of the file). Raises CFileException on a read error.
  virtual unsigned Read(void* buffer, unsigned count);
  // Writes all `count` bytes or raises CFileException.
  virtual void Write(const void* buffer, unsigned count);
  virtual std::uint64_t Seek(std::int64_t offset, unsigned from);
  virtual std::uint64_t GetPosition() const;
  virtual std::uint64_t GetLength() const;
  virtual void Flush();
  // Closes the file; raises CFileException when buffered data cannot be written.
  virtual void Close();
  // Closes the file and ignores every error.
  virtual void Abort();

  // Renames the file `oldPath` to `newPath`, replacing a file of that name
  // in one step, so a reader sees either the old file or the new one.
  // Raises CFileException (naming oldPath) on failure.
  static void Rename(const std::string& oldPath, const std::string& newPath);
  // Removes the file; raises CFileException on failure.
  static void Remove(const std::string& path);

  bool IsOpen() const { return file_ != nullptr; }
  // The path as given to Open.
  const std::string& GetFilePath() const { return path_; }
  // The last component of the path.
  std::string GetFileName() const;

 private:
  void RequireOpen() const;

  std::FILE* file_ = nullptr;
  std::string path_;
  bool writable_ = false;
};

// A buffered binary reader or writer over an open CFile. Numbers are
// little-endian; strings carry a length prefix (below). The archive neither
// opens nor closes the file. Reading past the end of the data raises
// CArchiveException(endOfFile).
//
// String length prefix: below 255 one byte; up to 0xFFFD the byte 0xFF and a
// 16-bit length; up to 0xFFFFFFFE the byte 0xFF, the 16-bit 0xFFFF and a
// 32-bit length; beyond that also the 32-bit 0xFFFFFFFF and a 64-bit length.
// Before the length, a reader also accepts the wide marker (0xFF, 0xFFFE):
// the string then holds UTF-16LE characters, converted to UTF-8 on reading.
class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

  // REQUIRES: `file` is open and outlives the archive.
  CArchive(CFile* file, unsigned mode, int bufferSize = 4096);
  // A storing archive that was not closed writes what it holds; errors of
  // that write are lost (call Close to see them).
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsLoading() const { return loading_; }
  bool IsStoring() const { return !loading_; }
  CFile* GetFile() const { return file_; }

  // Writes buffered data to the file and detaches from it.
  void Close();
  // Detaches from the file without writing buffered data.
  void Abort();
  void Flush();

  // Reads up to `count` bytes; returns how many were read.
  unsigned Read(void* buffer, unsigned count);
  void Write(const void* buffer, unsigned count);

  CArchive& operator<<(std::int8_t v);
  CArchive& operator<<(std::uint8_t v);
  CArchive& operator<<(char v);
  CArchive& operator<<(std::int16_t v);
  CArchive& operator<<(std::uint16_t v);
  CArchive& operator<<(std::int32_t v);
  CArchive& operator<<(std::uint32_t v);
  CArchive& operator<<(std::int64_t v);
  CArchive& operator<<(std::uint64_t v);
  CArchive& operator<<(float v);
  CArchive& operator<<(double v);
  CArchive& operator<<(const std::string& v);

  CArchive& operator>>(std::int8_t& v);
  CArchive& operator>>(std::uint8_t& v);
  CArchive& operator>>(char& v);
  CArchive& operator>>(std::int16_t& v);
  CArchive& operator>>(std::uint16_t& v);
  CArchive& operator>>(std::int32_t& v);
  CArchive& operator>>(std::uint32_t& v);
  CArchive& operator>>(std::int64_t& v);
  CArchive& operator>>(std::uint64_t& v);
  CArchive& operator>>(float& v);
  CArchive& operator>>(double& v);
  CArchive& operator>>(std::string& v);

 private:
  void RequireLoading() const;
  void RequireStoring() const;
  // Reads exactly `count` bytes or raises endOfFile.
  void ReadExact(void* buffer, std::size_t count);
  // Bytes still to be read: the buffered ones and the rest of the file.
  std::uint64_t Remaining() const;
  template <typename T>
  void WriteNumber(T v);
  // The length prefix `n` (bytes, or wide characters after the wide
  // marker), then the bytes of `v`.
  void WriteCounted(std::uint64_t n, const std::string& v);
  template <typename T>
  void ReadNumber(T& v);
  [[noreturn]] void EndOfFile(const std::string& detail) const;

  CFile* file_;
  bool loading_;
  bool noFlushOnDelete_;
  std::vector<unsigned char> buffer_;
  std::size_t pos_ = 0;  // next byte to read, or number of bytes waiting to be written
  std::size_t end_ = 0;  // loading: number of valid bytes in the buffer
};

// ---- strings ----

// A growable list of strings. Access outside 0 to GetSize() - 1 raises
// CInvalidArgException. Copies are independent of their source.
class CStringArray : public CObject {
  DECLARE_DYNAMIC(CStringArray)

 public:
  CStringArray() = default;
  CStringArray(const CStringArray&) = default;
  CStringArray& operator=(const CStringArray&) = default;

  int GetSize() const { return static_cast<int>(items_.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return items_.empty(); }
  // Resizes the list; new entries are empty. A negative size raises.
  void SetSize(int size);

  const std::string& GetAt(int index) const;
  std::string& ElementAt(int index);
  void SetAt(int index, const std::string& value);
  const std::string& operator[](int index) const { return GetAt(index); }
  std::string& operator[](int index) { return ElementAt(index); }

  // Appends and returns the new entry's index.
  int Add(const std::string& value);
  int Add(std::string&& value);
  // Makes room for `count` entries in all, so that adding up to that many
  // moves none (the framework's growth hint); the entries stay as they are.
  void Reserve(int count);
  // Appends every entry of `other`; returns the index of the first appended one.
  int Append(const CStringArray& other);
  void Copy(const CStringArray& other) { items_ = other.items_; }
  // Inserts `count` copies of `value` before `index` (0 to GetSize()).
  void InsertAt(int index, const std::string& value, int count = 1);
  // Removes `count` entries from `index`; the whole range must exist.
  void RemoveAt(int index, int count = 1);
  void RemoveAll() { items_.clear(); }

  bool operator==(const CStringArray& other) const { return items_ == other.items_; }

 private:
  void Check(int index) const;

  std::vector<std::string> items_;
};

#endif  // RIRUDIR_PLATFORM_WINDOW_AFX_CORE_H_
