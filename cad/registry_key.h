// Reading the installation settings from the registry.
//
// The installer stores the installation folder under HKEY_LOCAL_MACHINE, key
// "SOFTWARE\TRELAN\Rirudir", string value "Path". RegistryKey reads it and,
// when asked to, shows every failure to the user in a message box with the
// system's text for the error.
#ifndef RIRUDIR_CAD_REGISTRY_KEY_H_
#define RIRUDIR_CAD_REGISTRY_KEY_H_

#include <string>

#include "platform/win32/registry.h"
#include "platform/window/afx_core.h"

// The error raised when a registry value cannot be read. Its text is
// "Registry read failed". It is a framework error, so that inside a dialog
// the message dispatch catches it like the file errors; outside one, the
// host's command dispatcher prints it.
class RegistryReadError : public CException {
 public:
  RegistryReadError() : CException("Registry read failed") {}
};

// One registry key, opened read-only, for one read: closed, open, closed.
// At most one key is open per object; the destructor closes an open key.
class RegistryKey {
 public:
  // No key is open yet. `showErrors` shows failures in message boxes.
  RegistryKey(HKEY rootKey, REGSAM accessMask, bool showErrors);
  ~RegistryKey();
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // Opens `subKey` under the root key. Returns true on success. When a key is
  // already open, returns false (with a message box when showing errors) and
  // keeps that key open.
  bool Open(const std::string& subKey);

  // The text of the string value `valueName` of the open key, up to 1023
  // bytes. Raises RegistryReadError after reporting the system error (no key
  // open, no such value, a longer value).
  std::string ReadString(const std::string& valueName);

  // Closes the open key. Returns true on success; on failure (also when no
  // key is open) reports the error and keeps the handle.
  bool Close();

  // When showing errors: the system's text for `errorCode` in an error box.
  void ReportError(LONG errorCode);

 private:
  HKEY keyHandle;
  HKEY rootKey;
  REGSAM accessMask;
  bool showErrors;
};

// The string value `valueName` of key `subKey` under HKEY_LOCAL_MACHINE, read
// with KEY_READ and errors shown. A missing key shows two error boxes (the
// open and the read), a missing value one; both then raise RegistryReadError.
// The key is closed on every path.
std::string ReadMachineSetting(const std::string& subKey, const std::string& valueName);

#endif  // RIRUDIR_CAD_REGISTRY_KEY_H_
