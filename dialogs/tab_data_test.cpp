#include "dialogs/tab_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cad/input.h"
#include "cad/view.h"
#include "dialogs/chart_dialog_test.h"
#include "render/chart_record.h"

namespace {

// Gives each test its own directory. It is made after the base set-up and removed before the base
// tear-down, so the dialog environment exists for as long as the files do.
class TabDataTest : public ChartDialogTest {
 protected:
  void SetUp() override {
    ChartDialogTest::SetUp();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name keeps tests apart, and the random number keeps simultaneous runs of the same
    // test apart.
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("rirudir_tab_data_") + info->name() + "_" +
            std::to_string(std::random_device{}()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    ChartDialogTest::TearDown();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string WriteData(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps the line ends exactly as given, which the CR LF case relies on. The
    // temporary stream is closed at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  static std::string Bytes(const std::string& path) {
    // A file that cannot be opened reads as an empty string, which then fails the comparison with
    // the expected line.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path dir_;
};

TEST_F(TabDataTest, RandomPointsGiveTwentyFiveRows) {
  Grafon_dlg dialog;
  // The point set beforehand must vanish: a fill that appended without clearing would give 26
  // points.
  dialog.model.seriesPoints[0] = PointList{{1, 1, 1}};
  RunSteps(dialog, {"click 8047", "click 2"});
  const PointList& p = dialog.model.seriesPoints[0];
  const CStringArray& labels = dialog.model.seriesLabels[0];
  ASSERT_EQ(p.length(), 25);
  ASSERT_EQ(labels.GetSize(), 26);  // one per grid row, the new-row row too
  for (int i = 0; i < 25; ++i) {
    SCOPED_TRACE(i);
    // The same series as the page's loop: i = 0 gives -20 and i = 24 gives 100.
    const int x = -20 + 5 * i;
    EXPECT_EQ(p[i].x, x);
    EXPECT_GE(p[i].y, -50);
    EXPECT_LE(p[i].y, 49);
    // Equal to its own floor means that y is a whole number.
    EXPECT_EQ(p[i].y, std::floor(p[i].y));
    EXPECT_DOUBLE_EQ(p[i].z, 0.8 * x);
    // Negative multiples of 3 count as well: i = 1 gives x = -15 and the text "Przykład -15".
    EXPECT_EQ(labels[i], x % 3 == 0 ? "Przykład " + std::to_string(x) : "");
  }
}

TEST_F(TabDataTest, DeleteSelectedRemovesExactlyTheSelectedRows) {
  struct Case {
    std::vector<int> selected;
    std::vector<double> left;  // the x of the remaining points
  };
  // Each point's x equals its row number, so the remaining values tell which rows went. The cases
  // cover no selection, a single row, rows with gaps between them, and every row.
  const Case cases[] = {{{}, {0, 1, 2, 3, 4}}, {{2}, {0, 1, 3, 4}}, {{0, 2, 4}, {1, 3}},
                        {{0, 1, 2, 3, 4}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected.size());
    Grafon_dlg dialog;
    dialog.model.seriesPoints[0] = PointList{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    // The selection is made inside a step because the grid has its rows only while the dialog
    // runs.
    RunSteps(dialog, {[&] {
                        UI_PtsList& grid = Series(dialog, 0).points;
                        for (int row : c.selected) grid.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
                      },
                      "click 8046", "click 2"});
    const PointList& p = dialog.model.seriesPoints[0];
    ASSERT_EQ(p.length(), static_cast<int>(c.left.size()));
    for (int i = 0; i < p.length(); ++i) EXPECT_EQ(p[i].x, c.left[static_cast<size_t>(i)]);
    EXPECT_FALSE(zchost::InputExhausted());
    // Cleared so that one case cannot pass its state on to the next.
    zchost::ResetInputExhausted();
  }
}

TEST_F(TabDataTest, CurvesFromTheDrawingInAMovedUcs) {
  // The user system's origin at (100, 200, 0): picks are typed in it.
  const ZcGePoint3d origin(100, 200, 0);
  auto* line = new ZcDbLine(ZcGePoint3d(110, 210, 0), ZcGePoint3d(130, 220, 0));
  auto* polyline = new ZcDbPolyline;
  polyline->addVertexAt(0, ZcGePoint2d(150, 200));
  polyline->addVertexAt(1, ZcGePoint2d(160, 230));
  polyline->addVertexAt(2, ZcGePoint2d(170, 200));
  auto* polyline3d = new ZcDb3dPolyline;
  for (const ZcGePoint3d& v : {ZcGePoint3d(200, 300, 1), ZcGePoint3d(220, 300, 2)}) {
    polyline3d->appendVertex(new ZcDb3dPolylineVertex(v));
  }
  auto* circle = new ZcDbCircle(ZcGePoint3d(400, 400, 0), ZcGeVector3d::kZAxis, 5);
  for (ZcDbEntity* e : std::vector<ZcDbEntity*>{line, polyline, polyline3d, circle}) {
    ASSERT_FALSE(zchost::AppendEntity(e).isNull());
  }
  SetUcsOrigin(origin);
  struct Case {
    const char* name;
    const char* pick;  // in the user system
    PointList points;
  };
  // Each pick is a spot on its entity, given relative to the moved origin. "20,15" is (120, 215)
  // in the world, the middle of the line; "55,15" is (155, 215), the middle of the first polyline
  // segment; "110,100" is (210, 300), the middle of the 3D polyline; "305,200" is (405, 400), on
  // the circle of radius 5 around (400, 400).
  const Case cases[] = {
      {"line: world coordinates", "20,15", PointList{{110, 210, 0}, {130, 220, 0}}},
      {"polyline: user coordinates", "55,15", PointList{{50, 0, 0}, {60, 30, 0}, {70, 0, 0}}},
      {"3D polyline: user coordinates", "110,100", PointList{{100, 100, 1}, {120, 100, 2}}},
      {"another kind empties the grid", "305,200", PointList{}},
      {"nothing picked keeps the grid", "ESC", PointList{{7, 7, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grafon_dlg dialog;
    // A point that occurs in none of the entities tells a kept grid from a replaced or emptied
    // one.
    dialog.model.seriesPoints[0] = PointList{{7, 7, 7}};
    // The lambda runs right after the pick and checks that the hidden dialog has come back, also
    // after ESC.
    RunSteps(dialog, {"click 8059", c.pick, [&] { EXPECT_TRUE(dialog.IsWindowVisible()); },
                      "click 2"});
    EXPECT_EQ(dialog.model.seriesPoints[0], c.points);
    EXPECT_FALSE(zchost::InputExhausted());
    zchost::ResetInputExhausted();
  }
}

// A series of a chart in the drawing (drawn 40000 and 0.5 units per unit,
// moved to 100, 50) loads its data and descriptions, not the drawn
// coordinates.
TEST_F(TabDataTest, AChartsCurveFromTheDrawingLoadsItsData) {
  UIGraph chart;
  chart.seriesPoints[0] = PointList{{0, 0, 0}, {0.0017, 350, 0}, {0.02, 447.125, 0}};
  for (const char* label : {"", "Re", "Rm"}) chart.seriesLabels[0].Add(label);
  chart.drawMainGridX = chart.drawMainGridY = chart.drawMainGridZ = 0;
  chart.scaleX = 40000;
  chart.scaleY = 0.5;
  ASSERT_TRUE(DrawRecordedChartAt(chart, ZcGePoint3d(100, 50, 0)));
  // In the chart's user system the curve runs through (68, 175) and (800,
  // 223.5625); a pick on its first segment.
  Grafon_dlg dialog;
  RunSteps(dialog, {"click 8059", "34,87.5", [&] { EXPECT_TRUE(dialog.IsWindowVisible()); },
                    "click 2"});
  const PointList& got = dialog.model.seriesPoints[0];
  ASSERT_EQ(got.length(), 3);
  EXPECT_NEAR(got[1].x, 0.0017, 1e-12 * 0.0017);
  EXPECT_NEAR(got[1].y, 350, 1e-12 * 350);
  EXPECT_NEAR(got[2].y, 447.125, 1e-12 * 447.125);
  ASSERT_GE(dialog.model.seriesLabels[0].GetSize(), 3);
  EXPECT_EQ(dialog.model.seriesLabels[0][1], "Re");
  EXPECT_EQ(dialog.model.seriesLabels[0][2], "Rm");
}

// Saves series 0 with the separators chosen by `separatorSteps`, then loads
// the file into series 1 with the same choices.
TEST_F(TabDataTest, SeparatorPairsRoundTrip) {
  struct Case {
    const char* name;
    int column;   // entry of combo 8039 (sorted: ";", "[SPACE]", "[TAB]")
    int decimal;  // entry of combo 8040 (sorted: ",", ".")
    const char* line;  // the first data line written
  };
  const Case cases[] = {
      {"defaults", 0, 0, "1,5000;-2,2500;0,0000;opis punktu"},
      {"blank and point", 1, 1, "1.5000 -2.2500 0.0000 opis"},
      {"tab and comma", 2, 0, "1,5000\t-2,2500\t0,0000\topis punktu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grafon_dlg dialog;
    // Four decimals hold these values in full, down to 0.0001, so the points can be compared for
    // equality after the trip through text.
    dialog.model.seriesPoints[0] = PointList{{1.5, -2.25, 0}, {1e4, 0.0001, -3}};
    CStringArray labels;
    // With a blank as column separator, a blank inside the description would split it into two
    // fields, so that case uses a single word.
    labels.Add(c.column == 1 ? "opis" : "opis punktu");
    labels.Add("");
    dialog.model.seriesLabels[0] = labels;
    const std::string path = Path(std::string("pair") + std::to_string(c.column) + ".csv");
    const std::string column = "select 8039 " + std::to_string(c.column);
    const std::string decimal = "select 8040 " + std::to_string(c.decimal);
    // After the switch to tab 1 the same control numbers mean the second page. That page has
    // combos of its own, so both choices are made again before loading.
    RunSteps(dialog, {column, decimal, "click 8055", path, "tab 8085 1", column, decimal,
                      "click 8043", path, "click 2"});
    const std::string bytes = Bytes(path);
    EXPECT_EQ(bytes.substr(bytes.find('\n') + 1, bytes.find('\n', bytes.find('\n') + 1) -
                                                     bytes.find('\n') - 1),
              c.line);
    EXPECT_EQ(dialog.model.seriesPoints[1], dialog.model.seriesPoints[0]);
    EXPECT_EQ(dialog.model.seriesLabels[1][0], labels[0]);
  }
}

// Saving and loading through the page keeps every value, strains far below
// the four shown decimals among them.
TEST_F(TabDataTest, ASavedSeriesLoadsBackExactly) {
  Grafon_dlg dialog;
  PointList strains;
  for (int i = 12; i <= 95; ++i) strains.append(ZcGePoint3d(i * 1e-6, 1.0 / i, i * 0.25));
  dialog.model.seriesPoints[0] = strains;
  const std::string path = Path("strains.csv");
  RunSteps(dialog, {"click 8055", path, "tab 8085 1", "click 8043", path, "click 2"});
  EXPECT_EQ(dialog.model.seriesPoints[1], strains);
  const std::string bytes = Bytes(path);
  // Values of four decimals or fewer keep the shown text.
  EXPECT_NE(bytes.find("\n1,2e-05;0,08333333333333333;3,0000;\n"), std::string::npos) << bytes;
}

TEST_F(TabDataTest, DataFileLayouts) {
  struct Case {
    const char* name;
    std::string bytes;
    int column;
    PointList points;
    std::vector<std::string> labels;  // of the data rows
  };
  const Case cases[] = {
      {"an empty field vanishes", "X;Y;Z;Opis\n1;;3;x\n", 0, PointList{{1, 3, 0}}, {""}},
      {"runs of blanks are one separator",
       "X Y Z\n   1    2  3   a\n4 5 6\n",
       1,
       PointList{{1, 2, 3}, {4, 5, 6}},
       {"a", ""}},
      {"two fields are X and Y, short lines are skipped without gaps, CR LF ends",
       "X;Y;Z\r\n1;2;3\r\n4;5\r\n\r\n6;7;8;k\r\n9",
       0,
       PointList{{1, 2, 3}, {4, 5, 0}, {6, 7, 8}},
       {"", "", "k"}},
      {"a number out of range gives no point", "X;Y;Z\n1;1e999;0\n2;2;0\n", 0,
       PointList{{2, 2, 0}}, {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grafon_dlg dialog;
    const std::string path = WriteData("layout.csv", c.bytes);
    RunSteps(dialog, {"select 8039 " + std::to_string(c.column), "click 8043", path, "click 2"});
    EXPECT_EQ(dialog.model.seriesPoints[0], c.points);
    for (const ZcGePoint3d& p : dialog.model.seriesPoints[0]) EXPECT_TRUE(p.isFinite());
    for (size_t i = 0; i < c.labels.size(); ++i) {
      EXPECT_EQ(dialog.model.seriesLabels[0][static_cast<int>(i)], c.labels[i]) << i;
    }
  }
}

// The commonest file, "X;Y", loads flat; the series takes the file's name
// while it has its first one. A file of no row says why, naming the
// separator of its header when that is another (regression: a two-column
// or comma-separated file loaded nothing, silently).
TEST_F(TabDataTest, TwoColumnFilesLoadAndFilesOfNoRowSayWhy) {
  {
    Grafon_dlg dialog;
    const std::string path = WriteData("pomiar_XY.csv", "X;Y\n1,5;2\n3;4,25\n");
    RunSteps(dialog, {"click 8043", path, "tab 8085 1", "click 8043", path, "click 2"});
    EXPECT_EQ(dialog.model.seriesPoints[0], (PointList{{1.5, 2, 0}, {3, 4.25, 0}}));
    EXPECT_EQ(dialog.model.seriesNames[0], "pomiar_XY");
    EXPECT_EQ(dialog.model.seriesNames[1], "pomiar_XY");
  }
  {
    // A series renamed by the user keeps its name.
    Grafon_dlg dialog;
    dialog.model.seriesNames.SetAt(0, "moja");
    const std::string path = WriteData("inna.csv", "X;Y\n1;2\n");
    RunSteps(dialog, {"click 8043", path, "click 2"});
    EXPECT_EQ(dialog.model.seriesNames[0], "moja");
  }
  {
    shown_.clear();
    Grafon_dlg dialog;
    const std::string path = WriteData("przecinki.csv", "X,Y,Z\n1.5,2,0\n3,4,0\n");
    RunSteps(dialog, {"click 8043", path, "click 2"});
    EXPECT_TRUE(dialog.model.seriesPoints[0].isEmpty());
    EXPECT_EQ(dialog.model.seriesNames[0], "0");
    EXPECT_NE(shown_.find("0 wierszy: oczekiwano pól X;Y;Z rozdzielonych znakiem ';'; pola "
                          "nagłówka rozdziela znak ','"),
              std::string::npos)
        << shown_;
  }
}

TEST_F(TabDataTest, UnreadableAndUnwritableFilesAreNamed) {
  Grafon_dlg dialog;
  dialog.model.seriesPoints[0] = PointList{{1, 2, 3}};
  // Files the file dialogs accept that cannot be written or read, even by
  // the superuser: a new file in /proc, and a link to the process's own
  // memory file, whose first read fails. Each message box is answered with OK.
  const std::string unwritable = "/proc/rirudir_tab_data_test.csv";
  const std::string unreadable = Path("mem.csv");
  std::filesystem::create_symlink("/proc/self/mem", unreadable);
  // The check between the two halves shows that a failed save leaves the grid's point in place;
  // the load that follows is what removes it.
  RunSteps(dialog, {"click 8055", unwritable, "OK",
                    [&] { EXPECT_EQ(Series(dialog, 0).points.GetPoints().length(), 1); },
                    "click 8043", unreadable, "OK", "click 2"});
  // Text and path are searched as one string, so the message has to name this very file.
  EXPECT_NE(shown_.find(LoadResString(IDS_DATA_FILE_CANNOT_WRITE) + unwritable),
            std::string::npos)
      << shown_;
  EXPECT_NE(shown_.find(LoadResString(IDS_DATA_FILE_CANNOT_READ) + unreadable),
            std::string::npos)
      << shown_;
  // Loading cleared the grid before the file dialog opened.
  EXPECT_TRUE(dialog.model.seriesPoints[0].isEmpty());
  EXPECT_FALSE(zchost::InputExhausted());
}

}  // namespace
