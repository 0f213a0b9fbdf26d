// Single-line text (ZcDbText, entities.h).
#include <cmath>
#include <numbers>

#include "platform/host/curve_math.h"
#include "platform/host/entities.h"
#include "platform/host/host_state.h"
#include "platform/host/store.h"
#include "platform/host/tables.h"

using namespace zchost::detail;

ZCRX_DEFINE_MEMBERS(ZcDbText, ZcDbEntity, "TEXT")

namespace {

// Code points of UTF-8 text.
std::size_t CodePoints(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

ZcDbText::ZcDbText() {
  double size = WorkingDb()->textsize();
  if (std::isfinite(size) && size > 0) height_ = size;
}

Zcad::ErrorStatus ZcDbText::setTextString(const std::string& text) {
  if (Zcad::ErrorStatus es = setField(text_, text); es != Zcad::eOk) return es;
  characters_ = CodePoints(text_);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbText::setPosition(const ZcGePoint3d& point) {
  return setField(position_, point, point.isFinite());
}

Zcad::ErrorStatus ZcDbText::setAlignmentPoint(const ZcGePoint3d& point) {
  return setField(alignment_, point, point.isFinite());
}

Zcad::ErrorStatus ZcDbText::setHeight(double height) {
  return setField(height_, height, std::isfinite(height) && height > 0);
}

Zcad::ErrorStatus ZcDbText::setRotation(double angle) {
  return setField(rotation_, angle, std::isfinite(angle));
}

Zcad::ErrorStatus ZcDbText::setWidthFactor(double factor) {
  return setField(widthFactor_, factor, std::isfinite(factor) && factor > 0);
}

Zcad::ErrorStatus ZcDbText::setOblique(double angle) {
  return setField(oblique_, angle, std::fabs(angle) < 85.0 * std::numbers::pi / 180.0);
}

Zcad::ErrorStatus ZcDbText::setHorizontalMode(TextHorzMode mode) {
  return setField(horizontal_, mode, mode >= kTextLeft && mode <= kTextFit);
}

Zcad::ErrorStatus ZcDbText::setVerticalMode(TextVertMode mode) {
  return setField(vertical_, mode, mode >= kTextBase && mode <= kTextTop);
}

Zcad::ErrorStatus ZcDbText::mirrorInX(bool mirror) {
  return setField(mirroredX_, mirror);
}

Zcad::ErrorStatus ZcDbText::mirrorInY(bool mirror) {
  return setField(mirroredY_, mirror);
}

Zcad::ErrorStatus ZcDbText::setTextStyle(const ZcDbObjectId& style) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (!style.isValid() || PeekAs<ZcDbTextStyleTableRecord>(style) == nullptr)
    return Zcad::eInvalidInput;
  textStyle_ = style;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbText::setNormal(const ZcGeVector3d& normal) {
  double z = 0;
  return setField(normalZ_, NormalZ(normal, z) ? z : normalZ_, NormalZ(normal, z));
}

ZcGeVector3d ZcDbText::direction() const {
  if (betweenPoints()) {
    const ZcGeVector3d d = alignment_ - position_;
    const double l = std::hypot(d.x, d.y);
    if (l > 0) return {d.x / l, d.y / l, 0.0};
  }
  return {std::cos(rotation_), std::sin(rotation_), 0.0};
}

double ZcDbText::length() const {
  if (betweenPoints()) {
    const double l = std::hypot(alignment_.x - position_.x, alignment_.y - position_.y);
    if (l > 0) return l;
  }
  return static_cast<double>(characters_) * ZcDbMText::kCharAdvance * height_ * widthFactor_;
}

double ZcDbText::drawnHeight() const {
  if (horizontal_ != kTextAlign || characters_ == 0) return height_;
  const double natural = static_cast<double>(characters_) * ZcDbMText::kCharAdvance * widthFactor_;
  const double h = length() / natural;
  return h > 0 && std::isfinite(h) ? h : height_;
}

ZcGePoint3d ZcDbText::baselineStart() const {
  if (betweenPoints() || (horizontal_ == kTextLeft && vertical_ == kTextBase)) return position_;
  const ZcGeVector3d d = direction();
  // Up is the normal crossed with the direction.
  const ZcGeVector3d up(-d.y * normalZ_, d.x * normalZ_, 0.0);
  const double along = horizontal_ == kTextLeft ? 0.0 : horizontal_ == kTextRight ? 1.0 : 0.5;
  const double rise = horizontal_ == kTextMid || vertical_ == kTextVertMid ? 0.5
                      : vertical_ == kTextTop                              ? 1.0
                                                                           : 0.0;
  return alignment_ - d * (along * length()) - up * (rise * height_);
}

void ZcDbText::corners(ZcGePoint3d out[4]) const {
  const ZcGeVector3d d = direction();
  const ZcGeVector3d up(-d.y * normalZ_, d.x * normalZ_, 0.0);
  const ZcGePoint3d start = baselineStart();
  out[0] = start;
  out[1] = start + d * length();
  out[2] = out[1] + up * drawnHeight();
  out[3] = start + up * drawnHeight();
}

void ZcDbText::getBoundingPoints(ZcGePoint3dArray& corners) const {
  ZcGePoint3d out[4];
  this->corners(out);
  corners.removeAll();
  for (const ZcGePoint3d& p : out) corners.append(p);
}

Zcad::ErrorStatus ZcDbText::transformBy(const ZcGeMatrix3d& matrix) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  double angle, scale;
  bool mirror;
  if (Zcad::ErrorStatus es = PlanarTransform(matrix, angle, scale, mirror); es != Zcad::eOk)
    return es;
  const ZcGePoint3d p = matrix.apply(position_), a = matrix.apply(alignment_);
  if (!p.isFinite() || !a.isFinite() || !std::isfinite(height_ * scale)) return Zcad::eInvalidInput;
  const double normal = TransformedNormalZ(matrix, normalZ_);
  if (normal != normalZ_) {
    const ZcGeVector3d d = matrix.apply(direction());
    rotation_ = NormalizeAngle(std::atan2(d.y, d.x));
    normalZ_ = normal;
  } else {
    rotation_ = NormalizeAngle(rotation_ + angle);
  }
  position_ = p;
  alignment_ = a;
  height_ *= scale;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbText::getGeomExtents(ZcDbExtents& extents) const {
  ZcGePoint3d corners[4];
  this->corners(corners);
  extents = BoxExtents(corners);
  return Zcad::eOk;
}

void ZcDbText::getPathPieces(std::vector<PathPiece>& pieces) const {
  ZcGePoint3d corners[4];
  this->corners(corners);
  BoxPieces(corners, pieces);
}

// A text is hit anywhere inside its box.
double ZcDbText::distanceTo2d(const ZcGePoint3d& point) const {
  ZcGePoint3d corners[4];
  this->corners(corners);
  return InBox(corners, point) ? 0.0 : ZcDbEntity::distanceTo2d(point);
}
