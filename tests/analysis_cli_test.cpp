// The analysis commands for scripts in the host program: "-Powierzchnia"
// and "-Aproksymacja" over a tensile-test chart drawn to scale, their
// results files checked against shapely's area and numpy's fit of the
// same data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/cadhost_harness.h"

namespace {

using cadhost_test::Describe;
using cadhost_test::ReadFile;
using cadhost_test::RunCadhost;
using cadhost_test::RunPython;
using cadhost_test::ScratchDir;
using cadhost_test::WriteFile;

constexpr double kScaleX = 10000, kScaleY = 0.25;
constexpr int kPoints = 41;

double StressOf(double strain) {
  return 400 * (1 - std::exp(-strain / 0.004));
}

// A profile of the defaults without grids or axis names, main units 0.002
// and 50, and the scales in its tail.
std::string Profile() {
  std::string b;
  auto i32 = [&b](std::int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  auto f64 = [&b](double v) { b.append(reinterpret_cast<const char*>(&v), 8); };
  for (int v : {1, 1, 0, 0, 0, 0, 0, 0, 0}) i32(v);
  for (int k = 0; k < 6; ++k) f64(0);
  for (int v : {0, 0, 0, 252, 252, 252, 252, 252, 252}) i32(v);
  for (int k = 0; k < 9; ++k) b += std::string("\x01") + "0";
  for (int k = 0; k < 6; ++k) i32(0);
  for (double v : {0.002, 0.001, 50.0, 10.0, 10.0, 2.0}) f64(v);
  for (int k = 0; k < 3; ++k) b += std::string("\x03") + "DOT" + "\x06" + "HIDDEN";
  b += ";,";
  for (int k = 0; k < 3; ++k) i32(0);
  b += "SKAL";
  i32(44);
  for (double v : {kScaleX, kScaleY, 1.0, 0.0}) f64(v);
  for (int k = 0; k < 3; ++k) i32(0);
  return b;
}

// Checks the results files against the data file: the area of the data
// (closed down to y = 0) by shapely, the drawn one at the scales, and the
// least-squares line by numpy. Prints "ok" or what differs.
const char* kCheck = R"py(
import sys
import numpy, shapely.geometry
data, area_file, fit_file, sx, sy = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5])
rows = [l.split(";") for l in open(data, encoding="utf-8").read().splitlines()[1:]]
xy = numpy.array([[float(r[0].replace(",", ".")), float(r[1].replace(",", "."))] for r in rows])
outline = [(xy[0, 0], 0.0)] + [tuple(p) for p in xy] + [(xy[-1, 0], 0.0)]
area = shapely.geometry.Polygon(outline).area
def table(path):
    lines = open(path, encoding="utf-8").read().splitlines()
    return lines[0], {l.split(";")[0]: [float(v.replace(",", ".")) for v in l.split(";")[1:]]
                      for l in lines[1:]}
bad = []
def near(what, got, want, rel=1e-9):
    if abs(got - want) > rel * max(1.0, abs(want)):
        bad.append("%s: %r, expected %r" % (what, got, want))
head, a = table(area_file)
if head != "Część;Pole;Pole (dane)":
    bad.append("area header " + head)
near("data area", a["razem"][1], area)
near("drawn area", a["razem"][0], area * sx * sy, 1e-7)
head, f = table(fit_file)
if head != "Wielkość;Rysunek;Dane":
    bad.append("fit header " + head)
slope, intercept = numpy.polyfit(xy[:, 0], xy[:, 1], 1)
near("slope", f["a"][1], slope)
near("intercept", f["b"][1], intercept)
near("r", f["r"][1], numpy.corrcoef(xy[:, 0], xy[:, 1])[0, 1])
print("ok" if not bad else "\n".join(bad))
)py";

TEST(AnalysisCliE2eTest, ResultsFilesAgreeWithShapelyAndNumpy) {
  const std::string dir = ScratchDir();
  std::string csv = "X;Y;Z;Opis\n";
  double x[kPoints], y[kPoints];
  for (int i = 0; i < kPoints; ++i) {
    x[i] = 0.02 * i / (kPoints - 1);
    y[i] = StressOf(x[i]);
    char line[96];
    std::snprintf(line, sizeof line, "%.10g;%.10g;0;\n", x[i], y[i]);
    std::string text = line;
    for (char& c : text) {
      if (c == '.') c = ',';
    }
    csv += text;
  }
  WriteFile(dir + "/stal.csv", csv);
  WriteFile(dir + "/stal.swc", Profile());
  // In the chart's user system (its origin the data's 0, 0) the curve runs
  // through (x * 10000, y * 0.25): a pick in the middle of segment 20, and
  // its two ends.
  auto at = [](double px, double py) {
    char text[96];
    std::snprintf(text, sizeof text, "%.10g,%.10g", px * kScaleX, py * kScaleY);
    return std::string(text);
  };
  const std::string chart = "-Grafon\n" + dir + "/stal.swc\n" + dir + "/stal.csv\n\n\nNie\n0,0\n";
  const std::string area = chart + "-Powierzchnia\n" + at((x[20] + x[21]) / 2, (y[20] + y[21]) / 2) +
                           "\n" + at(x[0], y[0]) + "\n" + at(x[kPoints - 1], y[kPoints - 1]) +
                           "\n" + dir + "/pole.csv\n";
  const auto first = RunCadhost({"--strict"}, area);
  ASSERT_EQ(first.exit_code, 0) << Describe(first);
  EXPECT_NE(first.out.find("Pole razem (dane): "), std::string::npos) << Describe(first);
  const std::string fit = chart + "-Aproksymacja\nC -10,-10 210,110\n\n" + dir + "/prosta.csv\n";
  const auto second = RunCadhost({"--strict"}, fit);
  ASSERT_EQ(second.exit_code, 0) << Describe(second);
  EXPECT_NE(second.out.find("W jednostkach danych: Y = "), std::string::npos) << Describe(second);
  const auto check = RunPython(kCheck, {dir + "/stal.csv", dir + "/pole.csv", dir + "/prosta.csv",
                                        std::to_string(kScaleX), std::to_string(kScaleY)});
  ASSERT_EQ(check.exit_code, 0) << Describe(check);
  EXPECT_EQ(check.out, "ok\n") << ReadFile(dir + "/pole.csv") << ReadFile(dir + "/prosta.csv");
}

// A results file that cannot be written fails the command with its name,
// and the script stops there.
TEST(AnalysisCliE2eTest, AResultsFileThatCannotBeWrittenFailsTheCommand) {
  const std::string dir = ScratchDir();
  const std::string script =
      "POINT\n0,0\nPOINT\n1,2\n-Aproksymacja\nW -1,-1 2,3\n\n" + dir + "/nie/ma/folderu.csv\n";
  const auto run = RunCadhost({}, script);
  EXPECT_NE(run.exit_code, 0) << Describe(run);
  EXPECT_NE(run.out.find("Nie można zapisać pliku wyników: " + dir + "/nie/ma/folderu.csv"),
            std::string::npos)
      << Describe(run);
}

}  // namespace
