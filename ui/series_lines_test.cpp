#include "ui/series_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(ColumnSeparatorTest, NamedSeparators) {
  EXPECT_EQ(ColumnSeparatorText("[SPACE]"), " ");
  EXPECT_EQ(ColumnSeparatorText("[space]"), " ");
  EXPECT_EQ(ColumnSeparatorText("[Tab]"), "\t");
  EXPECT_EQ(ColumnSeparatorText(";"), ";");
  EXPECT_EQ(ColumnSeparatorText(";,"), ";,");
}

std::string RowsText(const SeriesTable& t) {
  std::string out;
  for (const SeriesRow& r : t.rows) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%g,%g,%g)", r.point.x, r.point.y, r.point.z);
    out += buf + ("[" + r.description + "] ");
  }
  return out;
}

TEST(ParseSeriesLinesTest, Layouts) {
  struct Case {
    std::vector<std::string> lines;
    const char* columns;
    const char* decimal;
    const char* rows;
  };
  const Case cases[] = {
      {{"X;Y;Z;Opis", "1,5000;2,0000;0,0000;", "3,0000;4,2500;1,0000;A"},
       ";",
       ",",
       "(1.5,2,0)[] (3,4.25,1)[A] "},
      // The empty field vanishes: Z is read from "x".
      {{"h", "1;;3;x"}, ";", ",", "(1,3,0)[] "},
      // A data first line is taken as the captions; a line of two fields is
      // X and Y (Z 0), one of a single field is skipped without a gap.
      {{"1;2;3", "4;5", "6;7;8", "9"}, ";", ",", "(4,5,0)[] (6,7,8)[] "},
      // Runs of blanks count as one separator, leading blanks are ignored.
      {{"X Y Z", "   1    2  3   opis"}, " ", ".", "(1,2,3)[opis] "},
      {{"X\tY\tZ", "1.5\t-2e1\t.25"}, "\t", ".", "(1.5,-20,0.25)[] "},
      // Numbers are read from the field's start; no number reads as 0.
      {{"c", "12abc;x;-3"}, ";", ",", "(12,0,-3)[] "},
      // A field longer than any usual number keeps its decimal separator
      // rule: 80 leading zeros, then 2,5.
      {{"c", std::string(80, '0') + "2,5;1,25;-0,5"}, ";", ",", "(2.5,1.25,-0.5)[] "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowsText(ParseSeriesLines(c.lines, c.columns, c.decimal)), c.rows) << c.lines[1];
  }
}

TEST(ParseSeriesLinesTest, CaptionsComeFromLineOne) {
  SeriesTable t = ParseSeriesLines({"A;B;;C"}, ";", ",");
  ASSERT_EQ(t.captions.GetSize(), 3);
  EXPECT_EQ(t.captions[2], "C");
  EXPECT_TRUE(t.rows.empty());
  EXPECT_TRUE(ParseSeriesLines({}, ";", ",").rows.empty());
}

}  // namespace
