#include "render/chart_scales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "cad/depth_grid.h"

namespace {

PointList Xs(const std::vector<double>& xs) {
  PointList out;
  for (double x : xs) out.append(ZcGePoint3d(x, 2 * x, 0));
  return out;
}

Box BoxOf(ZcGePoint3d a, ZcGePoint3d b) {
  return Box(a, b);
}

const double kDefaultMain[3] = {10, 10, 10};
const double kDefaultAux[3] = {2, 2, 2};

// In the mixed case the smallest |x| is 1, so e = 0, and the two signs make the shift 0 - 1 = -1:
// 100 goes to 2 + 1 = 3 and -100 to -1 - 2 = -3. For 0.02 the exponent is -2, giving -1.69897 + 2
// = 0.30103.
TEST(LogTransformTest, MapsDecadesAndDropsZero) {
  struct Case {
    std::vector<double> in;
    std::vector<double> out;
  };
  const Case cases[] = {
      {{1, 10, 100}, {0, 1, 2}},
      {{-100, -1, 1, 100}, {-3, -1, 1, 3}},
      {{0.02, 0.5}, {0.30103, 1.69897}},
      {{0, 1, 10}, {0, 1}},                // m = 0 gives e = 0; the point at 0 is left out
      {{-0.5, -5}, {-0.69897, -1.69897}},  // e = -1: -0.1 would sit at 0
  };
  for (const Case& c : cases) {
    PointList got = LogTransform(Xs(c.in));
    // The loop below indexes the expected list by the length of the result, so a wrong length has
    // to stop the test here.
    ASSERT_EQ(got.length(), static_cast<int>(c.out.size())) << c.in.size();
    for (int i = 0; i < got.length(); ++i) {
      EXPECT_NEAR(got[i].x, c.out[i], 1e-5) << "case starting " << c.in[0] << ", point " << i;
    }
  }
}

TEST(LogTransformTest, KeepsYAndZAndHandlesEmpty) {
  PointList in;
  in.append(ZcGePoint3d(0, 7, 8));
  in.append(ZcGePoint3d(10, 3, 4));
  PointList got = LogTransform(in);
  ASSERT_EQ(got.length(), 1);
  EXPECT_EQ(got[0], ZcGePoint3d(0, 3, 4));
  EXPECT_TRUE(LogTransform(PointList()).isEmpty());
}

// A point at x = 0 is not drawn, so it must not pull the decades to 10^0:
// a grain-size curve from 0.001 mm with a 0 in its data starts at 10^-3.
TEST(LogTransformTest, APointAtZeroDoesNotMoveTheDecades) {
  PointList in;
  for (double x : {0.0, 0.001, 0.01, 100.0}) in.append(ZcGePoint3d(x, 1, 0));
  const PointList got = LogTransform(in);
  ASSERT_EQ(got.length(), 3);
  EXPECT_NEAR(got[0].x, 0, 1e-12);
  EXPECT_NEAR(got[2].x, 5, 1e-12);
  const std::vector<DecadeStop> walk = ComputeDecadeWalk(in);
  ASSERT_FALSE(walk.empty());
  EXPECT_EQ(walk.front().exponent, -3);
  EXPECT_EQ(walk.front().p, 0);
  EXPECT_EQ(walk.back().exponent, 2);
  EXPECT_EQ(walk.back().p, 5);
}

TEST(LinearFrameTest, ChartBoxOriginAndAuxBox) {
  struct Case {
    double ymin, ymax;
    double chartYMin, chartYMax, originY;
  };
  const Case cases[] = {
      {3, 17, 0, 20, 0},          // range contains 0: X axis on y = 0
      {12, 17, 10, 20, 10},       // wholly above 0: X axis on the low edge
      {-17, -12, -20, -10, -20},  // wholly below 0: also the low edge
      {-3, 17, -10, 20, 0},
      {-17, 0, -20, 0, 0},  // ending at exactly 0: the X axis on y = 0, the top edge
      {0, 17, 0, 20, 0},    // starting at exactly 0
  };
  for (const Case& c : cases) {
    LinearFrameBoxes f =
        ComputeLinearFrame(BoxOf({3, c.ymin, 0}, {47, c.ymax, 0}), kDefaultMain, kDefaultAux);
    EXPECT_DOUBLE_EQ(f.chart.min.y, c.chartYMin) << c.ymin;
    EXPECT_DOUBLE_EQ(f.chart.max.y, c.chartYMax) << c.ymin;
    EXPECT_DOUBLE_EQ(f.origin.y, c.originY) << c.ymin;
    EXPECT_DOUBLE_EQ(f.frame.min.y, c.chartYMin - 5);
    EXPECT_DOUBLE_EQ(f.frame.max.y, c.chartYMax + 5);
    EXPECT_DOUBLE_EQ(f.chart.min.x, 0);
    EXPECT_DOUBLE_EQ(f.chart.max.x, 50);
    EXPECT_DOUBLE_EQ(f.mainZLinetypeScale, 5);
    EXPECT_DOUBLE_EQ(f.auxZLinetypeScale, 2.5);
  }
}

TEST(LinearFrameTest, AuxBoxSnapsInwardAndMayCross) {
  const double main[3] = {10, 10, 10};
  const double aux[3] = {3, 25, 2};
  LinearFrameBoxes f = ComputeLinearFrame(BoxOf({12, 12, 0}, {19, 17, 4}), main, aux);
  EXPECT_DOUBLE_EQ(f.aux.min.x, 12);  // 10 snapped up to 3
  EXPECT_DOUBLE_EQ(f.aux.max.x, 18);  // 20 snapped down to 3
  // y chart 10..20 with aux unit 25: inward snaps cross, and stay crossed.
  EXPECT_DOUBLE_EQ(f.aux.min.y, 25);
  EXPECT_DOUBLE_EQ(f.aux.max.y, 0);
  // A walk from 25 up to 0 has no positions. Re-ordered to 0..25, the range would reach beyond the
  // chart's own 10..20.
  EXPECT_TRUE(ComputeStepPositions(f.aux.min.y, f.aux.max.y, 25, 10).values.empty());
  // z keeps the chart range.
  EXPECT_DOUBLE_EQ(f.aux.min.z, 0);
  EXPECT_DOUBLE_EQ(f.aux.max.z, 10);
}

// X and Y snap to a tenth of the main unit, here 1, so 2.5..17.2 becomes 2..18. The frame margin
// is a fixed 0.5 and does not follow the unit.
TEST(LogFrameTest, SnapsToTenthsAndGrowsByHalf) {
  const double main[3] = {10, 10, 10};
  LogFrameBoxes f = ComputeLogFrame(BoxOf({0.301, 2.5, 0}, {2, 17.2, 0}), main);
  EXPECT_DOUBLE_EQ(f.log.min.x, 0);
  EXPECT_DOUBLE_EQ(f.log.max.x, 2);
  EXPECT_DOUBLE_EQ(f.log.min.y, 2);
  EXPECT_DOUBLE_EQ(f.log.max.y, 18);
  EXPECT_DOUBLE_EQ(f.frame.min.x, -0.5);
  EXPECT_DOUBLE_EQ(f.frame.max.y, 18.5);
  EXPECT_EQ(f.toLowY, ZcGeVector3d(0, 2, 0));
  EXPECT_EQ(f.toLowX, ZcGeVector3d(0, 0, 0));
}

// The cast loses nothing, because p starts at -1, 0 or 1 and moves by whole steps. The sign of a
// stop is not written out, so these texts do not check it.
std::string WalkText(const std::vector<DecadeStop>& stops) {
  std::string out;
  for (const DecadeStop& s : stops) {
    if (s.zeroMark) {
      out += "0 ";
    } else {
      out += "p" + std::to_string(static_cast<int>(s.p)) + ":" + std::to_string(s.base) + "^" +
             std::to_string(s.exponent) + " ";
    }
  }
  return out;
}

// On the positive side a stop is added while the power before it is below the largest x: 150 gets
// 10^3 because 10^2 < 150, while 100 ends at 10^2. With mixed data the positive side starts again
// at p = 1 after the zero mark.
TEST(DecadeWalkTest, Walks) {
  struct Case {
    std::vector<double> xs;
    std::string expected;
  };
  const Case cases[] = {
      {{1, 100}, "p0:10^0 p1:10^1 p2:10^2 "},
      {{1, 150}, "p0:10^0 p1:10^1 p2:10^2 p3:10^3 "},
      {{-100, -1, 1, 100}, "p-1:-10^0 p-2:-10^1 p-3:-10^2 p-4:-10^3 0 p1:10^0 p2:10^1 p3:10^2 "},
      {{-100, -1}, "p0:-10^0 p-1:-10^1 p-2:-10^2 p-3:-10^3 "},
      {{0.02, 0.5}, "p0:10^-2 p1:10^-1 p2:10^0 "},  // 0.1 < 0.5 asks for one more
      {{}, ""},
  };
  for (const Case& c : cases) {
    PointList pts;
    for (double x : c.xs) pts.append(ZcGePoint3d(x, 0, 0));
    EXPECT_EQ(WalkText(ComputeDecadeWalk(pts)), c.expected);
  }
}

// The first list spans exponents from about -324 to 309, which explains the bounds of 600 and 700,
// and its NaN is skipped. In the second, the product of the two ends overflows to minus infinity,
// which still counts as mixed signs.
TEST(DecadeWalkTest, ExtremeDataStaysBounded) {
  PointList pts;
  pts.append(ZcGePoint3d(4.9e-324, 0, 0));
  pts.append(ZcGePoint3d(1.7e308, 0, 0));
  pts.append(ZcGePoint3d(std::numeric_limits<double>::quiet_NaN(), 0, 0));
  std::vector<DecadeStop> stops = ComputeDecadeWalk(pts);
  EXPECT_GT(stops.size(), 600u);
  EXPECT_LT(stops.size(), 700u);
  PointList negatives;
  negatives.append(ZcGePoint3d(-1.7e308, 0, 0));
  negatives.append(ZcGePoint3d(1.7e308, 0, 0));
  EXPECT_LT(ComputeDecadeWalk(negatives).size(), 700u);
}

// At p = -2 with sign -1 the decade begins at -1, so k = 2 gives -1 - 0.30103. The first line at p
// = 0 has no decade behind it.
TEST(DecadeWalkTest, MinorLinesFillTheDecadeBehindEachLine) {
  std::vector<double> up = MinorLinePositions(DecadeStop{false, 1, 10, 1, 1});
  ASSERT_EQ(up.size(), 8u);
  EXPECT_NEAR(up[0], std::log10(2), 1e-12);
  EXPECT_NEAR(up[7], std::log10(9), 1e-12);
  std::vector<double> down = MinorLinePositions(DecadeStop{false, -2, -10, 1, -1});
  EXPECT_NEAR(down[0], -1 - std::log10(2), 1e-12);
  EXPECT_TRUE(MinorLinePositions(DecadeStop{false, 0, 10, 0, 1}).empty());
  EXPECT_TRUE(MinorLinePositions(DecadeStop{true, 0, 10, 0, 1}).empty());
}

// Decimals of -3 are clamped to 0, and 2.5, an exact tie, is expected to round to the even 2.
TEST(LabelTextTest, Formats) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {{-10, 0, "-10"},      {0, 0, "0"},         {10, 0, "10"}, {2.5, 2, "2.50"},
                        {3.14159, 2, "3.14"}, {1.5, 5, "1.50000"}, {2.5, -3, "2"}};
  for (const Case& c : cases) EXPECT_EQ(FormatTick(c.value, c.decimals), c.text) << c.value;
  EXPECT_EQ(DecadeLabel(10, 2), "{\\A1;10{\\H0.7x;\\S2^;}}");
  EXPECT_EQ(DecadeLabel(-10, 0), "{\\A1;-10{\\H0.7x;\\S0^;}}");
}

