// Drawing members of UIGraph on a fresh drawing: whole charts against
// checked dumps, and the series, density and frame cases one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "cad/entities.h"
#include "cad/types.h"
#include "cad/view.h"
#include "model/uigraph.h"
#include "platform/host/zcad.h"
#include "platform/window/resources.h"
#include "render/chart_assembly.h"
#include "render/entity_dump.h"
#include "render/grid_question.h"
#include "resources/embedded.h"
#include "resources/resource.h"

namespace {

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The grid unit question answered from a script; every question asked is
// recorded. An exhausted script cancels, so no test can loop on it.
struct ScriptedQuestion {
  ScriptedQuestion() = default;
  explicit ScriptedQuestion(std::vector<std::string> a) : answers(std::move(a)) {}

  std::vector<std::string> answers;
  std::vector<std::string> messages;
  std::vector<std::string> proposed;

  GridUnitQuestion Ask() {
    return [this](const std::string& message, std::string& value) {
      messages.push_back(message);
      proposed.push_back(value);
      if (messages.size() > answers.size()) return false;
      value = answers[messages.size() - 1];
      return true;
    };
  }
};

class ChartTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string err;
    resources_ = zcwin::RegisterResources(RirudirResourceScript(), RirudirResourceHeader(), &err,
                                          "rirudir.rc");
    ASSERT_NE(resources_, 0) << err;
    zchost::NewDrawing();
    SetTextSize(2.0);
    zchost::SetTranscriptSink([this](std::string_view text) { transcript_ += text; });
  }
  void TearDown() override {
    zchost::SetTranscriptSink({});
    EXPECT_TRUE(zchost::CheckOpenObjects().empty());
    zcwin::ReleaseResources(resources_);
  }

  static void SetTextSize(double h) {
    resbuf rb;
    rb.restype = RTREAL;
    rb.resval.rreal = h;
    ASSERT_EQ(zcedSetVar("TEXTSIZE", &rb), RTNORM);
  }

  static void SetSeries(UIGraph& g, int i, const std::vector<ZcGePoint3d>& points,
                        const std::vector<std::string>& labels = {}) {
    g.seriesPoints[i].removeAll();
    for (const ZcGePoint3d& p : points) g.seriesPoints[i].append(p);
    g.seriesLabels[i].RemoveAll();
    for (const std::string& l : labels) g.seriesLabels[i].Add(l);
  }

  // Series, density check and frame, as the whole-chart drawing runs them,
  // without the final move.
  static bool Draw(UIGraph& g) {
    g.DrawAllSeries();
    if (!g.CheckGridDensity()) return false;
    g.DrawChartFrame();
    return true;
  }

  // Compares `dump` with the checked file render/testdata/NAME; with
  // RIRUDIR_UPDATE_GOLDEN set the file is written instead (then read it
  // through before checking it in).
  static void ExpectGolden(const std::string& dump, const std::string& name) {
    std::string path = std::string(RIRUDIR_SOURCE_DIR) + "/render/testdata/" + name;
    if (std::getenv("RIRUDIR_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(path, std::ios::binary) << dump;
      return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(dump, expected.str()) << "differs from " << path;
  }

  static std::vector<std::string> DumpLines(const EntityIdList& ids) {
    std::vector<std::string> out;
    std::istringstream in(DumpEntities(ids));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  static int Count(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
  }

  int resources_ = 0;
  std::string transcript_;
};

// A model for the questions alone.
UIGraph& ChartTestModel() {
  static UIGraph model;
  return model;
}

// A small fixed chart: two series, one with point labels, in the default
// settings plus the auxiliary X grid. The chart box is 0..50 x 0..20, flat.
void FillSmallChart(UIGraph& g) {
  ChartTest::SetSeries(g, 0, {{3, 3, 0}, {20, 12, 0}, {47, 17, 0}}, {"A", "", "C"});
  ChartTest::SetSeries(g, 1, {{10, 5, 0}, {40, 8, 0}});
  g.seriesNames[0] = "pomiar";
  g.seriesColors[1] = 5;
  g.drawAuxGridX = 1;
}

TEST_F(ChartTest, LinearChartMatchesItsDump) {
  UIGraph g;
  FillSmallChart(g);
  ScriptedQuestion q;
  ScopedGridUnitQuestion scope(q.Ask());
  ASSERT_TRUE(Draw(g));
  EXPECT_TRUE(q.messages.empty());
  ExpectGolden(DumpEntities(g.entityIds), "linear_chart.dump");
}

TEST_F(ChartTest, LogarithmicChartMatchesItsDump) {
  UIGraph g;
  SetSeries(g, 0, {{1, 5, 0}, {10, 10, 0}, {100, 15, 0}}, {"a", "b", "c"});
  g.logScale = 1;
  g.drawAuxGridX = 1;
  ScriptedQuestion q;
  ScopedGridUnitQuestion scope(q.Ask());
  ASSERT_TRUE(Draw(g));
  ExpectGolden(DumpEntities(g.entityIds), "log_chart.dump");
}

// With a Y main unit of 1 the logarithmic frame ticks Y every 0.1; the tick
// labels must carry the decimal, not collapse to "0 0 0 0 0 1 1". (At a Y
// scale of 40 the labels are 4 apart, room enough for all of them.)
TEST_F(ChartTest, LogChartYLabelsKeepTheDecimalsOfTheirStep) {
  UIGraph g;
  SetSeries(g, 0, {{1, 0.2, 0}, {10, 0.5, 0}, {100, 0.9, 0}});
  g.logScale = 1;
  g.mainUnitY = 1;
  g.scaleY = 40;
  g.drawMainGridX = 0;
  g.drawMainGridY = 0;
  g.drawAuxGridX = 0;
  g.drawAuxGridY = 0;
  ScriptedQuestion q;
  ScopedGridUnitQuestion scope(q.Ask());
  ASSERT_TRUE(Draw(g));
  const std::string dump = DumpEntities(g.entityIds);
  EXPECT_NE(dump.find("\"0.2\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"0.5\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"0.9\""), std::string::npos) << dump;
}

TEST_F(ChartTest, LegendRowsFollowTheTruncatedTextHeight) {
  struct Case {
    double h;
    std::vector<double> rows;
  };
  // Below a text height of 1 the rows keep their fraction so that they do
  // not all fall on y = 0 (regression: small texts put every legend row on
  // top of the first).
  const Case cases[] = {{2.0, {0, -4, -8}}, {2.5, {0, -4, -10}}, {0.3, {0, -0.6, -1.2}}};
  for (const Case& c : cases) {
    zchost::NewDrawing();
    SetTextSize(c.h);
    UIGraph g;
    for (int i = 0; i < 3; ++i) SetSeries(g, i, {{0, 0, 0}, {1, 1, 0}});
    g.DrawAllSeries();
    ASSERT_EQ(g.legendIds.length(), 6);
    for (int i = 0; i < 3; ++i) {
      ZcDb3dPolyline* line = nullptr;
      ASSERT_EQ(zcdbOpenObject(line, g.legendIds[2 * i], ZcDb::kForRead), Zcad::eOk);
      std::vector<ZcGePoint3d> v = line->vertexPositions();
      line->close();
      ASSERT_EQ(v.size(), 2u);
      EXPECT_DOUBLE_EQ(v[0].y, c.rows[i]) << "h " << c.h << " row " << i;
      EXPECT_DOUBLE_EQ(v[1].x, 10);  // the legend line is one main X unit long
    }
  }
}

TEST_F(ChartTest, EmptySeriesLeavesAGapInTheLegend) {
  UIGraph g;
  SetSeries(g, 0, {{0, 0, 0}, {1, 1, 0}});
  SetSeries(g, 2, {{0, 0, 0}, {1, 1, 0}});
  g.DrawAllSeries();
  std::vector<std::string> legend = DumpLines(g.legendIds);
  ASSERT_EQ(legend.size(), 4u);
  EXPECT_EQ(legend[2], "POLYLINE3D layer=0 color=1 ltype=ByLayer ltscale=1 (0,-8,0)-(10,-8,0)");
  EXPECT_EQ(legend[3],
            "MTEXT layer=0 color=1 ltype=ByLayer ltscale=1 (15,-8,0) h=2 att=4 rot=0 \"2\"");
}

TEST_F(ChartTest, PointLabelsNeedOneLabelPerPoint) {
  struct Case {
    std::vector<std::string> labels;
    int texts;
  };
  const Case cases[] = {
      {{"a", "b", "c", "d"}, 0},     // 4 labels for 5 points: none
      {{"a", "", "c", "", "e"}, 3},  // empty entries get no text
      {{"a", "b", "c", "d", "e", "f"}, 5},
  };
  for (const Case& c : cases) {
    UIGraph g;
    SetSeries(g, 0, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}, c.labels);
    g.DrawAllSeries();
    std::vector<std::string> series = DumpLines(g.seriesIds);
    EXPECT_EQ(Count(series, "POLYLINE3D"), 1);
    EXPECT_EQ(Count(series, "MTEXT"), c.texts) << c.labels.size() << " labels";
    for (const ZcDbObjectId& id : g.seriesIds) EXPECT_TRUE(g.entityIds.Find(id));
    for (const ZcDbObjectId& id : g.legendIds) EXPECT_TRUE(g.entityIds.Find(id));
  }
}

TEST_F(ChartTest, OnePointSeriesGetsItsLabelAndLegendButNoCurve) {
  UIGraph g;
  SetSeries(g, 0, {{4, 4, 0}}, {"only"});
  g.DrawAllSeries();
  std::vector<std::string> all = DumpLines(g.entityIds);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0],
            "MTEXT layer=0 color=1 ltype=ByLayer ltscale=1 (4,4,0) h=2 att=5 rot=0 \"only\"");
  EXPECT_EQ(Count(all, "POLYLINE3D"), 1);  // the legend line
}

