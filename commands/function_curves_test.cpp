/*
 * Checks the curve generators from three sides: how many points a range gives and where it starts
 * and ends, the computed values, and the behaviour on steps, ranges and parameters that are
 * extreme or not finite. Rules shared by the range curves run over one table of generators with a
 * common signature, while rules of a single curve use local case tables. Cases mostly start with
 * an empty list, and a length is asserted before points are read by index.
 */
#include "commands/function_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One generator with its shape parameters fixed, called over a range.
struct RangeGenerator {
  std::string name;
  std::function<SampleStatus(PointList&, double from, double to, double step)> run;
};

// The order matters: the point count test pairs this list with its own tables by position. The
// names matter too, since the hostile range test selects by "log10" and "linear". The lambdas
// capture nothing, so they stay valid after the return.
std::vector<RangeGenerator> RangeGenerators() {
  return {
      {"cubic", [](PointList& p, double f, double t,
                   double s) { return SampleCubic(p, 1, -2, 3, -4, f, t, s); }},
      {"sine",
       [](PointList& p, double f, double t, double s) { return SampleSine(p, 2, 3, f, t, s); }},
      {"cosine",
       [](PointList& p, double f, double t, double s) { return SampleCosine(p, 2, 3, f, t, s); }},
      {"log10", [](PointList& p, double f, double t, double s) { return SampleLog10(p, f, t, s); }},
      {"linear",
       [](PointList& p, double f, double t, double s) { return SampleLinear(p, 2, 1, f, t, s); }},
      {"power",
       [](PointList& p, double f, double t, double s) { return SamplePower(p, 2, f, t, s); }},
      {"exp10", [](PointList& p, double f, double t, double s) { return SampleExp10(p, f, t, s); }},
  };
}

// z is compared exactly, because it is set to 0.0 and not computed. An empty list passes, so
// callers check the length themselves where it counts.
void ExpectAllFiniteInPlane(const PointList& points, const std::string& what) {
  for (int i = 0; i < points.length(); ++i) {
    EXPECT_TRUE(points[i].isFinite()) << what << " point " << i;
    EXPECT_EQ(points[i].z, 0.0) << what << " point " << i;
  }
}

TEST(FunctionCurvesTest, PointCountsFromMinusTenToTen) {
  // Sample counts over [-10, 10] with step 1: the cubic, sine and cosine
  // include the end, the others exclude it; the logarithm starts at 0, whose
  // sample has no finite value and is left out.
  const std::vector<int> expected = {21, 21, 21, 9, 20, 20, 20};
  // Exact comparison of x works here because whole numbers of this size add without rounding.
  const std::vector<double> firstX = {-10, -10, -10, 1, -10, -10, -10};
  const std::vector<double> lastX = {10, 10, 10, 9, 9, 9, 9};
  const auto generators = RangeGenerators();
  for (std::size_t g = 0; g < generators.size(); ++g) {
    PointList points;
    EXPECT_EQ(generators[g].run(points, -10, 10, 1), SampleStatus::kDone) << generators[g].name;
    // Stops the test on a wrong count, since the next lines index the first and last point.
    ASSERT_EQ(points.length(), expected[g]) << generators[g].name;
    EXPECT_EQ(points[0].x, firstX[g]) << generators[g].name;
    EXPECT_EQ(points[points.length() - 1].x, lastX[g]) << generators[g].name;
    ExpectAllFiniteInPlane(points, generators[g].name);
  }
}

// Each range is kept short so that the expected point is easy to find by hand. The cubic runs from
// 2 to 2 with its end included, which gives one sample: 8 + 8 + 6 + 4 = 26. The sine starts at pi,
// where 3 sin(pi / 2) = 3, and pi + 1 is already past the end 4.
TEST(FunctionCurvesTest, ValuesOfEachFunction) {
  struct Case {
    std::string name;
    std::function<SampleStatus(PointList&)> run;
    // Position of the checked point in the list; the exp10 case uses 1, as its samples are x = -2
    // and x = -1.
    int index;
    ZcGePoint3d expected;
  };
  const double pi = 4.0 * std::atan(1.0);
  const std::vector<Case> cases = {
      {"linear first",
       [](PointList& p) { return SampleLinear(p, 2, 1, -10, 10, 1); },
       0,
       {-10, -19, 0}},
      {"linear last",
       [](PointList& p) { return SampleLinear(p, 2, 1, -10, 10, 1); },
       19,
       {9, 19, 0}},
      {"cubic", [](PointList& p) { return SampleCubic(p, 1, 2, 3, 4, 2, 2, 1); }, 0, {2, 26, 0}},
      {"sine", [&](PointList& p) { return SampleSine(p, 3, 0.5, pi, 4, 1); }, 0, {pi, 3, 0}},
      {"cosine", [&](PointList& p) { return SampleCosine(p, 2, 2, pi, 4, 1); }, 0, {pi, 2, 0}},
      {"log10", [](PointList& p) { return SampleLog10(p, 100, 101, 1); }, 0, {100, 2, 0}},
      {"power", [](PointList& p) { return SamplePower(p, 0.5, 9, 10, 1); }, 0, {9, 3, 0}},
      {"exp10", [](PointList& p) { return SampleExp10(p, -2, 0, 1); }, 1, {-1, 0.1, 0}},
  };
  for (const Case& c : cases) {
    PointList points;
    EXPECT_EQ(c.run(points), SampleStatus::kDone) << c.name;
    ASSERT_GT(points.length(), c.index) << c.name;
    EXPECT_TRUE(points[c.index].isEqualTo(c.expected, 1e-12))
        << c.name << ": (" << points[c.index].x << "," << points[c.index].y << ")";
  }
}

