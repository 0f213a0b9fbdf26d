// The demo session of examples/demo.scr: it must end cleanly and leave a
// drawing that ezdxf audits clean, with the dialog's chart of three series,
// the logarithmic chart, the regression line, the hatched areas and every
// label the commands make, and a transcript that reads as the session.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/cadhost_harness.h"

namespace {

using cadhost_test::BinDir;
using cadhost_test::CadhostPath;
using cadhost_test::FileExists;
using cadhost_test::ReadFile;
using cadhost_test::RunResult;
using cadhost_test::WriteFile;
using cadhost_test::Describe;
using cadhost_test::RunProgram;
using cadhost_test::RunPython;
using cadhost_test::ScratchDir;

// Runs examples/demo.scr as the README runs it (from a folder holding the
// examples, with --strict), but in the test's scratch folder: a copy of the
// build's installation folder with a registry of its own takes the profile
// the demo saves, and out/ takes its dialog snapshots. Before it the gallery
// and the tensile test are drawn into out/ as scripts/demo.sh draws them.
// Returns the demo's run.
RunResult RunDemo(const std::string& dir) {
  namespace fs = std::filesystem;
  fs::copy(RIRUDIR_SOURCE_DIR "/examples", dir + "/examples", fs::copy_options::recursive);
  fs::copy(BinDir() + "/Rirudir", dir + "/inst", fs::copy_options::recursive);
  fs::create_directories(dir + "/out");
  WriteFile(dir + "/demo.reg",
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TRELAN\\Rirudir]\r\n\"Path\"=\"" +
                dir + "/inst\"\r\n");
  // The gallery and the tensile test, whose pictures the README shows too,
  // first; their transcripts go to files.
  const std::string cadhost = "'" + CadhostPath() + "' --strict --registry demo.reg ";
  const std::string command =
      "cd '" + dir + "' && " + cadhost +
      "--svg out/gallery.svg examples/gallery.scr > out/gallery.txt && " + cadhost +
      "--svg out/tensile_test.svg examples/tensile_test.scr > out/tensile_test.txt && exec " +
      cadhost + "--out out/demo.dxf --svg out/demo.svg examples/demo.scr";
  return RunProgram({"/bin/sh", "-c", command}, "", 120);
}

// Prints the audit's error count, the entity counts by type, one per line
// the contents of every multiline text, and each series curve (the
// polylines with the colours of the three series) as its colour and its
// vertices relative to the first.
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
for line in doc.modelspace().query("POLYLINE"):
    v = [p.dxf.location for p in line.vertices]
    if len(v) < 3:
        continue
    print("curve color=%d " % line.dxf.color +
          " ".join("%g,%g" % (p[0] - v[0][0], p[1] - v[0][1]) for p in v))
)";

TEST(DemoTest, DemoSessionDrawsEveryResult) {
  const std::string dir = ScratchDir();
  const auto run = RunDemo(dir);
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_EQ(run.out.find("Nie można odczytać"), std::string::npos) << Describe(run);
  EXPECT_EQ(run.out.find("Unknown command"), std::string::npos) << Describe(run);
  EXPECT_EQ(run.out.find("not a dialog action"), std::string::npos) << Describe(run);
  EXPECT_NE(run.out.find("Menu group \"Rirudir1_1\" loaded."), std::string::npos) << Describe(run);
  // The profile saved in the settings tree from the installation's "Auto",
  // with its units, scales and precisions worked out when the chart is
  // drawn: the data run 0 .. 10 by 1 and 0.8 .. 5.4 by 0.5, drawn 20 and 25
  // units per unit.
  EXPECT_TRUE(FileExists(dir + "/inst/Profile/demo.swc"));
  EXPECT_NE(run.out.find("Wskaż punkt wstawienia: -520,0\nJednostka X (Auto): 1\n"),
            std::string::npos)
      << Describe(run);
  for (const char* said : {"Jednostka Y (Auto): 0.5\n", "Skala X (Auto): 20\nSkala Y (Auto): 25\n",
                           "Dokładność Y (Auto): 1\n"}) {
    EXPECT_NE(run.out.find(said), std::string::npos) << said << Describe(run);
  }
  for (const char* picture : {"grafon_data", "grafon_settings", "grafon_functions", "oznacz"})
    EXPECT_TRUE(FileExists(dir + "/out/" + picture + ".svg")) << picture;

  const auto drawing = RunPython(kDescribeDrawing, {dir + "/out/demo.dxf"});
  ASSERT_EQ(drawing.exit_code, 0) << Describe(drawing);
  const std::string& d = drawing.out;
  const char* expected[] = {
      "errors=0\n",
      // The three series of the dialog's chart, drawn 20 units per X unit
      // and 25 per Y unit: typed (red), loaded from the file (green),
      // sampled from 0.4 X + 1 (blue); then the logarithmic chart's curve.
      "curve color=1 0,0 60,72.5 120,95 200,25\n",
      "curve color=3 0,0 20,27.5 40,57.5 60,95 80,115 100,107.5 120,85 140,67.5 160,40 180,22.5 200,10\n",
      "curve color=5 0,0 20,10 40,20 60,30 80,40 100,50 120,60 140,70 160,80 180,90\n",
      // The legends: the renamed series and the data file's name.
      "text:odczyt\n", "text:pomiar\n", "text:model\n", "text:tlumienie\n",
      // Point labels, the decade labels of the logarithmic chart.
      "text:maks\n", "text:szczyt\n", "\\S3^;",
      // The regression line's equation and statistics.
      "text:Y = 0.644048 * X + -19.601190\n", "Współczynnik korelacji: 0.975",
      // The signed areas and their total.
      "text:9.38\n", "text:-5.25\n", "text:3.29\n", "text:7.41\n",
      // The marked points.
      "text:P1 \\Px = 58.0\\Py = 1.0\\Pz = 0.0\n", "text:P3 \\Px = 62.0\\Py = 2.5\\Pz = 0.0\n"};
  for (const char* e : expected) EXPECT_NE(d.find(e), std::string::npos) << e << "\n" << d;

  const auto picture =
      RunProgram({"/usr/bin/rsvg-convert", "-o", dir + "/demo.png", dir + "/out/demo.svg"}, "");
  EXPECT_EQ(picture.exit_code, 0) << Describe(picture);
}

