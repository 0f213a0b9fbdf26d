#include "render/chart_layout.h"

#include <algorithm>
#include <cmath>

#include "cad/symbol_tables.h"
#include "cad/text.h"
#include "model/auto_settings.h"
#include "model/drawing_scale.h"
#include "platform/window/resources.h"
#include "resources/resource.h"

ChartScale ScaleOfChart(const UIGraph& chart) {
  return ChartScale{{chart.scaleX, chart.scaleY, chart.scaleZ}};
}

double ChartTextSize(const UIGraph& chart) {
  return chart.chartTextHeight > 0 ? chart.chartTextHeight : GetTextSize();
}

Box DataBoxOf(const UIGraph& chart) {
  Box data;
  for (int i = 0; i < chart.seriesCount && i < static_cast<int>(chart.seriesPoints.size()); ++i) {
    const PointList& points = chart.seriesPoints[i];
    bool allFinite = true;
    for (const ZcGePoint3d& p : points) allFinite = allFinite && IsFinitePoint(p);
    if (!chart.logScale && allFinite) {
      for (const ZcGePoint3d& p : points) data.addPoint(p);
      continue;
    }
    PointList finite;
    for (const ZcGePoint3d& p : points) {
      if (IsFinitePoint(p)) finite.append(p);
    }
    if (finite.isEmpty()) continue;
    for (const ZcGePoint3d& p : chart.logScale ? LogTransform(finite) : finite) data.addPoint(p);
  }
  return data;
}

namespace {

// Fewer auxiliary intervals than the grid question's limit of 100.
constexpr double kAutoAuxIntervalLimit = 100;

// Prints "<message><value>" at the command line.
void PrintChosen(unsigned messageId, double value) {
  PrintMessage(LoadResString(messageId) + FormatGeneral(value));
}

// The Auto units of one axis over the data range [lo, hi]. The units are
// those of the frame: a logarithmic chart's Y and Z ticks run at a tenth of
// the main unit (and its auxiliary Y grid at a tenth of the auxiliary
// unit), so there the unit is ten times the step chosen; its X keeps the
// decade (a main unit of 10, snapped at a tenth: one decade).
void ResolveAutoUnits(UIGraph& chart, int axis, double lo, double hi) {
  const bool autoMain = AutoUnitOf(chart, axis, false) != 0;
  const bool autoAux = AutoUnitOf(chart, axis, true) != 0;
  if (!autoMain && !autoAux) return;
  const bool log = chart.logScale != 0;
  const double factor = log ? 10 : 1;
  static const unsigned mainMessages[3] = {IDS_AUTO_UNIT_X, IDS_AUTO_UNIT_Y, IDS_AUTO_UNIT_Z};
  static const unsigned auxMessages[3] = {IDS_AUTO_AUX_UNIT_X, IDS_AUTO_AUX_UNIT_Y,
                                          IDS_AUTO_AUX_UNIT_Z};
  double& main = UnitOf(chart, axis, false);
  double& aux = UnitOf(chart, axis, true);
  if (autoMain) {
    const double step = log && axis == 0 ? 1.0 : AutoMainUnitFor(lo, hi);
    if (std::isfinite(step)) {
      main = step * factor;
      PrintChosen(mainMessages[axis], main);
    }
    AutoUnitOf(chart, axis, false) = 0;
  }
  if (autoAux) {
    // Under a fixed main unit the auxiliary one still divides it, so that
    // its lines fall between the main ones; where a fine main unit would
    // make that too dense for the grid question's limit, it is the main
    // unit itself (whose positions the auxiliary grid leaves out), so that
    // an Auto unit is never asked about.
    double step = AutoAuxUnitFor(main / factor);
    if (!(step > 0 && (hi - lo) / step < kAutoAuxIntervalLimit)) step = main / factor;
    if (std::isfinite(step) && step > 0) {
      aux = step * factor;
      PrintChosen(auxMessages[axis], aux);
    }
    AutoUnitOf(chart, axis, true) = 0;
  }
}

}  // namespace

void ResolveAutoLayout(UIGraph& chart) {
  if (chart.layoutResolved) return;
  chart.layoutResolved = true;
  if (!HasAutoLayout(chart)) return;
  const Box data = DataBoxOf(chart);
  chart.layoutFromData = true;
  chart.dataBox = data;
  for (int axis = 0; axis < 3; ++axis) {
    const double lo = data.isEmpty() ? 0 : Coord(data.minPoint(), axis);
    const double hi = data.isEmpty() ? 0 : Coord(data.maxPoint(), axis);
    ResolveAutoUnits(chart, axis, lo, hi);
  }
  // The chart box is snapped to the main units (a logarithmic chart's X and
  // Y to a tenth of them), so the Auto scale fits that box, not the bare data.
  const double snap[3] = {chart.logScale ? chart.mainUnitX / 10 : chart.mainUnitX,
                          chart.logScale ? chart.mainUnitY / 10 : chart.mainUnitY, chart.mainUnitZ};
  const double target[3] = {kAutoChartWidth, kAutoChartHeight, kAutoChartHeight};
  static const unsigned message[3] = {IDS_AUTO_SCALE_X, IDS_AUTO_SCALE_Y, IDS_AUTO_SCALE_Z};
  for (int axis = 0; axis < 3; ++axis) {
    if (!AutoScaleOf(chart, axis)) continue;
    double scale = 1.0;
    if (!data.isEmpty()) {
      scale = AutoScaleFor(Coord(data.minPoint(), axis), Coord(data.maxPoint(), axis), snap[axis],
                           target[axis]);
    }
    ScaleOf(chart, axis) = scale;
    AutoScaleOf(chart, axis) = 0;
    chart.autoScaleAxes |= 1 << axis;
    PrintChosen(message[axis], scale);
  }
}

void WarnIfUnreadable(const UIGraph& chart, double width, double height, double textHeight) {
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return;
  const double longer = std::max(width, height), shorter = std::min(width, height);
  unsigned problem = 0;
  if (shorter < longer / 10) {
    problem = IDS_UNREADABLE_NARROW;
  } else if (longer > kUnreadableSide) {
    problem = IDS_UNREADABLE_LARGE;
  } else if (shorter < 10 * textHeight) {
    problem = IDS_UNREADABLE_SMALL;
  }
  if (problem == 0) return;
  PrintMessage(LoadResString(problem));
  // The scales that were not worked out fit the chart to the sheet.
  const bool fixedX = !(chart.autoScaleAxes & 1), fixedY = !(chart.autoScaleAxes & 2);
  std::string fix;
  if (fixedX && fixedY) {
    fix = LoadResString(IDS_SCALE_X) + "/Y: " + LoadResString(IDS_SCALE_AUTO);
  } else if (fixedX || fixedY) {
    fix = LoadResString(fixedX ? IDS_SCALE_X : IDS_SCALE_Y) + ": " + LoadResString(IDS_SCALE_AUTO);
  } else {
    fix = LoadResString(IDS_CHART_TEXT_HEIGHT) + ": " + LoadResString(IDS_SCALE_AUTO);
  }
  PrintMessage(LoadResString(IDS_UNREADABLE_FIX) + fix);
}
