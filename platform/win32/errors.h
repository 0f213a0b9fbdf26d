// System error codes, the calling thread's last error and their message texts.
#ifndef RIRUDIR_PLATFORM_WIN32_ERRORS_H_
#define RIRUDIR_PLATFORM_WIN32_ERRORS_H_

#include <cstdarg>

#include "platform/win32/wintypes.h"

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_PATH_NOT_FOUND = 3;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr LONG ERROR_INVALID_DATA = 13;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_MR_MID_NOT_FOUND = 317;
inline constexpr LONG ERROR_BADDB = 1009;
inline constexpr LONG ERROR_BADKEY = 1010;
inline constexpr LONG ERROR_KEY_DELETED = 1018;

inline constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x00000400;
inline constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x00000800;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;

inline constexpr WORD LANG_NEUTRAL = 0x00;
inline constexpr WORD SUBLANG_DEFAULT = 0x01;
constexpr WORD MAKELANGID(WORD primary, WORD sub) {
  return static_cast<WORD>((sub << 10) | primary);
}

// The calling thread's last error code.
DWORD GetLastError();
void SetLastError(DWORD code);

// The system's message text for `messageId`, ended by "\r\n" as the system
// writes it. Only FORMAT_MESSAGE_FROM_SYSTEM is served; inserts are never
// expanded (the texts here have none). With FORMAT_MESSAGE_ALLOCATE_BUFFER,
// `buffer` is really a `char**` that receives a text the caller releases with
// LocalFree; otherwise the text is copied into `buffer` of `size` bytes.
// Returns the number of characters stored, without the terminating zero, or 0
// with the last error set (ERROR_MR_MID_NOT_FOUND for an unknown code,
// ERROR_INSUFFICIENT_BUFFER for a too small buffer, ERROR_INVALID_PARAMETER
// for an unsupported source).
DWORD FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer,
                     DWORD size, va_list* arguments);

// Releases a block handed out by FormatMessageA. Returns nullptr.
HLOCAL LocalFree(HLOCAL block);

#endif  // RIRUDIR_PLATFORM_WIN32_ERRORS_H_