// Reading stops at the first character that cannot continue the number: "12,5" gives 12 and "0x10"
// gives 0. An exponent mark without digits is ignored, so ".5e" is 0.5.
TEST(LabelTextTest, ParsesLeadingNumbers) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"3", 3},    {"2.500000", 2.5}, {"  -4e1x", -40}, {"abc", 0},
                        {"", 0},     {"12,5", 12},      {"inf", 0},       {"nan", 0},
                        {"0x10", 0}, {".5e", 0.5},      {"-.", 0},        {"+7.e2", 700}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseLeadingNumber(c.text), c.value) << c.text;
}

TEST(LabelTextTest, DecimalNumbersReadExactlyAsStrtodReadsThem) {
  // The fast path and the fallback must give the correctly rounded double.
  const char* texts[] = {"0.05", "123456.0000", "-99.95", "0.1", "1e-5", "2.5E+3",
                         "123456789012345", "1234567890123456789", "1e22", "1e23", "4.35e-300",
                         "0.000000000000000000000000001", "1e400", "-1e-400", "00012.50",
                         "9007199254740993",
                         // 16 and 17 significant digits: their mantissa is no exact double,
                         // so a fast path taken for them would round twice and miss.
                         "93176190.00533457", "94061492.99205461", "724.94927031935834",
                         "44683192655088.527", "0.000042172126614851677", "940187069899383.57"};
  for (const char* t : texts) {
    double expected = std::strtod(t, nullptr);
    double got = ParseLeadingNumber(t);
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << t << ": " << got;
  }
}

}  // namespace

