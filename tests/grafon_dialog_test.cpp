// The chart command "Grafon" in the host program, driven through its
// dialog as a user's hand would drive it: points typed into a grid, a
// series loaded through the file dialog, a tab renamed in place, a colour
// and a layer chosen, the logarithmic scale checked, the whole chart drawn
// at a picked point and the current series drawn onto it. The drawing is
// read back with ezdxf; a second "Grafon" shows what the first one left in
// the persistent model; and the dialog draws the same entities as
// "-Grafon" for the same data.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tests/cadhost_harness.h"

namespace {

using cadhost_test::Describe;
using cadhost_test::DumpDrawing;
using cadhost_test::DumpEntities;
using cadhost_test::ReadFile;
using cadhost_test::RunCadhost;
using cadhost_test::RunPython;
using cadhost_test::ScratchDir;
using cadhost_test::WriteFile;

// A drawing with the layers the series go on.
const char* kMakeDrawing = R"(
import sys, ezdxf
doc = ezdxf.new()
doc.layers.add("Pomiary", color=3)
doc.layers.add("Model", color=5)
doc.saveas(sys.argv[1])
)";

class GrafonDialogE2eTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = ScratchDir(); }
  std::string Scratch(const std::string& name) const { return dir_ + "/" + name; }
  static std::string Dump(const std::string& dxf) { return DumpDrawing(dxf); }

  std::string dir_;
};

// The lines of `dump` that begin with `prefix`.
std::vector<std::string> Lines(const std::string& dump, const std::string& prefix) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < dump.size();) {
    std::size_t end = dump.find('\n', at);
    if (end == std::string::npos) end = dump.size();
    std::string line = dump.substr(at, end - at);
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
    at = end + 1;
  }
  return out;
}

// A dump line with the z of every point left out.
std::string Plan(const std::string& line) {
  return std::regex_replace(line, std::regex(",[^,()]+\\)"), ")");
}

TEST_F(GrafonDialogE2eTest, SessionThroughTheDialogAndBackIntoTheModel) {
  const std::string drawingIn = Scratch("warstwy.dxf");
  ASSERT_EQ(RunPython(kMakeDrawing, {drawingIn}).exit_code, 0);
  WriteFile(Scratch("pomiar.csv"), "X;Y;Z;Opis\n2,0000;3,0000;0,0000;A\n5;6;0\n45;15;0;B\n");
  const std::string dxf = Scratch("sesja.dxf");
  std::string script = "Grafon\nclick 99\ncell 8004 0 1\n";
  // Five points into series 1: X, Y, Z and a description per row, Tab
  // from cell to cell and row to row, Return to end.
  const char* rows[5][4] = {{"1", "2", "0", "start"},
                            {"10", "8", "0", ""},
                            {"20", "15.5", "0", ""},
                            {"30", "9", "0", ""},
                            {"40", "12", "0", "koniec"}};
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (rows[r][c][0] != '\0') script += std::string("type ") + rows[r][c] + "\n";
      script += r == 4 && c == 3 ? "key ENTER\n" : "key TAB\n";
    }
  }
  script +=
      // Series 2 from a data file; its tab renamed; colour 3, layer
      // "Pomiary" (entries "0", "Defpoints", "Model", "Pomiary").
      "tab 8085 1\nclick 8043\n" + Scratch("pomiar.csv") +
      "\n"
      "tab 8085 1\ntype Pomiar\nkey ENTER\n"
      "click 8097\n3\nselect 8099 3\n"
      // Other separators on series 3, which the next run shows at their
      // defaults again.
      "tab 8085 2\nselect 8039 2\nselect 8040 1\ntab 8085 1\n"
      "dump\n"
      "click 8100\n"
      "click 8090\n100,50\n"
      "click 8098\n"
      "click 2\n"
      "Grafon\ndump\nclick 2\n";
  const auto run = RunCadhost({"--strict", "--in", drawingIn, "--out", dxf}, script);
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_EQ(run.out.find("dialog 8000:"), std::string::npos) << Describe(run);

  const std::string dump = Dump(dxf);
  EXPECT_NE(dump.find("audit=0\n"), std::string::npos) << dump;
  const auto curves = Lines(dump, "POLYLINE");
  // Series 1 (5 points, decades of x) with its legend line, series 2 with
  // its legend line, the current series 2 with its legend line once more.
  ASSERT_EQ(curves.size(), 6u) << dump;
  const std::string series2 = curves[2];
  EXPECT_EQ(series2.rfind("POLYLINE layer=Pomiary color=3 ", 0), 0u) << series2;
  EXPECT_EQ(curves[0].rfind("POLYLINE layer=0 color=1 ", 0), 0u) << curves[0];
  // The current series lies on the chart's series 2 in plan (the user
  // origin is moved by x and y).
  EXPECT_EQ(Plan(curves[4]).substr(curves[4].find(" (")), Plan(series2).substr(series2.find(" (")))
      << dump;
  EXPECT_EQ(Lines(dump, "LEADER").size(), 3u) << dump;
  // Point labels and legend texts in the series colours and layers: "A",
  // "B" and "Pomiar" on the chart, again in colour 3 on the current layer
  // for the current series, whose layer is not taken over.
  EXPECT_EQ(Lines(dump, "MTEXT layer=Pomiary color=3").size(), 3u) << dump;
  EXPECT_EQ(Lines(dump, "MTEXT layer=0 color=3").size(), 3u) << dump;
  EXPECT_EQ(curves[4].rfind("POLYLINE layer=0 color=3 ", 0), 0u) << curves[4];
  EXPECT_NE(dump.find("'Pomiar'"), std::string::npos) << dump;
  EXPECT_NE(dump.find("'koniec'"), std::string::npos) << dump;
  // The chart stands at the picked point: no geometry lies below or left
  // of it, and its lowest and leftmost parts are within a few text heights.
  const auto bounds = RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
