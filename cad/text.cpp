#include "cad/text.h"

#include <charconv>
#include <system_error>

#include "platform/host/zcad.h"

std::string FormatInt(int value) {
  // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room.
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FormatReal(double value) {
  // std::to_chars ignores the process locale, so the decimal point is always
  // '.' as in the C locale. The largest double printed with six decimals
  // needs 309 integer digits; the buffer holds them all.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  if (result.ec != std::errc()) return std::string();
  return std::string(buffer, result.ptr);
}

int FindString(const CStringArray& list, std::string_view text) {
  const int size = static_cast<int>(list.GetSize());
  for (int i = 0; i < size; ++i) {
    if (list.GetAt(i) == text) return i;
  }
  return -1;
}

CStringArray SplitString(std::string_view text, std::string_view delimiters) {
  CStringArray pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t stop =
        delimiters.empty() ? std::string_view::npos : text.find_first_of(delimiters, start);
    const std::size_t end = stop == std::string_view::npos ? text.size() : stop;
    if (end > start) pieces.Add(std::string(text.substr(start, end - start)));
    // Steps over the delimiter; after the last piece start passes text.size() and the loop ends.
    start = end + 1;
  }
  return pieces;
}

void PrintMessage(std::string_view text) {
  zcutPrintf("%s", std::string(text).c_str());
}

void PrintFailure(std::string_view text) {
  PrintMessage(text);
  std::string_view reason = text;
  while (!reason.empty() && (reason.front() == '\n' || reason.front() == ' '))
    reason.remove_prefix(1);
  // The reason is the first line left after leading breaks and spaces: "\nNo data\nStop" gives "No
  // data".
  zchost::FailCommand(std::string(reason.substr(0, reason.find('\n'))));
}

std::string WithDecimalPoint(std::string text) {
  const std::size_t comma = text.find(',');
  if (comma != std::string::npos && text.find('.') == std::string::npos) text[comma] = '.';
  return text;
}