namespace {

// A value that is already a step comes back unchanged both ways, while 7 lies between 5 and 10.
// 1e300 also covers the decades beyond 22, where pow is used.
TEST(StepSeriesTest, RoundsToOneTwoFiveSteps) {
  struct Case {
    double value, up, down;
  };
  const Case cases[] = {
      {2.5, 5, 2},        {16.67, 20, 10},        {0.5, 0.5, 0.5},       {7, 10, 5},
      {1e-7, 1e-7, 1e-7}, {0.0031, 0.005, 0.002}, {1e300, 1e300, 1e300}, {123, 200, 100},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(RoundUpToStep125(c.value), c.up) << c.value;
    EXPECT_DOUBLE_EQ(RoundDownToStep125(c.value), c.down) << c.value;
  }
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_TRUE(std::isnan(RoundUpToStep125(bad))) << bad;
    EXPECT_TRUE(std::isnan(RoundDownToStep125(bad))) << bad;
  }
}

TEST(StepSeriesTest, AutoScaleFitsTheSnappedRangeIntoTheTarget) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double lo, hi, snap, target, scale;
  };
  const Case cases[] = {
      {0, 12, 1, 200, 10},       // 200 / 12 = 16.7: the box 120 wide
      {0, 265, 50, 150, 0.5},    // snapped to 0..300
      {0, 265, 0, 150, 0.5},     // no snap: 150 / 265 = 0.57
      {3, 3, 10, 200, 20},       // snapped to 0..10
      {3, 3, 0, 200, 1},         // flat: nothing to fit
      {0, 1e-300, 0, 200, 1e6},  // kept within the sane range
      {0, 1e300, 0, 200, 1e-6},
      {0, inf, 0, 200, 1},
      {std::nan(""), 5, 1, 200, 1},
      {0, 70, 10, 200, 2.5},  // 200 / 70 = 2.86: 1:2.5, not 1:2
      {0, 0.02, 0.002, 200, 10000},
      {0, 450, 50, 150, 0.25},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(AutoScaleFor(c.lo, c.hi, c.snap, c.target), c.scale) << c.lo << ".." << c.hi;
  }
}

