#include "render/chart_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/entities.h"
#include "platform/host/zcad.h"
#include "platform/window/resources.h"
#include "render/chart_record.h"
#include "resources/embedded.h"

namespace {

class ChartSeriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    resources_ = zcwin::RegisterResources(RirudirResourceScript(), RirudirResourceHeader(), &err,
                                          "rirudir.rc");
    ASSERT_NE(resources_, 0) << err;
    zchost::NewDrawing();
    zchost::SetTranscriptSink([](std::string_view) {});
  }
  void TearDown() override {
    zchost::SetTranscriptSink({});
    EXPECT_TRUE(zchost::CheckOpenObjects().empty());
    zcwin::ReleaseResources(resources_);
  }

  // The 3D polylines of the drawing with at least three vertices: the
  // series curves, in drawing order.
  static std::vector<ZcDbObjectId> Curves() {
    std::vector<ZcDbObjectId> out;
    for (const ZcDbObjectId& id : zchost::ModelSpaceEntities()) {
      ZcDb3dPolyline* p = nullptr;
      if (zcdbOpenObject(p, id, ZcDb::kForRead) != Zcad::eOk) continue;
      if (p->vertexPositions().size() >= 3) out.push_back(id);
      p->close();
    }
    return out;
  }

  int resources_ = 0;
};

// A recorded chart's series found from its curve gives back its data as
// they were given (to 1e-12 relative), with their descriptions, whatever
// the scale, a logarithmic X, an Auto scale or the insertion point; the
// drawn vertices map back to the data.
TEST_F(ChartSeriesTest, ACurveOfARecordedChartGivesBackItsData) {
  struct Case {
    const char* name;
    bool log;
    double scaleX, scaleY;
    bool autoScale;
    ZcGePoint3d insertion;
  };
  const Case cases[] = {
      {"scales 40000 and 0.5", false, 40000, 0.5, false, ZcGePoint3d(0, 0, 0)},
      {"moved", false, 40000, 0.5, false, ZcGePoint3d(123.25, -40.5, 0)},
      {"Auto", false, 1, 1, true, ZcGePoint3d(10, 10, 0)},
      {"logarithmic X at 40 a decade", true, 40, 2, false, ZcGePoint3d(5, 5, 0)},
  };
  const std::vector<ZcGePoint3d> strain = {
      {0, 0, 0}, {0.0017, 350, 0}, {0.0063, 401.5, 0}, {0.0131, 433.75, 0}, {0.02, 447.125, 0}};
  const std::vector<ZcGePoint3d> sieve = {
      {0.002, 5, 0}, {0.063, 35.5, 0}, {0.5, 70, 0}, {4, 94.25, 0}, {63, 100, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zchost::NewDrawing();
    UIGraph chart;
    const std::vector<ZcGePoint3d>& points = c.log ? sieve : strain;
    for (const ZcGePoint3d& p : points) chart.seriesPoints[1].append(p);
    for (const char* label : {"start", "", "Re", "", "Rm"}) chart.seriesLabels[1].Add(label);
    // Another series of three points, which the curve must not be taken for.
    chart.seriesPoints[0].append(c.log ? ZcGePoint3d(1, 0, 0) : ZcGePoint3d(0, 0, 0));
    chart.seriesPoints[0].append(c.log ? ZcGePoint3d(10, 1, 0) : ZcGePoint3d(0.01, 1, 0));
    chart.seriesPoints[0].append(c.log ? ZcGePoint3d(100, 2, 0) : ZcGePoint3d(0.02, 2, 0));
    chart.logScale = c.log;
    chart.drawMainGridX = chart.drawMainGridY = 0;
    chart.scaleX = c.scaleX;
    chart.scaleY = c.scaleY;
    chart.autoScaleX = chart.autoScaleY = c.autoScale;
    ASSERT_TRUE(DrawRecordedChartAt(chart, c.insertion));
    const std::vector<ZcDbObjectId> curves = Curves();
    ASSERT_EQ(curves.size(), 2u);
    const std::unique_ptr<ChartSeriesMatch> match = FindChartSeries(curves[1]);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->series, 1);
    ASSERT_EQ(match->data.length(), static_cast<int>(points.size()));
    for (std::size_t k = 0; k < points.size(); ++k) {
      const ZcGePoint3d& want = points[k];
      const ZcGePoint3d& got = match->data[static_cast<int>(k)];
      EXPECT_NEAR(got.x, want.x, 1e-12 * std::fabs(want.x));
      EXPECT_NEAR(got.y, want.y, 1e-12 * std::fabs(want.y));
      // Each vertex maps back to its data point.
      const ZcGePoint3d back = match->ToData(match->drawn[static_cast<int>(k)]);
      EXPECT_NEAR(back.x, want.x, 1e-9 * std::max(1e-3, std::fabs(want.x)));
      EXPECT_NEAR(back.y, want.y, 1e-9 * std::max(1.0, std::fabs(want.y)));
    }
    ASSERT_EQ(match->labels.GetSize(), 5);
    EXPECT_EQ(match->labels[2], "Re");
    EXPECT_EQ(match->labels[4], "Rm");
    if (!c.autoScale) {
      EXPECT_DOUBLE_EQ(match->scale[0], c.scaleX);
      EXPECT_DOUBLE_EQ(match->scale[1], c.scaleY);
    }
  }
}

// Curves that are no chart's series: none.
TEST_F(ChartSeriesTest, CurvesOfNoChartAreNoSeries) {
  PointList points;
  for (double x : {0.0, 1.0, 2.0}) points.append(ZcGePoint3d(x, x * x, 0));
  const ZcDbObjectId plain = CreatePolyline3d(points);
  EXPECT_EQ(FindChartSeries(plain), nullptr);
  EXPECT_EQ(FindChartSeries(ZcDbObjectId()), nullptr);
}

}  // namespace
