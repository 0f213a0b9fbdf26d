/*
 * Pins the exact text of the JSON helpers, and also checks the session token functions, which
 * share this test program.
 */
#include "app/cadhost/serve/json_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/cadhost/serve/token.h"

namespace cadhost::serve {
namespace {

TEST(JsonTextTest, EscapesWhatJsonNeedsAndReplacesBrokenUtf8) {
  struct Case {
    // The lone C5 announces two bytes but the text ends there. ED A0 80 would be a surrogate, so
    // ED is refused, and the two continuation bytes left cannot start a character: three
    // replacements.
    std::string text, json;
  } cases[] = {
      {"", "\"\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"line\nnext\ttab\x01", "\"line\\nnext\\u0009tab\\u0001\""},
      {"zażółć", "\"zażółć\""},
      {"bad \xff byte", "\"bad \xEF\xBF\xBD byte\""},
      {"cut \xc5", "\"cut \xEF\xBF\xBD\""},
      {"surrogate \xed\xa0\x80", "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"</script>", "\"</script>\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.text;
  EXPECT_EQ(JsonStrings({"a", "b"}), "[\"a\",\"b\"]");
  EXPECT_EQ(JsonStrings({}), "[]");
}

TEST(JsonTextTest, NumbersReadBackAndNonFiniteOnesAreZero) {
  EXPECT_EQ(JsonNumber(0.1), "0.1");
  EXPECT_EQ(JsonNumber(-250.5), "-250.5");
  // The comparison is exact, without tolerance, because the text must restore the same double.
  EXPECT_EQ(std::stod(JsonNumber(1.0 / 3.0)), 1.0 / 3.0);
  EXPECT_EQ(JsonNumber(NAN), "0");
  EXPECT_EQ(JsonNumber(INFINITY), "0");
}

TEST(SessionTokenTest, TokensAreLongRandomAndComparedWhole) {
  std::string a = NewSessionToken(), b = NewSessionToken();
  ASSERT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(a, b);
  EXPECT_TRUE(TokenMatches(a, a));
  EXPECT_FALSE(TokenMatches(b, a));
  // A prefix and an extended token must both fail, and two empty strings do not match although
  // they are equal.
  EXPECT_FALSE(TokenMatches(a.substr(0, 31), a));
  EXPECT_FALSE(TokenMatches(a + "0", a));
  EXPECT_FALSE(TokenMatches("", ""));
}

}  // namespace
}  // namespace cadhost::serve
