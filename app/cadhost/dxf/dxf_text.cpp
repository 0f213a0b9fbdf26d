#include "app/cadhost/dxf/dxf_text.h"

#include <cstdint>

#include "platform/win32/unicode.h"

namespace cadhost {
namespace {

// The code page number of `page`.
unsigned Number(DxfCodePage page) {
  return page == DxfCodePage::kWindows1250 ? 1250 : 1252;
}

char32_t FromCodePage(unsigned char byte, DxfCodePage page) {
  return zcwin32::CodePageChar(Number(page), byte);
}

using zcwin32::DecodeUtf8;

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
      cp = FromCodePage(b, DxfCodePage::kWindows1252);
      length = 1;
    }
    if (unsigned char byte = zcwin32::CodePageByte(1250, cp); byte != 0) {
      out += static_cast<char>(byte);
    } else if (cp >= 0x10000) {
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

std::string UpperAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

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
    int unit = ReadEscape(text, i);
    if (unit >= 0) {
      i += 7;
      if (unit >= 0xD800 && unit < 0xDC00) {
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
