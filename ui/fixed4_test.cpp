#include "ui/fixed4.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Reference(double value) {
  char buffer[400];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  EXPECT_EQ(error, std::errc());
  return std::string(buffer, end);
}

TEST(FormatFixed4Test, GivesTheStandardFormattersTextForEveryKindOfValue) {
  const double cases[] = {
      0.0, -0.0, 1.5, -1.5, 2.0, 4.25, 0.00005, -0.00005, 0.00004999, 0.000012, 0.000095,
      // Exact ties of the fifth decimal go to the even fourth.
      0.03125, 0.09375, -0.03125, 1.03125, 1.09375, 12345.65625,
      // Values that round up into the next whole number.
      0.99995, 9.99996, -9.99996, 99999.99999,
      // Large, small and the ends of the range.
      1e11, 123456789012.3456, 9.2e14, 1e15, 1e16, 1e300, -1e300,
      std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
      std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN()};
  std::string out;
  for (double v : cases) {
    FormatFixed4(v, out);
    EXPECT_EQ(out, Reference(v)) << v;
  }
}

TEST(FormatFixed4Test, AgreesWithTheStandardFormatterOnRandomValues) {
  std::mt19937_64 random(12);
  std::uniform_real_distribution<double> plain(-1e6, 1e6);
  std::uniform_int_distribution<int> decimals(0, 99999);
  std::string out;
  for (int i = 0; i < 200000; ++i) {
    double v;
    switch (i % 3) {
      case 0:
        v = plain(random);
        break;
      case 1:
        // Any bit pattern: every exponent, subnormals, infinities, NaNs.
        v = std::bit_cast<double>(random());
        break;
      default:
        // Five decimals, near the ties of the fourth.
        v = std::round(plain(random)) + decimals(random) / 100000.0;
        break;
    }
    FormatFixed4(v, out);
    ASSERT_EQ(out, Reference(v)) << v;
  }
}

}  // namespace
