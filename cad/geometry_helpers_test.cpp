/*
 * Checks the pure geometry helpers against values worked out by hand. The larger tests keep a
 * table of inputs and expected results, run the helper on each row and print the row's name or
 * input when it fails. Where a helper has a 2D and a 3D form, one row feeds both, so the two
 * cannot drift apart. Exact comparison is used where the result is exact by definition, such as a
 * distance snapped to 0; trigonometric results get a tolerance. The tests share nothing but kPi,
 * so their order does not matter.
 */
#include "cad/geometry_helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Computed here instead of by calling Pi(), so that an error in Pi() cannot cancel out of the
// expected values.
const double kPi = 4.0 * std::atan(1.0);

TEST(GeometryHelpersTest, PiAndDegrees) {
  EXPECT_DOUBLE_EQ(Pi(), 3.14159265358979323846);
  struct Case {
    double degrees, radians;
  };
  // The 720 row shows that the angle is converted as it is, not reduced to one turn, and the -45
  // row that the sign is kept.
  for (const Case& c :
       std::vector<Case>{{0, 0}, {180, kPi}, {90, kPi / 2}, {-45, -kPi / 4}, {720, 4 * kPi}}) {
    EXPECT_DOUBLE_EQ(DegToRad(c.degrees), c.radians) << c.degrees;
  }
}

TEST(GeometryHelpersTest, PlanarAngleIgnoresZAndStaysBelowFullTurn) {
  struct Case {
    ZcGePoint3d from, to;
    double angle;
  };
  // The direction to (0, -1) has an atan2 of -pi/2 and must come out as 1.5 * pi. The last row
  // differs in z alone, so in plan its points coincide and the angle is 0.
  const std::vector<Case> cases = {
      {{0, 0, 5}, {1, 1, -3}, kPi / 4},           {{0, 0, 0}, {-1, 0, 0}, kPi},
      {{0, 0, 0}, {0, -1, 9}, 1.5 * kPi},         {{2, 2, 0}, {3, 2, 0}, 0},
      {{0, 0, 0}, {1, -1e-9, 0}, 2 * kPi - 1e-9}, {{1, 1, 0}, {1, 1, 5}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PlanarAngle(c.from, c.to), c.angle, 1e-12) << c.angle;
    EXPECT_NEAR(PlanarAngle2d(c.from.convert2d(), c.to.convert2d()), c.angle, 1e-12) << c.angle;
    EXPECT_GE(PlanarAngle(c.from, c.to), 0.0);
    // The tolerance above would accept a value a hair outside the range, so both bounds are
    // checked on their own. The upper one is strict: a full turn has to be reported as 0.
    EXPECT_LT(PlanarAngle(c.from, c.to), 2 * kPi);
  }
}

