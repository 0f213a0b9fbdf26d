#include "ui/points_grid.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ui/edit.h"
#include "ui/insert_row_button.h"
#include "ui/ui_test_fixture.h"

namespace {

using namespace ui_testing;

// The points grid's calls, on the test dialog.
class PointsGridTest : public PointsGridTestBase {
 protected:
  std::vector<std::string> Row(int row) const {
    std::vector<std::string> out;
    for (int c = 0; c < 5; ++c) out.push_back(grid_.GetItemText(row, c));
    return out;
  }
  // The captions of the five columns.
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (int c = 0; c < 5; ++c) {
      char caption[64] = "";
      LVCOLUMN column;
      column.mask = LVCF_TEXT;
      column.pszText = caption;
      column.cchTextMax = sizeof caption;
      grid_.GetColumn(c, &column);
      out.push_back(caption);
    }
    return out;
  }
};

TEST_F(PointsGridTest, AFreshGridHasItsColumnsAndOneNewRowRow) {
  const struct {
    const char* caption;
    int width;
  } columns[] = {{" ", 20}, {"X", 70}, {"Y", 70}, {"Z", 70}, {"Opis", 0}};
  CRect window;
  grid_.GetWindowRect(&window);
  for (int c = 0; c < 5; ++c) {
    char caption[32] = "";
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = caption;
    column.cchTextMax = sizeof caption;
    ASSERT_TRUE(grid_.GetColumn(c, &column));
    EXPECT_STREQ(caption, columns[c].caption);
    EXPECT_EQ(column.cx, c == 4 ? window.Width() - 260 : columns[c].width);
  }
  EXPECT_NE(grid_.GetExtendedStyle() & LVS_EX_GRIDLINES, 0u);
  EXPECT_EQ(grid_.GetItemCount(), 1);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"->", "", "", "", ""}));
  EXPECT_TRUE(grid_.GetPoints().isEmpty());
  EXPECT_EQ(Descriptions(), std::vector<std::string>{""});
  ASSERT_NE(grid_.insertButton, nullptr);
  EXPECT_EQ(grid_.insertButton->GetWindowText(), "*");
  EXPECT_EQ(grid_.insertButton->GetDlgCtrlID(), kEditorId);
  EXPECT_FALSE(grid_.StartCellEdit(0, 1));  // the new-row row opens no editor
  EXPECT_EQ(grid_.editRow, 0);
  EXPECT_EQ(grid_.editColumn, 0);
}

// Values come back as they were given, whatever the four decimals show.
TEST_F(PointsGridTest, UneditedCellsKeepTheirFullPrecision) {
  PointList strains;
  for (int i = 12; i <= 95; ++i) strains.append(ZcGePoint3d(i * 1e-6, 1.0 / 3 + i, -i * 1e7 / 3));
  grid_.LoadPoints(strains);
  EXPECT_EQ(grid_.GetItemText(0, 1), "0.0000");
  EXPECT_EQ(grid_.GetItemText(0, 2), "12.3333");
  EXPECT_EQ(grid_.GetPoints(), strains);

  grid_.ClearRows();
  grid_.ImportRows({"X;Y;Z", "0,000012345678;1,25;2", "3;4;1e-7"}, ";", ",");
  EXPECT_EQ(grid_.GetPoints(),
            (PointList{ZcGePoint3d(0.000012345678, 1.25, 2), ZcGePoint3d(3, 4, 1e-7)}));
  grid_.SetRow(0, ZcGePoint3d(0.123456789, 0, 0), "a");
  EXPECT_EQ(grid_.GetPoints()[0].x, 0.123456789);
}

