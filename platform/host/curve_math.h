// Host internals: exact planar geometry of straight and circular pieces, the
// common ground of every curve's closest point, intersections, extents and
// area. A piece runs from `a` to `b`; a non-zero bulge makes it the circular
// arc whose included angle is 4*atan(bulge), counter-clockwise for a
// positive bulge. A full circle is a piece of its own.
#ifndef RIRUDIR_PLATFORM_HOST_CURVE_MATH_H_
#define RIRUDIR_PLATFORM_HOST_CURVE_MATH_H_

#include <vector>

#include "platform/host/geometry.h"

namespace zchost::detail {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGeomTol = 1e-9;

struct Piece {
  ZcGePoint2d a, b;
  double bulge = 0.0;
  bool fullCircle = false;  // then `center` and `radius` hold the circle
  ZcGePoint2d center;
  double radius = 0.0;
  // Extension beyond the ends (a straight piece as a ray or an infinite
  // line; an arc extends to its whole circle when either is set).
  bool extendStart = false, extendEnd = false;
};

Piece LinePiece(const ZcGePoint2d& a, const ZcGePoint2d& b);
Piece BulgePiece(const ZcGePoint2d& a, const ZcGePoint2d& b, double bulge);
Piece CirclePiece(const ZcGePoint2d& center, double radius);
// An arc given by centre, radius and counter-clockwise angles.
Piece ArcPiece(const ZcGePoint2d& center, double radius, double startAngle, double endAngle);

bool IsArc(const Piece& p);
// Centre, radius, start angle and signed sweep of an arc piece.
void ArcData(const Piece& p, ZcGePoint2d& center, double& radius, double& start, double& sweep);

// The nearest point of the piece to `q` (honouring the extension flags).
ZcGePoint2d ClosestPoint(const Piece& p, const ZcGePoint2d& q);
// Where two pieces meet, each within its extent (or extensions).
void Intersect(const Piece& p, const Piece& q, std::vector<ZcGePoint2d>& out);
// Adds the piece's bounding box to `box` (z = `z`).
void AddPieceExtents(const Piece& p, double z, ZcDbExtents& box);
// The signed area between the chord a-b and the arc (0 for straight
// pieces): positive for a positive bulge.
double SegmentArea(const Piece& p);
// Signed area of a closed chain of pieces (counter-clockwise positive).
double ChainArea(const std::vector<Piece>& chain);
// The point at angle `angle` on the circle.
ZcGePoint2d OnCircle(const ZcGePoint2d& c, double r, double angle);
// Angle normalised to [0, 2*pi).
double NormalizeAngle(double a);

}  // namespace zchost::detail

#endif  // RIRUDIR_PLATFORM_HOST_CURVE_MATH_H_
