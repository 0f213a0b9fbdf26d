// The series file reader: the file read block by block gives the same table
// as its lines parsed whole, for the default separators and for a blank and
// tab separated file with a decimal comma.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "dialogs/series_file.h"
#include "fuzz/fuzz_file.h"

namespace {

bool Same(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

void Compare(const SeriesTable& a, const SeriesTable& b) {
  if (a.rows.size() != b.rows.size() || a.captions.GetSize() != b.captions.GetSize()) std::abort();
  for (std::size_t i = 0; i < a.rows.size(); ++i) {
    const SeriesRow& r = a.rows[i];
    const SeriesRow& s = b.rows[i];
    if (!Same(r.point.x, s.point.x) || !Same(r.point.y, s.point.y) || !Same(r.point.z, s.point.z) ||
        r.description != s.description)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string path = fuzz::WriteFuzzFile(data, size, ".csv");
  const char* separators[][2] = {{";", ","}, {" \t", ","}};
  std::optional<std::vector<std::string>> lines = ReadLines(path);
  for (auto& s : separators) {
    std::optional<SeriesTable> read = ReadSeriesFile(path, s[0], s[1]);
    if (read.has_value() != lines.has_value()) std::abort();
    if (read) Compare(*read, ParseSeriesLines(*lines, s[0], s[1]));
  }
  std::remove(path.c_str());
  return 0;
}
