#include "commands/area.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cad/entities.h"
#include "cad/geometry_helpers.h"
#include "cad/input.h"
#include "cad/polyline_edit.h"
#include "cad/symbol_tables.h"
#include "cad/text.h"
#include "cad/view.h"
#include "platform/window/resources.h"
#include "render/chart_layout.h"
#include "render/chart_record.h"
#include "render/chart_scales.h"
#include "render/chart_series.h"
#include "resources/resource.h"

namespace {

constexpr int kSectionColor = 1;
constexpr int kLabelDecimals = 2;
// The labels' baseline lies this far below the lowest piece, the total this
// far below the baseline.
constexpr double kLabelDrop = 2.0;
constexpr double kTotalDrop = 4.0;
// A line in data units stands this many text heights below its label, and
// on a chart the total moves down by as much to make room for it.
constexpr double kDataLineDrop = 1.25;

// The side of the axis on which the piece `id` lies: +1 above, -1 below, 0
// when it does not open or lies on the axis. The piece lies on one side (it
// was cut at the axis), so its point farthest from the axis tells the side;
// for a bulged segment the arc's middle counts too, as an arc between two
// axis points has no vertex off the axis.
int PieceSide(const ZcDbObjectId& id, const ZcGePoint3d& origin, const ZcGeVector3d& yAxis) {
  ZcDbPolyline* polyline = nullptr;
  if (zcdbOpenObject(polyline, id, ZcDb::kForRead) != Zcad::eOk) return 0;
  double farthest = 0.0;
  auto consider = [&](const ZcGePoint2d& p) {
    const double y = (ZcGePoint3d(p.x, p.y, origin.z) - origin).dotProduct(yAxis);
    if (std::fabs(y) > std::fabs(farthest)) farthest = y;
  };
  const unsigned int n = polyline->numVerts();
  for (unsigned int i = 0; i < n; ++i) {
    ZcGePoint2d p, next;
    double bulge = 0.0;
    polyline->getPointAt(i, p);
    consider(p);
    polyline->getBulgeAt(i, bulge);
    if (bulge == 0.0 || (i + 1 == n && !polyline->isClosed())) continue;
    polyline->getPointAt((i + 1) % n, next);
    // The arc's middle lies off the chord's middle by the sagitta
    // bulge * half chord, to the right of the chord for a positive bulge.
    const ZcGeVector2d chord = next - p;
    const ZcGeVector2d right(chord.y / 2, -chord.x / 2);
    consider(p + chord / 2 + right * bulge);
  }
  polyline->close();
  return farthest > 0 ? 1 : (farthest < 0 ? -1 : 0);
}

// Adds the two picked points' feet on the axis to the section, each next to
// the end of the section nearest to its point, so that the outline runs from
// the axis up to the curve, along it and back down without crossing itself.
bool CloseDownToAxis(const ZcDbObjectId& section, const ZcGePoint3d& first,
                     const ZcGePoint3d& second, const ZcGePoint3d& axis0,
                     const ZcGePoint3d& axis1) {
  ZcDbPolyline* polyline = nullptr;
  if (zcdbOpenObject(polyline, section, ZcDb::kForWrite) != Zcad::eOk) return false;
  ZcGePoint3d start, end;
  polyline->getStartPoint(start);
  polyline->getEndPoint(end);
  const bool firstAtStart = first.distanceTo(start) + second.distanceTo(end) <=
                            first.distanceTo(end) + second.distanceTo(start);
  const ZcGePoint3d footFirst = PerpendicularFoot(first, axis0, axis1);
  const ZcGePoint3d footSecond = PerpendicularFoot(second, axis0, axis1);
  const ZcGePoint3d& head = firstAtStart ? footFirst : footSecond;
  const ZcGePoint3d& tail = firstAtStart ? footSecond : footFirst;
  // The segment from the old last vertex down to the axis is straight.
  if (polyline->numVerts() > 0) polyline->setBulgeAt(polyline->numVerts() - 1, 0.0);
  polyline->addVertexAt(0, head.convert2d(), 0.0, -1.0, -1.0);
  polyline->addVertexAt(polyline->numVerts(), tail.convert2d(), 0.0, -1.0, -1.0);
  polyline->setColorIndex(kSectionColor);
  polyline->close();
  return true;
}

// The segment of `path` (XY) closest to `p` and the fraction along it.
std::pair<int, double> ClosestOnPath(const PointList& path, const ZcGePoint3d& p) {
  std::pair<int, double> best{0, 0.0};
  double bestDistance = -1;
  for (int i = 0; i + 1 < path.length(); ++i) {
    const ZcGeVector2d d(path[i + 1].x - path[i].x, path[i + 1].y - path[i].y);
    const ZcGeVector2d q(p.x - path[i].x, p.y - path[i].y);
    const double length = d.dotProduct(d);
    const double t = length > 0 ? std::clamp(q.dotProduct(d) / length, 0.0, 1.0) : 0.0;
    const ZcGeVector2d off = q - d * t;
    const double distance = off.dotProduct(off);
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = {i, t};
    }
  }
  return best;
}

