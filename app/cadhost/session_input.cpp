/*
 * Reads lines through the wrapped source, skipping comments and treating QUIT as a lasting end of
 * input.
 */
#include "app/cadhost/session_input.h"

#include <cctype>

namespace cadhost {

bool IsCommentLine(const std::string& line) {
  std::size_t first = line.find_first_not_of(" \t");
  return first != std::string::npos && line[first] == ';';
}

bool IsQuitLine(const std::string& line) {
  std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  std::size_t last = line.find_last_not_of(" \t");
  // Blanks around are not counted: "  quit " gives 5 - 2 + 1 = 4.
  if (last - first + 1 != 4) return false;
  const char* quit = "QUIT";
  for (std::size_t i = 0; i < 4; ++i)
    if (std::toupper(static_cast<unsigned char>(line[first + i])) != quit[i]) return false;
  return true;
}

bool SessionInput::NextLine(std::string& line) {
  // After QUIT, remaining lines stay unread.
  if (quit_) return false;
  while (in_.NextLine(line)) {
    ++line_number_;
    if (IsCommentLine(line)) continue;
    if (IsQuitLine(line)) {
      quit_ = true;
      return false;
    }
    if (line_read_) line_read_();
    return true;
  }
  return false;
}

}  // namespace cadhost
