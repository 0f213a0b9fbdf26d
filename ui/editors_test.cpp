#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/zcad.h"
#include "ui/check_box.h"
#include "ui/colour_button.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/notices.h"
#include "ui/numeric_edit.h"
#include "ui/ui_test_fixture.h"

namespace {

using namespace ui_testing;

TEST(NoticesTest, SevenNamesRegisteredInOrderWhenTheModuleLoads) {
  const struct {
    UINT number;
    const char* name;
  } notices[] = {
      {WM_UI_Check_KILL, "WM_UI_Check_KILL"},
      {WM_UI_ColSel_KILL, "WM_UI_ColSel_KILL"},
      {WM_UI_ColSel_SelChanged, "WM_UI_ColSel_SelChanged"},
      {WM_UI_COMBO_KILL_FOCUS, "WM_UI_COMBO_KILL_FOCUS"},
      {WM_UI_COMBO_VK_ESCAPE, "WM_UI_COMBO_VK_ESCAPE"},
      {WM_UI_EDIT_KILL_FOCUS, "WM_UI_EDIT_KILL_FOCUS"},
      {WM_UI_EDIT_VK_ESCAPE, "WM_UI_EDIT_VK_ESCAPE"},
  };
  for (size_t i = 0; i < std::size(notices); ++i) {
    // Registering a known name again returns its existing number, so the comparison does not
    // depend on fixed values.
    EXPECT_EQ(notices[i].number, RegisterWindowMessageA(notices[i].name)) << notices[i].name;
    // Order shows as consecutive numbers: WM_UI_EDIT_VK_ESCAPE, at index 6, must be the first
    // number plus 6.
    EXPECT_EQ(notices[i].number, notices[0].number + i) << notices[i].name;
  }
}

enum class Kind { kEdit, kNumeric, kCombo, kCheck, kColour };

// An editor of `kind` opened by `owner` as its child, as the grid and the
// tree open theirs: id 99, visible.
CWnd* OpenEditor(Kind kind, NoticeOwner& owner, CWnd* noticeTo) {
  const CRect r(0, 0, 100, 18);
  const DWORD child = WS_CHILD | WS_VISIBLE;
  std::unique_ptr<CWnd> editor;
  switch (kind) {
    case Kind::kEdit:
    case Kind::kNumeric: {
      // Both branches end up as a unique_ptr to UI_Edit, to which the numeric editor's pointer
      // converts, so one Create call serves both.
      auto e = kind == Kind::kEdit ? std::make_unique<UI_Edit>(noticeTo, "12.5")
                                   : std::make_unique<UI_DG_E_Numeric>(noticeTo, "12.5");
      if (!e->Create(child | WS_BORDER | ES_AUTOHSCROLL, r, &owner, kEditorId)) return nullptr;
      editor = std::move(e);
      break;
    }
    case Kind::kCombo: {
      auto c = std::make_unique<UI_Combo>(noticeTo, "b");
      if (!c->Create(child | CBS_DROPDOWN | WS_VSCROLL, r, &owner, kEditorId)) return nullptr;
      CStringArray choices;
      for (const char* t : {"a", "b", "c"}) choices.Add(t);
      c->FillChoices(&choices);
      editor = std::move(c);
      break;
    }
    case Kind::kCheck: {
      auto c = std::make_unique<UI_CheckBox>(noticeTo);
      if (!c->Create("", child | BS_CHECKBOX, CRect(0, 0, 15, 18), &owner, kEditorId))
        return nullptr;
      editor = std::move(c);
      break;
    }
    case Kind::kColour: {
      auto c = std::make_unique<UI_ColSel_btn>(noticeTo);
      if (!c->Create("", child | BS_OWNERDRAW, CRect(0, 0, 25, 18), &owner, kEditorId))
        return nullptr;
      // Differs from the 5 that a scenario picks, so a cancelled dialog can be told from a pick by
      // the colour left behind.
      c->colour = 7;
      editor = std::move(c);
      break;
    }
  }
  // The owner takes the object over; the raw pointer returned is good only until the owner ends
  // the editor.
  owner.editor = std::move(editor);
  return owner.editor.get();
}

class EditorsTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(dialog_.Create(kDialog));
    // The control ids are consecutive: owners_[0] is window 21 and owners_[4] is window 25.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(owners_[i].SubclassDlgItem(kOwner + i, &dialog_));
  }
  void TearDown() override {
    for (NoticeOwner& o : owners_) {
      // Ending a focused editor can itself raise a notice, so ending on notice is switched off
      // before EndEditor runs.
      o.endOnNotice = false;
      o.EndEditor();
    }
    // Comes after the loop, so that the editors end while their parent windows still exist.
    dialog_.DestroyWindow();
    ControlTest::TearDown();
  }

 public:
  // Mouse input is given in screen coordinates, so the centre is taken from the window rectangle
  // without converting it to a client area.
  static CPoint ScreenCentre(const CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    return r.CenterPoint();
  }

  TestDialog dialog_;
  NoticeOwner owners_[5];
};

