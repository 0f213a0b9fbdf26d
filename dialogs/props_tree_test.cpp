#include "dialogs/props_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cad/symbol_tables.h"
#include "cad/text.h"
#include "dialogs/settings_page_test.h"
#include "model/drawing_scale.h"
#include "ui/check_box.h"
#include "ui/colour_button.h"
#include "ui/combo.h"
#include "ui/edit.h"

namespace {

// A model whose 52 tree values all differ from the defaults.
void SetAllValues(UIGraph& m) {
  m.drawAxisX = 0, m.drawAxisNameX = 0, m.axisLayerX = "Osie X", m.axisColorX = 1,
  m.precisionX = 1;
  m.drawAxisY = 1, m.drawAxisNameY = 0, m.axisLayerY = "Osie Y", m.axisColorY = 2,
  m.precisionY = 2;
  m.drawAxisZ = 0, m.drawAxisNameZ = 1, m.axisLayerZ = "Osie Z", m.axisColorZ = 3,
  m.precisionZ = 5;
  m.mainUnitX = 5.5, m.drawMainGridX = 0, m.mainGridLinetypeX = "DASHED",
  m.mainGridLayerX = "Siatka", m.mainGridColorX = 4;
  m.mainUnitY = 0.25, m.drawMainGridY = 0, m.mainGridLinetypeY = "DOT",
  m.mainGridLayerY = "SY", m.mainGridColorY = 5;
  m.mainUnitZ = 100, m.drawMainGridZ = 0, m.mainGridLinetypeZ = "CENTER",
  m.mainGridLayerZ = "SZ", m.mainGridColorZ = 6;
  m.auxUnitX = 0.125, m.drawAuxGridX = 1, m.auxGridLinetypeX = "HIDDEN", m.auxGridLayerX = "AX",
  m.auxGridColorX = 7;
  m.auxUnitY = 1.5, m.drawAuxGridY = 1, m.auxGridLinetypeY = "Continuous",
  m.auxGridLayerY = "AY", m.auxGridColorY = 8;
  m.auxUnitZ = 3, m.drawAuxGridZ = 1, m.auxGridLinetypeZ = "DOT2", m.auxGridLayerZ = "AZ",
  m.auxGridColorZ = 9;
  m.scaleX = 10, m.autoScaleY = 1, m.scaleZ = 0.5, m.chartTextHeight = 3.5;
  m.axisTitleX = "ε [-]", m.axisTitleY = "σ [MPa]", m.axisTitleZ = "T [°C]";
  m.autoAuxUnitY = 1, m.autoPrecisionZ = 1;
}

// The 52 values of a model, one "caption=value" per item, in table order,
// with the Auto switch of each unit and precision.
std::vector<std::string> Values(const UIGraph& m) {
  std::vector<std::string> out;
  for (const PropGroup& g : PropGroups()) {
    for (const PropItem& p : g.items) {
      std::string v = p.kind == PropItem::kScale        ? DrawingScaleText(m, p.axis)
                      : p.kind == PropItem::kTextHeight ? ChartTextHeightText(m)
                      : p.intField                      ? std::to_string(m.*p.intField)
                      : p.realField                     ? FormatReal(m.*p.realField)
                                                        : m.*p.textField;
      if (p.autoField) v += m.*p.autoField ? " (Auto)" : "";
      out.push_back(LoadResString(g.caption) + "/" + LoadResString(p.caption) + "=" + v);
    }
  }
  return out;
}

using PropsTreeTest = SettingsPageTest;

TEST_F(PropsTreeTest, BuildsNineGroupsOfFiveThenTheScalesAndTitlesWithTheTopItemExpanded) {
  ASSERT_EQ(PropGroups().size(), 11u);
  for (size_t g = 0; g < 9; ++g) EXPECT_EQ(PropGroups()[g].items.size(), 5u);
  EXPECT_EQ(PropGroups()[9].items.size(), 4u);
  EXPECT_EQ(PropGroups()[10].items.size(), 3u);
  Open();
  EXPECT_EQ(Tree().GetCount(), 64u);
  EXPECT_EQ(VisibleItems(),
            "Ustawienia\n  Oś X\n  Oś Y\n  Oś Z\n  Siatka podstawowa X\n  Siatka podstawowa Y\n"
            "  Siatka podstawowa Z\n  Siatka dodatkowa X\n  Siatka dodatkowa Y\n"
            "  Siatka dodatkowa Z\n  Skala\n  Opisy osi\n");
  Act({"click 8013"});
  // One axis group and one grid group of the defaults, whole.
  const std::vector<std::string> axis = {"Rysuj:Tak", "Etykieta:Tak", "Warstwa:0", "Kolor:0",
                                         "Dokładność:0"};
  const std::vector<std::string> grid = {"Jednostka Y:2.000000", "Rysuj linie siatki:Nie",
                                         "Typ linii:DOT", "Warstwa:0", "Kolor:252"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Text(2, i), axis[i]);
    EXPECT_EQ(Text(7, i), grid[i]);
  }
  EXPECT_EQ(Text(3, 0), "Jednostka X:10.000000");
  const std::vector<std::string> scales = {"Skala X:1.000000", "Skala Y:1.000000",
                                           "Skala Z:1.000000", "Wysokość tekstu:Auto"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Text(9, i), scales[i]);
  EXPECT_EQ(Text(10, 1), "Opis osi Y:");
  Act({"click 8012"});
  EXPECT_EQ(VisibleItems(), "Ustawienia\n") << "collapse all folds the top item too";
}

