// The linear chart frame: axes with arrows, captions, ticks and tick labels,
// the axis names and the main and auxiliary grids of the three axes.
#include <algorithm>
#include <cmath>

#include "cad/depth_grid.h"
#include "cad/entities.h"
#include "cad/geometry_helpers.h"
#include "cad/symbol_tables.h"
#include "cad/view.h"
#include "model/uigraph.h"
#include "render/chart_layout.h"
#include "render/chart_scales.h"
#include "render/draw_helpers.h"
#include "resources/resource.h"

namespace {

ZcGePoint3d Scaled(const ZcGePoint3d& p, int fx, int fy, int fz) {
  return ZcGePoint3d(p.x * fx, p.y * fy, p.z * fz);
}

// One family of lines along `axis` (0 x, 1 y, 2 z). The two other axes, in
// the order the families name their span flags, are `a` and `b`. The box,
// step and skip are in data units; the lines are drawn at `scale`, and the
// label offset `h` is added in drawing units, the label text being the
// data value.
void DrawLineFamily(const ChartScale& scale, int axis, const ZcGePoint3d& lo, const ZcGePoint3d& hi,
                    EntityIdList& ids, double step, double skip, bool labels, int decimals,
                    double h, bool spanA, bool spanB) {
  const int a = axis == 0 ? 1 : 0;
  const int b = axis == 2 ? 1 : 2;
  ZcGePoint3d p1 = lo;
  ZcGePoint3d p2 = lo;
  SetCoord(p2, a, spanA ? Coord(hi, a) : Coord(lo, a));
  SetCoord(p2, b, spanB ? Coord(hi, b) : Coord(lo, b));
  StepPositions positions = ComputeStepPositions(Coord(lo, axis), Coord(hi, axis), step, skip);
  for (double v : positions.values) {
    SetCoord(p1, axis, v);
    SetCoord(p2, axis, v);
    const ZcGePoint3d d1 = scale.ToDrawing(p1), d2 = scale.ToDrawing(p2);
    if (!(d1.distanceTo(d2) > 0.001)) continue;
    ZcDbObjectId line = MakeLine(d1, d2);
    if (line.isNull()) continue;
    ids.Append(line);
    if (!labels) continue;
    // X and Z labels hang below their tick (top centre); Y labels stand to
    // the left of theirs (middle right).
    ZcGePoint3d at;
    int attachment = 2;
    if (axis == 0) {
      at = scale.ToDrawing(ZcGePoint3d(v, lo.y, lo.z)) - ZcGeVector3d(0, h, 0);
    } else if (axis == 1) {
      at = scale.ToDrawing(ZcGePoint3d(lo.x, v, lo.z)) - ZcGeVector3d(h, 0, 0);
      attachment = 6;
    } else {
      at = scale.ToDrawing(ZcGePoint3d(hi.x, lo.y, v));
    }
    ZcDbObjectId label = MakeText(FormatTick(v, decimals), at, h, attachment);
    if (!label.isNull()) ids.Append(label);
  }
  if (positions.capped) PrintResMessage(IDS_TOO_MANY_LINES);
}

// The axis names, each with its axis' layer and colour. They stand 1.0
// drawing unit off the chart, whatever the host's text height; with the
// chart's own text height set they stand one text height beyond the tick
// labels of their axis (or beyond the chart where the axis is not drawn),
// so that a chart drawn to scale reads without overlaps.
void DrawAxisNames(UIGraph& g, const ChartScale& scale, const CornerBox& chart,
                   const ZcGePoint3d& o, double h, const EntityIdList& xGroup,
                   const EntityIdList& yGroup) {
  const ZcGePoint3d lo = scale.ToDrawing(chart.min);
  ZcGeVector3d belowX(0, 1.0, 0), leftOfY(1.0, 0, 0);
  if (g.chartTextHeight > 0) {
    const Box xBox = EntityListExtents(xGroup), yBox = EntityListExtents(yGroup);
    const double bottom = xBox.isEmpty() ? lo.y : std::min(lo.y, xBox.minPoint().y);
    const double left = yBox.isEmpty() ? lo.x : std::min(lo.x, yBox.minPoint().x);
    belowX = ZcGeVector3d(0, lo.y - bottom + h, 0);
    leftOfY = ZcGeVector3d(lo.x - left + h, 0, 0);
  }
  struct Name {
    int flag;
    int index;
    ZcGePoint3d at;
    double rotation;
    const std::string& layer;
    int color;
  };
  const Name names[] = {
      {g.drawAxisNameX, 0,
       scale.ToDrawing(
           ZcGePoint3d(chart.min.x + (chart.max.x - chart.min.x) / 2, chart.min.y, o.z)) -
           belowX,
       0.0, g.axisLayerX, g.axisColorX},
      {g.drawAxisNameY, 1,
       scale.ToDrawing(
           ZcGePoint3d(chart.min.x, chart.min.y + (chart.max.y - chart.min.y) / 2, o.z)) -
           leftOfY,
       Pi() / 2, g.axisLayerY, g.axisColorY},
      {g.drawAxisNameZ, 2,
       scale.ToDrawing(
           ZcGePoint3d(chart.min.x, chart.min.y, chart.min.z + (chart.max.z - chart.min.z) / 2)) -
           leftOfY,
       0.0, g.axisLayerZ, g.axisColorZ},
  };
  for (const Name& n : names) {
    if (!n.flag || n.index >= g.axisNames.GetSize()) continue;
    ZcDbObjectId id =
        MakeStyledText(g.axisNames[n.index], n.at, h, 5, n.rotation, n.layer, n.color);
    if (!id.isNull()) g.entityIds.Append(id);
  }
}

}  // namespace