// The last point shows that the circle is not closed: step 90 ends at 270 degrees, (0, -1), and
// step 7 at 51 * 7 = 357 degrees. A step of 720 gives a quotient of 0.5, which still lets i = 0
// through. Radius 0 keeps its 36 coinciding points.
TEST(FunctionCurvesTest, CircleCountsAndPoints) {
  struct Case {
    double radius, step;
    int count;
    ZcGePoint3d last;
  };
  const double pi = 4.0 * std::atan(1.0);
  const double a357 = 357.0 * pi / 180.0;
  const std::vector<Case> cases = {
      {2, 1, 360, {2 * std::cos(359 * pi / 180), 2 * std::sin(359 * pi / 180), 0}},
      {1, 7, 52, {std::cos(a357), std::sin(a357), 0}},
      {1, 90, 4, {0, -1, 0}},
      {0, 10, 36, {0, 0, 0}},
      {5, 720, 1, {5, 0, 0}},
  };
  for (const Case& c : cases) {
    PointList points;
    EXPECT_EQ(SampleCircle(points, c.radius, c.step), SampleStatus::kDone) << c.step;
    ASSERT_EQ(points.length(), c.count) << c.step;
    EXPECT_TRUE(points[0].isEqualTo({c.radius, 0, 0}, 1e-12)) << c.step;
    EXPECT_TRUE(points[c.count - 1].isEqualTo(c.last, 1e-12)) << c.step;
    for (const ZcGePoint3d& p : points) {
      EXPECT_NEAR(std::hypot(p.x, p.y), c.radius, 1e-12);
      EXPECT_EQ(p.z, 0.0);
    }
  }
}

// The range test fails before the first sample, and that counts as a completed range, not as an
// error.
TEST(FunctionCurvesTest, StartBeyondEndGivesNoPoints) {
  for (const RangeGenerator& g : RangeGenerators()) {
    PointList points;
    EXPECT_EQ(g.run(points, 10, -10, 1), SampleStatus::kDone) << g.name;
    EXPECT_EQ(points.length(), 0) << g.name;
  }
}

// The generator must not clear the list. The end 2 is excluded, so x = 0 and x = 1 follow the
// point already there.
TEST(FunctionCurvesTest, AppendsToWhatTheListHolds) {
  PointList points;
  points.append({7, 7, 7});
  SampleLinear(points, 1, 0, 0, 2, 1);
  ASSERT_EQ(points.length(), 3);
  EXPECT_EQ(points[0], ZcGePoint3d(7, 7, 7));
  EXPECT_EQ(points[1], ZcGePoint3d(0, 0, 0));
  EXPECT_EQ(points[2], ZcGePoint3d(1, 1, 0));
}

TEST(FunctionCurvesTest, LogStartRules) {
  struct Case {
    double from;
    double firstX;
  };
  // A positive start is kept; any other start becomes 0, whose sample is
  // left out, so the first point is one step further.
  for (const Case& c : std::vector<Case>{{5, 5}, {0.01, 0.01}, {-3, 0.5}, {0, 0.5}}) {
    PointList points;
    SampleLog10(points, c.from, 10, 0.5);
    ASSERT_GT(points.length(), 0) << c.from;
    EXPECT_EQ(points[0].x, c.firstX) << c.from;
    ExpectAllFiniteInPlane(points, "log10");
  }
}

// A left-out sample must not end the run: the root skips -2 and -1 and goes on to 0 and 1, and the
// inverse drops 0 between -1 and 1. In the cubic case 1e102 cubed is 1e306, which fits a double,
// while the next x, 1.1e103, gives about 1.3e309 and overflows.
TEST(FunctionCurvesTest, UndefinedValuesAreLeftOut) {
  struct Case {
    std::string name;
    std::function<SampleStatus(PointList&)> run;
    std::vector<double> xs;
  };
  const std::vector<Case> cases = {
      // x^0.5 is undefined below 0.
      {"root", [](PointList& p) { return SamplePower(p, 0.5, -2, 2, 1); }, {0, 1}},
      // 0^-1 is infinite.
      {"inverse", [](PointList& p) { return SamplePower(p, -1, -1, 2, 1); }, {-1, 1}},
      // 10^x overflows past 10^308.
      {"exp10 overflow", [](PointList& p) { return SampleExp10(p, 300, 330, 10); }, {300}},
      // The cubic overflows for huge x.
      {"cubic overflow",
       [](PointList& p) { return SampleCubic(p, 1, 0, 0, 0, 1e102, 1e104, 1e103); },
       {1e102}},
      {"log10 at 0", [](PointList& p) { return SampleLog10(p, 0, 3, 1); }, {1, 2}},
  };
  for (const Case& c : cases) {
    PointList points;
    EXPECT_EQ(c.run(points), SampleStatus::kDone) << c.name;
    ASSERT_EQ(points.length(), static_cast<int>(c.xs.size())) << c.name;
    for (int i = 0; i < points.length(); ++i) EXPECT_EQ(points[i].x, c.xs[i]) << c.name;
    ExpectAllFiniteInPlane(points, c.name);
  }
}