TEST_F(PropsTreeTest, LinetypeChoicesEndWithHiddenAndDotEvenWhenTheDrawingHasThem) {
  EnsureLinetypeLoaded("HIDDEN");
  Open();
  CStringArray drawing;
  ListLinetypeNames(drawing);
  const TreeItemData* data = Tree().ItemData(Item(3, 2));
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->choices);
  ASSERT_EQ(data->choices->GetSize(), drawing.GetSize() + 2);
  EXPECT_EQ((*data->choices)[drawing.GetSize()], "HIDDEN");
  EXPECT_EQ((*data->choices)[drawing.GetSize() + 1], "DOT");
  // Shows that the drawing has a HIDDEN of its own; without it the appended name would be the only
  // one and no duplicate would be tested.
  EXPECT_NE(FindString(drawing, "HIDDEN"), -1) << "HIDDEN shows twice";
}

TEST_F(PropsTreeTest, UneditedTreeReadsBackTheSameValues) {
  SetAllValues(dialog_.model);
  dialog_.model.mainUnitX = 0.1234567;  // passes through six decimals
  Open();
  UIGraph back;
  page_->ReadSettings(back);
  UIGraph expected;
  SetAllValues(expected);
  expected.mainUnitX = 0.123457;
  // An item showing "Auto" shows no number: the field read into keeps its
  // own (here the defaults of `back`).
  expected.auxUnitY = 2;
  expected.precisionZ = 0;
  EXPECT_EQ(Values(back), Values(expected));
  EXPECT_EQ(back.mainUnitX, 0.123457);
  // Fields the tree does not show stay as they were.
  EXPECT_EQ(back.rangeMax.x, 0.0);
  EXPECT_EQ(back.mainGridLayerZ, "SZ");
}

TEST_F(PropsTreeTest, PrecisionOutsideTheChoicesShowsTheNearest) {
  dialog_.model.precisionX = 9;
  dialog_.model.precisionY = -4;
  Open();
  // A precision is shown as a zero with that many decimals: 9 falls to the highest choice, five,
  // and -4 rises to the lowest, none.
  EXPECT_EQ(Text(0, 4), "Dokładność:0.00000");
  EXPECT_EQ(Text(1, 4), "Dokładność:0");
  EXPECT_EQ(shown_.find("["), std::string::npos) << "no error box: " << shown_;
}

