// Colours: the 256-entry colour index palette of the host and the colour
// value of an entity (by layer, by block, an index, or true colour).
#ifndef RIRUDIR_PLATFORM_HOST_COLOR_H_
#define RIRUDIR_PLATFORM_HOST_COLOR_H_

#include <cstdint>

class ZcCmEntityColor {
 public:
  enum ColorMethod {
    kByLayer = 0xC0,
    kByBlock = 0xC1,
    kByColor = 0xC2,
    kByACI = 0xC3,
    kNone = 0xC8
  };
  // Index 0 is by block, 256 by layer, 1..255 the palette.
  static constexpr std::uint16_t kACIbyBlock = 0;
  static constexpr std::uint16_t kACIbyLayer = 256;
  // RGB of a palette index as red | green << 8 | blue << 16. Index 0 and 256
  // (the meta colours) and 7 give white.
  static std::uint32_t lookUpRGB(std::uint8_t colorIndex);
  static std::uint8_t lookUpRed(std::uint8_t colorIndex);
  static std::uint8_t lookUpGreen(std::uint8_t colorIndex);
  static std::uint8_t lookUpBlue(std::uint8_t colorIndex);
  // The palette index whose colour is nearest (1..255).
  static std::uint8_t lookUpACI(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
};

class ZcCmColor {
 public:
  ZcCmColor() = default;  // by layer
  ZcCmEntityColor::ColorMethod colorMethod() const { return method_; }
  bool isByLayer() const { return method_ == ZcCmEntityColor::kByLayer; }
  bool isByBlock() const { return method_ == ZcCmEntityColor::kByBlock; }
  bool isByACI() const { return method_ == ZcCmEntityColor::kByACI; }
  bool isByColor() const { return method_ == ZcCmEntityColor::kByColor; }
  // 0 by block, 256 by layer, 1..255 palette; a true colour gives its
  // nearest palette index.
  std::uint16_t colorIndex() const;
  // Index 0 makes the colour by block, 256 by layer, 1..255 a palette
  // colour; any other index is refused (returns false, colour unchanged).
  bool setColorIndex(std::uint16_t index);
  void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  void setByLayer() { method_ = ZcCmEntityColor::kByLayer; }
  void setByBlock() { method_ = ZcCmEntityColor::kByBlock; }
  // The colour's RGB; a palette colour gives the palette's, the meta colours
  // white.
  std::uint8_t red() const;
  std::uint8_t green() const;
  std::uint8_t blue() const;
  bool operator==(const ZcCmColor&) const = default;

 private:
  ZcCmEntityColor::ColorMethod method_ = ZcCmEntityColor::kByLayer;
  std::uint16_t index_ = 256;
  std::uint8_t red_ = 255, green_ = 255, blue_ = 255;
};

#endif  // RIRUDIR_PLATFORM_HOST_COLOR_H_
