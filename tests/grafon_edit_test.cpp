// Charts that stay editable, in the host program: a chart drawn in the
// dialog is saved, opened again with --in and edited with "GrafonEdytuj" (a
// value changed and a point added in the grid); the drawing then holds
// exactly the chart "-Grafon" draws afresh from the edited data, its record
// survives another --in/--out unchanged, and ezdxf audits it clean and lists
// the chart dictionary. "-GrafonEdytuj" redraws a chart after --in too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/cadhost_harness.h"

namespace {

using cadhost_test::Describe;
using cadhost_test::DumpDrawing;
using cadhost_test::DumpEntities;
using cadhost_test::RunCadhost;
using cadhost_test::RunPython;
using cadhost_test::ScratchDir;
using cadhost_test::WriteFile;

class GrafonEditE2eTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = ScratchDir(); }
  std::string Scratch(const std::string& name) const { return dir_ + "/" + name; }
  static std::string Dump(const std::string& dxf) { return DumpDrawing(dxf); }
  static std::string Entities(const std::string& dump) { return DumpEntities(dump); }
  static std::string Values(const std::string& dump) {
    const std::size_t at = dump.find("values=");
    return at == std::string::npos ? "" : dump.substr(at);
  }

  std::string dir_;
};

TEST_F(GrafonEditE2eTest, ADialogChartSavedAndReopenedIsEditedInPlace) {
  WriteFile(Scratch("seria.csv"),
            "X;Y;Z;Opis\n1,2500;2,0000;0,0000;P1\n12,0000;9,5000;0,0000;\n"
            "27,0000;14,0000;0,0000;P3\n43,0000;6,1234;0,0000;P4\n");
  const std::string drawn = Scratch("drawn.dxf");
  const auto draw =
      RunCadhost({"--strict", "--out", drawn},
                 "Grafon\nclick 8043\n" + Scratch("seria.csv") +
                     "\ntab 8085 0\ntype seria\nkey ENTER\nclick 8090\n30,40\nclick 2\n");
  ASSERT_EQ(draw.exit_code, 0) << Describe(draw);
  const std::string before = Dump(drawn);
  EXPECT_NE(before.find("records=1\n"), std::string::npos) << before;

  // The pick lands on the middle of the chart's first line; Y of point 2
  // becomes 7.25 and a point (50, 3, 0) is added in the grid's free row.
  const auto pick = RunPython(R"(
import sys, ezdxf
l = ezdxf.readfile(sys.argv[1]).modelspace().query("LINE")[0]
print("%.6f,%.6f" % ((l.dxf.start[0] + l.dxf.end[0]) / 2, (l.dxf.start[1] + l.dxf.end[1]) / 2))
)",
                              {drawn});
  ASSERT_EQ(pick.exit_code, 0) << Describe(pick);
  const std::string edited = Scratch("edited.dxf");
  const auto edit =
      RunCadhost({"--strict", "--in", drawn, "--out", edited},
                 "GrafonEdytuj\n" + pick.out +
                     "cell 8004 1 2\ntype 7.25\nkey ENTER\n"
                     "cell 8004 4 1\ntype 50\nkey TAB\ntype 3\nkey TAB\ntype 0\nkey ENTER\n"
                     "cell 8004 4 1\ntype 50\nkey ENTER\n"
                     "click 8090\nclick 2\n");
  ASSERT_EQ(edit.exit_code, 0) << Describe(edit);
  EXPECT_NE(edit.out.find("Grafon narysowany ponownie w tym samym miejscu."), std::string::npos)
      << Describe(edit);

  // The same chart drawn afresh from the edited data.
  WriteFile(Scratch("seria_nowa.csv"),
            "X;Y;Z;Opis\n1,25;2;0;P1\n12;7,25;0;\n27;14;0;P3\n43;6,1234;0;P4\n50;3;0;\n");
  const std::string fresh = Scratch("fresh.dxf");
  const auto line = RunCadhost({"--strict", "--out", fresh},
                               "-Grafon\n\n" + Scratch("seria_nowa.csv") + "\n\n\nNie\n30,40\n");
  ASSERT_EQ(line.exit_code, 0) << Describe(line);

  const std::string after = Dump(edited), expected = Dump(fresh);
  // The series name is the tab's caption in one and the file's name in the
  // other; the legend texts differ by it alone.
  std::string want = Entities(expected);
  for (std::size_t at; (at = want.find("'seria_nowa'")) != std::string::npos;)
    want.replace(at, 12, "'seria'");
  EXPECT_EQ(Entities(after), want);
  EXPECT_NE(Entities(after), Entities(before));
  EXPECT_NE(after.find("audit=0\n"), std::string::npos) << after;
  EXPECT_NE(after.find("RIRUDIR_GRAFON"), std::string::npos) << after;
  EXPECT_NE(after.find("records=1\n"), std::string::npos) << after;
  const std::size_t entities = std::count(want.begin(), want.end(), '\n') - 1;
  EXPECT_NE(after.find("linked=" + std::to_string(entities) + " of " + std::to_string(entities)),
            std::string::npos)
      << after;

  // Opened and saved again, the record keeps every value.
  const std::string again = Scratch("again.dxf");
  const auto copy = RunCadhost({"--strict", "--in", edited, "--out", again}, "");
  ASSERT_EQ(copy.exit_code, 0) << Describe(copy);
  const std::string reread = Dump(again);
  EXPECT_FALSE(Values(after).empty()) << after;
  EXPECT_EQ(Values(reread), Values(after));
  EXPECT_EQ(Entities(reread), Entities(after));
}

