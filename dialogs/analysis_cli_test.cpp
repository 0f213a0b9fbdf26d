#include "dialogs/analysis_cli.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/entities.h"
#include "cad/input.h"
#include "cad/view.h"
#include "dialogs/module_dialog_test.h"
#include "platform/host/zcad.h"
#include "render/chart_record.h"
#include "render/grid_question.h"

namespace {

class AnalysisTest : public ModuleDialogTest {
 protected:
  void SetUp() override {
    ModuleDialogTest::SetUp();
    zchost::NewDrawing();
  }
  void TearDown() override {
    EXPECT_TRUE(zchost::CheckOpenObjects().empty());
    ModuleDialogTest::TearDown();
  }

  // A recorded chart of one series, drawn at `insertion`; the user origin
  // is then the chart's origin, as after any chart.
  static void DrawChart(const std::vector<ZcGePoint3d>& points, bool log, double scaleX,
                        double scaleY, const ZcGePoint3d& insertion) {
    UIGraph chart;
    for (const ZcGePoint3d& p : points) chart.seriesPoints[0].append(p);
    chart.logScale = log;
    chart.drawMainGridX = chart.drawMainGridY = chart.drawMainGridZ = 0;
    chart.scaleX = scaleX;
    chart.scaleY = scaleY;
    ASSERT_TRUE(DrawRecordedChartAt(chart, insertion));
  }

  AreaResult Area(const std::vector<std::string>& answers) {
    zchost::ScriptInput input(answers);
    zchost::SetInputSource(&input);
    AreaResult result = MeasureAreaUnderChart();
    zchost::SetInputSource(nullptr);
    return result;
  }

  FitResult Fit(const std::vector<std::string>& answers) {
    zchost::ScriptInput input(answers);
    zchost::SetInputSource(&input);
    FitResult result = FitSelectedPoints();
    zchost::SetInputSource(nullptr);
    return result;
  }

