// Controls under clicks and keys, driven through the input path by the same
// actions a script uses.
#include "platform/window/controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/window_testing.h"

namespace zcwin::testing {
namespace {

// The action strings in the tests repeat these numbers ("click 1001" presses IDC_TEXT), so a value
// changed here has to change there too. The IDD values pick the dialog that Open creates.
enum {
  IDD_PLAIN = 9001,
  IDD_CONTROLS = 9002,
  IDC_TEXT = 1001,
  IDC_NUMBER = 1002,
  IDC_CHECK = 1004,
  IDC_PLAIN_CHECK = 1005,
  IDC_COMBO = 1006,
  IDC_EDITCOMBO = 1007,
  IDC_MULTI = 1009,
  IDC_SHORT = 1026,
  IDC_LIST = 1020,
  IDC_TREE = 1021,
  IDC_TAB = 1022,
  IDC_INSIDE = 1024,
  IDC_ACTION = 1010,
};

// A modeless dialog that records the notifications of its controls.
class RecordingDlg : public CDialog {
 public:
  explicit RecordingDlg(UINT id) : CDialog(id) {}
  std::vector<std::string> events;
  // Off by default, so a test that fills the list with InsertItem can still compare its events
  // against clicks alone.
  bool listItems = false;           // record the list's item notices
  LRESULT deleteAllAnswer = FALSE;  // the answer to LVN_DELETEALLITEMS

 protected:
  void OnCheck() { events.push_back("check clicked"); }
  void OnPlainCheck() { events.push_back("plain clicked"); }
  void OnComboChange() { events.push_back("combo selchange"); }
  void OnTabChange(NMHDR*, LRESULT* result) {
    // The index is read back from the control, not from the notice, so "tab 2" also shows that the
    // selection had already changed when the notice arrived.
    events.push_back("tab " +
                     std::to_string(static_cast<CTabCtrl*>(GetDlgItem(IDC_TAB))->GetCurSel()));
    *result = 0;
  }
  void OnListClick(NMHDR* header, LRESULT*) {
    auto* nm = reinterpret_cast<NMITEMACTIVATE*>(header);
    events.push_back("list click " + std::to_string(nm->iItem) + "," +
                     std::to_string(nm->iSubItem));
  }
  void OnTreeSel(NMHDR*, LRESULT*) { events.push_back("tree selchanged"); }
  // The list's insert and delete notices.
  void OnListItem(NMHDR* header, LRESULT* result) {
    // The cast works because NMLISTVIEW begins with its NMHDR. One handler serves three notices,
    // told apart by the code.
    auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
    // Any code other than insert or delete is labelled "delete all", so a further notice mapped to
    // this handler needs its own branch.
    const char* kind = header->code == LVN_INSERTITEM   ? "insert"
                       : header->code == LVN_DELETEITEM ? "delete"
                                                        : "delete all";
    // Recording is optional but the answer below is not: deleteAllAnswer takes effect even while
    // listItems is false.
    if (listItems)
      events.push_back(std::string(kind) + " " + std::to_string(nm->iItem) + " data " +
                       std::to_string(nm->lParam));
    *result = header->code == LVN_DELETEALLITEMS ? deleteAllAnswer : 0;
  }

  void OnInside() { events.push_back("inside clicked"); }
  DECLARE_MESSAGE_MAP()
};

// An event is recorded only if its control and code have an entry here. The LVN_INSERTITEM entry
// matters twice: CListCtrl::InsertItems sends that notice only when a message map can take it.
BEGIN_MESSAGE_MAP(RecordingDlg, CDialog)
ON_BN_CLICKED(IDC_CHECK, OnCheck)
ON_BN_CLICKED(IDC_PLAIN_CHECK, OnPlainCheck)
ON_BN_CLICKED(IDC_INSIDE, OnInside)
ON_CBN_SELCHANGE(IDC_COMBO, OnComboChange)
ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, OnTabChange)
ON_NOTIFY(NM_CLICK, IDC_LIST, OnListClick)
ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnTreeSel)
ON_NOTIFY(LVN_INSERTITEM, IDC_LIST, OnListItem)
ON_NOTIFY(LVN_DELETEITEM, IDC_LIST, OnListItem)
ON_NOTIFY(LVN_DELETEALLITEMS, IDC_LIST, OnListItem)
END_MESSAGE_MAP()

class ControlsTest : public WindowTest {
 protected:
  // Has to run before Item or dlg(), which dereference dlg_ unchecked. It returns void because
  // ASSERT_TRUE requires that of the function it stands in.
  void Open(UINT id) {
    dlg_ = std::make_unique<RecordingDlg>(id);
    ASSERT_TRUE(dlg_->Create(id));
    dlg_->ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    // The dialog goes first, so that its window is destroyed while the base fixture is still set
    // up.
    dlg_.reset();
    WindowTest::TearDown();
  }
  template <typename T>
  T* Item(int id) {
    // Nothing checks this cast: the caller has to name the class that fits the control with this
    // id.
    return static_cast<T*>(dlg_->GetDlgItem(id));
  }
  RecordingDlg& dlg() { return *dlg_; }

