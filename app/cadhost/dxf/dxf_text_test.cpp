#include "app/cadhost/dxf/dxf_text.h"

#include <gtest/gtest.h>

#include "app/cadhost/dxf/dxf_output.h"

namespace cadhost {
namespace {

TEST(DxfText, EncodesInCodePage1250AndEscapesTheRest) {
  struct Case {
    std::string utf8;
    std::string encoded;
  };
  const Case cases[] = {
      {"plain \\P text", "plain \\P text"},
      {"Współczynnik korelacji",
       "Wsp\xF3\xB3"
       "czynnik korelacji"},
      {"ĄĘŚŻŹĆŃŁÓ ąęśżźćńłó",
       "\xA5\xCA\x8C\xAF\x8F\xC6\xD1\xA3\xD3 \xB9\xEA\x9C\xBF\x9F\xE6\xF1\xB3\xF3"},
      {"x\xC2\xB0", "x\xB0"},
      {"\xE2\x86\x92", "\\U+2192"},              // an arrow: not in the code page
      {"\xF0\x9F\x98\x80", "\\U+D83D\\U+DE00"},  // beyond the basic plane: a surrogate pair
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeDxfText(c.utf8), c.encoded);
    EXPECT_EQ(DecodeDxfText(c.encoded, DxfCodePage::kWindows1250), c.utf8);
  }
}

TEST(DxfText, InvalidUtf8IsKeptAsCodePage1252) {
  // A lone byte 0xE9 is "é" in code page 1252; it must not vanish.
  EXPECT_EQ(EncodeDxfText("caf\xE9"), "caf\xE9");
  EXPECT_EQ(EncodeDxfText("\xC5"), "\\U+00C5");  // a sequence cut short; "Å" is not in 1250
}

TEST(DxfText, DecodesBytesInTheFilesCodePage) {
  struct Case {
    std::string text;
    DxfCodePage page;
    std::string utf8;
  };
  const Case cases[] = {
      {"\xB3\xF3\xBF", DxfCodePage::kWindows1250, "łóż"},
      {"\xE9\x80", DxfCodePage::kWindows1252, "é€"},
      {"\xC5\x82", DxfCodePage::kUtf8, "ł"},
      {"\xFF", DxfCodePage::kUtf8, "\xEF\xBF\xBD"},
      {"\\U+0142\\U+zz12\\u+00f3", DxfCodePage::kUtf8, "ł\\U+zz12ó"},
      {"\\U+D83D", DxfCodePage::kUtf8, "\xEF\xBF\xBD"},  // half a pair
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeDxfText(c.text, c.page), c.utf8) << c.text;
}

// Control characters travel in caret form and come back as they were; a
// caret typed before such a letter travels as "^ ", one before anything
// else as it is (the stacking "\S2^;" of a multiline text).
TEST(DxfText, CaretFormsComeBackAsTheCharactersTheyStandFor) {
  struct Case {
    std::string text, written;
  };
  const Case cases[] = {
      {"a\nb\tc", "a^Jb^Ic"}, {"\x13Lustro\x7f", "^SLustro^?"},
      {"x^Jy", "x^ Jy"},      {"^ ^@", "^  ^ @"},
      {"\\S2^;", "\\S2^;"},   {"a^", "a^"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeControlCharacters(c.text), c.written) << c.text;
    EXPECT_EQ(DecodeDxfText(c.written, DxfCodePage::kWindows1250), c.text) << c.written;
  }
}

TEST(DxfText, CodePageNames) {
  EXPECT_EQ(CodePageFromName("ANSI_1250"), DxfCodePage::kWindows1250);
  EXPECT_EQ(CodePageFromName("ansi_1250"), DxfCodePage::kWindows1250);
  EXPECT_EQ(CodePageFromName("ANSI_1252"), DxfCodePage::kWindows1252);
  EXPECT_EQ(CodePageFromName("dos437"), DxfCodePage::kWindows1252);
}

}  // namespace
}  // namespace cadhost
