// Dialogs run modally from a script: the dialog manager's keys and the
// pre-translation that filters them, data exchange, errors raised in
// handlers, message maps with reflection and registered messages, and the
// hand-over to the drawing editor.
#include "platform/window/dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/host/test_folder.h"
#include "platform/window/window_testing.h"

namespace zcwin::testing {
namespace {

// Drives dialogs through the public window classes and checks what a user or handler would
// observe. Most tests queue input lines with Script, run DoModal, and then compare the returned
// code, the dialog's members, its recorded events and the transcript; others use a modeless Create
// and call UpdateData or SendMessage directly. PlainDlg is the common subject, and small derived
// classes add one behaviour each, such as reflection or a child page. The scripts spell control
// ids as plain numbers (1010 for IDC_ACTION, 1 for IDOK, 2 for IDCANCEL), so a changed id must be
// changed in the scripts too.
enum {
  IDD_PLAIN = 9001,
  IDD_CONTROLS = 9002,
  IDD_PAGE = 9003,
  IDC_TEXT = 1001,
  IDC_NUMBER = 1002,
  IDC_REAL = 1003,
  IDC_CHECK = 1004,
  IDC_COMBO = 1006,
  IDC_EDITCOMBO = 1007,
  IDC_ACTION = 1010,
  IDC_TAB = 1022,
};

// The message map and the tests share this number. Registering the same name again must give the
// same value, which a test below checks.
UINT g_probe = RegisterWindowMessageA("WM_UI_TEST_PROBE");

// The plain dialog; with `filterKeys` its PreTranslateMessage replaces the
// key codes of Enter and Escape by 0, as the chart dialog's pages do.
class PlainDlg : public CZdUiDialog {
 public:
  explicit PlainDlg(bool filterKeys = false) : CZdUiDialog(IDD_PLAIN), filterKeys_(filterKeys) {}

  // The non-number test counts on 7 and 2.5: a member still holding its default there means its
  // control was not read.
  std::string text = "początek";
  int number = 7;
  double real = 2.5;
  int check = 1;
  int comboIndex = 1;
  std::vector<std::string> events;
  // What the action button does: "" records a click, "archive" raises an
  // archive error half way, "editor" hands over to the editor and reads a
  // point prompt's answer.
  std::string action;

  BOOL PreTranslateMessage(MSG* msg) override {
    // The key is changed in place, not swallowed, so the message goes on with code 0. The dialog
    // manager then sees neither Enter nor Escape, and InputKey makes no character because the code
    // no longer matches the key it sent.
    if (filterKeys_ && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
      msg->wParam = 0;
    }
    return CZdUiDialog::PreTranslateMessage(msg);
  }

 protected:
  // The entries go in before the base call, so that index 1, the default comboIndex, exists by the
  // time the members are written to the controls.
  BOOL OnInitDialog() override {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO));
    for (const char* t : {"zero", "jeden", "dwa"}) combo->AddString(t);
    CZdUiDialog::OnInitDialog();
    return TRUE;
  }
  // The order matters to the tests: a failed exchange leaves at the bad control, so with a bad
  // number the text has been read, while the real, the check box and the combo box have not.
  void DoDataExchange(CDataExchange* dx) override {
    CZdUiDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_TEXT, text);
    DDX_Text(dx, IDC_NUMBER, number);
    DDX_Text(dx, IDC_REAL, real);
    DDX_Check(dx, IDC_CHECK, check);
    DDX_CBIndex(dx, IDC_COMBO, comboIndex);
  }
  void OnAction() {
    if (action == "archive") {
      events.push_back("before");
      // The throw leaves the handler here, so "before" is the one event a click records in this
      // mode.
      AfxThrowArchiveException(CArchiveException::endOfFile, "profil.swc");
    }
    if (action == "editor") {
      BeginEditorCommand();
      events.push_back(IsWindowVisible() ? "visible" : "hidden");
      events.push_back(GetFocus() == nullptr ? "no focus" : "focus");
      std::string answer;
      // Takes the next script line straight from the input source, ahead of the modal loop, which
      // is still waiting for this handler to return.
      zchost::ReadInputLine(answer);
      events.push_back("editor read " + answer);
      CompleteEditorCommand(TRUE);
      events.push_back(IsWindowVisible() ? "visible" : "hidden");
      events.push_back(GetFocus() == GetDlgItem(IDC_ACTION) ? "focus back" : "focus lost");
      return;
    }
    events.push_back("action");
  }
  LRESULT OnProbe(WPARAM wParam, LPARAM lParam) {
    events.push_back("probe " + std::to_string(wParam) + " " + std::to_string(lParam));
    // Any value but 0 would do; 0 is what the test expects from a message without a handler.
    return 42;
  }
  DECLARE_MESSAGE_MAP()

 private:
  bool filterKeys_;
};

