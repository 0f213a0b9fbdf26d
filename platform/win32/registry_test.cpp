/*
 * Loads small registry texts through the zcwin32 loader and reads them back through the Win32
 * registry calls, checking values, result codes and error messages. The loaded registry is shared
 * by the whole process, so the fixture fills it before a test and clears it afterwards, while the
 * plain registry tests call ClearRegistry themselves at their end. Handles are counted too: a
 * fixture test passes only if the keys it opened are closed again. Further tests cover the system
 * message texts and the conversion of path separators.
 */
#include "platform/win32/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32/unicode.h"

namespace {

// Backslashes are escaped twice, once for C++ and once for the registry format, so four of them
// here stand for one in the value. The Blob bytes run over a continued line, and the last line
// removes a key that the lines before it made.
const char kRegFile[] =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; the installation folder\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TRELAN\\Rirudir]\r\n"
    "\"Path\"=\"C:\\\\Program Files\\\\Rirudir\"\r\n"
    "\"Quoted\"=\"say \\\"hi\\\"\"\r\n"
    "\"Count\"=dword:0000002a\r\n"
    "\"Blob\"=hex:01,02,\\\r\n"
    "  03\r\n"
    "@=\"default\"\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n"
    "\"Gone\"=\"x\"\r\n"
    "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n";

// Loads kRegFile and closes on destruction every key a test leaves open.
class RegistryTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a registry
  // that did not load.
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(zcwin32::LoadRegistryText(kRegFile, "test.reg", &err)) << err;
  }
  // The count is taken before the registry is cleared, so it speaks of the handles the test itself
  // left behind.
  void TearDown() override {
    EXPECT_EQ(zcwin32::OpenKeyCount(), 0);
    zcwin32::ClearRegistry();
  }

  // Reads a value of the Rirudir key into a buffer of `size` bytes.
  LONG Query(const char* name, std::string* text, DWORD size = 1024, DWORD* type = nullptr) {
    HKEY key = nullptr;
    // The path is written in another case than in the file, so each query also checks that key
    // names match without regard to case.
    LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\trelan\\RIRUDIR", 0, KEY_READ, &key);
    if (rc != ERROR_SUCCESS) return rc;
    std::string buffer(size, '\0');
    // size is this function's own copy: it goes in as the capacity and may be overwritten with the
    // length, which the caller does not see.
    rc = RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<LPBYTE>(buffer.data()), &size);
    // The key is closed before the result is looked at, so a query that fails leaves no open
    // handle for TearDown to count.
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // Going through c_str() ends the text at its first zero byte and drops the padding of the
    // buffer. After a failure *text keeps its old content.
    if (rc == ERROR_SUCCESS) *text = buffer.c_str();
    return rc;
  }
};

