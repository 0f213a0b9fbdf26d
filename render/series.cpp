// The series of a chart: a 3D polyline per series with its point labels and
// a legend row, drawn near the drawing origin before the frame is built
// around them.
#include <algorithm>
#include <cmath>

#include "cad/entities.h"
#include "cad/symbol_tables.h"
#include "cad/text.h"
#include "cad/view.h"
#include "model/uigraph.h"
#include "platform/host/progress.h"
#include "platform/window/resources.h"
#include "render/chart_layout.h"
#include "render/chart_scales.h"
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

// The points of `points` whose coordinates are all finite, with their labels
// when `labelled` (one label per point); the others are dropped together
// with their labels so that the remaining labels keep their points.
void KeepFinite(const PointList& points, const CStringArray& labels, bool labelled,
                PointList& keptPoints, CStringArray& keptLabels) {
  for (int k = 0; k < points.length(); ++k) {
    if (!IsFinitePoint(points[k])) continue;
    keptPoints.append(points[k]);
    if (labelled) keptLabels.Add(labels[k]);
  }
}

}  // namespace

void UIGraph::DrawAllSeries() {
  ResolveAutoLayout(*this);
  // A logarithmic axis has no place for x = 0: such points are not drawn,
  // and the user is told how many.
  if (logScale) {
    int leftOut = 0;
    for (const PointList& points : seriesPoints) {
      for (const ZcGePoint3d& p : points) leftOut += p.x == 0 && IsFinitePoint(p);
    }
    if (leftOut > 0) PrintMessage(LoadResString(IDS_LOG_POINTS_LEFT_OUT) + FormatInt(leftOut));
  }
  double h = ChartTextSize(*this);
  for (int i = 0; i < 3 && i < seriesCount; ++i) {
    DrawSeries(seriesPoints[i], seriesLabels[i], seriesNames[i], RowOffset(i, h), seriesColors[i],
               seriesLayers[i]);
  }
}

void UIGraph::DrawSeries(const PointList& points, const CStringArray& labels,
                         const std::string& name, double row, int color, const std::string& layer) {
  if (points.isEmpty()) return;
  // The usual series has only finite points and the default scale; then the
  // given lists are drawn as they are and nothing is copied.
  const bool labelled = labels.GetSize() >= points.length();
  const bool allFinite = std::all_of(points.begin(), points.end(),
                                     [](const ZcGePoint3d& q) { return IsFinitePoint(q); });
  PointList finite;
  CStringArray finiteLabels;
  if (!allFinite) KeepFinite(points, labels, labelled, finite, finiteLabels);
  const PointList& kept = allFinite ? points : finite;
  const CStringArray& keptLabels = labelled && !allFinite ? finiteLabels : labels;

  PointList transformed;
  double step = mainUnitX;
  if (logScale) {
    transformed = LogTransform(kept);
    step = 1;
  }
  const PointList& data = logScale ? transformed : kept;

  // Scaled to the drawing in one pass; a point that a large scale carries
  // beyond the range of doubles is dropped with its label like a
  // non-finite one.
  const ChartScale scale = ScaleOfChart(*this);
  const bool withLabels = keptLabels.GetSize() >= data.length();
  PointList drawable;
  CStringArray drawableLabels;
  if (!scale.IsIdentity()) {
    drawable.reserve(data.length());
    for (int k = 0; k < data.length(); ++k) {
      const ZcGePoint3d d = scale.ToDrawing(data[k]);
      if (!IsFinitePoint(d)) continue;
      drawable.append(d);
      if (withLabels) drawableLabels.Add(keptLabels[k]);
    }
  }
  const PointList& p = scale.IsIdentity() ? data : drawable;
  const CStringArray& pointLabels = scale.IsIdentity() ? keptLabels : drawableLabels;

  // While boxes are kept, the series' entities are measured as they are
  // made, in the order they enter seriesIds.
  const int firstId = seriesIds.length();
  Box drawn;
  Box* measure = keepSeriesBoxes_ ? &drawn : nullptr;
  // Points of our own that no label needs go to the polyline whole.
  const bool handOver = !scale.IsIdentity() && !withLabels;
  ZcDbObjectId curve = handOver ? CreatePolyline3d(std::move(drawable)) : CreatePolyline3d(p);
  if (!curve.isNull()) {
    SetEntityProperties(curve, layer, color, "");
    entityIds.Append(curve);
    seriesIds.Append(curve);
    if (measure != nullptr) AddEntityExtents(drawn, curve);
  }

  const double h = ChartTextSize(*this);
  if (withLabels && pointLabels.GetSize() >= p.length()) {
    // Many labels take a while: the host's progress meter shows how far.
    zcedSetStatusBarProgressMeter(LoadResString(IDS_PROGRESS_DRAWING).c_str(), 0, p.length());
    // Room for every label at once instead of growing the list step by step
    // (entityIds grows on: the legend row and the frame come on top).
    seriesIds.reserve(seriesIds.length() + p.length());
    // The loop makes texts only, so model space stays open for all of them.
    TextBatch batch;
    for (int k = 0; k < p.length(); ++k) {
      if (k % 1024 == 0) zcedSetStatusBarProgressMeterPos(k);
      if (pointLabels[k].empty()) continue;
      ZcDbObjectId id =
          MakeStyledText(batch, pointLabels[k], p[k], h, 5, 0.0, layer, color, measure);
      if (id.isNull()) continue;
      entityIds.Append(id);
      seriesIds.Append(id);
    }
    zcedRestoreStatusBar();
  }
  if (measure != nullptr) seriesBoxes_.push_back({firstId, seriesIds.length() - firstId, drawn});

  if (!drawLegend) return;
  // The legend line is one main X unit (one decade) long at the chart's X
  // scale; the rows stay one text height apart. A chart laid out from its
  // data keeps the line between two and four text heights, whatever its
  // unit and scale make of it.
  double length = step * scale.factor[0];
  if (layoutFromData && std::isfinite(length)) length = std::clamp(length, 2 * h, 4 * h);
  double y = -2.0 * row;
  PointList legend;
  legend.append(ZcGePoint3d(0, y, 0));
  legend.append(ZcGePoint3d(length, y, 0));
  if (IsFinitePoint(legend[1])) {
    ZcDbObjectId line = CreatePolyline3d(legend);
    if (!line.isNull()) {
      SetEntityProperties(line, layer, color, "");
      entityIds.Append(line);
      legendIds.Append(line);
    }
  }
  ZcDbObjectId text =
      MakeStyledText(name, ZcGePoint3d(1.5 * length, y, 0), h, 4, 0.0, layer, color);
  if (!text.isNull()) {
    entityIds.Append(text);
    legendIds.Append(text);
  }
}