BEGIN_MESSAGE_MAP(PlainDlg, CZdUiDialog)
ON_BN_CLICKED(IDC_ACTION, OnAction)
ON_REGISTERED_MESSAGE(g_probe, OnProbe)
END_MESSAGE_MAP()

using DialogTest = WindowTest;

struct KeyCase {
  const char* name;
  bool filter;
  std::vector<std::string> script;
  INT_PTR result;
  // True when the script ran out before a line closed the dialog.
  bool exhausted;
  size_t actions;  // clicks of the action button
};

TEST_F(DialogTest, EnterAndEscapeCloseOnlyWithoutTheKeyFilter) {
  // In the third case the click presses the button once and focuses it, Enter presses it again,
  // and Escape cancels: two actions. With the filter the same Enter does nothing, so the count
  // stays 1 and "click 2" has to close the dialog. A filtered Escape closes nothing either, even
  // the one sent at the end of input, so that case ends through WM_CLOSE.
  const KeyCase cases[] = {
      {"enter presses the default button", false, {"key ENTER"}, IDOK, false, 0},
      {"escape cancels", false, {"key ESC"}, IDCANCEL, false, 0},
      {"enter on a focused button presses it",
       false,
       {"click 1010", "key ENTER", "key ESC"},
       IDCANCEL,
       false,
       2},
      {"filtered keys close nothing", true, {"key ENTER", "key ESC", "click 1"}, IDOK, false, 0},
      {"filtered keys on a focused button",
       true,
       {"click 1010", "key ENTER", "click 2"},
       IDCANCEL,
       false,
       1},
      {"filtered dialog at the end of input", true, {"key ESC"}, IDCANCEL, true, 0},
      {"end of input without a filter", false, {"dump"}, IDCANCEL, true, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the mark a previous case may have left, since each case checks it afresh.
    zchost::ResetInputExhausted();
    Script(c.script);
    PlainDlg dlg(c.filter);
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(zchost::InputExhausted(), c.exhausted);
    EXPECT_EQ(dlg.events.size(), c.actions);
    EXPECT_FALSE(IsWindow(dlg.m_hWnd));
  }
}

// A dialog that refuses to close by Escape and by its close box still ends
// when the script runs out, so no script can leave it waiting.
class StubbornDlg : public CDialog {
 public:
  StubbornDlg() : CDialog(IDD_PLAIN) {}
  // The base is not called, so nothing here ends the modal loop.
  void OnCancel() override { ++cancels; }
  int cancels = 0;
};

TEST_F(DialogTest, EndOfInputEndsEvenADialogThatRefusesToClose) {
  StubbornDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // No line is queued, so the end of input comes first: Escape reaches OnCancel as IDCANCEL,
  // WM_CLOSE reaches it a second time, and then the loop ends by itself with IDCANCEL.
  EXPECT_EQ(dlg.cancels, 2) << "Escape and the close box were both tried";
}

TEST_F(DialogTest, DataExchangeRunsBothWaysForEveryKind) {
  // CTRL+A selects the old text so that typing replaces it instead of adding to it. The click on
  // 1004 turns the check box from 1 to 0, and "click 1" presses OK, which reads the controls back.
  Script({"click 1001", "key CTRL+A", "type nowy tekst", "click 1002", "key CTRL+A", "type 123",
          "click 1003", "key CTRL+A", "type -0.125", "click 1004", "select 1006 2", "click 1"});
  PlainDlg dlg;
  // Each starting value differs from the one expected at the end, so a member that was not read
  // back fails the test.
  dlg.text = "zażółć";
  dlg.number = -5;
  dlg.real = 1e-7;
  dlg.check = 1;
  dlg.comboIndex = 1;
  ASSERT_EQ(dlg.DoModal(), IDOK) << transcript;
  EXPECT_EQ(dlg.text, "nowy tekst");
  EXPECT_EQ(dlg.number, 123);
  EXPECT_DOUBLE_EQ(dlg.real, -0.125);
  EXPECT_EQ(dlg.check, 0);
  EXPECT_EQ(dlg.comboIndex, 2);
}

TEST_F(DialogTest, ValuesReachTheControlsAsTexts) {
  // Fifteen significant digits keep 0.1 as "0.1", where seventeen would give 0.10000000000000001.
  // The same format writes 1e-7 with a two-digit exponent, and 2147483647 is the largest int.
  struct Case {
    int number;
    double real;
    const char* numberText;
    const char* realText;
  } cases[] = {
      {-5, 1e-7, "-5", "1e-07"}, {0, 2.5, "0", "2.5"}, {2147483647, 0.1, "2147483647", "0.1"}};
  for (const Case& c : cases) {
    PlainDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_PLAIN));
    dlg.number = c.number;
    dlg.real = c.real;
    dlg.check = 0;
    // Index -1 stands for no selection and must come back as such from GetCurSel.
    dlg.comboIndex = -1;
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_NUMBER), c.numberText);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_REAL), c.realText);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHECK), 0u);
    EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(IDC_COMBO))->GetCurSel(), -1);
  }
}