 private:
  std::unique_ptr<RecordingDlg> dlg_;
};

// One row of the typing table: `preset` is put into control `id`, the actions run, and the text of
// that same control is compared with `expected`.
struct EditCase {
  const char* name;
  int id;
  const char* preset;
  std::vector<std::string> actions;
  const char* expected;
};

TEST_F(ControlsTest, EditTakesTypingAsAUserExpects) {
  const EditCase cases[] = {
      {"typing", IDC_TEXT, "", {"click 1001", "type abc"}, "abc"},
      {"caret and backspace",
       IDC_TEXT,
       "",
       {"click 1001", "type abc", "key LEFT", "key BACKSPACE"},
       "ac"},
      {"delete at the caret",
       IDC_TEXT,
       "",
       {"click 1001", "type abc", "key HOME", "key DELETE"},
       "bc"},
      {"polish letters",
       IDC_TEXT,
       "",
       {"click 1001", "type żółw", "key LEFT", "key BACKSPACE"},
       "żów"},
      {"shift selection replaced",
       IDC_TEXT,
       "",
       {"click 1001", "type hello", "key SHIFT+HOME", "type x"},
       "x"},
      {"digits only refuses . and -", IDC_NUMBER, "", {"click 1002", "type -12.5e3"}, "1253"},
      {"digits only keeps a preset point",
       IDC_NUMBER,
       "0.5",
       {"click 1002", "key END", "type 7."},
       "0.57"},
      {"read-only multi-line",
       IDC_MULTI,
       "a\r\nb",
       {"click 1009", "type x", "key DELETE", "key BACKSPACE"},
       "a\r\nb"},
      {"no auto-scroll: 45 pixels hold five digits of 7 pixels",
       IDC_SHORT,
       "",
       {"click 1026", "type 0123456789"},
       "01234"},
      {"tab selects the next edit whole",
       IDC_TEXT,
       "",
       {"click 1001", "type a", "key TAB", "type 9"},
       "a"},
  };
  Open(IDD_PLAIN);
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int id : {IDC_TEXT, IDC_NUMBER, IDC_MULTI, IDC_SHORT}) dlg().SetDlgItemText(id, "");
    dlg().SetDlgItemText(c.id, c.preset);
    Act(c.actions);
    EXPECT_EQ(dlg().GetDlgItemText(c.id), c.expected);
  }
  EXPECT_EQ(dlg().GetDlgItemText(IDC_NUMBER), "9") << "Tab moved the focus on to the number edit";
}

TEST_F(ControlsTest, CheckBoxesToggleOnlyWhenAutomatic) {
  Open(IDD_PLAIN);
  auto* check = Item<CButton>(IDC_CHECK);
  auto* plain = Item<CButton>(IDC_PLAIN_CHECK);
  // The steps build on each other. The third one clicks 1004 again, which both unchecks it and
  // takes the focus back from 1005, so that SPACE reaches the automatic box.
  struct Step {
    const char* action;
    int checked;
    int plainChecked;
  } steps[] = {
      {"click 1004", 1, 0},
      {"click 1005", 1, 0},
      {"click 1004", 0, 0},
      {"key SPACE", 1, 0},  // the focus is on the automatic box
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.action);
    Act({s.action});
    EXPECT_EQ(check->GetCheck(), s.checked);
    EXPECT_EQ(plain->GetCheck(), s.plainChecked);
  }
  // The plain box reports its click although its check stays 0; changing the check is left to the
  // parent.
  EXPECT_EQ(dlg().events, (std::vector<std::string>{"check clicked", "plain clicked",
                                                    "check clicked", "check clicked"}));
}