TEST_F(ChartTest, LogSeriesDropsZeroAndPairsLabelsWithTheTransformedList) {
  UIGraph g;
  g.logScale = 1;
  SetSeries(g, 0, {{0, 5, 0}, {1, 6, 0}, {10, 7, 0}}, {"a", "b", "c"});
  g.DrawAllSeries();
  std::vector<std::string> series = DumpLines(g.seriesIds);
  ASSERT_EQ(series.size(), 3u);
  EXPECT_EQ(series[0], "POLYLINE3D layer=0 color=1 ltype=ByLayer ltscale=1 (0,6,0)-(1,7,0)");
  EXPECT_EQ(series[1],
            "MTEXT layer=0 color=1 ltype=ByLayer ltscale=1 (0,6,0) h=2 att=5 rot=0 \"a\"");
  EXPECT_EQ(series[2],
            "MTEXT layer=0 color=1 ltype=ByLayer ltscale=1 (1,7,0) h=2 att=5 rot=0 \"b\"");
  // In logarithmic mode the legend line is one decade long.
  EXPECT_EQ(DumpLines(g.legendIds)[0],
            "POLYLINE3D layer=0 color=1 ltype=ByLayer ltscale=1 (0,0,0)-(1,0,0)");
}

TEST_F(ChartTest, SeriesTakeTheirLayerAndColour) {
  ASSERT_EQ(zchost::AddLayer("dane", 7, "Continuous"), Zcad::eOk);
  UIGraph g;
  SetSeries(g, 0, {{0, 0, 0}, {1, 1, 0}}, {"p", "q"});
  SetSeries(g, 1, {{0, 0, 0}, {1, 1, 0}});
  g.seriesLayers[0] = "dane";
  g.seriesColors[0] = 3;
  g.seriesLayers[1] = "brak";  // no such layer: the entity stays where the host put it
  g.DrawAllSeries();
  for (const std::string& line : DumpLines(g.entityIds)) {
    bool first = line.find("color=3") != std::string::npos;
    EXPECT_NE(line.find(first ? "layer=dane" : "layer=0"), std::string::npos) << line;
  }
}

TEST_F(ChartTest, AWholeChartMakesTheLayersItNames) {
  UIGraph g;
  FillSmallChart(g);
  g.axisLayerX = "Osie";
  g.seriesLayers[0] = "Pomiar";
  g.seriesLayers[1] = "zła;nazwa";  // refused by the host: said, drawn on the current layer
  ScriptedQuestion q;
  ScopedGridUnitQuestion scope(q.Ask());
  ASSERT_TRUE(DrawWholeChartAt(g, ZcGePoint3d(0, 0, 0)));
  EXPECT_NE(transcript_.find(LoadResString(IDS_LAYER_MADE) + "Osie"), std::string::npos);
  EXPECT_NE(transcript_.find(LoadResString(IDS_LAYER_MADE) + "Pomiar"), std::string::npos);
  EXPECT_NE(transcript_.find(LoadResString(IDS_LAYER_REFUSED) + "zła;nazwa"), std::string::npos);
  std::vector<std::string> series = DumpLines(g.seriesIds);
  ASSERT_FALSE(series.empty());
  EXPECT_NE(series[0].find("layer=Pomiar"), std::string::npos) << series[0];
  int onAxisLayer = 0;
  for (const std::string& line : DumpLines(g.entityIds))
    onAxisLayer += line.find("layer=Osie") != std::string::npos;
  EXPECT_GT(onAxisLayer, 0);
  // A second chart finds the layers there and says nothing of them.
  transcript_.clear();
  UIGraph again;
  FillSmallChart(again);
  again.axisLayerX = "Osie";
  ASSERT_TRUE(DrawWholeChartAt(again, ZcGePoint3d(200, 0, 0)));
  EXPECT_EQ(transcript_.find(LoadResString(IDS_LAYER_MADE)), std::string::npos) << transcript_;
}

TEST_F(ChartTest, NonFinitePointsNeverReachTheDrawing) {
  UIGraph g;
  SetSeries(g, 0, {{1, 1, 0}, {kNan, 2, 0}, {3, kInf, 0}, {4, 4, 0}}, {"a", "b", "c", "d"});
  ScriptedQuestion q;
  ScopedGridUnitQuestion scope(q.Ask());
  ASSERT_TRUE(Draw(g));
  std::vector<std::string> series = DumpLines(g.seriesIds);
  ASSERT_EQ(series.size(), 3u);
  EXPECT_EQ(series[0], "POLYLINE3D layer=0 color=1 ltype=ByLayer ltscale=1 (1,1,0)-(4,4,0)");
  EXPECT_NE(series[2].find("\"d\""), std::string::npos);  // labels stay with their points
  for (const std::string& line : DumpLines(g.entityIds)) {
    EXPECT_EQ(line.find("nan"), std::string::npos) << line;
    EXPECT_EQ(line.find("inf"), std::string::npos) << line;
  }
}