ZcDbObjectId UIGraph::DrawAxisArrow(const ZcGePoint3d& lo, const ZcGePoint3d& hi, int fx, int fy,
                                    int fz) {
  const ChartScale scale = ScaleOfChart(*this);
  ZcGePoint3d a = scale.ToDrawing(Scaled(lo, fx, fy, fz));
  ZcGePoint3d b = scale.ToDrawing(Scaled(hi, fx, fy, fz));
  if (!a.isFinite() || !b.isFinite()) return ZcDbObjectId();
  ZcDbObjectId leader = fz == 0
                            ? CreateLeader(a, b)
                            : CreateLeader(ZcGePoint3d(a.z, a.y, a.x), ZcGePoint3d(b.z, b.y, b.x));
  if (leader.isNull() || (fz == 0 && !(chartTextHeight > 0))) return leader;
  ZcDbLeader* entity = nullptr;
  if (zcdbOpenObject(entity, leader, ZcDb::kForWrite) == Zcad::eOk) {
    // The Z arrow is drawn along X and turned upright: (t, 0, 0) -> (0, 0, t).
    if (fz != 0) entity->transformBy(ZcGeMatrix3d::rotation(Pi() / 2, ZcGeVector3d(0, -1, 0)));
    // With the chart's own text height the arrowhead is as long as a text
    // is high, whatever the host's dimension settings.
    if (chartTextHeight > 0) {
      entity->setDimscale(1.0);
      entity->setDimasz(chartTextHeight);
    }
    entity->close();
  }
  return leader;
}

void UIGraph::DrawXLines(const ZcGePoint3d& lo, const ZcGePoint3d& hi, EntityIdList& ids,
                         double step, double skip, bool labels, int decimals, double textHeight,
                         bool spanY, bool spanZ) {
  DrawLineFamily(ScaleOfChart(*this), 0, lo, hi, ids, step, skip, labels, decimals, textHeight,
                 spanY, spanZ);
}

void UIGraph::DrawYLines(const ZcGePoint3d& lo, const ZcGePoint3d& hi, EntityIdList& ids,
                         double step, double skip, bool labels, int decimals, double textHeight,
                         bool spanX, bool spanZ) {
  DrawLineFamily(ScaleOfChart(*this), 1, lo, hi, ids, step, skip, labels, decimals, textHeight,
                 spanX, spanZ);
}

void UIGraph::DrawZLines(const ZcGePoint3d& lo, const ZcGePoint3d& hi, EntityIdList& ids,
                         double step, double skip, bool labels, int decimals, double textHeight,
                         bool spanX, bool spanY) {
  DrawLineFamily(ScaleOfChart(*this), 2, lo, hi, ids, step, skip, labels, decimals, textHeight,
                 spanX, spanY);
}