TEST_F(ControlsTest, DropDownListOpensAndChooses) {
  Open(IDD_PLAIN);
  auto* combo = Item<CComboBox>(IDC_COMBO);
  // Seven entries are more than the open list has rows for, which the later choice of entry 6
  // needs.
  for (const char* t : {"zero", "jeden", "dwa", "trzy", "cztery", "pięć", "sześć"})
    combo->AddString(t);
  ASSERT_EQ(combo->GetCount(), 7);
  Act({"click 1006"});
  EXPECT_TRUE(combo->GetDroppedState());
  // The open list lies over the controls below the combo box: its last
  // shown entry is drawn after them.
  // Every text is looked for first: a missing one (npos) would pass any
  // "drawn after" comparison.
  std::string svg = SnapshotSvg(&dlg());
  // SVG paints elements in document order, so a larger offset in the text means drawn later and
  // therefore on top.
  const std::size_t entry = svg.find(">trzy</text>");
  const std::size_t below = svg.find(">Ręczna</text>");
  const std::size_t cancel = svg.find(">Anuluj</text>");
  ASSERT_NE(entry, std::string::npos) << svg;
  ASSERT_NE(below, std::string::npos) << svg;
  ASSERT_NE(cancel, std::string::npos) << svg;
  // Steps back from the button's text to the nearest rectangle opened before it, which stands for
  // the button's frame.
  const std::size_t cancelFrame = svg.rfind("<rect", cancel);
  ASSERT_NE(cancelFrame, std::string::npos) << svg;
  EXPECT_GT(entry, below);
  EXPECT_GT(entry, cancelFrame);
  Act({"click 1006"});
  EXPECT_FALSE(combo->GetDroppedState());
  // Entry 6 lies below the rows the list shows: the action scrolls to it.
  Act({"select 1006 6"});
  EXPECT_FALSE(combo->GetDroppedState());
  EXPECT_EQ(combo->GetCurSel(), 6);
  EXPECT_EQ(combo->GetWindowText(), "sześć");
  // UP moves from entry 6 to 5 ("pięć"). The letter z is then looked for after 5; "sześć" does not
  // match, so the search wraps round to "zero" at 0.
  Act({"key UP", "type z"});
  EXPECT_EQ(combo->GetCurSel(), 0) << "typing a letter picks the next entry that starts with it";
  // One notice each for the select action, UP and the letter. Opening and closing the list without
  // a choice adds none.
  EXPECT_EQ(dlg().events,
            (std::vector<std::string>{"combo selchange", "combo selchange", "combo selchange"}));
}

TEST_F(ControlsTest, SortedDropDownTakesTypingAndEntries) {
  Open(IDD_PLAIN);
  auto* combo = Item<CComboBox>(IDC_EDITCOMBO);
  for (const char* t : {"c", "A", "b"}) combo->AddString(t);
  EXPECT_EQ(combo->GetLBText(0) + combo->GetLBText(1) + combo->GetLBText(2), "Abc");
  Act({"select 1007 2"});
  EXPECT_EQ(combo->GetCurSel(), 2);
  Act({"clickat 1007 5 5", "key END", "type x"});
  EXPECT_EQ(combo->GetWindowText(), "cx");
  EXPECT_EQ(combo->GetCurSel(), -1) << "a typed text that is no entry selects none";
  Act({"key BACKSPACE"});
  EXPECT_EQ(combo->GetCurSel(), 2);
  EXPECT_EQ(combo->FindString(0, "C"), 2);
  EXPECT_EQ(combo->FindString(2, "a"), 0) << "the prefix search wraps round";

  // Shift with the caret keys selects in the edit part, as in an edit box;
  // typing replaces the selection.
  struct Case {
    std::vector<std::string> keys;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{"key END", "key SHIFT+HOME", "type Nowa"}, "Nowa"},
      {{"key HOME", "key SHIFT+RIGHT", "type 9"}, "9x"},
      {{"key END", "key SHIFT+LEFT", "key DELETE"}, "c"},
      {{"key HOME", "key SHIFT+END", "key LEFT", "type a"}, "acx"},
  };
  for (const Case& c : cases) {
    combo->SetWindowText("cx");
    std::vector<std::string> steps = {"clickat 1007 5 5"};
    steps.insert(steps.end(), c.keys.begin(), c.keys.end());
    Act(steps);
    EXPECT_EQ(combo->GetWindowText(), c.text) << c.keys.back();
  }
}