// The demo's transcript reads as the session it was: every line of the
// script but its comments, in order, stands after a prompt and its
// separator (": ") on a line of its own: command names after "Command: ",
// answers after their prompts, dialog actions after the prompt naming the
// open dialog, file names after the file dialog's prompt.
TEST(DemoTest, TranscriptShowsEveryLineAfterItsPrompt) {
  const std::string dir = ScratchDir();
  const auto run = RunDemo(dir);
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  std::istringstream script(ReadFile(RIRUDIR_SOURCE_DIR "/examples/demo.scr"));
  std::size_t at = 0, actions = 0;
  for (std::string line; std::getline(script, line);) {
    if (line.starts_with(";")) continue;
    const std::size_t found = run.out.find(": " + line + "\n", at);
    ASSERT_NE(found, std::string::npos) << "line \"" << line << "\" after\n" << run.out.substr(at);
    const std::size_t start = run.out.rfind('\n', found) + 1;
    if (run.out.compare(start, 7, "Dialog ") == 0) ++actions;
    at = found + line.size() + 3;
  }
  // The dialog actions of the two dialogs, each echoed after "Dialog N (…)".
  EXPECT_GT(actions, 60u);
  EXPECT_NE(run.out.find("\nDialog 8000 (Grafon): click 8090\n"), std::string::npos);
  EXPECT_NE(run.out.find("\nDialog 8006 (Oznacz): click 1\n"), std::string::npos);
  // No prompt runs into its answer, and no line is left empty.
  EXPECT_EQ(run.out.find("wstawienia-"), std::string::npos);
  EXPECT_EQ(run.out.find("\n\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\n "), std::string::npos) << run.out;
}

// The README's pictures never go stale: each is rendered again from a fresh
// demo run by the same script scripts/pictures.sh uses, and compared with the
// committed one within a small share of differing pixels.
TEST(DemoTest, ReadmePicturesMatchAFreshDemoRun) {
  const std::string dir = ScratchDir();
  const auto run = RunDemo(dir);
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  const auto render =
      RunProgram({"/bin/bash", RIRUDIR_SOURCE_DIR "/scripts/render_pictures.sh", dir + "/out",
                  dir + "/pictures"},
                 "", 120);
  ASSERT_EQ(render.exit_code, 0) << Describe(render);
  for (const char* name : {"linear_chart", "log_chart", "regression", "area", "marks",
                           "grafon_data", "grafon_settings", "grafon_functions", "oznacz",
                           "gallery", "tensile_test"}) {
    const std::string committed = std::string(RIRUDIR_SOURCE_DIR "/docs/") + name + ".png";
    ASSERT_TRUE(FileExists(committed)) << committed;
    const auto compare = RunProgram({"/usr/bin/python3", RIRUDIR_SOURCE_DIR "/scripts/compare_png.py",
                                     dir + "/pictures/" + name + ".png", committed},
                                    "", 120);
    EXPECT_EQ(compare.exit_code, 0)
        << name << ": run bash scripts/pictures.sh and commit docs/\n" << Describe(compare);
  }
}

// The tensile test example of the README: a chart drawn to scale from the
// installation folder's profile "Rozciaganie" (10 mm per % of strain, 5 mm
// per 10 MPa, texts 2.5 mm high), and the energy under one of its curves.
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
  // The energy under the first curve, by the trapezoids of its data: 14 +
  // 39 + 51.5 + 107.4 + 276 + 570 + 585 + 590 + 583 + 280 MPa times %, and
  // drawn 10 * 0.5 times as large.
  EXPECT_NE(run.out.find("\nPole razem: 15479.50\n"), std::string::npos) << Describe(run);
  EXPECT_NE(run.out.find("\nPole razem (dane): 3095.9"), std::string::npos) << Describe(run);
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