TEST_F(GrafonEditE2eTest, TheCommandLineEditWorksOnAReopenedDrawing) {
  WriteFile(Scratch("a.csv"), "X;Y;Z\n1;2;0\n12;9,5;0\n27;14;0\n");
  WriteFile(Scratch("b.csv"), "X;Y;Z\n1;2;0\n12;9,5;0\n27;14;0\n35;4;0\n");
  const std::string drawn = Scratch("drawn.dxf"), edited = Scratch("edited.dxf");
  const auto draw = RunCadhost({"--strict", "--out", drawn},
                               "-Grafon\n\n" + Scratch("a.csv") + "\n\n\n\n100,50\n");
  ASSERT_EQ(draw.exit_code, 0) << Describe(draw);
  // A pick on empty space asks again; the second pick is on the X axis'
  // first tick line.
  const auto pick = RunPython(R"(
import sys, ezdxf
l = ezdxf.readfile(sys.argv[1]).modelspace().query("LINE")[0]
print("%.6f,%.6f" % ((l.dxf.start[0] + l.dxf.end[0]) / 2, (l.dxf.start[1] + l.dxf.end[1]) / 2))
)",
                              {drawn});
  const auto edit = RunCadhost(
      {"--strict", "--in", drawn, "--out", edited},
      "-GrafonEdytuj\n-1000,-1000\n" + pick.out + "\n" + Scratch("b.csv") + "\n\n\nTak\n");
  ASSERT_EQ(edit.exit_code, 0) << Describe(edit);
  EXPECT_NE(edit.out.find("Skala logarytmiczna [Tak/Nie] <Nie>"), std::string::npos)
      << Describe(edit);
  const std::string fresh = Scratch("fresh.dxf");
  const auto line = RunCadhost({"--strict", "--out", fresh},
                               "-Grafon\n\n" + Scratch("b.csv") + "\n\n\nTak\n100,50\n");
  ASSERT_EQ(line.exit_code, 0) << Describe(line);
  const std::string after = Dump(edited);
  EXPECT_EQ(Entities(after), Entities(Dump(fresh)));
  EXPECT_NE(after.find("audit=0\n"), std::string::npos) << after;
  EXPECT_NE(after.find("records=1\n"), std::string::npos) << after;
}

