// The registry file reader: any text loads or is refused with a message, and
// the installation folder's key can then be opened, read and closed.
#include <cstdint>
#include <string_view>

#include "platform/win32/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (!zcwin32::LoadRegistryText(text, "fuzz.reg", &error) && error.empty()) std::abort();
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\TRELAN\\Rirudir", 0, KEY_READ, &key) ==
      ERROR_SUCCESS) {
    char buffer[260];
    DWORD type = 0, bytes = sizeof buffer;
    RegQueryValueExA(key, "Path", nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &bytes);
    if (RegCloseKey(key) != ERROR_SUCCESS) std::abort();
  }
  zcwin32::ClearRegistry();
  return 0;
}
