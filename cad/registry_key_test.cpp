/*
 * Checks the registry reader against a simulated registry loaded from .reg text. The fixture loads
 * one key, answers message boxes from an empty input and collects their text in shown_, which the
 * tests search for captions and system messages. After every test it also checks that no key
 * handle is left open, so each test covers handle release without saying so.
 */
#include "cad/registry_key.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host/input.h"

namespace {

const char kErrorCaption[] = "Błąd podczas operacji na rejestrach";
const char kFileNotFound[] = "The system cannot find the file specified.";
const char kInvalidHandle[] = "The handle is invalid.";
const char kMoreData[] = "More data is available.";

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  // The search resumes one character after the last match, so overlapping matches count too: "aa"
  // is found twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// A registry with the installation key, an empty input (every message box
// is answered at once) and a recorder of what the boxes show.
class RegistryKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two levels of escaping apply: the C++ literal yields C:\\Rirudir, which the .reg format
    // reads as C:\Rirudir.
    Load("\"Path\"=\"C:\\\\Rirudir\"\n");
    zchost::SetInputSource(&input_);
    zchost::SetTranscriptSink([this](std::string_view text) { shown_ += text; });
  }
  void TearDown() override {
    // The count is taken before ClearRegistry, while it still reflects what the test itself left
    // behind.
    EXPECT_EQ(zcwin32::OpenKeyCount(), 0) << "a key was left open";
    // The sink captures this and the input source points to a member, so both are detached before
    // the fixture is destroyed.
    zchost::SetTranscriptSink({});
    zchost::SetInputSource(nullptr);
    zchost::ResetInputExhausted();
    zcwin32::ClearRegistry();
  }

  // Replaces the registry by the Rirudir key with `values`.
  static void Load(const std::string& values) {
    std::string err;
    // A failed ASSERT leaves only this function; the calling test goes on running.
    ASSERT_TRUE(zcwin32::LoadRegistryText(
        "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\TRELAN\\Rirudir]\n" +
            values,
        "test.reg", &err))
        << err;
  }

  zchost::ScriptInput input_;
  std::string shown_;
};

TEST_F(RegistryKeyTest, ReadsTheInstallationFolder) {
  EXPECT_EQ(ReadMachineSetting("SOFTWARE\\TRELAN\\Rirudir", "Path"), "C:\\Rirudir");
  EXPECT_EQ(shown_, "");
}

TEST_F(RegistryKeyTest, MissingKeyShowsTwoBoxesAndRaises) {
  try {
    ReadMachineSetting("SOFTWARE\\TRELAN\\Nothing", "Path");
    ADD_FAILURE() << "no error raised";
  } catch (const CException& e) {
    // A framework error: the dispatch of a dialog shows it like a file error.
    EXPECT_STREQ(e.what(), "Registry read failed");
    EXPECT_NE(dynamic_cast<const RegistryReadError*>(&e), nullptr);
  }
  EXPECT_EQ(Count(shown_, kErrorCaption), 2) << shown_;
  // The failed open reports the missing file, then the read on the null handle reports the invalid
  // handle. Comparing the positions proves that order.
  const std::size_t open = shown_.find(kFileNotFound);
  const std::size_t read = shown_.find(kInvalidHandle);
  ASSERT_NE(open, std::string::npos) << shown_;
  ASSERT_NE(read, std::string::npos) << shown_;
  EXPECT_LT(open, read);
}

TEST_F(RegistryKeyTest, MissingValueShowsOneBoxAndClosesTheKey) {
  // The key does open here, so the exception has to pass through the RegistryKey destructor; the
  // check in TearDown fails if that does not close it.
  EXPECT_THROW(ReadMachineSetting("SOFTWARE\\TRELAN\\Rirudir", "Other"), RegistryReadError);
  EXPECT_EQ(Count(shown_, kErrorCaption), 1) << shown_;
  EXPECT_EQ(Count(shown_, kFileNotFound), 1) << shown_;
}

TEST_F(RegistryKeyTest, ValueLengthLimit) {
  // 1023 characters and the terminating zero fill the 1024-byte buffer exactly. The appended q
  // makes 1025 bytes with the zero, which the query refuses with the more-data error.
  const std::string longest(1023, 'p');
  Load("\"Path\"=\"" + longest + "\"\n\"Long\"=\"" + longest + "q\"\n");
  EXPECT_EQ(ReadMachineSetting("SOFTWARE\\TRELAN\\Rirudir", "Path"), longest);
  EXPECT_EQ(shown_, "");
  EXPECT_THROW(ReadMachineSetting("SOFTWARE\\TRELAN\\Rirudir", "Long"), RegistryReadError);
  EXPECT_EQ(Count(shown_, kMoreData), 1) << shown_;
}

TEST_F(RegistryKeyTest, ValueWithoutTerminatorStopsAtTheBuffer) {
  // 1024 bytes of binary data fill the value buffer with no terminating
  // zero: the text ends at the buffer's end instead of running past it.
  std::string bytes;
  // The first byte goes without a comma, giving 41,41 and so on; hex 41 is the letter A.
  for (int i = 0; i < 1024; ++i) bytes += i == 0 ? "41" : ",41";
  Load("\"Raw\"=hex:" + bytes + "\n");
  EXPECT_EQ(ReadMachineSetting("SOFTWARE\\TRELAN\\Rirudir", "Raw"), std::string(1024, 'A'));
}

TEST_F(RegistryKeyTest, OpenTwiceKeepsTheFirstKey) {
  RegistryKey key(HKEY_LOCAL_MACHINE, KEY_READ, true);
  EXPECT_TRUE(key.Open("SOFTWARE\\TRELAN\\Rirudir"));
  EXPECT_FALSE(key.Open("SOFTWARE\\TRELAN"));
  EXPECT_NE(shown_.find("Błąd otwarcia klucza"), std::string::npos) << shown_;
  EXPECT_NE(shown_.find("Przed otwarciem nowego klucza, zamknij klucz otwarty wczesniej"),
            std::string::npos)
      << shown_;
  // Reading Path still works because the refused Open returned before touching the stored handle.
  EXPECT_EQ(key.ReadString("Path"), "C:\\Rirudir");
  EXPECT_TRUE(key.Close());
}

TEST_F(RegistryKeyTest, SecondCloseFailsWithInvalidHandle) {
  struct Case {
    bool showErrors;
    int boxes;
  };
  for (const Case c : {Case{true, 1}, Case{false, 0}}) {
    SCOPED_TRACE(c.showErrors);
    shown_.clear();
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_READ, c.showErrors);
    ASSERT_TRUE(key.Open("SOFTWARE\\TRELAN\\Rirudir"));
    EXPECT_TRUE(key.Close());
    EXPECT_FALSE(key.Close());
    // The boxes are counted before the read below, which would add another invalid-handle message
    // when errors are shown. The read throws in both cases, as showErrors affects only the boxes.
    EXPECT_EQ(Count(shown_, kInvalidHandle), c.boxes) << shown_;
    EXPECT_THROW(key.ReadString("Path"), RegistryReadError);
  }
}

TEST_F(RegistryKeyTest, DestructorClosesAnOpenKey) {
  {
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_READ, true);
    ASSERT_TRUE(key.Open("SOFTWARE\\TRELAN\\Rirudir"));
    // A count of 1 here shows that the key really was open, so the 0 after the scope ends is the
    // destructor's work.
    EXPECT_EQ(zcwin32::OpenKeyCount(), 1);
  }
  EXPECT_EQ(zcwin32::OpenKeyCount(), 0);
}

}  // namespace
