#include "render/chart_series.h"

#include <algorithm>
#include <cmath>

#include "model/drawing_scale.h"
#include "render/chart_record.h"
#include "render/chart_scales.h"

double ChartSeriesMatch::DataX(double transformed) const {
  if (!log) return transformed;
  // On the positive side (and for positive data alone) x = 10^(X + shift);
  // on the negative side the decades are mirrored.
  const bool positive = mixed ? transformed > 0 : !negative;
  return positive ? std::pow(10.0, transformed + shift) : -std::pow(10.0, shift - transformed);
}

ZcGePoint3d ChartSeriesMatch::ToData(const ZcGePoint3d& p) const {
  const double x = (p.x - offset.x) / scale[0];
  return ZcGePoint3d(DataX(x), (p.y - offset.y) / scale[1], (p.z - offset.z) / scale[2]);
}

namespace {

double CoordOf(const ZcGePoint3d& p, int c) {
  return c == 0 ? p.x : c == 1 ? p.y : p.z;
}

// Reads the scale and offset that carry `from` onto `to` (one list the
// other's image), axis by axis from the two points farthest apart on it;
// an axis on which all points agree takes `fallback`. True when every point
// lands on its image.
bool ReadTransform(const PointList& from, const PointList& to, const double fallback[3],
                   double scale[3], ZcGeVector3d& offset) {
  double off[3];
  for (int c = 0; c < 3; ++c) {
    int far = 0;
    for (int k = 1; k < from.length(); ++k) {
      if (std::fabs(CoordOf(from[k], c) - CoordOf(from[0], c)) >
          std::fabs(CoordOf(from[far], c) - CoordOf(from[0], c)))
        far = k;
    }
    const double span = CoordOf(from[far], c) - CoordOf(from[0], c);
    scale[c] = span != 0 ? (CoordOf(to[far], c) - CoordOf(to[0], c)) / span : fallback[c];
    if (!(std::isfinite(scale[c]) && scale[c] != 0)) return false;
    off[c] = CoordOf(to[0], c) - CoordOf(from[0], c) * scale[c];
  }
  offset = ZcGeVector3d(off[0], off[1], off[2]);
  double size = 1;
  for (const ZcGePoint3d& p : to) size = std::max({size, std::fabs(p.x), std::fabs(p.y)});
  for (int k = 0; k < from.length(); ++k) {
    for (int c = 0; c < 3; ++c) {
      const double image = CoordOf(from[k], c) * scale[c] + off[c];
      if (!(std::fabs(image - CoordOf(to[k], c)) <= 1e-9 * size)) return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<ChartSeriesMatch> FindChartSeries(const ZcDbObjectId& id) {
  ZcDb3dPolyline* polyline = nullptr;
  if (zcdbOpenObject(polyline, id, ZcDb::kForRead) != Zcad::eOk) return nullptr;
  PointList drawn;
  for (const ZcGePoint3d& p : polyline->vertexPositions()) drawn.append(p);
  polyline->close();
  const ZcDbObjectId record = FindChartRecord(id);
  if (record.isNull() || drawn.length() < 2) return nullptr;
  auto match = std::make_unique<ChartSeriesMatch>();
  match->chart = std::make_unique<UIGraph>();
  ChartPlacement placement;
  std::string error;
  if (!ReadChartRecord(record, *match->chart, placement, error)) return nullptr;
  const UIGraph& chart = *match->chart;
  // A fixed scale stands in on an axis along which the series does not
  // change (a flat chart's Z).
  double fallback[3];
  for (int c = 0; c < 3; ++c) fallback[c] = AutoScaleOf(chart, c) ? 1.0 : ScaleOf(chart, c);
  for (int i = 0; i < chart.seriesCount; ++i) {
    const PointList& points = chart.seriesPoints[static_cast<std::size_t>(i)];
    const CStringArray& labels = chart.seriesLabels[static_cast<std::size_t>(i)];
    // The points drawn, each with its own description.
    PointList data;
    CStringArray dataLabels;
    for (int k = 0; k < points.length(); ++k) {
      if (!IsFinitePoint(points[k]) || (chart.logScale && points[k].x == 0)) continue;
      data.append(points[k]);
      dataLabels.Add(k < labels.GetSize() ? labels[k] : std::string());
    }
    if (data.length() != drawn.length()) continue;
    const PointList transformed = chart.logScale ? LogTransform(data) : data;
    if (!ReadTransform(transformed, drawn, fallback, match->scale, match->offset)) continue;
    match->series = i;
    match->record = record;
    match->data = data;
    match->drawn = drawn;
    match->labels = dataLabels;
    match->log = chart.logScale != 0;
    match->shift = chart.logScale ? LogShift(data) : 0;
    const auto below = [](const ZcGePoint3d& p) { return p.x < 0; };
    const bool anyBelow = std::any_of(data.begin(), data.end(), below);
    const bool allBelow = std::all_of(data.begin(), data.end(), below);
    match->mixed = anyBelow && !allBelow;
    match->negative = allBelow;
    return match;
  }
  return nullptr;
}
