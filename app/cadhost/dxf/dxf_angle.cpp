#include "app/cadhost/dxf/dxf_angle.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <numbers>

namespace cadhost {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;
constexpr double kDegrees = 180.0 / std::numbers::pi;
// How far from the plain product the search looks, in steps of one double;
// the degrees an angle was read from lie within two.
constexpr int kSteps = 4;

// The length of the shortest text that reads back as `value`.
std::size_t ShortestLength(double value) {
  char text[32];
  return static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text);
}

// The degrees written for `radians`: of the doubles at or beside its plain
// product that read back as it, the one with the shortest text (15 rather
// than 14.999999999999998, which reads back the same), the product itself
// among equals; nothing found gives false.
bool Canonical(double radians, double* degrees) {
  const double plain = radians * kDegrees;
  std::size_t best_length = 0;
  if (RadiansOfDxf(plain) == radians) {
    *degrees = plain;
    best_length = ShortestLength(plain);
  }
  double up = plain, down = plain;
  for (int step = 0; step < kSteps; ++step) {
    up = std::nextafter(up, std::numeric_limits<double>::infinity());
    down = std::nextafter(down, -std::numeric_limits<double>::infinity());
    for (double candidate : {up, down}) {
      if (RadiansOfDxf(candidate) != radians) continue;
      const std::size_t length = ShortestLength(candidate);
      if (best_length == 0 || length < best_length) {
        *degrees = candidate;
        best_length = length;
      }
    }
  }
  return best_length > 0;
}

}  // namespace

double RadiansOfDxf(double degrees) {
  return degrees * kRadians;
}

double DxfDegreesOf(double radians) {
  const double plain = radians * kDegrees;
  if (!std::isfinite(plain)) return plain;
  double degrees = plain;
  if (Canonical(radians, &degrees)) return degrees;
  // No degrees read back as `radians` (it was computed, not read): those of
  // the angle the plain product reads back as, so that saving that angle
  // again writes the same text.
  if (Canonical(RadiansOfDxf(plain), &degrees)) return degrees;
  return plain;
}

}  // namespace cadhost
