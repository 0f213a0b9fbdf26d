/*
 * Checks the formatting reader through tables of inputs and expected results. Dump flattens the
 * parsed lines into one string, so a single comparison covers text, height, alignment, place and
 * line breaks together.
 */
#include "platform/host/mtext_format.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

namespace zchost {
namespace {

// One line per text line; runs as [text h=height a=align place].
std::string Dump(const std::vector<MTextLine>& lines) {
  std::ostringstream out;
  for (const MTextLine& line : lines) {
    for (const MTextRun& run : line.runs) {
      out << "[" << run.text << " h=" << run.height << " a=" << run.align;
      if (run.place == RunPlace::kUp) out << " up";
      if (run.place == RunPlace::kDown) out << " down";
      out << "]";
    }
    // Written for a line without runs as well, so an empty line shows up as a bare line break in
    // the expected text.
    out << "\n";
  }
  return out.str();
}

TEST(MTextFormat, PlainTextsHaveNoFormattingCode) {
  // "50%%" counts as formatted although no sign letter follows, while single percent signs that do
  // not touch stay plain.
  const std::pair<std::string, bool> cases[] = {
      {"", true},      {"p12345", true}, {"50%", true},  {"a%b%", true},
      {"ąż\n", true}, {"a\\Pb", false}, {"{x}", false}, {"}", false},
      {"50%%", false}, {"%%c", false},   {"\\", false},
  };
  for (const auto& [contents, plain] : cases) {
    EXPECT_EQ(IsPlainMText(contents), plain) << contents;
  }
}

TEST(MTextFormat, ReadsTheCodesIntoRuns) {
  struct Case {
    std::string contents;
    std::string dump;
  };
  const Case cases[] = {
      {"abc", "[abc h=1 a=0]\n"},
      {"", "\n"},
      {"one\\Ptwo\\P", "[one h=1 a=0]\n[two h=1 a=0]\n\n"},
      {"one\r\ntwo", "[one h=1 a=0]\n[two h=1 a=0]\n"},
      {"y = {\\H0.7x;a}x", "[y =  h=1 a=0][a h=0.7 a=0][x h=1 a=0]\n"},
      {"{\\H0.5x;{\\H0.5x;q}r}s", "[q h=0.25 a=0][r h=0.5 a=0][s h=1 a=0]\n"},
      {"\\H5;big", "[big h=2 a=0]\n"},
      {"R\\S2^;", "[R h=1 a=0][2 h=0.7 a=0 up]\n"},
      {"\\A1;x\\S1/2;", "[x h=1 a=1][1 h=0.7 a=1 up][2 h=0.7 a=1 down]\n"},
      {"a\\\\b\\{c\\}", "[a\\b{c} h=1 a=0]\n"},
      {"\\fArial|b1;\\C1;\\Lu\\l", "[u h=1 a=0]\n"},
      {"45%%d %%p1",
       "[45\xC2\xB0 \xC2\xB1"
       "1 h=1 a=0]\n"},
      {"\\Xq\\", "[\\Xq\\ h=1 a=0]\n"},
      {"{\\H0.7x;open", "[open h=0.7 a=0]\n"},
      {"\\H0x;\\H-2x;\\Hzz;k", "[k h=1 a=0]\n"},
  };
  // The plain height of 2.5 is what makes "\H5;" come out as h=2; relative heights do not depend
  // on it.
  for (const Case& c : cases) EXPECT_EQ(Dump(ParseMText(c.contents, 2.5)), c.dump) << c.contents;
}

TEST(MTextFormat, CountsCharactersNotBytes) {
  // The word takes 14 bytes in UTF-8, as two of its letters need two bytes each.
  EXPECT_EQ(CharacterCount("Współczynnik"), 12u);
  EXPECT_EQ(CharacterCount(""), 0u);
}

}  // namespace
}  // namespace zchost