TEST(GeometryHelpersTest, BulgeFromArc) {
  struct Case {
    std::string name;
    ZcGePoint2d first, second, center;
    double bulge;
  };
  // The bulge is the tangent of a quarter of the signed sweep, negative for clockwise. A clockwise
  // quarter gives tan(-22.5 degrees) = -0.414. Three quarters give tan(-67.5 degrees) = -2.414,
  // written here as tan(5 * pi / 8), which is equal because the tangent repeats every pi.
  const std::vector<Case> cases = {
      {"clockwise quarter", {0, 1}, {1, 0}, {0, 0}, std::tan(-kPi / 8)},
      {"clockwise three quarters", {1, 0}, {0, 1}, {0, 0}, std::tan(5 * kPi / 8)},
      // From 90 to 270 degrees clockwise passes the angle 0.
      {"half through angle 0", {0, 1}, {0, -1}, {0, 0}, -1},
      {"half through angle pi", {0, -1}, {0, 1}, {0, 0}, -1},
      {"sixth across angle 0",
       {std::cos(kPi / 6), std::sin(kPi / 6)},
       {std::cos(kPi / 6), -std::sin(kPi / 6)},
       {0, 0},
       std::tan(-kPi / 12)},
      {"quarter off the origin", {5, 7}, {7, 5}, {5, 5}, std::tan(-kPi / 8)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(BulgeFromArc2d(c.first, c.second, c.center), c.bulge, 1e-12) << c.name;
    // The three z values differ on purpose: the 3D form must give the same bulge as the 2D form
    // whatever the heights are.
    EXPECT_NEAR(BulgeFromArc({c.first.x, c.first.y, 3}, {c.second.x, c.second.y, -1},
                             {c.center.x, c.center.y, 8}),
                c.bulge, 1e-12)
        << c.name;
  }
  // Equal angles: tan(pi/2), a full turn.
  EXPECT_GT(std::fabs(BulgeFromArc2d({1, 0}, {2, 0}, {0, 0})), 1e15);
}

TEST(GeometryHelpersTest, ArcRadiusAndCenterFromBulge) {
  struct Case {
    std::string name;
    ZcGePoint2d start, end;
    double bulge, radius;
    ZcGePoint2d center;
  };
  // Bulge of a 90 degree arc: tan(90 / 4 degrees), about 0.414.
  const double quarter = std::tan(kPi / 8);
  // The bulge's sign chooses the side of the chord on which the centre lies: the same chord from
  // (1, 0) to (0, 1) has its centre at (0, 0) counter-clockwise and at (1, 1) clockwise. In the
  // last row the chord is 2 * sqrt(2) long and the sweep 270 degrees, so the radius is 2 * sqrt(2)
  // / (2 * sin(135 degrees)) = 2.
  const std::vector<Case> cases = {
      {"half circle ccw", {0, 0}, {2, 0}, 1, 1, {1, 0}},
      {"half circle cw", {0, 0}, {2, 0}, -1, 1, {1, 0}},
      {"quarter ccw", {1, 0}, {0, 1}, quarter, 1, {0, 0}},
      {"quarter cw", {1, 0}, {0, 1}, -quarter, 1, {1, 1}},
      {"half through angle 0", {0, -1}, {0, 1}, 1, 1, {0, 0}},
      {"three quarters ccw", {0, 2}, {2, 0}, std::tan(3 * kPi / 8), 2, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ArcRadiusFromBulge2d(c.start, c.end, c.bulge), c.radius, 1e-9) << c.name;
    const ZcGePoint2d center = ArcCenterFromBulge2d(c.start, c.end, c.bulge);
    EXPECT_NEAR(center.x, c.center.x, 1e-9) << c.name;
    EXPECT_NEAR(center.y, c.center.y, 1e-9) << c.name;
  }
  // Degenerate input stays finite: no bulge, or coincident ends.
  EXPECT_EQ(ArcRadiusFromBulge2d({1, 1}, {3, 1}, 0), 0.0);
  // The fallback centre is the start point itself, not a computed position, so it is compared
  // exactly.
  EXPECT_EQ(ArcCenterFromBulge2d({1, 1}, {3, 1}, 0), ZcGePoint2d(1, 1));
  EXPECT_EQ(ArcRadiusFromBulge2d({1, 1}, {1, 1}, 0.5), 0.0);
  EXPECT_EQ(ArcCenterFromBulge2d({1, 1}, {1, 1}, 0.5), ZcGePoint2d(1, 1));
}

TEST(GeometryHelpersTest, VectorsAndPointsAlong) {
  const ZcGePoint3d o(1, 2, 3);
  EXPECT_EQ(VectorBetween(o, {4, 6, 3}), ZcGeVector3d(3, 4, 0));
  // The difference is (3, 4, 0) with length 5. Neither 0.6 nor 0.8 has an exact binary form, hence
  // a tolerance here but not for the plain difference above.
  EXPECT_TRUE((UnitVectorBetween(o, {4, 6, 3}) - ZcGeVector3d(0.6, 0.8, 0)).length() < 1e-15);
  EXPECT_EQ(UnitVectorBetween(o, o), ZcGeVector3d());

  struct Case {
    ZcGePoint3d from, to;
    double distance;
    ZcGePoint3d expected;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},    {{0, 0, 0}, {10, 0, 0}, -2, {-2, 0, 0}},
      {{1, 1, 1}, {1, 1, 5}, 2.5, {1, 1, 3.5}}, {{1, 2, 3}, {7, 7, 7}, 0, {1, 2, 3}},
      {{1, 2, 3}, {1, 2, 3}, 4, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(PointAlong(c.from, c.to, c.distance).isEqualTo(c.expected, 1e-12)) << c.distance;
  }
}

TEST(GeometryHelpersTest, DistanceToLine) {
  struct Case {
    std::string name;
    ZcGePoint3d p, a, b;
    double distance;
  };
  const std::vector<Case> cases = {
      {"on the line", {5, 0, 0}, {0, 0, 0}, {10, 0, 0}, 0},
      {"on the line beyond B", {25, 0, 0}, {0, 0, 0}, {10, 0, 0}, 0},
      {"above the middle", {5, 4, 0}, {0, 0, 0}, {10, 0, 0}, 4},
      {"behind A", {-5, 1, 0}, {0, 0, 0}, {10, 0, 0}, 1},
      {"beyond B", {20, -3, 0}, {0, 0, 0}, {10, 0, 0}, 3},
      {"slanted line", {0, 2, 0}, {0, 0, 0}, {1, 1, 0}, std::sqrt(2.0)},
      {"within tolerance", {5, 0.000001, 0}, {0, 0, 0}, {10, 0, 0}, 0},
      {"just beyond tolerance", {5, 0.00002, 0}, {0, 0, 0}, {10, 0, 0}, 0.00002},
      {"close to a long line", {500, 0.05, 0}, {0, 0, 0}, {1000, 0, 0}, 0.05},
      {"coincident line points", {3, 4, 0}, {0, 0, 0}, {0, 0, 0}, 5},
  };
  for (const Case& c : cases) {
    const double d = DistanceToLine(c.p, c.a, c.b);
    // The rows keep z at 0, so dropping it leaves the distance unchanged. A row with height would
    // need a separate 2D expectation.
    const double d2 = DistanceToLine2d(c.p.convert2d(), c.a.convert2d(), c.b.convert2d());
    // A zero row demands exactly 0, since a tolerance would also let through the rounding residue
    // that the helper has to remove.
    if (c.distance == 0) {
      EXPECT_EQ(d, 0.0) << c.name;
      EXPECT_EQ(d2, 0.0) << c.name;
    } else {
      EXPECT_NEAR(d, c.distance, 1e-9) << c.name;
      EXPECT_NEAR(d2, c.distance, 1e-9) << c.name;
    }
  }
  // Far from the origin rounding must not turn the distance into a NaN.
  EXPECT_TRUE(std::isfinite(
      DistanceToLine({1e7 + 0.3, 1e7 + 0.1, 0}, {1e7, 1e7, 0}, {1e7 + 1e-3, 1e7 + 1e-3, 0})));
}

TEST(GeometryHelpersTest, PerpendicularFoot) {
  struct Case {
    std::string name;
    ZcGePoint3d p, a, b, foot;
  };
  // The foot is a + t * (b - a) with t = (p - a).(b - a) / |b - a|^2, and t is not clamped. For
  // "slanted behind A" that is t = (-3 - 1) / 2 = -2, which gives (-2, -2, 0).
  const std::vector<Case> cases = {
      {"behind A", {-5, 1, 0}, {0, 0, 0}, {10, 0, 0}, {-5, 0, 0}},
      {"beyond B", {15, 2, 0}, {0, 0, 0}, {10, 0, 0}, {15, 0, 0}},
      {"between", {3, 4, 0}, {0, 0, 0}, {10, 0, 0}, {3, 0, 0}},
      {"on the line behind A", {-5, 0, 0}, {0, 0, 0}, {10, 0, 0}, {-5, 0, 0}},
      {"on the line beyond B", {12, 0, 0}, {0, 0, 0}, {10, 0, 0}, {12, 0, 0}},
      {"at A", {0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}},
      {"slanted", {0, 2, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}},
      {"slanted behind A", {-3, -1, 0}, {0, 0, 0}, {1, 1, 0}, {-2, -2, 0}},
      {"in space", {2, 5, 7}, {0, 0, 0}, {0, 0, 1}, {0, 0, 7}},
      {"coincident line points", {3, 4, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    const ZcGePoint3d foot = PerpendicularFoot(c.p, c.a, c.b);
    EXPECT_TRUE(foot.isEqualTo(c.foot, 1e-9))
        << c.name << ": (" << foot.x << "," << foot.y << "," << foot.z << ")";
  }
}

// A point a little off the line used to get a distance of 0, and its foot
// then landed behind A, mirrored about A.
TEST(GeometryHelpersTest, FootOfPointNearTheLineStaysOnItsSide) {
  // For each offset t is 50 / 100, so x stays 5. The offsets 0.000005 and 1e-12 are small enough
  // for DistanceToLine to report 0, and the foot must not change because of that.
  for (double offset : {0.005, 0.000005, 1e-12, -0.003}) {
    const ZcGePoint3d foot = PerpendicularFoot({5, offset, 0}, {0, 0, 0}, {10, 0, 0});
    EXPECT_TRUE(foot.isEqualTo({5, 0, 0}, 1e-12)) << offset << ": " << foot.x;
  }
}

TEST(GeometryHelpersTest, IsPointOnSegment) {
  struct Case {
    std::string name;
    ZcGePoint2d p, start, end;
    double bulge;
    bool on;
  };
  const double quarter = std::tan(kPi / 8);
  // A straight segment owns its start but not its end, so a vertex shared by two straight segments
  // counts for the second one. An arc row tests the distance to the circle alone: 1.0005 from the
  // centre is within 0.001 of radius 1, 1.002 is not. PlaceOnSegment therefore checks the sweep
  // itself.
  const std::vector<Case> cases = {
      {"start of a line", {0, 0}, {0, 0}, {10, 0}, 0, true},
      {"end of a line", {10, 0}, {0, 0}, {10, 0}, 0, false},
      {"middle of a line", {5, 0}, {0, 0}, {10, 0}, 0, true},
      {"just off a line", {5, 0.00005}, {0, 0}, {10, 0}, 0, true},
      {"off a line", {5, 0.001}, {0, 0}, {10, 0}, 0, false},
      {"off a long line", {500, 0.05}, {0, 0}, {1000, 0}, 0, false},
      {"behind the start", {-1, 0}, {0, 0}, {10, 0}, 0, false},
      {"beyond the end", {11, 0}, {0, 0}, {10, 0}, 0, false},
      {"on the arc", {std::sqrt(0.5), std::sqrt(0.5)}, {1, 0}, {0, 1}, quarter, true},
      {"arc end", {0, 1}, {1, 0}, {0, 1}, quarter, true},
      // The whole circle counts, also past the angle 0.
      {"circle outside the arc", {0, -1}, {1, 0}, {0, 1}, 0.41421356, true},
      {"inside the circle", {0.5, 0.5}, {1, 0}, {0, 1}, quarter, false},
      {"near the circle", {0, -1.0005}, {1, 0}, {0, 1}, quarter, true},
      {"off the circle", {0, -1.002}, {1, 0}, {0, 1}, quarter, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPointOnSegment2d(c.p, c.start, c.end, c.bulge), c.on) << c.name;
  }
}

TEST(GeometryHelpersTest, SnapToStepAndRemainder) {
  struct SnapCase {
    double value, step;
    bool up;
    double expected;
  };
  // Up and down follow the number line, not the magnitude: -7 / 5 = -1.4 becomes -2 going down,
  // giving -10, and -1 going up, giving -5. Exact multiples stay where they are in both
  // directions.
  const std::vector<SnapCase> snaps = {
      {7, 5, true, 10},   {-7, 5, false, -10},     {7, 5, false, 5},   {-7, 5, true, -5},
      {10, 5, true, 10},  {10, 5, false, 10},      {0.3, 1, false, 0}, {-0.2, 1, false, -1},
      {9.1, 1, true, 10}, {0.26, 0.25, true, 0.5}, {3, 0, true, 3},
  };
  for (const SnapCase& c : snaps) {
    EXPECT_DOUBLE_EQ(SnapToStep(c.value, c.step, c.up), c.expected)
        << c.value << " " << c.step << " " << c.up;
  }
  struct RemainderCase {
    double value, step, expected;
  };
  // The quotient is cut toward zero: -7 / 5 becomes -1 and leaves -2, where a floored modulo would
  // leave 3. The quotient of 1e12 and 3 does not fit in 32 bits, yet the remainder must still be
  // 1.
  const std::vector<RemainderCase> remainders = {
      {-7, 5, -2},  {7, 5, 2}, {10, 5, 0},   {7.5, 2, 1.5},  {7, -5, 2},
      {-7, -5, -2}, {7, 0, 7}, {1e12, 3, 1}, {-1e12, 3, -1},
  };
  for (const RemainderCase& c : remainders) {
    EXPECT_DOUBLE_EQ(Remainder(c.value, c.step), c.expected) << c.value << " " << c.step;
  }
}

TEST(GeometryHelpersTest, IntPower) {
  struct Case {
    double base;
    int exponent;
    double expected;
  };
  // INT_MIN has no positive counterpart in int, so its magnitude cannot be had by plain negation.
  // With base 2 the result is too small for a double and becomes 0; with base -1 the odd INT_MAX
  // keeps the sign.
  const std::vector<Case> cases = {
      {2, -3, 0.125},  {5, 0, 1},       {0, 0, 1},         {-7.5, 0, 1},
      {2, 10, 1024},   {-3, 3, -27},    {1.5, 2, 2.25},    {10, -2, 0.01},
      {1, INT_MIN, 1}, {2, INT_MIN, 0}, {-1, INT_MAX, -1},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(IntPower(c.base, c.exponent), c.expected) << c.base << "^" << c.exponent;
  }
}

TEST(GeometryHelpersTest, PointListExtentsAndPointBelowMidpoint) {
  EXPECT_TRUE(PointListExtents(PointList()).isEmpty());
  // The extremes are taken per coordinate, so the corners (-2, 3, -1) and (1, 7, 4) need not be
  // points of the list.
  const Box box = PointListExtents(PointList{{1, 5, 0}, {-2, 3, 4}, {0, 7, -1}});
  ASSERT_FALSE(box.isEmpty());
  EXPECT_EQ(box.minPoint(), ZcGePoint3d(-2, 3, -1));
  EXPECT_EQ(box.maxPoint(), ZcGePoint3d(1, 7, 4));

  // x is 2 + (6 - 2) / 2 = 4 and y is 5 - 2 = 3. The second point's y and both z values have no
  // influence.
  EXPECT_EQ(PointBelowMidpoint({2, 5, 7}, {6, 1, 3}), ZcGePoint3d(4, 3, 0));
  EXPECT_EQ(PointBelowMidpoint({6, 0, 0}, {2, 9, 0}), ZcGePoint3d(4, -2, 0));
}

}  // namespace
