// The outlines and texts of entities a drawing keeps as read (dxf_kept.h)
// that a picture can still show: ellipses and elliptical arcs, splines as
// fine polylines through their curve (or through their fit points when a
// spline has no control points), block references with the block's
// entities placed as the reference places them (its attributes too, blocks
// within blocks, arrays of them), dimensions as their blocks draw them, and
// images as their frames. Within a block, lines, circles, arcs, polylines,
// solids, texts and attributes are drawn too. Only model space entities;
// each with its layer and colour as the file gives them (a block's entities
// on layer 0 or coloured by block take the reference's).
#ifndef RIRUDIR_APP_CADHOST_DXF_KEPT_SHAPES_H_
#define RIRUDIR_APP_CADHOST_DXF_KEPT_SHAPES_H_

#include <vector>

#include "app/cadhost/dxf/dxf.h"
#include "app/cadhost/dxf/dxf_kept.h"

namespace cadhost {

// The shapes of `kept` (see KeptShape).
std::vector<KeptShape> KeptShapes(const DxfKept& kept);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_KEPT_SHAPES_H_
