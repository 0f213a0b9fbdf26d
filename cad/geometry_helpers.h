// Pure geometry helpers of the CAD access layer: angles, arcs given by
// bulge, distances to lines, perpendicular feet and snapping to a step.
// Angles are radians, counter-clockwise from the positive X axis. None of
// these functions keeps state or touches the drawing.
//
// Degenerate input gives a finite, documented result instead of a NaN, so
// that no later loop or extents box is fed a non-finite value.
#ifndef RIRUDIR_CAD_GEOMETRY_HELPERS_H_
#define RIRUDIR_CAD_GEOMETRY_HELPERS_H_

#include "cad/types.h"

// 4 * atan(1).
double Pi();

// Degrees to radians: Pi() * (degrees / 180).
double DegToRad(double degrees);

// Angle of the direction from -> to in the XY plane (z ignored), in [0, 2*pi).
// Coincident points give 0.
double PlanarAngle(const ZcGePoint3d& from, const ZcGePoint3d& to);
double PlanarAngle2d(const ZcGePoint2d& from, const ZcGePoint2d& to);

// Bulge of the clockwise arc from `first` to `second` about `center`
// (negative); negate it for the counter-clockwise arc from `second` to
// `first`. Equal angles give tan(pi/2), a full turn.
double BulgeFromArc(const ZcGePoint3d& first, const ZcGePoint3d& second, const ZcGePoint3d& center);
double BulgeFromArc2d(const ZcGePoint2d& first, const ZcGePoint2d& second,
                      const ZcGePoint2d& center);

// Radius and centre of the arc segment from `start` to `end` with bulge `b`.
// REQUIRES: b != 0 and start != end. A zero bulge or coincident ends give
// radius 0 and the start point as centre.
double ArcRadiusFromBulge2d(const ZcGePoint2d& start, const ZcGePoint2d& end, double bulge);
ZcGePoint2d ArcCenterFromBulge2d(const ZcGePoint2d& start, const ZcGePoint2d& end, double bulge);

// to - from.
ZcGeVector3d VectorBetween(const ZcGePoint3d& from, const ZcGePoint3d& to);
// (to - from) / |to - from|; coincident points give the zero vector.
ZcGeVector3d UnitVectorBetween(const ZcGePoint3d& from, const ZcGePoint3d& to);

// The point `distance` away from `from` towards `to` (away from `to` when
// negative). A distance of exactly 0, or coincident points, give `from`.
ZcGePoint3d PointAlong(const ZcGePoint3d& from, const ZcGePoint3d& to, double distance);

// Distance of `p` from the unbounded line through a and b; below 0.00001 it is
// reported as exactly 0, so a point on the line gives 0 despite rounding.
// Coincident a and b give the distance from a.
double DistanceToLine(const ZcGePoint3d& p, const ZcGePoint3d& a, const ZcGePoint3d& b);
double DistanceToLine2d(const ZcGePoint2d& p, const ZcGePoint2d& a, const ZcGePoint2d& b);

// Foot of the perpendicular from `p` on the unbounded line through a and b
// (the orthogonal projection); it may lie behind a or beyond b. Coincident a
// and b give a.
ZcGePoint3d PerpendicularFoot(const ZcGePoint3d& p, const ZcGePoint3d& a, const ZcGePoint3d& b);

// Whether `p` lies on the polyline segment from `start` to `end` with `bulge`.
// Straight (bulge 0): within 0.0001 of the line, the start point counted and
// the end point not. Arc: within 0.001 of the arc's whole circle, also outside
// the arc's angular range.
bool IsPointOnSegment2d(const ZcGePoint2d& p, const ZcGePoint2d& start, const ZcGePoint2d& end,
                        double bulge);

// step * ceil(value / step) when `up`, step * floor(value / step) otherwise.
// A zero or non-finite step leaves the value unchanged.
double SnapToStep(double value, double step, bool up);

// value - step * n, n being value / step truncated toward zero; the sign
// follows the value. A zero step gives the value itself; quotients beyond the
// 32-bit range are truncated as reals instead of overflowing.
double Remainder(double value, double step);

// base raised to the integer exponent by repeated squaring; 1 for exponent 0;
// 1 / base^|exponent| for a negative exponent.
double IntPower(double base, int exponent);

// The empty box extended by every point of the list in order.
Box PointListExtents(const PointList& points);

// (a.x + (b.x - a.x) / 2, a.y - 2, 0): halfway between a and b in x, 2 units
// below a.
ZcGePoint3d PointBelowMidpoint(const ZcGePoint3d& a, const ZcGePoint3d& b);

#endif  // RIRUDIR_CAD_GEOMETRY_HELPERS_H_
