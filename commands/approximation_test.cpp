#include "commands/approximation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "commands/command_session_test.h"
#include "platform/host/zcad.h"
#include "platform/window/resources.h"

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
    // Relative to the size of the value.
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

// A survey line in national grid coordinates: 21 points 1 unit apart at
// x ≈ 5.5·10^6, y ≈ 6.1·10^6. Raw sums of squares there keep 4 of 16
// digits (b came out 700 units off and r above 1); sums about the mean keep
// the result as exact as near the origin. Expected values: exact rational
// arithmetic on the same doubles (Python fractions).
TEST(FitLine, FarFromTheOriginIsAsExactAsNearIt) {
  const double noise[5] = {0.01, -0.02, 0.015, 0.0, -0.01};
  PointList points;
  for (int i = 0; i <= 20; ++i)
    points.append({5512300.0 + i, 6104200.25 + 0.5 * i + noise[i % 5], 0});
  const LineFit fit = FitLine(points);
  EXPECT_NEAR(fit.a, 0.5000389610380902, 1e-12);
  EXPECT_NEAR(fit.b, 3347835.4842039347, 1e-5);
  EXPECT_NEAR(fit.r, 0.999991185726335, 1e-12);
  EXPECT_NEAR(fit.s, 0.013365448605979576, 1e-9);
}

