// The DXF reader and writer: any file opens or is refused with a message;
// one that opens is saved, and the saved drawing opens again and saves to
// the same groups (what was read, kept and written agrees with itself):
// every group code and every text the same, every real the same within a
// few units in the last place (an angle turned and turned back, or extents
// computed from it, may move by that much).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cadhost/dxf/dxf.h"
#include "app/cadhost/dxf/dxf_scan.h"
#include "fuzz/fuzz_file.h"
#include "platform/host/zcad.h"

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Opens `path` in a new drawing and saves it as `out`; false when the file
// was refused.
bool OpenAndSave(const std::string& path, const std::string& out) {
  zchost::NewDrawing();
  std::string error, warning;
  if (!cadhost::ReadDxf(path, &error, &warning)) {
    if (error.empty()) std::abort();
    return false;
  }
  if (!cadhost::WriteDxf(*zcdbHostApplicationServices()->workingDatabase(), out, &error,
                         &warning)) {
    std::abort();
  }
  return true;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(0, end));
    text.remove_prefix(std::min(text.size(), end + 1));
  }
  return lines;
}

// A group code line as the writer writes it ("  5", " 10", "100").
bool ParseGroupCode(std::string_view line, int* code) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), *code);
  return ec == std::errc() && end == line.data() + line.size();
}

bool SameGroups(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const std::vector<std::string_view> x = Lines(a), y = Lines(b);
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (x[i] == y[i]) continue;
    // A value line (odd) after the same code line, of a real group.
    int code = 0;
    if (i % 2 == 0 || !ParseGroupCode(x[i - 1], &code)) return false;
    double p = 0.0, q = 0.0;
    if (cadhost::ValueKindOf(code) != cadhost::DxfValueKind::kReal ||
        !cadhost::ParseDxfReal(x[i], &p) || !cadhost::ParseDxfReal(y[i], &q)) {
      return false;
    }
    if (std::fabs(p - q) > 1e-12 * std::max({1.0, std::fabs(p), std::fabs(q)})) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string path = fuzz::WriteFuzzFile(data, size, ".dxf");
  std::string first = path + ".1.dxf", second = path + ".2.dxf";
  if (OpenAndSave(path, first)) {
    if (!OpenAndSave(first, second)) std::abort();
    std::string a = Contents(first), b = Contents(second);
    std::remove(first.c_str());
    std::remove(second.c_str());
    if (!SameGroups(a, b)) std::abort();
  }
  std::remove(path.c_str());
  return 0;
}
