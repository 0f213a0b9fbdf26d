/*
 * Implements the geometry types' operations that are not inline: directions, unit vectors, affine
 * matrices and the growing of boxes. The matrix factories start from the default identity and
 * combine through operator*, whose right factor acts first. Points and vectors go through separate
 * apply overloads, since only points take the translation.
 */
#include "platform/host/geometry.h"

#include <algorithm>

const ZcGeVector3d ZcGeVector3d::kXAxis{1, 0, 0};
const ZcGeVector3d ZcGeVector3d::kYAxis{0, 1, 0};
const ZcGeVector3d ZcGeVector3d::kZAxis{0, 0, 1};
const ZcGePoint3d ZcGePoint3d::kOrigin{0, 0, 0};

double ZcGeVector2d::angle() const {
  double a = std::atan2(y, x);
  // atan2 gives negative angles below the x axis; adding 8 * atan(1), which is 2*pi, turns -pi/2
  // for (0, -1) into 3*pi/2.
  if (a < 0) a += 8.0 * std::atan(1.0);
  return a;
}

ZcGeVector2d ZcGeVector2d::normal() const {
  double l = length();
  return l > 0 ? ZcGeVector2d(x / l, y / l) : ZcGeVector2d();
}

ZcGeVector3d ZcGeVector3d::normal() const {
  double l = length();
  return l > 0 ? ZcGeVector3d(x / l, y / l, z / l) : ZcGeVector3d();
}

ZcGePoint3d& ZcGePoint3d::transformBy(const ZcGeMatrix3d& m) {
  *this = m.apply(*this);
  return *this;
}

ZcGeMatrix3d ZcGeMatrix3d::translation(const ZcGeVector3d& v) {
  ZcGeMatrix3d m;
  m.entry[0][3] = v.x;
  m.entry[1][3] = v.y;
  m.entry[2][3] = v.z;
  return m;
}

ZcGeMatrix3d ZcGeMatrix3d::rotation(double angle, const ZcGeVector3d& axis,
                                    const ZcGePoint3d& center) {
  ZcGeVector3d u = axis.normal();
  double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  ZcGeMatrix3d r;
  r.entry[0][0] = t * u.x * u.x + c;
  r.entry[0][1] = t * u.x * u.y - s * u.z;
  r.entry[0][2] = t * u.x * u.z + s * u.y;
  r.entry[1][0] = t * u.x * u.y + s * u.z;
  r.entry[1][1] = t * u.y * u.y + c;
  r.entry[1][2] = t * u.y * u.z - s * u.x;
  r.entry[2][0] = t * u.x * u.z - s * u.y;
  r.entry[2][1] = t * u.y * u.z + s * u.x;
  r.entry[2][2] = t * u.z * u.z + c;
  ZcGeVector3d toCenter = center - ZcGePoint3d::kOrigin;
  // Read from right to left: move the center to the origin, turn, move back. A quarter turn about
  // Z through (1,1,0) takes (2,1,0) to (1,0,0), (0,1,0) and then (1,2,0).
  return translation(toCenter) * r * translation(-toCenter);
}

ZcGeMatrix3d ZcGeMatrix3d::scaling(double factor, const ZcGePoint3d& center) {
  ZcGeMatrix3d m;
  // The last diagonal entry stays 1, so the matrix remains affine.
  for (int i = 0; i < 3; ++i) m.entry[i][i] = factor;
  ZcGeVector3d toCenter = center - ZcGePoint3d::kOrigin;
  return translation(toCenter) * m * translation(-toCenter);
}

ZcGeMatrix3d ZcGeMatrix3d::operator*(const ZcGeMatrix3d& m) const {
  ZcGeMatrix3d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += entry[i][k] * m.entry[k][j];
      r.entry[i][j] = sum;
    }
  return r;
}

ZcGePoint3d ZcGeMatrix3d::apply(const ZcGePoint3d& p) const {
  // The point's fourth coordinate is taken as 1 and the bottom row is not read, so there is no
  // perspective division.
  return {entry[0][0] * p.x + entry[0][1] * p.y + entry[0][2] * p.z + entry[0][3],
          entry[1][0] * p.x + entry[1][1] * p.y + entry[1][2] * p.z + entry[1][3],
          entry[2][0] * p.x + entry[2][1] * p.y + entry[2][2] * p.z + entry[2][3]};
}

ZcGeVector3d ZcGeMatrix3d::apply(const ZcGeVector3d& v) const {
  return {entry[0][0] * v.x + entry[0][1] * v.y + entry[0][2] * v.z,
          entry[1][0] * v.x + entry[1][1] * v.y + entry[1][2] * v.z,
          entry[2][0] * v.x + entry[2][1] * v.y + entry[2][2] * v.z};
}

void ZcDbExtents::set(const ZcGePoint3d& a, const ZcGePoint3d& b) {
  min_ = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
  max_ = {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
  empty_ = false;
}

void ZcDbExtents::addExt(const ZcDbExtents& e) {
  // An empty box still holds zero corners; without this return they would stretch the target to
  // the origin.
  if (e.empty_) return;
  addPoint(e.min_);
  addPoint(e.max_);
}