TEST_F(ChartTest, DensityQuestionProposesAndAcceptsCoarserUnits) {
  UIGraph g;
  SetSeries(g, 0, {{0, 0, 0}, {250, 10, 0}});
  g.mainUnitX = 2;
  // 2 gives 125 intervals again, 0 and -5 cannot space a grid, "x" reads as
  // 0, "2,4" is 2.4 (104 intervals, a comma as the decimal mark); "3,5"
  // gives 71.4 and is accepted.
  ScriptedQuestion q({"2", "0", "-5", "x", "2,4", "3,5"});
  ScopedGridUnitQuestion scope(q.Ask());
  g.DrawAllSeries();
  EXPECT_TRUE(g.CheckGridDensity());
  EXPECT_DOUBLE_EQ(g.mainUnitX, 3.5);
  ASSERT_EQ(q.messages.size(), 6u);
  ASSERT_EQ(LoadResString(IDS_GRID_X_TOO_DENSE),
            "Siatka X zbyt gęsta. \r\nMinimalna odległość wynosi:");
  for (size_t i = 0; i < q.messages.size(); ++i) {
    EXPECT_EQ(q.messages[i], LoadResString(IDS_GRID_X_TOO_DENSE));
    EXPECT_EQ(q.proposed[i], "5.000000");  // 250 / 100 rounded up to a 1-2-5 step
  }
}

TEST_F(ChartTest, DensityLimitIsInclusiveBothWays) {
  UIGraph g;  // the question alone, on a fixed span
  double unit = 1;
  ScriptedQuestion q({"1"});
  ScopedGridUnitQuestion scope(q.Ask());
  // 100 intervals ask; the answer 1 gives exactly 100 again and is accepted.
  EXPECT_DOUBLE_EQ(g.AskGridUnit(100, unit, 100, IDS_GRID_X_TOO_DENSE), 1);
  EXPECT_EQ(q.messages.size(), 1u);
  double fine = 1.01;
  EXPECT_DOUBLE_EQ(g.AskGridUnit(100, fine, 100, IDS_GRID_X_TOO_DENSE), 1.0);  // no question
  EXPECT_EQ(q.messages.size(), 1u);
  EXPECT_DOUBLE_EQ(fine, 1.01);
}

TEST_F(ChartTest, DensityQuestionsComeInOrderAndStopAtCancel) {
  UIGraph g;
  SetSeries(g, 0, {{0, 0, 0}, {1000, 1000, 0}});
  g.drawAuxGridY = 1;
  g.auxUnitY = 1;
  ScriptedQuestion q({"20", "20"});  // main X, main Y; the aux Y question is cancelled
  ScopedGridUnitQuestion scope(q.Ask());
  g.DrawAllSeries();
  EXPECT_FALSE(g.CheckGridDensity());
  ASSERT_EQ(q.messages.size(), 3u);
  EXPECT_EQ(q.messages[0], LoadResString(IDS_GRID_X_TOO_DENSE));
  EXPECT_EQ(q.messages[1], LoadResString(IDS_GRID_Y_TOO_DENSE));
  EXPECT_EQ(q.messages[2], LoadResString(IDS_GRID_Y_TOO_DENSE));  // aux Y shows the main Y text
  EXPECT_DOUBLE_EQ(g.mainUnitX, 20);
  EXPECT_DOUBLE_EQ(g.auxUnitY, 1);
}

TEST_F(ChartTest, TicksOfAHugeRangeAreAskedAboutWithTheGridsOff) {
  UIGraph g;
  SetSeries(g, 0, {{0, 0, 0}, {1e12, 5, 0}});
  g.drawMainGridX = g.drawMainGridY = g.drawMainGridZ = 0;
  ScriptedQuestion q;  // cancels
  ScopedGridUnitQuestion scope(q.Ask());
  g.DrawAllSeries();
  EXPECT_FALSE(g.CheckGridDensity());
  ASSERT_EQ(q.messages.size(), 1u);
  EXPECT_EQ(q.proposed[0], "10000000000.000000");
}

TEST_F(ChartTest, FrameDrawnWithoutTheCheckIsCappedWithAMessage) {
  UIGraph g;
  SetSeries(g, 0, {{0, 0, 0}, {1e12, 5, 0}});
  g.drawMainGridX = 0;
  g.DrawAllSeries();
  g.DrawChartFrame();
  EXPECT_LT(g.entityIds.length(), 3 * 10000 + 200);
  EXPECT_NE(transcript_.find(LoadResString(IDS_TOO_MANY_LINES)), std::string::npos);
}

TEST_F(ChartTest, HostileUnitsGiveABoundedFrame) {
  const double units[] = {0, -10, kNan, kInf, 1e-300};
  for (int logScale = 0; logScale < 2; ++logScale) {
    for (double u : units) {
      zchost::NewDrawing();
      UIGraph g;
      g.logScale = logScale;
      SetSeries(g, 0, {{1, 1, 0}, {30, 20, 5}});
      g.drawAuxGridX = g.drawAuxGridY = g.drawAuxGridZ = 1;
      g.mainUnitX = g.auxUnitX = g.mainUnitY = g.auxUnitY = g.mainUnitZ = g.auxUnitZ = u;
      g.DrawAllSeries();
      g.DrawChartFrame();  // straight to the frame: no question to save it
      EXPECT_LT(g.entityIds.length(), 12 * 10000) << u;
      for (const std::string& line : DumpLines(g.entityIds)) {
        ASSERT_EQ(line.find("nan"), std::string::npos) << u << ": " << line;
        ASSERT_EQ(line.find("inf"), std::string::npos) << u << ": " << line;
      }
    }
  }
}