TEST_F(PropsTreeTest, ColourSwatchRightOfTheTextPicksAtOnce) {
  dialog_.model.axisColorX = 7;
  Open();
  Act({"click 8013"});
  Act({Click(0, 3)});
  UI_ColSel_btn* swatch = Tree().ColourEditor();
  ASSERT_NE(swatch, nullptr);
  EXPECT_EQ(Text(0, 3), "Kolor:7") << "the complete text stays while the swatch shows";
  EXPECT_EQ(swatch->colour, 7);
  CRect text, at;
  Tree().GetItemRect(Item(0, 3), &text, TRUE);
  swatch->GetWindowRect(&at);
  Tree().ScreenToClient(&at);
  EXPECT_EQ(at.left, text.right + 15);
  EXPECT_EQ(at.Width(), 25);
  // The answer must be queued before the click, because the click asks for the colour.
  Answer({"1"});
  // Control 99 is the editor open at the moment: the swatch here, a check box or a combo in other
  // tests.
  Act({"click 99"});
  EXPECT_EQ(Text(0, 3), "Kolor:1") << "the pick shows at once";
  EXPECT_EQ(Tree().ColourEditor(), swatch) << "the swatch stays open";
  Act({Click(0, 0)});
  EXPECT_EQ(Tree().ColourEditor(), nullptr);
  EXPECT_EQ(Text(0, 3), "Kolor:1");
}

TEST_F(PropsTreeTest, TextEditorEscapeRestoresEnterCommitsEmptyKeeps) {
  Open();
  Act({"click 8013"});
  Act({Click(3, 0)});
  ASSERT_NE(Tree().TextEditor(), nullptr);
  EXPECT_EQ(Tree().TextEditor()->GetWindowText(), "10.000000");
  EXPECT_EQ(Text(3, 0), "Jednostka X") << "only the caption while editing";
  // The editor covers the rest of the row, right of the caption.
  CRect row, text, at;
  // FALSE gives the whole row, TRUE only the text, which is now just the caption; both must be
  // measured while the editor is open.
  Tree().GetItemRect(Item(3, 0), &row, FALSE);
  Tree().GetItemRect(Item(3, 0), &text, TRUE);
  Tree().TextEditor()->GetWindowRect(&at);
  Tree().ScreenToClient(&at);
  EXPECT_EQ(at, CRect(text.right, row.top, row.right, row.bottom));
  Act({"type 77", "key ESC"});
  EXPECT_EQ(Tree().TextEditor(), nullptr);
  EXPECT_EQ(Text(3, 0), "Jednostka X:10.000000");
  // Enter commits; a decimal comma is the decimal mark.
  Act({Click(3, 0), "type 0,5", "key ENTER"});
  EXPECT_EQ(Tree().TextEditor(), nullptr);
  // The entry is shown as typed, not reformatted to 0.500000. It replaced 10.000000 without any
  // deletion, and below a single DELETE empties the field, so the editor opens with its whole text
  // selected.
  EXPECT_EQ(Text(3, 0), "Jednostka X:0,5");
  // An empty entry keeps the value.
  Act({Click(3, 0), "key DELETE", "key ENTER"});
  EXPECT_EQ(Text(3, 0), "Jednostka X:0,5");
  // A press on another item commits what was typed; the editor's own
  // notice while it goes changes nothing more.
  Act({Click(3, 0), "type 7", Click(3, 1)});
  EXPECT_EQ(Text(3, 0), "Jednostka X:7");
  EXPECT_EQ(Tree().CheckEditor() != nullptr, true);
  UIGraph back;
  page_->ReadSettings(back);
  EXPECT_EQ(back.mainUnitX, 7.0);
}

TEST_F(PropsTreeTest, ReadingWhileAnEditorIsOpenKeepsWhatWasTyped) {
  Open();
  Act({"click 8013"});
  Act({Click(4, 0), "type 2,5"});
  UIGraph back;
  page_->ReadSettings(back);
  EXPECT_EQ(back.mainUnitY, 2.5);
  EXPECT_EQ(Tree().TextEditor(), nullptr);
  // Rebuilding closes an open editor before its item goes.
  Act({Click(0, 0)});
  ASSERT_NE(Tree().CheckEditor(), nullptr);
  page_->SetModel(&dialog_.model);
  EXPECT_EQ(Tree().CheckEditor(), nullptr);
  EXPECT_EQ(Tree().GetCount(), 64u);
}

