#include <cmath>

#include "platform/host/host_fixture.h"

namespace {

const double kPi = 3.14159265358979323846;

using HatchTest = HostTest;

struct Boundary {
  const char* name;
  std::vector<std::array<double, 3>> vertices;
  // True when the point lies inside (or, with `onEdge`, on) the boundary.
  bool (*inside)(double x, double y, double tol);
};

bool InSquare(double x, double y, double tol) {
  return x >= -tol && x <= 10 + tol && y >= -tol && y <= 10 + tol;
}
bool InUpperHalfDisc(double x, double y, double tol) {
  return y >= -tol && x * x + y * y <= 25 + tol;
}

// Evaluates `pattern` in a hatch bounded by the closed polyline and returns
// the hatch lines.
std::vector<std::pair<ZcGePoint2d, ZcGePoint2d>> Evaluate(const ZcDbObjectId& boundary,
                                                          const char* pattern,
                                                          Zcad::ErrorStatus* status = nullptr) {
  ZcDbHatch hatch;
  ZcDbObjectIdArray ids{boundary};
  EXPECT_EQ(hatch.appendLoop(ZcDbHatch::kExternal, ids), Zcad::eOk);
  EXPECT_EQ(hatch.setPattern(ZcDbHatch::kPreDefined, pattern), Zcad::eOk);
  Zcad::ErrorStatus es = hatch.evaluateHatch();
  if (status != nullptr) *status = es;
  std::vector<std::pair<ZcGePoint2d, ZcGePoint2d>> lines;
  for (int i = 0; i < hatch.numHatchLines(); ++i) {
    ZcGePoint2d a, b;
    hatch.getHatchLineDataAt(i, a, b);
    lines.push_back({a, b});
  }
  return lines;
}

TEST_F(HatchTest, Ansi31LinesLieInsideTheBoundary) {
  const Boundary boundaries[] = {
      {"square", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, InSquare},
      {"upper half disc", {{5, 0, 1}, {-5, 0, 0}}, InUpperHalfDisc},
  };
  for (const Boundary& b : boundaries) {
    SCOPED_TRACE(b.name);
    ZcDbObjectId id = Add(Poly(b.vertices, true));
    auto lines = Evaluate(id, "ANSI31");
    ASSERT_FALSE(lines.empty());
    ZcDbEntity* e = nullptr;
    ASSERT_EQ(zcdbOpenZcDbEntity(e, id, ZcDb::kForRead), Zcad::eOk);
    for (const auto& [a, z] : lines) {
      // Every line ends on the boundary, runs at 45 degrees, and its
      // midpoint and quarter points are inside.
      EXPECT_NEAR(e->distanceTo2d({a.x, a.y, 0}), 0.0, 1e-9);
      EXPECT_NEAR(e->distanceTo2d({z.x, z.y, 0}), 0.0, 1e-9);
      EXPECT_NEAR(std::fabs(z.y - a.y), std::fabs(z.x - a.x), 1e-9);
      for (double t : {0.25, 0.5, 0.75}) {
        double x = a.x + (z.x - a.x) * t, y = a.y + (z.y - a.y) * t;
        EXPECT_TRUE(b.inside(x, y, -1e-9)) << x << "," << y;
      }
    }
    e->close();
  }
}

TEST_F(HatchTest, Ansi31InSquareHasTheHandComputedLines) {
  // Lines y = x + d*sqrt(2) for d = k * 3.175, k = -2..2; each is
  // 10*sqrt(2) - 2|d| long inside the square.
  ZcDbObjectId id = Add(Poly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true));
  auto lines = Evaluate(id, "ANSI31");
  ASSERT_EQ(lines.size(), 5u);
  double total = 0;
  for (const auto& [a, z] : lines) total += a.distanceTo(z);
  EXPECT_NEAR(total, 50 * std::sqrt(2.0) - 2 * (2 * 3.175 + 2 * 6.35), 1e-9);
}

