// The drawing scale and the text height a chart model is drawn with, and
// the working out of its Auto units and scales from the data.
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

// The box of the points of every series as they are drawn, in data units:
// finite points only, X in decades on a logarithmic chart (where x = 0 is
// not drawn). The empty box when no point is drawn.
Box DataBoxOf(const UIGraph& chart);

// Works out, on the working model `chart`, every Auto unit from the data
// (the main unit of a 1-2-5 step giving four to ten intervals, the
// auxiliary one a fifth of it; a logarithmic X keeps its decade) and then
// every Auto scale from the chart box those units give, stores each as the
// fixed value of its field, turns Auto off and prints each value chosen at
// the command line. With any of them Auto, `layoutFromData` is set and
// `dataBox` holds DataBoxOf. A second call does nothing.
void ResolveAutoLayout(UIGraph& chart);

// The longest side a readable chart has, in drawing units.
constexpr double kUnreadableSide = 2000;

// Says at the command line when a chart whose box is drawn `width` by
// `height` drawing units will not read, with texts `textHeight` high: one
// side under a tenth of the other, a side over kUnreadableSide or one under
// ten text heights; and names the setting that fixes it (the scales that
// were not Auto, else the text height). Nothing for a readable chart.
void WarnIfUnreadable(const UIGraph& chart, double width, double height, double textHeight);

#endif  // RIRUDIR_RENDER_CHART_LAYOUT_H_