// The data point at fraction t of drawn segment i: its x where the drawn
// position falls (a decade fraction undone on a logarithmic chart), its y
// linear between the two data points in data units.
ZcGePoint3d DataAt(const ChartSeriesMatch& m, const PointList& transformed, int i, double t) {
  if (t <= 0) return m.data[i];
  if (t >= 1) return m.data[i + 1];
  const double x = m.DataX(transformed[i].x + (transformed[i + 1].x - transformed[i].x) * t);
  const ZcGePoint3d& a = m.data[i];
  const ZcGePoint3d& b = m.data[i + 1];
  const double y = b.x != a.x ? a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y) : a.y + (b.y - a.y) * t;
  return ZcGePoint3d(x, y, 0);
}

// One piece of the data's area: its signed area and the drawn X of its
// middle, by which it is paired with a drawn piece.
struct DataPiece {
  double area;
  double drawnX;
};

// The signed areas of the series' data between the two picked points,
// split where the data cross y = 0: each piece closed down to y = 0, above
// counting positive.
std::vector<DataPiece> DataAreas(const ChartSeriesMatch& m, const ZcGePoint3d& first,
                                 const ZcGePoint3d& second) {
  const PointList transformed = m.log ? LogTransform(m.data) : m.data;
  std::pair<int, double> a = ClosestOnPath(m.drawn, first);
  std::pair<int, double> b = ClosestOnPath(m.drawn, second);
  if (b < a) std::swap(a, b);
  std::vector<ZcGePoint3d> section = {DataAt(m, transformed, a.first, a.second)};
  for (int k = a.first + 1; k <= b.first; ++k) section.push_back(m.data[k]);
  section.push_back(DataAt(m, transformed, b.first, b.second));
  // A new piece starts where the data cross y = 0: between two points of
  // opposite signs, or at a point on y = 0 between the two sides.
  auto sign = [](double y) { return y > 0 ? 1 : y < 0 ? -1 : 0; };
  std::vector<std::vector<ZcGePoint3d>> pieces(1, {section.front()});
  int side = sign(section.front().y);
  for (std::size_t k = 1; k < section.size(); ++k) {
    const ZcGePoint3d p = pieces.back().back();
    const ZcGePoint3d& q = section[k];
    const int next = sign(q.y);
    if (p.y * q.y < 0) {
      const ZcGePoint3d c(p.x + (0 - p.y) / (q.y - p.y) * (q.x - p.x), 0, 0);
      pieces.back().push_back(c);
      pieces.push_back({c});
    } else if (next != 0 && side != 0 && next != side) {
      pieces.push_back({p});
    }
    if (next != 0) side = next;
    pieces.back().push_back(q);
  }
  auto drawnX = [&m](double x) {
    const double t = !m.log ? x : x > 0 ? std::log10(x) - m.shift : m.shift - std::log10(-x);
    return t * m.scale[0] + m.offset.x;
  };
  std::vector<DataPiece> out;
  for (const std::vector<ZcGePoint3d>& piece : pieces) {
    // The outline: down from the first point to y = 0, along the data and
    // down again from the last; the shoelace formula gives its area.
    std::vector<ZcGePoint3d> outline = {ZcGePoint3d(piece.front().x, 0, 0)};
    outline.insert(outline.end(), piece.begin(), piece.end());
    outline.push_back(ZcGePoint3d(piece.back().x, 0, 0));
    double twice = 0, farthest = 0;
    for (std::size_t k = 0; k < outline.size(); ++k) {
      const ZcGePoint3d& p = outline[k];
      const ZcGePoint3d& q = outline[(k + 1) % outline.size()];
      twice += p.x * q.y - q.x * p.y;
      if (std::fabs(p.y) > std::fabs(farthest)) farthest = p.y;
    }
    const double area = std::fabs(twice) / 2;
    if (!(area > 0)) continue;
    out.push_back({farthest < 0 ? -area : area, drawnX((piece.front().x + piece.back().x) / 2)});
  }
  return out;
}

