#include "cad/depth_grid.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/host/zcad.h"

namespace {

TEST(StepPositionsTest, StepsAndSkipRule) {
  struct Case {
    double min, max, step, skip;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {0, 50, 10, 0, {0, 10, 20, 30, 40, 50}},
      // Aux lines between main lines: multiples of 10 skipped, except the
      // first position and the last one at the box max.
      {0, 50, 2, 10, {0,  2,  4,  6,  8,  12, 14, 16, 18, 22, 24,
                      26, 28, 32, 34, 36, 38, 42, 44, 46, 48, 50}},
      // Depth grid rule: 5 skipped, 10 kept at the max.
      {0, 10, 2.5, 5, {0, 2.5, 7.5, 10}},
      {0, 2, 2, 0, {0, 2}},
      {0, 4, 1, -1, {0, 1, 2, 3, 4}},
      {5, 4, 1, 0, {}},
      // Steps that are no exact doubles: ten additions of 0.002 pass 0.02
      // by a rounding error, and the last tick still counts.
      {0, 0.02, 0.002, 0, {0, 0.002, 0.004, 0.006, 0.008, 0.01, 0.012, 0.014, 0.016, 0.018, 0.02}},
      {0, 0.3, 0.1, 0, {0, 0.1, 0.2, 0.3}},
      // Small units skip only the multiples of their own main unit.
      {0, 0.002, 0.0002, 0.001, {0, 0.0002, 0.0004, 0.0006, 0.0008, 0.0012, 0.0014, 0.0016, 0.0018, 0.002}},
  };
  for (const Case& c : cases) {
    StepPositions got = ComputeStepPositions(c.min, c.max, c.step, c.skip);
    ASSERT_EQ(got.values.size(), c.expected.size()) << c.min << ".." << c.max << " by " << c.step;
    for (size_t i = 0; i < got.values.size(); ++i) EXPECT_NEAR(got.values[i], c.expected[i], 1e-9);
    EXPECT_FALSE(got.capped);
  }
}

TEST(StepPositionsTest, HostileStepsEndPromptly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double min, max, step;
    size_t count;
    bool capped;
  };
  // The first position is stored before the step is judged, so a useless step still gives one
  // value. An infinite step does move forward, but lands beyond max and ends the loop there. A NaN
  // min fails the first comparison with max, hence no positions at all.
  const Case cases[] = {
      {0, 10, 0, 1, false},             // zero step: the first line only
      {0, 10, -2, 1, false},            // negative step
      {0, 10, nan, 1, false},           // not a number
      {1e20, 1e20 + 1e6, 1, 1, false},  // too small to move 1e20
      {0, 10, inf, 1, false},
      {0, 1e12, 1, kMaxStepPositions, true},  // 10^12 lines asked for
      {0, inf, 1, kMaxStepPositions, true},
      {nan, 10, 1, 0, false},
  };
  for (const Case& c : cases) {
    StepPositions got = ComputeStepPositions(c.min, c.max, c.step, 0);
    EXPECT_EQ(got.values.size(), c.count) << c.min << ".." << c.max << " by " << c.step;
    EXPECT_EQ(got.capped, c.capped) << c.min << ".." << c.max << " by " << c.step;
  }
}

// A fresh drawing with one extra layer, for the drawing tests.
class DepthGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zchost::NewDrawing();
    // The layer has to exist before drawing: the grid code loads a missing linetype but creates no
    // layer.
    ASSERT_EQ(zchost::AddLayer("grid", 3, "Continuous"), Zcad::eOk);
  }
  // Fails a test whose drawing code, or the reader below, left an entity open.
  void TearDown() override { EXPECT_TRUE(zchost::CheckOpenObjects().empty()); }

  // "(x0,y0,z0)-(x1,y1,z1) layer color ltype scale" for every line.
  static std::vector<std::string> Lines(const EntityIdList& ids) {
    std::vector<std::string> out;
    for (const ZcDbObjectId& id : ids) {
      ZcDbLine* line = nullptr;
      if (zcdbOpenObject(line, id, ZcDb::kForRead) != Zcad::eOk) {
        // A placeholder keeps one entry per id, so a line that cannot be opened shows up as a
        // mismatch at its own place.
        out.push_back("unopened");
        continue;
      }
      char buf[256];
      ZcGePoint3d a = line->startPoint(), b = line->endPoint();
      std::snprintf(buf, sizeof buf, "(%g,%g,%g)-(%g,%g,%g) %s %d %s %g", a.x, a.y, a.z, b.x, b.y,
                    b.z, line->layer().c_str(), line->colorIndex(), line->linetype().c_str(),
                    line->linetypeScale());
      out.push_back(buf);
      line->close();
    }
    return out;
  }
};