// Every way an editor ends, through the input path: the notices its owner
// gets, at most one of each and none once the editor is gone.
TEST_F(EditorsTest, NoticeProtocol) {
  struct Scenario {
    const char* name;
    Kind kind;
    std::vector<std::string> answers;  // the colour dialog's
    std::vector<std::string> actions;
    std::function<void(EditorsTest&, CWnd*)> step;  // after the actions
    std::vector<std::string> notices;
  };
  // For editors still open after their actions, such as a combo that lost the focus without
  // sending a notice; it ignores the editor pointer.
  auto endByOwner = [](EditorsTest& t, CWnd*) { t.owners_[0].EndEditor(); };
  const Scenario scenarios[] = {
      {"edit: Enter", Kind::kEdit, {}, {"type 3", "key ENTER"}, nullptr, {"EDIT_KILL_FOCUS"}},
      {"edit: Escape", Kind::kEdit, {}, {"key ESC"}, nullptr, {"EDIT_VK_ESCAPE"}},
      {"edit: loss of focus", Kind::kEdit, {}, {"click 30"}, nullptr, {"EDIT_KILL_FOCUS"}},
      {"numeric: Enter", Kind::kNumeric, {}, {"key ENTER"}, nullptr, {"EDIT_KILL_FOCUS"}},
      {"numeric: Escape", Kind::kNumeric, {}, {"key ESC"}, nullptr, {"EDIT_VK_ESCAPE"}},
      // The owner ends the editor before opening another: the loss of focus
      // during the destruction still sends the one notice, from inside the
      // owner's own ending.
      {"edit: owner ends it first", Kind::kEdit, {}, {}, endByOwner, {"EDIT_KILL_FOCUS"}},
      {"combo: Enter", Kind::kCombo, {}, {"click 99", "key ENTER"}, nullptr, {"COMBO_KILL_FOCUS"}},
      {"combo: Tab", Kind::kCombo, {}, {"click 99", "key TAB"}, nullptr, {"COMBO_KILL_FOCUS"}},
      {"combo: Escape", Kind::kCombo, {}, {"click 99", "key ESC"}, nullptr, {"COMBO_VK_ESCAPE"}},
      {"combo: loss of focus sends nothing", Kind::kCombo, {}, {"click 99", "click 30"},
       endByOwner, {}},
      {"check: clicked, then loss of focus", Kind::kCheck, {}, {"click 99", "click 30"}, nullptr,
       {"Check_KILL"}},
      {"check: never focused, ended by its owner", Kind::kCheck, {}, {}, endByOwner, {}},
      {"colour: picked, then loss of focus", Kind::kColour, {"5"}, {"click 99", "click 30"},
       [](EditorsTest& t, CWnd* e) {
         // The editor still exists here although its pick has been reported, so its colour can be
         // read before the owner ends it. The later ending must add no second notice.
         EXPECT_EQ(static_cast<UI_ColSel_btn*>(e)->colour, 5);
         t.owners_[0].EndEditor();
       },
       {"ColSel_SelChanged"}},
      {"colour: dialog cancelled", Kind::kColour, {"ESC"}, {"click 99"},
       [](EditorsTest& t, CWnd* e) {
         // Cancelling keeps the initial 7, yet one ColSel_SelChanged is expected all the same.
         EXPECT_EQ(static_cast<UI_ColSel_btn*>(e)->colour, 7);
         t.owners_[0].EndEditor();
       },
       {"ColSel_SelChanged"}},
      // A press on the swatch released beside it is no click: the focus
      // stays, and its loss commits.
      {"colour: loss of focus without a pick", Kind::kColour, {}, {},
       [](EditorsTest& t, CWnd* e) {
         zcwin::InputMouse(WM_LBUTTONDOWN, ScreenCentre(e));
         zcwin::InputMouse(WM_LBUTTONUP, ScreenCentre(t.dialog_.GetDlgItem(kOther)));
         // A failed ASSERT_TRUE leaves only this lambda; the scenario loop carries on with its own
         // checks.
         ASSERT_TRUE(zcwin::RunDialogAction("click 30"));
       },
       {"ColSel_KILL"}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    NoticeOwner& owner = owners_[0];
    owner.notices.clear();
    owner.endOnNotice = true;
    CWnd* editor = OpenEditor(s.kind, owner, &owner);
    ASSERT_NE(editor, nullptr);
    // Taken before any input, because a closing notice destroys the editor object and the pointer
    // could no longer be asked for its handle.
    HWND window = editor->GetSafeHwnd();
    Answers(s.answers);
    Act(s.actions);
    // The pointer may already dangle here if a notice ended the editor, so a step may use it only
    // in scenarios whose actions leave the editor open.
    if (s.step) s.step(*this, editor);
    EXPECT_FALSE(::IsWindow(window));
    // Nothing more arrives once the editor is gone.
    Act({"click 30", "key ENTER", "key TAB", "key ESC", "click 22"});
    EXPECT_EQ(owner.notices, s.notices);
    // An answer left over would mean that the colour dialog opened less often than the scenario
    // planned.
    EXPECT_EQ(input.Remaining(), 0u);
  }
}

// The colour dialog of a real host takes the focus while it is open: the
// swatch's loss of focus then is no ending, and the pick's own notice is the
// one its owner gets (the stand-in dialog of the other tests never takes
// the focus, so they cannot tell).
TEST_F(EditorsTest, TheColourDialogTakingTheFocusSendsOnlyThePicksNotice) {
  // The answer is given by a dialog that has taken the focus first.
  class FocusTakingAnswer : public zchost::InputSource {
   public:
    explicit FocusTakingAnswer(CWnd* other) : other_(other) {}
    bool NextLine(std::string& line) override {
      if (answered_) return false;
      answered_ = true;
      other_->SetFocus();
      line = "5";
      return true;
    }

   private:
    CWnd* other_;
    bool answered_ = false;
  } answer(dialog_.GetDlgItem(kOther));
  NoticeOwner& owner = owners_[0];
  owner.notices.clear();
  CWnd* editor = OpenEditor(Kind::kColour, owner, &owner);
  ASSERT_NE(editor, nullptr);
  zchost::SetInputSource(&answer);
  Act({"click 99"});
  zchost::SetInputSource(&input);
  EXPECT_EQ(static_cast<UI_ColSel_btn*>(editor)->colour, 5);
  EXPECT_EQ(owner.notices, std::vector<std::string>{"ColSel_SelChanged"});
  owner.EndEditor();
}

TEST_F(EditorsTest, AnEditorWhoseOwnerIsGoneSendsNothingAndSetsItsFlag) {
  // Owned by window 25 but a child of window 21.
  NoticeOwner& parent = owners_[0];
  auto* edit = static_cast<UI_Edit*>(OpenEditor(Kind::kEdit, parent, &owners_[4]));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->owner, owners_[4].GetSafeHwnd());
  // The editor survives this because it is a child of the other window; only the target of its
  // notice is gone.
  owners_[4].DestroyWindow();
  Act({"key ENTER"});
  // The attempt counts even though nobody received it, so the flag also blocks the notice that the
  // loss of focus would raise when the parent ends the editor below.
  EXPECT_EQ(edit->notified, 1);
  EXPECT_TRUE(owners_[4].notices.empty());
  EXPECT_TRUE(parent.notices.empty());
  parent.EndEditor();
  EXPECT_TRUE(parent.notices.empty());
}

