// The demo session of examples/demo.scr, run as the README runs it (from the
// source folder, with --strict): it must end cleanly and leave a drawing that
// ezdxf audits clean, with both charts, the regression line, the hatched
// areas and every label the commands make.
#include <gtest/gtest.h>

#include <string>

#include "tests/cadhost_harness.h"

namespace {

using cadhost_test::CadhostPath;
using cadhost_test::Describe;
using cadhost_test::RunProgram;
using cadhost_test::RunPython;
using cadhost_test::ScratchDir;

// Prints the audit's error count, the entity counts by type and, one per
// line, the contents of every multiline text.
const char* kDescribeDrawing = R"(
import sys, collections, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors=%d" % len(auditor.errors))
counts = collections.Counter(e.dxftype() for e in doc.modelspace())
for kind in sorted(counts):
    print("%s=%d" % (kind, counts[kind]))
for text in doc.modelspace().query("MTEXT"):
    print("text:" + text.text)
)";

TEST(DemoTest, DemoSessionDrawsEveryResult) {
  const std::string dir = ScratchDir();
  const std::string dxf = dir + "/demo.dxf", svg = dir + "/demo.svg";
  const std::string command = "cd '" RIRUDIR_SOURCE_DIR "' && exec '" + CadhostPath() +
                              "' --strict --out '" + dxf + "' --svg '" + svg +
                              "' examples/demo.scr";
  const auto run = RunProgram({"/bin/sh", "-c", command}, "", 120);
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_EQ(run.out.find("Nie można odczytać"), std::string::npos) << Describe(run);
  EXPECT_EQ(run.out.find("Unknown command"), std::string::npos) << Describe(run);
  EXPECT_NE(run.out.find("Menu group \"Rirudir1_1\" loaded."), std::string::npos) << Describe(run);

  const auto drawing = RunPython(kDescribeDrawing, {dxf});
  ASSERT_EQ(drawing.exit_code, 0) << Describe(drawing);
  const std::string& d = drawing.out;
  const char* expected[] = {
      "errors=0\n",
      // Three series curves and their three legend lines; the six axis arrows.
      "POLYLINE=6\n", "LEADER=6\n",
      // The three hatched pieces under the curve.
      "HATCH=3\n",
      // Point labels and legends of the charts, the decade labels of the
      // logarithmic one.
      "text:szczyt\n", "text:pomiar\n", "text:model\n", "text:tlumienie\n", "\\S3^;",
      // The regression line's equation and statistics.
      "text:Y = 0.644048 * X + -19.601190\n", "Współczynnik korelacji: 0.975",
      // The signed areas and their total.
      "text:9.38\n", "text:-5.25\n", "text:3.29\n", "text:7.41\n",
      // The marked points.
      "text:P1 \\Px = 58.0\\Py = 1.0\\Pz = 0.0\n", "text:P3 \\Px = 62.0\\Py = 2.5\\Pz = 0.0\n"};
  for (const char* e : expected) EXPECT_NE(d.find(e), std::string::npos) << e << "\n" << d;

  const auto picture = RunProgram({"/usr/bin/rsvg-convert", "-o", dir + "/demo.png", svg}, "");
  EXPECT_EQ(picture.exit_code, 0) << Describe(picture);
}

// The tensile test example of the README: a chart drawn to scale from the
// installation folder's profile "Rozciaganie" (10 mm per % of strain, 5 mm
// per 10 MPa, texts 2.5 mm high).
TEST(DemoTest, TensileTestExampleIsDrawnToScale) {
  const std::string dir = ScratchDir();
  const std::string dxf = dir + "/tensile.dxf", svg = dir + "/tensile.svg";
  const std::string command = "cd '" RIRUDIR_SOURCE_DIR "' && exec '" + CadhostPath() +
                              "' --strict --out '" + dxf + "' --svg '" + svg +
                              "' examples/tensile_test.scr";
  const auto run = RunProgram({"/bin/sh", "-c", command}, "", 120);
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_EQ(run.out.find("Nie można odczytać"), std::string::npos) << Describe(run);
  EXPECT_EQ(run.out.find("Unknown command"), std::string::npos) << Describe(run);
  // The chart box 0..12 % x 0..300 MPa is 120 x 150 drawing units; the ticks
  // of the axes at 0 reach one text height (2.5) beyond it to the left and
  // below.
  const auto drawing = RunPython(R"(
import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
box = bbox.extents(doc.modelspace().query("LINE"))
print("lines %.1f x %.1f" % (box.size.x, box.size.y))
print("heights", sorted({round(t.dxf.char_height, 3) for t in doc.modelspace().query("MTEXT")}))
)",
                                 {dxf});
  ASSERT_EQ(drawing.exit_code, 0) << Describe(drawing);
  EXPECT_NE(drawing.out.find("lines 122.5 x 152.5\n"), std::string::npos) << drawing.out;
  EXPECT_NE(drawing.out.find("heights [2.5]\n"), std::string::npos) << drawing.out;
  const auto picture = RunProgram({"/usr/bin/rsvg-convert", "-o", dir + "/tensile.png", svg}, "");
  EXPECT_EQ(picture.exit_code, 0) << Describe(picture);
}

}  // namespace
