// The command-line chart command "-Grafon" in the host program: a chart from
// two data files saved as DXF (audited by ezdxf) and SVG, a logarithmic chart
// with every grid from a profile, the density question answered in the text
// edit dialog, and the failures that must draw nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "tests/cadhost_harness.h"

namespace {

using cadhost_test::Describe;
using cadhost_test::RunCadhost;
using cadhost_test::RunPython;
using cadhost_test::ScratchDir;
using cadhost_test::WriteFile;

// Audits the DXF file and prints "errors=N" and the entity counts by type.
const char* kAuditDxf = R"(
import sys, collections, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
counts = collections.Counter(e.dxftype() for e in doc.modelspace())
print("errors=%d" % len(auditor.errors))
for kind in sorted(counts):
    print("%s=%d" % (kind, counts[kind]))
)";

// Where mainUnitX lies in a profile whose nine layer names are "0".
constexpr std::size_t kMainUnitXOffset = 36 + 48 + 36 + 18 + 24;

// Each test works in its own scratch folder, made once (asking for it again
// would empty it).
class GrafonCliE2eTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = ScratchDir(); }
  std::string Scratch(const std::string& name) const { return dir_ + "/" + name; }
  void WriteSeriesFiles() const;

  std::string dir_;
};

void GrafonCliE2eTest::WriteSeriesFiles() const {
  WriteFile(Scratch("pomiar.csv"),
            "X;Y;Z;Opis\n1,0000;2,0000;0,0000;P1\n12,0000;9,5000;0,0000;\n"
            "27,0000;14,0000;0,0000;P3\n43,0000;6,0000;0,0000;P4\n");
  WriteFile(Scratch("model.csv"), "X;Y;Z;Opis\r\n2;3;0\r\n45;15;0\r\n");
}

