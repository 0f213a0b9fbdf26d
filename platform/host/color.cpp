/*
 * Converts between palette indexes and RGB, and keeps an entity colour's method in step with its
 * index. The 256 entries are computed once, on first use, and all lookups read that table. The
 * ZcCmColor accessors look at the method first, since the stored index and RGB values may be left
 * over from an earlier setting.
 */
#include "platform/host/color.h"

#include <array>
#include <cmath>

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// The index palette: 1..9 the named colours, 10..249 twenty-four hues in
// 15 degree steps with five brightness levels, each full and half
// saturated, 250..255 a grey ramp.
std::array<Rgb, 256> BuildPalette() {
  std::array<Rgb, 256> p{};
  const Rgb named[10] = {{255, 255, 255}, {255, 0, 0},    {255, 255, 0}, {0, 255, 0},
                         {0, 255, 255},   {0, 0, 255},    {255, 0, 255}, {255, 255, 255},
                         {128, 128, 128}, {192, 192, 192}};
  // Entry 0 is white only as a filler, because index 0 means by block.
  for (int i = 0; i < 10; ++i) p[i] = named[i];
  const double levels[5] = {255.0, 165.0, 127.0, 76.0, 38.0};
  for (int i = 10; i < 250; ++i) {
    // Each hue takes ten indexes: the tens give the hue and the last digit the shade, where k / 2
    // picks the level and an odd k halves the saturation. Index 30 has hue step 2, or 30 degrees,
    // so h = 0.5, t = 127.5 and the colour is (255, 127, 0).
    int hueStep = (i - 10) / 10;
    int k = (i - 10) % 10;
    double v = levels[k / 2];
    double s = (k % 2 == 0) ? 1.0 : 0.5;
    double h = hueStep * 15.0 / 60.0;  // sector 0..6
    int sector = static_cast<int>(std::floor(h)) % 6;
    double f = h - std::floor(h);
    double pp = v * (1.0 - s), q = v * (1.0 - s * f), t = v * (1.0 - s * (1.0 - f));
    double r = 0, g = 0, b = 0;
    switch (sector) {
      case 0:
        r = v, g = t, b = pp;
        break;
      case 1:
        r = q, g = v, b = pp;
        break;
      case 2:
        r = pp, g = v, b = t;
        break;
      case 3:
        r = pp, g = q, b = v;
        break;
      case 4:
        r = t, g = pp, b = v;
        break;
      default:
        r = v, g = pp, b = q;
        break;
    }
    // The casts drop the fraction, so 127.5 is stored as 127.
    p[i] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b)};
  }
  const std::uint8_t greys[6] = {51, 91, 132, 173, 214, 255};
  for (int i = 0; i < 6; ++i) p[250 + i] = {greys[i], greys[i], greys[i]};
  return p;
}

const std::array<Rgb, 256>& Palette() {
  static const std::array<Rgb, 256> palette = BuildPalette();
  return palette;
}

}  // namespace

std::uint32_t ZcCmEntityColor::lookUpRGB(std::uint8_t colorIndex) {
  const Rgb& c = Palette()[colorIndex];
  return c.r | (static_cast<std::uint32_t>(c.g) << 8) | (static_cast<std::uint32_t>(c.b) << 16);
}
std::uint8_t ZcCmEntityColor::lookUpRed(std::uint8_t colorIndex) {
  return Palette()[colorIndex].r;
}
std::uint8_t ZcCmEntityColor::lookUpGreen(std::uint8_t colorIndex) {
  return Palette()[colorIndex].g;
}
std::uint8_t ZcCmEntityColor::lookUpBlue(std::uint8_t colorIndex) {
  return Palette()[colorIndex].b;
}

std::uint8_t ZcCmEntityColor::lookUpACI(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Starts at 1 so that by block is never returned.
  int best = 1;
  long bestDistance = -1;
  for (int i = 1; i < 256; ++i) {
    const Rgb& c = Palette()[i];
    long dr = c.r - red, dg = c.g - green, db = c.b - blue;
    long d = dr * dr + dg * dg + db * db;
    // A strict comparison keeps the lowest index on a tie: pure white gives 7, not 255, and pure
    // red gives 1, not 10. The negative start value lets the first entry in.
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

std::uint16_t ZcCmColor::colorIndex() const {
  // setByLayer, setByBlock and setRGB leave index_ alone, so it counts only for a palette colour.
  switch (method_) {
    case ZcCmEntityColor::kByLayer:
      return ZcCmEntityColor::kACIbyLayer;
    case ZcCmEntityColor::kByBlock:
      return ZcCmEntityColor::kACIbyBlock;
    case ZcCmEntityColor::kByColor:
      return ZcCmEntityColor::lookUpACI(red_, green_, blue_);
    default:
      return index_;
  }
}

bool ZcCmColor::setColorIndex(std::uint16_t index) {
  if (index > 256) return false;
  if (index == ZcCmEntityColor::kACIbyLayer) {
    method_ = ZcCmEntityColor::kByLayer;
  } else if (index == ZcCmEntityColor::kACIbyBlock) {
    method_ = ZcCmEntityColor::kByBlock;
  } else {
    method_ = ZcCmEntityColor::kByACI;
  }
  index_ = index;
  return true;
}

void ZcCmColor::setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  method_ = ZcCmEntityColor::kByColor;
  red_ = red;
  green_ = green;
  blue_ = blue;
}

std::uint8_t ZcCmColor::red() const {
  if (method_ == ZcCmEntityColor::kByColor) return red_;
  // The narrowing cast loses nothing: kByACI is set only by setColorIndex, for indexes 1 to 255.
  return method_ == ZcCmEntityColor::kByACI
             ? ZcCmEntityColor::lookUpRed(static_cast<std::uint8_t>(index_))
             : 255;
}
std::uint8_t ZcCmColor::green() const {
  if (method_ == ZcCmEntityColor::kByColor) return green_;
  return method_ == ZcCmEntityColor::kByACI
             ? ZcCmEntityColor::lookUpGreen(static_cast<std::uint8_t>(index_))
             : 255;
}
std::uint8_t ZcCmColor::blue() const {
  if (method_ == ZcCmEntityColor::kByColor) return blue_;
  return method_ == ZcCmEntityColor::kByACI
             ? ZcCmEntityColor::lookUpBlue(static_cast<std::uint8_t>(index_))
             : 255;
}
