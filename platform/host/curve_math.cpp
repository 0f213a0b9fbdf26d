/*
 * Computes closest points, intersections, extents and areas for straight and circular pieces. Arcs
 * are stored as two ends and a bulge, and ArcData derives centre, radius, start angle and sweep
 * whenever they are needed. Intersections are found on the unbounded lines and full circles first,
 * then kept only where they lie on both pieces.
 */
#include "platform/host/curve_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zchost::detail {

namespace {

double Cross(const ZcGeVector2d& u, const ZcGeVector2d& v) {
  return u.x * v.y - u.y * v.x;
}

// True when `angle` lies on the arc swept from `start` by `sweep`.
bool AngleOnArc(double angle, double start, double sweep) {
  const double tol = 1e-9;
  // Measures in the direction of the sweep. With start 0 and sweep -pi/2, the angle 3*pi/2 gives
  // pi/2 and is on the arc.
  double rel = sweep >= 0 ? NormalizeAngle(angle - start) : NormalizeAngle(start - angle);
  double span = std::fabs(sweep);
  // The second test accepts an angle a hair before the start, which normalises to nearly a full
  // turn.
  return rel <= span + tol || rel >= 2 * kPi - tol;
}

// Parameter range allowed on a straight piece a + t (b - a).
void LineRange(const Piece& p, double& lo, double& hi) {
  const double inf = std::numeric_limits<double>::infinity();
  lo = p.extendStart ? -inf : 0.0;
  hi = p.extendEnd ? inf : 1.0;
}

// Checks only the extent along the piece. Apart from the zero-length case, `q` must already lie on
// the piece's line or circle.
bool OnPiece(const Piece& p, const ZcGePoint2d& q) {
  if (p.fullCircle) return true;
  if (IsArc(p)) {
    if (p.extendStart || p.extendEnd) return true;
    ZcGePoint2d c;
    double r, s, w;
    ArcData(p, c, r, s, w);
    return AngleOnArc((q - c).angle(), s, w);
  }
  ZcGeVector2d d = p.b - p.a;
  double len2 = d.dotProduct(d);
  if (len2 == 0) return q.distanceTo(p.a) <= kGeomTol;
  double t = (q - p.a).dotProduct(d) / len2;
  double lo, hi;
  LineRange(p, lo, hi);
  // The parameter t is a fraction of the length, so dividing by the length turns the tolerance
  // into a distance of about 1e-9.
  double tol = 1e-9 / std::sqrt(len2) + 1e-12;
  return t >= lo - tol && t <= hi + tol;
}

void CircleOf(const Piece& p, ZcGePoint2d& c, double& r) {
  if (p.fullCircle) {
    c = p.center;
    r = p.radius;
    return;
  }
  double s, w;
  ArcData(p, c, r, s, w);
}

void LineCircle(const ZcGePoint2d& a, const ZcGePoint2d& b, const ZcGePoint2d& c, double r,
                std::vector<ZcGePoint2d>& out) {
  ZcGeVector2d d = b - a;
  double len2 = d.dotProduct(d);
  if (len2 == 0) return;
  ZcGeVector2d f = a - c;
  // Finds the foot of the perpendicular from the centre; h2 is the squared half chord. For radius
  // 5 and a line at distance 3, h2 = 25 - 9 = 16, so the points lie 4 either side of the foot.
  double t0 = -f.dotProduct(d) / len2;
  ZcGePoint2d foot = a + d * t0;
  double h2 = r * r - (foot - c).dotProduct(foot - c);
  double rel = 1e-12 * r * r;
  if (h2 < -rel) return;
  // Within rounding of tangency, one point is reported instead of two nearly equal ones.
  if (h2 <= rel) {
    out.push_back(foot);
    return;
  }
  ZcGeVector2d off = d * (std::sqrt(h2 / len2));
  out.push_back(foot - off);
  out.push_back(foot + off);
}

void CircleCircle(const ZcGePoint2d& c1, double r1, const ZcGePoint2d& c2, double r2,
                  std::vector<ZcGePoint2d>& out) {
  ZcGeVector2d d = c2 - c1;
  double dist = d.length();
  // Concentric circles give no points, even when they coincide.
  if (dist == 0) return;
  if (dist > r1 + r2 + kGeomTol || dist < std::fabs(r1 - r2) - kGeomTol) return;
  // Distance from c1 to the common chord along the line of centres. Two circles of radius 5 with
  // centres 6 apart give a = 3 and h = 4.
  double a = (r1 * r1 - r2 * r2 + dist * dist) / (2 * dist);
  double h2 = r1 * r1 - a * a;
  ZcGePoint2d m = c1 + d * (a / dist);
  // Also catches an h2 pushed slightly below zero by the distance tolerance, before the square
  // root.
  if (h2 <= 1e-12 * r1 * r1) {
    out.push_back(m);
    return;
  }
  double h = std::sqrt(h2);
  ZcGeVector2d n(-d.y / dist, d.x / dist);
  out.push_back(m + n * h);
  out.push_back(m - n * h);
}

}  // namespace

