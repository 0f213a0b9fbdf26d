// The axis names of a chart frame, placed clear of the frame's other texts.
#ifndef RIRUDIR_RENDER_AXIS_NAMES_H_
#define RIRUDIR_RENDER_AXIS_NAMES_H_

#include <vector>

#include "cad/types.h"
#include "model/uigraph.h"
#include "render/chart_scales.h"
#include "render/frame_layout.h"

// The axis names, each with its axis' layer and colour. They stand 1.0
// drawing unit off the chart, whatever the host's text height, unless a
// name would collide there with a text of the frame or an axis line: then,
// as always with the chart's own text height set, they stand one text
// height beyond the tick labels of their axis (or beyond the chart where
// the axis is not drawn), and further out until they are clear. A chart
// without depth has no Z name: it would stand on the origin's labels.
// `chart` and `o` are the chart box and the axes' crossing in data units,
// `texts` the boxes of the frame's texts so far (each name's is added) and
// `lines` its axis lines. With `titlesOnly` only the axes with a title of
// the user's own get a name (the logarithmic frame draws no others).
void DrawAxisNames(UIGraph& g, const ChartScale& scale, const CornerBox& chart,
                   const ZcGePoint3d& o, double h, const EntityIdList& xGroup,
                   const EntityIdList& yGroup, std::vector<Box>& texts,
                   const std::vector<AxisLine>& lines, bool titlesOnly);

#endif  // RIRUDIR_RENDER_AXIS_NAMES_H_
