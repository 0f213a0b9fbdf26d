/*
 * Builds JSON text from strings and doubles, without a parser or a document tree. JsonString
 * copies its input piece by piece and lets Utf8SequenceLength decide which bytes above ASCII may
 * pass unchanged.
 */
#include "app/cadhost/serve/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace cadhost::serve {
std::size_t Utf8SequenceLength(std::string_view s, unsigned* code_point) {
  if (s.empty()) return 0;
  auto b = static_cast<unsigned char>(s[0]);
  // The lead byte's high bits give the length; a continuation byte (10xxxxxx) fits no pattern and
  // gives 0.
  std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || n > s.size()) return 0;
  unsigned cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  for (std::size_t i = 1; i < n; ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Indexed by length, the smallest code point that needs it. C0 80 decodes to 0, below 0x80, so
  // it is refused as overlong.
  static constexpr unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  if (code_point != nullptr) *code_point = cp;
  return n;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c == '\n') {
      out += "\\n";
      ++i;
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else if (std::size_t n = Utf8SequenceLength(text.substr(i)); n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      // Just one byte is skipped, so a valid character right after a broken lead byte is still
      // kept.
      ++i;
    }
  }
  return out + "\"";
}

std::string JsonStrings(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i > 0 ? "," : "") + JsonString(texts[i]);
  return out + "]";
}

std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "0";
  char text[32];
  // to_chars writes no terminating zero, so the end it returns must bound the string. The shortest
  // form of a double fits well within 32 characters.
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace cadhost::serve
