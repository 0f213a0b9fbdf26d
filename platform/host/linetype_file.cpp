/*
 * Turns the text of a linetype file into definitions, one line at a time. ParseLinetypes strips
 * comments and outer blanks, keeps the latest header as a pending entry and hands the next
 * remaining line to ParsePattern. The entry reaches the caller's vector once that line parses.
 * ReadLinetypeFile opens the file and runs the same loop, so both append to what the vector
 * already holds.
 */
#include "platform/host/linetype_file.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace zchost::detail {

namespace {

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Reads "A,1,-2,..." (embedded shapes in brackets are skipped). False on a
// malformed number.
bool ParsePattern(const std::string& line, std::vector<double>& dashes) {
  std::string body = Trim(line);
  if (body.size() < 1 || (body[0] != 'A' && body[0] != 'a')) return false;
  body = body.substr(1);
  std::size_t pos = 0;
  while (pos < body.size()) {
    if (body[pos] == ',' || body[pos] == ' ') {
      ++pos;
      continue;
    }
    if (body[pos] == '[') {
      // Jumps over the whole bracket first, since commas inside it would otherwise be taken as
      // field separators.
      std::size_t close = body.find(']', pos);
      if (close == std::string::npos) return false;
      pos = close + 1;
      continue;
    }
    std::size_t end = body.find(',', pos);
    std::string field =
        Trim(body.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    char* stop = nullptr;
    double v = std::strtod(field.c_str(), &stop);
    // strtod stops at the first character it cannot use, so "1.5x" fails the terminator test; it
    // also accepts "inf" and "nan", which the finite test rejects.
    if (field.empty() || *stop != '\0' || !std::isfinite(v)) return false;
    dashes.push_back(v);
    pos = end == std::string::npos ? body.size() : end + 1;
  }
  return true;
}

}  // namespace

void ParseLinetypes(std::istream& in, std::vector<LinetypeDefinition>& out) {
  std::string line;
  LinetypeDefinition pending;
  bool havePending = false;
  while (std::getline(in, line)) {
    std::size_t comment = line.find(";;");
    if (comment != std::string::npos) line = line.substr(0, comment);
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '*') {
      std::size_t comma = line.find(',');
      pending = LinetypeDefinition();
      // The name starts after the '*', so its length is comma - 1: in "*DOT,x" the comma is at 4
      // and three characters are taken.
      pending.name =
          Trim(line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1));
      if (comma != std::string::npos) pending.description = Trim(line.substr(comma + 1));
      havePending = !pending.name.empty();
      continue;
    }
    if (havePending) {
      std::vector<double> dashes;
      if (ParsePattern(line, dashes)) {
        pending.dashes = dashes;
        out.push_back(pending);
      }
      // Cleared after a failed pattern too, so one header accepts at most one pattern line.
      havePending = false;
    }
  }
}

bool ReadLinetypeFile(const std::string& path, std::vector<LinetypeDefinition>& out) {
  std::ifstream in(path);
  if (!in) return false;
  ParseLinetypes(in, out);
  return true;
}

}  // namespace zchost::detail