TEST_F(RegistryTest, ReadsValuesOfEveryKind) {
  std::string text;
  DWORD type = 0;
  EXPECT_EQ(Query("Path", &text, 1024, &type), ERROR_SUCCESS);
  EXPECT_EQ(text, "C:\\Program Files\\Rirudir");
  EXPECT_EQ(type, REG_SZ);
  // Value names ignore case as well: the file spells this one "Quoted".
  EXPECT_EQ(Query("quoted", &text), ERROR_SUCCESS);
  EXPECT_EQ(text, "say \"hi\"");
  // A null name asks for the key's default value, which the file writes as @.
  EXPECT_EQ(Query(nullptr, &text), ERROR_SUCCESS);
  EXPECT_EQ(text, "default");

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\TRELAN", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  HKEY sub = nullptr;
  // Opens the last step relative to a key that is already open, where Query gives the whole path
  // from the root.
  ASSERT_EQ(RegOpenKeyExA(key, "Rirudir", 0, KEY_READ, &sub), ERROR_SUCCESS);
  DWORD count = 0;
  DWORD size = sizeof count;
  EXPECT_EQ(RegQueryValueExA(sub, "Count", nullptr, &type, reinterpret_cast<LPBYTE>(&count), &size),
            ERROR_SUCCESS);
  // The file holds hexadecimal 2a, which is 2 * 16 + 10 = 42.
  EXPECT_EQ(count, 42u);
  EXPECT_EQ(type, REG_DWORD);
  unsigned char blob[8] = {};
  // size carries the capacity in and the length out: 8 goes in and 3 comes back, two bytes from
  // the first line of the value and one from its continuation.
  size = sizeof blob;
  EXPECT_EQ(RegQueryValueExA(sub, "Blob", nullptr, &type, blob, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(blob[2], 3);
  EXPECT_EQ(RegCloseKey(sub), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, FailuresCarryTheSystemCodes) {
  std::string text;
  // The key itself exists here, so the code comes from the value query and not from the open.
  EXPECT_EQ(Query("Missing", &text), ERROR_FILE_NOT_FOUND);
  // 24 characters and the terminating zero do not fit in 24 bytes.
  EXPECT_EQ(Query("Path", &text, 24), ERROR_MORE_DATA);
  // One byte more than the refused size, which pins the limit exactly: 24 characters plus the zero
  // make 25.
  EXPECT_EQ(Query("Path", &text, 25), ERROR_SUCCESS);

  HKEY key = nullptr;
  // The file creates this key with a value and then removes it, so it must be gone although it was
  // read.
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  // This key exists and opens for reading above, so the refusal is due to the write access asked
  // for.
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\TRELAN", 0, KEY_WRITE, &key),
            ERROR_ACCESS_DENIED);
  DWORD size = 4;
  char buffer[4];
  EXPECT_EQ(
      RegQueryValueExA(nullptr, "Path", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size),
      ERROR_INVALID_HANDLE);
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // key still holds the old handle value after the close. A second close and an open below it must
  // both notice that the handle is no longer valid.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegOpenKeyExA(key, "TRELAN", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_INVALID_HANDLE);
}

// A good text is loaded first, so that after the refusals there is something whose survival can be
// checked.
TEST(RegistryFileTest, BadFilesAreRefusedWithTheirLineAndKeepTheRegistry) {
  std::string err;
  ASSERT_TRUE(zcwin32::LoadRegistryText(kRegFile, "good.reg", &err)) << err;
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "bad.reg:1: expected \"Windows Registry Editor Version 5.00\""},
      {"REGEDIT4\n\"A\"=\"b\"\n", "bad.reg:2: value outside a key"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\n", "bad.reg:2: expected ']' at the end of the key line"},
      {"REGEDIT4\n[HKEY_NOWHERE\\A]\n", "bad.reg:2: unknown root key \"HKEY_NOWHERE\\A\""},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\" \"b\"\n",
       "bad.reg:3: expected '=' after value name"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A=\"b\"\n",
       "bad.reg:3: expected '=' after value name"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\"=\"b\n", "bad.reg:3: bad string value"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\"=dword:123456789\n", "bad.reg:3: bad dword value"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\"=hex:1,zz\n", "bad.reg:3: bad hex bytes"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\"=qword:1\n",
       "bad.reg:3: unknown value data \"qword:1\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared so that a message left by the previous case cannot pass for this one's.
    err.clear();
    EXPECT_FALSE(zcwin32::LoadRegistryText(c.text, "bad.reg", &err));
    EXPECT_EQ(err, c.error);
  }
  // The key from the good text still opens after ten refused loads, so a refused text does not
  // replace what was there.
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\TRELAN\\Rirudir", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // When the file cannot be opened there is no line to name, so the message carries just the path
  // and the reason.
  EXPECT_FALSE(zcwin32::LoadRegistryFile("/nonexistent/cadhost.reg", &err));
  EXPECT_EQ(err, "/nonexistent/cadhost.reg: cannot open the registry file: no such file");
  zcwin32::ClearRegistry();
}

TEST(RegistryFileTest, Utf16FilesAsTheRegistryEditorWritesThem) {
  // The Polish letters take two bytes each in UTF-8, so a loader that merely dropped the zero
  // bytes of the UTF-16 text would fail here.
  const std::string utf8 =
      "Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\K]\r\n"
      "\"P\"=\"Zażółć\"\r\n";
  // The byte order mark of little-endian UTF-16.
  std::string utf16 = "\xFF\xFE";
  // Every character of the text above is in the basic plane; encode it back.
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned cp = static_cast<unsigned char>(utf8[i]);
    if (cp >= 0xC0) {
      // Joins a two-byte sequence: C5 BC gives (5 << 6) | 3C = 17C, stored low byte first as 7C
      // 01. Longer sequences are not handled, so the text above must stay within two-byte letters.
      cp = ((cp & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
      i += 2;
    } else {
      ++i;
    }
    utf16 += static_cast<char>(cp & 0xFF);
    utf16 += static_cast<char>(cp >> 8);
  }
  // Checks the hand-made encoding first, without its two-byte mark, so that a mistake in it is not
  // taken for one in the loader.
  ASSERT_EQ(zcwin32::Utf16LeToUtf8(utf16.substr(2)), utf8);
  std::string err;
  ASSERT_TRUE(zcwin32::LoadRegistryText(utf16, "u16.reg", &err)) << err;
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "K", 0, KEY_READ, &key), ERROR_SUCCESS);
  char buffer[32] = {};
  DWORD size = sizeof buffer;
  EXPECT_EQ(RegQueryValueExA(key, "P", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "Zażółć");
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  zcwin32::ClearRegistry();
}

TEST(FormatMessageTest, SystemTextsOfTheUsualCodes) {
  struct Case {
    DWORD code;
    const char* text;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
      {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
      {ERROR_MORE_DATA, "More data is available.\r\n"},
      {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function stores a new buffer's address here, hence
    // the cast of &text. The caller owns that buffer and releases it with LocalFree.
    char* text = nullptr;
    const DWORD n = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, c.code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&text),
        0, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, c.text);
    // The returned length leaves out the terminating zero.
    EXPECT_EQ(n, std::strlen(c.text));
    LocalFree(text);
  }
  char small[8];
  // Without the allocate flag the text has to fit the caller's buffer. Failure is a return of 0,
  // with the reason in GetLastError, which is read before another call can change it.
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, small,
                           sizeof small, nullptr),
            0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 99999, 0, small, sizeof small, nullptr),
      0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
}

