// The linear chart frame: axes with arrows, captions, ticks and tick labels,
// the axis names and the main and auxiliary grids of the three axes.
#include <cmath>

#include "cad/depth_grid.h"
#include "cad/entities.h"
#include "cad/geometry_helpers.h"
#include "cad/symbol_tables.h"
#include "cad/view.h"
#include "model/uigraph.h"
#include "render/chart_scales.h"
#include "render/draw_helpers.h"
#include "resources/resource.h"

namespace {

ZcGePoint3d Scaled(const ZcGePoint3d& p, int fx, int fy, int fz) {
  return ZcGePoint3d(p.x * fx, p.y * fy, p.z * fz);
}

// One family of lines along `axis` (0 x, 1 y, 2 z). The two other axes, in
// the order the families name their span flags, are `a` and `b`.
void DrawLineFamily(int axis, const ZcGePoint3d& lo, const ZcGePoint3d& hi, EntityIdList& ids,
                    double step, double skip, bool labels, int decimals, double h, bool spanA,
                    bool spanB) {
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
    if (!(p1.distanceTo(p2) > 0.001)) continue;
    ZcDbObjectId line = MakeLine(p1, p2);
    if (line.isNull()) continue;
    ids.Append(line);
    if (!labels) continue;
    // X and Z labels hang below their tick (top centre); Y labels stand to
    // the left of theirs (middle right).
    ZcGePoint3d at;
    int attachment = 2;
    if (axis == 0) {
      at = ZcGePoint3d(v, lo.y - h, lo.z);
    } else if (axis == 1) {
      at = ZcGePoint3d(lo.x - h, v, lo.z);
      attachment = 6;
    } else {
      at = ZcGePoint3d(hi.x, lo.y, v);
    }
    ZcDbObjectId label = MakeText(FormatTick(v, decimals), at, h, attachment);
    if (!label.isNull()) ids.Append(label);
  }
  if (positions.capped) PrintResMessage(IDS_TOO_MANY_LINES);
}

void AppendAll(EntityIdList& to, const EntityIdList& from) {
  for (const ZcDbObjectId& id : from) to.Append(id);
}

}  // namespace

ZcDbObjectId UIGraph::DrawAxisArrow(const ZcGePoint3d& lo, const ZcGePoint3d& hi, int fx, int fy,
                                    int fz) {
  ZcGePoint3d a = Scaled(lo, fx, fy, fz);
  ZcGePoint3d b = Scaled(hi, fx, fy, fz);
  if (!a.isFinite() || !b.isFinite()) return ZcDbObjectId();
  if (fz == 0) return CreateLeader(a, b);
  // The Z arrow is drawn along X and turned upright: (t, 0, 0) -> (0, 0, t).
  ZcDbObjectId leader = CreateLeader(ZcGePoint3d(a.z, a.y, a.x), ZcGePoint3d(b.z, b.y, b.x));
  if (leader.isNull()) return leader;
  ZcDbEntity* entity = nullptr;
  if (zcdbOpenZcDbEntity(entity, leader, ZcDb::kForWrite) == Zcad::eOk) {
    entity->transformBy(ZcGeMatrix3d::rotation(Pi() / 2, ZcGeVector3d(0, -1, 0)));
    entity->close();
  }
  return leader;
}

void UIGraph::DrawXLines(const ZcGePoint3d& lo, const ZcGePoint3d& hi, EntityIdList& ids,
                         double step, double skip, bool labels, int decimals, double textHeight,
                         bool spanY, bool spanZ) {
  DrawLineFamily(0, lo, hi, ids, step, skip, labels, decimals, textHeight, spanY, spanZ);
}

void UIGraph::DrawYLines(const ZcGePoint3d& lo, const ZcGePoint3d& hi, EntityIdList& ids,
                         double step, double skip, bool labels, int decimals, double textHeight,
                         bool spanX, bool spanZ) {
  DrawLineFamily(1, lo, hi, ids, step, skip, labels, decimals, textHeight, spanX, spanZ);
}

void UIGraph::DrawZLines(const ZcGePoint3d& lo, const ZcGePoint3d& hi, EntityIdList& ids,
                         double step, double skip, bool labels, int decimals, double textHeight,
                         bool spanX, bool spanY) {
  DrawLineFamily(2, lo, hi, ids, step, skip, labels, decimals, textHeight, spanX, spanY);
}