// A text "caption value" kDataLineDrop text heights below `under`, on
// `layer`.
void AddDataLine(const ZcGePoint3d& under, double height, const std::string& layer, double value) {
  const std::string text = LoadResString(IDS_AREA_DATA_LABEL) + FormatGeneral(value);
  ZcDbMText* label = CreateMText(text, under - ZcGeVector3d(0, kDataLineDrop * height, 0), height,
                                 ZcDbMText::kMiddleCenter);
  if (label == nullptr) return;
  if (!layer.empty()) label->setLayer(layer);
  label->close();
}

// `value` with `decimals` fixed decimals, as the labels show it.
std::string FormatFixed(double value, int decimals) {
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

void PrintArea(unsigned captionId, int number, double value, bool data) {
  std::string line = LoadResString(captionId);
  if (number > 0) line += " " + std::to_string(number);
  if (data) line += " " + LoadResString(IDS_AREA_IN_DATA);
  line += ": " + (data ? FormatGeneral(value) : FormatFixed(value, kLabelDecimals));
  PrintMessage(line);
}

}  // namespace

bool ReadAreaAndExtents(const ZcDbObjectId& id, double& area, ZcGePoint3d& minPoint,
                        ZcGePoint3d& maxPoint) {
  ZcDbCurve* curve = nullptr;
  if (zcdbOpenObject(curve, id, ZcDb::kForRead) != Zcad::eOk) return false;
  double a = 0.0;
  ZcDbExtents extents;
  const bool ok = curve->getArea(a) == Zcad::eOk && curve->getGeomExtents(extents) == Zcad::eOk;
  curve->close();
  if (!ok) return false;
  area = a;
  minPoint = extents.minPoint();
  maxPoint = extents.maxPoint();
  return true;
}

