// The frame of a chart whose X axis is in decades: decade lines with their
// labels (10 with the exponent as a superscript), minor lines at log10 2 ..
// log10 9 inside each decade, and plain linear ticks and grids along Y and Z.
#include "cad/entities.h"
#include "cad/geometry_helpers.h"
#include "cad/symbol_tables.h"
#include "cad/view.h"
#include "model/uigraph.h"
#include "render/chart_scales.h"
#include "render/draw_helpers.h"

namespace {

void AppendAll(EntityIdList& to, const EntityIdList& from) {
  for (const ZcDbObjectId& id : from) to.Append(id);
}

}  // namespace

void UIGraph::DrawLogXLines(const ZcGePoint3d& lo, const ZcGePoint3d& hi, EntityIdList& decades,
                            bool minor, EntityIdList& minors, bool spanY, bool spanZ,
                            bool decadeLabels) {
  const double h = GetTextSize();
  // Coordinates that are not spanned are 0 here, not the box's min.
  const double y1 = spanY ? lo.y : 0, y2 = spanY ? hi.y : 0;
  const double z1 = spanZ ? lo.z : 0, z2 = spanZ ? hi.z : 0;
  static const PointList kNoPoints;
  const PointList& series0 = seriesPoints.empty() ? kNoPoints : seriesPoints[0];
  for (const DecadeStop& stop : ComputeDecadeWalk(series0)) {
    if (stop.zeroMark) {
      ZcDbObjectId zero = MakeText("0", ZcGePoint3d(0, lo.y - 0.2, 0), h, 5);
      if (!zero.isNull()) minors.Append(zero);
      continue;
    }
    ZcDbObjectId line = MakeLine(ZcGePoint3d(stop.p, y1, z1), ZcGePoint3d(stop.p, y2, z2));
    if (!line.isNull()) decades.Append(line);
    if (decadeLabels) {
      ZcDbObjectId label =
          MakeText(DecadeLabel(stop.base, stop.exponent), ZcGePoint3d(stop.p, -0.2, 0), h, 5);
      if (!label.isNull()) decades.Append(label);
    }
    if (!minor) continue;
    for (double x : MinorLinePositions(stop)) {
      ZcDbObjectId m = MakeLine(ZcGePoint3d(x, y1, z1), ZcGePoint3d(x, y2, z2));
      if (!m.isNull()) minors.Append(m);
    }
  }
}

