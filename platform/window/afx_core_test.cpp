/*
 * Checks the framework core at the level of results and raw bytes: run-time class lookup,
 * exception texts, files, archives and the string array. In the archive tests Store writes a
 * string through a storing archive and hands back the file's bytes, while Load puts given bytes
 * into a file and reads them through a loading archive, so each direction can be checked alone or
 * both as a round trip. Expected prefixes are spelled out byte by byte, which pins the stored
 * format and not merely the agreement of writer and reader. Error tests compare the exception's
 * type and often its cause.
 */
#include "platform/window/afx_core.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Has only the dynamic macro, so it can be identified at run time but neither created through its
// class record nor serialized. Dog adds both abilities, and the test relies on that difference.
class Animal : public CObject {
  DECLARE_DYNAMIC(Animal)
};
class Dog : public Animal {
  DECLARE_SERIAL(Dog)
};
// The 1 in the serial macro below is the schema number the test reads back as m_wSchema.
IMPLEMENT_DYNAMIC(Animal, CObject)
IMPLEMENT_SERIAL(Dog, Animal, 1)

TEST(RuntimeClassTest, KindOfFollowsTheBaseChainOnly) {
  Dog dog;
  Animal animal;
  EXPECT_TRUE(dog.IsKindOf(RUNTIME_CLASS(Dog)));
  EXPECT_TRUE(dog.IsKindOf(RUNTIME_CLASS(Animal)));
  EXPECT_TRUE(dog.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(animal.IsKindOf(RUNTIME_CLASS(Dog)));
  EXPECT_FALSE(dog.IsKindOf(RUNTIME_CLASS(CFile)));
  EXPECT_STREQ(dog.GetRuntimeClass()->m_lpszClassName, "Dog");
  EXPECT_EQ(dog.GetRuntimeClass()->m_wSchema, 1u);
  EXPECT_TRUE(dog.IsSerializable());
  EXPECT_FALSE(animal.IsSerializable());
  // The object comes from the heap and belongs to the caller, hence the delete below. A class
  // without creation support gives null instead of throwing, so callers must test the result.
  CObject* made = RUNTIME_CLASS(Dog)->CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(Dog)));
  delete made;
  EXPECT_EQ(RUNTIME_CLASS(Animal)->CreateObject(), nullptr);
}

TEST(ExceptionTest, FrameworkErrorsAreStdExceptionsWithTheirText) {
  try {
    // Thrown as the framework type and caught as the standard one: handlers that know only
    // std::exception still get the full "file: cause" text.
    throw CArchiveException(CArchiveException::endOfFile, "a.swc");
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "a.swc: unexpected end of file");
  }
  const CFileException missing(CFileException::fileNotFound, 2, "x\\y.swc");
  EXPECT_TRUE(missing.IsKindOf(RUNTIME_CLASS(CException)));
  std::string text;
  EXPECT_TRUE(missing.GetErrorMessage(&text));
  EXPECT_EQ(text, "x\\y.swc: the file was not found");
}