TEST_F(ControlsTest, ReportListSelectsAndHitTestsSubItems) {
  Open(IDD_CONTROLS);
  auto* list = Item<CListCtrl>(IDC_LIST);
  // Column 3 starts at 40 + 60 + 60 = 160 pixels and ends at 240, which is what makes the
  // scrolling step further down necessary.
  const int widths[] = {40, 60, 60, 80};
  for (int c = 0; c < 4; ++c)
    list->InsertColumn(c, ("k" + std::to_string(c)).c_str(), LVCFMT_LEFT, widths[c]);
  for (int r = 0; r < 5; ++r) {
    list->InsertItem(r, "r" + std::to_string(r));
    for (int c = 1; c < 4; ++c)
      list->SetItemText(r, c, std::to_string(r) + "." + std::to_string(c));
  }
  Act({"cell 1020 2 0"});
  EXPECT_EQ(list->GetItemState(2, LVIS_SELECTED), LVIS_SELECTED);
  EXPECT_EQ(list->GetSelectionMark(), 2);
  // A press on a sub-item without full-row selection selects nothing.
  Act({"cell 1020 3 2"});
  // The press also drops the selection of row 2 made just before, hence a count of zero.
  EXPECT_EQ(list->GetSelectedCount(), 0u);

  struct Hit {
    int row, col;
  } hits[] = {{0, 0}, {1, 1}, {4, 2}, {3, 3}};
  for (const Hit& h : hits) {
    CRect cell;
    // For column 0 LVIR_BOUNDS means the whole row, so the label rectangle is used to stay within
    // the first cell.
    ASSERT_TRUE(list->GetSubItemRect(h.row, h.col, h.col == 0 ? LVIR_LABEL : LVIR_BOUNDS, cell));
    LVHITTESTINFO info;
    // A rectangle's bottom edge lies outside it, so bottom - 1 is the last pixel line of the cell.
    // Probing near a corner catches rows or columns that are off by a pixel, which the centre
    // would hide.
    info.pt = CPoint(cell.left + 1, cell.bottom - 1);
    EXPECT_EQ(list->SubItemHitTest(&info), h.row);
    EXPECT_EQ(info.iSubItem, h.col);
  }
  // The last column lies beyond the client area: clicking it scrolls.
  Act({"cell 1020 1 3"});
  EXPECT_GT(list->GetScrollPos(SB_HORZ), 0);
  CRect row;
  list->GetItemRect(1, &row, LVIR_BOUNDS);
  // Item rectangles are in client pixels and move with the content: scrolled by 50 pixels, a row
  // would start at -50.
  EXPECT_EQ(row.left, -list->GetScrollPos(SB_HORZ));
  // Compared before the next clicks add more events. The press on 3,2 is reported with its
  // sub-item although it selected nothing.
  EXPECT_EQ(dlg().events,
            (std::vector<std::string>{"list click 2,0", "list click 3,2", "list click 1,3"}));
  Act({"cell 1020 0 0", "key DOWN", "key DOWN"});
  EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 2);

  // Several rows: Control adds or drops one and moves the selection mark
  // there; Shift selects the range from the mark.
  auto press = [&](int row, UINT flags) {
    CRect cell;
    list->GetSubItemRect(row, 0, LVIR_LABEL, cell);
    CPoint p = cell.CenterPoint();
    // The list gives rectangles in its own client pixels, whereas the input path takes the mouse
    // position on the screen.
    list->ClientToScreen(&p);
    InputMouse(WM_LBUTTONDOWN, p, flags);
    InputMouse(WM_LBUTTONUP, p, flags);
  };
  // Each step starts from the selection and mark the previous one left. Control on 3 adds it;
  // Control on 0 drops row 0 but still moves the mark there, so Shift on 2 selects 0 to 2 and lets
  // go of 3.
  struct Step {
    int row;
    UINT flags;
    std::vector<int> selected;
  } steps[] = {
      {0, 0, {0}}, {3, MK_CONTROL, {0, 3}}, {0, MK_CONTROL, {3}}, {2, MK_SHIFT, {0, 1, 2}},
      {4, 0, {4}},
  };
  for (const Step& s : steps) {
    press(s.row, s.flags);
    std::vector<int> selected;
    // GetNextSelectedItem moves pos on itself and sets it to null after the last selected row, so
    // the loop has no step of its own.
    for (POSITION pos = list->GetFirstSelectedItemPosition(); pos != nullptr;) {
      selected.push_back(list->GetNextSelectedItem(pos));
    }
    EXPECT_EQ(selected, s.selected) << "row " << s.row << " flags " << s.flags;
  }
}