TEST_F(DialogTest, ANonNumberStopsTheExchangeAtItsControl) {
  // A bad integer leaves both members at 7 and 2.5. A bad real comes after the integer in the
  // exchange, so number has already become 8 while real keeps 2.5. 99999999999 has digits only but
  // does not fit an int, and counts as no number.
  struct Case {
    const char* name;
    const char* number;
    const char* real;
    const char* message;
    int numberAfter;
    double realAfter;
  } cases[] = {
      {"letters in the integer", "12x", "3.5", "Wpisz liczbę całkowitą.", 7, 2.5},
      {"integer beyond int", "99999999999", "3.5", "Wpisz liczbę całkowitą.", 7, 2.5},
      {"comma in the real", "8", "3,5", "Wpisz liczbę.", 8, 2.5},
      {"empty real", "8", "", "Wpisz liczbę.", 8, 2.5},
      {"blanks around numbers are fine", " 8 ", " 3.5 ", nullptr, 8, 3.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    transcript.clear();
    PlainDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_PLAIN));
    dlg.SetDlgItemText(IDC_TEXT, "tekst");
    dlg.SetDlgItemText(IDC_NUMBER, c.number);
    dlg.SetDlgItemText(IDC_REAL, c.real);
    // A check box cannot yield 5, so finding it afterwards proves that the exchange stopped before
    // this control.
    dlg.check = 5;
    // The message box takes its answer from the same input as the dialog. The line is queued just
    // for the cases that show a box.
    if (c.message != nullptr) Script({"OK"});
    EXPECT_EQ(dlg.UpdateData(TRUE), c.message == nullptr);
    EXPECT_EQ(dlg.text, "tekst") << "the controls before the bad one were read";
    EXPECT_EQ(dlg.number, c.numberAfter);
    EXPECT_DOUBLE_EQ(dlg.real, c.realAfter);
    if (c.message == nullptr) continue;
    EXPECT_EQ(dlg.check, 5) << "the controls after the bad one were not read";
    EXPECT_NE(transcript.find(c.message), std::string::npos) << transcript;
    // An untouched 7 means the integer stopped the exchange; otherwise it was the real. That
    // control must hold the focus.
    int bad = c.numberAfter == 7 ? IDC_NUMBER : IDC_REAL;
    EXPECT_EQ(GetFocus(), dlg.GetDlgItem(bad)->m_hWnd);
  }
}

TEST_F(DialogTest, AnArchiveErrorInAHandlerShowsTheErrorBoxAndTheDialogGoesOn) {
  // Each click raises the error and the "OK" after it answers the error box. The second round
  // shows that the dialog still takes actions after the first error.
  Script({"click 1010", "OK", "click 1010", "OK", "click 1"});
  PlainDlg dlg;
  dlg.action = "archive";
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"before", "before"}));
  size_t first = transcript.find("profil.swc");
  ASSERT_NE(first, std::string::npos) << transcript;
  // Searching from the file name onwards ties the button prompt to this error's box.
  EXPECT_NE(transcript.find("{OK*}", first), std::string::npos);
}

