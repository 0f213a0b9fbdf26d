#include "commands/area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "commands/command_session_test.h"
#include "platform/host/zcad.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

ZcDbObjectId AddPolyline(std::vector<ZcGePoint2d> points, std::vector<double> bulges = {}) {
  auto* polyline = new ZcDbPolyline;
  for (std::size_t i = 0; i < points.size(); ++i) {
    polyline->addVertexAt(polyline->numVerts(), points[i], i < bulges.size() ? bulges[i] : 0.0);
  }
  return zchost::AppendEntity(polyline);
}

struct Label {
  std::string text;
  ZcGePoint3d at;
};

// The drawing after a command: its texts in creation order and how many
// hatches and polylines it holds.
struct Outcome {
  std::vector<Label> labels;
  int hatches = 0;
  int polylines = 0;
  int entities = 0;
};

Outcome Look() {
  Outcome out;
  zchost::ForEachModelSpaceEntity([&](const ZcDbEntity& e) {
    ++out.entities;
    if (auto* text = ZcDbMText::cast(&e))
      out.labels.push_back({text->contents(), text->location()});
    if (ZcDbHatch::cast(&e) != nullptr) ++out.hatches;
    if (ZcDbPolyline::cast(&e) != nullptr) ++out.polylines;
  });
  return out;
}

class AreaCommand : public CommandSession {
 protected:
  // Runs the command with the pick, the first and the second point as
  // answers; fails the test when it asks for more.
  void Run(const std::vector<std::string>& answers) {
    for (const std::string& a : answers) input_.Add(a);
    CommandPowierzchnia();
    EXPECT_FALSE(zchost::InputExhausted()) << transcript_;
    EXPECT_EQ(input_.Remaining(), 0u);
  }
};

struct AreaCase {
  const char* name;
  std::function<void()> draw;        // adds the curve
  std::vector<std::string> answers;  // pick, first point, second point
  std::vector<double> pieces;        // signed areas, independent integration
  double total;
};

double Value(const std::string& text) {
  return std::stod(text);
}

