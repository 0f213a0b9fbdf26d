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
  // A text instead of an outline (`points` empty): its plain contents, the
  // point it stands on, its height, its angle (radians, counter-clockwise)
  // and how it stands on the point: 0 its start, 1 its middle, 2 its end.
  std::string text;
  ZcGePoint2d at;
  double height = 0.0, angle = 0.0;
  int align = 0;
};

std::vector<KeptShape> KeptShapes(const DxfKept& kept);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_KEPT_SHAPES_H_
