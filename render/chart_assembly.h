// Drawing a whole chart at an insertion point, the way the chart dialog's
// data page and the "-Grafon" command both do it.
#ifndef RIRUDIR_RENDER_CHART_ASSEMBLY_H_
#define RIRUDIR_RENDER_CHART_ASSEMBLY_H_

#include "model/uigraph.h"

// On the working model `chart` (filled, not drawn yet): turns the legend on,
// draws the series, runs the grid density check (which may ask the
// installed grid unit question, render/grid_question.h) and, when it passes,
// draws the frame, moves the chart so that its extents' min lands on
// `insertion` and the legend beside it, moves the user coordinate origin to
// the chart's new origin, zooms to the chart and regenerates. Returns true
// when the chart was drawn; false when the density check was refused, in
// which case every entity drawn for it has been erased again.
bool DrawWholeChartAt(UIGraph& chart, const ZcGePoint3d& insertion);

#endif  // RIRUDIR_RENDER_CHART_ASSEMBLY_H_
