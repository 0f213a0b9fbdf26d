// Message boxes, file dialogs and file listing answered from a script.
#include "platform/window/boxes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/host/test_folder.h"
#include "platform/window/window_testing.h"

namespace zcwin::testing {
namespace {

namespace fs = std::filesystem;

using BoxTest = WindowTest;

// Runs each box on a script of lines and checks the result, the number of refusals and how the
// transcript begins. In the Yes/No case "maybe" is no button and ESC has no answer there, which
// makes two refusals; " no " is then accepted after trimming and upper-casing.
TEST_F(BoxTest, MessageBoxTakesItsAnswerFromTheScript) {
  struct Case {
    UINT type;
    std::vector<std::string> answers;
    int result;
    int refusals;  // answers refused with a message before the accepted one
  } cases[] = {
      {MB_OK, {""}, IDOK, 0},
      {MB_OK, {"esc"}, IDOK, 0},
      {MB_OKCANCEL, {"cancel"}, IDCANCEL, 0},
      {MB_YESNOCANCEL, {""}, IDYES, 0},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, {""}, IDNO, 0},
      {MB_YESNOCANCEL, {"ESC"}, IDCANCEL, 0},
      {MB_YESNO, {"maybe", "ESC", " no "}, IDNO, 2},
      {MB_YESNO, {}, IDNO, 0},  // the end of input
      {MB_OKCANCEL, {}, IDCANCEL, 0},
      {MB_ABORTRETRYIGNORE, {"retry"}, IDRETRY, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Cleared for each case, since the refusals are counted in this text.
    transcript.clear();
    Script(c.answers);
    EXPECT_EQ(MessageBoxA(nullptr, "Plik\nistnieje", "Pytanie", c.type), c.result);
    size_t refusals = 0;
    for (size_t at = transcript.find("message box: answer"); at != std::string::npos;
         at = transcript.find("message box: answer", at + 1)) {
      ++refusals;
    }
    EXPECT_EQ(refusals, static_cast<size_t>(c.refusals)) << transcript;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(transcript.rfind("\n[Pytanie] Plik\nistnieje {", 0), 0u) << transcript;
  }
}

TEST_F(BoxTest, AMessageBoxByNumberShowsTheStringTableText) {
  Script({"OK"});
  // The unsigned number picks the overload that loads its text by number. The transcript shows the
  // application title standing in for the missing caption.
  EXPECT_EQ(AfxMessageBox(100u, MB_OK), IDOK);
  EXPECT_EQ(transcript, "\n[ZWCAD] Tekst ze stołu {OK*}: OK");
}

class FileDialogTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // One folder per test: tests may run in parallel processes.
    dir_ = folder_.path();
    fs::create_directories(dir_ / "Profile");
    // The files differ in the case of their extension, and the folder "d.swc" matches the wildcard
    // like a file. The temporary streams close at the end of each statement, so the files are
    // complete when a test starts.
    std::ofstream(dir_ / "Profile" / "a.swc") << "a";
    std::ofstream(dir_ / "Profile" / "B.SWC") << "b";
    std::ofstream(dir_ / "Profile" / "c.csv") << "c";
    fs::create_directories(dir_ / "Profile" / "d.swc");
  }
  // Undoes SetUp in reverse order, the base class last.
  void TearDown() override {
    fs::remove_all(dir_);
    WindowTest::TearDown();
  }
  // The folder with Windows separators, as the module spells paths.
  std::string WindowsFolder() const {
    std::string s = dir_.string();
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
  }

  zchost::testing::TestFolder folder_;
  fs::path dir_;
};