// Both walls append to the same list, so the four lines along x come first. On each wall depth 5
// is passed over, and 10, also a multiple of 5, stays because it equals the max.
TEST_F(DepthGridTest, SkipsMultiplesBelowTheMaxOnly) {
  EntityIdList ids;
  Box box(ZcGePoint3d(0, 0, 0), ZcGePoint3d(40, 20, 10));
  EXPECT_TRUE(DrawDepthGridAlongX(ids, box, 2.5, "grid", "DOT", 252, 4, 5));
  EXPECT_TRUE(DrawDepthGridAlongY(ids, box, 2.5, "grid", "DOT", 252, 4, 5));
  const std::vector<std::string> expected = {
      "(0,0,0)-(40,0,0) grid 252 DOT 4",     "(0,0,2.5)-(40,0,2.5) grid 252 DOT 4",
      "(0,0,7.5)-(40,0,7.5) grid 252 DOT 4", "(0,0,10)-(40,0,10) grid 252 DOT 4",
      "(0,0,0)-(0,20,0) grid 252 DOT 4",     "(0,0,2.5)-(0,20,2.5) grid 252 DOT 4",
      "(0,0,7.5)-(0,20,7.5) grid 252 DOT 4", "(0,0,10)-(0,20,10) grid 252 DOT 4",
  };
  EXPECT_EQ(Lines(ids), expected);
}

// The depth of 2 equals the step, and the x direction demands strictly more. The y direction has
// no such test and draws at 0 and 2.
TEST_F(DepthGridTest, AlongXNeedsMoreDepthThanOneStep) {
  EntityIdList ids;
  Box box(ZcGePoint3d(0, 0, 0), ZcGePoint3d(10, 10, 2));
  DrawDepthGridAlongX(ids, box, 2, "grid", "DOT", 1, 1, -1);
  EXPECT_TRUE(ids.isEmpty());
  DrawDepthGridAlongY(ids, box, 2, "grid", "DOT", 1, 1, -1);
  EXPECT_EQ(Lines(ids), (std::vector<std::string>{"(0,0,0)-(0,10,0) grid 1 DOT 1",
                                                  "(0,0,2)-(0,10,2) grid 1 DOT 1"}));
}

// The flat box gives a single line at depth 0; along x it would give none. The line is still drawn
// and listed, with its layer and colour set, although its linetype could not be.
TEST_F(DepthGridTest, UnknownLinetypeKeepsTheCurrentOne) {
  EntityIdList ids;
  DrawDepthGridAlongY(ids, Box(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 1, 0)), 1, "grid",
                      "NO_SUCH_LINETYPE", 2, 1, 0);
  ASSERT_EQ(ids.length(), 1);
  EXPECT_EQ(Lines(ids)[0], "(0,0,0)-(0,1,0) grid 2 ByLayer 1");
}

TEST_F(DepthGridTest, HostileStepsDrawABoundedGrid) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // With zero depth the y direction still draws its first position, so each bad step yields
  // exactly one line.
  for (double step : {0.0, -1.0, nan}) {
    EntityIdList ids;
    Box flat(ZcGePoint3d(0, 0, 0), ZcGePoint3d(10, 10, 0));
    DrawDepthGridAlongY(ids, flat, step, "grid", "DOT", 1, 1, -1);
    EXPECT_EQ(ids.length(), 1) << step;
  }
  // The depth of 1e12 passes the x direction's range test, so here the cap on positions is what
  // stops the drawing, at 10000 lines.
  EntityIdList ids;
  DrawDepthGridAlongX(ids, Box(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 1, 1e12)), 1, "grid", "DOT", 1,
                      1, -1);
  EXPECT_EQ(ids.length(), kMaxStepPositions);
}

}  // namespace