TEST(StepSeriesTest, ScaleStepsAreOneTwoTwoAndAHalfAndFive) {
  struct Case {
    double value, down;
  };
  const Case cases[] = {{2.857, 2.5}, {2.4, 2}, {4.99, 2.5},   {9.9, 5},    {0.333, 0.25},
                        {1, 1},       {10, 10}, {0.03, 0.025}, {1e-7, 1e-7}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundDownToScaleStep(c.value), c.down) << c.value;
  EXPECT_TRUE(std::isnan(RoundDownToScaleStep(0)));
}

// Auto units: four to ten intervals over the range snapped outward, and the
// auxiliary unit a fifth of the main one (a half of a 2-step).
TEST(AutoUnitTest, MainUnitsGiveFourToTenIntervalsAndAuxUnitsDivideThem) {
  struct Case {
    double lo, hi, main, aux;
  };
  const Case cases[] = {
      {0, 0.02, 0.002, 0.001},  // the strain of a tensile test
      {0, 450, 50, 10},         // its stress
      {0, 50000, 5000, 1000},   // seconds of a consolidation test
      {0.12, 0.97, 0.1, 0.02},  // settlement
      {-37, 81, 20, 10},        // both signs
      {1e3, 1e7, 1e6, 2e5},     // cycles of an S-N curve, linear
      {5, 5, 1, 0.2},           // flat at 5: a fifth of it
      {0, 0, 1, 0.2},           // flat at 0
  };
  for (const Case& c : cases) {
    const double main = AutoMainUnitFor(c.lo, c.hi);
    EXPECT_DOUBLE_EQ(main, c.main) << c.lo << ".." << c.hi;
    EXPECT_DOUBLE_EQ(AutoAuxUnitFor(main), c.aux) << c.lo << ".." << c.hi;
    if (c.hi > c.lo) {
      const double intervals = std::ceil(c.hi / main) - std::floor(c.lo / main);
      EXPECT_GE(intervals, 4) << c.lo << ".." << c.hi;
      EXPECT_LE(intervals, 10) << c.lo << ".." << c.hi;
    }
  }
  // Every range from a tenth to ten thousand, with an offset: always within.
  for (double range = 0.1; range < 1e4; range *= 1.07) {
    for (double lo : {0.0, -range / 3, range * 1.3}) {
      const double main = AutoMainUnitFor(lo, lo + range);
      const double intervals = std::ceil((lo + range) / main) - std::floor(lo / main);
      EXPECT_GE(intervals, 4) << lo << " + " << range;
      EXPECT_LE(intervals, 10) << lo << " + " << range;
    }
  }
  EXPECT_TRUE(std::isnan(AutoMainUnitFor(0, std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isnan(AutoAuxUnitFor(0)));
}

TEST(DecimalsTellingApartTest, RaisesThePrecisionOnlyWhereNeighboursReadTheSame) {
  EXPECT_EQ(DecimalsTellingApart({0, 0.002, 0.004, 0.006}, 0, 6), 3);
  EXPECT_EQ(DecimalsTellingApart({0, 0.25, 0.5, 0.75}, 1, 6), 1);  // 0.0 0.2 0.5 0.8 differ
  EXPECT_EQ(DecimalsTellingApart({0, 0.25, 0.5, 0.75}, 0, 6), 1);  // 0 0 0 1 do not
  EXPECT_EQ(DecimalsTellingApart({0, 10, 20}, 0, 6), 0);
  EXPECT_EQ(DecimalsTellingApart({0, 10, 20}, 2, 6), 2);  // already distinct: kept
  EXPECT_EQ(DecimalsTellingApart({0, 1e-9}, 0, 6), 0);    // nothing within six tells them apart
}

// Multiplying or dividing by 1 changes no bit, so equality is the right test even for -3e-300.
// Going back to data units divides: 150 / 0.5 = 300.
TEST(ChartScaleTest, IdentityIsExactAndTheEmptyBoxStaysEmpty) {
  const ChartScale identity;
  const ZcGePoint3d p(0.1, -3e-300, 7.25);
  EXPECT_TRUE(identity.IsIdentity());
  EXPECT_EQ(identity.ToDrawing(p), p);
  EXPECT_EQ(identity.ToData(p), p);
  const ChartScale s{{10, 0.5, 2}};
  EXPECT_FALSE(s.IsIdentity());
  EXPECT_EQ(s.ToDrawing(ZcGePoint3d(1, 2, 3)), ZcGePoint3d(10, 1, 6));
  EXPECT_TRUE(s.ToData(Box()).isEmpty());
  const Box b = s.ToData(Box(ZcGePoint3d(0, 0, 0), ZcGePoint3d(120, 150, 6)));
  EXPECT_EQ(b.maxPoint(), ZcGePoint3d(12, 300, 3));
}

}  // namespace

TEST(DecimalsForStepTest, TenthStepsGetOneDecimal) {
  EXPECT_EQ(DecimalsForStep(1.0), 0);
  EXPECT_EQ(DecimalsForStep(10.0), 0);
  EXPECT_EQ(DecimalsForStep(0.1), 1);
  EXPECT_EQ(DecimalsForStep(2.5), 1);
  EXPECT_EQ(DecimalsForStep(0.05), 2);
  EXPECT_EQ(DecimalsForStep(0.02 / 10), 3);
  EXPECT_EQ(DecimalsForStep(0.0), 0);
  EXPECT_EQ(DecimalsForStep(-0.1), 0);
}