// A scratch folder per test, removed afterwards.
class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id plus test name keeps tests that run at the same time in separate folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("afx_core_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  Bytes ReadAll(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    // The stream-buffer iterator takes raw bytes, where a formatted read would skip whitespace
    // bytes. The empty braces are the end iterator.
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void WriteAll(const std::string& name, const Bytes& bytes) const {
    // The stream closes when the function returns, so the bytes are in the file before Load opens
    // it.
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  // Writes one string through a storing archive and returns the file's bytes.
  Bytes Store(const std::string& text) {
    CFile file(Path("s.bin"), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ar << text;
    // The order matters: the archive passes its buffered bytes to the file, then the file closes,
    // and only then is it read back.
    ar.Close();
    file.Close();
    return ReadAll("s.bin");
  }

  // Reads one string back from `bytes`.
  std::string Load(const Bytes& bytes) {
    WriteAll("l.bin", bytes);
    CFile file(Path("l.bin"), CFile::modeRead);
    // Declared after the file, so it is destroyed first, also when the read below throws. That
    // exception goes on to the caller, which the tests of bad lengths depend on.
    CArchive ar(&file, CArchive::load);
    std::string text;
    ar >> text;
    return text;
  }

  std::filesystem::path dir_;
};

TEST_F(ArchiveTest, StringLengthPrefixHasTheFormOfItsLength) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  // Lengths up to 254 take one byte. 0xFF announces a 16-bit length, low byte first: 300 is
  // 0x012C, stored as 2C 01. FF FF FF announces a 32-bit one: 70000 is 0x00011170, stored as 70 11
  // 01 00. 0xFFFE already needs the long form, because FF FE FF is the mark of wide text.
  const Case cases[] = {
      {0, {0x00}},
      {3, {0x03}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {300, {0xFF, 0x2C, 0x01}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'a');
    // A different last character exposes a read that stops early or repeats. An empty string has
    // no back() to set.
    if (!text.empty()) text.back() = 'z';
    const Bytes bytes = Store(text);
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix);
    EXPECT_EQ(Load(bytes), text);
  }
}

TEST_F(ArchiveTest, WideStringsAreReadAsUtf8) {
  // "Łódź" and a character outside the basic plane (U+1F600, a surrogate pair).
  const Bytes shortForm = {0xFF, 0xFE, 0xFF, 0x04, 0x41, 0x01, 0xF3, 0x00, 0x64, 0x00, 0x7A, 0x01};
  EXPECT_EQ(Load(shortForm), "\xC5\x81\xC3\xB3\x64\xC5\xBA");
  // The count after the mark uses the same escapes, here FF 02 00 for two. It counts units, not
  // characters: D83D and DE00 together give one character of four UTF-8 bytes.
  const Bytes longForm = {0xFF, 0xFE, 0xFF, 0xFF, 0x02, 0x00, 0x3D, 0xD8, 0x00, 0xDE};
  EXPECT_EQ(Load(longForm), "\xF0\x9F\x98\x80");
  // D800 has no second half after it, so it turns into a question mark and reading goes on with
  // the A.
  const Bytes loneSurrogate = {0xFF, 0xFE, 0xFF, 0x02, 0x00, 0xD8, 0x41, 0x00};
  EXPECT_EQ(Load(loneSurrogate), "?A");
}

TEST_F(ArchiveTest, HostileLengthsFailWithEndOfFileWithoutAllocating) {
  // Each claims far more bytes than the file holds; an attempt to allocate
  // would raise bad_alloc or length_error instead of the archive's error.
  const Bytes cases[] = {
      {0x10, 'a', 'b'},
      {0xFF, 0xFD, 0xFF, 'a'},
      {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 'a'},
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // 64-bit length follows
       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  //
       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},
      {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // wide, 64-bit length
       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a',  0},
      {0xFF, 0xFE, 0xFF, 0x02, 0x00, 'a', 'b'},  // two wide characters need four bytes
      {0xFF, 0xFF},                              // the prefix itself is cut
  };
  // The first case claims 0x10 = 16 bytes and holds two. In the wide 64-bit case the byte count is
  // twice the stated length, which no longer fits a signed 64-bit number.
  for (const Bytes& bytes : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    try {
      Load(bytes);
      // Returning normally is a failure too. An exception of another type passes the handler and
      // also fails the test.
      ADD_FAILURE() << "no error";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
  }
}

TEST_F(ArchiveTest, NumbersAreLittleEndianAndSurviveTheBufferBoundary) {
  {
    CFile file(Path("n.bin"), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    // 1500 records of 13 bytes cross the 4096-byte buffer several times.
    for (std::int32_t i = 0; i < 1500; ++i) {
      // A record is 4 + 8 + 1 = 13 bytes. Record 315 starts at byte 4095, so its integer is split
      // after one byte by the first 4096-byte boundary.
      ar << i << static_cast<double>(i) / 3 << static_cast<char>('a' + i % 26);
    }
    ar.Close();
  }
  const Bytes bytes = ReadAll("n.bin");
  ASSERT_EQ(bytes.size(), 1500u * 13u);
  EXPECT_EQ(Bytes(bytes.begin() + 13, bytes.begin() + 17), (Bytes{0x01, 0x00, 0x00, 0x00}));

  CFile file(Path("n.bin"), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  for (std::int32_t i = 0; i < 1500; ++i) {
    std::int32_t n = 0;
    double d = 0;
    char c = 0;
    ar >> n >> d >> c;
    ASSERT_EQ(n, i);
    // Exact comparison is right here: the same division gives the same bits, and the archive must
    // keep them all.
    ASSERT_EQ(d, static_cast<double>(i) / 3);
    ASSERT_EQ(c, 'a' + i % 26);
  }
  // All 19500 bytes are used up by now, so this read finds nothing left.
  std::int32_t past = 0;
  try {
    ar >> past;
    ADD_FAILURE() << "read past the end";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    EXPECT_EQ(e.m_strFileName, Path("n.bin"));
  }
}

TEST_F(ArchiveTest, ArchiveRefusesTheWrongDirection) {
  // The file allows both directions, so a refusal can only come from the archive.
  CFile file(Path("d.bin"), CFile::modeCreate | CFile::modeReadWrite);
  CArchive storing(&file, CArchive::store);
  std::int32_t n = 0;
  EXPECT_THROW(storing >> n, CArchiveException);
  // Ends the first archive before a second one takes the same file.
  storing.Abort();
  CArchive loading(&file, CArchive::load);
  EXPECT_THROW(loading << n, CArchiveException);
}

TEST_F(ArchiveTest, FileMapsBackslashesAndReportsMissingFiles) {
  std::filesystem::create_directories(dir_ / "sub");
  const std::string windowsStyle = dir_.string() + "\\sub\\f.bin";
  {
    CFile file(windowsStyle, CFile::modeCreate | CFile::modeWrite);
    file.Write("abc", 3);
    EXPECT_EQ(file.GetFileName(), "f.bin");
  }
  EXPECT_EQ(ReadAll("sub/f.bin"), (Bytes{'a', 'b', 'c'}));

  // Open reports failure through its result and fills the given exception, while the constructor
  // throws. The same error object serves twice, and the second failure must replace the first
  // cause.
  CFile file;
  CFileException error;
  EXPECT_FALSE(file.Open(Path("none.bin"), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_FALSE(file.Open(dir_.string(), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::accessDenied);
  EXPECT_THROW(CFile(Path("none.bin"), CFile::modeRead), CFileException);

  // modeCreate truncates; with modeNoTruncate the contents stay.
  { CFile keep(windowsStyle, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite); }
  EXPECT_EQ(ReadAll("sub/f.bin").size(), 3u);
  { CFile truncate(windowsStyle, CFile::modeCreate | CFile::modeWrite); }
  EXPECT_TRUE(ReadAll("sub/f.bin").empty());
}

TEST_F(ArchiveTest, RenameReplacesTheTargetAndRemoveDeletes) {
  // Both files exist beforehand, so finding 'n' under the old name proves that the target was
  // replaced.
  WriteAll("old.bin", Bytes{'o'});
  WriteAll("new.bin", Bytes{'n'});
  CFile::Rename(dir_.string() + "\\new.bin", Path("old.bin"));
  EXPECT_EQ(ReadAll("old.bin"), (Bytes{'n'}));
  EXPECT_FALSE(std::filesystem::exists(Path("new.bin")));
  try {
    CFile::Rename(Path("new.bin"), Path("other.bin"));
    ADD_FAILURE() << "no error";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    // The error names the source, which is the missing file, not the target.
    EXPECT_EQ(e.m_strFileName, Path("new.bin"));
  }
  CFile::Remove(Path("old.bin"));
  EXPECT_FALSE(std::filesystem::exists(Path("old.bin")));
  EXPECT_THROW(CFile::Remove(Path("old.bin")), CFileException);
}

TEST(StringArrayTest, AccessOutsideTheListRaisesInvalidArgument) {
  CStringArray list;
  EXPECT_EQ(list.Add("a"), 0);
  EXPECT_EQ(list.Add("b"), 1);
  // Two copies go in before index 1: a, x, x, b.
  list.InsertAt(1, "x", 2);
  list.SetAt(0, "A");
  ASSERT_EQ(list.GetSize(), 4);
  EXPECT_EQ(list[0] + list[1] + list[2] + list.GetAt(3), "Axxb");
  list.RemoveAt(1, 2);
  EXPECT_EQ(list.GetAt(1), "b");

  CStringArray copy = list;
  copy.SetAt(0, "changed");
  EXPECT_EQ(list.GetAt(0), "A");

  // Two elements remain, so 0 and 1 are valid and 2 is the first index outside.
  const int bad[] = {-1, 2, 1000};
  for (int index : bad) {
    SCOPED_TRACE(index);
    EXPECT_THROW(list.GetAt(index), CInvalidArgException);
    EXPECT_THROW(list.SetAt(index, "z"), CInvalidArgException);
    EXPECT_THROW(list[index], CInvalidArgException);
  }
  // The start is valid, but 1 + 2 passes the size of 2 and the whole removal is refused. Inserting
  // at 3 is refused as well instead of filling the gap.
  EXPECT_THROW(list.RemoveAt(1, 2), CInvalidArgException);
  EXPECT_THROW(list.InsertAt(3, "z"), CInvalidArgException);
  EXPECT_THROW(list.SetSize(-1), CInvalidArgException);
  // Growing to five makes index 4 readable, though 2 was refused above.
  list.SetSize(5);
  EXPECT_EQ(list.GetAt(4), "");
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