// Negative zero compares equal to zero, so it is refused like 0.0. The step is checked before the
// range, hence the same status from each generator.
TEST(FunctionCurvesTest, StepThatIsNotPositiveAndFiniteGivesNothing) {
  for (double step : {0.0, -0.0, -1.0, kNaN, kInf, -kInf}) {
    for (const RangeGenerator& g : RangeGenerators()) {
      PointList points;
      EXPECT_EQ(g.run(points, -10, 10, step), SampleStatus::kBadStep) << g.name << " " << step;
      EXPECT_EQ(points.length(), 0) << g.name << " " << step;
    }
    PointList circle;
    EXPECT_EQ(SampleCircle(circle, 1, step), SampleStatus::kBadStep) << step;
    EXPECT_EQ(circle.length(), 0);
  }
}

TEST(FunctionCurvesTest, HostileRangesEndWithoutNonFinitePoints) {
  struct Case {
    std::string name;
    double from, to, step;
    SampleStatus status;
    // Otherwise an upper bound, as generators differ: at x = 1e20 the linear curve keeps its one
    // point, while 10^x overflows and leaves none.
    int maxPoints;  // -1: exactly kMaxSamples for every generator but log10
  };
  const std::vector<Case> cases = {
      // The step is too small to change the running value.
      {"stalled", 1e20, 2e20, 1, SampleStatus::kStalled, 1},
      {"from -inf", -kInf, 10, 1, SampleStatus::kStalled, 0},
      {"from NaN", kNaN, 10, 1, SampleStatus::kDone, 0},
      {"to NaN", 0, kNaN, 1, SampleStatus::kDone, 0},
      {"1e12 steps", 0, 1e12, 1, SampleStatus::kCapped, -1},
      {"to +inf", 0, kInf, 1, SampleStatus::kCapped, -1},
  };
  for (const Case& c : cases) {
    for (const RangeGenerator& g : RangeGenerators()) {
      // The capped runs are the costly ones; the generators share one
      // sampling loop, so one of them stands for all.
      if (c.status == SampleStatus::kCapped && g.name != "linear") continue;
      // The logarithm replaces a start that is not above 0 by 0; its start
      // rules have their own test.
      if (g.name == "log10" && !(c.from > 0)) continue;
      PointList points;
      EXPECT_EQ(g.run(points, c.from, c.to, c.step), c.status) << c.name << " " << g.name;
      // The count can be exact because the linear values stay finite, so no sample is dropped
      // before the cap.
      if (c.maxPoints < 0) {
        EXPECT_EQ(points.length(), kMaxSamples) << c.name << " " << g.name;
      } else {
        EXPECT_LE(points.length(), c.maxPoints) << c.name << " " << g.name;
      }
      ExpectAllFiniteInPlane(points, c.name + " " + g.name);
    }
  }
}

// 360 / 1e-300 is far beyond the int range, so this run also covers the comparison of the counter
// with a double.
TEST(FunctionCurvesTest, HostileCircleParameters) {
  PointList capped;
  EXPECT_EQ(SampleCircle(capped, 1, 1e-300), SampleStatus::kCapped);
  EXPECT_EQ(capped.length(), kMaxSamples);
  ExpectAllFiniteInPlane(capped, "tiny step");

  // A radius that is not finite spoils the points but not the loop, which depends on the step
  // alone; the status is therefore kDone.
  for (double radius : {kNaN, kInf}) {
    PointList points;
    EXPECT_EQ(SampleCircle(points, radius, 10), SampleStatus::kDone);
    ExpectAllFiniteInPlane(points, "radius");
    EXPECT_LT(points.length(), 36);
  }
}

// The five calls share one list, so a single finite point from one of them fails the check. Even x
// = 0 gives nothing, since infinity times 0 is NaN.
TEST(FunctionCurvesTest, NonFiniteShapeParametersGiveNoPoints) {
  for (double bad : {kNaN, kInf}) {
    PointList points;
    SampleCubic(points, bad, 0, 0, 0, -2, 2, 1);
    SampleSine(points, bad, 1, -2, 2, 1);
    SampleCosine(points, 1, bad, -2, 2, 1);
    SampleLinear(points, 0, bad, -2, 2, 1);
    // The end 0.5 keeps the samples to -2, -1 and 0, short of x = 1.
    SamplePower(points, kNaN, -2, 0.5, 1);  // 1^NaN would be 1
    EXPECT_EQ(points.length(), 0) << bad;
  }
}

}  // namespace