TEST_F(DialogTest, RegisteredMessagesAreUniqueAndReachTheOwnerAtOnce) {
  UINT again = RegisterWindowMessageA("WM_UI_TEST_PROBE");
  UINT other = RegisterWindowMessageA("WM_UI_TEST_OTHER");
  EXPECT_EQ(again, g_probe);
  EXPECT_NE(other, g_probe);
  // Win32 gives registered messages the numbers from 0xC000 to 0xFFFF, clear of WM_USER and WM_APP
  // messages.
  EXPECT_GE(g_probe, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
  PlainDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_PLAIN));
  EXPECT_EQ(dlg.SendMessage(g_probe, 0, 0), 42);
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"probe 0 0"}))
      << "the handler ran before SendMessage returned";
  EXPECT_EQ(dlg.SendMessage(other, 0, 0), 0) << "an unmapped registered message is not handled";
  // A posted message waits in the queue: the event count stays 1 until PumpMessages delivers it
  // and reports one message.
  dlg.PostMessage(g_probe, 1, 2);
  EXPECT_EQ(dlg.events.size(), 1u);
  EXPECT_EQ(PumpMessages(), 1);
  EXPECT_EQ(dlg.events.back(), "probe 1 2");
}

TEST_F(DialogTest, BeginEditorCommandHandsTheInputToTheEditor) {
  // The handler reads "5,5" itself. Had the modal loop read it, the transcript would call it no
  // dialog action, which the last check rules out. "key ESC" then shows that the loop is reading
  // again.
  Script({"click 1010", "5,5", "key ESC"});
  PlainDlg dlg;
  dlg.action = "editor";
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.events, (std::vector<std::string>{"hidden", "no focus", "editor read 5,5",
                                                  "visible", "focus back"}));
  EXPECT_EQ(transcript.find("not a dialog action"), std::string::npos) << transcript;
}

TEST_F(DialogTest, ALineThatIsNoActionIsReportedAndSkipped) {
  // The bad lines fail in different ways: an unknown verb, a missing argument, a row that is no
  // number and an unknown key. The final Enter still closes with IDOK, so none of them ended the
  // dialog or used up a later line.
  Script(
      {"frobnicate 3", "click", "cell 1001 x 1", "key NOSUCHKEY", "; a comment", "", "key ENTER"});
  PlainDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_NE(transcript.find("dialog 9001: not a dialog action: frobnicate 3"), std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("'click' takes 1 argument"), std::string::npos);
  EXPECT_NE(transcript.find("cell needs numbers"), std::string::npos);
  EXPECT_NE(transcript.find("unknown key 'NOSUCHKEY'"), std::string::npos);
}

// A button and a tab control that handle their own notifications.
class SelfClickButton : public CButton {
 public:
  int clicks = 0;

