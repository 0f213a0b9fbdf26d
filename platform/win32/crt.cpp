#include "platform/win32/crt.h"

#include <locale.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

int Fold(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
}

}  // namespace

int _strnicmp(const char* a, const char* b, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const int x = Fold(a[i]), y = Fold(b[i]);
    if (x != y || x == 0) return x - y;
  }
  return 0;
}

int _stricmp(const char* a, const char* b) {
  for (std::size_t i = 0;; ++i) {
    const int x = Fold(a[i]), y = Fold(b[i]);
    if (x != y || x == 0) return x - y;
  }
}

struct CrtLocale {
  locale_t locale;
};

_locale_t _create_locale(int category, const char* name) {
  const int mask = category == LC_ALL ? LC_ALL_MASK : 1 << category;
  locale_t locale = newlocale(mask, name, static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return nullptr;
  return new CrtLocale{locale};
}

void _free_locale(_locale_t locale) {
  if (locale == nullptr) return;
  freelocale(locale->locale);
  delete locale;
}

double _strtod_l(const char* text, char** end, _locale_t locale) {
  return strtod_l(text, end, locale->locale);
}

int _snprintf_l(char* buffer, std::size_t size, const char* format, _locale_t locale, ...) {
  // The thread's locale is the one printf follows; it is put back at once.
  const locale_t previous = uselocale(locale->locale);
  va_list arguments;
  va_start(arguments, locale);
  const int n = std::vsnprintf(buffer, size, format, arguments);
  va_end(arguments);
  uselocale(previous);
  return n;
}
