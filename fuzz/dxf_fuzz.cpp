// The DXF reader and writer: any file opens or is refused with a message;
// one that opens is saved, and the saved drawing opens again and saves to
// the same bytes (what was read, kept and written agrees with itself).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/cadhost/dxf_reader.h"
#include "app/cadhost/dxf_writer.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string path = fuzz::WriteFuzzFile(data, size, ".dxf");
  std::string first = path + ".1.dxf", second = path + ".2.dxf";
  if (OpenAndSave(path, first)) {
    if (!OpenAndSave(first, second)) std::abort();
    std::string a = Contents(first), b = Contents(second);
    std::remove(first.c_str());
    std::remove(second.c_str());
    if (a != b) std::abort();
  }
  std::remove(path.c_str());
  return 0;
}