// Texts stay with their columns as columns come and go; an inserted item's
// notice carries its data; a parent answering TRUE to LVN_DELETEALLITEMS
// gets no notice per item.
TEST_F(ControlsTest, ReportListKeepsTextsWithTheirColumnsAndNotifiesItems) {
  Open(IDD_CONTROLS);
  auto* list = Item<CListCtrl>(IDC_LIST);
  // Joins a row's cells with "|" so that empty ones stay visible: "a||b|c" is four columns with
  // the second empty.
  auto rowTexts = [&](int row) {
    std::string out;
    for (int c = 0; c < list->GetHeaderCtrl()->GetItemCount(); ++c)
      out += (c > 0 ? "|" : "") + list->GetItemText(row, c);
    return out;
  };
  list->InsertItem(0, "a");  // no column yet: the item text is kept
  EXPECT_EQ(list->GetItemText(0, 0), "a");
  list->InsertColumn(0, "c0", LVCFMT_LEFT, 40);
  list->InsertColumn(1, "c1", LVCFMT_LEFT, 40);
  list->InsertColumn(2, "c2", LVCFMT_LEFT, 40);
  list->SetItemText(0, 1, "b");
  list->SetItemText(0, 2, "c");
  // Three columns exist, so index 3 is one too far: the call is refused and does not widen the
  // row.
  EXPECT_FALSE(list->SetItemText(0, 3, "beyond"));
  list->InsertColumn(1, "new", LVCFMT_LEFT, 40);  // later texts move right
  EXPECT_EQ(rowTexts(0), "a||b|c");
  // Column 0 is the exception to the shift above: "a" stays first, under the new column, and the
  // row gains an empty text at its end.
  list->InsertColumn(0, "front", LVCFMT_LEFT, 40);  // texts stay where they are
  EXPECT_EQ(rowTexts(0), "a||b|c|");
  // Takes the text "b" away with its column, and the texts behind it move one place left.
  list->DeleteColumn(2);
  EXPECT_EQ(rowTexts(0), "a||c|");
  // Room for one character and the terminating zero; the returned length of 1 leaves the zero out.
  char buffer[2];
  EXPECT_EQ(list->GetItemText(0, 0, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "a");

  dlg().listItems = true;
  LVITEM item;
  // The mask names the fields that count: LVIF_PARAM is what makes the 7 in lParam the item's
  // data.
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = 0;
  item.pszText = const_cast<char*>("z");
  item.lParam = 7;
  EXPECT_EQ(list->InsertItem(&item), 0);
  EXPECT_EQ(rowTexts(0), "z|||");
  EXPECT_EQ(rowTexts(1), "a||c|");
  // The parent answers FALSE here, so the general notice is followed by one per row, with data 7
  // for "z" and 0 for "a".
  list->DeleteAllItems();
  list->InsertItem(0, "x");
  list->InsertItem(1, "y");
  // TRUE silences the notices per item but does not stop the deletion, as the count of 0 shows.
  dlg().deleteAllAnswer = TRUE;
  list->DeleteAllItems();
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_EQ(dlg().events,
            (std::vector<std::string>{"insert 0 data 7", "delete all -1 data 0", "delete 0 data 7",
                                      "delete 1 data 0", "insert 0 data 0", "insert 1 data 0",
                                      "delete all -1 data 0"}));
}

// Rows given by index, each with its own texts and data.
class NumberedItems : public CListCtrl::ItemSource {
 public:
  explicit NumberedItems(std::string prefix) : prefix_(std::move(prefix)) {}
  // `i` is the offset within one InsertItems call, not the row in the list, so each batch starts
  // again at prefix 0 and data 100.
  DWORD_PTR Item(int i, CListCtrl::ItemTexts& texts) override {
    texts.Set(0, prefix_ + std::to_string(i));
    texts.Set(1, "t" + std::to_string(i));
    // The test's list has two columns, so this text has to vanish without disturbing the other
    // two.
    texts.Set(2, "beyond the columns");
    return static_cast<DWORD_PTR>(100 + i);
  }

 private:
  std::string prefix_;
};

TEST_F(ControlsTest, ReportListInsertsManyItemsAtOnceAndNotifiesEachInOrder) {
  Open(IDD_CONTROLS);
  auto* list = Item<CListCtrl>(IDC_LIST);
  list->InsertColumn(0, "c0", LVCFMT_LEFT, 40);
  list->InsertColumn(1, "c1", LVCFMT_LEFT, 40);
  list->InsertItem(0, "first");
  list->InsertItem(1, "last");
  list->SetSelectionMark(1);
  dlg().listItems = true;
  // More rows than the list holds (the list is built anew), then fewer
  // (room is made in place), each time between the two rows.
  NumberedItems many("m"), few("f");
  EXPECT_EQ(list->InsertItems(1, 3, many), 1);
  EXPECT_EQ(list->InsertItems(2, 2, few), 2);
  EXPECT_EQ(list->InsertItems(-1, 1, few), -1);
  EXPECT_EQ(list->InsertItems(99, 0, few), 7);
  std::vector<std::string> rows;
  for (int i = 0; i < list->GetItemCount(); ++i)
    rows.push_back(list->GetItemText(i, 0) + "|" + std::string(list->GetItemTextView(i, 1)) + "|" +
                   std::to_string(list->GetItemData(i)));
  EXPECT_EQ(rows, (std::vector<std::string>{"first||0", "m0|t0|100", "f0|t0|100", "f1|t1|101",
                                            "m1|t1|101", "m2|t2|102", "last||0"}));
  EXPECT_EQ(list->GetSelectionMark(), 6);  // the marked row moved with its row
  EXPECT_EQ(dlg().events,
            (std::vector<std::string>{"insert 1 data 100", "insert 2 data 101", "insert 3 data 102",
                                      "insert 2 data 100", "insert 3 data 101"}));
  EXPECT_EQ(list->GetItemTextView(99, 0), "");
}

TEST_F(ControlsTest, TreeExpandsAndHitTestsItems) {
  Open(IDD_CONTROLS);
  auto* tree = Item<CTreeCtrl>(IDC_TREE);
  HTREEITEM a = tree->InsertItem("A");
  HTREEITEM a1 = tree->InsertItem("A1", a);
  tree->InsertItem("A2", a);
  HTREEITEM b = tree->InsertItem("B");
  CRect label;
  ASSERT_TRUE(tree->GetItemRect(b, &label, TRUE));
  UINT flags = 0;
  EXPECT_EQ(tree->HitTest(label.CenterPoint(), &flags), b);
  EXPECT_EQ(flags, TVHT_ONITEMLABEL);
  // Its parent has not been expanded yet, so the item has no row and therefore no rectangle.
  EXPECT_FALSE(tree->GetItemRect(a1, &label, TRUE)) << "a collapsed child shows nowhere";

  // The button left of the label expands; then item 1 is the first child.
  CRect aLabel;
  tree->GetItemRect(a, &aLabel, TRUE);
  // A label starts 3 pixels after its indent, so 10 pixels left of it is 7 pixels inside the
  // 19-pixel strip that holds the button.
  EXPECT_EQ(tree->HitTest(CPoint(aLabel.left - 10, aLabel.top + 3), &flags), a);
  EXPECT_EQ(flags, TVHT_ONITEMBUTTON);
  Act({"clickat 1021 " + std::to_string(aLabel.left - 10) + " " + std::to_string(aLabel.top + 3)});
  EXPECT_EQ(tree->GetItemState(a, TVIS_EXPANDED), TVIS_EXPANDED);
  Act({"item 1021 1"});
  EXPECT_EQ(tree->GetSelectedItem(), a1);
  // Right of the label the row still belongs to its item; the flags alone tell the difference.
  EXPECT_EQ(tree->HitTest(CPoint(aLabel.right + 20, aLabel.top + 3), &flags), a);
  EXPECT_EQ(flags, TVHT_ONITEMRIGHT);
  Act({"key LEFT", "key LEFT"});  // to the parent, then collapse it
  EXPECT_EQ(tree->GetSelectedItem(), a);
  EXPECT_EQ(tree->GetItemState(a, TVIS_EXPANDED), 0u);
  Act({"dblclick 1021"});  // the centre of the tree lies under the items: nothing happens
  EXPECT_EQ(tree->GetSelectedItem(), a);
  // One event for choosing A1 and one for the first LEFT. Expanding by the button and collapsing
  // with the second LEFT leave the selection alone and add none.
  EXPECT_EQ(dlg().events, (std::vector<std::string>{"tree selchanged", "tree selchanged"}));
}

// A list or a tree whose rows do not fit shows a scroll bar: the wheel moves
// three rows a notch, an arrow one row, the track a page, the thumb drags;
// none of it selects a row or tells the parent of a click.
TEST_F(ControlsTest, ListsAndTreesScrollWithTheBarAndTheWheel) {
  Open(IDD_CONTROLS);
  auto* list = Item<CListCtrl>(IDC_LIST);
  auto* tree = Item<CTreeCtrl>(IDC_TREE);
  list->InsertColumn(0, "k", LVCFMT_LEFT, 60);
  std::vector<HTREEITEM> items;
  for (int i = 0; i < 40; ++i) {
    list->InsertItem(i, "r" + std::to_string(i));
    items.push_back(tree->InsertItem("t" + std::to_string(i)));
  }
  struct Control {
    int id;
    CWnd* window;
    std::function<int()> top;  // the first row in view
    int areaTop;               // where the rows start in the client area
    int page;
  };
  CRect first;
  list->GetItemRect(0, &first, LVIR_BOUNDS);
  const Control controls[] = {
      {IDC_LIST, list, [&] { return list->GetTopIndex(); }, static_cast<int>(first.top),
       list->GetCountPerPage()},
      {IDC_TREE, tree,
       [&] {
         return static_cast<int>(
             std::find(items.begin(), items.end(), tree->GetFirstVisibleItem()) - items.begin());
       },
       0, static_cast<int>(tree->GetVisibleCount())},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.id);
    ASSERT_LT(c.page, 40);
    const std::string id = std::to_string(c.id);
    CRect client;
    c.window->GetClientRect(&client);
    const int barX = client.right - 8;
    auto at = [&](int y) {
      return "clickat " + id + " " + std::to_string(barX) + " " + std::to_string(y);
    };
    struct Step {
      std::vector<std::string> actions;
      int top;
    };
    const std::vector<Step> steps = {
        {{"wheel " + id + " -1"}, 3},
        {{"wheel " + id + " 1"}, 0},
        {{"wheel " + id + " 5"}, 0},               // no further than the first row
        {{at(client.bottom - 8)}, 1},              // the down arrow
        {{at(c.areaTop + 8)}, 0},                  // the up arrow
        {{at(client.bottom - 20)}, c.page},        // the track below the thumb
        {{"wheel " + id + " -100"}, 40 - c.page},  // no further than the last page
    };
    for (const Step& s : steps) {
      Act(s.actions);
      EXPECT_EQ(c.top(), s.top) << s.actions.back();
    }
    // The thumb, now at the bottom, dragged to the top of its track.
    CPoint thumb(barX, client.bottom - 16 - 4);
    CPoint top(barX, c.areaTop + 16);
    c.window->ClientToScreen(&thumb);
    c.window->ClientToScreen(&top);
    InputMouse(WM_LBUTTONDOWN, thumb);
    InputMouse(WM_MOUSEMOVE, top);
    InputMouse(WM_LBUTTONUP, top);
    EXPECT_EQ(c.top(), 0);
    // The bar is drawn while the rows overflow.
    EXPECT_NE(SnapshotSvg(&dlg()).find("#c2c2c2"), std::string::npos);
  }
  // Scrolled sideways as far as it goes, the last column ends at the bar.
  CRect outer;
  list->GetWindowRect(&outer);
  list->InsertColumn(1, "wide", LVCFMT_LEFT, outer.Width());
  list->Scroll(CSize(100000, 0));
  EXPECT_EQ(list->GetScrollPos(SB_HORZ), 60 + 16);
  list->Scroll(CSize(-100000, 0));
  // Wider than the view, the list and a tree with a long label show a
  // horizontal bar along the bottom: its right arrow moves a few pixels,
  // its track beyond the thumb a view's width; the wheel still scrolls the
  // rows.
  list->SetColumnWidth(1, 4 * outer.Width());
  HTREEITEM wide = tree->InsertItem(std::string(300, 'w').c_str());
  tree->EnsureVisible(wide);
  auto labelLeft = [&] {
    CRect r;
    tree->GetItemRect(wide, &r, TRUE);
    return static_cast<int>(r.left);
  };
  const int unscrolled = labelLeft();
  struct Sideways {
    int id;
    CWnd* window;
    std::function<int()> left;  // pixels scrolled out on the left
  };
  const Sideways sideways[] = {
      {IDC_LIST, list, [&] { return list->GetScrollPos(SB_HORZ); }},
      {IDC_TREE, tree, [&] { return unscrolled - labelLeft(); }},
  };
  for (const Sideways& c : sideways) {
    SCOPED_TRACE(c.id);
    CRect client;
    c.window->GetClientRect(&client);
    const std::string at = "clickat " + std::to_string(c.id) + " ";
    const int barY = client.bottom - 8, rightArrow = client.right - 16 - 8;
    const int view = client.Width() - 16;
    ASSERT_EQ(c.left(), 0);
    Act({at + std::to_string(rightArrow) + " " + std::to_string(barY)});
    EXPECT_EQ(c.left(), 16) << "the right arrow";
    Act({at + std::to_string(rightArrow - 10) + " " + std::to_string(barY)});
    EXPECT_EQ(c.left(), 16 + view) << "the track right of the thumb";
    const int before = c.left();
    Act({"wheel " + std::to_string(c.id) + " 1"});
    EXPECT_EQ(c.left(), before) << "the wheel scrolls rows, not sideways";
  }
  EXPECT_NE(SnapshotSvg(&dlg()).find("#c2c2c2"), std::string::npos);
  tree->DeleteItem(wide);
  list->DeleteColumn(1);
  EXPECT_EQ(list->GetScrollPos(SB_HORZ), 0) << "narrow again, the list scrolls back";
  EXPECT_EQ(list->GetSelectedCount(), 0u);
  EXPECT_EQ(tree->GetSelectedItem(), nullptr);
  EXPECT_TRUE(dlg().events.empty()) << dlg().events.front();
  // With every row in view there is no bar, and the wheel moves nothing.
  list->DeleteAllItems();
  tree->DeleteAllItems();
  list->InsertItem(0, "one");
  Act({"wheel 1020 -1"});
  EXPECT_EQ(list->GetTopIndex(), 0);
  EXPECT_EQ(SnapshotSvg(&dlg()).find("#c2c2c2"), std::string::npos);
}

