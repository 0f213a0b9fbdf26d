#include "app/cadhost/dxf_output.h"

#include <charconv>
#include <cmath>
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
  out.append(text, end);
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

void DxfOutput::Code(int gc) const {
  // Group codes are right-aligned in three columns, as CAD programs write them.
  char text[16];
  char* begin = text + 3;
  auto [end, ec] = std::to_chars(begin, text + sizeof text, gc);
  (void)ec;
  int digits = static_cast<int>(end - begin);
  while (digits < 3) {
    *--begin = ' ';
    ++digits;
  }
  *end++ = '\n';
  buffer_.append(begin, end);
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
  buffer_.append(text, end);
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
  buffer_.append(text, end);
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