void UIGraph::KeepSeriesBoxes(bool on) {
  keepSeriesBoxes_ = on;
  seriesBoxes_.clear();
}

const std::vector<UIGraph::SeriesBox>* UIGraph::KeptSeriesBoxes() const {
  if (!keepSeriesBoxes_) return nullptr;
  int next = 0;
  for (const SeriesBox& s : seriesBoxes_) {
    if (s.first != next) return nullptr;
    next += s.count;
  }
  return next == seriesIds.length() ? &seriesBoxes_ : nullptr;
}

void UIGraph::GetSeriesExtents(Box& box) const {
  const std::vector<SeriesBox>* kept = KeptSeriesBoxes();
  if (kept == nullptr) {
    box = EntityListExtents(seriesIds);
    return;
  }
  Box all;
  for (const SeriesBox& s : *kept) AddExtentsInOrder(all, s.box);
  box = all;
}

void UIGraph::GetChartExtents(Box& box) const {
  const std::vector<SeriesBox>* kept = KeptSeriesBoxes();
  if (kept == nullptr) {
    box = EntityListExtents(entityIds);
    return;
  }
  // entityIds holds each kept series as one run of the same ids in the same
  // order (its legend row follows it); such a run takes its kept box, every
  // other entity is measured.
  const auto ids = entityIds.begin();
  const auto series = seriesIds.begin();
  const int n = entityIds.length();
  auto runAt = [&](int i, const SeriesBox& s) {
    return s.count <= n - i && std::equal(series + s.first, series + s.first + s.count, ids + i);
  };
  Box all;
  std::size_t next = 0;
  for (int i = 0; i < n;) {
    if (next < kept->size() && runAt(i, (*kept)[next])) {
      AddExtentsInOrder(all, (*kept)[next].box);
      i += (*kept)[next].count;
      ++next;
      continue;
    }
    AddEntityExtents(all, ids[i]);
    ++i;
  }
  box = all;
}

PointList UIGraph::LogTransform(const PointList& points) const {
  return ::LogTransform(points);
}
