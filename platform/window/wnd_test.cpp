// The window tree, focus and capture, destruction, default handling and
// posted input.
#include "platform/window/wnd.h"

#include <gtest/gtest.h>

#include "platform/window/window_testing.h"

namespace zcwin::testing {
namespace {

// An edit that reports its loss of focus to its parent, as the in-place
// editors do, and handles its own key presses after the built-in ones.
class ReportingEdit : public CEdit {
 public:
  // Borrowed, not owned. It must be set before the edit loses the focus or is destroyed, since
  // both handlers use it without a null check; the tests declare the vector first so that it
  // outlives the edit.
  std::vector<std::string>* log = nullptr;

 protected:
  void OnKillFocus(CWnd* next) {
    CEdit::OnKillFocus(next);
    log->push_back("kill focus");
  }
  void OnDestroy() {
    log->push_back("destroy");
    CEdit::OnDestroy();
  }
  void OnChar(UINT ch, UINT repeat, UINT flags) {
    if (ch == 'x') return;  // swallowed: the built-in typing never sees it
    CEdit::OnChar(ch, repeat, flags);
  }
  DECLARE_MESSAGE_MAP()
};
// Messages reach the handlers above through these entries; a handler without its entry would leave
// the message to CEdit.
BEGIN_MESSAGE_MAP(ReportingEdit, CEdit)
ON_WM_KILLFOCUS()
ON_WM_DESTROY()
ON_WM_CHAR()
END_MESSAGE_MAP()

// A flat swatch: the owner-draw face draws nothing and erasing the
// background fills it, as the colour button does.
class SwatchButton : public CButton {
 public:
  COLORREF colour = RGB(255, 0, 0);
  // Only counts the calls, so a test can tell whether the owner-draw face was ever asked for.
  void DrawItem(LPDRAWITEMSTRUCT) override { ++draws; }
  int draws = 0;

 protected:
  // Returning TRUE reports the background as erased, so no default erasing follows the fill.
  BOOL OnEraseBkgnd(CDC* dc) {
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, colour);
    return TRUE;
  }
  // Constructing the CPaintDC begins the paint, which triggers a pending erase and validates the
  // window. The body draws nothing more, so the fill is the whole picture.
  void OnPaint() { CPaintDC dc(this); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SwatchButton, CButton)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

class WndTest : public WindowTest {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so the tests may rely on the dialog and
  // its controls existing.
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(frame.Create(9001));
    frame.ShowWindow(SW_SHOW);
  }
  CDialog frame{9001};
};

TEST_F(WndTest, DestroyingTheFocusedEditReportsTheLossOfFocusFirst) {
  std::vector<std::string> log;
  auto edit = std::make_unique<ReportingEdit>();
  edit->log = &log;
  ASSERT_TRUE(
      edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(5, 5, 100, 25), &frame, 99));
  EXPECT_EQ(edit->GetFont()->GetSafeHandle(), frame.GetFont()->GetSafeHandle())
      << "a child takes its parent's font";
  edit->SetFocus();
  edit->SetCapture();
  // Counted after the edit was created, so the expected drop of one is the edit alone.
  int windows = WindowCount();
  ASSERT_TRUE(edit->DestroyWindow());
  EXPECT_EQ(log, (std::vector<std::string>{"kill focus", "destroy"}));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetFocus(), frame.m_hWnd) << "the focus went to the parent";
  EXPECT_EQ(WindowCount(), windows - 1);
  // The handle is cleared by DestroyWindow, so deleting the object afterwards has no window left
  // to destroy and the count must not drop a second time.
  EXPECT_EQ(edit->m_hWnd, nullptr);
  edit.reset();
  EXPECT_EQ(WindowCount(), windows - 1);
}

TEST_F(WndTest, HandlersRunBeforeOrInsteadOfTheBuiltInBehaviour) {
  std::vector<std::string> log;
  ReportingEdit edit;
  edit.log = &log;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                          CRect(5, 150, 100, 170), &frame, 77));
  edit.SetFocus();
  InputChar('a');
  InputChar('x');
  InputChar('b');
  EXPECT_EQ(edit.GetWindowText(), "ab");
  // A message posted as input goes through the pre-translation, here of the
  // dialog, which sees it first.
  edit.PostMessage(WM_CHAR, 'c', 1);
  // The posted character waits in the queue until it is pumped; the result is the one message
  // handled.
  EXPECT_EQ(PumpMessages(), 1);
  EXPECT_EQ(edit.GetWindowText(), "abc");
}

