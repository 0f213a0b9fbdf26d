/*
 * Compares texts byte by byte after folding A to Z; the first difference or a shared zero decides,
 * and bytes from 0x80 up count as unsigned values.
 */
#include "platform/win32/crt.h"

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