TEST_F(PropsTreeTest, EnterAndEscapeInTheTreeNeverCloseTheDialog) {
  // All input is queued first, because DoModal returns only when the dialog ends. Items count from
  // 0 down the unfolded tree: the top item is 0, the three axis groups with their values take 1 to
  // 18 and the first main grid group is 19, so 20 is its unit and 21 its draw flag. Only the last
  // line, a click on Cancel, may end the dialog.
  for (const char* line : {"tab 8000 1", "click 8013", "item 8081 20", "type 3", "key ENTER",
                           "item 8081 21", "key ENTER", "key ESC", "item 8081 20", "key ESC",
                           "dump", "click 2"})
    input_.Add(line);
  EXPECT_EQ(dialog_.DoModal(), IDCANCEL);
  // The end of input can close the dialog too, so the result above does not prove that the final
  // click did it.
  EXPECT_FALSE(zchost::InputExhausted()) << "closed by the end of input\n" << shown_;
  EXPECT_NE(shown_.find("template=8000"), std::string::npos) << "still open at the dump";
  EXPECT_EQ(dialog_.model.mainUnitX, 3.0);
}

// An editor open over an item that folding hides is committed, not left
// floating over the tree (regression: the layer editor 99 stayed after
// "Zwiń wszystko"); Escape pressed on the tree itself ends it.
TEST_F(PropsTreeTest, FoldingOrEscapeOnTheTreeEndsTheOpenEditor) {
  Open();
  Act({"click 8013", Click(0, 2)});
  ASSERT_NE(Tree().ChoiceEditor(), nullptr);
  Act({"click 8012"});
  EXPECT_EQ(Tree().ChoiceEditor(), nullptr);
  EXPECT_EQ(page_->GetDlgItem(99), nullptr);
  Act({"click 8013"});
  EXPECT_EQ(Text(0, 2), "Warstwa:0");
  Act({Click(0, 2)});
  ASSERT_NE(Tree().ChoiceEditor(), nullptr);
  Tree().SetFocus();
  Act({"key ESC"});
  EXPECT_EQ(Tree().ChoiceEditor(), nullptr);
  EXPECT_EQ(Text(0, 2), "Warstwa:0");
}

// "item 8081 N" counts from the tree's first item whatever the scroll, so
// the same N names the same item after an editor scrolled the tree
// (regression: a typed title was lost, an editor opened on another item).
TEST_F(PropsTreeTest, ItemNumbersCountFromTheFirstItemWhereverTheTreeIsScrolled) {
  Open();
  Act({"click 8013"});
  auto nth = [this](int n) {
    HTREEITEM v = Tree().GetRootItem();
    for (int i = 0; i < n && v != nullptr; ++i) v = Tree().GetNextVisibleItem(v);
    return v;
  };
  for (int n : {61, 62, 40, 63, 5}) {
    SCOPED_TRACE(n);
    Act({"item 8081 " + std::to_string(n)});
    EXPECT_EQ(Tree().EditedItem(), nth(n));
  }
  Act({"item 8081 63", "type MOJA", "key ENTER"});
  EXPECT_EQ(Text(10, 2), "Opis osi Z:MOJA");
}

