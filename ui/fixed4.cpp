#include "ui/fixed4.h"

#include <bit>
#include <charconv>
#include <cstdint>

namespace {

// The general path: every value, at the cost of the library's formatter.
std::string_view FormatFixed4General(double value, Fixed4Buffer& buffer) {
  char* const begin = buffer.bytes;
  auto [end, error] =
      std::to_chars(begin, begin + sizeof buffer.bytes, value, std::chars_format::fixed, 4);
  if (error != std::errc()) return std::string_view();
  return std::string_view(begin, static_cast<size_t>(end - begin));
}

}  // namespace

void FormatFixed4(double value, std::string& out) {
  Fixed4Buffer buffer;
  out.assign(FormatFixed4(value, buffer));
}

std::string_view FormatFixed4(double value, Fixed4Buffer& buffer) {
  // value = m * 2^e exactly, so value * 10^4 = (m * 625) * 2^(e + 4), and
  // m * 625 < 2^63 fits in 64 bits: the rounding to four decimals is done
  // on integers, exactly.
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7ff) return FormatFixed4General(value, buffer);
  const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int e = biased == 0 ? -1074 : biased - 1075;
  const std::uint64_t x = m * 625;
  const int shift = e + 4;
  std::uint64_t q;  // value * 10^4, rounded
  if (shift >= 0) {
    // Whole numbers: exact unless they do not fit, which the general path
    // takes.
    if (shift >= 63 || x > (std::uint64_t{1} << (63 - shift)))
      return FormatFixed4General(value, buffer);
    q = x << shift;
  } else if (-shift >= 64) {
    q = 0;  // below half a unit of the fourth decimal: x < 2^63 <= half
  } else {
    const int k = -shift;
    q = x >> k;
    const std::uint64_t rest = x & ((std::uint64_t{1} << k) - 1);
    const std::uint64_t half = std::uint64_t{1} << (k - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  }
  char* const end = buffer.bytes + 32;
  char* p = end;
  std::uint64_t whole = q / 10000;
  unsigned decimals = static_cast<unsigned>(q % 10000);
  for (int i = 0; i < 4; ++i) {
    *--p = static_cast<char>('0' + decimals % 10);
    decimals /= 10;
  }
  *--p = '.';
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (negative) *--p = '-';
  return std::string_view(p, static_cast<size_t>(end - p));
}