double NormalizeAngle(double a) {
  double t = std::fmod(a, 2 * kPi);
  if (t < 0) t += 2 * kPi;
  // Adding 2*pi to a tiny negative angle can round to exactly 2*pi, which must become 0 to stay in
  // the half-open range.
  return t >= 2 * kPi ? 0.0 : t;
}

ZcGePoint2d OnCircle(const ZcGePoint2d& c, double r, double angle) {
  return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
}

Piece LinePiece(const ZcGePoint2d& a, const ZcGePoint2d& b) {
  Piece p;
  p.a = a;
  p.b = b;
  return p;
}

Piece BulgePiece(const ZcGePoint2d& a, const ZcGePoint2d& b, double bulge) {
  Piece p;
  p.a = a;
  p.b = b;
  // Equal ends have no chord, and ArcData would divide by its zero length, so the piece becomes
  // straight.
  p.bulge = a == b ? 0.0 : bulge;
  return p;
}

Piece CirclePiece(const ZcGePoint2d& center, double radius) {
  Piece p;
  p.fullCircle = true;
  p.center = center;
  p.radius = radius;
  p.a = p.b = {center.x + radius, center.y};
  return p;
}

Piece ArcPiece(const ZcGePoint2d& center, double radius, double startAngle, double endAngle) {
  double sweep = NormalizeAngle(endAngle - startAngle);
  // Equal start and end angles mean a full circle, not an empty arc.
  if (sweep == 0) sweep = 2 * kPi;
  if (sweep >= 2 * kPi - 1e-15) {
    Piece p = CirclePiece(center, radius);
    // Moves the ends to the start angle, which ArcData reads back from `a`.
    p.a = p.b = OnCircle(center, radius, startAngle);
    return p;
  }
  // The inverse of 4*atan(bulge): a quarter circle has bulge tan(pi/8), about 0.414.
  return BulgePiece(OnCircle(center, radius, startAngle), OnCircle(center, radius, endAngle),
                    std::tan(sweep / 4));
}

bool IsArc(const Piece& p) {
  return p.fullCircle || p.bulge != 0.0;
}

// Needs a full circle, or a non-zero bulge with distinct ends, because it divides by both bulge
// and chord length. From (1, 0) to (0, 1) with bulge 0.414, the centre lies 0.707 left of the
// midpoint (0.5, 0.5), at the origin.
void ArcData(const Piece& p, ZcGePoint2d& center, double& radius, double& start, double& sweep) {
  if (p.fullCircle) {
    center = p.center;
    radius = p.radius;
    start = (p.a - p.center).angle();
    sweep = 2 * kPi;
    return;
  }
  sweep = 4 * std::atan(p.bulge);
  ZcGeVector2d chord = p.b - p.a;
  double c = chord.length();
  // Distance from the chord's midpoint to the centre, towards the left of
  // the chord for a counter-clockwise arc smaller than a half circle.
  double sagittaToCenter = c / 2 * (1 - p.bulge * p.bulge) / (2 * p.bulge);
  ZcGeVector2d left(-chord.y / c, chord.x / c);
  ZcGePoint2d mid(p.a.x + chord.x / 2, p.a.y + chord.y / 2);
  center = mid + left * sagittaToCenter;
  radius = center.distanceTo(p.a);
  start = (p.a - center).angle();
}

