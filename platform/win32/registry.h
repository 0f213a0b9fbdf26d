// The registry, kept in memory and filled from a registry file.
//
// The module reads its installation folder with the usual Win32 registry
// calls. Here the keys and values come from a `.reg` text file (the format
// the registry editor exports) that the host program names at start-up.
// Keys are opened read-only: nothing here creates, writes or deletes keys, so
// the registry file is never changed.
#ifndef RIRUDIR_PLATFORM_WIN32_REGISTRY_H_
#define RIRUDIR_PLATFORM_WIN32_REGISTRY_H_

#include <string>
#include <string_view>

#include "platform/win32/errors.h"
#include "platform/win32/path.h"
#include "platform/win32/wintypes.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;

// The predefined roots. They are always open and never closed.
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u)))

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Opens `subKey` (backslash-separated, case-insensitive; empty or null opens
// `key` itself anew) under an open key or a predefined root. Only read access
// is granted: a mask asking for write rights gets ERROR_ACCESS_DENIED.
// Returns ERROR_SUCCESS and stores the new handle in *result, or
// ERROR_FILE_NOT_FOUND for a missing key, ERROR_INVALID_HANDLE for a key
// that is not open, ERROR_INVALID_PARAMETER for a null `result`.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result);

// Reads value `valueName` (null or empty: the key's default value "@") of an
// open key. `type`, `data` and `dataSize` may each be null. Strings are
// returned with their terminating zero. With `data` null, *dataSize receives
// the size needed. Returns ERROR_SUCCESS; ERROR_MORE_DATA when *dataSize is
// too small (then *dataSize holds the size needed and `data` is unchanged);
// ERROR_FILE_NOT_FOUND for a missing value; ERROR_INVALID_HANDLE for a key
// that is not open; ERROR_INVALID_PARAMETER when `data` is given without
// `dataSize`.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize);

// Closes a handle from RegOpenKeyExA. Returns ERROR_SUCCESS, or
// ERROR_INVALID_HANDLE for a handle that is not open (a closed one, null, or
// a predefined root).
LONG RegCloseKey(HKEY key);

namespace zcwin32 {

// Replaces the whole registry with the keys and values of a registry file
// ("Windows Registry Editor Version 5.00" or "REGEDIT4"; UTF-8 or UTF-16LE
// with its byte-order mark). Values may be strings ("..." with \\ and \"
// escapes), dword:XXXXXXXX or hex:.. bytes (lines continued with a trailing
// backslash); a key line "[-...]" removes a key read earlier in the file.
// Returns true on success. On failure returns false, leaves the registry as
// it was and stores "file:line: what" in *err (when err is not null).
bool LoadRegistryFile(const std::string& path, std::string* err);

// The same for registry file text held in memory; `name` is used in errors.
bool LoadRegistryText(std::string_view text, const std::string& name, std::string* err);

// Empties the registry. Handles that are open stay valid but see no keys.
void ClearRegistry();

// How many handles from RegOpenKeyExA are still open (the host checks it at
// the end of a session: the module must close every key it opens).
int OpenKeyCount();

}  // namespace zcwin32

#endif  // RIRUDIR_PLATFORM_WIN32_REGISTRY_H_