TEST_F(WndTest, TemporaryObjectsHaveTheClassOfTheirWindow) {
  struct Case {
    int id;
    const CRuntimeClass* cls;
  } cases[] = {{1001, RUNTIME_CLASS(CEdit)},
               {1004, RUNTIME_CLASS(CButton)},
               {1006, RUNTIME_CLASS(CComboBox)},
               {1008, RUNTIME_CLASS(CStatic)}};
  for (const Case& c : cases) {
    CWnd* item = frame.GetDlgItem(c.id);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsKindOf(c.cls)) << c.id;
    EXPECT_EQ(CWnd::FromHandle(item->m_hWnd), item) << "one object per window";
  }
  EXPECT_EQ(frame.GetDlgItem(4242), nullptr);
}

TEST_F(WndTest, GeometryConvertsBetweenClientAndScreen) {
  frame.MoveWindow(100, 50, 300, 211);
  CWnd* edit = frame.GetDlgItem(1001);
  CRect window;
  edit->GetWindowRect(&window);
  EXPECT_EQ(window, CRect(115, 66, 235, 89)) << "10,10 80x14 dialog units at 6x13 base units";
  CPoint p(3, 4);
  edit->ClientToScreen(&p);
  EXPECT_EQ(p, CPoint(118, 70));
  frame.ScreenToClient(&p);
  EXPECT_EQ(p, CPoint(18, 20));
  CRect dlu(10, 10, 90, 24);
  frame.MapDialogRect(&dlu);
  EXPECT_EQ(dlu, CRect(15, 16, 135, 39));
  // Widths are proportional, as the snapshot's face draws them at 11 px.
  EXPECT_EQ(TextWidth(nullptr, "żółw"), 25);
  EXPECT_EQ(TextWidth(nullptr, "iiii"), 13);
  EXPECT_EQ(TextWidth(nullptr, "WWWW"), 44);
  EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
}

TEST_F(WndTest, HiddenAndDisabledWindowsTakeNoClicks) {
  auto* check = static_cast<CButton*>(frame.GetDlgItem(1004));
  CRect r;
  check->GetWindowRect(&r);
  check->EnableWindow(FALSE);
  InputMouse(WM_LBUTTONDOWN, r.CenterPoint());
  InputMouse(WM_LBUTTONUP, r.CenterPoint());
  EXPECT_EQ(check->GetCheck(), 0);
  EXPECT_FALSE(RunDialogAction("click 1004"));
  // Enabled again before hiding, so the next refusal can come only from the window being hidden.
  check->EnableWindow(TRUE);
  check->ShowWindow(SW_HIDE);
  EXPECT_FALSE(RunDialogAction("click 1004"));
  EXPECT_NE(transcript.find("control 1004 is hidden"), std::string::npos) << transcript;
  check->ShowWindow(SW_SHOW);
  EXPECT_TRUE(RunDialogAction("click 1004"));
  // A click toggles the box, so 1 also shows that neither refused click changed it.
  EXPECT_EQ(check->GetCheck(), 1);
}

}  // namespace
}  // namespace zcwin::testing

namespace zcwin::testing {
namespace {

TEST_F(WndTest, SnapshotsShowWhatWindowsPaint) {
  SwatchButton swatch;
  ASSERT_TRUE(swatch.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(200, 150, 240, 170),
                            &frame, 8097));
  std::string svg = SnapshotSvg(&frame);
  EXPECT_NE(svg.find("<g transform=\"translate(0,24)\">"), std::string::npos)
      << "the client area under the caption bar";
  EXPECT_NE(svg.find("<rect x=\"200\" y=\"150\" width=\"40\" height=\"20\" fill=\"#ff0000\""),
            std::string::npos)
      << svg;
  swatch.colour = RGB(0, 0, 255);
  // The colour is drawn while erasing, hence RDW_ERASE; RDW_UPDATENOW paints before the call
  // returns, so the snapshot needs no pumping.
  swatch.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  svg = SnapshotSvg(&frame);
  EXPECT_EQ(svg.find("#ff0000"), std::string::npos) << "a redraw replaces the earlier picture";
  EXPECT_NE(svg.find("#0000ff"), std::string::npos);
  EXPECT_EQ(swatch.draws, 0) << "the button answers its paints itself, so its face is never drawn";
}

}  // namespace
}  // namespace zcwin::testing