// A chart record damaged in the file (a handle in its entity list that does
// not read) takes only its own chart out of editing, with a message naming
// the record; the other chart stays editable, and stays so through a save
// and another opening.
TEST_F(GrafonEditE2eTest, ADamagedRecordDisablesOnlyItsOwnChart) {
  WriteFile(Scratch("a.csv"), "X;Y;Z\n1;2;0\n12;9,5;0\n27;14;0\n");
  const std::string drawn = Scratch("drawn.dxf"), damaged = Scratch("damaged.dxf");
  const auto draw =
      RunCadhost({"--strict", "--out", drawn}, "-Grafon\n\n" + Scratch("a.csv") +
                                                   "\n\n\n\n100,50\n"
                                                   "-Grafon\n\n" +
                                                   Scratch("a.csv") + "\n\n\n\n600,50\n");
  ASSERT_EQ(draw.exit_code, 0) << Describe(draw);
  // The first handle of the second record's entity list made unreadable.
  std::string text = cadhost_test::ReadFile(drawn);
  const std::size_t second = text.find("RIRUDIR_GRAFON", text.find("RIRUDIR_GRAFON\n 90") + 1);
  ASSERT_NE(second, std::string::npos);
  const std::size_t handle = text.find("331\n", second) + 4;
  text.replace(handle, text.find('\n', handle) - handle, "ZZZ");
  WriteFile(damaged, text);
  // A tick line of each chart, the left one first.
  const auto picks = RunPython(R"(
import sys, ezdxf
lines = ezdxf.readfile(sys.argv[1]).modelspace().query("LINE")
for left in (True, False):
    l = next(l for l in lines if (l.dxf.start[0] < 500) == left)
    print("%.6f,%.6f" % ((l.dxf.start[0] + l.dxf.end[0]) / 2, (l.dxf.start[1] + l.dxf.end[1]) / 2))
)",
                               {damaged});
  ASSERT_EQ(picks.exit_code, 0) << Describe(picks);
  const std::string left = picks.out.substr(0, picks.out.find('\n'));
  const std::string right = picks.out.substr(picks.out.find('\n') + 1);
  const std::string edit = "-GrafonEdytuj\n" + left + "\n\n\n\n\n\n";
  const std::string once = Scratch("once.dxf"), twice = Scratch("twice.dxf");
  const auto first = RunCadhost({"--in", damaged, "--out", once}, edit);
  EXPECT_EQ(first.exit_code, 0) << Describe(first);
  EXPECT_NE(first.out.find("Grafon narysowany ponownie w tym samym miejscu."), std::string::npos)
      << Describe(first);
  EXPECT_NE(first.err.find("does not read: kept as it is"), std::string::npos) << Describe(first);
  const auto other = RunCadhost({"--in", damaged}, "-GrafonEdytuj\n" + right + "\n");
  EXPECT_NE(other.out.find("Wskazany element nie należy do żadnego grafonu."), std::string::npos)
      << Describe(other);
  const auto again = RunCadhost({"--in", once, "--out", twice}, edit);
  EXPECT_EQ(again.exit_code, 0) << Describe(again);
  EXPECT_NE(again.out.find("Grafon narysowany ponownie w tym samym miejscu."), std::string::npos)
      << Describe(again);
  EXPECT_EQ(Entities(Dump(twice)), Entities(Dump(once)));
}

// Entities the record lists that lost their link to it (another program
// dropped their reactors) are still the chart's: an edit erases them with
// the rest instead of leaving them beside the new drawing.
TEST_F(GrafonEditE2eTest, AnEditErasesTheListedEntitiesThatLostTheirLink) {
  WriteFile(Scratch("a.csv"), "X;Y;Z;Opis\n1;2;0;A\n12;9,5;0;B\n27;14;0;C\n");
  const std::string drawn = Scratch("drawn.dxf"), unlinked = Scratch("unlinked.dxf");
  const auto draw = RunCadhost({"--strict", "--out", drawn},
                               "-Grafon\n\n" + Scratch("a.csv") + "\n\n\n\n100,50\n");
  ASSERT_EQ(draw.exit_code, 0) << Describe(draw);
  // Every entity but the lines loses its reactor; a line is picked.
  const auto strip = RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    if e.dxftype() != "LINE" and e.reactors is not None:
        e.reactors = None
l = doc.modelspace().query("LINE")[0]
doc.saveas(sys.argv[2])
print("%.6f,%.6f" % ((l.dxf.start[0] + l.dxf.end[0]) / 2, (l.dxf.start[1] + l.dxf.end[1]) / 2))
)",
                               {drawn, unlinked});
  ASSERT_EQ(strip.exit_code, 0) << Describe(strip);
  const std::string edited = Scratch("edited.dxf");
  const auto edit =
      RunCadhost({"--in", unlinked, "--out", edited}, "-GrafonEdytuj\n" + strip.out + "\n\n\n\n\n");
  ASSERT_EQ(edit.exit_code, 0) << Describe(edit);
  EXPECT_EQ(Entities(Dump(edited)), Entities(Dump(drawn)));
}

}  // namespace
