/*
 * Checks the label text alone, without a dialog or a drawing, over a table of prefixes, numbers
 * and precisions.
 */
#include "dialogs/oznacz_dlg.h"

#include <gtest/gtest.h>

namespace {

TEST(OznaczMarkText, NameLineAndCoordinates) {
  // The rows with no decimals pin the rounding: 1.6 gives 2, -2.4 gives -2, and the tie 0.5 goes
  // to the even 0. The percent signs must come through unchanged because the text is joined, not
  // used as a format.
  struct Case {
    const char* name;
    std::string prefix, suffix;
    int number;
    bool numbered;
    int decimals;
    ZcGePoint3d point;
    const char* text;
  } cases[] = {
      {"numbered, two decimals",
       "P",
       "",
       1,
       true,
       2,
       {1, 2, 0},
       "P1 \nx = 1.00\ny = 2.00\nz = 0.00"},
      {"not numbered", "A", "B", 7, false, 1, {1, 2, 3}, "AB \nx = 1.0\ny = 2.0\nz = 3.0"},
      {"no decimals, no point", "", "", 1, false, 0, {1.6, -2.4, 0.5}, " \nx = 2\ny = -2\nz = 0"},
      {"percent signs stay text",
       "%s%d",
       "%n",
       3,
       true,
       0,
       {0, 0, 0},
       "%s%d3%n \nx = 0\ny = 0\nz = 0"},
      {"negative precision counts as none",
       "",
       "",
       1,
       false,
       -1,
       {1.25, 0, 0},
       " \nx = 1\ny = 0\nz = 0"},
      {"precision above the list counts as five",
       "",
       "",
       1,
       false,
       9,
       {1.25, 0, 0},
       " \nx = 1.25000\ny = 0.00000\nz = 0.00000"},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, as all rows share one expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Oznacz_dlg::MarkText(c.prefix, c.suffix, c.number, c.numbered, c.decimals, c.point),
              c.text);
  }
}

}  // namespace
