// The profile reader: any bytes load into a model or raise an archive
// error, and a profile that loads saves to bytes that load to the same
// bytes again.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "fuzz/fuzz_file.h"
#include "model/profile_file.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string in = fuzz::WriteFuzzFile(data, size, ".swc");
  std::string out = in + ".out.swc";
  try {
    std::unique_ptr<UIGraph> model = LoadProfileFile(in);
    if (model) {
      SaveProfileFile(out, *model);
      std::string first = ReadAll(out);
      std::unique_ptr<UIGraph> again = LoadProfileFile(out);
      if (!again) std::abort();
      SaveProfileFile(out, *again);
      if (ReadAll(out) != first) std::abort();
    }
  } catch (const CException&) {
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  return 0;
}