TEST_F(ChartTest, XAxisLiesOnZeroOrOnTheLowEdge) {
  struct Case {
    double ymin, ymax, axisY;
  };
  const Case cases[] = {{3, 17, 0}, {12, 17, 10}, {-17, -12, -20}};
  for (const Case& c : cases) {
    zchost::NewDrawing();
    SetTextSize(2.0);
    UIGraph g;
    SetSeries(g, 0, {{3, c.ymin, 0}, {47, c.ymax, 0}});
    g.drawAxisY = g.drawAxisZ = 0;
    g.drawAxisNameX = g.drawAxisNameY = g.drawAxisNameZ = 0;
    g.drawMainGridX = g.drawMainGridY = g.drawMainGridZ = 0;
    g.DrawAllSeries();
    int seriesCount = g.entityIds.length();
    g.DrawChartFrame();
    std::vector<std::string> frame = DumpLines(g.entityIds);
    frame.erase(frame.begin(), frame.begin() + seriesCount);
    // The arrow first (arrowhead at the frame's max x), its caption, then
    // the first tick across the axis and its label 2h below the axis.
    char expected[4][160];
    std::snprintf(expected[0], 160,
                  "LEADER layer=0 color=0 ltype=ByLayer ltscale=1 (55,%g,0)-(-5,%g,0)", c.axisY,
                  c.axisY);
    std::snprintf(expected[1], 160,
                  "MTEXT layer=0 color=0 ltype=ByLayer ltscale=1 (55,%g,0) h=2 att=8 rot=0 \"X\"",
                  c.axisY + 1);
    std::snprintf(expected[2], 160,
                  "LINE layer=0 color=0 ltype=ByLayer ltscale=1 (0,%g,0)-(0,%g,0)", c.axisY - 2,
                  c.axisY + 2);
    std::snprintf(expected[3], 160,
                  "MTEXT layer=0 color=0 ltype=ByLayer ltscale=1 (0,%g,0) h=2 att=2 rot=0 \"0\"",
                  c.axisY - 4);
    ASSERT_GE(frame.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(frame[i], expected[i]) << c.ymin;
  }
}

TEST_F(ChartTest, LogChartWithoutSeriesZeroDrawsItsFrameWithoutDecades) {
  UIGraph g;
  g.logScale = 1;
  SetSeries(g, 1, {{1, 1, 0}, {100, 5, 0}});
  ScriptedQuestion q;
  ScopedGridUnitQuestion scope(q.Ask());
  ASSERT_TRUE(Draw(g));
  std::vector<std::string> all = DumpLines(g.entityIds);
  EXPECT_EQ(Count(all, "LEADER"), 3);
  for (const std::string& line : all) {
    EXPECT_EQ(line.find("\\S"), std::string::npos) << "a decade label: " << line;
  }
}

// The X axis of a logarithmic chart stands at the low edge of the log box
// when no y of the data is 0, wherever the decades start (regression: an
// S-N curve with y from 100 to 400 had its X axis lying at y = 0).
TEST_F(ChartTest, LogXAxisStandsAtTheLowYEdgeWhenTheDataMissYZero) {
  struct Case {
    double xmin, ymin;
    double axisY;
  };
  const Case cases[] = {{1, 5, 5}, {2, 5, 5}, {1, -3, 0}, {2, -3, 0}, {2, 0, 0}};
  for (const Case& c : cases) {
    zchost::NewDrawing();
    SetTextSize(2.0);
    UIGraph g;
    g.logScale = 1;
    g.drawAxisY = g.drawAxisZ = 0;
    g.drawMainGridX = g.drawMainGridY = g.drawMainGridZ = 0;
    SetSeries(g, 0, {{c.xmin, c.ymin, 0}, {100, 9, 0}});
    g.DrawAllSeries();
    const int drawn = g.entityIds.length();
    g.DrawChartFrame();
    std::vector<std::string> frame = DumpLines(g.entityIds);
    ASSERT_GT(static_cast<int>(frame.size()), drawn);
    char expected[128];
    std::snprintf(expected, sizeof expected,
                  "LEADER layer=0 color=0 ltype=ByLayer ltscale=1 (2.5,%g,0)-(-0.5,%g,0)", c.axisY,
                  c.axisY);
    EXPECT_EQ(frame[drawn], expected) << c.xmin << ", " << c.ymin;
  }
}

// Tick labels that the set precision would print alike get the decimals
// that tell them apart, said at the command line; Auto shows each tick
// exactly; labels that already differ keep their precision.
TEST_F(ChartTest, LabelsThatWouldReadAlikeGetTheDecimalsThatTellThemApart) {
  struct Case {
    const char* name;
    double unitX;
    int precisionX;
    bool autoPrecision;
    std::vector<std::string> labels;  // the X tick labels, in order
    const char* said;                 // on the command line, or nothing
  };
  const Case cases[] = {
      {"0 decimals for ticks 0.25 apart", 0.25, 0, false, {"0.0", "0.2", "0.5", "0.8", "1.0"},
       "Etykiety osi X powtarzałyby się; miejsc po przecinku: 1"},
      {"Auto for ticks 0.25 apart", 0.25, 0, true, {"0.00", "0.25", "0.50", "0.75", "1.00"},
       "Dokładność X (Auto): 2"},
      {"distinct already", 0.5, 1, false, {"0.0", "0.5", "1.0"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zchost::NewDrawing();
    SetTextSize(0.05);
    transcript_.clear();
    UIGraph g;
    SetSeries(g, 0, {{0, 0, 0}, {1, 1, 0}});
    g.mainUnitX = c.unitX;
    g.mainUnitY = 1;
    g.drawMainGridX = g.drawMainGridY = g.drawMainGridZ = 0;
    g.drawAxisNameX = g.drawAxisNameY = g.drawAxisNameZ = 0;
    g.precisionX = c.precisionX;
    g.autoPrecisionX = c.autoPrecision;
    ASSERT_TRUE(Draw(g));
    std::vector<std::string> labels;
    for (const std::string& line : DumpLines(g.entityIds)) {
      const std::size_t quote = line.find(" att=2 rot=0 \"");
      if (line.starts_with("MTEXT") && quote != std::string::npos && line.find("(") != line.npos &&
          line.find(",-0.1,0)") != std::string::npos) {
        labels.push_back(line.substr(quote + 14, line.size() - quote - 15));
      }
    }
    EXPECT_EQ(labels, c.labels);
    if (c.said != nullptr) {
      EXPECT_NE(transcript_.find(c.said), std::string::npos) << transcript_;
    } else {
      EXPECT_EQ(transcript_.find("powtarzałyby"), std::string::npos) << transcript_;
    }
  }
}

// Auto units are never asked about: the main unit gives four to ten
// intervals, and an auxiliary unit under a fixed main one that would be too
// dense falls back to the main unit.
TEST_F(ChartTest, AutoUnitsNeverAskTheGridQuestion) {
  struct Case {
    const char* name;
    double mainX;      // fixed when positive, else Auto
    const char* said;  // the auxiliary unit chosen
  };
  const Case cases[] = {
      {"both Auto", 0, "Jednostka X (Auto): 10\nJednostka dodatkowa X (Auto): 2\n"},
      {"fixed main 10", 10, "Jednostka dodatkowa X (Auto): 2\n"},  // 50 auxiliary intervals
      {"fixed main 2", 2, "Jednostka dodatkowa X (Auto): 2\n"},    // 0.4 would give 250
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zchost::NewDrawing();
    transcript_.clear();
    UIGraph g;
    SetSeries(g, 0, {{0, 0, 0}, {100, 1, 0}});
    g.mainUnitY = 0.2;
    g.drawAuxGridX = 1;
    g.autoMainUnitX = c.mainX > 0 ? 0 : 1;
    if (c.mainX > 0) g.mainUnitX = c.mainX;
    g.autoAuxUnitX = 1;
    ScriptedQuestion q;
    ScopedGridUnitQuestion scope(q.Ask());
    ASSERT_TRUE(Draw(g));
    EXPECT_TRUE(q.messages.empty()) << q.messages.size();
    EXPECT_NE(transcript_.find(c.said), std::string::npos) << transcript_;
  }
}

TEST_F(ChartTest, AxisNameIsDrawnWithTheAxisOff) {
  UIGraph g;
  SetSeries(g, 0, {{0, 0, 0}, {40, 20, 0}});
  g.drawAxisX = 0;
  g.drawAxisY = g.drawAxisZ = 0;
  g.drawAxisNameY = g.drawAxisNameZ = 0;
  g.drawMainGridX = g.drawMainGridY = g.drawMainGridZ = 0;
  g.axisLayerX = "0";
  g.axisColorX = 4;
  g.DrawAllSeries();
  const int drawn = g.entityIds.length();
  g.DrawChartFrame();
  std::vector<std::string> frame = DumpLines(g.entityIds);
  ASSERT_EQ(static_cast<int>(frame.size()), drawn + 1);
  EXPECT_EQ(frame.back(),
            "MTEXT layer=0 color=4 ltype=ByLayer ltscale=1 (20,-1,0) h=2 att=5 rot=0 \"X\"");
}

TEST_F(ChartTest, RefusedDensityCheckErasesWhatWasDrawn) {
  UIGraph g;
  SetSeries(g, 0, {{0, 0, 0}, {250, 10, 0}}, {"a", "b"});
  g.mainUnitX = 2;
  ScriptedQuestion q;  // cancels
  ScopedGridUnitQuestion scope(q.Ask());
  EXPECT_FALSE(DrawWholeChartAt(g, ZcGePoint3d(5, 5, 0)));
  EXPECT_FALSE(g.entityIds.isEmpty());
  EXPECT_TRUE(zchost::ModelSpaceEntities().empty());
}

// The kept series boxes answer what measuring every entity gives, to the
// sign of a zero, in linear and logarithmic charts; once seriesIds no longer
// matches what was kept, the entities are measured again.
TEST_F(ChartTest, KeptSeriesBoxesAnswerWhatMeasuringGives) {
  auto same = [](const Box& a, const Box& b) {
    return a.isEmpty() == b.isEmpty() &&
           std::memcmp(&a.minPoint(), &b.minPoint(), sizeof(ZcGePoint3d)) == 0 &&
           std::memcmp(&a.maxPoint(), &b.maxPoint(), sizeof(ZcGePoint3d)) == 0;
  };
  for (int log : {0, 1}) {
    SCOPED_TRACE(log);
    UIGraph g;
    SetSeries(g, 0, {{1, -0.0, -0.0}, {10, 12, 0}, {100, 17, -0.0}}, {"A", "", "C"});
    SetSeries(g, 2, {{5, 0, 0}});  // series 1 is empty, series 2 has no curve
    g.logScale = log;
    ScriptedQuestion q;
    ScopedGridUnitQuestion scope(q.Ask());
    g.KeepSeriesBoxes(true);
    ASSERT_TRUE(Draw(g));
    Box series, chart;
    g.GetSeriesExtents(series);
    g.GetChartExtents(chart);
    EXPECT_TRUE(same(series, EntityListExtents(g.seriesIds)));
    EXPECT_TRUE(same(chart, EntityListExtents(g.entityIds)));
    // A line listed as a series entity after drawing widens the box.
    g.seriesIds.Append(CreateLine(ZcGePoint3d(-50, -50, 0), ZcGePoint3d(-40, -40, 0)));
    g.GetSeriesExtents(series);
    EXPECT_TRUE(same(series, EntityListExtents(g.seriesIds)));
    EXPECT_EQ(series.minPoint().x, -50);
    g.KeepSeriesBoxes(false);
  }
}

TEST_F(ChartTest, WholeChartLandsAtTheInsertionPointWithTheLegendBeside) {
  UIGraph g;
  FillSmallChart(g);
  ScriptedQuestion q;
  ScopedGridUnitQuestion scope(q.Ask());
  ASSERT_TRUE(DrawWholeChartAt(g, ZcGePoint3d(100, 50, 0)));
  Box e;
  g.GetChartExtents(e);
  // The chart's min corner is at the insertion point; the legend (moved
  // twice) stands to the right of the chart, whose extents reach it.
  EXPECT_NEAR(e.minPoint().x, 100, 1e-9);
  EXPECT_NEAR(e.minPoint().y, 50, 1e-9);
  // The user origin is where the world origin went: the X arrow's tail was
  // drawn at (-5, 0, 0).
  ZcDbLeader* arrow = nullptr;
  ASSERT_EQ(zcdbOpenObject(arrow, g.entityIds[8], ZcDb::kForRead), Zcad::eOk);
  const ZcGePoint3d tail = arrow->vertexAt(1);
  arrow->close();
  const ZcGePoint3d origin = tail + ZcGeVector3d(5, 0, 0);
  // SetUcsOrigin passes x and y as "%f,%f" text: six decimals hold.
  const ZcGePoint3d ucs = zchost::CurrentUcs().origin;
  EXPECT_NEAR(ucs.x, origin.x, 1e-6);
  EXPECT_NEAR(ucs.y, origin.y, 1e-6);
  // The legend got the chart's move and then its own: it starts right of the
  // chart (the legend line of series 0 was drawn from the world origin).
  ZcDb3dPolyline* line = nullptr;
  ASSERT_EQ(zcdbOpenObject(line, g.legendIds[0], ZcDb::kForRead), Zcad::eOk);
  const ZcGePoint3d start = line->vertexPositions()[0];
  line->close();
  EXPECT_GT(start.x, origin.x + 50);
  EXPECT_EQ(zchost::RegenCount(), 1);
}

// A stress-strain curve of a structural steel: strain in %, stress in MPa.
// The labels sit at inner points so that their extents stay inside the
// chart box the points give.
void FillStressStrain(UIGraph& g) {
  ChartTest::SetSeries(g, 0, {{0, 0, 0}, {0.5, 100, 0}, {2, 235, 0}, {8, 265, 0}, {12, 250, 0}},
                       {"", "", "Re", "Rm", ""});
  g.seriesNames[0] = "S235";
  g.axisNames.SetAt(0, "e [%]");
  g.axisNames.SetAt(1, "R [MPa]");
  g.drawAxisNameZ = 0;
  g.mainUnitX = 1;
  g.auxUnitX = 0.2;
  g.mainUnitY = 50;
  g.auxUnitY = 10;
}

// Charts drawn to scale, each checked against positions worked out by hand.
// The frame is computed in data units and drawn at the scale; tick lengths,
// label offsets and legend rows stay drawing units (h = 2 unless the chart
// has a text height of its own); labels show data values.
TEST_F(ChartTest, ScaledChartsMatchValuesWorkedOutByHand) {
  const std::string axis = "layer=0 color=0 ltype=ByLayer ltscale=1 ";
  const std::string series = "layer=0 color=1 ltype=ByLayer ltscale=1 ";
  const std::string mainGrid = "LINE layer=0 color=252 ltype=HIDDEN ltscale=1 ";
  struct Case {
    const char* name;
    std::function<void(UIGraph&)> setup;
    Box chartBox;                      // in data units, as `extents` holds it
    std::vector<std::string> lines;    // each must be in the dump
    std::vector<std::string> printed;  // each must be on the command line
    int mainGridLines;                 // lines of the HIDDEN main grids, -1: not counted
    double arrowSize;
  };
  const Case cases[] = {
      // 1 % of strain is 10 drawing units, 10 MPa are 5: the chart box 0..12 x
      // 0..300 (265 snapped up to 50) is drawn 120 x 150; the frame reaches
      // half a main unit beyond it (5 and 12.5 drawing units). The names'
      // own place, 1 below and left of the chart, lies on the axes, so they
      // stand one text height beyond the labels: the X labels end at -6,
      // the widest Y label "300" at -4 - 3 * 0.6 * 2 = -7.6.
      {"stress-strain 10 and 0.5",
       [](UIGraph& g) {
         FillStressStrain(g);
         g.scaleX = 10;
         g.scaleY = 0.5;
       },
       Box(ZcGePoint3d(0, 0, 0), ZcGePoint3d(12, 300, 0)),
       {"POLYLINE3D " + series + "(0,0,0)-(5,50,0)-(20,117.5,0)-(80,132.5,0)-(120,125,0)",
        "MTEXT " + series + "(20,117.5,0) h=2 att=5 rot=0 \"Re\"",
        "MTEXT " + series + "(80,132.5,0) h=2 att=5 rot=0 \"Rm\"",
        "POLYLINE3D " + series + "(0,0,0)-(10,0,0)",  // one main X unit at the X scale
        "MTEXT " + series + "(15,0,0) h=2 att=4 rot=0 \"S235\"",
        "LEADER " + axis + "(125,0,0)-(-5,0,0)",
        "MTEXT " + axis + "(125,1,0) h=2 att=8 rot=0 \"X\"", "LINE " + axis + "(40,-2,0)-(40,2,0)",
        "MTEXT " + axis + "(40,-4,0) h=2 att=2 rot=0 \"4\"",
        "MTEXT " + axis + "(120,-4,0) h=2 att=2 rot=0 \"12\"",
        "LEADER " + axis + "(0,162.5,0)-(0,-12.5,0)", "LINE " + axis + "(-2,50,0)-(2,50,0)",
        "MTEXT " + axis + "(-4,50,0) h=2 att=6 rot=0 \"100\"",
        "MTEXT " + axis + "(-4,150,0) h=2 att=6 rot=0 \"300\"",
        "MTEXT " + axis + "(60,-8,0) h=2 att=5 rot=0 \"e [%]\"",
        "MTEXT " + axis + "(-9.6,75,0) h=2 att=5 rot=1.5708 \"R [MPa]\"",
        mainGrid + "(40,0,0)-(40,150,0)", mainGrid + "(0,50,0)-(120,50,0)",
        mainGrid + "(0,150,0)-(120,150,0)"},
       {},
       13 + 7,  // X every 1 % from 0 to 12, Y every 50 MPa from 0 to 300
       2.5},
      // Auto picks the same scales: 200 / 12 is 16.7, down to the step 10;
      // 150 / 300 is 0.5. Z (flat) keeps its fixed 1.
      {"stress-strain Auto",
       [](UIGraph& g) {
         FillStressStrain(g);
         g.autoScaleX = g.autoScaleY = 1;
       },
       Box(ZcGePoint3d(0, 0, 0), ZcGePoint3d(12, 300, 0)),
       {"POLYLINE3D " + series + "(0,0,0)-(5,50,0)-(20,117.5,0)-(80,132.5,0)-(120,125,0)",
        "MTEXT " + series + "(80,132.5,0) h=2 att=5 rot=0 \"Rm\"",
        "LEADER " + axis + "(125,0,0)-(-5,0,0)",
        "MTEXT " + axis + "(40,-4,0) h=2 att=2 rot=0 \"4\"",
        "MTEXT " + axis + "(-4,50,0) h=2 att=6 rot=0 \"100\"", mainGrid + "(40,0,0)-(40,150,0)"},
       {"Skala X (Auto): 10", "Skala Y (Auto): 0.5"},
       13 + 7,
       2.5},
      // The chart's own text height 3.5: ticks 2 * 3.5 long, labels 3.5 off
      // them, legend rows trunc(i * 3.5) = 0, 3, 7 apart twice over, arrow
      // heads 3.5 long, and the axis names one text height beyond the tick
      // labels (the X labels end at -10.5, the widest Y label "300" at
      // -7 - 3 * 0.6 * 3.5 = -13.3).
      {"stress-strain with text height 3.5",
       [](UIGraph& g) {
         FillStressStrain(g);
         ChartTest::SetSeries(g, 1, {{0, 0, 0}, {12, 200, 0}});
         ChartTest::SetSeries(g, 2, {{0, 0, 0}, {12, 100, 0}});
         g.scaleX = 10;
         g.scaleY = 0.5;
         g.chartTextHeight = 3.5;
       },
       Box(ZcGePoint3d(0, 0, 0), ZcGePoint3d(12, 300, 0)),
       {"MTEXT " + series + "(80,132.5,0) h=3.5 att=5 rot=0 \"Rm\"",
        "POLYLINE3D " + series + "(0,0,0)-(10,0,0)", "POLYLINE3D " + series + "(0,-6,0)-(10,-6,0)",
        "POLYLINE3D " + series + "(0,-14,0)-(10,-14,0)",
        "MTEXT " + series + "(15,-14,0) h=3.5 att=4 rot=0 \"2\"",
        "MTEXT " + axis + "(125,1.75,0) h=3.5 att=8 rot=0 \"X\"",
        "LINE " + axis + "(40,-3.5,0)-(40,3.5,0)",
        "MTEXT " + axis + "(40,-7,0) h=3.5 att=2 rot=0 \"4\"",
        "LINE " + axis + "(-3.5,50,0)-(3.5,50,0)",
        "MTEXT " + axis + "(-7,50,0) h=3.5 att=6 rot=0 \"100\"",
        "MTEXT " + axis + "(60,-14,0) h=3.5 att=5 rot=0 \"e [%]\"",
        "MTEXT " + axis + "(-16.8,75,0) h=3.5 att=5 rot=1.5708 \"R [MPa]\""},
       {},
       13 + 7,
       3.5},
      // A logarithmic X of 40 drawing units per decade over 1 .. 1000 and Y
      // at 2: decades at 0, 40, 80, 120, minor lines at 40 * log10 k inside
      // them; the log box is 0..3 decades x 5..20 (steps of a tenth of the
      // main units), drawn 0..120 x 10..40, the arrows 0.5 beyond it. No y
      // is 0, so the X axis stands at the low edge, y = 10, its decade
      // labels centred 1.7 below it, clear of it.
      {"logarithmic X at 40 per decade",
       [](UIGraph& g) {
         ChartTest::SetSeries(g, 0, {{1, 5, 0}, {10, 10, 0}, {100, 15, 0}, {1000, 20, 0}},
                              {"", "b", "", ""});
         g.logScale = 1;
         g.drawAuxGridX = 1;
         g.drawAxisZ = 0;
         g.scaleX = 40;
         g.scaleY = 2;
       },
       Box(ZcGePoint3d(0, 5, 0), ZcGePoint3d(3, 20, 0)),
       {"POLYLINE3D " + series + "(0,10,0)-(40,20,0)-(80,30,0)-(120,40,0)",
        "MTEXT " + series + "(40,20,0) h=2 att=5 rot=0 \"b\"",
        "POLYLINE3D " + series + "(0,0,0)-(40,0,0)",  // one decade long
        "MTEXT " + series + "(60,0,0) h=2 att=4 rot=0 \"0\"",
        "LEADER " + axis + "(120.5,10,0)-(-0.5,10,0)", "LINE " + axis + "(40,9.9,0)-(40,10.1,0)",
        "MTEXT " + axis + "(40,8.3,0) h=2 att=5 rot=0 \"{\\A1;10{\\H0.7x;\\S1^;}}\"",
        "MTEXT " + axis + "(120,8.3,0) h=2 att=5 rot=0 \"{\\A1;10{\\H0.7x;\\S3^;}}\"",
        "LEADER " + axis + "(0,40.5,0)-(0,9.5,0)", "LINE " + axis + "(-0.1,20,0)-(0.1,20,0)",
        "MTEXT " + axis + "(-2.1,20,0) h=2 att=6 rot=0 \"10\"", mainGrid + "(40,10,0)-(40,40,0)",
        "LINE layer=0 color=252 ltype=DOT ltscale=1 (12.0412,10,0)-(12.0412,40,0)",
        "LINE layer=0 color=252 ltype=DOT ltscale=1 (92.0412,10,0)-(92.0412,40,0)",
        mainGrid + "(0,20,0)-(120,20,0)"},
       {},
       -1,
       2.5},
      // Auto on a logarithmic X: 3 decades in 200 units is 66.7 a decade, down
      // to the step 50; with the chart's text height 3 the decade ticks are
      // 3 long, their labels 4.5 below the axis and the arrows reach 6
      // beyond the log box.
      {"logarithmic X Auto with text height 3",
       [](UIGraph& g) {
         ChartTest::SetSeries(g, 0, {{1, 5, 0}, {10, 10, 0}, {100, 15, 0}, {1000, 20, 0}});
         g.logScale = 1;
         g.drawAxisZ = 0;
         g.autoScaleX = 1;
         g.scaleY = 2;
         g.chartTextHeight = 3;
       },
       Box(ZcGePoint3d(0, 5, 0), ZcGePoint3d(3, 20, 0)),
       {"POLYLINE3D " + series + "(0,10,0)-(50,20,0)-(100,30,0)-(150,40,0)",
        "LEADER " + axis + "(156,10,0)-(-6,10,0)", "LINE " + axis + "(50,8.5,0)-(50,11.5,0)",
        "MTEXT " + axis + "(50,5.5,0) h=3 att=5 rot=0 \"{\\A1;10{\\H0.7x;\\S1^;}}\"",
        "LEADER " + axis + "(0,46,0)-(0,4,0)", "LINE " + axis + "(-1.5,20,0)-(1.5,20,0)",
        "MTEXT " + axis + "(-4.5,20,0) h=3 att=6 rot=0 \"10\"", mainGrid + "(50,10,0)-(50,40,0)"},
       {"Skala X (Auto): 50"},
       -1,
       3},
      // A 3D chart with Z at 2: the chart box 0..20 x 0..20 x 0..30 is drawn
      // 60 deep; depth grid lines every 10 in z, 20 drawing units apart, with
      // the linetype scale of the drawn width (20 / 10).
      {"3D with a Z scale",
       [](UIGraph& g) {
         ChartTest::SetSeries(g, 0, {{0, 0, 0}, {20, 20, 30}});
         g.scaleZ = 2;
       },
       Box(ZcGePoint3d(0, 0, 0), ZcGePoint3d(20, 20, 30)),
       {"POLYLINE3D " + series + "(0,0,0)-(20,20,60)", "LEADER " + axis + "(0,0,70)-(0,0,-10)",
        "MTEXT " + axis + "(0,-1,70) h=2 att=6 rot=0 \"z\"", "LINE " + axis + "(-2,0,20)-(2,0,20)",
        "MTEXT " + axis + "(2,0,20) h=2 att=2 rot=0 \"10\"",
        "MTEXT " + axis + "(2,0,60) h=2 att=2 rot=0 \"30\"",
        "MTEXT " + axis + "(-1,0,30) h=2 att=5 rot=0 \"Z\"", mainGrid + "(10,0,0)-(10,0,60)",
        "LINE layer=0 color=252 ltype=HIDDEN ltscale=2 (0,0,20)-(20,0,20)",
        "LINE layer=0 color=252 ltype=HIDDEN ltscale=2 (0,0,60)-(0,20,60)"},
       {},
       -1,
       2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zchost::NewDrawing();
    SetTextSize(2.0);
    transcript_.clear();
    UIGraph g;
    c.setup(g);
    ScriptedQuestion q;
    ScopedGridUnitQuestion scope(q.Ask());
    ASSERT_TRUE(Draw(g));
    EXPECT_TRUE(q.messages.empty());
    EXPECT_TRUE(g.extents.minPoint().isEqualTo(c.chartBox.minPoint())) << g.extents.minPoint().x;
    EXPECT_TRUE(g.extents.maxPoint().isEqualTo(c.chartBox.maxPoint())) << g.extents.maxPoint().y;
    const std::vector<std::string> dump = DumpLines(g.entityIds);
    for (const std::string& line : c.lines) {
      EXPECT_TRUE(std::find(dump.begin(), dump.end(), line) != dump.end()) << "missing: " << line;
    }
    for (const std::string& text : c.printed) {
      EXPECT_NE(transcript_.find(text), std::string::npos) << text << " in " << transcript_;
    }
    if (c.mainGridLines >= 0) {
      EXPECT_EQ(Count(dump, mainGrid), c.mainGridLines);
    }
    int leaders = 0;
    for (const ZcDbObjectId& id : g.entityIds) {
      ZcDbLeader* leader = nullptr;
      if (zcdbOpenObject(leader, id, ZcDb::kForRead) != Zcad::eOk) continue;
      EXPECT_DOUBLE_EQ(leader->arrowSize(), c.arrowSize);
      leader->close();
      ++leaders;
    }
    EXPECT_GE(leaders, 2);
  }
}

TEST_F(ChartTest, ScaledWholeChartPutsTheLegendOneScaledAuxUnitBeside) {
  UIGraph g;
  FillStressStrain(g);
  g.scaleX = 10;
  g.scaleY = 0.5;
  ScriptedQuestion q;
  ScopedGridUnitQuestion scope(q.Ask());
  ASSERT_TRUE(DrawWholeChartAt(g, ZcGePoint3d(0, 0, 0)));
  // The legend line started at the origin; it ends up at the chart's right
  // edge plus 0.2 % at 10 units per %, half way up the chart's height.
  ZcDb3dPolyline* line = nullptr;
  ASSERT_EQ(zcdbOpenObject(line, g.legendIds[0], ZcDb::kForRead), Zcad::eOk);
  const std::vector<ZcGePoint3d> v = line->vertexPositions();
  line->close();
  Box chart;
  for (int i = 0; i < g.entityIds.length(); ++i) {
    if (g.legendIds.Find(g.entityIds[i])) continue;
    EntityIdList one;
    one.Append(g.entityIds[i]);
    chart.addExt(EntityListExtents(one));
  }
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NEAR(v[0].x, chart.maxPoint().x + 2, 1e-9);
  EXPECT_NEAR(v[1].x - v[0].x, 10, 1e-9);
}

TEST_F(ChartTest, DensityProposalIsAOneTwoFiveStepThatPasses) {
  struct Case {
    double span;
    std::string proposed;
  };
  // span / 100 rounded up to 1, 2 or 5 times a power of ten. With six
  // decimals 1/3 / 100 was "0.003333" (100.01 intervals, asked again for
  // ever) and 3e-6 / 100 was "0.000000".
  const Case cases[] = {
      {250, "5.000000"},   {1.0 / 3, "0.005000"},        {123.4567, "2.000000"},
      {1000, "10.000000"}, {0.00008, "0.000001"},        {3e-6, "5e-08"},
      {4.2e-9, "5e-11"},   {1e12, "10000000000.000000"}, {99.99, "1.000000"},
  };
  for (const Case& c : cases) {
    double unit = c.span / 1000;  // 1000 intervals
    // The user accepts the proposal as it stands.
    std::vector<std::string> proposed;
    ScopedGridUnitQuestion scope([&proposed](const std::string&, std::string& value) {
      proposed.push_back(value);
      return proposed.size() < 3;
    });
    const double accepted = ChartTestModel().AskGridUnit(c.span, unit, 100, IDS_GRID_X_TOO_DENSE);
    ASSERT_EQ(proposed.size(), 1u) << c.span << ": the proposal was refused";
    EXPECT_EQ(proposed[0], c.proposed) << c.span;
    EXPECT_GT(accepted, 0) << c.span;
    EXPECT_LE(c.span / unit, 100) << c.span;
  }
}

TEST_F(ChartTest, NonFiniteSpanGivesAMessageAndNoQuestion) {
  ScriptedQuestion q({"1"});
  ScopedGridUnitQuestion scope(q.Ask());
  for (double span : {kInf, kNan}) {
    double unit = 10;
    EXPECT_DOUBLE_EQ(ChartTestModel().AskGridUnit(span, unit, 100, IDS_GRID_X_TOO_DENSE), -1.0);
    EXPECT_DOUBLE_EQ(unit, 10);
  }
  EXPECT_TRUE(q.messages.empty());
  EXPECT_NE(transcript_.find(LoadResString(IDS_GRID_SPAN_NOT_FINITE)), std::string::npos);
  // A series from -1e308 to 1e308 spans an infinite X: the chart is refused
  // with the message instead of asking for ever.
  transcript_.clear();
  UIGraph g;
  SetSeries(g, 0, {{-1e308, 0, 0}, {1e308, 1, 0}});
  g.DrawAllSeries();
  EXPECT_FALSE(g.CheckGridDensity());
  EXPECT_TRUE(q.messages.empty());
  EXPECT_NE(transcript_.find(LoadResString(IDS_GRID_SPAN_NOT_FINITE)), std::string::npos);
}

TEST_F(ChartTest, TickRowsOfYAndZAreCheckedButNotTheDecadesOfALogarithmicX) {
  struct Case {
    const char* name;
    int logScale;
    ZcGePoint3d far;  // the second point; the first is (1, 1, 0)
    bool axisOn;      // the axis whose tick row is in question
    int axis;         // 0 x, 1 y, 2 z
    unsigned asked;   // expected question, 0 for none
  };
  // Every grid is off, so only the tick rows of the drawn axes are asked
  // about; each case has one span of 1e6 main units of 10 (1e5 ticks).
  const Case cases[] = {
      {"Y ticks", 0, {5, 1e6, 0}, true, 1, IDS_GRID_Y_TOO_DENSE},
      {"Y axis off", 0, {5, 1e6, 0}, false, 1, 0},
      {"Z ticks", 0, {5, 5, 1e6}, true, 2, IDS_GRID_Z_TOO_DENSE},
      {"Z axis off", 0, {5, 5, 1e6}, false, 2, 0},
      {"linear X ticks", 0, {1e6, 5, 0}, true, 0, IDS_GRID_X_TOO_DENSE},
      // 1 .. 1e300 is 300 decades: 300 / 1 would ask, but a logarithmic X
      // axis has decade ticks, which do not use the unit.
      {"logarithmic X decades", 1, {1e300, 5, 0}, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zchost::NewDrawing();
    UIGraph g;
    g.logScale = c.logScale;
    SetSeries(g, 0, {{1, 1, 0}, c.far});
    g.drawMainGridX = g.drawMainGridY = g.drawMainGridZ = 0;
    if (c.logScale) g.mainUnitX = 1;
    (c.axis == 0 ? g.drawAxisX : c.axis == 1 ? g.drawAxisY : g.drawAxisZ) = c.axisOn ? 1 : 0;
    ScriptedQuestion q;  // cancels
    ScopedGridUnitQuestion scope(q.Ask());
    g.DrawAllSeries();
    EXPECT_EQ(g.CheckGridDensity(), c.asked == 0);
    if (c.asked == 0) {
      EXPECT_TRUE(q.messages.empty()) << q.messages.front();
    } else {
      ASSERT_EQ(q.messages.size(), 1u);
      EXPECT_EQ(q.messages[0], LoadResString(c.asked));
    }
  }
}

TEST_F(ChartTest, DensityIsCheckedInDataUnits) {
  // 0..250 at 0.1 drawing units per unit is drawn 25 wide: the question
  // still counts 125 intervals of the unit 2 and proposes a data value.
  UIGraph g;
  SetSeries(g, 0, {{0, 0, 0}, {250, 10, 0}});
  g.mainUnitX = 2;
  g.scaleX = 0.1;
  ScriptedQuestion q;
  ScopedGridUnitQuestion scope(q.Ask());
  g.DrawAllSeries();
  EXPECT_FALSE(g.CheckGridDensity());
  ASSERT_EQ(q.proposed.size(), 1u);
  EXPECT_EQ(q.proposed[0], "5.000000");
}

TEST_F(ChartTest, ExtremeScalesGiveABoundedFrame) {
  struct Case {
    double scale;
    ZcGePoint3d far;
  };
  // The sane limits of the scales with data that they carry beyond the range
  // of doubles or down to nothing.
  const Case cases[] = {{1e6, {1e303, 1e303, 1e303}},
                        {1e-6, {1e-300, 1e-300, 0}},
                        {1e6, {30, 20, 5}},
                        {1e-6, {30, 20, 5}}};
  for (int logScale = 0; logScale < 2; ++logScale) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "log " << logScale << " scale " << c.scale);
      zchost::NewDrawing();
      UIGraph g;
      g.logScale = logScale;
      SetSeries(g, 0, {{1, 1, 0}, c.far}, {"a", "b"});
      g.drawAuxGridX = g.drawAuxGridY = g.drawAuxGridZ = 1;
      g.scaleX = g.scaleY = g.scaleZ = c.scale;
      g.chartTextHeight = c.scale;
      g.DrawAllSeries();
      g.DrawChartFrame();  // straight to the frame: no question to save it
      EXPECT_LT(g.entityIds.length(), 12 * 10000);
      for (const std::string& line : DumpLines(g.entityIds)) {
        ASSERT_EQ(line.find("nan"), std::string::npos) << line;
        ASSERT_EQ(line.find("inf"), std::string::npos) << line;
      }
    }
  }
}

}  // namespace
