// Test fixture of the window layer: a small resource script registered for
// the test, a scripted input source and a recorder of the transcript.
#ifndef RIRUDIR_PLATFORM_WINDOW_WINDOW_TESTING_H_
#define RIRUDIR_PLATFORM_WINDOW_WINDOW_TESTING_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/input.h"
#include "platform/window/zdui.h"

namespace zcwin::testing {

// The identifiers that kTestRc names, as the text of the "resource.h" it includes. SetUp hands
// both strings to RegisterResources together, so a control added to a template below needs its
// number defined here first.
inline constexpr const char* kTestResourceH = R"(
#define IDD_PLAIN       9001
#define IDD_CONTROLS    9002
#define IDD_PAGE        9003
#define IDC_TEXT        1001
#define IDC_NUMBER      1002
#define IDC_REAL        1003
#define IDC_CHECK       1004
#define IDC_PLAIN_CHECK 1005
#define IDC_COMBO       1006
#define IDC_EDITCOMBO   1007
#define IDC_LABEL       1008
#define IDC_MULTI       1009
#define IDC_ACTION      1010
#define IDC_LIST        1020
#define IDC_TREE        1021
#define IDC_TAB         1022
#define IDC_GROUP       1023
#define IDC_INSIDE      1024
#define IDC_OWNER       1025
#define IDC_SHORT       1026
#define IDS_HELLO       100
)";

// Three templates and one string. IDD_PAGE is a WS_CHILD template, meant to sit inside another
// dialog, and it reuses IDC_TEXT and IDC_ACTION from IDD_PLAIN. A control number therefore names
// one control only within its own dialog.
inline constexpr const char* kTestRc = R"(
#include "resource.h"
#include <windows.h>

IDD_PLAIN DIALOGEX 0, 0, 200, 130
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Próba"
FONT 8, "MS Shell Dlg", 400, 0, 0x1
BEGIN
    EDITTEXT        IDC_TEXT,10,10,80,14,ES_AUTOHSCROLL
    EDITTEXT        IDC_NUMBER,10,28,80,14,ES_AUTOHSCROLL | ES_NUMBER
    EDITTEXT        IDC_REAL,10,46,80,14,ES_AUTOHSCROLL
    CONTROL         "Opcja",IDC_CHECK,"Button",BS_AUTOCHECKBOX | WS_TABSTOP,100,10,60,10
    CONTROL         "Ręczna",IDC_PLAIN_CHECK,"Button",BS_CHECKBOX | WS_TABSTOP,100,24,60,10
    COMBOBOX        IDC_COMBO,100,40,60,60,CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        IDC_EDITCOMBO,100,58,60,40,CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Etykieta",IDC_LABEL,10,64,60,8
    EDITTEXT        IDC_MULTI,10,74,80,20,ES_MULTILINE | ES_READONLY
    EDITTEXT        IDC_SHORT,100,76,30,12
    PUSHBUTTON      "Akcja",IDC_ACTION,130,100,60,14
    DEFPUSHBUTTON   "OK",IDOK,10,110,50,14
    PUSHBUTTON      "Anuluj",IDCANCEL,70,110,50,14
END

IDD_CONTROLS DIALOGEX 0, 0, 300, 200
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION
CAPTION "Kontrolki"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL         "",IDC_LIST,"SysListView32",LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,5,5,150,80
    CONTROL         "",IDC_TREE,"SysTreeView32",TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_BORDER | WS_TABSTOP,160,5,130,80
    CONTROL         "",IDC_TAB,"SysTabControl32",WS_TABSTOP,5,90,150,60
    GROUPBOX        "Grupa",IDC_GROUP,160,90,130,60
    PUSHBUTTON      "Wewnątrz",IDC_INSIDE,170,105,60,14
    CONTROL         "",IDC_OWNER,"Button",BS_OWNERDRAW,240,105,40,14
    PUSHBUTTON      "Zamknij",IDCANCEL,240,180,50,14
END

IDD_PAGE DIALOGEX 2, 20, 140, 36
STYLE DS_SETFONT | DS_CONTROL | WS_CHILD
FONT 8, "MS Shell Dlg"
BEGIN
    EDITTEXT        IDC_TEXT,4,4,60,14,ES_AUTOHSCROLL
    PUSHBUTTON      "Na stronie",IDC_ACTION,70,4,60,14
END

STRINGTABLE
BEGIN
    IDS_HELLO       "Tekst ze stołu"
END
)";

// Registers the test script, sends the transcript to `transcript` and reads
// input from `input`. Each test adds its script lines before it starts a
// dialog; at the end of them the dialog gets Escape.
class WindowTest : public ::testing::Test {
 protected:
  // Registration comes first: if the script does not parse, the ASSERT leaves SetUp with the
  // parser's error before a sink or an input source is installed, and the test body does not run.
  void SetUp() override {
    std::string error;
    module_ = RegisterResources(kTestRc, kTestResourceH, &error, "test.rc");
    ASSERT_NE(module_, 0) << error;
    // The sink captures this fixture and the input source is its member, so both must be taken out
    // again in TearDown, before the fixture dies.
    zchost::SetTranscriptSink([this](std::string_view text) { transcript += text; });
    zchost::SetInputSource(&input);
    // The mark that input ran out is kept outside the fixture, so it is cleared here for the new
    // test.
    zchost::ResetInputExhausted();
  }
  void TearDown() override {
    // An EXPECT, not an ASSERT: a failure here must not skip the clean-up below.
    EXPECT_EQ(input.Remaining(), 0u) << "script lines left unread";
    ReleaseResources(module_);
    zchost::SetInputSource(nullptr);
    zchost::SetTranscriptSink({});
  }
  // Appends to the lines still unread, so several calls build one script in order.
  void Script(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) input.Add(line);
  }
  // Runs action lines on the open (modeless) dialog; each must succeed.
  void Act(const std::vector<std::string>& lines) {
    // The ASSERT returns from Act at the first line that fails, so later lines are not run, but
    // the calling test goes on after Act.
    for (const std::string& line : lines)
      ASSERT_TRUE(RunDialogAction(line)) << line << "\n" << transcript;
  }

  // Lines left here at the end of a test fail it in TearDown.
  zchost::ScriptInput input;
  std::string transcript;

 private:
  // The number RegisterResources gave; 0 means that registration failed.
  int module_ = 0;
};

}  // namespace zcwin::testing

#endif  // RIRUDIR_PLATFORM_WINDOW_WINDOW_TESTING_H_
