#include "app/cadhost/session_input.h"

namespace cadhost {

bool IsCommentLine(const std::string& line) {
  std::size_t first = line.find_first_not_of(" \t");
  return first != std::string::npos && line[first] == ';';
}

bool SessionInput::NextLine(std::string& line) {
  while (in_.NextLine(line)) {
    if (IsCommentLine(line)) continue;
    if (line_read_) line_read_();
    return true;
  }
  return false;
}

}  // namespace cadhost