// A profile with the model defaults; with `allGrids` every grid is drawn,
// otherwise only the main grids.
std::string Profile(bool allGrids) {
  std::string b;
  auto i32 = [&b](std::int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  auto f64 = [&b](double v) { b.append(reinterpret_cast<const char*>(&v), 8); };
  for (int v : {1, 1, 1, 1, 1, 1, 0, 0, 0}) i32(v);
  for (int k = 0; k < 6; ++k) f64(0);
  for (int v : {0, 0, 0, 252, 252, 252, 252, 252, 252}) i32(v);
  for (int k = 0; k < 9; ++k) b += std::string("\x01") + "0";
  for (int k = 0; k < 6; ++k) i32(allGrids || k % 2 == 1 ? 1 : 0);
  for (double v : {10.0, 2.0, 10.0, 2.0, 10.0, 2.0}) f64(v);
  for (int k = 0; k < 3; ++k) b += std::string("\x03") + "DOT" + "\x06" + "HIDDEN";
  b += ";,";
  for (int k = 0; k < 3; ++k) i32(0);
  return b;
}

TEST_F(GrafonCliE2eTest, TwoDataFilesGiveAnAuditedChart) {
  WriteSeriesFiles();
  const std::string dxf = Scratch("two.dxf"), svg = Scratch("two.svg");
  const std::string script =
      "-Grafon\n\n" + Scratch("pomiar.csv") + "\n" + Scratch("model.csv") + "\n\n\n100,50\n";
  const auto run = RunCadhost({"--strict", "--out", dxf, "--svg", svg}, script);
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  for (const char* prompt : {"Plik profilu", "Plik danych serii 1", "Plik danych serii 3",
                             "Skala logarytmiczna [Tak/Nie] <Nie>", "Wskaż punkt wstawienia"}) {
    EXPECT_NE(run.out.find(prompt), std::string::npos) << prompt << "\n" << Describe(run);
  }
  const auto audit = RunPython(kAuditDxf, {dxf});
  ASSERT_EQ(audit.exit_code, 0) << Describe(audit);
  EXPECT_NE(audit.out.find("errors=0\n"), std::string::npos) << audit.out;
  EXPECT_NE(audit.out.find("POLYLINE=4\n"), std::string::npos)
      << audit.out;  // 2 curves, 2 legend lines
  EXPECT_NE(audit.out.find("LEADER=3\n"), std::string::npos) << audit.out;
  // The legend texts are the file names without their extension.
  const std::string picture = cadhost_test::ReadFile(svg);
  EXPECT_NE(picture.find("pomiar"), std::string::npos);
  EXPECT_NE(picture.find(">model<"), std::string::npos);
  EXPECT_NE(picture.find("P3"), std::string::npos);
}

TEST_F(GrafonCliE2eTest, LogarithmicChartWithEveryGridFromAProfile) {
  WriteSeriesFiles();
  // The profile's tail draws a decade 20 units wide, room for every
  // decade's label (at one unit per decade they would be thinned).
  std::string tail = "SKAL";
  const std::uint32_t length = 44;
  tail.append(reinterpret_cast<const char*>(&length), 4);
  for (double v : {20.0, 1.0, 1.0, 0.0}) tail.append(reinterpret_cast<const char*>(&v), 8);
  tail.append(12, '\0');
  WriteFile(Scratch("siatki.swc"), Profile(true) + tail);
  const std::string dxf = Scratch("log.dxf");
  const std::string script =
      "-Grafon\n" + Scratch("siatki.swc") + "\n" + Scratch("pomiar.csv") + "\n\n\ntak\n0,0\n";
  const auto run = RunCadhost({"--strict", "--out", dxf, "--svg", Scratch("log.svg")}, script);
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  const auto audit = RunPython(kAuditDxf, {dxf});
  EXPECT_NE(audit.out.find("errors=0\n"), std::string::npos) << audit.out;
  // Decade labels 10^0, 10^1 and 10^2 for x from 1 to 43: the walk stops
  // once the decade below reaches 43.
  const std::string drawing = cadhost_test::ReadFile(dxf);
  for (const char* label : {"\\S0^;", "\\S1^;", "\\S2^;"}) {
    EXPECT_NE(drawing.find(label), std::string::npos) << label;
  }
  EXPECT_EQ(drawing.find("\\S3^;"), std::string::npos);
}

TEST_F(GrafonCliE2eTest, DensityQuestionIsAnsweredInTheTextEditDialog) {
  // x from 0 to 250 with the main X unit 2 from the profile: 125 intervals.
  std::string profile = Profile(false);
  const double two = 2.0;
  std::memcpy(&profile[kMainUnitXOffset], &two, 8);
  WriteFile(Scratch("gesta.swc"), profile);
  WriteFile(Scratch("szeroka.csv"), "X;Y;Z\n0;0;0\n250;10;0\n");
  const std::string script = "-Grafon\n" + Scratch("gesta.swc") + "\n" + Scratch("szeroka.csv") +
                             "\n\n\n\n0,0\ndump\nclick 1\n";
  const auto run = RunCadhost({"--strict", "--out", Scratch("gesta.dxf")}, script);
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  // The proposal, 250 / 100 rounded up to a 1-2-5 step, is accepted.
  EXPECT_NE(run.out.find("5.000000"), std::string::npos) << Describe(run);
  EXPECT_NE(run.out.find("Siatka X zbyt g"), std::string::npos) << Describe(run);
  const auto audit = RunPython(kAuditDxf, {Scratch("gesta.dxf")});
  EXPECT_NE(audit.out.find("LEADER=3\n"), std::string::npos) << audit.out;
}

TEST_F(GrafonCliE2eTest, QuotedPathsAndARepeatedYesNoQuestion) {
  WriteSeriesFiles();
  // A value beyond the range of double reads as infinite: that point is left
  // out, the rest of the series is drawn.
  WriteFile(Scratch("z luka.csv"), "X;Y;Z\n1;1;0\n2;1e999;0\n3;2;0\n");
  const std::string dxf = Scratch("quoted.dxf");
  const std::string script = "-Grafon\n\n\"" + Scratch("z luka.csv") + "\"\n\n\nmoże\nN\n0,0\n";
  const auto run = RunCadhost({"--strict", "--out", dxf}, script);
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_NE(run.out.find("Odpowiedz Tak lub Nie."), std::string::npos) << Describe(run);
  const auto audit = RunPython(kAuditDxf, {dxf});
  EXPECT_NE(audit.out.find("errors=0\n"), std::string::npos) << audit.out;
  EXPECT_NE(audit.out.find("POLYLINE=2\n"), std::string::npos) << audit.out;
  // The legend text is the file name without its extension, blanks kept.
  EXPECT_NE(cadhost_test::ReadFile(dxf).find("z luka"), std::string::npos);
}

TEST_F(GrafonCliE2eTest, FailuresDrawNothing) {
  WriteSeriesFiles();
  WriteFile(Scratch("cut.swc"), Profile(true).substr(0, 100));
  // The main X unit 0.1 makes the X grid too dense; the question is cancelled.
  std::string fine = Profile(true);
  const double tenth = 0.1;
  std::memcpy(&fine[kMainUnitXOffset], &tenth, 8);
  WriteFile(Scratch("drobna.swc"), fine);
  // A command that fails stops the script at its line (and the run fails);
  // a cancel does not. The answers after a failed -Grafon, LINE among them,
  // are never typed as commands, and the drawing is still saved.
  const std::string rest = "\n\nNie\nLINE\n0,0\n5,5\n\n";
  struct Case {
    const char* name;
    std::string script;
    std::string shows;
    int exit_code;
    int failedAt;  // the line named: the answer after which the command failed
  };
  const Case cases[] = {
      {"missing data file", "; a comment line counts\n-Grafon\n\n" + Scratch("brak.csv") + rest,
       "Nie można odczytać pliku: " + Scratch("brak.csv") + " (nie ma takiego pliku)", 1, 4},
      {"profile cut short", "; a comment line counts\n-Grafon\n" + Scratch("cut.swc") + rest,
       "Nie można odczytać pliku: ", 1, 3},
      {"no data at all", "; a comment line counts\n-Grafon\n\n\n\n\n" + rest,
       "Brak danych do narysowania.", 1, 6},
      {"yes or no refused five times",
       "; a comment line counts\n-Grafon\n\n" + Scratch("pomiar.csv") +
           "\n\n\na\nb\nc\nd\ne\nLINE\n0,0\n5,5\n\n",
       "Odpowiedz Tak lub Nie.", 1, 11},
      {"point refused", "-Grafon\n\n" + Scratch("pomiar.csv") + "\n\n\nNie\nESC\n", "", 0, 0},
      {"density question cancelled",
       "-Grafon\n" + Scratch("drobna.swc") + "\n" + Scratch("pomiar.csv") +
           "\n\n\nNie\n0,0\ndump\nclick 2\n",
       "Siatka X zbyt g", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dxf = Scratch("empty.dxf");
    const auto run = RunCadhost({"--strict", "--out", dxf}, c.script);
    EXPECT_EQ(run.exit_code, c.exit_code) << Describe(run);
    EXPECT_NE(run.out.find(c.shows), std::string::npos) << Describe(run);
    EXPECT_EQ(run.out.find("Command: LINE"), std::string::npos) << Describe(run);
    if (c.exit_code != 0) {
      EXPECT_NE(run.err.find("standard input:" + std::to_string(c.failedAt) +
                             ": command -Grafon (line 2) failed, so the script stops here: " +
                             std::string(c.shows)),
                std::string::npos)
          << Describe(run);
    }
    const auto audit = RunPython(kAuditDxf, {dxf});
    EXPECT_EQ(audit.out, "errors=0\n") << c.name << "\n" << Describe(run);
  }
}

// A bare profile name is found in the installation's profile folder, with or
// without its extension; the example profile draws the auxiliary grids too.
TEST_F(GrafonCliE2eTest, BareProfileNameComesFromTheProfileFolder) {
  WriteSeriesFiles();
  auto lines = [this](const std::string& profileAnswer) {
    const std::string dxf = Scratch("bare.dxf");
    const std::string script =
        "-Grafon\n" + profileAnswer + "\n" + Scratch("pomiar.csv") + "\n\n\n\n0,0\n";
    const auto run = RunCadhost({"--strict", "--out", dxf}, script);
    EXPECT_EQ(run.exit_code, 0) << Describe(run);
    EXPECT_EQ(run.out.find("Nie można odczytać"), std::string::npos) << Describe(run);
    return cadhost_test::ReadFile(dxf).size();
  };
  const std::size_t plain = lines("");
  const std::size_t withExtension = lines("Przyklad.swc");
  EXPECT_GT(withExtension, plain);
  EXPECT_EQ(lines("Przyklad"), withExtension);
}

}  // namespace
