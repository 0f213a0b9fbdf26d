#include "ui/tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/input.h"
#include "platform/host/zcad.h"
#include "ui/check_box.h"
#include "ui/combo.h"
#include "ui/edit.h"

namespace {

constexpr char kRc[] = R"(
100 DIALOGEX 0, 0, 200, 150
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL         "",10,"SysTreeView32",TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_BORDER | WS_TABSTOP,5,5,150,120
    PUSHBUTTON      "Inny",30,160,5,35,14
END
STRINGTABLE
BEGIN
    1013 "Tak"
    1014 "Nie"
    50 "Grupa"
END
)";

class TreeTest : public ::testing::Test {
 protected:
  // The order matters: the dialog template and string 50 come from the registered script, and
  // AddItem returns null until the tree is bound to its window.
  void SetUp() override {
    std::string error;
    module_ = zcwin::RegisterResources(kRc, "", &error, "tree_test.rc");
    ASSERT_NE(module_, 0) << error;
    zchost::NewDrawing();
    zchost::SetInputSource(&input_);
    ASSERT_TRUE(dialog_.Create(100));
    ASSERT_TRUE(tree_.SubclassDlgItem(10, &dialog_));
    group_ = tree_.AddItem(50u);
    text_ = tree_.AddItem("Jednostka:2.5", group_);
    tree_.MakeTextItem(text_);
    // The text ends in the colon because MakeCheckItem appends only the word: "Rysuj:" with state
    // 1 becomes "Rysuj:Tak".
    check_ = tree_.AddItem("Rysuj:", group_);
    tree_.MakeCheckItem(check_, 1);
    CStringArray choices;
    choices.Add("a");
    choices.Add("b");
    choice_ = tree_.AddItem("Wybór:b", group_);
    tree_.MakeChoiceItem(choice_, choices, "Wybór:b", 0);
    tree_.Expand(group_, TVE_EXPAND);
  }
  // The input source is reset while input_ still exists, because the host was given its address.
  void TearDown() override {
    dialog_.DestroyWindow();
    zchost::SetInputSource(nullptr);
    zcwin::ReleaseResources(module_);
  }
  // A failed ASSERT leaves only this helper, not the calling test, so the remaining lines are
  // skipped but the test goes on.
  void Act(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) ASSERT_TRUE(zcwin::RunDialogAction(line)) << line;
  }

  zchost::ScriptInput input_;
  CDialog dialog_;
  UI_Tree tree_;
  HTREEITEM group_ = nullptr, text_ = nullptr, check_ = nullptr, choice_ = nullptr;

 private:
  int module_ = 0;
};

TEST_F(TreeTest, ItemsCarryRecordsOfTheirKind) {
  EXPECT_EQ(tree_.GetItemText(group_), "Grupa");
  EXPECT_EQ(tree_.GetItemText(check_), "Rysuj:Tak");
  const TreeItemData* group = tree_.ItemData(group_);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->typingAllowed, 1);
  EXPECT_EQ(group->isText + group->isChoice + group->isCheck + group->isColour, 0);
  EXPECT_EQ(tree_.ItemData(check_)->checkState, 1);
  EXPECT_EQ(tree_.ItemData(choice_)->typingAllowed, 0);
  // An item inserted past AddItem has no record and opens nothing.
  HTREEITEM plain = tree_.InsertItem("Obce:1", group_);
  EXPECT_EQ(tree_.ItemData(plain), nullptr);
  tree_.MakeTextItem(plain);
  EXPECT_EQ(tree_.StartEdit(plain), nullptr);
  EXPECT_EQ(tree_.StartEdit(group_), nullptr);
  // The handle 0x7 is no item of the tree; such a parent yields null instead of a new top-level
  // item.
  EXPECT_EQ(tree_.AddItem("x", reinterpret_cast<HTREEITEM>(0x7)), nullptr);
}