TEST_F(ControlsTest, TabControlSwitchesAndNotifiesItsParent) {
  Open(IDD_CONTROLS);
  auto* tab = Item<CTabCtrl>(IDC_TAB);
  tab->InsertItem(0, "Dane");
  tab->InsertItem(1, "Ustawienia");
  tab->InsertItem(2, "Funkcje");
  EXPECT_EQ(tab->GetCurSel(), 0) << "the first tab inserted is selected";
  // The second click falls on the tab already selected and sends nothing, so two events come from
  // three actions.
  Act({"tab 1022 2", "tab 1022 2", "key LEFT"});
  EXPECT_EQ(tab->GetCurSel(), 1);
  EXPECT_EQ(dlg().events, (std::vector<std::string>{"tab 2", "tab 1"}));
  CRect r0, r1;
  tab->GetItemRect(0, &r0);
  tab->GetItemRect(1, &r1);
  EXPECT_EQ(r1.left, r0.right);
  TCHITTESTINFO info;
  info.pt = r1.CenterPoint();
  EXPECT_EQ(tab->HitTest(&info), 1);
  info.pt = CPoint(r0.left, r0.bottom + 30);
  EXPECT_EQ(tab->HitTest(&info), -1);
  // Five bytes hold four characters and the terminating zero, so "Ustawienia" comes back as
  // "Usta".
  char buffer[5];
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  ASSERT_TRUE(tab->GetItem(1, &item));
  EXPECT_STREQ(buffer, "Usta") << "the text is cut to the buffer";
}