xs, ys = [], []
for e in doc.modelspace():
    pts = []
    if e.dxftype() == "LINE": pts = [e.dxf.start, e.dxf.end]
    elif e.dxftype() == "POLYLINE": pts = [v.dxf.location for v in e.vertices]
    elif e.dxftype() in ("LEADER",): pts = list(e.vertices)
    elif e.dxftype() == "MTEXT": pts = [e.dxf.insert]
    xs += [p[0] for p in pts]; ys += [p[1] for p in pts]
print("%.4f %.4f" % (min(xs), min(ys)))
)",
                                {dxf});
  double minX = 0, minY = 0;
  ASSERT_EQ(std::sscanf(bounds.out.c_str(), "%lf %lf", &minX, &minY), 2) << Describe(bounds);
  EXPECT_GE(minX, 100 - 1e-6);
  EXPECT_LT(minX, 100 + 10);
  EXPECT_GE(minY, 50 - 1e-6);
  EXPECT_LT(minY, 50 + 10);

  // The second run shows what the first left: points, descriptions, names,
  // colours and layers; the separators are at their defaults.
  const std::size_t second = run.out.rfind("template=8000");
  ASSERT_NE(second, std::string::npos) << Describe(run);
  const std::string shown = run.out.substr(second);
  EXPECT_NE(shown.find("tabs=[0|Pomiar|2]"), std::string::npos) << shown;
  for (const char* text : {"15.5000", "koniec", "45.0000", "\"Pomiary\"", "colour=3"}) {
    EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
  }
  const std::string tabSeparator = "sel=2 sorted items=[;|[SPACE]|[TAB]]";
  const std::string pointSeparator = "sel=1 sorted items=[,|.]";
  const std::string first = run.out.substr(0, second);
  EXPECT_NE(first.find(tabSeparator), std::string::npos) << first;
  EXPECT_NE(first.find(pointSeparator), std::string::npos) << first;
  EXPECT_EQ(shown.find(tabSeparator), std::string::npos) << shown;
  EXPECT_EQ(shown.find(pointSeparator), std::string::npos) << shown;
}

// The same data and settings drawn by the dialog and by "-Grafon" give the
// same entities.
TEST_F(GrafonDialogE2eTest, DialogAndCommandLineDrawTheSameEntities) {
  WriteFile(Scratch("seria.csv"),
            "X;Y;Z;Opis\n1,2500;2,0000;0,0000;P1\n12,0000;9,5000;0,0000;\n"
            "27,0000;14,0000;0,0000;P3\n43,0000;6,1234;0,0000;P4\n");
  const std::string viaDialog = Scratch("dialog.dxf"), viaLine = Scratch("line.dxf");
  const auto dialog =
      RunCadhost({"--strict", "--out", viaDialog},
                 "Grafon\nclick 8043\n" + Scratch("seria.csv") +
                     "\ntab 8085 0\ntype seria\nkey ENTER\nclick 8090\n30,40\nclick 2\n");
  ASSERT_EQ(dialog.exit_code, 0) << Describe(dialog);
  const auto line = RunCadhost({"--strict", "--out", viaLine},
                               "-Grafon\n\n" + Scratch("seria.csv") + "\n\n\nNie\n30,40\n");
  ASSERT_EQ(line.exit_code, 0) << Describe(line);
  const std::string a = Dump(viaDialog), b = Dump(viaLine);
  EXPECT_GT(Lines(a, "").size(), 20u) << a;
  EXPECT_EQ(DumpEntities(a), DumpEntities(b));
}