TEST_F(HatchTest, CircleBoundaryAndCrossingPattern) {
  ZcDbObjectId id = Add(new ZcDbCircle({0, 0, 0}, ZcGeVector3d::kZAxis, 4));
  auto lines = Evaluate(id, "NET");
  ASSERT_FALSE(lines.empty());
  bool horizontal = false, vertical = false;
  for (const auto& [a, z] : lines) {
    EXPECT_NEAR(a.x * a.x + a.y * a.y, 16, 1e-9);
    EXPECT_NEAR(z.x * z.x + z.y * z.y, 16, 1e-9);
    horizontal = horizontal || std::fabs(a.y - z.y) < 1e-12;
    vertical = vertical || std::fabs(a.x - z.x) < 1e-12;
  }
  EXPECT_TRUE(horizontal && vertical);
}

TEST_F(HatchTest, SolidHasNoLinesAndFillsTheLoopArea) {
  ZcDbObjectId id = Add(Poly({{3, 0, 1}, {-3, 0, 1}}, true));
  ZcDbHatch hatch;
  ASSERT_EQ(hatch.appendLoop(ZcDbHatch::kExternal, ZcDbObjectIdArray{id}), Zcad::eOk);
  ASSERT_EQ(hatch.setPattern(ZcDbHatch::kPreDefined, "solid"), Zcad::eOk);
  EXPECT_TRUE(hatch.isSolidFill());
  ASSERT_EQ(hatch.evaluateHatch(), Zcad::eOk);
  EXPECT_EQ(hatch.numHatchLines(), 0);
  double area = 0;
  hatch.getArea(area);
  EXPECT_NEAR(area, 9 * kPi, 1e-9);
}

TEST_F(HatchTest, BadBoundariesAndPatternsAreRefused) {
  ZcDbObjectId open = Add(Poly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false));
  ZcDbObjectId a = Add(new ZcDbLine({0, 0, 0}, {10, 0, 0}));
  ZcDbObjectId b = Add(new ZcDbLine({10, 0, 0}, {0, 5, 0}));
  ZcDbObjectId c = Add(new ZcDbLine({0, 5, 0}, {0, 0, 0}));
  ZcDbHatch hatch;
  EXPECT_EQ(hatch.appendLoop(ZcDbHatch::kExternal, ZcDbObjectIdArray{open}), Zcad::eInvalidInput);
  EXPECT_EQ(hatch.setPattern(ZcDbHatch::kPreDefined, "NO_SUCH"), Zcad::eInvalidInput);
  EXPECT_EQ(hatch.patternName(), "SOLID");
  // Lines that chain end to end close a loop.
  EXPECT_EQ(hatch.appendLoop(ZcDbHatch::kExternal, ZcDbObjectIdArray{a, c, b}), Zcad::eOk);
  EXPECT_EQ(hatch.numLoops(), 1);
  double area = 0;
  hatch.getArea(area);
  EXPECT_NEAR(area, 25, 1e-9);
  // An erased boundary entity is refused.
  ZcDbEntity* e = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(e, a, ZcDb::kForWrite), Zcad::eOk);
  e->erase();
  e->close();
  EXPECT_EQ(hatch.appendLoop(ZcDbHatch::kExternal, ZcDbObjectIdArray{a, b, c}), Zcad::eWasErased);
}

