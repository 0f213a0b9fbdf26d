/*
 * Pins down the exact text and list results of the helpers, mostly through tables of inputs and
 * expected values. Lists are built with Strings and turned back into vectors with Items, so that
 * whole results compare at once. The printing test redirects the host's transcript into a local
 * string for the length of one call.
 */
#include "cad/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/host/zcad.h"

namespace {

TEST(TextTest, FormatIntAndReal) {
  struct IntCase {
    int value;
    std::string text;
  };
  for (const IntCase& c : std::vector<IntCase>{
           {0, "0"}, {-17, "-17"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}}) {
    EXPECT_EQ(FormatInt(c.value), c.text);
  }
  struct RealCase {
    double value;
    std::string text;
  };
  // Rounding happens at the sixth decimal: 2.0000006 goes up to 2.000001, while -0.0000004 goes to
  // zero but keeps its minus sign.
  const std::vector<RealCase> reals = {
      {2.5, "2.500000"},       {0, "0.000000"},           {-3.25, "-3.250000"},
      {2.0000006, "2.000001"}, {-0.0000004, "-0.000000"}, {1e20, "100000000000000000000.000000"},
      {0.1, "0.100000"},
  };
  for (const RealCase& c : reals) EXPECT_EQ(FormatReal(c.value), c.text) << c.value;
  // The largest double still fits.
  EXPECT_EQ(FormatReal(1.7976931348623157e308).size(), 309u + 7u);
}

CStringArray Strings(const std::vector<std::string>& items) {
  CStringArray list;
  for (const std::string& item : items) list.Add(item);
  return list;
}

std::vector<std::string> Items(const CStringArray& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.GetSize(); ++i) items.push_back(list.GetAt(i));
  return items;
}

TEST(TextTest, FindString) {
  // "0.01" is held at 1 and 3, so the search has to return the first match.
  const CStringArray list = Strings({"0.1", "0.01", "Oś X", "0.01"});
  struct Case {
    std::string text;
    int index;
  };
  for (const Case& c : std::vector<Case>{
           {"0.01", 1}, {"0.1", 0}, {"Oś X", 2}, {"oś x", -1}, {"", -1}, {"0.001", -1}}) {
    EXPECT_EQ(FindString(list, c.text), c.index) << c.text;
  }
  EXPECT_EQ(FindString(CStringArray(), "a"), -1);
}

TEST(TextTest, SplitString) {
  struct Case {
    std::string text, delimiters;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"Krok X:0.5", ":", {"Krok X", "0.5"}},
      {"a::b:", ":", {"a", "b"}},
      {":::", ":", {}},
      {"", ":", {}},
      {"1;2,3 ;", ";, ", {"1", "2", "3"}},
      {"Oś:Zażółć", ":", {"Oś", "Zażółć"}},
      {"no delimiters", "", {"no delimiters"}},
      {"whole", ":", {"whole"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Items(SplitString(c.text, c.delimiters)), c.pieces) << c.text;
  }
  // A missing second piece is the string list's invalid-argument error.
  const CStringArray captionOnly = SplitString("Kolor:", ":");
  // The empty piece after the colon is skipped, so index 0 is the sole valid one.
  EXPECT_THROW(captionOnly.GetAt(1), CInvalidArgException);
}

TEST(TextTest, PrintMessageWritesTextUnchanged) {
  std::string transcript;
  zchost::SetTranscriptSink([&](std::string_view text) { transcript += text; });
  PrintMessage("\n100% %s %d Zażółć");
  // The sink holds a reference to the local transcript, so it is replaced before that string goes
  // out of scope.
  zchost::SetTranscriptSink({});
  EXPECT_EQ(transcript, "\n100% %s %d Zażółć");
}

}  // namespace
