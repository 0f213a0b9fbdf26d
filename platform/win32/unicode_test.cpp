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

// The code pages of Windows files: each Polish letter has its byte in
// 1250, the two pages differ above 0x7F, a character neither holds is
// written as '?' and said so; UTF-8 is told from bytes that only look
// like it.
TEST(UnicodeTest, CodePagesRoundTripTheirLettersAndNameWhatTheyLack) {
  const std::string polish =
      "\xC4\x85\xC4\x87\xC4\x99\xC5\x82\xC5\x84\xC3\xB3\xC5\x9B\xC5\xBA\xC5\xBC"
      "\xC4\x84\xC4\x86\xC4\x98\xC5\x81\xC5\x83\xC3\x93\xC5\x9A\xC5\xB9\xC5\xBB";
  std::string bytes;
  EXPECT_TRUE(zcwin32::Utf8ToCodePage(polish, 1250, &bytes));
  EXPECT_EQ(bytes, "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
  EXPECT_EQ(zcwin32::CodePageToUtf8(bytes, 1250), polish);
  EXPECT_EQ(zcwin32::CodePageToUtf8("\xE9\x80", 1252), "\xC3\xA9\xE2\x82\xAC");
  EXPECT_FALSE(
      zcwin32::Utf8ToCodePage("a\xE6\x97\xA5"
                              "b",
                              1250, &bytes));
  EXPECT_EQ(bytes, "a?b");
  EXPECT_TRUE(zcwin32::IsUtf8(polish));
  EXPECT_FALSE(
      zcwin32::IsUtf8("\xB3\xF3"
                      "d\x9F"));                  // "łódź" in 1250
  EXPECT_FALSE(zcwin32::IsUtf8("\xC0\x80"));      // an overlong NUL
  EXPECT_FALSE(zcwin32::IsUtf8("\xED\xA0\x80"));  // a surrogate
  EXPECT_FALSE(zcwin32::SetAnsiCodePage(65001));
  EXPECT_EQ(zcwin32::AnsiCodePage(), 1250u);
  EXPECT_EQ(zcwin32::FileTextToUtf8("\xB3\xF3"
                                    "d\x9F"),
            "\xC5\x82\xC3\xB3"
            "d\xC5\xBA");
}

}  // namespace