// Expected areas come from exact formulas, or from shapely (splitting the
// same curve at the axis and closing each part down to it) where noted.
const std::vector<AreaCase>& Cases() {
  static const std::vector<AreaCase> cases = {
      {"wholly above",
       [] {
         AddPolyline({{0, 1}, {10, 1}});
       },
       {"5,1", "2,1", "8,1"},
       {6.0},
       6.0},
      {"wholly below",
       [] {
         AddPolyline({{0, -2}, {10, -2}});
       },
       {"5,-2", "1,-2", "4,-2"},
       {-6.0},
       -6.0},
      {"crossing once",
       [] {
         AddPolyline({{0, -1}, {4, 3}});
       },
       {"2,1", "0,-1", "4,3"},
       {4.5, -0.5},
       4.0},
      {"picked right to left",
       [] {
         AddPolyline({{0, -1}, {4, 3}});
       },
       {"2,1", "4,3", "0,-1"},
       {4.5, -0.5},
       4.0},
      {"curve drawn right to left",
       [] {
         AddPolyline({{4, 3}, {0, -1}});
       },
       {"2,1", "0,-1", "4,3"},
       {-0.5, 4.5},
       4.0},
      {"crossing several times between vertices",
       [] {
         AddPolyline({{0, 1}, {2, -1}, {4, 1}, {6, -1}});
       },
       {"1,0", "0,1", "6,-1"},
       {-0.5, 0.5, -1.0, 1.0},  // the last part keeps the id, the others in cut order
       0.0},
      {"vertex on the axis",
       [] {
         AddPolyline({{0, 2}, {2, 0}, {4, -2}});
       },
       {"1,1", "0,2", "4,-2"},
       {-2.0, 2.0},
       0.0},
      {"picked between vertices",
       [] {
         AddPolyline({{0, 0}, {10, 10}});
       },
       {"5,5", "2,2", "6,6"},
       {16.0},
       16.0},
      {"arc segment: half circle over the axis",
       [] {
         AddPolyline({{0, 0}, {2, 0}}, {-1.0});
       },
       {"1,1", "0,0", "2,0"},
       {kPi / 2},
       kPi / 2},
      {"converted line",
       [] {
         zchost::AppendEntity(new ZcDbLine({0, 1, 0}, {4, 3, 0}));
       },
       {"2,2", "0,1", "4,3"},
       {8.0},
       8.0},
      {"converted arc",
       [] {
         zchost::AppendEntity(new ZcDbArc({0, 0, 0}, 2, 0, kPi));
       },
       {"0,2", "2,0", "-2,0"},
       {2 * kPi},
       2 * kPi},
      // Picks at the circle's left and right: the kept section is the upper
      // half from the rightmost point, so the second point's foot comes first.
      {"converted circle",
       [] {
         zchost::AppendEntity(new ZcDbCircle({0, 1, 0}, ZcGeVector3d::kZAxis, 2));
       },
       {"0,3", "-2,1", "2,1"},
       {4 + 2 * kPi},
       4 + 2 * kPi},
      {"3D polyline, its plan",
       [] {
         zchost::AppendEntity(new ZcDb3dPolyline(ZcDb::k3dSimplePoly, {{0, 1, 5}, {4, 1, 7}}));
       },
       {"2,1", "0,1", "4,1"},
       {4.0},
       4.0},
      // A piece of diagonal below one unit, under the axis.
      {"small piece below",
       [] {
         AddPolyline({{0, -0.2}, {0.5, -0.2}});
       },
       {"0.25,-0.2", "0,-0.2", "0.5,-0.2"},
       {-0.1},
       -0.1},
      // 64 chords of sin over one period; shapely: 1.998393 and -1.998393.
      {"full sine period",
       [] {
         std::vector<ZcGePoint2d> points;
         for (int i = 0; i <= 64; ++i)
           points.push_back({2 * kPi * i / 64, std::sin(2 * kPi * i / 64)});
         AddPolyline(points);
       },
       {"1.570796,1", "0,0", "6.283185,0"},
       {-1.998393, 1.998393},
       0.0},
  };
  return cases;
}

TEST_F(AreaCommand, PiecesAndTotalMatchIndependentAreas) {
  for (const AreaCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    zchost::NewDrawing();
    transcript_.clear();
    c.draw();
    Run(c.answers);
    const Outcome out = Look();
    ASSERT_EQ(out.labels.size(), c.pieces.size() + 1) << transcript_;
    EXPECT_EQ(out.hatches, static_cast<int>(c.pieces.size()));
    const std::regex twoDecimals("-?[0-9]+\\.[0-9][0-9]");
    for (std::size_t i = 0; i < out.labels.size(); ++i) {
      const double expected = i < c.pieces.size() ? c.pieces[i] : c.total;
      EXPECT_TRUE(std::regex_match(out.labels[i].text, twoDecimals)) << out.labels[i].text;
      EXPECT_NEAR(Value(out.labels[i].text), expected, 0.005 + 1e-9) << "label " << i;
    }
    // One baseline for the pieces, the total four units below it.
    const double baseline = out.labels.front().at.y;
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      EXPECT_DOUBLE_EQ(out.labels[i].at.y, baseline);
    }
    EXPECT_NEAR(out.labels.back().at.y, baseline - 4, 1e-9);
  }
}

TEST_F(AreaCommand, LabelsSitTwoUnitsBelowTheLowestPiece) {
  AddPolyline({{0, -1}, {4, 3}});
  Run({"2,1", "0,-1", "4,3"});
  const Outcome out = Look();
  ASSERT_EQ(out.labels.size(), 3u);
  // Pieces: below the axis from x 0 to 1 (lowest y -1), above from 1 to 4.
  EXPECT_EQ(out.labels[0].text, "4.50");
  EXPECT_NEAR(out.labels[0].at.x, 2.5, 1e-9);
  EXPECT_NEAR(out.labels[0].at.y, -3.0, 1e-9);
  EXPECT_EQ(out.labels[1].text, "-0.50");
  EXPECT_NEAR(out.labels[1].at.x, 0.5, 1e-9);
  EXPECT_NEAR(out.labels[1].at.y, -3.0, 1e-9);
  EXPECT_EQ(out.labels[2].text, "4.00");
  EXPECT_NEAR(out.labels[2].at.x, 2.0, 1e-9);
  EXPECT_NEAR(out.labels[2].at.y, -7.0, 1e-9);
}

