// "%.4f" of a real in the C locale, as the points grid shows its
// coordinates: the same text std::to_chars (and printf) give, written
// without their general machinery for the common case, since a grid of
// 10^5 rows formats three numbers per row.
#ifndef RIRUDIR_UI_FIXED4_H_
#define RIRUDIR_UI_FIXED4_H_

#include <string>
#include <string_view>

// Sets `out` to `value` with four decimals, rounded to nearest with ties to
// even on the exact binary value ("-0.0000" for a negative value that rounds
// to zero, "inf" and "nan" as std::to_chars writes them).
void FormatFixed4(double value, std::string& out);

// The same text in `buffer`, which it refers to.
struct Fixed4Buffer {
  char bytes[400];
};
std::string_view FormatFixed4(double value, Fixed4Buffer& buffer);

#endif  // RIRUDIR_UI_FIXED4_H_