TEST_F(PropsTreeTest, CheckBoxTogglesOnlyItselfUntilCommitted) {
  Open();
  Act({"click 8013"});
  Act({Click(0, 0)});
  UI_CheckBox* box = Tree().CheckEditor();
  ASSERT_NE(box, nullptr);
  CRect text, at;
  Tree().GetItemRect(Item(0, 0), &text, TRUE);
  box->GetWindowRect(&at);
  Tree().ScreenToClient(&at);
  EXPECT_EQ(at.left, text.right + 15);
  EXPECT_EQ(at.Width(), 15);
  EXPECT_EQ(box->GetCheck(), BST_CHECKED);
  Act({"click 99"});
  EXPECT_EQ(box->GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(Text(0, 0), "Rysuj");
  // The click changed the box alone; the item still stores the 1 it was opened with until the box
  // is committed.
  EXPECT_EQ(Tree().ItemData(Item(0, 0))->checkState, 1);
  Act({Click(0, 1)});  // the next item commits the box
  EXPECT_EQ(Text(0, 0), "Rysuj:Nie");
  EXPECT_EQ(Tree().ItemData(Item(0, 0))->checkState, 0);
  EXPECT_EQ(Text(0, 1), "Etykieta") << "the next item's box is open";
}

TEST_F(PropsTreeTest, ChoiceOutsideTheListOpensTypedWithNothingSelected) {
  dialog_.model.axisLayerX = "Osie";
  Open();
  Act({"click 8013"});
  Act({Click(0, 2)});
  UI_Combo* combo = Tree().ChoiceEditor();
  ASSERT_NE(combo, nullptr);
  // A CBS_DROPDOWN combo has an edit field, so it can show a name its list lacks; a
  // CBS_DROPDOWNLIST could not.
  EXPECT_EQ(combo->GetStyle() & CBS_TYPEMASK, static_cast<DWORD>(CBS_DROPDOWN));
  EXPECT_EQ(combo->GetWindowText(), "Osie");
  EXPECT_EQ(combo->GetCurSel(), -1);
  EXPECT_EQ(combo->GetCount(), 1) << "the drawing's one layer";
  // Escape in the combo brings the complete text back.
  Act({"clickat 99 5 5", "key END", "type X", "key ESC"});
  EXPECT_EQ(Tree().ChoiceEditor(), nullptr);
  EXPECT_EQ(Text(0, 2), "Warstwa:Osie");
  // A press on another item commits it.
  Act({Click(0, 2), "clickat 99 5 5", "key END", "type 2", Click(0, 4)});
  EXPECT_EQ(Text(0, 2), "Warstwa:Osie2");
  // A precision from the list is selected; one typed that is none of the
  // choices keeps the previous precision.
  combo = Tree().ChoiceEditor();
  ASSERT_NE(combo, nullptr);
  // The press that committed the layer also opened the precision. Its list index equals the number
  // of decimals: 0 is the default, and 3 below gives 0.000.
  EXPECT_EQ(combo->GetCurSel(), 0);
  Act({"select 99 3", Click(0, 0)});
  EXPECT_EQ(Text(0, 4), "Dokładność:0.000");
  Act({Click(0, 4), "clickat 99 5 5", "key END"});
  // One BACKSPACE for each of the five characters of 0.000.
  for (int k = 0; k < 5; ++k) Act({"key BACKSPACE"});
  Act({"type 7"});
  EXPECT_EQ(Tree().ChoiceEditor()->GetWindowText(), "7");
  Act({Click(0, 0)});
  EXPECT_EQ(Text(0, 4), "Dokładność:0.000");
  UIGraph back;
  page_->ReadSettings(back);
  EXPECT_EQ(back.precisionX, 3);
  EXPECT_EQ(back.axisLayerX, "Osie2");
}

TEST_F(PropsTreeTest, DoubleClickTogglesAGroupOnceAndOpensAnEditorOnce) {
  Open();
  Act({"dblclick 8081"});  // the centre of the tree: beside the items
  EXPECT_EQ(Tree().GetItemState(Item(0), TVIS_EXPANDED), 0u);
  CRect r;
  Tree().GetItemRect(Item(0), &r, TRUE);
  CPoint c = r.CenterPoint();
  CPoint screen = c;
  Tree().ClientToScreen(&screen);
  // Windows reports a double click as press, release, double-click message and release, so the
  // tree sees two chances to act. The group starts folded: one toggle leaves it expanded, two
  // would fold it again.
  zcwin::InputMouse(WM_LBUTTONDOWN, screen);
  zcwin::InputMouse(WM_LBUTTONUP, screen);
  zcwin::InputMouse(WM_LBUTTONDBLCLK, screen);
  zcwin::InputMouse(WM_LBUTTONUP, screen);
  EXPECT_NE(Tree().GetItemState(Item(0), TVIS_EXPANDED), 0u) << "toggled once, not twice";
  // Measured only now, because a tree control gives no rectangle for an item inside a folded
  // group.
  Tree().GetItemRect(Item(0, 0), &r, TRUE);
  screen = r.CenterPoint();
  Tree().ClientToScreen(&screen);
  zcwin::InputMouse(WM_LBUTTONDOWN, screen);
  zcwin::InputMouse(WM_LBUTTONUP, screen);
  UI_CheckBox* box = Tree().CheckEditor();
  ASSERT_NE(box, nullptr);
  zcwin::InputMouse(WM_LBUTTONDBLCLK, screen);
  zcwin::InputMouse(WM_LBUTTONUP, screen);
  EXPECT_EQ(Tree().CheckEditor(), box) << "the editor opened once";
  EXPECT_EQ(Text(0, 0), "Rysuj");
}

TEST_F(PropsTreeTest, RightPressChangesNothing) {
  Open();
  Act({Click(Item(0))});
  const HTREEITEM selected = Tree().GetSelectedItem();
  CRect r;
  Tree().GetItemRect(Item(1), &r, TRUE);
  CPoint screen = r.CenterPoint();
  Tree().ClientToScreen(&screen);
  zcwin::InputMouse(WM_RBUTTONDOWN, screen);
  zcwin::InputMouse(WM_RBUTTONUP, screen);
  EXPECT_EQ(Tree().GetSelectedItem(), selected);
}

// Each of the 52 values edited through the dialog, then read back through
// the main dialog's gathering.
TEST_F(PropsTreeTest, EveryValueEditedThroughTheDialogReachesTheModel) {
  Open();
  Act({"click 8013"});
  UIGraph expected;
  int n = 0;
  for (size_t g = 0; g < PropGroups().size(); ++g) {
    for (size_t i = 0; i < PropGroups()[g].items.size(); ++i, ++n) {
      const PropItem& p = PropGroups()[g].items[i];
      SCOPED_TRACE(std::to_string(g) + "/" + std::to_string(i));
      Act({Click(static_cast<int>(g), static_cast<int>(i))});
      switch (p.kind) {
        case PropItem::kFlag:
          Act({"click 99"});
          expected.*p.intField = expected.*p.intField ? 0 : 1;
          break;
        case PropItem::kColour:
          Answer({std::to_string(10 + n)});
          Act({"click 99"});
          expected.*p.intField = 10 + n;
          break;
        case PropItem::kLayer:
          Act({"clickat 99 5 5", "key END", "key BACKSPACE", "type W" + std::to_string(n),
               "key ENTER"});
          expected.*p.textField = "W" + std::to_string(n);
          break;
        case PropItem::kLinetype: {
          const CStringArray& choices =
              *Tree().ItemData(Item(static_cast<int>(g), static_cast<int>(i)))->choices;
          const int pick = n % choices.GetSize();
          Act({"select 99 " + std::to_string(pick), "key ENTER"});
          expected.*p.textField = choices[pick];
          break;
        }
        case PropItem::kPrecision:
          Act({"select 99 " + std::to_string(1 + static_cast<int>(g)), "key ENTER"});
          expected.*p.intField = 1 + static_cast<int>(g);
          break;
        case PropItem::kUnit:
          Act({"type " + std::to_string(n) + ",5", "key ENTER"});
          expected.*p.realField = n + 0.5;
          break;
        case PropItem::kScale:
          Act({"type " + std::to_string(n) + ",5", "key ENTER"});
          ScaleOf(expected, p.axis) = n + 0.5;
          break;
        case PropItem::kTextHeight:
          Act({"type " + std::to_string(n) + ",5", "key ENTER"});
          expected.chartTextHeight = n + 0.5;
          break;
        case PropItem::kTitle:
          Act({"type T " + std::to_string(n), "key ENTER"});
          expected.*p.textField = "T " + std::to_string(n);
          break;
      }
    }
  }
  Act({Click(Tree().GetRootItem())});
  EXPECT_EQ(n, 52);
  UIGraph gathered;
  dialog_.GatherModel(gathered);
  EXPECT_EQ(Values(gathered), Values(expected));
}

// The "Skala" group: a refused entry keeps the value shown with a message,
// "Auto" and values are read back into the model.
TEST_F(PropsTreeTest, ScaleItemsRefuseInsaneEntriesAndReadBackAutoAndValues) {
  dialog_.model.scaleY = 0.5;
  Open();
  Act({"click 8013"});
  struct Entry {
    int item;
    const char* typed;
    const char* shown;    // the item's text afterwards
    const char* refusal;  // the value named by the refusal, or nothing
  };
  // Entries for one item build on each other: three refusals leave the X scale at 1.000000, then
  // 10 is taken, and abc is refused with 10 as the value kept. Zero, a negative and a huge number
  // are refused as scales, and zero as a text height.
  const Entry entries[] = {
      {0, "0", "Skala X:1.000000", "1.000000"},
      {0, "-2", "Skala X:1.000000", "1.000000"},
      {0, "1e7", "Skala X:1.000000", "1.000000"},
      {0, "10", "Skala X:10", nullptr},
      {0, "abc", "Skala X:10", "10"},
      {1, "auto", "Skala Y:auto", nullptr},
      {2, "0,25", "Skala Z:0,25", nullptr},
      {3, "0", "Wysokość tekstu:Auto", "Auto"},
      {3, "3,5", "Wysokość tekstu:3,5", nullptr},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.typed);
    // Without this, an earlier refusal would still be found and would fail the next accepted
    // entry.
    shown_.clear();
    Act({Click(9, e.item), "type " + std::string(e.typed), "key ENTER"});
    EXPECT_EQ(Text(9, e.item), e.shown);
    if (e.refusal == nullptr) {
      EXPECT_EQ(shown_.find("bez zmian"), std::string::npos) << shown_;
    } else {
      const unsigned message = e.item == 3 ? IDS_TEXT_HEIGHT_REFUSED : IDS_SCALE_REFUSED;
      EXPECT_NE(shown_.find(LoadResString(message) + e.refusal), std::string::npos) << shown_;
    }
  }
  UIGraph back;
  page_->ReadSettings(back);
  EXPECT_EQ(back.scaleX, 10);
  EXPECT_EQ(back.autoScaleX, 0);
  EXPECT_EQ(back.autoScaleY, 1);
  EXPECT_EQ(back.scaleZ, 0.25);
  EXPECT_EQ(back.chartTextHeight, 3.5);
  // The nine groups before read as they did.
  EXPECT_EQ(back.mainUnitX, 10);
  EXPECT_EQ(back.precisionZ, 0);
}

