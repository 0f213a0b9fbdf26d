// Geometric editing of drawing polylines for the area command: converting a
// curve to a lightweight polyline, cutting polylines at points, cutting out
// the section between two points and finding where a curve meets the X axis.
// These operations change the drawing (pieces are created, shortened and
// erased) and print nothing. An entity that cannot be opened is skipped:
// conversion gives a null id and cutting an empty list.
//
// A polyline is cut at a point c of its segment i (the first segment, in
// vertex order, holding c; a point on a vertex belongs to the segment that
// starts there): a new piece holds the part from the start to c and the
// polyline keeps the part from c to its end under its own id. An arc segment
// is split into two arcs of the same circle. Cutting a closed polyline opens
// it: the pieces run along the closed outline from vertex 0 round to vertex 0.
#ifndef RIRUDIR_CAD_POLYLINE_EDIT_H_
#define RIRUDIR_CAD_POLYLINE_EDIT_H_

#include <optional>
#include <vector>

#include "cad/types.h"

// A cut point closer than this to a polyline's start or end is not cut.
constexpr double kCutEndTolerance = 0.001;
// End points closer than this match (EndpointsMatch).
constexpr double kEndpointTolerance = 0.0001;

// A lightweight polyline id for the curve `id`: a polyline's own id; a new
// polyline replacing a line, arc or circle (properties copied, source
// erased); a new polyline of the plan of a 3D polyline, which stays. Null for
// any other entity or one that does not open. New polylines lie at elevation 0.
ZcDbObjectId ConvertToPolyline(const ZcDbObjectId& id);

// Cuts polyline `id` at its point closest to `point`. Returns `id` followed by
// the id of the new piece, or only `id` when the closest point lies within
// kCutEndTolerance of the start or end (no cut); empty when `id` does not
// open.
EntityIdList BreakPolylineAt(const ZcDbObjectId& id, const ZcGePoint3d& point);

// Removes vertex k and every vertex after it. REQUIRES: polyline open for write.
void RemoveVerticesFrom(ZcDbPolyline* polyline, int k);

// Appends `id` to `list` when missing, then cuts the pieces of the list at
// every point of `points`, in order: a piece is cut only where the point lies
// on it. New pieces are appended in the order they are made; no id occurs
// twice. The result equals that of cutting one point after another, at a cost
// that grows with vertices plus points, not with their product.
void BreakPolylinesAtPoints(const ZcDbObjectId& id, const PointList& points, EntityIdList& list);

// Keeps the piece of polyline `id` between its points closest to a and b and
// erases the rest; returns the kept piece, or null (and changes nothing) when
// the two closest points coincide within kCutEndTolerance, or when `id` does
// not open.
ZcDbObjectId ExtractPolylineSection(const ZcDbObjectId& id, const ZcGePoint3d& a,
                                    const ZcGePoint3d& b);

// The points where entity `id` meets the whole X axis line (of the current
// user coordinate system when `userSystem`, else of the world), in the host's
// order; empty when it does not reach the axis or does not open.
PointList IntersectWithXAxis(const ZcDbObjectId& id, bool userSystem);

// Moves `entity` (open for write; null does nothing) from `p` to the foot of
// p on the line through a and b.
void MoveToPerpendicularFoot(ZcDbEntity* entity, const ZcGePoint3d& a, const ZcGePoint3d& b,
                             const ZcGePoint3d& p);

// Whether the curve's ends are a and b, in either order, within
// kEndpointTolerance.
bool EndpointsMatch(const ZcDbCurve* curve, const ZcGePoint3d& a, const ZcGePoint3d& b);

// `first` followed by the ids of `second` it does not hold yet.
EntityIdList MergeIdLists(const EntityIdList& first, const EntityIdList& second);

// ---- The vertex arithmetic behind the cuts (no drawing involved) ----

// Vertex i of a lightweight polyline with the bulge and widths of the segment
// from vertex i to vertex i + 1.
struct PolylineVertex {
  ZcGePoint2d point;
  double bulge = 0.0;
  double startWidth = -1.0;
  double endWidth = -1.0;
  bool operator==(const PolylineVertex&) const = default;
};
using PolylineVertices = std::vector<PolylineVertex>;

// A place on a polyline: segment `segment` (from vertex segment to
// segment + 1), at `point`; `param` grows along the polyline (segment plus
// the fraction of the segment's length or sweep before the point).
struct PolylinePlace {
  int segment = 0;
  double param = 0.0;
  ZcGePoint2d point;
};

// The vertices of a closed outline as an open path: vertex 0 again at the end.
PolylineVertices OpenOutline(PolylineVertices closed);

// Where `p` lies on the segment from `start` to `end` with `bulge`: the
// segment's start counts and its end does not; on an arc only the arc itself
// counts, not the rest of its circle. Tolerances: 0.0001 from a straight
// segment, 0.001 from an arc. The place's point is p moved onto the segment.
std::optional<PolylinePlace> PlaceOnSegment(const ZcGePoint2d& p, const PolylineVertices& path,
                                            int segment);

// The point of the open path nearest to `p` (the first such point in
// vertex order); the only vertex for a path of one vertex. REQUIRES: a
// non-empty path.
ZcGePoint2d ClosestPointOnPath(const ZcGePoint2d& p, const PolylineVertices& path);

// The first place of `p` on the open path, in vertex order, or none.
std::optional<PolylinePlace> FirstPlaceOnPath(const ZcGePoint2d& p, const PolylineVertices& path);

// Every place of every point of `points` on the open path: places[j] lists
// those of points[j] in path order. Costs about (segments + points) * log.
std::vector<std::vector<PolylinePlace>> PlacesOnPath(const std::vector<ZcGePoint2d>& points,
                                                     const PolylineVertices& path);

// The bulges of the two arcs into which the point c cuts the arc segment from
// s to e with bulge `bulge`: first s to c, second c to e. A straight segment
// gives 0 and 0; a part of zero length gets bulge 0.
std::pair<double, double> SplitBulge(const ZcGePoint2d& s, const ZcGePoint2d& e, double bulge,
                                     const ZcGePoint2d& c);

// The vertices of the open path between places `from` and `to` (from before
// to); a missing `from` is the path's start and a missing `to` its end.
PolylineVertices PathBetween(const PolylineVertices& path, const std::optional<PolylinePlace>& from,
                             const std::optional<PolylinePlace>& to);

// One piece of the cutting plan: the part of path `source` between two
// places (a missing place is the path's start or end).
struct PlannedPiece {
  int source = 0;
  std::optional<PolylinePlace> from, to;
};

// The pieces into which cutting the open paths at `points`, one point after
// another and each point on every piece in list order, splits them. Entry i
// < paths.size() is path i's own id (its part up to its end); the others are
// new pieces in the order they are made. A point cuts a piece only where it
// lies on it (its first place there), never within kCutEndTolerance of the
// piece's ends.
std::vector<PlannedPiece> PlanCuts(const std::vector<PolylineVertices>& paths,
                                   const std::vector<ZcGePoint2d>& points);

#endif  // RIRUDIR_CAD_POLYLINE_EDIT_H_
