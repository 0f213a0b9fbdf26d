// The C runtime's case-insensitive compares and its locale objects as the
// module calls them on Windows, so that module code needs no POSIX
// <strings.h> and no POSIX locale calls.
#ifndef RIRUDIR_PLATFORM_WIN32_CRT_H_
#define RIRUDIR_PLATFORM_WIN32_CRT_H_

#include <cstddef>

// Compares two zero-terminated texts without regard to the case of the
// letters A to Z. Returns < 0, 0 or > 0 as a is before, equal to or after b.
int _stricmp(const char* a, const char* b);
// The same over at most `count` characters.
int _strnicmp(const char* a, const char* b, std::size_t count);

// A locale object of the C runtime: numbers formatted and read through one
// follow it, whatever locale the process has.
struct CrtLocale;
using _locale_t = CrtLocale*;
// The locale `name` ("C") for `category` (LC_ALL of <clocale>); nullptr when
// there is no such locale. Lives until _free_locale.
_locale_t _create_locale(int category, const char* name);
void _free_locale(_locale_t locale);
// strtod in `locale`.
double _strtod_l(const char* text, char** end, _locale_t locale);
// snprintf in `locale`: at most `size` bytes, the last of them a zero.
// Returns the length of the whole result, as snprintf does.
int _snprintf_l(char* buffer, std::size_t size, const char* format, _locale_t locale, ...);

#endif  // RIRUDIR_PLATFORM_WIN32_CRT_H_
