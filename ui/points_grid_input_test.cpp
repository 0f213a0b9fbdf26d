// The points grid under real input: every press and key goes through the
// input path and the dialog manager, as a person's hand would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/edit.h"
#include "ui/points_grid.h"
#include "ui/ui_test_fixture.h"

namespace {

using namespace ui_testing;

using Texts = std::vector<std::vector<std::string>>;  // columns 1 to 4 of every row

// Adds to the base fixture three readings of the grid: its cell texts, the cell being edited, and
// a cell's place on the screen. The tests drive the grid by input and then compare these readings.
class PointsGridInputTest : public PointsGridTestBase {
 protected:
  // Starts at column 1, so the "->" marker is left out. The last entry is the new-row row, and
  // text still being typed in an open editor does not show until it is committed.
  Texts Rows() const {
    Texts out;
    for (int r = 0; r < grid_.GetItemCount(); ++r) {
      out.emplace_back();
      for (int c = 1; c <= 4; ++c) out.back().push_back(grid_.GetItemText(r, c));
    }
    return out;
  }
  // The cell of the open editor, (-1, -1) when none is open.
  std::pair<int, int> EditorCell() const {
    if (grid_.textEditor == nullptr) return {-1, -1};
    // An open editor must also hold the focus, since the keys typed next go to the focused window.
    // These checks do not stop the test, so the cell is returned even when one fails.
    EXPECT_TRUE(::IsWindow(grid_.textEditor->GetSafeHwnd()));
    EXPECT_EQ(CWnd::GetFocus(), grid_.textEditor);
    return {grid_.editRow, grid_.editColumn};
  }
  CPoint CellCentre(int row, int column) {
    // Passing false measures the cell without scrolling the list. The rectangle is in client
    // coordinates, hence the conversion before it is used as a mouse position.
    CPoint p = grid_.CellRect(row, column, false).CenterPoint();
    grid_.ClientToScreen(&p);
    return p;
  }
};

const std::vector<std::string> kNewRow = {"", "", "", ""};

TEST_F(PointsGridInputTest, EdgeCasesOfTheGrid) {
  struct Scenario {
    const char* name;
    std::vector<std::string> actions;
    Texts rows;
    std::pair<int, int> editor;   // the open editor's cell, or (-1, -1)
    std::pair<int, int> current;  // editRow, editColumn afterwards
  };
  const std::vector<std::string> row0 = {"1.5000", "2.0000", "0.0000", "A"};
  const std::vector<std::string> row1 = {"3.0000", "4.2500", "1.0000", ""};
  const std::vector<std::string> zero = {"0.0000", "0.0000", "0.0000", ""};
  const Scenario scenarios[] = {
      {"Down in the last data row adds a zero row and opens the same column",
       {"cell 10 1 2", "key DOWN"},
       {row0, row1, zero, kNewRow},
       {2, 2},
       {2, 2}},
      {"Enter with the grid focused does the same",
       {"cell 10 1 2", "type 5", "key ENTER", "key ENTER"},
       {row0, {"3.0000", "5", "1.0000", ""}, zero, kNewRow},
       {2, 2},
       {2, 2}},
      {"Tab from the description opens X of the next row",
       {"cell 10 0 4", "key TAB"},
       {row0, row1, kNewRow},
       {1, 1},
       {1, 1}},
      {"Left from X moves onto the marker, where no editor opens",
       {"cell 10 0 1", "key LEFT"},
       {row0, row1, kNewRow},
       {-1, -1},
       {0, 0}},
      {"an emptied coordinate commits as 0.000, an emptied description as empty",
       {"cell 10 0 1", "key DELETE", "key ENTER", "cell 10 0 4", "key DELETE", "key ENTER"},
       {{"0.000", "2.0000", "0.0000", ""}, row1, kNewRow},
       {-1, -1},
       {0, 4}},
      {"Escape in the editor restores the cell; with the grid focused it moves down",
       {"cell 10 0 2", "type 7", "key ESC"},
       {row0, row1, kNewRow},
       {-1, -1},
       {0, 2}},
      {"... and a second Escape opens the row below",
       {"cell 10 0 2", "type 7", "key ESC", "key ESC"},
       {row0, row1, kNewRow},
       {1, 2},
       {1, 2}},
      {"Right in an open coordinate editor commits it and opens the next column",
       {"cell 10 0 1", "type 8", "key RIGHT"},
       {{"8", "2.0000", "0.0000", "A"}, row1, kNewRow},
       {0, 2},
       {0, 2}},
      {"a press on * adds a zero row above it and leaves the grid idle",
       {"cell 10 0 1", "click 30", "click 99"},
       {row0, row1, zero, kNewRow},
       {-1, -1},
       {0, 1}},
      {"Up on the first row does nothing",
       {"cell 10 0 3", "key ESC", "key UP"},
       {row0, row1, kNewRow},
       {-1, -1},
       {0, 3}},
      {"Up from the marker of the first row does nothing",
       {"cell 10 0 0", "key UP"},
       {row0, row1, kNewRow},
       {-1, -1},
       {0, 0}},
      {"after Delete no move goes anywhere",
       {"cell 10 0 0", "key DELETE", "key DOWN", "key ENTER", "key TAB", "key RIGHT", "key LEFT",
        "key UP", "key DELETE"},
       {row1, kNewRow},
       {-1, -1},
       {-1, -1}},
      {"Delete on the new-row row deletes nothing",
       {"cell 10 2 2", "key DELETE"},
       {row0, row1, kNewRow},
       {-1, -1},
       {2, 2}},
      {"Tab never leaves the grid",
       {"cell 10 1 3", "key TAB", "key TAB"},
       {row0, row1, zero, kNewRow},
       {2, 1},
       {2, 1}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    grid_.ClearRows();
    grid_.SetRow(0, ZcGePoint3d(1.5, 2, 0), "A");
    grid_.SetRow(1, ZcGePoint3d(3, 4.25, 1), "");
    Act(s.actions);
    EXPECT_EQ(Rows(), s.rows);
    EXPECT_EQ(EditorCell(), s.editor);
    EXPECT_EQ(std::make_pair(grid_.editRow, grid_.editColumn), s.current);
    Act({"click 30"});  // commits whatever is open before the next scenario
  }
}

// Scrolled, the grid keeps the "*" button over the new-row row's marker, or
// hides it while that row is out of view; an open editor scrolled out of
// view is committed, never left floating over another row.
TEST_F(PointsGridInputTest, TheStarButtonAndTheEditorFollowTheScroll) {
  PointList points;
  for (int i = 0; i < 25; ++i) points.append(ZcGePoint3d(i, 2 * i, 0));
  grid_.LoadPoints(points);
  const int last = grid_.GetItemCount() - 1;
  ASSERT_GT(last, grid_.GetCountPerPage()) << "the fixture must scroll";
  CWnd* star = grid_.GetDlgItem(99);
  ASSERT_NE(star, nullptr);
  auto starRect = [&] {
    CRect r;
    star->GetWindowRect(&r);
    grid_.ScreenToClient(&r);
    return r;
  };
  grid_.EnsureVisible(0, FALSE);
  EXPECT_FALSE(star->IsWindowVisible()) << "the new-row row is out of view";

  // A cell opened in row 1; scrolling to the end commits it and brings the
  // button over the new-row row.
  Act({"cell 10 1 1", "type 7"});
  ASSERT_EQ(EditorCell(), std::make_pair(1, 1));
  grid_.EnsureVisible(last, FALSE);
  EXPECT_EQ(grid_.textEditor, nullptr);
  EXPECT_EQ(grid_.GetPoints()[1], ZcGePoint3d(7, 2, 0));
  EXPECT_TRUE(star->IsWindowVisible());
  EXPECT_EQ(starRect().TopLeft(), grid_.CellRect(last, 0, false).TopLeft());

  // Pressed where it stands, the button adds a row in front of the new-row
  // row, and follows the new last row.
  Act({"click 99"});
  EXPECT_EQ(grid_.GetPoints().length(), 26);
  EXPECT_TRUE(star->IsWindowVisible());
  EXPECT_EQ(starRect().TopLeft(), grid_.CellRect(grid_.GetItemCount() - 1, 0, false).TopLeft());

  // An earlier row removed while a cell of the last data row is open: the
  // list scrolls back a row, and the editor stays over its own cell and
  // commits into it.
  const int edited = grid_.GetItemCount() - 2;
  Act({"cell 10 " + std::to_string(edited) + " 2", "type 9"});
  grid_.DeleteRow(0);
  ASSERT_NE(grid_.textEditor, nullptr);
  CRect editor;
  grid_.textEditor->GetWindowRect(&editor);
  grid_.ScreenToClient(&editor);
  EXPECT_EQ(editor.TopLeft(), grid_.CellRect(edited - 1, 2, false).TopLeft());
  Act({"key ENTER"});
  EXPECT_EQ(grid_.GetPoints()[edited - 1].y, 9);
}

// The Tab filter looks at the message kind: a press with Control held,
// whose flags are 9 like the Tab key's code, still reaches the grid.
TEST_F(PointsGridInputTest, AControlPressIsNotTakenForTab) {
  grid_.SetRow(0, ZcGePoint3d(1, 2, 3), "");
  // MK_CONTROL is 8 and the left button's own flag is 1, which together make 9, the value of
  // VK_TAB. A filter that looked at wParam alone would swallow this press and no editor would
  // open.
  zcwin::InputMouse(WM_LBUTTONDOWN, CellCentre(0, 2), MK_CONTROL);
  zcwin::InputMouse(WM_LBUTTONUP, CellCentre(0, 2), MK_CONTROL);
  EXPECT_EQ(EditorCell(), std::make_pair(0, 2));
}

// Typing a series with the keyboard alone; the points and descriptions the
// page would read after each step.
TEST_F(PointsGridInputTest, KeyboardWalk) {
  // The steps build on each other: the grid is not cleared in between, so a step may go on typing
  // in the editor the one before left open. Reordering or removing a step changes what the later
  // ones start from.
  struct Step {
    const char* name;
    std::vector<std::string> actions;
    PointList points;
    // One item longer than the points at every step, because the new-row row gives an empty
    // description but no point.
    std::vector<std::string> descriptions;
  };
  // The 7 typed into Z of the third row shows how commits work: that step still expects (0, 0, 0),
  // as the text is only in the editor, and the next step's Right commits it, giving (0, 0, 7). In
  // the last step the Escape before has closed the editor at (1, 2), so Delete takes away row 1
  // and not a text.
  const Step steps[] = {
      {"* makes the first row", {"click 99"}, {ZcGePoint3d(0, 0, 0)}, {"", ""}},
      {"a row typed with Tab, Tab out of the description adds the next",
       {"cell 10 0 1", "type 1.5", "key TAB", "type 2", "key TAB", "type 0", "key TAB", "type A",
        "key TAB"},
       {ZcGePoint3d(1.5, 2, 0), ZcGePoint3d(0, 0, 0)},
       {"A", "", ""}},
      {"the second row typed, ended with Enter",
       {"type 3", "key TAB", "type 4.25", "key TAB", "type 1", "key ENTER"},
       {ZcGePoint3d(1.5, 2, 0), ZcGePoint3d(3, 4.25, 1)},
       {"A", "", ""}},
      {"Enter in the focused grid opens the third row below",
       {"key ENTER", "type 7"},
       {ZcGePoint3d(1.5, 2, 0), ZcGePoint3d(3, 4.25, 1), ZcGePoint3d(0, 0, 0)},
       {"A", "", "", ""}},
      {"Right out of the open Z editor into the description",
       {"key RIGHT", "type opis", "key ENTER"},
       {ZcGePoint3d(1.5, 2, 0), ZcGePoint3d(3, 4.25, 1), ZcGePoint3d(0, 0, 7)},
       {"A", "", "opis", ""}},
      {"Left from X onto the marker commits X unchanged",
       {"cell 10 2 1", "type -2", "key LEFT"},
       {ZcGePoint3d(1.5, 2, 0), ZcGePoint3d(3, 4.25, 1), ZcGePoint3d(-2, 0, 7)},
       {"A", "", "opis", ""}},
      {"Down from the last data row adds a zero row",
       {"key DOWN"},
       {ZcGePoint3d(1.5, 2, 0), ZcGePoint3d(3, 4.25, 1), ZcGePoint3d(-2, 0, 7),
        ZcGePoint3d(0, 0, 0)},
       {"A", "", "opis", "", ""}},
      {"Escape restores a cell",
       {"cell 10 1 2", "type 99", "key ESC"},
       {ZcGePoint3d(1.5, 2, 0), ZcGePoint3d(3, 4.25, 1), ZcGePoint3d(-2, 0, 7),
        ZcGePoint3d(0, 0, 0)},
       {"A", "", "opis", "", ""}},
      {"Delete removes the current row",
       {"key DELETE"},
       {ZcGePoint3d(1.5, 2, 0), ZcGePoint3d(-2, 0, 7), ZcGePoint3d(0, 0, 0)},
       {"A", "opis", "", ""}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Act(s.actions);
    // Read while an editor may still be open. Reading neither closes it nor commits its text, so
    // the next step can carry on from the same cell.
    EXPECT_EQ(grid_.GetPoints(), s.points);
    EXPECT_EQ(Descriptions(), s.descriptions);
  }
}

}  // namespace
