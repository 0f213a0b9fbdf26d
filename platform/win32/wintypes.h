// The basic Win32 type names the module and the window layer use.
//
// Sizes follow the Windows data model (DWORD and LONG are 32 bits wide) on
// every platform, so structures and values keep their Windows widths.
#ifndef RIRUDIR_PLATFORM_WIN32_WINTYPES_H_
#define RIRUDIR_PLATFORM_WIN32_WINTYPES_H_

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using BOOL = int;
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPVOID = void*;
using LPCVOID = const void*;
using HLOCAL = void*;
using REGSAM = DWORD;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#endif  // RIRUDIR_PLATFORM_WIN32_WINTYPES_H_