TEST_F(AreaCommand, MeasuresAgainstTheAxisOfAMovedUcs) {
  zchost::Ucs ucs;
  ucs.origin = {0, 1, 0};
  ASSERT_TRUE(zchost::SetCurrentUcs(ucs));
  AddPolyline({{0, 3}, {4, 3}});  // 2 above the UCS axis
  Run({"2,2", "0,2", "4,2"});     // user coordinates
  const Outcome out = Look();
  ASSERT_EQ(out.labels.size(), 2u);
  EXPECT_EQ(out.labels[0].text, "8.00");
  EXPECT_EQ(out.labels[1].text, "8.00");
}

TEST_F(AreaCommand, FailuresLeaveTheDrawingUnchanged) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    const char* message;
  } cases[] = {
      {"nothing picked", {"50,50"}, "\nError selecting the entity!"},
      {"pick cancelled", {"ESC"}, "\nError selecting the entity!"},
      {"first point cancelled", {"5,1", "ESC"}, ""},
      {"second point cancelled", {"5,1", "2,1", "ESC"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zchost::NewDrawing();
    transcript_.clear();
    const ZcDbObjectId curve = AddPolyline({{0, 1}, {10, 1}});
    Run(c.answers);
    const Outcome out = Look();
    EXPECT_EQ(out.entities, 1);
    EXPECT_EQ(zchost::ModelSpaceEntities().front(), curve);
    EXPECT_NE(transcript_.find(c.message), std::string::npos) << transcript_;
  }
}

TEST_F(AreaCommand, TextIsNoCurve) {
  auto* text = new ZcDbMText;
  text->setContents("abc");
  text->setLocation({0, 0, 0});
  zchost::AppendEntity(text);
  Run({"0.5,-0.5", "0,0", "4,0"});
  EXPECT_EQ(Look().entities, 1);
}

TEST_F(AreaCommand, SamePointTwiceKeepsTheCurve) {
  AddPolyline({{0, 1}, {10, 1}});
  Run({"5,1", "3,1", "3,1"});
  const Outcome out = Look();
  EXPECT_EQ(out.entities, 1);
  EXPECT_EQ(out.polylines, 1);
}

}  // namespace

namespace {

TEST_F(AreaCommand, ReadAreaAndExtentsReadsOrLeavesTheOutputs) {
  const ZcDbObjectId square = AddPolyline({{1, 1}, {3, 1}, {3, 3}, {1, 3}});
  double area = -1;
  ZcGePoint3d lo(9, 9, 9), hi(9, 9, 9);
  ASSERT_TRUE(ReadAreaAndExtents(square, area, lo, hi));
  EXPECT_DOUBLE_EQ(area, 4.0);
  EXPECT_EQ(lo, ZcGePoint3d(1, 1, 0));
  EXPECT_EQ(hi, ZcGePoint3d(3, 3, 0));

  // An entity that does not open (here: erased) reads nothing.
  ZcDbEntity* entity = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(entity, square, ZcDb::kForWrite), Zcad::eOk);
  entity->erase();
  entity->close();
  area = -1;
  lo = hi = ZcGePoint3d(9, 9, 9);
  EXPECT_FALSE(ReadAreaAndExtents(square, area, lo, hi));
  EXPECT_FALSE(ReadAreaAndExtents(ZcDbObjectId::kNull, area, lo, hi));
  EXPECT_EQ(area, -1);
  EXPECT_EQ(lo, ZcGePoint3d(9, 9, 9));
}

}  // namespace
