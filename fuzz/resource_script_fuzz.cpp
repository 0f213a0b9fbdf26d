// The resource-script reader. The input is the script; when it holds a NUL
// byte, what follows the first one is the resource header its
// `#include "resource.h"` reads, else the module's own header is.
#include <cstdint>
#include <string_view>

#include "platform/window/resource_script.h"
#include "resources/embedded.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view script = input, header = RirudirResourceHeader();
  if (std::size_t nul = input.find('\0'); nul != std::string_view::npos) {
    script = input.substr(0, nul);
    header = input.substr(nul + 1);
  }
  ResourceScript rc;
  std::string error;
  if (!rc.Parse(script, header, &error, "fuzz.rc") && error.empty()) std::abort();
  return 0;
}