// Whatever is typed into a coordinate cell, no point is ever non-finite.
TEST_F(PointsGridTest, ACellThatReadsAsNoFiniteNumberGivesNoPoint) {
  struct Case {
    const char* text;
    bool point;
    double x;
  } cases[] = {
      {"1e999", false, 0}, {"-1e400", false, 0}, {"inf", false, 0},     {"-INF", false, 0},
      {" nan", false, 0},  {"NaN(1)", false, 0}, {"infinity", false, 0}, {"abc", true, 0},
      {"12abc", true, 12}, {"1e-999", true, 0},  {"0x10", true, 0},     {"  -2.5e1", true, -25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    grid_.ClearRows();
    grid_.SetRow(0, ZcGePoint3d(1, 2, 3), "");
    ASSERT_TRUE(grid_.StartCellEdit(0, 1));
    grid_.textEditor->SetWindowText(c.text);
    grid_.FinishCellEdits();
    EXPECT_EQ(grid_.GetItemText(0, 1), c.text[0] == ' ' ? std::string(c.text) : c.text);
    PointList points = grid_.GetPoints();
    ASSERT_EQ(points.length(), c.point ? 1 : 0);
    if (c.point) {
      EXPECT_EQ(points[0], ZcGePoint3d(c.x, 2, 3));
    }
  }
}

// A grid that only its own operations have changed gives its unedited
// values back without reading its texts; the points must be those a
// reading of the texts gives, for every kind of value.
TEST_F(PointsGridTest, UnchangedRowsGiveThePointsTheirTextsReadAs) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> plain(-1e6, 1e6);
  const double edges[] = {0.0, -0.0, 0.00005, -0.00005, 0.0000499, 0.03125, -0.03125, 1e-300,
                          5e-324, 123456789012.34567, 1e22, 1e300, -1e300,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  PointList points;
  for (double e : edges) points.append(ZcGePoint3d(e, 1, -e));
  for (int i = 0; i < 20000; ++i) {
    const double any = std::bit_cast<double>(random());
    points.append(ZcGePoint3d(plain(random), any, std::round(plain(random)) + i % 100000 / 1e5));
  }
  grid_.LoadPoints(points);
  grid_.SetRow(0, ZcGePoint3d(2, 3, 4), "");
  const PointList given = grid_.GetPoints();
  // Any change from outside the grid makes it read every text again.
  grid_.SetItemText(grid_.GetItemCount() - 1, 4, "");
  const PointList read = grid_.GetPoints();
  ASSERT_EQ(given.length(), read.length());
  EXPECT_GT(given.length(), 10000);
  for (int i = 0; i < given.length(); ++i) {
    const double a[3] = {given[i].x, given[i].y, given[i].z};
    const double b[3] = {read[i].x, read[i].y, read[i].z};
    for (int k = 0; k < 3; ++k)
      ASSERT_EQ(std::bit_cast<std::uint64_t>(a[k]), std::bit_cast<std::uint64_t>(b[k]))
          << "point " << i << " coordinate " << k << ": " << b[k];
  }
}

TEST_F(PointsGridTest, LoadPointsGoesInFrontOfTheRowsThere) {
  grid_.SetRow(0, ZcGePoint3d(9, 9, 9), "old");
  grid_.LoadPoints(PointList{ZcGePoint3d(1, 0, 0), ZcGePoint3d(2, 0, 0)});
  EXPECT_EQ(grid_.GetPoints(), (PointList{ZcGePoint3d(1, 0, 0), ZcGePoint3d(2, 0, 0),
                                          ZcGePoint3d(9, 9, 9)}));
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"", "", "old", ""}));
  // A row past the data rows still goes in front of the new-row row.
  grid_.SetRow(50, ZcGePoint3d(4, 0, 0), "last");
  EXPECT_EQ(grid_.GetItemCount(), 5);
  EXPECT_EQ(Row(3), (std::vector<std::string>{"->", "4.0000", "0.0000", "0.0000", "last"}));
  EXPECT_EQ(Row(4), (std::vector<std::string>{"->", "", "", "", ""}));
  CStringArray names;
  for (const char* n : {"a", "b", "c", "d", "e", "f"}) names.Add(n);
  grid_.SetDescriptions(names);
  EXPECT_EQ(Descriptions(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(PointsGridTest, TheNewRowRowStaysLastWithTheInsertButtonOnIt) {
  grid_.LoadPoints(PointList{ZcGePoint3d(1, 0, 0), ZcGePoint3d(2, 0, 0)});
  auto buttonRect = [this] {
    CRect r;
    grid_.insertButton->GetWindowRect(&r);
    grid_.ScreenToClient(&r);
    return r;
  };
  EXPECT_EQ(buttonRect(), grid_.CellRect(2, 0, true));
  grid_.DeleteRow(2);  // the new-row row
  EXPECT_EQ(grid_.GetItemCount(), 3);
  grid_.DeleteRow(0);
  grid_.DeleteRow(-1);
  EXPECT_EQ(grid_.GetPoints(), PointList{ZcGePoint3d(2, 0, 0)});
  EXPECT_EQ(buttonRect(), grid_.CellRect(1, 0, true));
  grid_.ClearRows();
  EXPECT_EQ(grid_.GetItemCount(), 1);
  EXPECT_EQ(buttonRect(), grid_.CellRect(0, 0, true));
}

// A series read twice with nothing changed in between is read once; any
// change in between is seen by the next read.
TEST_F(PointsGridTest, GetSeriesSeesEveryChangeSinceTheLastRead) {
  const struct {
    const char* name;
    void (*change)(UI_PtsList&);
    std::vector<double> xs;  // X of the points read after the change
    std::vector<std::string> descriptions;
  } cases[] = {
      {"nothing", [](UI_PtsList&) {}, {1, 2}, {"a", "", ""}},
      {"a cell text", [](UI_PtsList& g) { g.SetItemText(1, 1, "7"); }, {1, 7}, {"a", "", ""}},
      {"a cell emptied", [](UI_PtsList& g) { g.SetItemText(0, 2, ""); }, {2}, {"", ""}},
      {"a description", [](UI_PtsList& g) { g.SetItemText(1, 4, "b"); }, {1, 2}, {"a", "b", ""}},
      {"a record's value", [](UI_PtsList& g) { g.Cell(1, 1)->value = 2.00001; }, {1, 2.00001},
       {"a", "", ""}},
      {"a row deleted", [](UI_PtsList& g) { g.DeleteRow(0); }, {2}, {"", ""}},
      {"a row added", [](UI_PtsList& g) { g.SetRow(0, ZcGePoint3d(5, 0, 0), "c"); }, {5, 1, 2},
       {"c", "a", "", ""}},
      {"the rows cleared", [](UI_PtsList& g) { g.ClearRows(); }, {}, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid_.ClearRows();
    grid_.SetRow(0, ZcGePoint3d(1, 10, 100), "a");
    grid_.SetRow(1, ZcGePoint3d(2, 20, 200), "");
    PointList points;
    CStringArray descriptions;
    grid_.GetSeries(points, descriptions);
    c.change(grid_);
    descriptions.RemoveAll();
    descriptions.Add("before");
    grid_.GetSeries(points, descriptions);
    std::vector<double> xs;
    for (int i = 0; i < points.length(); ++i) xs.push_back(points[i].x);
    EXPECT_EQ(xs, c.xs);
    std::vector<std::string> got;
    for (int i = 1; i < descriptions.GetSize(); ++i) got.push_back(descriptions[i]);
    EXPECT_EQ(descriptions[0], "before");  // appended to, as the first read was
    EXPECT_EQ(got, c.descriptions);
  }
}

TEST_F(PointsGridTest, CellRectScrollsAColumnOutOfViewToTheLeftEdge) {
  grid_.SetColumnWidth(4, 400);
  CRect client;
  grid_.GetClientRect(&client);
  CRect bounds;
  grid_.GetItemRect(0, &bounds, LVIR_BOUNDS);
  // Without scrolling: the row's bounds, moved right by the columns before,
  // two pixels in on each side and one pixel taller.
  EXPECT_EQ(grid_.CellRect(0, 2, false),
            CRect(bounds.left + 92, bounds.top, bounds.left + 92 + 66, bounds.bottom + 1));
  EXPECT_EQ(grid_.GetScrollPos(SB_HORZ), 0);
  // Column 4 begins beyond the right edge: it is scrolled to the left edge,
  // as far as the list can scroll.
  grid_.SetColumnWidth(3, client.Width());
  CRect r = grid_.CellRect(0, 4, true);
  const int scrolled = grid_.GetScrollPos(SB_HORZ);
  EXPECT_GT(scrolled, 0);
  EXPECT_EQ(r.left, 160 + client.Width() - scrolled + 2);
  EXPECT_EQ(r.Width(), 396);
  // Column 0 is now left of the client area and comes back.
  r = grid_.CellRect(0, 0, true);
  EXPECT_EQ(grid_.GetScrollPos(SB_HORZ), 0);
  EXPECT_EQ(r.left, 2);
}

// The rows of the series files' own example, written byte for byte.
TEST_F(PointsGridTest, ExportRowsWritesTheFileLayout) {
  grid_.SetRow(0, ZcGePoint3d(1.5, 2, 0), "");
  grid_.SetRow(1, ZcGePoint3d(3, 4.25, 1), "A");
  struct Case {
    const char* decimal;
    const char* columns;
    std::vector<std::string> lines;
  } cases[] = {
      {",", ";", {"X;Y;Z;Opis", "1,5000;2,0000;0,0000;", "3,0000;4,2500;1,0000;A"}},
      {".", "[SPACE]", {"X Y Z Opis", "1.5000 2.0000 0.0000 ", "3.0000 4.2500 1.0000 A"}},
      {",", "[tab]", {"X\tY\tZ\tOpis", "1,5000\t2,0000\t0,0000\t", "3,0000\t4,2500\t1,0000\tA"}},
      {"<>", "|", {"X|Y|Z|Opis", "1<>5000|2<>0000|0<>0000|", "3<>0000|4<>2500|1<>0000|A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    std::vector<std::string> lines = {"kept"};
    grid_.ExportRows(c.decimal, c.columns, lines);
    lines.erase(lines.begin());
    EXPECT_EQ(lines, c.lines);
  }
}

// Each unedited coordinate is written so that it reads back as the value it
// was given; values of four decimals or fewer keep their shown text.
TEST_F(PointsGridTest, ExportRowsWritesEveryUneditedValueExactly) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {1.5, "1,5000"},       {-0.0001, "-0,0001"},   {1e4, "10000,0000"},
      {0.000012, "1,2e-05"}, {-0.000095, "-9,5e-05"}, {1.0 / 3, "0,3333333333333333"},
      {123456.78901, "123456,78901"}, {0, "0,0000"},
  };
  PointList points;
  for (const Case& c : cases) points.append(ZcGePoint3d(c.value, 0, c.value));
  grid_.LoadPoints(points);
  // A text set over a value shows another number: the text is written.
  grid_.SetItemText(0, 3, "2.5");
  std::vector<std::string> lines;
  grid_.ExportRows(",", ";", lines);
  ASSERT_EQ(lines.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].text);
    const std::string z = i == 0 ? "2,5" : cases[i].text;
    EXPECT_EQ(lines[i + 1], std::string(cases[i].text) + ";0,0000;" + z + ";");
  }
  UI_PtsList other;
  ASSERT_TRUE(other.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 400, 200), &dialog_, 77));
  other.ImportRows(lines, ";", ",");
  points[0].z = 2.5;
  EXPECT_EQ(other.GetPoints(), points);
}