AreaResult MeasureAreaUnderChart() {
  AreaResult result;
  ZcDbEntity* picked = nullptr;
  ZcGePoint3d pickPoint;
  if (!SelectEntity(picked, pickPoint, ZcDb::kForRead)) return result;
  const ZcDbObjectId curveId = picked->objectId();
  const std::string curveLayer = picked->layer();
  picked->close();

  ZcGePoint3d first, second;
  result.cancelled = GetPointByPromptId(first, IDS_PROMPT_FIRST_POINT) != RTNORM ||
                     GetPointFromBase(second, &first, IDS_PROMPT_SECOND_POINT) != RTNORM;
  if (result.cancelled) return result;

  // A series of a chart in the drawing: read before the curve is replaced.
  const std::unique_ptr<ChartSeriesMatch> series = FindChartSeries(curveId);

  const ZcDbObjectId polyline = ConvertToPolyline(curveId);
  if (polyline.isNull()) {
    result.failure = IDS_AREA_NOT_A_CURVE;
    return result;
  }

  const ZcGePoint3d axis0 = UcsToWcs(ZcGePoint3d(0, 0, 0));
  const ZcGePoint3d axis1 = UcsToWcs(ZcGePoint3d(1, 0, 0));
  const ZcGeVector3d yAxis = UcsToWcs(ZcGePoint3d(0, 1, 0)) - axis0;

  const ZcDbObjectId section = ExtractPolylineSection(polyline, first, second);
  if (section.isNull()) return result;
  if (!CloseDownToAxis(section, first, second, axis0, axis1)) return result;

  const PointList crossings = IntersectWithXAxis(section, true);
  EntityIdList pieces;
  BreakPolylinesAtPoints(section, crossings, pieces);

  const double height = series ? ChartTextSize(*series->chart) : GetTextSize();
  double total = 0.0;
  Box pieceBox;
  EntityIdList labels;
  std::vector<double> labelX, pieceX;
  for (const ZcDbObjectId& piece : pieces) {
    SetPolylineClosed(piece, true);
    if (ZcDbHatch* hatch = CreateHatch(piece, "ANSI31")) hatch->close();
    double area = 0.0;
    ZcGePoint3d lo, hi;
    // A piece that cannot be measured adds nothing and gets no label.
    if (!ReadAreaAndExtents(piece, area, lo, hi)) continue;
    if (PieceSide(piece, axis0, yAxis) < 0) area = -area;
    total += area;
    result.areas.push_back(area);
    pieceX.push_back((lo.x + hi.x) / 2);
    pieceBox.addPoint(lo);
    pieceBox.addPoint(hi);
    if (ZcDbMText* label =
            CreateNumberLabel(area, PointBelowMidpoint(lo, hi), height, kLabelDecimals)) {
      labels.Append(label->objectId());
      labelX.push_back((lo.x + hi.x) / 2);
      label->close();
    }
  }
  if (pieceBox.isEmpty()) return result;
  result.measured = true;
  result.total = total;

  const ZcGePoint3d lowest = pieceBox.minPoint();
  pieceBox.addPoint(ZcGePoint3d(lowest.x, lowest.y - kLabelDrop, lowest.z));
  // On a chart the labels stand below the whole chart, clear of its tick
  // labels, with room for their lines in data units.
  if (series) {
    const Box chart = EntityListExtents(ChartEntities(series->record));
    if (!chart.isEmpty() && chart.minPoint().y - height < pieceBox.minPoint().y) {
      pieceBox.addPoint(ZcGePoint3d(lowest.x, chart.minPoint().y - height, lowest.z));
    }
  }
  const ZcGePoint3d baseline = pieceBox.minPoint();
  const ZcGePoint3d baselineEnd(baseline.x + 1, baseline.y, baseline.z);
  std::vector<ZcGePoint3d> labelAt;
  for (const ZcDbObjectId& id : labels) {
    ZcDbMText* label = nullptr;
    if (zcdbOpenObject(label, id, ZcDb::kForWrite) != Zcad::eOk) continue;
    MoveToPerpendicularFoot(label, baseline, baselineEnd, label->location());
    labelAt.push_back(label->location());
    label->close();
  }

  ZcGePoint3d totalAt = PointBelowMidpoint(pieceBox.minPoint(), pieceBox.maxPoint());
  totalAt.y = pieceBox.minPoint().y - kTotalDrop - (series ? kDataLineDrop * height : 0);
  if (ZcDbMText* label = CreateNumberLabel(total, totalAt, height, kLabelDecimals)) label->close();

  // Said from left to right, as the pieces of the data are paired with them.
  if (pieceX.size() == result.areas.size()) {
    std::vector<std::size_t> byX(pieceX.size());
    for (std::size_t i = 0; i < byX.size(); ++i) byX[i] = i;
    std::stable_sort(byX.begin(), byX.end(),
                     [&pieceX](std::size_t a, std::size_t b) { return pieceX[a] < pieceX[b]; });
    std::vector<double> sorted;
    for (std::size_t i : byX) sorted.push_back(result.areas[i]);
    result.areas = sorted;
  }
  for (std::size_t i = 0; i < result.areas.size(); ++i) {
    PrintArea(IDS_AREA_PIECE, static_cast<int>(i + 1), result.areas[i], false);
  }
  PrintArea(IDS_AREA_TOTAL, 0, total, false);
  if (!series) return result;

  // The same in the chart's data: one more line under each piece's label
  // (the pieces paired from left to right, when the data split as the
  // drawing did) and under the total.
  std::vector<DataPiece> data = DataAreas(*series, first, second);
  std::sort(data.begin(), data.end(),
            [](const DataPiece& a, const DataPiece& b) { return a.drawnX < b.drawnX; });
  result.inData = true;
  for (const DataPiece& piece : data) {
    result.dataAreas.push_back(piece.area);
    result.dataTotal += piece.area;
  }
  if (labelAt.size() == data.size() && labelX.size() == data.size()) {
    std::vector<std::size_t> order(labelX.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&labelX](std::size_t a, std::size_t b) { return labelX[a] < labelX[b]; });
    for (std::size_t k = 0; k < order.size(); ++k) {
      AddDataLine(labelAt[order[k]], height, curveLayer, data[k].area);
    }
  }
  AddDataLine(totalAt, height, curveLayer, result.dataTotal);
  for (std::size_t i = 0; i < result.dataAreas.size(); ++i) {
    PrintArea(IDS_AREA_PIECE, static_cast<int>(i + 1), result.dataAreas[i], true);
  }
  PrintArea(IDS_AREA_TOTAL, 0, result.dataTotal, true);
  return result;
}

void CommandPowierzchnia() {
  const AreaResult result = MeasureAreaUnderChart();
  if (!result.measured && !result.cancelled) PrintFailure(LoadResString(result.failure));
}
