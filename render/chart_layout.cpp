#include "render/chart_layout.h"

#include <cmath>

#include "cad/symbol_tables.h"
#include "cad/text.h"
#include "model/drawing_scale.h"
#include "platform/window/resources.h"
#include "resources/resource.h"

ChartScale ScaleOfChart(const UIGraph& chart) {
  return ChartScale{{chart.scaleX, chart.scaleY, chart.scaleZ}};
}

double ChartTextSize(const UIGraph& chart) {
  return chart.chartTextHeight > 0 ? chart.chartTextHeight : GetTextSize();
}

void ResolveAutoScales(UIGraph& chart) {
  if (!chart.autoScaleX && !chart.autoScaleY && !chart.autoScaleZ) return;
  // The data box of every series as it will be drawn.
  Box data;
  for (int i = 0; i < chart.seriesCount && i < static_cast<int>(chart.seriesPoints.size()); ++i) {
    PointList finite;
    for (const ZcGePoint3d& p : chart.seriesPoints[i]) {
      if (IsFinitePoint(p)) finite.append(p);
    }
    if (finite.isEmpty()) continue;
    for (const ZcGePoint3d& p : chart.logScale ? LogTransform(finite) : finite) data.addPoint(p);
  }
  // The chart box is snapped to the main units (a logarithmic chart's X and
  // Y to a tenth of them), so the Auto scale fits that box, not the bare data.
  const double snap[3] = {chart.logScale ? chart.mainUnitX / 10 : chart.mainUnitX,
                          chart.logScale ? chart.mainUnitY / 10 : chart.mainUnitY, chart.mainUnitZ};
  const double target[3] = {kAutoChartWidth, kAutoChartHeight, kAutoChartHeight};
  const unsigned message[3] = {IDS_AUTO_SCALE_X, IDS_AUTO_SCALE_Y, IDS_AUTO_SCALE_Z};
  for (int axis = 0; axis < 3; ++axis) {
    if (!AutoScaleOf(chart, axis)) continue;
    double scale = 1.0;
    if (!data.isEmpty()) {
      scale = AutoScaleFor(Coord(data.minPoint(), axis), Coord(data.maxPoint(), axis), snap[axis],
                           target[axis]);
    }
    ScaleOf(chart, axis) = scale;
    AutoScaleOf(chart, axis) = 0;
    PrintMessage(LoadResString(message[axis]) + FormatGeneral(scale));
  }
}
