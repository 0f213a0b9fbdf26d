/*
 * Converts drawing text between UTF-8 and the bytes of a DXF file. Encoding targets code page 1250
 * and spells what that page lacks as "\U+XXXX" escapes; decoding takes the code page as a
 * parameter and undoes the escapes and the caret forms of control characters. Both directions walk
 * the input one character at a time and share the same tables and UTF-8 decoder. Bad bytes stop
 * neither direction: each is replaced by some character and the walk goes on. The functions keep
 * no state between calls.
 */
#include "app/cadhost/dxf_text.h"

#include <cstdint>

#include "platform/win32/unicode.h"

namespace cadhost {
namespace {

// Code page 1250 (Central European, the Polish letters among them), bytes
// 0x80 to 0xFF.
constexpr char16_t kWindows1250[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Code page 1252, bytes 0x80 to 0x9F; from 0xA0 on it equals Latin-1.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Bytes the page leaves undefined come back as U+FFFD from the tables. Any page other than 1250 is
// read as 1252, so UTF-8 text has to be decoded before it gets here.
char32_t FromCodePage(unsigned char byte, DxfCodePage page) {
  if (byte < 0x80) return byte;
  if (page == DxfCodePage::kWindows1250) return kWindows1250[byte - 0x80];
  if (byte < 0xA0) return kWindows1252[byte - 0x80];
  return byte;
}

// Decodes one UTF-8 sequence at text[i]. Returns its length, or 0 when the
// bytes there are not valid UTF-8.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t* cp) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b0 = byte(i);
  std::size_t length;
  char32_t value;
  if (b0 < 0x80) {
    *cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    value = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    value = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    value = b0 & 0x07;
  } else {
    return 0;
  }
  // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
  // counts as invalid.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  // The smallest value each length may carry, indexed by length. It refuses overlong forms: C0 80
  // gives 0, below the 0x80 that two bytes need. Surrogates and values past U+10FFFF are refused
  // as well.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kMinimum[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  *cp = value;
  return length;
}

// The code page 1250 byte of `cp`, or 0 when the code page lacks it.
unsigned char ToWindows1250(char32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  // The U+FFFD entries mark undefined bytes and must not match, or a replacement character would
  // be written as 0x81.
  for (int i = 0; i < 128; ++i) {
    if (kWindows1250[i] == cp && cp != 0xFFFD) return static_cast<unsigned char>(0x80 + i);
  }
  return 0;
}

// Writes exactly four hex digits, so `unit` must fit 16 bits; larger code points have to be split
// into surrogates first. 0x144 becomes "\U+0144".
void AppendEscape(std::string& out, unsigned unit) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\U+";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads "\U+XXXX" at text[i]; returns the code unit or -1.
int ReadEscape(std::string_view text, std::size_t i) {
  if (i + 7 > text.size() || text[i] != '\\' || (text[i + 1] != 'U' && text[i + 1] != 'u') ||
      text[i + 2] != '+') {
    return -1;
  }
  int unit = 0;
  for (std::size_t k = i + 3; k < i + 7; ++k) {
    int digit = HexValue(text[k]);
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

}  // namespace

// The result is in code page 1250, so DecodeDxfText needs kWindows1250 to read its high bytes
// back. ASCII is copied before ToWindows1250 is asked, which keeps its 0 result unambiguous.
std::string EncodeDxfText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += utf8[i++];
      continue;
    }
    char32_t cp;
    std::size_t length = DecodeUtf8(utf8, i, &cp);
    if (length == 0) {
      // A byte that starts no valid UTF-8 is taken as code page 1252, and only that byte is
      // consumed. A lone 0xF1 is read as U+00F1, which 1250 lacks, and comes out as "\U+00F1".
      cp = FromCodePage(b, DxfCodePage::kWindows1252);
      length = 1;
    }
    if (unsigned char byte = ToWindows1250(cp); byte != 0) {
      out += static_cast<char>(byte);
    } else if (cp >= 0x10000) {
      // An escape holds one UTF-16 unit, so higher code points take a surrogate pair. U+1F600
      // leaves 0xF600, giving "\U+D83D\U+DE00".
      char32_t v = cp - 0x10000;
      AppendEscape(out, 0xD800 + static_cast<unsigned>(v >> 10));
      AppendEscape(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
    } else {
      AppendEscape(out, static_cast<unsigned>(cp));
    }
    i += length;
  }
  return out;
}

// Changes only a to z whatever the locale, leaving bytes from 0x80 up as they are.
std::string UpperAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Case does not matter, but the rest must match exactly; an empty or unknown name falls back to
// code page 1252.
DxfCodePage CodePageFromName(std::string_view name) {
  std::string upper = UpperAscii(std::string(name));
  if (upper == "ANSI_1250") return DxfCodePage::kWindows1250;
  if (upper == "UTF8" || upper == "UTF-8") return DxfCodePage::kUtf8;
  return DxfCodePage::kWindows1252;
}

std::string DecodeDxfText(std::string_view text, DxfCodePage page) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // Escapes are tried first, whatever the page. A malformed one, such as "\U+12G4", gives -1 and
    // its characters go through as ordinary text.
    int unit = ReadEscape(text, i);
    if (unit >= 0) {
      i += 7;
      if (unit >= 0xD800 && unit < 0xDC00) {
        // `i` may already be at the end of the text here; ReadEscape checks the length before it
        // reads. The second escape is consumed only if it is a low surrogate, otherwise the next
        // round reads it on its own.
        int low = ReadEscape(text, i);
        if (low >= 0xDC00 && low < 0xE000) {
          i += 7;
          zcwin32::AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                       (static_cast<char32_t>(low) - 0xDC00));
          continue;
        }
      }
      zcwin32::AppendUtf8(out, static_cast<char32_t>(unit));
      continue;
    }
    auto b = static_cast<unsigned char>(text[i]);
    if (b == '^' && i + 1 < text.size()) {
      // The caret form of a control character ("^J" a line feed, "^?"
      // DEL) and of the caret itself ("^ ").
      char next = text[i + 1];
      if (next == ' ' || next == '?' || (next >= '@' && next <= '_')) {
        // '@' to '_' map to 0 to 31: "^J" gives 0x4A - 0x40 = 10. A caret before any other
        // character, or at the end, stays a plain caret.
        out += next == ' ' ? '^' : next == '?' ? '\x7f' : static_cast<char>(next - '@');
        i += 2;
        continue;
      }
    }
    if (b < 0x80) {
      out += text[i++];
      continue;
    }
    char32_t cp;
    // For the single-byte pages the length stays 0 on purpose, which leads to the table lookup
    // below. In UTF-8 a 0 means a bad byte: it becomes U+FFFD and decoding resumes at the very
    // next byte.
    std::size_t length = page == DxfCodePage::kUtf8 ? DecodeUtf8(text, i, &cp) : 0;
    if (length == 0) {
      cp = page == DxfCodePage::kUtf8 ? 0xFFFD : FromCodePage(b, page);
      length = 1;
    }
    zcwin32::AppendUtf8(out, cp);
    i += length;
  }
  return out;
}

}  // namespace cadhost