namespace zcwin::testing {
namespace {

// A window that answers every message it gets by sending it to itself again.
class EchoWnd : public CWnd {
 public:
  int calls = 0;

 protected:
  // Each level adds one to the result of the level below, and the dropped message at the bottom
  // gives 0. Cut off after three calls, the results would be 1, 2 and 3, so the outermost result
  // equals the number of calls.
  LRESULT OnEcho(WPARAM, LPARAM) {
    ++calls;
    return SendMessage(WM_APP + 1) + 1;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(EchoWnd, CWnd)
ON_MESSAGE(WM_APP + 1, OnEcho)
END_MESSAGE_MAP()

TEST_F(WndTest, MessagesThatEchoForEverAreCutOff) {
  EchoWnd echo;
  ASSERT_TRUE(echo.Create("echo", "", WS_CHILD, CRect(0, 0, 1, 1), &frame, 5));
  // The macro takes calls by reference and compares after the send has finished, so it sees the
  // final count.
  EXPECT_EQ(echo.SendMessage(WM_APP + 1), echo.calls);
  EXPECT_GT(echo.calls, 100);
  EXPECT_LT(echo.calls, 1000);
  EXPECT_NE(transcript.find("messages nested too deep"), std::string::npos);
  // Both are reset, or the old count would spoil the comparison and the old report would satisfy
  // the search.
  echo.calls = 0;
  transcript.clear();
  EXPECT_EQ(echo.SendMessage(WM_APP + 1), echo.calls) << "the next message runs normally again";
  EXPECT_NE(transcript.find("messages nested too deep"), std::string::npos)
      << "and is reported again";
}

// At the bottom of the recursion it sends twice: both are dropped.
class TwiceAtTheBottomWnd : public CWnd {
 public:
  int dropped = 0;

 protected:
  LRESULT OnEcho(WPARAM, LPARAM) {
    // A handled message returns 1, so every level above the deepest leaves here; only the deepest
    // one sees 0 and goes on.
    if (SendMessage(WM_APP + 2) != 0) return 1;
    // The message just sent was dropped (0): send one more, dropped too.
    dropped += 1 + (SendMessage(WM_APP + 2) == 0 ? 1 : 0);
    return 1;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TwiceAtTheBottomWnd, CWnd)
ON_MESSAGE(WM_APP + 2, OnEcho)
END_MESSAGE_MAP()

TEST_F(WndTest, MessagesNestedTooDeepAreReportedOncePerOverflow) {
  TwiceAtTheBottomWnd echo;
  ASSERT_TRUE(echo.Create("echo", "", WS_CHILD, CRect(0, 0, 1, 1), &frame, 6));
  echo.SendMessage(WM_APP + 2);
  // Proves that two messages were dropped in one overflow, without which the single report checked
  // below would mean nothing.
  ASSERT_EQ(echo.dropped, 2);
  std::size_t first = transcript.find("messages nested too deep");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(transcript.find("messages nested too deep", first + 1), std::string::npos)
      << transcript;
}

}  // namespace
}  // namespace zcwin::testing

namespace zcwin::testing {
namespace {

// An in-place editor holds the mouse from its creation; a press beside it
// still reaches the window under the point and the editor loses the focus.
TEST_F(WndTest, APressBesideACapturingEditReachesWhatWasPressed) {
  std::vector<std::string> log;
  ReportingEdit edit;
  edit.log = &log;
  ASSERT_TRUE(
      edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(5, 150, 100, 170), &frame, 99));
  edit.SetFocus();
  edit.SetCapture();
  ASSERT_TRUE(RunDialogAction("clickat 99 10 5"));
  EXPECT_EQ(GetCapture(), nullptr) << "a press inside ends with the button's release";
  // The click inside released the capture, so it is taken again for the press outside.
  edit.SetCapture();
  ASSERT_TRUE(RunDialogAction("click 1004"));
  EXPECT_EQ(static_cast<CButton*>(frame.GetDlgItem(1004))->GetCheck(), 1);
  // One entry only: the click inside kept the focus, and the edit is not destroyed yet.
  EXPECT_EQ(log, (std::vector<std::string>{"kill focus"}));
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace zcwin::testing