TEST_F(PointsGridTest, ImportRowsReadsTheFileLayout) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* columns;
    const char* decimal;
    PointList points;
    std::vector<std::string> descriptions;  // the data rows'
    std::vector<std::string> captions;      // columns 0 to 4
  } cases[] = {
      {"the series files' example",
       {"X;Y;Z;Opis", "1,5000;2,0000;0,0000;", "3,0000;4,2500;1,0000;A"}, ";", ",",
       {ZcGePoint3d(1.5, 2, 0), ZcGePoint3d(3, 4.25, 1)}, {"", "A"},
       {"", "X", "Y", "Z", "Opis"}},
      {"an empty field vanishes: Z is read from x",
       {"X;Y;Z;Opis", "1;;3;x"}, ";", ",", {ZcGePoint3d(1, 3, 0)}, {""},
       {"", "X", "Y", "Z", "Opis"}},
      {"runs of blanks count as one, leading blanks are ignored",
       {"X Y Z Opis", "   1    2  3   opis", "  4 5"}, "[SPACE]", ".",
       {ZcGePoint3d(1, 2, 3), ZcGePoint3d(4, 5, 0)}, {"opis", ""}, {"", "X", "Y", "Z", "Opis"}},
      {"a header line becomes the captions, a data first line is lost",
       {"9;8;7;6", "1;2;3"}, ";", ",", {ZcGePoint3d(1, 2, 3)}, {""},
       {"", "9", "8", "7", "6"}},
      {"lines of two fields are X and Y, empty ones leave no gaps",
       {"A;B;C;D", "1;2", "3;4;5", "", "6;7;8;d"}, ";", ",",
       {ZcGePoint3d(1, 2, 0), ZcGePoint3d(3, 4, 5), ZcGePoint3d(6, 7, 8)}, {"", "", "d"},
       {"", "A", "B", "C", "D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid_.ClearRows();
    grid_.SetColumnCaptions([] {
      CStringArray defaults;
      for (const char* t : {" ", "X", "Y", "Z", "Opis"}) defaults.Add(t);
      return defaults;
    }());
    grid_.SetRow(0, ZcGePoint3d(9, 9, 9), "old");
    grid_.ImportRows(c.lines, c.columns, c.decimal);
    PointList points = c.points;
    points.append(ZcGePoint3d(9, 9, 9));
    EXPECT_EQ(grid_.GetPoints(), points);
    std::vector<std::string> descriptions = c.descriptions;
    descriptions.insert(descriptions.end(), {"old", ""});
    EXPECT_EQ(Descriptions(), descriptions);
    EXPECT_EQ(Captions(), c.captions);
  }
  // Nothing to read changes nothing.
  const int rows = grid_.GetItemCount();
  grid_.ImportRows({}, ";", ",");
  EXPECT_EQ(grid_.GetItemCount(), rows);
}

// A table read from a file goes in as ImportRows takes the file's lines.
TEST_F(PointsGridTest, ImportTableGivesWhatImportRowsGives) {
  auto state = [this] {
    std::vector<std::string> out = Captions();
    for (int r = 0; r < grid_.GetItemCount(); ++r) {
      for (const std::string& t : Row(r)) out.push_back(t);
    }
    for (const ZcGePoint3d& p : grid_.GetPoints()) out.push_back(std::to_string(p.x));
    return out;
  };
  const std::vector<std::vector<std::string>> files = {
      {"A;B;C;D", "1,5;2;3;first", "4;5", "", "6;7;8", std::string("1;2;3;zero\0byte", 15)},
      {"no rows here"},
      {"X;Y", "1e999;0,000012;-0;x;extra"},
  };
  for (const auto& lines : files) {
    SCOPED_TRACE(lines[0]);
    grid_.ClearRows();
    grid_.SetRow(0, ZcGePoint3d(9, 9, 9), "kept");
    grid_.ImportRows(lines, ";", ",");
    const std::vector<std::string> byLines = state();
    grid_.ClearRows();
    grid_.SetRow(0, ZcGePoint3d(9, 9, 9), "kept");
    SeriesTable table = ParseSeriesLines(lines, ";", ",");
    grid_.ImportTable(table);
    EXPECT_EQ(state(), byLines);
  }
  // A description is taken up to a zero byte, as a cell's text always is.
  SeriesTable zero = ParseSeriesLines(files[0], ";", ",");
  grid_.ClearRows();
  grid_.ImportTable(zero);
  EXPECT_EQ(grid_.GetItemText(3, 4), "zero");
}

// What is saved with any pair of separators loads back to the same rows,
// under the captions it was saved with.
TEST_F(PointsGridTest, ExportedRowsImportBack) {
  grid_.LoadPoints(PointList{ZcGePoint3d(1.5, -2, 0.25), ZcGePoint3d(1e6, 4.25, -1)});
  CStringArray names;
  names.Add("pierwszy");
  names.Add("");
  grid_.SetDescriptions(names);
  for (auto [decimal, columns] : {std::pair{",", ";"}, {".", "[SPACE]"}, {",", "[TAB]"}}) {
    SCOPED_TRACE(columns);
    std::vector<std::string> lines;
    grid_.ExportRows(decimal, columns, lines);
    UI_PtsList other;
    ASSERT_TRUE(other.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 400, 200), &dialog_, 77));
    other.ImportRows(lines, columns, decimal);
    std::vector<std::string> again;
    other.ExportRows(decimal, columns, again);
    EXPECT_EQ(again, lines);
    EXPECT_EQ(other.GetPoints(), grid_.GetPoints());
  }
}

}  // namespace