void UIGraph::DrawLogChartFrame() {
  const double h = GetTextSize();
  const CornerBox s = CornersOf(extents);
  const double mainUnit[3] = {mainUnitX, mainUnitY, mainUnitZ};
  const LogFrameBoxes f = ComputeLogFrame(extents, mainUnit);
  const CornerBox& b = f.log;
  const bool xOffZero = s.min.x * s.max.x > 0;
  const bool yOffZero = s.min.y * s.max.y > 0;

  if (drawAxisX) {
    EntityIdList l;
    ZcDbObjectId arrow = DrawAxisArrow(f.frame.min, f.frame.max, 1, 0, 0);
    if (!arrow.isNull()) l.Append(arrow);
    DrawLogXLines(ZcGePoint3d(b.min.x, -0.1, 0), ZcGePoint3d(b.max.x, 0.1, 0), l, false, l, true,
                  false, true);
    SetEntityListProperties(l, axisLayerX, axisColorX, "");
    if (xOffZero) MoveEntityList(l, f.toLowY);
    if (!arrow.isNull()) {
      // Made after the group got its properties, so it keeps the host's
      // defaults for a new entity.
      ZcGePoint3d fallback(f.frame.max.x, xOffZero ? f.toLowY.y : 0, 0);
      ZcDbObjectId caption =
          MakeText("log(x)", LeaderHead(arrow, fallback) + ZcGeVector3d(0, h / 2, 0), h, 8);
      if (!caption.isNull()) l.Append(caption);
    }
    AppendAll(entityIds, l);
  }

  if (drawAxisY) {
    EntityIdList l;
    AddArrowWithCaption(l, DrawAxisArrow(f.frame.min, f.frame.max, 0, 1, 0),
                        ZcGePoint3d(0, f.frame.max.y, 0), "y", ZcGeVector3d(-h / 2, 0, 0), h, 8,
                        Pi() / 2);
    DrawYLines(ZcGePoint3d(-0.1, b.min.y, 0), ZcGePoint3d(0.1, b.max.y, 0), l, mainUnitY / 10, 0,
               true, 0, h, true, false);
    SetEntityListProperties(l, axisLayerY, axisColorY, "");
    if (yOffZero) MoveEntityList(l, f.toLowX);
    AppendAll(entityIds, l);
  }

  if (drawAxisZ) {
    EntityIdList l;
    ZcDbObjectId arrow = DrawAxisArrow(f.frame.min, f.frame.max, 0, 0, 1);
    if (!arrow.isNull()) l.Append(arrow);
    DrawZLines(ZcGePoint3d(-0.1, 0, b.min.z), ZcGePoint3d(0.1, 0, b.max.z), l, mainUnitZ / 10, 0,
               true, 0, h, true, false);
    SetEntityListProperties(l, axisLayerZ, axisColorZ, "");
    AppendAll(entityIds, l);
    if (xOffZero) MoveEntityList(l, f.toLowX);
    if (yOffZero) MoveEntityList(l, f.toLowY);
  }

  if (drawMainGridX) {
    EnsureLinetypeLoaded(mainGridLinetypeX);
    EnsureLinetypeLoaded(auxGridLinetypeX);
    EntityIdList a, bAux, c, d;
    DrawLogXLines(b.min, b.max, a, drawAuxGridX, bAux, true, false, false);
    DrawLogXLines(b.min, b.max, c, drawAuxGridX, d, false, true, false);
    SetEntityListProperties(a, mainGridLayerX, mainGridColorX, mainGridLinetypeX);
    SetEntityListProperties(bAux, auxGridLayerX, auxGridColorX, auxGridLinetypeX);
    SetEntityListProperties(c, mainGridLayerX, mainGridColorX, mainGridLinetypeX);
    SetEntityListProperties(d, auxGridLayerX, auxGridColorX, auxGridLinetypeX);
    MoveEntityList(a, f.toLowZ);
    MoveEntityList(bAux, f.toLowZ);
    MoveEntityList(c, f.toLowY);
    MoveEntityList(d, f.toLowY);
    for (const EntityIdList* list : {&a, &bAux, &c, &d}) AppendAll(entityIds, *list);
  }

  // Y and Z grids: one family on each wall, made at the box's min in the
  // coordinates they do not span and then shifted by the low-edge vectors.
  auto wallGrids = [&](bool yAxis, double step, double skip, const std::string& layer, int color,
                       const std::string& linetype) {
    EnsureLinetypeLoaded(linetype);
    EntityIdList first, second;
    if (yAxis) {
      DrawYLines(b.min, b.max, first, step, skip, false, 0, h, true, false);
      DrawYLines(b.min, b.max, second, step, skip, false, 0, h, false, true);
    } else {
      DrawZLines(b.min, b.max, first, step, skip, false, 0, h, true, false);
      DrawZLines(b.min, b.max, second, step, skip, false, 0, h, false, true);
    }
    SetEntityListProperties(first, layer, color, linetype);
    SetEntityListProperties(second, layer, color, linetype);
    MoveEntityList(first, yAxis ? f.toLowZ : f.toLowY);
    MoveEntityList(second, f.toLowX);
    AppendAll(entityIds, first);
    AppendAll(entityIds, second);
  };
  if (drawMainGridY) {
    wallGrids(true, mainUnitY / 10, 0, mainGridLayerY, mainGridColorY, mainGridLinetypeY);
  }
  if (drawAuxGridY) {
    wallGrids(true, auxUnitY / 10, mainUnitY, auxGridLayerY, auxGridColorY, auxGridLinetypeY);
  }
  if (drawMainGridZ) {
    wallGrids(false, mainUnitZ, 0, mainGridLayerZ, mainGridColorZ, mainGridLinetypeZ);
  }
  if (drawAuxGridZ) {
    wallGrids(false, auxUnitZ, mainUnitZ, auxGridLayerZ, auxGridColorZ, auxGridLinetypeZ);
  }
}