TEST_F(TreeTest, ListOnlyChoiceAndEditorsThatEndWithTheirItem) {
  Act({"item 10 3"});
  UI_Combo* combo = tree_.ChoiceEditor();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetStyle() & CBS_TYPEMASK, static_cast<DWORD>(CBS_DROPDOWNLIST));
  EXPECT_EQ(combo->GetCurSel(), 1);
  // While the editor is open the item shows its caption alone; the value "b" is held by the combo
  // as selection 1.
  EXPECT_EQ(tree_.GetItemText(choice_), "Wybór");
  // The edited item goes: its editor closes, its record is freed, nothing
  // is written anywhere.
  tree_.DeleteItem(choice_);
  EXPECT_EQ(tree_.ChoiceEditor(), nullptr);
  EXPECT_EQ(tree_.EditedItem(), nullptr);
  EXPECT_EQ(tree_.ItemData(choice_), nullptr);
  tree_.FinishEdits();
  EXPECT_EQ(tree_.GetItemText(text_), "Jednostka:2.5");
}

TEST_F(TreeTest, CheckBoxThatNeverHadTheFocusIsCommittedByTheNextPress) {
  Act({"item 10 2"});
  ASSERT_NE(tree_.CheckEditor(), nullptr);
  // The focus moves elsewhere: a box that never had it stays open.
  Act({"click 30"});
  EXPECT_NE(tree_.CheckEditor(), nullptr);
  Act({"item 10 1"});
  EXPECT_EQ(tree_.CheckEditor(), nullptr);
  // Opening the text editor committed the check box first, and its unchanged state 1 restores
  // "Tak".
  EXPECT_EQ(tree_.GetItemText(check_), "Rysuj:Tak");
  ASSERT_NE(tree_.TextEditor(), nullptr);
  EXPECT_EQ(tree_.TextEditor()->GetWindowText(), "2.5");
  // The text editor has the focus: a press elsewhere commits it by its own
  // notice.
  Act({"type 4", "click 30"});
  EXPECT_EQ(tree_.TextEditor(), nullptr);
  // The typed 4 replaces the whole "2.5" instead of extending it.
  EXPECT_EQ(tree_.GetItemText(text_), "Jednostka:4");
}

// The wheel over the tree, or a press on its scroll bar, commits the open
// editor before the rows move, so that no editor is left over another item.
TEST_F(TreeTest, ScrollingCommitsTheOpenEditor) {
  for (int i = 0; i < 30; ++i) tree_.AddItem("Wiersz " + std::to_string(i), group_);
  CRect client;
  tree_.GetClientRect(&client);
  const std::string bar =
      "clickat 10 " + std::to_string(client.right - 8) + " " + std::to_string(client.bottom - 8);
  for (const std::string& scroll : {std::string("wheel 10 -2"), bar}) {
    SCOPED_TRACE(scroll);
    tree_.EnsureVisible(group_);
    Act({"item 10 1", "type 7"});
    ASSERT_NE(tree_.TextEditor(), nullptr);
    Act({scroll});
    EXPECT_EQ(tree_.TextEditor(), nullptr);
    EXPECT_EQ(tree_.GetItemText(text_), "Jednostka:7");
    EXPECT_NE(tree_.GetFirstVisibleItem(), group_) << "the tree scrolled";
    Act({"item 10 1", "type 2.5", "key ENTER"});
  }
}

TEST_F(TreeTest, ExpandAllReachesEveryLevel) {
  // A child under text_ gives nested levels group_, text_, inner; the leaf has nothing to expand,
  // so the loops omit it.
  HTREEITEM inner = tree_.AddItem("Wnętrze", text_);
  tree_.AddItem("Liść", inner);
  tree_.ExpandAll(TVE_EXPAND);
  for (HTREEITEM item : {group_, text_, inner})
    EXPECT_NE(tree_.GetItemState(item, TVIS_EXPANDED), 0u);
  tree_.ExpandAll(TVE_COLLAPSE);
  for (HTREEITEM item : {group_, text_, inner})
    EXPECT_EQ(tree_.GetItemState(item, TVIS_EXPANDED), 0u);
  // With the sole top-level item collapsed, no visible row follows it.
  EXPECT_EQ(tree_.GetNextVisibleItem(group_), nullptr);
}

}  // namespace
