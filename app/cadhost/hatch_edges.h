// The hatch boundary edges the host has no curve for — elliptic arcs and
// splines — as points along them, for a polygon loop. The last point of an
// edge is left out: the next edge starts there.
#ifndef RIRUDIR_APP_CADHOST_HATCH_EDGES_H_
#define RIRUDIR_APP_CADHOST_HATCH_EDGES_H_

#include <dxflib/dl_entities.h>

#include <vector>

#include "platform/host/zcad.h"

namespace cadhost {

// An elliptic arc edge (type 3): centre, major axis end, axis ratio, start
// and end parameter in radians, counter-clockwise or not. At most 64 points
// a full turn. Empty for an edge that is not finite or has no size.
std::vector<ZcGePoint2d> EllipseEdgePoints(const DL_HatchEdgeData& edge);

// A spline edge (type 4): the B-spline of its degree, knots, control points
// and weights, sampled along each knot span (at most 4096 points); its fit
// points when it has no control points. Empty for an edge that is neither.
std::vector<ZcGePoint2d> SplineEdgePoints(const DL_HatchEdgeData& edge);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_HATCH_EDGES_H_