void UIGraph::DrawChartFrame() {
  ResolveAutoScales(*this);
  const ChartScale scale = ScaleOfChart(*this);
  GetSeriesExtents(extents);
  // The frame is computed in data units: the series box as drawn, unscaled.
  if (!scale.IsIdentity()) extents = scale.ToData(extents);
  if (logScale) {
    DrawLogChartFrame();
    return;
  }
  if (entityIds.isEmpty()) return;

  const double mainUnit[3] = {mainUnitX, mainUnitY, mainUnitZ};
  const double auxUnit[3] = {auxUnitX, auxUnitY, auxUnitZ};
  const LinearFrameBoxes f = ComputeLinearFrame(extents, mainUnit, auxUnit);
  const CornerBox& chart = f.chart;
  const ZcGePoint3d& o = f.origin;
  if (chart.min.isFinite() && chart.max.isFinite()) extents = chart.ToExtents();
  const double h = ChartTextSize(*this);
  // Tick lengths are drawing units: in the data boxes of the ticks they are
  // divided by the scale of the axis they run along.
  const double hx = h / scale.factor[0], hy = h / scale.factor[1];
  const ZcGePoint3d frameMax = scale.ToDrawing(f.frame.max);

  EntityIdList xGroup, yGroup;
  if (drawAxisX) {
    EntityIdList& l = xGroup;
    AddArrowWithCaption(l, DrawAxisArrow(f.frame.min, f.frame.max, 1, 0, 0),
                        ZcGePoint3d(frameMax.x, 0, 0), "X", ZcGeVector3d(0, h / 2, 0), h, 8);
    MoveEntityList(l, scale.ToDrawing(ZcGeVector3d(0, o.y, o.z)));
    DrawXLines(ZcGePoint3d(chart.min.x, o.y - hy, o.z), ZcGePoint3d(chart.max.x, o.y + hy, o.z), l,
               mainUnitX, 0, true, precisionX, h, true, false);
    SetEntityListProperties(l, axisLayerX, axisColorX, "");
    AppendAll(entityIds, l);
  }

  if (drawAxisY) {
    EntityIdList& l = yGroup;
    AddArrowWithCaption(l, DrawAxisArrow(f.frame.min, f.frame.max, 0, 1, 0),
                        ZcGePoint3d(0, frameMax.y, 0), "y", ZcGeVector3d(-h / 2, 0, 0), h, 8,
                        Pi() / 2);
    MoveEntityList(l, scale.ToDrawing(ZcGeVector3d(o.x, 0, o.z)));
    DrawYLines(ZcGePoint3d(o.x - hx, chart.min.y, o.z), ZcGePoint3d(o.x + hx, chart.max.y, o.z), l,
               mainUnitY, 0, true, precisionY, h, true, false);
    SetEntityListProperties(l, axisLayerY, axisColorY, "");
    AppendAll(entityIds, l);
  }

  if (drawAxisZ) {
    EntityIdList l;
    AddArrowWithCaption(l, DrawAxisArrow(f.frame.min, f.frame.max, 0, 0, 1),
                        ZcGePoint3d(0, 0, frameMax.z), "z", ZcGeVector3d(0, -h / 2, 0), h, 6);
    MoveEntityList(l, scale.ToDrawing(ZcGeVector3d(o.x, o.y, 0)));
    DrawZLines(ZcGePoint3d(o.x - hx, o.y, chart.min.z), ZcGePoint3d(o.x + hx, o.y, chart.max.z), l,
               mainUnitZ, 0, true, precisionZ, h, true, false);
    SetEntityListProperties(l, axisLayerZ, axisColorZ, "");
    AppendAll(entityIds, l);
  }

  DrawAxisNames(*this, scale, chart, o, h, xGroup, yGroup);

  // An X or Y grid: lines across the chart's floor, then lines up its back
  // wall (none for a flat chart: those have length 0).
  auto grid = [&](int axis, const CornerBox& box, double step, double skip, double textHeight,
                  const std::string& layer, int color, const std::string& linetype) {
    EntityIdList l;
    DrawLineFamily(scale, axis, box.min, box.max, l, step, skip, false, 0, textHeight, true, false);
    DrawLineFamily(scale, axis, box.min, box.max, l, step, skip, false, 0, textHeight, false, true);
    SetEntityListProperties(l, layer, color, linetype);
    AppendAll(entityIds, l);
  };
  // A depth grid on both back walls, computed in data units and scaled. Its
  // linetype scale follows the drawn width of the chart.
  auto depthGrids = [&](const CornerBox& box, double step, const std::string& layer,
                        const std::string& linetype, int color, double linetypeScale, double skip) {
    const Box extentsBox = box.ToExtents();
    const double ltscale = linetypeScale * scale.factor[0];
    EntityIdList l;
    EntityIdList& target = scale.IsIdentity() ? entityIds : l;
    DrawDepthGridAlongX(target, extentsBox, step, layer, linetype, color, ltscale, skip);
    DrawDepthGridAlongY(target, extentsBox, step, layer, linetype, color, ltscale, skip);
    if (scale.IsIdentity()) return;
    ScaleLines(l, scale);
    AppendAll(entityIds, l);
  };

  if (drawMainGridX) {
    grid(0, chart, mainUnitX, 0, h, mainGridLayerX, mainGridColorX, mainGridLinetypeX);
  }
  if (drawMainGridY) {
    grid(1, chart, mainUnitY, 0, h, mainGridLayerY, mainGridColorY, mainGridLinetypeY);
  }
  // The main Z grid is measured against the auxiliary Z unit.
  if (drawMainGridZ && chart.max.z - chart.min.z > auxUnitZ) {
    depthGrids(chart, mainUnitZ, mainGridLayerZ, mainGridLinetypeZ, mainGridColorZ,
               f.mainZLinetypeScale, -1);
  }
  if (drawAuxGridX) {
    grid(0, f.aux, auxUnitX, mainUnitX, h, auxGridLayerX, auxGridColorX, auxGridLinetypeX);
  }
  if (drawAuxGridY) {
    grid(1, f.aux, auxUnitY, mainUnitY, 1.0, auxGridLayerY, auxGridColorY, auxGridLinetypeY);
  }
  if (drawAuxGridZ && f.aux.max.z - f.aux.min.z > auxUnitZ) {
    depthGrids(f.aux, auxUnitZ, auxGridLayerZ, auxGridLinetypeZ, auxGridColorZ, f.auxZLinetypeScale,
               mainUnitZ);
  }
}
