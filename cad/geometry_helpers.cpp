#include "cad/geometry_helpers.h"

#include <cmath>

double Pi() {
  return 4.0 * std::atan(1.0);
}

double DegToRad(double degrees) {
  return Pi() * (degrees / 180.0);
}

double PlanarAngle(const ZcGePoint3d& from, const ZcGePoint3d& to) {
  ads_point a = {from.x, from.y, 0.0};
  ads_point b = {to.x, to.y, 0.0};
  return zcutAngle(a, b);
}

double PlanarAngle2d(const ZcGePoint2d& from, const ZcGePoint2d& to) {
  ads_point a = {from.x, from.y, 0.0};
  ads_point b = {to.x, to.y, 0.0};
  return zcutAngle(a, b);
}

namespace {

// The bulge from the two angles about the centre: the clockwise sweep a1 - a0
// when a1 < a0, else the same arc counted the other way round a full turn,
// which has the same tangent of a quarter.
double BulgeFromAngles(double a0, double a1) {
  const double sweep = a1 < a0 ? a1 - a0 : 2.0 * Pi() - a0 + a1;
  return std::tan(sweep / 4.0);
}

// Distances below this count as exactly 0, so that a point on the line is on
// it despite rounding.
constexpr double kLineTolerance = 0.00001;

// The distance |axis x offset| / |axis| of a point from a line, given the
// length of the line's direction vector and the length of its cross product
// with the point's offset from the line. Unlike the law of cosines over the
// triangle's sides, this stays accurate close to the line, where the sides
// cancel and a small distance would come out as 0.
double DistanceFromAxis(double axisLength, double cross) {
  const double distance = std::fabs(cross) / axisLength;
  return distance < kLineTolerance ? 0.0 : distance;
}

}  // namespace

double BulgeFromArc(const ZcGePoint3d& first, const ZcGePoint3d& second,
                    const ZcGePoint3d& center) {
  return BulgeFromAngles(PlanarAngle(center, first), PlanarAngle(center, second));
}

double BulgeFromArc2d(const ZcGePoint2d& first, const ZcGePoint2d& second,
                      const ZcGePoint2d& center) {
  return BulgeFromAngles(PlanarAngle2d(center, first), PlanarAngle2d(center, second));
}

double ArcRadiusFromBulge2d(const ZcGePoint2d& start, const ZcGePoint2d& end, double bulge) {
  const double h = start.distanceTo(end) / 2.0;
  const double s = std::fabs(bulge) * h;
  if (s == 0.0) return 0.0;
  const double radius = (h * h + s * s) / (2.0 * s);
  return std::isfinite(radius) ? radius : 0.0;
}

ZcGePoint2d ArcCenterFromBulge2d(const ZcGePoint2d& start, const ZcGePoint2d& end, double bulge) {
  const double radius = ArcRadiusFromBulge2d(start, end, bulge);
  if (radius == 0.0) return start;
  const double theta = 4.0 * std::atan(std::fabs(bulge));
  const double delta = (Pi() - theta) / 2.0;
  const double chord = PlanarAngle2d(start, end);
  const double alpha = bulge > 0 ? chord + delta : chord - delta;
  return start + ZcGeVector2d(std::cos(alpha), std::sin(alpha)) * radius;
}

ZcGeVector3d VectorBetween(const ZcGePoint3d& from, const ZcGePoint3d& to) {
  return to - from;
}

ZcGeVector3d UnitVectorBetween(const ZcGePoint3d& from, const ZcGePoint3d& to) {
  const ZcGeVector3d v = VectorBetween(from, to);
  const double length = v.length();
  if (length == 0.0) return ZcGeVector3d();
  return v / length;
}

ZcGePoint3d PointAlong(const ZcGePoint3d& from, const ZcGePoint3d& to, double distance) {
  if (distance == 0.0) return from;
  return from + UnitVectorBetween(from, to) * distance;
}

double DistanceToLine(const ZcGePoint3d& p, const ZcGePoint3d& a, const ZcGePoint3d& b) {
  const ZcGeVector3d axis = b - a;
  const double length = axis.length();
  if (length == 0.0) return p.distanceTo(a);
  return DistanceFromAxis(length, axis.crossProduct(p - a).length());
}

double DistanceToLine2d(const ZcGePoint2d& p, const ZcGePoint2d& a, const ZcGePoint2d& b) {
  const ZcGeVector2d axis = b - a;
  const double length = axis.length();
  if (length == 0.0) return p.distanceTo(a);
  const ZcGeVector2d offset = p - a;
  return DistanceFromAxis(length, axis.x * offset.y - axis.y * offset.x);
}

ZcGePoint3d PerpendicularFoot(const ZcGePoint3d& p, const ZcGePoint3d& a, const ZcGePoint3d& b) {
  const ZcGeVector3d axis = UnitVectorBetween(a, b);
  if (axis == ZcGeVector3d()) return a;
  // The signed projection puts the foot behind A for points behind A, with no
  // guess of the side from distances (which fails for points near the line).
  return a + axis * axis.dotProduct(p - a);
}

bool IsPointOnSegment2d(const ZcGePoint2d& p, const ZcGePoint2d& start, const ZcGePoint2d& end,
                        double bulge) {
  if (bulge == 0.0) {
    const double length = start.distanceTo(end);
    return DistanceToLine2d(p, start, end) < 0.0001 && p.distanceTo(start) < length &&
           p.distanceTo(end) <= length;
  }
  const double radius = ArcRadiusFromBulge2d(start, end, bulge);
  const ZcGePoint2d center = ArcCenterFromBulge2d(start, end, bulge);
  return std::fabs(center.distanceTo(p) - radius) < 0.001;
}

double SnapToStep(double value, double step, bool up) {
  if (step == 0.0 || !std::isfinite(step)) return value;
  const double q = value / step;
  return step * (up ? std::ceil(q) : std::floor(q));
}

double Remainder(double value, double step) {
  if (step == 0.0) return value;
  const double q = value / step;
  if (!std::isfinite(q)) return value;
  // Truncating as a real equals the 32-bit truncation inside its range and
  // stays defined beyond it.
  return value - step * std::trunc(q);
}

double IntPower(double base, int exponent) {
  // The magnitude as unsigned, so that the most negative int has one too.
  unsigned int n =
      exponent < 0 ? 0u - static_cast<unsigned int>(exponent) : static_cast<unsigned int>(exponent);
  double result = 1.0;
  double square = base;
  while (n != 0) {
    if (n & 1u) result *= square;
    n >>= 1;
    if (n != 0) square *= square;
  }
  return exponent < 0 ? 1.0 / result : result;
}

Box PointListExtents(const PointList& points) {
  Box box;
  for (const ZcGePoint3d& p : points) box.addPoint(p);
  return box;
}

ZcGePoint3d PointBelowMidpoint(const ZcGePoint3d& a, const ZcGePoint3d& b) {
  return ZcGePoint3d(a.x + (b.x - a.x) / 2.0, a.y - 2.0, 0.0);
}