TEST_F(FileDialogTest, SaveDialogAddsTheExtensionAndAsksBeforeReplacing) {
  std::string folder = WindowsFolder() + "\\Profile";
  // "a" becomes the existing a.swc, so "NO" answers the replace question and the dialog asks
  // again. "nowy" is accepted, and the empty line stays unread for the second dialog.
  Script({"a", "NO", "nowy", ""});
  CFileDialog save(FALSE, "swc", "", OFN_OVERWRITEPROMPT,
                   "Plik konfiguracji grafonów (*.swc)|*.swc||");
  save.m_ofn.lpstrTitle = "Wskaż plik";
  // The dialog is given a bare pointer, so `folder` must outlive DoModal.
  save.m_ofn.lpstrInitialDir = folder.c_str();
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(save.GetPathName(), folder + "\\nowy.swc");
  EXPECT_EQ(save.GetFileName(), "nowy.swc");
  EXPECT_EQ(save.GetFileTitle(), "nowy");
  // The mask appears twice because the description already contains it and the dialog adds the
  // pattern in brackets.
  EXPECT_EQ(transcript.rfind(
                "\nWskaż plik: Plik konfiguracji grafonów (*.swc) (*.swc) [in " + folder + "]: a\n",
                0),
            0u)
      << transcript;
  EXPECT_NE(transcript.find("a.swc już istnieje.\nCzy chcesz go zamienić?"), std::string::npos)
      << transcript;
  // The empty line is the next dialog's cancel.
  CFileDialog again(FALSE, "swc", "", OFN_OVERWRITEPROMPT, "x|*.x||");
  EXPECT_EQ(again.DoModal(), IDCANCEL);
}

TEST_F(FileDialogTest, OpenDialogRefusesMissingFilesAndFolders) {
  std::string folder = dir_.string() + "/Profile";
  // The first dialog takes three lines: a missing file, a folder and the cancel. The other two
  // take one line each.
  Script({"brak.swc", "d.swc", "ESC", "a", "B.SWC"});
  CFileDialog open(TRUE, "swc", nullptr, OFN_FILEMUSTEXIST, "Dane (*.swc)|*.swc||");
  open.m_ofn.lpstrInitialDir = folder.c_str();
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  EXPECT_NE(transcript.find("brak.swc: nie można odnaleźć pliku."), std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("d.swc: to jest folder."), std::string::npos) << transcript;
  CFileDialog second(TRUE, "swc", nullptr, OFN_FILEMUSTEXIST, "Dane (*.swc)|*.swc||");
  second.m_ofn.lpstrInitialDir = folder.c_str();
  ASSERT_EQ(second.DoModal(), IDOK);
  EXPECT_EQ(second.GetPathName(), folder + "/a.swc");
  CFileDialog third(TRUE, "swc", nullptr, OFN_FILEMUSTEXIST, nullptr);
  third.m_ofn.lpstrInitialDir = folder.c_str();
  ASSERT_EQ(third.DoModal(), IDOK);
  // A name that has an extension gets no default one and keeps its case.
  EXPECT_EQ(third.GetFileExt(), "SWC");
}

TEST_F(FileDialogTest, FileFindListsTheMatchesOfAWildcard) {
  struct Case {
    std::string pattern;
    std::vector<std::string> files;  // sorted; directories marked with '/'
  } cases[] = {
      {WindowsFolder() + "\\Profile\\*.swc", {"B.SWC", "a.swc", "d.swc/"}},
      {dir_.string() + "/Profile/?.csv", {"c.csv"}},
      {dir_.string() + "/Profile/*.txt", {}},
      {dir_.string() + "/missing/*.swc", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    CFileFind find;
    std::vector<std::string> found;
    BOOL more = find.FindFile(c.pattern.c_str());
    EXPECT_EQ(more != 0, !c.files.empty());
    // FindFile selects nothing, so the loop moves first and reads afterwards. That way the last
    // match is still recorded when FindNextFile returns false.
    while (more) {
      more = find.FindNextFile();
      found.push_back(find.GetFileName() + (find.IsDirectory() ? "/" : ""));
      // The expected path is cut from the pattern itself, so the separators must come back as they
      // were given.
      EXPECT_EQ(find.GetFilePath(),
                c.pattern.substr(0, c.pattern.find_last_of("/\\") + 1) + find.GetFileName());
    }
    // The listing order is up to the file system. In byte order the capital B comes before a.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.files);
  }
}

}  // namespace
}  // namespace zcwin::testing
