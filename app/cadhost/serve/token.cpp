/*
 * Makes session tokens from the kernel's random bytes and checks a given token against the
 * expected one.
 */
#include "app/cadhost/serve/token.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace cadhost::serve {

std::string NewSessionToken() {
  std::uint8_t bytes[16];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    // A signal may interrupt the call; only that failure is retried.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return "";
    got += static_cast<std::size_t>(n);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (std::uint8_t b : bytes) {
    // High half first: 0x3A becomes "3a".
    token += kDigits[b >> 4];
    token += kDigits[b & 15];
  }
  return token;
}

bool TokenMatches(std::string_view given, std::string_view token) {
  if (token.empty() || given.size() != token.size()) return false;
  unsigned char difference = 0;
  // No early exit: differences gather across the whole length.
  for (std::size_t i = 0; i < token.size(); ++i)
    difference |= static_cast<unsigned char>(given[i] ^ token[i]);
  return difference == 0;
}

}  // namespace cadhost::serve