// Units and precisions take "Auto" (the precision from its list), and
// give it up for a value; a title takes any text without ":" up to 200
// bytes, and an empty entry gives the axis its name back.
TEST_F(PropsTreeTest, UnitsAndPrecisionsTakeAutoAndTitlesTakeTextsOrNothing) {
  dialog_.model.axisTitleY = "stare";
  dialog_.model.autoMainUnitY = 1;
  Open();
  Act({"click 8013"});
  EXPECT_EQ(Text(4, 0), "Jednostka Y:Auto");
  Act({Click(3, 0), "type auto", "key ENTER"});  // main X unit
  Act({Click(4, 0), "type 25", "key ENTER"});    // main Y unit: Auto given up
  Act({Click(1, 4), "select 99 6", "key ENTER"});  // the precision of Y: "Auto"
  EXPECT_EQ(Text(1, 4), "Dokładność:Auto");
  Act({Click(10, 0), "type σ [MPa]", "key ENTER"});
  EXPECT_EQ(Text(10, 0), "Opis osi X:σ [MPa]");
  Act({Click(10, 1), "key DELETE", "key ENTER"});  // emptied
  EXPECT_EQ(Text(10, 1), "Opis osi Y:");
  shown_.clear();
  Act({Click(10, 2), "type t: czas", "key ENTER"});
  EXPECT_EQ(Text(10, 2), "Opis osi Z:");
  EXPECT_NE(shown_.find(LoadResString(IDS_TITLE_TOO_LONG)), std::string::npos) << shown_;
  Act({Click(10, 2), "type " + std::string(201, 'x'), "key ENTER"});
  EXPECT_EQ(Text(10, 2), "Opis osi Z:");
  UIGraph back;
  page_->ReadSettings(back);
  EXPECT_EQ(back.autoMainUnitX, 1);
  EXPECT_EQ(back.mainUnitX, 10) << "the unit kept for when Auto is given up";
  EXPECT_EQ(back.autoMainUnitY, 0);
  EXPECT_EQ(back.mainUnitY, 25);
  EXPECT_EQ(back.autoPrecisionY, 1);
  EXPECT_EQ(back.autoPrecisionX, 0);
  EXPECT_EQ(back.axisTitleX, "σ [MPa]");
  EXPECT_EQ(back.axisTitleY, "");
  EXPECT_EQ(back.axisTitleZ, "");
}

}  // namespace
