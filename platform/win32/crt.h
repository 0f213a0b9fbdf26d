// The C runtime's case-insensitive compares as the module calls them on
// Windows, so that module code needs no POSIX <strings.h>.
#ifndef RIRUDIR_PLATFORM_WIN32_CRT_H_
#define RIRUDIR_PLATFORM_WIN32_CRT_H_

#include <cstddef>

// Compares two zero-terminated texts without regard to the case of the
// letters A to Z. Returns < 0, 0 or > 0 as a is before, equal to or after b.
int _stricmp(const char* a, const char* b);
// The same over at most `count` characters.
int _strnicmp(const char* a, const char* b, std::size_t count);

#endif  // RIRUDIR_PLATFORM_WIN32_CRT_H_
