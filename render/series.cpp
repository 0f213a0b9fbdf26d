// The series of a chart: a 3D polyline per series with its point labels and
// a legend row, drawn near the drawing origin before the frame is built
// around them.
#include <algorithm>
#include <cmath>

#include "cad/entities.h"
#include "cad/symbol_tables.h"
#include "cad/view.h"
#include "model/uigraph.h"
#include "render/chart_scales.h"
#include "platform/host/progress.h"
#include "platform/window/resources.h"
#include "render/draw_helpers.h"
#include "resources/resource.h"

namespace {

// The legend row offset: i * h truncated towards zero. Below a text height
// of 1 truncation would put every row at 0, one legend text over the other,
// so there the offset keeps its fraction and the rows stay 2 * h apart. A
// text height from the host that is not finite or beyond the integer range
// gives the nearest representable row instead of an undefined conversion.
double RowOffset(int i, double h) {
  double row = i * h;
  if (std::isnan(row)) return 0;
  row = std::clamp(row, -1e9, 1e9);
  return std::fabs(h) < 1.0 ? row : std::trunc(row);
}

}  // namespace

void UIGraph::DrawAllSeries() {
  double h = GetTextSize();
  for (int i = 0; i < 3 && i < seriesCount; ++i) {
    DrawSeries(seriesPoints[i], seriesLabels[i], seriesNames[i], RowOffset(i, h), seriesColors[i],
               seriesLayers[i]);
  }
}

void UIGraph::DrawSeries(const PointList& points, const CStringArray& labels,
                         const std::string& name, double row, int color, const std::string& layer) {
  if (points.isEmpty()) return;
  // Points with a non-finite coordinate are dropped before anything else;
  // their labels go with them so that the remaining labels keep their
  // points.
  // The usual series has no such point; then the given lists are drawn as
  // they are and nothing is copied.
  const bool labelled = labels.GetSize() >= points.length();
  const bool allFinite = std::all_of(points.begin(), points.end(),
                                     [](const ZcGePoint3d& q) { return IsFinitePoint(q); });
  PointList finite;
  CStringArray finiteLabels;
  if (!allFinite) {
    for (int k = 0; k < points.length(); ++k) {
      if (!IsFinitePoint(points[k])) continue;
      finite.append(points[k]);
      if (labelled) finiteLabels.Add(labels[k]);
    }
  }
  const PointList& kept = allFinite ? points : finite;
  const CStringArray& pointLabels = labelled && !allFinite ? finiteLabels : labels;

  PointList transformed;
  double step = mainUnitX;
  if (logScale) {
    transformed = LogTransform(kept);
    step = 1;
  }
  const PointList& p = logScale ? transformed : kept;

  ZcDbObjectId curve = CreatePolyline3d(p);
  if (!curve.isNull()) {
    SetEntityProperties(curve, layer, color, "");
    entityIds.Append(curve);
    seriesIds.Append(curve);
  }

  if (pointLabels.GetSize() >= p.length()) {
    double h = GetTextSize();
    // Many labels take a while: the host's progress meter shows how far.
    zcedSetStatusBarProgressMeter(LoadResString(IDS_PROGRESS_DRAWING).c_str(), 0, p.length());
    for (int k = 0; k < p.length(); ++k) {
      if (k % 1024 == 0) zcedSetStatusBarProgressMeterPos(k);
      if (pointLabels[k].empty()) continue;
      ZcDbObjectId id = MakeStyledText(pointLabels[k], p[k], h, 5, 0.0, layer, color);
      if (id.isNull()) continue;
      entityIds.Append(id);
      seriesIds.Append(id);
    }
    zcedRestoreStatusBar();
  }

  if (!drawLegend) return;
  double y = -2.0 * row;
  PointList legend;
  legend.append(ZcGePoint3d(0, y, 0));
  legend.append(ZcGePoint3d(step, y, 0));
  if (IsFinitePoint(legend[1])) {
    ZcDbObjectId line = CreatePolyline3d(legend);
    if (!line.isNull()) {
      SetEntityProperties(line, layer, color, "");
      entityIds.Append(line);
      legendIds.Append(line);
    }
  }
  ZcDbObjectId text =
      MakeStyledText(name, ZcGePoint3d(1.5 * step, y, 0), GetTextSize(), 4, 0.0, layer, color);
  if (!text.isNull()) {
    entityIds.Append(text);
    legendIds.Append(text);
  }
}

void UIGraph::GetSeriesExtents(Box& box) const {
  box = EntityListExtents(seriesIds);
}

void UIGraph::GetChartExtents(Box& box) const {
  box = EntityListExtents(entityIds);
}

PointList UIGraph::LogTransform(const PointList& points) const {
  return ::LogTransform(points);
}
