// A hatch record's boundary edges: read from the record's groups, and those
// the host has no curve for — elliptic arcs and splines — as points along
// them, for a polygon loop. The last point of an edge is left out: the next
// edge starts there.
#ifndef RIRUDIR_APP_CADHOST_DXF_HATCH_EDGES_H_
#define RIRUDIR_APP_CADHOST_DXF_HATCH_EDGES_H_

#include <dxflib/dl_entities.h>

#include <vector>

#include "app/cadhost/dxf/dxf_scan.h"
#include "platform/host/zcad.h"

namespace cadhost {

// The boundary loops of a HATCH record, each with its edges, read group by
// group the way the DXF library reads them (the same loops, the same edges,
// an edge kept once the group that completes it is read), except that every
// field an edge's groups leave out is zero. The library leaves such fields
// of its edges uninitialised, so what it reports for them depends on the
// memory it was given, not on the file.
std::vector<std::vector<DL_HatchEdgeData>> ReadHatchEdges(const DxfRecord& record);

// An elliptic arc edge (type 3): centre, major axis end, axis ratio, start
// and end parameter in radians, counter-clockwise or not. At most 64 points
// a full turn. Empty for an edge that is not finite or has no size.
std::vector<ZcGePoint2d> EllipseEdgePoints(const DL_HatchEdgeData& edge);

// A spline edge (type 4): the B-spline of its degree, knots, control points
// and weights, sampled along each knot span (at most 4096 points); its fit
// points when it has no control points. Empty for an edge that is neither.
std::vector<ZcGePoint2d> SplineEdgePoints(const DL_HatchEdgeData& edge);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_HATCH_EDGES_H_