void UIGraph::DrawChartFrame() {
  GetSeriesExtents(extents);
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
  const double h = GetTextSize();

  if (drawAxisX) {
    EntityIdList l;
    AddArrowWithCaption(l, DrawAxisArrow(f.frame.min, f.frame.max, 1, 0, 0),
                        ZcGePoint3d(f.frame.max.x, 0, 0), "X", ZcGeVector3d(0, h / 2, 0), h, 8);
    MoveEntityList(l, ZcGeVector3d(0, o.y, o.z));
    DrawXLines(ZcGePoint3d(chart.min.x, o.y - h, o.z), ZcGePoint3d(chart.max.x, o.y + h, o.z), l,
               mainUnitX, 0, true, precisionX, h, true, false);
    SetEntityListProperties(l, axisLayerX, axisColorX, "");
    AppendAll(entityIds, l);
  }

  if (drawAxisY) {
    EntityIdList l;
    AddArrowWithCaption(l, DrawAxisArrow(f.frame.min, f.frame.max, 0, 1, 0),
                        ZcGePoint3d(0, f.frame.max.y, 0), "y", ZcGeVector3d(-h / 2, 0, 0), h, 8,
                        Pi() / 2);
    MoveEntityList(l, ZcGeVector3d(o.x, 0, o.z));
    DrawYLines(ZcGePoint3d(o.x - h, chart.min.y, o.z), ZcGePoint3d(o.x + h, chart.max.y, o.z), l,
               mainUnitY, 0, true, precisionY, h, true, false);
    SetEntityListProperties(l, axisLayerY, axisColorY, "");
    AppendAll(entityIds, l);
  }

  if (drawAxisZ) {
    EntityIdList l;
    AddArrowWithCaption(l, DrawAxisArrow(f.frame.min, f.frame.max, 0, 0, 1),
                        ZcGePoint3d(0, 0, f.frame.max.z), "z", ZcGeVector3d(0, -h / 2, 0), h, 6);
    MoveEntityList(l, ZcGeVector3d(o.x, o.y, 0));
    DrawZLines(ZcGePoint3d(o.x - h, o.y, chart.min.z), ZcGePoint3d(o.x + h, o.y, chart.max.z), l,
               mainUnitZ, 0, true, precisionZ, h, true, false);
    SetEntityListProperties(l, axisLayerZ, axisColorZ, "");
    AppendAll(entityIds, l);
  }

  // Axis names stand 1.0 drawing unit off the chart, whatever the text height.
  struct Name {
    int flag;
    int index;
    ZcGePoint3d at;
    double rotation;
    const std::string& layer;
    int color;
  };
  const Name names[] = {
      {drawAxisNameX, 0,
       ZcGePoint3d(chart.min.x + (chart.max.x - chart.min.x) / 2, chart.min.y - 1.0, o.z), 0.0,
       axisLayerX, axisColorX},
      {drawAxisNameY, 1,
       ZcGePoint3d(chart.min.x - 1.0, chart.min.y + (chart.max.y - chart.min.y) / 2, o.z), Pi() / 2,
       axisLayerY, axisColorY},
      {drawAxisNameZ, 2,
       ZcGePoint3d(chart.min.x - 1.0, chart.min.y, chart.min.z + (chart.max.z - chart.min.z) / 2),
       0.0, axisLayerZ, axisColorZ},
  };
  for (const Name& n : names) {
    if (!n.flag || n.index >= axisNames.GetSize()) continue;
    ZcDbObjectId id = MakeStyledText(axisNames[n.index], n.at, h, 5, n.rotation, n.layer, n.color);
    if (!id.isNull()) entityIds.Append(id);
  }

  // An X or Y grid: lines across the chart's floor, then lines up its back
  // wall (none for a flat chart: those have length 0).
  auto grid = [&](int axis, const CornerBox& box, double step, double skip, double textHeight,
                  const std::string& layer, int color, const std::string& linetype) {
    EntityIdList l;
    DrawLineFamily(axis, box.min, box.max, l, step, skip, false, 0, textHeight, true, false);
    DrawLineFamily(axis, box.min, box.max, l, step, skip, false, 0, textHeight, false, true);
    SetEntityListProperties(l, layer, color, linetype);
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
    Box box = chart.ToExtents();
    DrawDepthGridAlongX(entityIds, box, mainUnitZ, mainGridLayerZ, mainGridLinetypeZ,
                        mainGridColorZ, f.mainZLinetypeScale, -1);
    DrawDepthGridAlongY(entityIds, box, mainUnitZ, mainGridLayerZ, mainGridLinetypeZ,
                        mainGridColorZ, f.mainZLinetypeScale, -1);
  }
  if (drawAuxGridX) {
    grid(0, f.aux, auxUnitX, mainUnitX, h, auxGridLayerX, auxGridColorX, auxGridLinetypeX);
  }
  if (drawAuxGridY) {
    grid(1, f.aux, auxUnitY, mainUnitY, 1.0, auxGridLayerY, auxGridColorY, auxGridLinetypeY);
  }
  if (drawAuxGridZ && f.aux.max.z - f.aux.min.z > auxUnitZ) {
    Box box = f.aux.ToExtents();
    DrawDepthGridAlongX(entityIds, box, auxUnitZ, auxGridLayerZ, auxGridLinetypeZ, auxGridColorZ,
                        f.auxZLinetypeScale, mainUnitZ);
    DrawDepthGridAlongY(entityIds, box, auxUnitZ, auxGridLayerZ, auxGridLinetypeZ, auxGridColorZ,
                        f.auxZLinetypeScale, mainUnitZ);
  }
}
