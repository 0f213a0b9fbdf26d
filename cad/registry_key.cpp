/*
 * Reads one text value from the Windows registry through an object that owns the key handle. A
 * null keyHandle means that no key is open: Open sets it, a successful Close resets it, and the
 * destructor closes whatever is left. Failed registry calls go through ReportError, and ReadString
 * then throws as well. ReadMachineSetting runs the whole sequence for one value.
 */
#include "cad/registry_key.h"

#include <cstring>

#include "platform/window/boxes.h"

namespace {

constexpr char kOpenTwiceText[] = "Przed otwarciem nowego klucza, zamknij klucz otwarty wczesniej";
constexpr char kOpenTwiceCaption[] = "Błąd otwarcia klucza";
constexpr char kErrorCaption[] = "Błąd podczas operacji na rejestrach";
constexpr DWORD kValueBufferSize = 1024;

}  // namespace

RegistryKey::RegistryKey(HKEY root, REGSAM access, bool show)
    : keyHandle(nullptr), rootKey(root), accessMask(access), showErrors(show) {}

RegistryKey::~RegistryKey() {
  if (keyHandle != nullptr) Close();
}

bool RegistryKey::Open(const std::string& subKey) {
  // Overwriting the handle here would lose the first key, which could then no longer be closed.
  if (keyHandle != nullptr) {
    if (showErrors) MessageBoxA(nullptr, kOpenTwiceText, kOpenTwiceCaption, MB_OK);
    return false;
  }
  HKEY opened = nullptr;
  const LONG rc = RegOpenKeyExA(rootKey, subKey.c_str(), 0, accessMask, &opened);
  if (rc != ERROR_SUCCESS) {
    ReportError(rc);
    return false;
  }
  keyHandle = opened;
  return true;
}

std::string RegistryKey::ReadString(const std::string& valueName) {
  char buffer[kValueBufferSize] = {};
  DWORD size = kValueBufferSize;
  // On entry size holds the buffer's capacity. The value's type is not asked for, so binary data
  // also comes back as text, up to its first zero byte.
  const LONG rc = RegQueryValueExA(keyHandle, valueName.c_str(), nullptr, nullptr,
                                   reinterpret_cast<LPBYTE>(buffer), &size);
  if (rc != ERROR_SUCCESS) {
    ReportError(rc);
    throw RegistryReadError();
  }
  // A value stored without its terminating zero may fill the whole buffer;
  // the text then ends at the buffer's end, never beyond it.
  return std::string(buffer, strnlen(buffer, kValueBufferSize));
}

bool RegistryKey::Close() {
  const LONG rc = RegCloseKey(keyHandle);
  if (rc != ERROR_SUCCESS) {
    ReportError(rc);
    return false;
  }
  keyHandle = nullptr;
  return true;
}

void RegistryKey::ReportError(LONG errorCode) {
  if (!showErrors) return;
  char* text = nullptr;
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the message and store its address in
  // text, hence the cast of &text. LocalFree releases it below and accepts null.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(errorCode), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<LPSTR>(&text), 0, nullptr);
  // A code without a system text still gets its box, with the code itself.
  const std::string shown =
      length != 0 && text != nullptr ? std::string(text) : "Error " + std::to_string(errorCode);
  MessageBoxA(nullptr, shown.c_str(), kErrorCaption, MB_OK | MB_ICONERROR);
  LocalFree(text);
}

std::string ReadMachineSetting(const std::string& subKey, const std::string& valueName) {
  RegistryKey key(HKEY_LOCAL_MACHINE, KEY_READ, true);
  // A failed open leaves the handle null, so ReadString raises and Close is not reached.
  key.Open(subKey);
  std::string value = key.ReadString(valueName);
  key.Close();
  return value;
}
