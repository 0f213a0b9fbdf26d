// The drawing scale and the text height a chart model is drawn with, and
// the working out of its Auto scales.
#ifndef RIRUDIR_RENDER_CHART_LAYOUT_H_
#define RIRUDIR_RENDER_CHART_LAYOUT_H_

#include "model/uigraph.h"
#include "render/chart_scales.h"

// The chart box an Auto scale aims at, in drawing units: a landscape A4
// sheet at 1:1 in millimetres, with room for the labels around it. Z, the
// depth, aims at the height.
constexpr double kAutoChartWidth = 200;
constexpr double kAutoChartHeight = 150;

// The model's scales (Auto ones as they stand until resolved).
ChartScale ScaleOfChart(const UIGraph& chart);

// The chart's text height when set, else the host's text size (GetTextSize).
double ChartTextSize(const UIGraph& chart);

// Works out every Auto scale of the working model `chart` from its series
// points (X in decades on a logarithmic chart), stores it as the fixed scale
// of its axis, turns Auto off and prints the scale chosen at the command
// line. Nothing happens for fixed scales, so a second call does nothing.
void ResolveAutoScales(UIGraph& chart);

#endif  // RIRUDIR_RENDER_CHART_LAYOUT_H_
