#include "platform/win32/unicode.h"

#include <gtest/gtest.h>

namespace {

TEST(UnicodeTest, AppendUtf8EncodesEveryLengthAndReplacesInvalidCodePoints) {
  struct Case {
    char32_t cp;
    const char* utf8;
  } cases[] = {
      {U'A', "A"},
      {U'ł', "\xC5\x82"},
      {U'€', "\xE2\x82\xAC"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
      {0xD800, "\xEF\xBF\xBD"},    // a lone surrogate
      {0x110000, "\xEF\xBF\xBD"},  // beyond the code space
  };
  for (const Case& c : cases) {
    std::string out = "x";
    zcwin32::AppendUtf8(out, c.cp);
    EXPECT_EQ(out, std::string("x") + c.utf8) << static_cast<unsigned>(c.cp);
  }
}

TEST(UnicodeTest, Utf16PairsBecomeOneCodePointAndLoneHalvesAQuestionMark) {
  // "ł", the pair for U+1F600, a lone high surrogate, and an odd last byte.
  const std::string bytes("\x42\x01\x3D\xD8\x00\xDE\x00\xD8\x41", 9);
  EXPECT_EQ(zcwin32::Utf16LeToUtf8(bytes), "\xC5\x82\xF0\x9F\x98\x80?");
}

}  // namespace
