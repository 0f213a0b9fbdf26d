// The outlines of entities a drawing keeps as read (dxf_kept.h) that a
// picture can still show: ellipses and elliptical arcs, and splines as fine
// polylines through their curve (or through their fit points when a spline
// has no control points). Only model space entities; each with its layer
// and colour as the file gives them.
#ifndef RIRUDIR_APP_CADHOST_KEPT_SHAPES_H_
#define RIRUDIR_APP_CADHOST_KEPT_SHAPES_H_

#include <string>
#include <vector>

#include "app/cadhost/dxf_kept.h"
#include "platform/host/zcad.h"

namespace cadhost {

struct KeptShape {
  std::string layer;
  int color = 256;  // an index colour: 256 by layer, 0 by block
  std::vector<ZcGePoint2d> points;
  bool closed = false;
};

std::vector<KeptShape> KeptShapes(const DxfKept& kept);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_KEPT_SHAPES_H_
