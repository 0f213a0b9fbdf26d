// The settings loop in the host program: settings edited in the chart
// dialog's tree, saved as a profile, the chart drawn from the dialog; then
// "-Grafon" with that profile and the same data draws the same entities.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/cadhost_harness.h"

namespace {

using cadhost_test::Describe;
using cadhost_test::RunCadhost;
using cadhost_test::RunPython;
using cadhost_test::ScratchDir;
using cadhost_test::WriteFile;

// One line per model-space entity in creation order: kind, layer, colour,
// linetype and geometry (coordinates to six decimals).
const char* kDumpDxf = R"py(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def p(v):
    return "(%.6f,%.6f,%.6f)" % (v[0], v[1], v[2])
for e in doc.modelspace():
    line = "%s layer=%s color=%d ltype=%s" % (e.dxftype(), e.dxf.layer, e.dxf.color,
                                              e.dxf.linetype)
    t = e.dxftype()
    if t == "LINE":
        line += " " + p(e.dxf.start) + "-" + p(e.dxf.end)
    elif t == "POLYLINE":
        line += " " + " ".join(p(v.dxf.location) for v in e.vertices)
    elif t == "MTEXT":
        line += " " + e.text + " at " + p(e.dxf.insert)
    elif t == "LEADER":
        line += " " + " ".join(p(v) for v in e.vertices)
    print(line)
)py";

TEST(SettingsLoopE2eTest, ProfileSavedInTheDialogDrawsTheSameChartInTheCommandLine) {
  const std::string dir = ScratchDir();
  const std::string install = dir + "/inst";
  std::filesystem::create_directories(install + "/Profile");
  const std::string reg = dir + "/loop.reg";
  WriteFile(reg,
            "Windows Registry Editor Version 5.00\r\n\r\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TRELAN\\Rirudir]\r\n\"Path\"=\"" +
                install + "\"\r\n");

  // The dialog: main X unit 5, auxiliary X grid on, main Y grid colour 3,
  // saved as "moj"; series 1 gets 2x + 1 from -10 to 10 from the functions
  // page; the whole chart is drawn at 0,0.
  const std::string dialog =
      "Grafon\n"
      "tab 8000 1\n"
      "item 8081 4\nkey RIGHT\nitem 8081 5\ntype 5\nkey ENTER\n"
      "item 8081 12\nkey RIGHT\nitem 8081 14\nclick 99\n"
      "item 8081 10\nkey RIGHT\nitem 8081 15\nclick 99\n3\n"
      "item 8081 0\n"
      "click 8011\nmoj\n"
      "tab 8000 2\nselect 8067 5\n"
      "clickat 8072 5 5\nkey END\nkey SHIFT+HOME\ntype 2\n"
      "clickat 8073 5 5\nkey END\nkey SHIFT+HOME\ntype 1\n"
      "click 8069\n"
      "tab 8000 0\nclick 8090\n0,0\n"
      "click 2\n";
  const auto first = RunCadhost({"--strict", "--registry", reg, "--out", dir + "/dialog.dxf"},
                                dialog);
  ASSERT_EQ(first.exit_code, 0) << Describe(first);
  ASSERT_TRUE(cadhost_test::FileExists(install + "/Profile/moj.swc")) << Describe(first);

  // The same points as a data file named like the dialog's first series,
  // so that the legend reads the same.
  std::string csv = "X;Y;Z;Opis\n";
  for (int x = -10; x < 10; ++x) {
    csv += std::to_string(x) + ",0000;" + std::to_string(2 * x + 1) + ",0000;0,0000;\n";
  }
  WriteFile(dir + "/0.csv", csv);
  const std::string command = "-Grafon\nmoj\n" + dir + "/0.csv\n\n\nNie\n0,0\n";
  const auto second =
      RunCadhost({"--strict", "--registry", reg, "--out", dir + "/command.dxf"}, command);
  ASSERT_EQ(second.exit_code, 0) << Describe(second);

  const auto a = RunPython(kDumpDxf, {dir + "/dialog.dxf"});
  const auto b = RunPython(kDumpDxf, {dir + "/command.dxf"});
  ASSERT_EQ(a.exit_code, 0) << Describe(a);
  ASSERT_EQ(b.exit_code, 0) << Describe(b);
  EXPECT_EQ(a.out, b.out);
  // The settings are in the drawing: ticks every 5 on X, the auxiliary X
  // grid in its dotted linetype, the main Y grid in colour 3.
  for (const char* label : {"ltype=ByLayer -5 at (11.25", "ltype=ByLayer 5 at (21.25"}) {
    EXPECT_NE(a.out.find(label), std::string::npos) << label << "\n" << a.out;
  }
  EXPECT_NE(a.out.find("color=252 ltype=DOT"), std::string::npos) << a.out;
  EXPECT_NE(a.out.find("LINE layer=0 color=3 ltype=HIDDEN"), std::string::npos) << a.out;
}