// Rows beyond the grid's height and an unfolded settings tree are reached
// with the wheel; the "*" button, scrolled into view with its row, adds a
// row; both controls draw their scroll bars.
TEST_F(GrafonDialogE2eTest, TheWheelScrollsTheGridAndTheTreeToTheirLastRows) {
  const std::string grid = Scratch("grid.svg"), tree = Scratch("tree.svg");
  const auto run = RunCadhost({"--strict"}, "Grafon\nclick 8047\nwheel 8004 -20\nsnapshot " + grid +
                                                "\ndump\nclick 99\ndump\ntab 8000 1\nclick 8013\n"
                                                "wheel 8081 -100\nsnapshot " +
                                                tree + "\nclick 2\n");
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  std::vector<int> rows;
  const std::regex list("list 8004 .* rows=(\\d+)");
  for (const std::string& line : Lines(run.out, "")) {
    std::smatch m;
    if (std::regex_search(line, m, list)) rows.push_back(std::stoi(m[1]));
  }
  // Each dump lists the grid of every series page, the first series' first.
  ASSERT_TRUE(rows.size() >= 2 && rows.size() % 2 == 0) << run.out;
  const int before = rows[0], after = rows[rows.size() / 2];
  EXPECT_GT(before, 22) << "the random points overflow the grid";
  EXPECT_EQ(after, before + 1) << "the \"*\" button in view adds a row";
  const std::string gridSvg = ReadFile(grid), treeSvg = ReadFile(tree);
  EXPECT_NE(gridSvg.find("#c2c2c2"), std::string::npos) << "the grid's scroll bar";
  EXPECT_NE(gridSvg.find(">*</text>"), std::string::npos) << "the button over the new-row row";
  EXPECT_NE(treeSvg.find("#c2c2c2"), std::string::npos) << "the tree's scroll bar";
  EXPECT_NE(treeSvg.find(">Opis osi Z:</text>"), std::string::npos) << "the tree's last item";
}

// No text of any page, any function kind or the dialogs opened from them is
// cut off by its control: each snapshot names the controls whose text does
// not fit, so none may be named.
TEST_F(GrafonDialogE2eTest, EveryTextFitsItsControlOnEveryPage) {
  WriteFile(Scratch("0.csv"), "X;Y;Z;Opis\n0;0;0;\n250;10;0;\n");
  // A main X unit of 2 over 0 .. 250 makes the grid question ask.
  std::string script =
      "Grafon\ntab 8000 1\nitem 8081 4\nkey RIGHT\nitem 8081 5\ntype 2\n"
      "key ENTER\nitem 8081 0\ntab 8000 0\nclick 8043\n" +
      Scratch("0.csv") + "\nclick 8090\n0,0\nsnapshot " + Scratch("question.svg") +
      "\nclick 2\nsnapshot " + Scratch("data.svg") + "\nclick 8100\nsnapshot " +
      Scratch("tip.svg") + "\ntab 8000 1\nclick 8013\nsnapshot " + Scratch("tree.svg") +
      "\ntab 8000 2\n";
  for (int kind = 0; kind < 8; ++kind) {
    script += "select 8067 " + std::to_string(kind) + "\nsnapshot " + Scratch("f.svg") + "\n";
  }
  script += "click 2\nOznacz\nsnapshot " + Scratch("oznacz.svg") + "\nclick 2\n";
  const auto run = RunCadhost({"--strict"}, script);
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_EQ(run.out.find("wider than the control"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Dialog 8009"), std::string::npos) << "the grid question was seen";
  EXPECT_NE(run.out.find("Dialog 8006 (Oznacz): snapshot"), std::string::npos) << run.out;
}

// A data file from a Windows program (texts in code page 1250) is written
// back in it by "Zapisz dane do pliku"; a UTF-8 file stays UTF-8.
TEST_F(GrafonDialogE2eTest, ADataFileIsWrittenBackInTheEncodingItWasReadIn) {
  WriteFile(Scratch("windows.csv"), "X;Y;Z;Opis\n1;2;0;Gda\xF1sk\n");
  WriteFile(Scratch("utf8.csv"), "X;Y;Z;Opis\n1;2;0;Gda\xC5\x84sk\n");
  for (const std::string name : {"windows", "utf8"}) {
    SCOPED_TRACE(name);
    const std::string out = Scratch(name + "-out.csv");
    const auto run = RunCadhost({"--strict"}, "Grafon\nclick 8043\n" + Scratch(name + ".csv") +
                                                  "\nclick 8055\n" + out + "\nclick 2\n");
    ASSERT_EQ(run.exit_code, 0) << Describe(run);
    const std::string bytes = ReadFile(out);
    EXPECT_NE(bytes.find(name == "windows" ? "Gda\xF1sk" : "Gda\xC5\x84sk"), std::string::npos)
        << bytes;
  }
}

// A command typed while the chart dialog is open is told how to close it,
// naming only what works: its "Zamknij" button, not Escape, which the chart
// dialog ignores.
TEST(GrafonDialogHintE2eTest, TheHintNamesOnlyTheWaysThatCloseTheChartDialog) {
  const auto run = RunCadhost({}, "Grafon\nLINE\n");
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.out.find("close the dialog first to type a command: click 2 (\"Zamknij\"))"),
            std::string::npos)
      << Describe(run);
  EXPECT_EQ(run.out.find("or ESC"), std::string::npos) << Describe(run);
}

}  // namespace