TEST_F(ControlsTest, GroupBoxLetsClicksThroughToWhatItHolds) {
  Open(IDD_CONTROLS);
  Act({"click 1024"});
  EXPECT_EQ(dlg().events, (std::vector<std::string>{"inside clicked"}));
  // An unknown id makes the action fail instead of being skipped; the reason is left in the
  // transcript.
  EXPECT_FALSE(RunDialogAction("click 4711"));
  EXPECT_NE(transcript.find("no control 4711"), std::string::npos);
}

TEST_F(ControlsTest, ToolTipShowsWhileActiveAndTheMouseRestsOnItsTool) {
  Open(IDD_PLAIN);
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&dlg(), TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON));
  ASSERT_TRUE(tip.AddTool(dlg().GetDlgItem(IDC_CHECK), "Ostrzeżenie"));
  tip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 10);
  EXPECT_EQ(tip.GetDelayTime(TTDT_INITIAL), 10);
  Act({"hover 1004"});
  EXPECT_EQ(tip.GetShownText(), "Ostrzeżenie");
  Act({"hover 1001"});
  EXPECT_EQ(tip.GetShownText(), "");
  tip.Activate(FALSE);
  Act({"hover 1004"});
  EXPECT_EQ(tip.GetShownText(), "");
  tip.Activate(TRUE);
  Act({"hover 1004"});
  EXPECT_EQ(tip.GetShownText(), "Ostrzeżenie");

  // A text with a line break: on one line until a maximum width is set;
  // then on several lines, wrapped at that width, and inside the dialog.
  const std::string text = "Pierwszy wiersz ostrzeżenia \r\n drugi wiersz, dłuższy od pierwszego";
  tip.UpdateTipText(text.c_str(), dlg().GetDlgItem(IDC_CHECK));
  auto shownLines = [&] {
    Act({"hover 1004"});
    const std::string svg = SnapshotSvg(&dlg());
    std::vector<std::string> out;
    for (const char* part : {"Pierwszy", "drugi", "pierwszego"}) {
      const std::size_t at = svg.find(part);
      if (at != std::string::npos) out.push_back(svg.substr(svg.rfind("y=\"", at), 8));
    }
    return out;
  };
  std::vector<std::string> lines = shownLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0] == lines[1] && lines[1] == lines[2]) << "one line";
  EXPECT_EQ(tip.SetMaxTipWidth(120), -1);
  lines = shownLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0] != lines[1] && lines[1] != lines[2]) << "three lines at 120 pixels";
  CRect shown, dialog;
  tip.GetWindowRect(&shown);
  dlg().GetWindowRect(&dialog);
  EXPECT_LE(shown.Width(), 120 + 12);
  EXPECT_TRUE(dialog.PtInRect(shown.TopLeft()) && shown.right <= dialog.right &&
              shown.bottom <= dialog.bottom)
      << "the tip stays inside the dialog";
}

}  // namespace
}  // namespace zcwin::testing