// The grid question asked while the chart dialog stands aside for the
// drawing owns the input until it ends: a unit typed into it from the
// dialog's whole-chart drawing draws the same chart as the same answer to
// "-Grafon" (regression: each action showed the chart dialog again and gave
// it the focus, so the typed unit went nowhere).
TEST(SettingsLoopE2eTest, TheGridQuestionFromTheDialogTakesWhatIsTyped) {
  const std::string dir = ScratchDir();
  WriteFile(dir + "/0.csv", "X;Y;Z;Opis\n0;0;0;\n250;10;0;\n");
  // The main X unit 2: 125 intervals over 0 .. 250, so the question asks
  // (proposing 5); a click into its value box, and 8 typed over its text.
  const std::string dialog =
      "Grafon\n"
      "tab 8000 1\nitem 8081 4\nkey RIGHT\nitem 8081 5\ntype 2\nkey ENTER\nitem 8081 0\n"
      "tab 8000 0\nclick 8043\n" + dir + "/0.csv\n"
      "click 8090\n0,0\nclick 8101\nkey END\nkey SHIFT+HOME\ntype 8\nclick 1\nclick 2\n";
  const auto first = RunCadhost({"--strict", "--out", dir + "/dialog.dxf"}, dialog);
  ASSERT_EQ(first.exit_code, 0) << Describe(first);
  const std::string profile = dir + "/u2.swc";
  const auto made = cadhost_test::RunProgram(
      {cadhost_test::BinDir() + "/../plugin/rirudir_make_profile", profile, "mainUnitX=2",
       "drawAuxGridX=0", "drawAuxGridY=0", "drawAuxGridZ=0", "precisionX=0", "precisionY=0",
       "precisionZ=0"},
      "");
  ASSERT_EQ(made.exit_code, 0) << Describe(made);
  const std::string command =
      "-Grafon\n" + profile + "\n" + dir + "/0.csv\n\n\nNie\n0,0\ntype 8\nclick 1\n";
  const auto second = RunCadhost({"--strict", "--out", dir + "/command.dxf"}, command);
  ASSERT_EQ(second.exit_code, 0) << Describe(second);
  const auto a = RunPython(kDumpDxf, {dir + "/dialog.dxf"});
  const auto b = RunPython(kDumpDxf, {dir + "/command.dxf"});
  ASSERT_EQ(a.exit_code, 0) << Describe(a);
  EXPECT_EQ(a.out, b.out);
  // Ticks every 8: 33 along X (0 to 256), 2 along Y (0 and 10) and the one
  // Z tick of a flat chart, in the axes' colour 0.
  std::size_t ticks = 0;
  for (std::size_t at = a.out.find("LINE layer=0 color=0 "); at != std::string::npos;
       at = a.out.find("LINE layer=0 color=0 ", at + 1))
    ++ticks;
  EXPECT_EQ(ticks, 36u) << a.out;
}

}  // namespace