TEST_F(EditorsTest, TextEditorOpensWithItsTextSelectedTheFocusAndTheMouse) {
  NoticeOwner& owner = owners_[0];
  CFont big;
  big.CreatePointFont(120, "Arial");
  // Set before the editor opens, since the editor picks up its font while its window is being
  // created.
  owner.SetFont(&big);
  // Without owner the parent becomes the owner and lends its font.
  auto* edit = static_cast<UI_Edit*>(OpenEditor(Kind::kEdit, owner, nullptr));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->owner, owner.GetSafeHwnd());
  EXPECT_EQ(edit->GetFont()->GetSafeHandle(), big.GetSafeHandle());
  EXPECT_EQ(edit->GetWindowText(), "12.5");
  int start = -1, end = -1;
  edit->GetSel(start, end);
  EXPECT_EQ(start, 0);
  // The text "12.5" has four characters, so a selection from 0 to 4 covers all of it.
  EXPECT_EQ(end, 4);
  EXPECT_EQ(CWnd::GetFocus(), edit);
  EXPECT_EQ(CWnd::GetCapture(), edit);
  // Typing replaces the selection; Delete deletes text inside the editor;
  // the numeric editor takes any text as well.
  Act({"type 1e999x", "key HOME", "key DELETE"});
  EXPECT_EQ(edit->GetWindowText(), "e999x");
  owner.EndEditor();
  // The editor captured the mouse on opening, and its destruction has to give it back.
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(EditorsTest, ChoiceEditorGrowsByOneFieldPerChoiceUpToTen) {
  // Covers an empty list, one below the limit, the limit itself and one beyond it.
  for (int count : {0, 3, 10, 25}) {
    SCOPED_TRACE(count);
    UI_Combo combo(&owners_[0], "x");
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(4, 2, 104, 30),
                             &owners_[0], kEditorId));
    EXPECT_EQ(combo.GetWindowText(), "");  // a list-only combo shows no text it lacks
    CStringArray choices;
    for (int i = 0; i < count; ++i) choices.Add("c" + std::to_string(i));
    combo.FillChoices(&choices);
    // A null list must change nothing: the count and height checked below are still those of the
    // first call.
    combo.FillChoices(nullptr);
    CRect r;
    combo.GetWindowRect(&r);
    owners_[0].ScreenToClient(&r);
    EXPECT_EQ(r.TopLeft(), CPoint(4, 2));
    // The rectangle runs from 2 to 30, so the base height is 28. With 3 choices it grows by three
    // item heights, with 25 by ten, and with none it stays at 28.
    EXPECT_EQ(r.Height(), 28 + std::min(count, 10) * combo.GetItemHeight(-1));
    EXPECT_EQ(combo.GetCount(), count);
    EXPECT_NE(CWnd::GetFocus(), &combo);  // the choice editor does not take the focus
  }
  // In contrast to the list-only style above, this style has an edit part, so the initial text
  // shows although no choice matches it.
  UI_Combo typing(&owners_[0], "z");
  ASSERT_TRUE(typing.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 100, 30),
                            &owners_[0], kEditorId));
  EXPECT_EQ(typing.GetWindowText(), "z");
}