// Only a truly vertical set is refused: all x equal, or a spread within the
// rounding of x (8 units of the last place of the largest x). Spreads just
// inside and just outside that bound, near 1 and near 5.5·10^6.
TEST(FitLine, OnlyATrulyVerticalSetIsRefused) {
  const double eps = std::numeric_limits<double>::epsilon();
  const double ulpFar = std::nextafter(5.5e6, 1e7) - 5.5e6;
  struct Case {
    const char* name;
    std::vector<ZcGePoint3d> points;
    bool vertical;
  };
  const Case cases[] = {
      {"a unit spread at 10^6", {{1e6, 0, 0}, {1e6 + 0.5, 0.5, 0}, {1e6 + 1, 1, 0}}, false},
      {"one x", {{0.1, 1, 0}, {0.1, 2, 0}, {0.1, 4, 0}}, true},
      {"4 ulps near 1", {{1, 0, 0}, {1 + 4 * eps, 1, 0}}, true},
      {"32 ulps near 1", {{1, 0, 0}, {1 + 32 * eps, 1, 0}}, false},
      {"1 ulp at 5.5e6", {{5.5e6, 0, 0}, {5.5e6 + ulpFar, 1, 0}, {5.5e6, 2, 0}}, true},
      {"1e-7 at 5.5e6", {{5.5e6, 0, 0}, {5.5e6 + 1e-7, 1, 0}, {5.5e6, 2, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointList points;
    for (const ZcGePoint3d& p : c.points) points.append(p);
    const LineFit fit = FitLine(points);
    EXPECT_EQ(std::isnan(fit.a), c.vertical);
    EXPECT_EQ(std::isnan(fit.b), c.vertical);
  }
  const LineFit unit = FitLine({{1e6, 0, 0}, {1e6 + 0.5, 0.5, 0}, {1e6 + 1, 1, 0}});
  EXPECT_DOUBLE_EQ(unit.a, 1.0);
  EXPECT_NEAR(unit.b, -1e6, 1e-9);
  EXPECT_DOUBLE_EQ(unit.r, 1.0);
  EXPECT_NEAR(unit.s, 0.0, 1e-12);
}

TEST(FitLine, FormatsValuesAndUndefined) {
  EXPECT_EQ(FormatFitValue(2.0), "2.000000");
  EXPECT_EQ(FormatFitValue(-1.0), "-1.000000");
  EXPECT_EQ(FormatFitValue(std::nan("")), "nieokreślone");
}

}  // namespace

namespace {

// ---- The command on a drawing ----

constexpr char kStrings[] =
    "STRINGTABLE\nBEGIN\n"
    "  1021 \"\\nWybierz punkty\"\n"
    "  7087 \"Współczynnik korelacji\"\n"
    "  7088 \"Odcylenie standardowe\"\n"
    "END\n";

std::string Fixed(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", std::fabs(v) < 5e-7 ? 0.0 : v);
  return buffer;
}

std::string Point(const ZcGePoint3d& p) {
  return "(" + Fixed(p.x) + "," + Fixed(p.y) + "," + Fixed(p.z) + ")";
}

// One line per entity of model space not in `before`.
std::string DrawnDump(const std::vector<ZcDbObjectId>& before) {
  std::string out;
  zchost::ForEachModelSpaceEntity([&](const ZcDbEntity& e) {
    if (std::find(before.begin(), before.end(), e.objectId()) != before.end()) return;
    if (auto* line = ZcDbLine::cast(&e)) {
      out += "LINE " + Point(line->startPoint()) + "-" + Point(line->endPoint()) + "\n";
    } else if (auto* text = ZcDbMText::cast(&e)) {
      out += "MTEXT att=" + std::to_string(text->attachment()) + " rot=" + Fixed(text->rotation()) +
             " " + Point(text->location()) + " \"" + text->contents() + "\"\n";
    } else {
      out += std::string(e.isA()->name()) + "\n";
    }
  });
  return out;
}

class AproksymacjaCommand : public CommandSession {
 protected:
  void SetUp() override {
    module_ = zcwin::RegisterResources(kStrings, "");
    ASSERT_NE(module_, 0);
    CommandSession::SetUp();
  }
  void TearDown() override {
    CommandSession::TearDown();
    zcwin::ReleaseResources(module_);
  }

  // Adds point entities, a line and a circle (which the filter leaves out),
  // then runs the command selecting everything.
  std::string RunOn(const std::vector<ZcGePoint3d>& points) {
    for (const ZcGePoint3d& p : points) zchost::AppendEntity(new ZcDbPoint(p));
    zchost::AppendEntity(new ZcDbLine({-50, -50, 0}, {-40, -45, 0}));
    zchost::AppendEntity(new ZcDbCircle({-60, 0, 0}, ZcGeVector3d::kZAxis, 3));
    input_.Add("ALL");
    input_.Add("");
    const std::vector<ZcDbObjectId> before = zchost::ModelSpaceEntities();
    CommandAproksymacja();
    EXPECT_FALSE(zchost::InputExhausted());
    return DrawnDump(before);
  }

  int module_ = 0;
};

TEST_F(AproksymacjaCommand, DrawsLineEquationAndStatistics) {
  struct Case {
    const char* name;
    std::vector<ZcGePoint3d> points;
    std::string dump;
  } cases[] = {
      {"exact line",
       {{0, 0, 0}, {1, 2, 0}, {2, 4, 0}},
       "LINE (0.000000,0.000000,0.000000)-(2.000000,4.000000,0.000000)\n"
       "MTEXT att=8 rot=1.107149 (1.000000,2.000000,0.000000) \"Y = 2.000000 * X + 0.000000\"\n"
       "MTEXT att=2 rot=1.107149 (1.000000,2.000000,0.000000) \"Współczynnik korelacji: "
       "1.000000\nOdcylenie standardowe: 0.000000\"\n"},
      {"negative intercept printed after the plus sign, z ignored",
       {{0, -1, 4}, {1, 0, -2}, {2, 1, 9}},
       "LINE (0.000000,-1.000000,0.000000)-(2.000000,1.000000,0.000000)\n"
       "MTEXT att=8 rot=0.785398 (1.000000,0.000000,0.000000) \"Y = 1.000000 * X + -1.000000\"\n"
       "MTEXT att=2 rot=0.785398 (1.000000,0.000000,0.000000) \"Współczynnik korelacji: "
       "1.000000\nOdcylenie standardowe: 0.000000\"\n"},
      {"two points: no standard deviation",
       {{0, 1, 0}, {2, 5, 0}},
       "LINE (0.000000,1.000000,0.000000)-(2.000000,5.000000,0.000000)\n"
       "MTEXT att=8 rot=1.107149 (1.000000,3.000000,0.000000) \"Y = 2.000000 * X + 1.000000\"\n"
       "MTEXT att=2 rot=1.107149 (1.000000,3.000000,0.000000) \"Współczynnik korelacji: "
       "1.000000\nOdcylenie standardowe: nieokreślone\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zchost::NewDrawing();
    EXPECT_EQ(RunOn(c.points), c.dump);
  }
}

TEST_F(AproksymacjaCommand, NoisyDataTextsCarryTheFit) {
  // numpy: a 1.975, b 1.075, r 0.998983, s 0.210950 (see kFitCases).
  const std::string dump = RunOn({{0, 1.1, 0},
                                  {1, 2.9, 0},
                                  {2, 5.2, 0},
                                  {3, 6.8, 0},
                                  {4, 9.1, 0},
                                  {5, 11.2, 0},
                                  {6, 12.7, 0}});
  EXPECT_NE(dump.find("\"Y = 1.975000 * X + 1.075000\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"Współczynnik korelacji: 0.998983\nOdcylenie standardowe: 0.210950\""),
            std::string::npos)
      << dump;
}

TEST_F(AproksymacjaCommand, TooFewOrVerticalPointsDrawNothing) {
  struct Case {
    const char* name;
    std::vector<ZcGePoint3d> points;
    bool message;
  } cases[] = {
      {"no point", {}, false},
      {"one point among a line and a circle", {{1, 1, 0}}, false},
      {"all at one x", {{3, 0, 0}, {3, 1, 0}, {3, 5, 0}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zchost::NewDrawing();
    transcript_.clear();
    EXPECT_EQ(RunOn(c.points), "");
    EXPECT_EQ(transcript_.find("X: prostej") != std::string::npos, c.message) << transcript_;
  }
}

}  // namespace