namespace zcwin::testing {
namespace {

// A button that answers its own painting: erasing fills it blue and the
// paint request draws nothing, so no button face may show beneath.
class SwatchButton : public CButton {
 protected:
  BOOL OnEraseBkgnd(CDC* dc) {
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, RGB(0, 0, 255));
    // TRUE tells the caller that the background is done, so no default erasing follows over the
    // blue.
    return TRUE;
  }
  // Constructing and destroying the CPaintDC begins and ends the paint, which marks the area as
  // painted; an empty body would leave the request pending.
  void OnPaint() { CPaintDC dc(this); }
  DECLARE_MESSAGE_MAP()
};

// The handlers are not overrides, so these entries are what connects them to their messages.
BEGIN_MESSAGE_MAP(SwatchButton, CButton)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(ControlsTest, AWindowThatPaintsItselfShowsNoClassPicture) {
  Open(IDD_PLAIN);
  // The same push button, first with the class's face, then painting itself.
  std::string face = SnapshotSvg(&dlg());
  // Shows that the caption is there to begin with; otherwise its absence further down would prove
  // nothing.
  EXPECT_NE(face.find(">Akcja</text>"), std::string::npos);
  SwatchButton swatch;
  ASSERT_TRUE(swatch.SubclassDlgItem(IDC_ACTION, &dlg()));
  std::string own = SnapshotSvg(&dlg());
  EXPECT_EQ(own.find(">Akcja</text>"), std::string::npos);
  // RGB takes red, green, blue, so the fill of 0, 0, 255 appears as #0000ff.
  EXPECT_NE(own.find("fill=\"#0000ff\""), std::string::npos);
  // Gives the window back to its class, whose face has to return in the next snapshot, and does so
  // before swatch goes out of scope.
  swatch.UnsubclassWindow();
  EXPECT_NE(SnapshotSvg(&dlg()).find(">Akcja</text>"), std::string::npos);
}

}  // namespace
}  // namespace zcwin::testing