  // The texts of the drawing that say an area in data units.
  static int DataLines() {
    int n = 0;
    zchost::ForEachModelSpaceEntity([&n](const ZcDbEntity& e) {
      const ZcDbMText* t = ZcDbMText::cast(&e);
      if (t != nullptr && t->contents().starts_with("Pole (dane): ")) ++n;
    });
    return n;
  }
};

// Strain 0 .. 0.02 against a stress of 20000 x: the energy under the curve
// is 20000 * 0.02^2 / 2 = 4 MPa, drawn 40000 and 0.5 units per unit:
// 80000 square drawing units.
const std::vector<ZcGePoint3d> kLinear = {
    {0, 0, 0}, {0.005, 100, 0}, {0.01, 200, 0}, {0.015, 300, 0}, {0.02, 400, 0}};
// y = x over three decades: the area of the data, linear between them, is
// (100^2 - 1) / 2 = 4999.5; drawn one unit a decade it is the trapezoids
// of (0, 1), (1, 10), (2, 100): 5.5 + 55 = 60.5.
const std::vector<ZcGePoint3d> kDecades = {{1, 1, 0}, {10, 10, 0}, {100, 100, 0}};

TEST_F(AnalysisTest, AreasOfAChartAreSaidInItsDataUnitsToo) {
  struct Case {
    const char* name;
    const std::vector<ZcGePoint3d>& points;
    bool log;
    double scaleX, scaleY;
    ZcGePoint3d insertion;
    // In the chart's user system: a point on the curve, the two points.
    ZcGePoint3d pick, first, second;
    double drawn, data;
  };
  const Case cases[] = {
      {"scales 40000 and 0.5", kLinear, false, 40000, 0.5, {0, 0, 0}, {302, 75.5, 0},
       {0, 0, 0}, {800, 200, 0}, 80000, 4},
      {"half the curve", kLinear, false, 40000, 0.5, {0, 0, 0}, {302, 75.5, 0},
       {0, 0, 0}, {400, 100, 0}, 20000, 1},
      {"logarithmic X", kDecades, true, 1, 1, {0, 0, 0}, {0.5, 5.5, 0}, {0, 1, 0},
       {2, 100, 0}, 60.5, 4999.5},
      {"logarithmic X at 40 a decade", kDecades, true, 40, 1, {0, 0, 0}, {20, 5.5, 0},
       {0, 1, 0}, {80, 100, 0}, 2420, 4999.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zchost::NewDrawing();
    shown_.clear();
    DrawChart(c.points, c.log, c.scaleX, c.scaleY, c.insertion);
    auto at = [](const ZcGePoint3d& p) {
      return std::to_string(p.x) + "," + std::to_string(p.y);
    };
    const AreaResult r = Area({at(c.pick), at(c.first), at(c.second)});
    ASSERT_TRUE(r.measured) << shown_;
    EXPECT_NEAR(r.total, c.drawn, 1e-9 * c.drawn);
    ASSERT_TRUE(r.inData);
    ASSERT_EQ(r.dataAreas.size(), 1u);
    EXPECT_NEAR(r.dataTotal, c.data, 1e-9 * c.data);
    EXPECT_EQ(DataLines(), 2);  // the piece and the total
    EXPECT_NE(shown_.find("Pole razem (dane): "), std::string::npos) << shown_;
  }
}

// Data that cross y = 0 split there, as the drawing does: 20000 x - 200
// over 0 .. 0.02 is -1 below the axis and +1 above it (the data meet y = 0
// at a point of their own).
TEST_F(AnalysisTest, DataThatCrossZeroSplitIntoSignedPieces) {
  std::vector<ZcGePoint3d> points;
  for (const ZcGePoint3d& p : kLinear) points.push_back(ZcGePoint3d(p.x, p.y - 200, 0));
  DrawChart(points, false, 40000, 0.5, ZcGePoint3d(0, 0, 0));
  const AreaResult r = Area({"302,-24.5", "0,-100", "800,100"});
  ASSERT_TRUE(r.measured) << shown_;
  ASSERT_EQ(r.areas.size(), 2u);
  ASSERT_EQ(r.dataAreas.size(), 2u) << shown_;
  EXPECT_NEAR(r.dataAreas[0], -1, 1e-9);
  EXPECT_NEAR(r.dataAreas[1], 1, 1e-9);
  EXPECT_NEAR(r.dataTotal, 0, 1e-9);
  EXPECT_EQ(DataLines(), 3);  // each piece and the total
  EXPECT_EQ(AreaResultLines(r, ';', ','),
            (std::vector<std::string>{"Część;Pole;Pole (dane)", "1;-20000;-1", "2;20000;1",
                                      "razem;0;0"}));
}

// A chart moved in the drawing, measured in the world's user system: the
// drawing's axis lies elsewhere, the data's area is the same.
TEST_F(AnalysisTest, TheDataAreaDoesNotDependOnTheUserSystem) {
  DrawChart(kLinear, false, 40000, 0.5, ZcGePoint3d(100, 50, 0));
  const ZcGePoint3d origin = UcsToWcs(ZcGePoint3d(0, 0, 0));
  SetUcsOrigin(ZcGePoint3d(0, 0, 0));
  auto at = [&origin](double x, double y) {
    return std::to_string(origin.x + x) + "," + std::to_string(origin.y + y);
  };
  const AreaResult r = Area({at(302, 75.5), at(0, 0), at(800, 200)});
  ASSERT_TRUE(r.measured) << shown_;
  ASSERT_TRUE(r.inData);
  EXPECT_NEAR(r.dataTotal, 4, 4e-9);
  // Down to the world's X axis, below the chart: more than the curve's own.
  EXPECT_GT(r.total, 80000);
}

// A curve of no chart: the drawing as it always was, nothing in data units.
TEST_F(AnalysisTest, ACurveOfNoChartIsMeasuredInTheDrawingAlone) {
  PointList points;
  for (const ZcGePoint3d& p : kLinear) points.append(ZcGePoint3d(p.x * 40000, p.y * 0.5, 0));
  CreatePolyline3d(points);
  const AreaResult r = Area({"302,75.5", "0,0", "800,200"});
  ASSERT_TRUE(r.measured) << shown_;
  EXPECT_NEAR(r.total, 80000, 1e-6);
  EXPECT_FALSE(r.inData);
  EXPECT_EQ(DataLines(), 0);
  EXPECT_EQ(shown_.find("(dane)"), std::string::npos) << shown_;
  const std::vector<std::string> lines = AreaResultLines(r, ';', ',');
  EXPECT_EQ(lines, (std::vector<std::string>{"Część;Pole", "1;80000", "razem;80000"}));
}

TEST_F(AnalysisTest, FitsOfAChartsSeriesAreSaidInItsDataUnitsToo) {
  DrawChart(kLinear, false, 40000, 0.5, ZcGePoint3d(0, 0, 0));
  FitResult r = Fit({"C -10,-10 810,210", ""});
  ASSERT_TRUE(r.fitted) << shown_;
  ASSERT_TRUE(r.inData);
  EXPECT_NEAR(r.data.a, 20000, 20000 * 1e-9);
  EXPECT_NEAR(r.data.b, 0, 1e-9);
  EXPECT_NEAR(r.data.r, 1, 1e-12);
  EXPECT_NEAR(r.drawn.a, 0.25, 1e-12);  // 10000 x over 40000 x
  EXPECT_NE(shown_.find("W jednostkach danych: Y = 20000.000000 * X + "), std::string::npos)
      << shown_;
  const std::vector<std::string> lines = FitResultLines(r, ';', ',');
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Wielkość;Rysunek;Dane");
  EXPECT_EQ(lines[1].substr(0, 7), "a;0,25;");

  // On a logarithmic chart the line runs over log10 x: through (0, 1),
  // (1, 10), (2, 100) it is y = 49.5 log10 x - 12.5.
  zchost::NewDrawing();
  shown_.clear();
  DrawChart(kDecades, true, 40, 1, ZcGePoint3d(0, 0, 0));
  r = Fit({"C -10,-10 90,110", ""});
  ASSERT_TRUE(r.fitted) << shown_;
  ASSERT_TRUE(r.inData);
  EXPECT_TRUE(r.logX);
  EXPECT_NEAR(r.data.a, 49.5, 1e-9);
  EXPECT_NEAR(r.data.b, -12.5, 1e-9);
  EXPECT_NE(shown_.find("* log10(X) + "), std::string::npos) << shown_;
}

}  // namespace