TEST_F(EditorsTest, CheckBoxTogglesOnlyByItsOwnClick) {
  auto* box = static_cast<UI_CheckBox*>(OpenEditor(Kind::kCheck, owners_[0], &owners_[0]));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetCheck(), BST_UNCHECKED);
  Act({"click 99"});
  EXPECT_EQ(box->GetCheck(), BST_CHECKED);
  // The key reaches the box because the click gave it the focus, and it toggles the box back just
  // as a second click would.
  Act({"key SPACE"});
  EXPECT_EQ(box->GetCheck(), BST_UNCHECKED);
  // The focus has not left the box, so neither toggle has been reported.
  EXPECT_TRUE(owners_[0].notices.empty());
}

// The bound colour button: colour 1 until set, picks without notices, and
// always drawn as a flat swatch of its colour.
TEST_F(EditorsTest, BoundColourButtonPicksWithoutNoticesAndShowsASwatch) {
  UI_ColSel_btn bound;
  EXPECT_EQ(bound.colour, 1);
  ASSERT_TRUE(bound.SubclassDlgItem(kColour, &dialog_));
  // Binding to a template control leaves the owner null, unlike UI_Edit, which adopts its parent
  // when created without one.
  EXPECT_EQ(bound.owner, nullptr);
  std::string svg = zcwin::SnapshotSvg(&dialog_);
  EXPECT_NE(svg.find("fill=\"#ff0000\""), std::string::npos) << svg;
  // One answer for each click below: the first picks colour 3, the second cancels and must leave 3
  // in place.
  Answers({"3", "ESC"});
  Act({"click 11"});
  EXPECT_EQ(bound.colour, 3);
  Act({"click 11"});
  EXPECT_EQ(bound.colour, 3);
  svg = zcwin::SnapshotSvg(&dialog_);
  EXPECT_NE(svg.find("fill=\"#00ff00\""), std::string::npos);
  // The red of colour 1 must be gone from the whole dialog, which shows that the swatch was
  // redrawn and not just added to.
  EXPECT_EQ(svg.find("fill=\"#ff0000\""), std::string::npos);
  for (NoticeOwner& o : owners_) EXPECT_TRUE(o.notices.empty());
  EXPECT_NE(transcript.find("Select color"), std::string::npos);
  // The button object is local while the dialog lives until TearDown, so the control must be
  // released before the object goes out of scope.
  bound.UnsubclassWindow();
}

TEST_F(EditorsTest, MoveToPlacesAndRepaintsAtOnce) {
  UI_ColSel_btn button(&owners_[0]);
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 10, 10),
                            &dialog_, kEditorId));
  button.colour = 5;
  // The arguments are the left, top, right and bottom edges, not a size: 40 to 65 and 50 to 68
  // make a button of 25 by 18.
  button.MoveTo(40, 50, 65, 68);
  CRect r;
  button.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, while the move was given in those of the dialog's
  // client area.
  dialog_.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(40, 50, 65, 68));
  EXPECT_NE(zcwin::SnapshotSvg(&dialog_).find("fill=\"#0000ff\""), std::string::npos);
}

}  // namespace