 protected:
  // Reflection offers the click to the button before its parent. Since this handler takes it, the
  // parent's own entry for the same id does not run.
  void OnClicked() { ++clicks; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SelfClickButton, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class SelfTab : public CTabCtrl {
 public:
  int changes = 0;

 protected:
  void OnChange(NMHDR*, LRESULT* result) {
    ++changes;
    *result = 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SelfTab, CTabCtrl)
ON_NOTIFY_REFLECT(TCN_SELCHANGE, OnChange)
END_MESSAGE_MAP()

// A combo box that fills itself when it is bound.
class SelfFillingCombo : public CComboBox {
 protected:
  // Runs while DDX_Control binds the object, when the window handle is already attached, so
  // AddString and SetCurSel reach the real control.
  void PreSubclassWindow() override {
    for (const char* t : {"0", "0.0", "0.00"}) AddString(t);
    SetCurSel(0);
    CComboBox::PreSubclassWindow();
  }
};

class BindingDlg : public PlainDlg {
 public:
  SelfClickButton button;
  SelfFillingCombo combo;
  int parentClicks = 0;

 protected:
  // The exchange runs again with each UpdateData, but DDX_Control binds once, so the combo box is
  // not filled twice.
  void DoDataExchange(CDataExchange* dx) override {
    PlainDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ACTION, button);
    DDX_Control(dx, IDC_EDITCOMBO, combo);
  }
  // Maps the same id as the button's reflected handler. Its count must stay 0, or the notification
  // was not taken by the button.
  void OnParentClick() { ++parentClicks; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(BindingDlg, PlainDlg)
ON_BN_CLICKED(IDC_ACTION, OnParentClick)
END_MESSAGE_MAP()

TEST_F(DialogTest, NotificationsAreReflectedToControlsThatHandleThem) {
  Script({"click 1010", "click 1010", "select 1007 2", "key ESC"});
  BindingDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.combo.m_hWnd, nullptr);
  // Each action after its prompt, and no complaint between them: the bound
  // combo filled itself, so entry 2 was there to select.
  EXPECT_EQ(transcript,
            "\nDialog 9001: click 1010\nDialog 9001: click 1010\nDialog 9001: select 1007 2"
            "\nDialog 9001: key ESC");
  EXPECT_EQ(dlg.button.clicks, 2);
  EXPECT_EQ(dlg.parentClicks, 0);
  EXPECT_EQ(dlg.button.m_hWnd, nullptr) << "the binding ends with the window";

  CDialog controls(IDD_CONTROLS);
  ASSERT_TRUE(controls.Create(IDD_CONTROLS));
  // No modal dialog is running here, so InputRoot falls back to a visible top-level window.
  // Hidden, the dialog would get no mouse input.
  controls.ShowWindow(SW_SHOW);
  SelfTab tab;
  ASSERT_TRUE(tab.SubclassDlgItem(IDC_TAB, &controls));
  tab.InsertItem(0, "a");
  tab.InsertItem(1, "b");
  // Index 1 is the second item, so the selection really moves and one TCN_SELCHANGE is due.
  ASSERT_TRUE(RunDialogAction("tab 1022 1"));
  EXPECT_EQ(tab.changes, 1);
}

// A page made from a child template inside a dialog: its controls take
// part in the dialog's tab order and its buttons notify the page.
class PageDlg : public CDialog {
 public:
  PageDlg() : CDialog(IDD_PAGE) {}
  int clicks = 0;

 protected:
  void OnAction() { ++clicks; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PageDlg, CDialog)
ON_BN_CLICKED(IDC_ACTION, OnAction)
END_MESSAGE_MAP()

class HostDlg : public CDialog {
 public:
  HostDlg() : CDialog(IDD_CONTROLS) {}
  PageDlg page;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The tab control, not the dialog, is the parent, which puts the page one level deeper in the
    // window tree. The base call comes first, and the page is a member so that it outlives its
    // window.
    page.Create(IDD_PAGE, GetDlgItem(IDC_TAB));
    page.ShowWindow(SW_SHOW);
    return TRUE;
  }
};

TEST_F(DialogTest, ChildPagesLiveInsideTheirParent) {
  zchost::testing::TestFolder folder;
  std::string svg = folder.File("page_action.svg");
  // Ids 1010 and 1001 belong to the page's controls, so the script also shows that ids are found
  // below the tab control.
  Script({"click 1010", "click 1001", "type abc", "dump", "snapshot " + svg, "key ESC"});
  HostDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.page.clicks, 1);
  // The dump shows the page inside the tab control with the typed text.
  EXPECT_NE(transcript.find("  tab 1022 \"\""), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("    page 0 \"\" [3,33 210x58] template=9003"), std::string::npos)
      << transcript;
  // Indentation grows by two blanks a level: tab, page, edit. The selection 3-3 is the bare caret
  // after the three typed letters.
  EXPECT_NE(transcript.find("      edit 1001 \"abc\" [6,7 90x22] focus sel=3-3"), std::string::npos)
      << transcript;
  // The snapshot was written while the dialog was open, so its file can be read after DoModal has
  // returned.
  std::ifstream in(svg);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_NE(content.str().find(">Na stronie</text>"), std::string::npos);
  EXPECT_NE(content.str().find(">abc</text>"), std::string::npos);
  EXPECT_EQ(dlg.page.m_hWnd, nullptr) << "the page went with the dialog";
}

}  // namespace
}  // namespace zcwin::testing