// A comb of 20 teeth given as separate lines out of order: the loop is
// chained from them, and every scan line is cut at every tooth it crosses.
TEST_F(HatchTest, NetInACombOfLinesCutsEveryTooth) {
  const int teeth = 20;
  std::vector<ZcGePoint2d> ring{{0.5, 0.5}, {39.5, 0.5}};
  for (int i = teeth - 1; i >= 0; --i) {
    double x0 = 2 * i + 0.5, x1 = x0 + 1;
    ring.insert(ring.end(), {{x1, 2.5}, {x1, 10.5}, {x0, 10.5}, {x0, 2.5}});
  }
  std::vector<ZcDbObjectId> edges;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const ZcGePoint2d& a = ring[i];
    const ZcGePoint2d& b = ring[(i + 1) % ring.size()];
    edges.push_back(Add(new ZcDbLine({a.x, a.y, 0}, {b.x, b.y, 0})));
  }
  // Steps of 7 visit every edge once, as 7 does not divide their number.
  ASSERT_NE(edges.size() % 7, 0u);
  ZcDbObjectIdArray ids;
  for (std::size_t i = 0; i < edges.size(); ++i) ids.append(edges[(i * 7) % edges.size()]);
  ZcDbHatch hatch;
  ASSERT_EQ(hatch.appendLoop(ZcDbHatch::kExternal, ids), Zcad::eOk);
  ASSERT_EQ(hatch.setPattern(ZcDbHatch::kPreDefined, "NET"), Zcad::eOk);
  ASSERT_EQ(hatch.evaluateHatch(), Zcad::eOk);

  // Horizontal lines y = 3.175 k above the base meet every tooth, 1 long;
  // vertical lines x = 3.175 k run 10 inside a tooth and 2 in a gap.
  int horizontal = 0, vertical = 0;
  double horizontalLength = 0, verticalLength = 0;
  for (int i = 0; i < hatch.numHatchLines(); ++i) {
    ZcGePoint2d a, b;
    ASSERT_EQ(hatch.getHatchLineDataAt(i, a, b), Zcad::eOk);
    if (a.y == b.y) {
      ++horizontal;
      horizontalLength += a.distanceTo(b);
    } else {
      ++vertical;
      verticalLength += a.distanceTo(b);
      EXPECT_NEAR(std::min(a.y, b.y), 0.5, 1e-9);
    }
  }
  double expectedVertical = 0;
  int expectedVerticalLines = 0;
  for (int k = 1; 3.175 * k < 39.5; ++k) {
    double x = 3.175 * k - 0.5;
    expectedVertical += std::fmod(x, 2.0) < 1.0 ? 10.0 : 2.0;
    ++expectedVerticalLines;
  }
  EXPECT_EQ(horizontal, 3 * teeth);
  EXPECT_NEAR(horizontalLength, 3.0 * teeth, 1e-9);
  EXPECT_EQ(vertical, expectedVerticalLines);
  EXPECT_NEAR(verticalLength, expectedVertical, 1e-9);
}

// So far from the origin that consecutive line numbers are equal in
// doubles, the hatch still ends, with its lines inside the boundary's box.
TEST_F(HatchTest, FarFromTheOriginTheLineCountStillEnds) {
  const double far = 1e17;
  ZcDbHatch hatch;
  ZcGePoint2dArray square{{far, far}, {far + 1e3, far}, {far + 1e3, far + 1e3}, {far, far + 1e3}};
  ASSERT_EQ(hatch.appendLoop(ZcDbHatch::kExternal, square, ZcGeDoubleArray{}), Zcad::eOk);
  ASSERT_EQ(hatch.setPattern(ZcDbHatch::kPreDefined, "ANSI31"), Zcad::eOk);
  ASSERT_EQ(hatch.evaluateHatch(), Zcad::eOk);
  EXPECT_GT(hatch.numHatchLines(), 0);
  for (int i = 0; i < hatch.numHatchLines(); ++i) {
    ZcGePoint2d a, b;
    ASSERT_EQ(hatch.getHatchLineDataAt(i, a, b), Zcad::eOk);
    for (const ZcGePoint2d& p : {a, b}) {
      EXPECT_GE(p.x, far - 64);
      EXPECT_LE(p.x, far + 1e3 + 64);
      EXPECT_GE(p.y, far - 64);
      EXPECT_LE(p.y, far + 1e3 + 64);
    }
  }
}

TEST_F(HatchTest, TooFineAPatternIsRefusedNotEndless) {
  ZcDbObjectId id = Add(Poly({{0, 0, 0}, {1e6, 0, 0}, {1e6, 1e6, 0}, {0, 1e6, 0}}, true));
  ZcDbHatch hatch;
  ASSERT_EQ(hatch.appendLoop(ZcDbHatch::kExternal, ZcDbObjectIdArray{id}), Zcad::eOk);
  ASSERT_EQ(hatch.setPattern(ZcDbHatch::kPreDefined, "ANSI31"), Zcad::eOk);
  ASSERT_EQ(hatch.setPatternScale(1e-6), Zcad::eOk);
  EXPECT_EQ(hatch.evaluateHatch(), Zcad::eAmbiguousOutput);
  EXPECT_EQ(hatch.numHatchLines(), 0);
}

}  // namespace
