#include "app/cadhost/dxf_output.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace cadhost {

void AppendReal(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "0.0";
    return;
  }
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  if (ec != std::errc()) {
    out += "0.0";
    return;
  }
  // Readers that expect a real want to see one: "5" becomes "5.0".
  bool has_mark = false;
  for (const char* c = text; c != end; ++c) {
    if (*c == '.' || *c == 'e') {
      has_mark = true;
      break;
    }
  }
  out.append(text, static_cast<std::size_t>(end - text));
  if (!has_mark) out += ".0";
}

std::string EscapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      out += '^';
      out += u == 0x7f ? '?' : static_cast<char>(u + 0x40);
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return true;
  }
  return false;
}

}  // namespace

// The library's writer opens a stream on the file name it is given; an empty
// name opens nothing, and that stream is never used.
DxfOutput::DxfOutput(std::FILE* file, DL_Codes::version version)
    : DL_WriterA("", version), file_(file) {
  buffer_.reserve(kFlushSize + 4096);
}

DxfOutput::~DxfOutput() {
  Flush();
}

bool DxfOutput::Flush() const {
  if (!failed_ && !buffer_.empty()) {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) failed_ = true;
  }
  buffer_.clear();
  if (!failed_ && std::fflush(file_) != 0) failed_ = true;
  return !failed_;
}

namespace {

// The text of a group code line, right-aligned in three columns as CAD
// programs write them ("  0\n", " 10\n", "1001\n").
struct CodeText {
  char text[8];
  std::uint8_t length;
};

CodeText MakeCode(int gc) {
  CodeText code{};
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, gc);
  (void)ec;
  int n = static_cast<int>(end - digits);
  int pad = n < 3 ? 3 - n : 0;
  if (n + pad + 1 > static_cast<int>(sizeof code.text))
    n = static_cast<int>(sizeof code.text) - 1 - pad;
  for (int i = 0; i < pad; ++i) code.text[i] = ' ';
  std::memcpy(code.text + pad, digits, static_cast<std::size_t>(n));
  code.text[pad + n] = '\n';
  code.length = static_cast<std::uint8_t>(pad + n + 1);
  return code;
}

// Group codes run from 0 to 1071; the table covers them all.
const std::array<CodeText, 1072>& CodeTable() {
  static const std::array<CodeText, 1072> table = [] {
    std::array<CodeText, 1072> t{};
    for (int gc = 0; gc < 1072; ++gc) t[static_cast<std::size_t>(gc)] = MakeCode(gc);
    return t;
  }();
  return table;
}

}  // namespace

void DxfOutput::Code(int gc) const {
  if (gc >= 0 && gc < 1072) {
    const CodeText& code = CodeTable()[static_cast<std::size_t>(gc)];
    buffer_.append(code.text, code.length);
    return;
  }
  CodeText code = MakeCode(gc);
  buffer_.append(code.text, code.length);
}

void DxfOutput::dxfReal(int gc, double value) const {
  Reserve();
  Code(gc);
  if (!std::isfinite(value)) ++non_finite_;
  AppendReal(buffer_, value);
  buffer_ += '\n';
}

void DxfOutput::dxfInt(int gc, int value) const {
  Reserve();
  Code(gc);
  char text[16];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  (void)ec;
  buffer_.append(text, static_cast<std::size_t>(end - text));
  buffer_ += '\n';
}

void DxfOutput::dxfHex(int gc, int value) const {
  Reserve();
  Code(gc);
  char text[16];
  auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<unsigned>(value), 16);
  (void)ec;
  for (char* c = text; c != end; ++c) {
    if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
  }
  buffer_.append(text, static_cast<std::size_t>(end - text));
  buffer_ += '\n';
}

void DxfOutput::Group(int gc, std::string_view value) const {
  Reserve();
  Code(gc);
  buffer_.append(value);
  buffer_ += '\n';
}

void DxfOutput::dxfString(int gc, const char* value) const {
  std::string_view text = value == nullptr ? std::string_view() : std::string_view(value);
  if (HasControlCharacter(text)) {
    Group(gc, EscapeControlCharacters(text));
  } else {
    Group(gc, text);
  }
}

void DxfOutput::dxfString(int gc, const std::string& value) const {
  if (HasControlCharacter(value)) {
    Group(gc, EscapeControlCharacters(value));
  } else {
    Group(gc, value);
  }
}

}  // namespace cadhost