TEST(NativePathTest, BackslashesBecomeSlashes) {
  EXPECT_EQ(zcwin32::NativePath("\\work\\bin\\Rirudir\\Menu\\Rirudir.mnu"),
            "/work/bin/Rirudir/Menu/Rirudir.mnu");
  EXPECT_EQ(zcwin32::NativePath("/already/native"), "/already/native");
}

}  // namespace

namespace {

// Whether `path` (under HKEY_LOCAL_MACHINE) opens; the key is closed again.
bool Opens(const std::string& path) {
  HKEY key = nullptr;
  // A result other than success counts as not opening, whatever its code.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  return true;
}

}  // namespace

// Parents of a key are keys too, though the file names only the deepest
// one; a removed key takes the keys below it, never a sibling that merely
// begins with its name.
TEST(RegistryFileTest, ParentKeysExistAndRemovalTakesOnlyTheSubtree) {
  std::string err;
  // The siblings are chosen for their order: '!' comes before the backslash in ASCII and 'c' after
  // it, so B! and Bc lie on either side of B\C when names are compared byte by byte.
  ASSERT_TRUE(
      zcwin32::LoadRegistryText("REGEDIT4\n"
                                "[HKEY_LOCAL_MACHINE\\A\\B\\C]\n\"V\"=\"c\"\n"
                                "[HKEY_LOCAL_MACHINE\\A\\Bc]\n\"V\"=\"bc\"\n"
                                "[HKEY_LOCAL_MACHINE\\A\\B!]\n"
                                "[HKEY_LOCAL_MACHINE\\X]\n"
                                "[-HKEY_LOCAL_MACHINE\\X]\n",
                                "t.reg", &err))
      << err;
  EXPECT_TRUE(Opens("A"));
  EXPECT_TRUE(Opens("a\\b"));
  EXPECT_TRUE(Opens("A\\B\\C"));
  EXPECT_FALSE(Opens("A\\B\\C\\D"));
  EXPECT_FALSE(Opens("X"));
  HKEY parent = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "A\\B", 0, KEY_READ, &parent), ERROR_SUCCESS);
  DWORD size = 0;
  // V belongs to the child C. Its parent B exists without values and must not pass on those of the
  // child.
  EXPECT_EQ(RegQueryValueExA(parent, "V", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(parent), ERROR_SUCCESS);

  ASSERT_TRUE(
      zcwin32::LoadRegistryText("REGEDIT4\n"
                                "[HKEY_LOCAL_MACHINE\\A\\B\\C]\n"
                                "[HKEY_LOCAL_MACHINE\\A\\Bc]\n"
                                "[HKEY_LOCAL_MACHINE\\A\\B!]\n"
                                "[-HKEY_LOCAL_MACHINE\\A\\B]\n",
                                "t.reg", &err))
      << err;
  EXPECT_FALSE(Opens("A\\B"));
  EXPECT_FALSE(Opens("A\\B\\C"));
  EXPECT_TRUE(Opens("A\\Bc"));
  EXPECT_TRUE(Opens("A\\B!"));
  EXPECT_TRUE(Opens("A"));
  zcwin32::ClearRegistry();
}

// A key path 80,000 levels deep once stored every one of its prefixes
// (gigabytes); now the key and its parents open and hold their values.
TEST(RegistryFileTest, ADeepKeyPathIsReadWhole) {
  std::string path = "HKEY_LOCAL_MACHINE";
  for (int i = 0; i < 80000; ++i) path += "\\k";
  std::string err;
  ASSERT_TRUE(
      zcwin32::LoadRegistryText("REGEDIT4\n[" + path + "]\n\"V\"=\"deep\"\n", "deep.reg", &err))
      << err;
  HKEY key = nullptr;
  // 19 is the length of "HKEY_LOCAL_MACHINE" plus its backslash, since the open call takes the
  // path below the root.
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.substr(19).c_str(), 0, KEY_READ, &key),
            ERROR_SUCCESS);
  char value[16];
  DWORD size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(key, "V", nullptr, nullptr, reinterpret_cast<LPBYTE>(value), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(value, "deep");
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // An ancestor that the text names just as part of the long path.
  EXPECT_TRUE(Opens("k\\k\\k"));
  zcwin32::ClearRegistry();
}
