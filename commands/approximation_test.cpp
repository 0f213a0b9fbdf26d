#include "commands/approximation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct FitCase {
  const char* name;
  std::vector<ZcGePoint3d> points;
  double a, b, r, s;  // numpy.polyfit, numpy.corrcoef and the residuals over n - 2
};

// Expected values computed independently with numpy 1.24 (polyfit degree 1,
// corrcoef, sqrt(sum(residual^2) / (n - 2))).
const FitCase kFitCases[] = {
    {"exact line", {{0, 0, 0}, {1, 2, 0}, {2, 4, 0}}, 2.0, 0.0, 1.0, 0.0},
    {"noisy data",
     {{0, 1.1, 0}, {1, 2.9, 0}, {2, 5.2, 0}, {3, 6.8, 0}, {4, 9.1, 0}, {5, 11.2, 0}, {6, 12.7, 0}},
     1.9749999999999996,
     1.0750000000000026,
     0.9989829440559134,
     0.21095023109728986},
    {"negative intercept and slope",
     {{1, -2.5, 0}, {2, -4.1, 0}, {3, -6.6, 0}, {4, -7.9, 0}, {5, -10.4, 0}},
     -1.9600000000000002,
     -0.41999999999999715,
     -0.9958094955201495,
     0.32863353450309973},
    {"far from the origin",
     {{1000, 5.5, 0}, {1001, 5.9, 0}, {1003, 6.1, 0}, {1006, 7.4, 0}},
     0.3023809523809588,
     -296.9119047619112,
     0.9731586482596952,
     0.2317120544780998},
    {"z takes no part",
     {{0.5, 3.0, 7}, {1.5, 2.2, -3}, {2.5, 1.9, 100}, {4.0, 0.4, 0.25}},
     -0.7158878504672898,
     3.396261682242991,
     -0.9829143767664429,
     0.24513967027783412},
};

TEST(FitLine, MatchesIndependentLeastSquares) {
  for (const FitCase& c : kFitCases) {
    SCOPED_TRACE(c.name);
    PointList points;
    for (const ZcGePoint3d& p : c.points) points.append(p);
    const LineFit fit = FitLine(points);
    // Relative to the size of the value: the far case loses digits to the
    // sums of squares, as any evaluation of these formulas does.
    EXPECT_NEAR(fit.a, c.a, 1e-9 * std::max(1.0, std::fabs(c.a)));
    EXPECT_NEAR(fit.b, c.b, 1e-9 * std::max(1.0, std::fabs(c.b)));
    EXPECT_NEAR(fit.r, c.r, 1e-9);
    EXPECT_NEAR(fit.s, c.s, 1e-9);
  }
}

TEST(FitLine, UndefinedValuesAreNaN) {
  // Two points: s divides by n - 2 = 0.
  LineFit two = FitLine({{0, 1, 0}, {2, 5, 0}});
  EXPECT_DOUBLE_EQ(two.a, 2.0);
  EXPECT_DOUBLE_EQ(two.b, 1.0);
  EXPECT_DOUBLE_EQ(two.r, 1.0);
  EXPECT_TRUE(std::isnan(two.s));

  // All points at one x (with rounding in the sums): no line y = a x + b.
  LineFit vertical = FitLine({{0.1, 1, 0}, {0.1, 2, 0}, {0.1, 4, 0}});
  EXPECT_TRUE(std::isnan(vertical.a));
  EXPECT_TRUE(std::isnan(vertical.b));
  EXPECT_TRUE(std::isnan(vertical.r));

  // All points at one y: a horizontal line, r undefined, s = 0.
  LineFit flat = FitLine({{0, 3, 0}, {1, 3, 0}, {5, 3, 0}});
  EXPECT_DOUBLE_EQ(flat.a, 0.0);
  EXPECT_DOUBLE_EQ(flat.b, 3.0);
  EXPECT_TRUE(std::isnan(flat.r));
  EXPECT_DOUBLE_EQ(flat.s, 0.0);
}

TEST(FitLine, FormatsValuesAndUndefined) {
  EXPECT_EQ(FormatFitValue(2.0), "2.000000");
  EXPECT_EQ(FormatFitValue(-1.0), "-1.000000");
  EXPECT_EQ(FormatFitValue(std::nan("")), "nieokreślone");
}

}  // namespace
