// Test support for the control library: a small dialog with a points grid,
// a bound colour button, owner windows for in-place editors and a plain
// button to move the focus to, driven through the dialog actions; a scripted
// input source and a recorder of the transcript.
#ifndef RIRUDIR_UI_UI_TEST_FIXTURE_H_
#define RIRUDIR_UI_UI_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host/input.h"
#include "platform/host/zcad.h"
#include "platform/window/zdui.h"
#include "ui/notices.h"
#include "ui/points_grid.h"

namespace ui_testing {

inline constexpr int kDialog = 100;
inline constexpr int kGrid = 10;
inline constexpr int kColour = 11;
inline constexpr int kOwner = 21;     // owner windows 21 .. 25
inline constexpr int kOther = 30;     // a push button that takes the focus
inline constexpr int kEditorId = 99;  // in-place editors

inline constexpr const char* kRc = R"(
100 DIALOGEX 0, 0, 330, 200
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE
CAPTION "Siatka"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL         "",10,"SysListView32",LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,5,5,223,120
    PUSHBUTTON      "",11,240,5,32,14,BS_OWNERDRAW
    CONTROL         "",21,"UiTestOwner",0x0,5,130,150,12
    CONTROL         "",22,"UiTestOwner",0x0,5,145,150,12
    CONTROL         "",23,"UiTestOwner",0x0,5,160,150,12
    CONTROL         "",24,"UiTestOwner",0x0,5,175,150,12
    CONTROL         "",25,"UiTestOwner",0x0,170,130,150,12
    PUSHBUTTON      "Inny",30,240,30,60,14
END

STRINGTABLE
BEGIN
    7086 "Opis"
END
)";

// A window that records the notices it gets and, like the grid and the
// tree, ends its editor when a commit or cancel notice arrives.
class NoticeOwner : public CWnd {
 public:
  std::vector<std::string> notices;
  std::unique_ptr<CWnd> editor;
  bool endOnNotice = true;

  // Destroys and deletes the editor, as an owner does on its own initiative.
  void EndEditor() {
    std::unique_ptr<CWnd> e = std::move(editor);
    if (e) e->DestroyWindow();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const struct {
      UINT message;
      const char* name;
      bool ends;
    } kNotices[] = {
        {WM_UI_Check_KILL, "Check_KILL", true},
        {WM_UI_ColSel_KILL, "ColSel_KILL", true},
        {WM_UI_ColSel_SelChanged, "ColSel_SelChanged", false},
        {WM_UI_COMBO_KILL_FOCUS, "COMBO_KILL_FOCUS", true},
        {WM_UI_COMBO_VK_ESCAPE, "COMBO_VK_ESCAPE", true},
        {WM_UI_EDIT_KILL_FOCUS, "EDIT_KILL_FOCUS", true},
        {WM_UI_EDIT_VK_ESCAPE, "EDIT_VK_ESCAPE", true},
    };
    for (const auto& n : kNotices) {
      if (n.message != message) continue;
      notices.emplace_back(n.name);
      if (n.ends && endOnNotice) EndEditor();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The test dialog. Like the module's pages it turns Enter and Escape into
// nothing before the dialog manager sees them, so neither ends the dialog.
class TestDialog : public CDialog {
 public:
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
      msg->wParam = 0;
    return CDialog::PreTranslateMessage(msg);
  }
};

// Registers the test dialog, reads input from `input` and records the
// transcript. Every test's script must be read to its end.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    module_ = zcwin::RegisterResources(kRc, "", &error, "ui_test.rc");
    ASSERT_NE(module_, 0) << error;
    zchost::NewDrawing();
    zchost::SetTranscriptSink([this](std::string_view text) { transcript += text; });
    zchost::SetInputSource(&input);
    zchost::ResetInputExhausted();
  }
  void TearDown() override {
    EXPECT_EQ(input.Remaining(), 0u) << "script lines left unread";
    zcwin::ReleaseResources(module_);
    zchost::SetInputSource(nullptr);
    zchost::SetTranscriptSink({});
  }
  // Lines the next actions read as answers (the colour dialog's).
  void Answers(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) input.Add(line);
  }
  // Runs dialog action lines on the open dialog; each must succeed.
  void Act(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
      ASSERT_TRUE(zcwin::RunDialogAction(line)) << line << "\n" << transcript;
  }

  zchost::ScriptInput input;
  std::string transcript;

 private:
  int module_ = 0;
};

// The test dialog with its points grid bound.
class PointsGridTestBase : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(dialog_.Create(kDialog));
    ASSERT_TRUE(grid_.SubclassDlgItem(kGrid, &dialog_));
  }
  void TearDown() override {
    dialog_.DestroyWindow();
    ControlTest::TearDown();
  }
  // The grid's descriptions, as GetDescriptions gives them.
  std::vector<std::string> Descriptions() const {
    CStringArray list;
    grid_.GetDescriptions(list);
    std::vector<std::string> out;
    for (int i = 0; i < list.GetSize(); ++i) out.push_back(list[i]);
    return out;
  }

  TestDialog dialog_;
  UI_PtsList grid_;
};

}  // namespace ui_testing

#endif  // RIRUDIR_UI_UI_TEST_FIXTURE_H_