ZcGePoint2d ClosestPoint(const Piece& p, const ZcGePoint2d& q) {
  if (!IsArc(p)) {
    ZcGeVector2d d = p.b - p.a;
    double len2 = d.dotProduct(d);
    if (len2 == 0) return p.a;
    double t = (q - p.a).dotProduct(d) / len2;
    double lo, hi;
    LineRange(p, lo, hi);
    t = std::clamp(t, lo, hi);
    return p.a + d * t;
  }
  ZcGePoint2d c;
  double r, s, w;
  ArcData(p, c, r, s, w);
  ZcGeVector2d v = q - c;
  // From the centre all points of the circle are equally near, so the start angle is chosen.
  double angle = v.length() > 0 ? v.angle() : s;
  if (p.fullCircle || p.extendStart || p.extendEnd || AngleOnArc(angle, s, w))
    return OnCircle(c, r, angle);
  return q.distanceTo(p.a) <= q.distanceTo(p.b) ? p.a : p.b;
}

// Appends to `out` without clearing it.
void Intersect(const Piece& p, const Piece& q, std::vector<ZcGePoint2d>& out) {
  std::vector<ZcGePoint2d> candidates;
  bool pArc = IsArc(p), qArc = IsArc(q);
  if (!pArc && !qArc) {
    ZcGeVector2d d1 = p.b - p.a, d2 = q.b - q.a;
    double den = Cross(d1, d2);
    // The cross product scales with both lengths, so this bounds the sine of the angle between the
    // lines. Overlapping collinear pieces give no point.
    if (std::fabs(den) <= 1e-15 * d1.length() * d2.length() || d1.length() == 0 || d2.length() == 0)
      return;  // parallel or degenerate: no single point
    // For (0,0)-(2,0) and (1,-1)-(1,1), t = 2 / 4 = 0.5, which gives (1, 0).
    double t = Cross(q.a - p.a, d2) / den;
    candidates.push_back(p.a + d1 * t);
  } else if (pArc && qArc) {
    ZcGePoint2d c1, c2;
    double r1, r2;
    CircleOf(p, c1, r1);
    CircleOf(q, c2, r2);
    CircleCircle(c1, r1, c2, r2, candidates);
  } else {
    const Piece& line = pArc ? q : p;
    const Piece& arc = pArc ? p : q;
    ZcGePoint2d c;
    double r;
    CircleOf(arc, c, r);
    LineCircle(line.a, line.b, c, r, candidates);
  }
  for (const ZcGePoint2d& x : candidates)
    if (OnPiece(p, x) && OnPiece(q, x)) out.push_back(x);
}

void AddPieceExtents(const Piece& p, double z, ZcDbExtents& box) {
  box.addPoint({p.a.x, p.a.y, z});
  box.addPoint({p.b.x, p.b.y, z});
  if (!IsArc(p)) return;
  ZcGePoint2d c;
  double r, s, w;
  ArcData(p, c, r, s, w);
  // Between its ends an arc can reach an extreme x or y only at a multiple of 90 degrees.
  for (int k = 0; k < 4; ++k) {
    double angle = k * kPi / 2;
    if (p.fullCircle || AngleOnArc(angle, s, w)) {
      ZcGePoint2d e = OnCircle(c, r, angle);
      box.addPoint({e.x, e.y, z});
    }
  }
}

double SegmentArea(const Piece& p) {
  if (p.fullCircle) return kPi * p.radius * p.radius;
  if (p.bulge == 0.0) return 0.0;
  ZcGePoint2d c;
  double r, s, w;
  ArcData(p, c, r, s, w);
  double theta = std::fabs(w);
  // Sector minus triangle; past a half circle the sine is negative and the triangle is added. A
  // half circle of radius 1 gives pi/2.
  double area = r * r / 2 * (theta - std::sin(theta));
  return p.bulge > 0 ? area : -area;
}

double ChainArea(const std::vector<Piece>& chain) {
  double area = 0.0;
  for (const Piece& p : chain) {
    if (p.fullCircle) {
      area += SegmentArea(p);
      continue;
    }
    // Shoelace term for the chord plus the arc's bulging part. The sum is an area only if each
    // piece starts where the previous one ends and the last returns to the first.
    area += (p.a.x * p.b.y - p.b.x * p.a.y) / 2 + SegmentArea(p);
  }
  return area;
}

}  // namespace zchost::detail
