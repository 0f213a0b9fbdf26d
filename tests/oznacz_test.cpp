// The point marking command "Oznacz" in the host program: the dialog is
// driven by dialog actions, points are picked at the command line, and the
// saved drawing is read back with ezdxf.
#include <gtest/gtest.h>

#include <string>

#include "tests/cadhost_harness.h"

namespace {

using cadhost_test::Describe;
using cadhost_test::RunCadhost;
using cadhost_test::RunPython;
using cadhost_test::ScratchDir;

// One line per entity: "MTEXT att=N (x,y,z) text" with line breaks shown as
// "|", or "POINT (x,y,z)".
const char* kListEntities = R"py(
import sys, ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() == "MTEXT":
        p = e.dxf.insert
        text = e.text.replace("\\P", "|").replace("\n", "|")
        print("MTEXT att=%d (%g,%g,%g) %s" % (e.dxf.attachment_point, p[0], p[1], p[2], text))
    elif e.dxftype() == "POINT":
        p = e.dxf.location
        print("POINT (%g,%g,%g)" % (p[0], p[1], p[2]))
    else:
        print(e.dxftype())
)py";

// Runs cadhost on `script` and lists what the saved drawing holds.
std::string Marked(const std::string& script) {
  const std::string dxf = ScratchDir() + "/oznacz.dxf";
  const auto run = RunCadhost({"--strict", "--out", dxf}, script);
  // EXPECT is used because ASSERT needs a function that returns void. A failed run therefore does
  // not end the helper: the listing still runs and the caller compares whatever it printed.
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  const auto list = RunPython(kListEntities, {dxf});
  EXPECT_EQ(list.exit_code, 0) << Describe(list);
  return list.out;
}

// Dialog actions that put `text` into edit `id` in place of what it shows.
std::string Retype(int id, const std::string& text) {
  // Typing adds to the text already in the box, so the caret goes to the end and three BACKs clear
  // it first. That covers a shown text of up to three characters; a longer one would keep its
  // start, so "12345" retyped as "9" would end as "129".
  const std::string box = std::to_string(id);
  return "click " + box + "\nkey END\nkey BACK\nkey BACK\nkey BACK\ntype " + text + "\n";
}

// In the scripts, click 1 starts picking, an empty line ends it and returns to the dialog, and
// click 2 closes the dialog. The entry index selected in 8080 equals the number of decimals, so
// index 2 prints 1.00. With the UCS origin at 10,5 the pick 1,2 is stored at 11,7, while its text
// still says 1.00 and 2.00. In the last case a 0 typed after entry 2 was selected gives three
// decimals, not zero.
TEST(OznaczE2eTest, MarksPointsWithNamesAndCoordinates) {
  struct Case {
    const char* name;
    std::string script;
    std::string drawing;
  } cases[] = {
      {"prefix, numbering, two decimals",
       "Oznacz\n" + Retype(8073, "P") + "click 8079\nselect 8080 2\nclick 1\n1,2\n\nclick 2\n",
       "MTEXT att=1 (1,2,0) P1 |x = 1.00|y = 2.00|z = 0.00\nPOINT (1,2,0)\n"},
      {"numbering off: prefix and suffix joined, counter unseen",
       "Oznacz\n" + Retype(8073, "A") + Retype(8075, "B") +
           "select 8080 1\nclick 1\n1,2\n3,4\n\n"
           "click 2\n",
       "MTEXT att=1 (1,2,0) AB |x = 1.0|y = 2.0|z = 0.0\nPOINT (1,2,0)\n"
       "MTEXT att=1 (3,4,0) AB |x = 3.0|y = 4.0|z = 0.0\nPOINT (3,4,0)\n"},
      {"start number 5 over three points, a second run starts at 5 again",
       "Oznacz\n" + Retype(8077, "5") +
           "click 8079\nclick 1\n1,1\n2,2\n3,3\n\nclick 1\n4,4\n\n"
           "click 2\n",
       "MTEXT att=1 (1,1,0) 5 |x = 1|y = 1|z = 0\nPOINT (1,1,0)\n"
       "MTEXT att=1 (2,2,0) 6 |x = 2|y = 2|z = 0\nPOINT (2,2,0)\n"
       "MTEXT att=1 (3,3,0) 7 |x = 3|y = 3|z = 0\nPOINT (3,3,0)\n"
       "MTEXT att=1 (4,4,0) 5 |x = 4|y = 4|z = 0\nPOINT (4,4,0)\n"},
      {"precision 0 rounds to whole numbers",
       "Oznacz\nselect 8080 0\nclick 1\n1.6,-2.4\n\nclick 2\n",
       "MTEXT att=1 (1.6,-2.4,0)  |x = 2|y = -2|z = 0\nPOINT (1.6,-2.4,0)\n"},
      {"a moved UCS: user coordinates shown, world position kept",
       "UCS _O 10,5\nOznacz\nselect 8080 2\nclick 1\n1,2\n\nclick 2\n",
       "MTEXT att=1 (11,7,0)  |x = 1.00|y = 2.00|z = 0.00\nPOINT (11,7,0)\n"},
      {"a typed precision that is no entry keeps the one before",
       "Oznacz\nselect 8080 2\nclick 1\n1,2\n\nclick 8080\ntype 7\nclick 1\n3,4\n\nclick 2\n",
       "MTEXT att=1 (1,2,0)  |x = 1.00|y = 2.00|z = 0.00\nPOINT (1,2,0)\n"
       "MTEXT att=1 (3,4,0)  |x = 3.00|y = 4.00|z = 0.00\nPOINT (3,4,0)\n"},
      {"a typed precision that is an entry's text counts as that entry",
       "Oznacz\nselect 8080 2\nclick 8080\ntype 0\nclick 1\n1,2\n\nclick 2\n",
       "MTEXT att=1 (1,2,0)  |x = 1.000|y = 2.000|z = 0.000\nPOINT (1,2,0)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole listing is compared, so a missing, extra or reordered entity fails the case. For
    // each pick the text must come before its point.
    EXPECT_EQ(Marked(c.script), c.drawing);
  }
}

TEST(OznaczE2eTest, ControlTextsComeFromTheStringTable) {
  const auto run = RunCadhost({"--strict"}, "Oznacz\ndump\nclick 2\n");
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  for (const char* text : {"Zamknij", "Oznacz", "Przedrostek", "Przyrostek", "Numer początkowy",
                           "Włącz numerację", "Dokładność", "0.00000"}) {
    // The text may stand anywhere in the output, so the layout of the dump can change without
    // failing this.
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  }
}

}  // namespace
