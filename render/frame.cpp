// The linear chart frame: axes with arrows, captions, ticks and tick labels,
// the axis names and the main and auxiliary grids of the three axes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/depth_grid.h"
#include "cad/entities.h"
#include "cad/geometry_helpers.h"
#include "cad/symbol_tables.h"
#include "cad/text.h"
#include "cad/view.h"
#include "model/auto_settings.h"
#include "model/uigraph.h"
#include "platform/window/resources.h"
#include "render/axis_names.h"
#include "render/chart_layout.h"
#include "render/chart_scales.h"
#include "render/draw_helpers.h"
#include "render/frame_layout.h"
#include "resources/resource.h"

namespace {

ZcGePoint3d Scaled(const ZcGePoint3d& p, int fx, int fy, int fz) {
  return ZcGePoint3d(p.x * fx, p.y * fy, p.z * fz);
}

// The decimals of one axis' tick labels over [lo, hi] at `unit`. An Auto
// precision is the fewest that show the ticks exactly (at most six); a set
// one is kept unless it would print two neighbouring ticks alike, and is
// then raised to the fewest that tell them apart. Either is said at the
// command line for an axis whose labels are drawn.
int LabelDecimals(UIGraph& g, int axis, double lo, double hi, double unit, bool drawn) {
  const std::vector<double> ticks = ComputeStepPositions(lo, hi, unit, 0).values;
  if (AutoPrecisionOf(g, axis)) {
    const int d = DecimalsTellingApart(ticks, DecimalsForStep(unit), kMaxAutoDecimals);
    static const unsigned messages[3] = {IDS_AUTO_PRECISION_X, IDS_AUTO_PRECISION_Y,
                                         IDS_AUTO_PRECISION_Z};
    if (drawn) PrintMessage(LoadResString(messages[axis]) + FormatInt(d));
    return d;
  }
  const int set = PrecisionOf(g, axis);
  if (!drawn) return set;
  const int d = DecimalsTellingApart(ticks, std::max(set, 0), std::max(set, kMaxAutoDecimals));
  if (d == std::max(set, 0)) return set;
  static const unsigned messages[3] = {IDS_PRECISION_RAISED_X, IDS_PRECISION_RAISED_Y,
                                       IDS_PRECISION_RAISED_Z};
  PrintMessage(LoadResString(messages[axis]) + FormatInt(d));
  return d;
}

// Lays out the texts of the three axis groups: a tick label that an axis
// line runs through steps along its own axis until it is clear, labels
// whose neighbours would overlap are thinned (every second, fifth or tenth
// kept, the ticks stay), and each caption steps along its axis until it is
// clear of the labels and of the other axes. Returns the boxes of the texts
// that stand, for what is placed after them.
std::vector<Box> LayOutAxisTexts(double h, const std::vector<AxisLine>& lines,
                                 std::vector<TickLabel> (&labels)[3],
                                 const ZcDbObjectId (&captions)[3], EntityIdList* const group[3]) {
  const double gap = kTextGap * h;
  const ZcGeVector3d along[3] = {ZcGeVector3d(h / 4, 0, 0), ZcGeVector3d(0, h / 4, 0),
                                 ZcGeVector3d(0, 0, h / 4)};
  for (int axis = 0; axis < 3; ++axis) {
    for (TickLabel& label : labels[axis]) MoveClear(label.id, along[axis], {}, lines, gap, 20);
    ThinTickLabels(labels[axis], axis, *group[axis], 2 * gap);
  }
  std::vector<Box> texts;
  for (const std::vector<TickLabel>& axisLabels : labels) {
    for (const TickLabel& label : axisLabels) texts.push_back(BoxOf(label.id));
  }
  for (int axis = 0; axis < 3; ++axis) {
    if (captions[axis].isNull()) continue;
    // Its own arrow ends under it; the other lines and the labels may not.
    std::vector<AxisLine> others;
    for (const AxisLine& line : lines) {
      if (Coord(line.from, axis) == Coord(line.to, axis)) others.push_back(line);
    }
    texts.push_back(MoveClear(captions[axis], along[axis] * 2.0, texts, others, gap));
  }
  return texts;
}

}  // namespace

void DrawAxisNames(UIGraph& g, const ChartScale& scale, const CornerBox& chart,
                   const ZcGePoint3d& o, double h, const EntityIdList& xGroup,
                   const EntityIdList& yGroup, std::vector<Box>& texts,
                   const std::vector<AxisLine>& lines, bool titlesOnly) {
  const ZcGePoint3d lo = scale.ToDrawing(chart.min);
  const ZcGeVector3d nearBelowX(0, 1.0, 0), nearLeftOfY(1.0, 0, 0);
  ZcGeVector3d belowX = nearBelowX, leftOfY = nearLeftOfY;
  {
    const Box xBox = EntityListExtents(xGroup), yBox = EntityListExtents(yGroup);
    const double bottom = xBox.isEmpty() ? lo.y : std::min(lo.y, xBox.minPoint().y);
    const double left = yBox.isEmpty() ? lo.x : std::min(lo.x, yBox.minPoint().x);
    belowX = ZcGeVector3d(0, lo.y - bottom + h, 0);
    leftOfY = ZcGeVector3d(lo.x - left + h, 0, 0);
  }
  const bool ownHeight = g.chartTextHeight > 0;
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
  const bool flat = !(chart.max.z > chart.min.z);
  for (const Name& n : names) {
    const std::string text = AxisNameText(g, n.index);
    if (!n.flag || text.empty() || (n.index == 2 && flat)) continue;
    if (titlesOnly && AxisTitleOf(g, n.index).empty()) continue;
    // Where the name stands when nothing is in its way, and beyond the
    // labels of its axis otherwise; from there it steps outward.
    const ZcGeVector3d near = n.index == 0 ? nearBelowX : nearLeftOfY;
    const ZcGeVector3d beyond = n.index == 0 ? belowX : leftOfY;
    const ZcGeVector3d outward =
        n.index == 0 ? ZcGeVector3d(0, -h / 2, 0) : ZcGeVector3d(-h / 2, 0, 0);
    ZcGePoint3d at = ownHeight ? n.at : n.at + beyond - near;
    ZcDbObjectId id = MakeStyledText(text, at, h, 5, n.rotation, n.layer, n.color);
    if (id.isNull()) continue;
    if (!ownHeight && Collides(BoxOf(id), texts, lines, kTextGap * h)) {
      EntityIdList one;
      one.append(id);
      MoveEntities(one, near - beyond);
    }
    texts.push_back(MoveClear(id, outward, texts, lines, kTextGap * h));
    g.entityIds.Append(id);
  }
}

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
  ResolveAutoLayout(*this);
  const ChartScale scale = ScaleOfChart(*this);
  if (layoutFromData) {
    extents = dataBox;
  } else {
    GetSeriesExtents(extents);
    // The frame is computed in data units: the series box as drawn, unscaled.
    if (!scale.IsIdentity()) extents = scale.ToData(extents);
  }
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
  WarnIfUnreadable(*this, (chart.max.x - chart.min.x) * scale.factor[0],
                   (chart.max.y - chart.min.y) * scale.factor[1], h);
  // Tick lengths are drawing units: in the data boxes of the ticks they are
  // divided by the scale of the axis they run along.
  const double hx = h / scale.factor[0], hy = h / scale.factor[1];
  const ZcGePoint3d frameMax = scale.ToDrawing(f.frame.max);
  // A chart without depth shows its Z axis end-on: its caption and its one
  // label would stand on the origin's labels, so they are left out.
  const bool flat = !(chart.max.z > chart.min.z);
  const bool drawn[3] = {drawAxisX != 0, drawAxisY != 0, drawAxisZ != 0 && !flat};
  int decimals[3];
  for (int axis = 0; axis < 3; ++axis) {
    decimals[axis] = LabelDecimals(*this, axis, Coord(chart.min, axis), Coord(chart.max, axis),
                                   mainUnit[axis], drawn[axis]);
  }

  // The axis groups: arrow, caption, ticks and labels each; laid out
  // together once all three stand, then appended in their order.
  EntityIdList xGroup, yGroup, zGroup;
  ZcDbObjectId captions[3];
  std::vector<TickLabel> labels[3];
  std::vector<AxisLine> lines;
  auto caption = [](const EntityIdList& l) { return l.length() >= 2 ? l[1] : ZcDbObjectId(); };
  auto addLine = [&](const EntityIdList& l, const ZcGePoint3d& from, const ZcGePoint3d& to) {
    if (!l.isEmpty()) lines.push_back({scale.ToDrawing(from), scale.ToDrawing(to)});
  };
  if (drawAxisX) {
    EntityIdList& l = xGroup;
    AddArrowWithCaption(l, DrawAxisArrow(f.frame.min, f.frame.max, 1, 0, 0),
                        ZcGePoint3d(frameMax.x, 0, 0), "X", ZcGeVector3d(0, h / 2, 0), h, 8);
    captions[0] = caption(l);
    MoveEntityList(l, scale.ToDrawing(ZcGeVector3d(0, o.y, o.z)));
    addLine(l, ZcGePoint3d(f.frame.min.x, o.y, o.z), ZcGePoint3d(f.frame.max.x, o.y, o.z));
    DrawLineFamily(scale, 0, ZcGePoint3d(chart.min.x, o.y - hy, o.z),
                   ZcGePoint3d(chart.max.x, o.y + hy, o.z), l, mainUnitX, 0, true, decimals[0], h,
                   true, false, &labels[0]);
    SetEntityListProperties(l, axisLayerX, axisColorX, "");
  }

  if (drawAxisY) {
    EntityIdList& l = yGroup;
    AddArrowWithCaption(l, DrawAxisArrow(f.frame.min, f.frame.max, 0, 1, 0),
                        ZcGePoint3d(0, frameMax.y, 0), "y", ZcGeVector3d(-h / 2, 0, 0), h, 8,
                        Pi() / 2);
    captions[1] = caption(l);
    MoveEntityList(l, scale.ToDrawing(ZcGeVector3d(o.x, 0, o.z)));
    addLine(l, ZcGePoint3d(o.x, f.frame.min.y, o.z), ZcGePoint3d(o.x, f.frame.max.y, o.z));
    DrawLineFamily(scale, 1, ZcGePoint3d(o.x - hx, chart.min.y, o.z),
                   ZcGePoint3d(o.x + hx, chart.max.y, o.z), l, mainUnitY, 0, true, decimals[1], h,
                   true, false, &labels[1]);
    SetEntityListProperties(l, axisLayerY, axisColorY, "");
  }

  if (drawAxisZ) {
    EntityIdList& l = zGroup;
    const ZcDbObjectId arrow = DrawAxisArrow(f.frame.min, f.frame.max, 0, 0, 1);
    if (flat) {
      if (!arrow.isNull()) l.Append(arrow);
    } else {
      AddArrowWithCaption(l, arrow, ZcGePoint3d(0, 0, frameMax.z), "z", ZcGeVector3d(0, -h / 2, 0),
                          h, 6);
      captions[2] = caption(l);
    }
    MoveEntityList(l, scale.ToDrawing(ZcGeVector3d(o.x, o.y, 0)));
    addLine(l, ZcGePoint3d(o.x, o.y, f.frame.min.z), ZcGePoint3d(o.x, o.y, f.frame.max.z));
    DrawLineFamily(scale, 2, ZcGePoint3d(o.x - hx, o.y, chart.min.z),
                   ZcGePoint3d(o.x + hx, o.y, chart.max.z), l, mainUnitZ, 0, !flat, decimals[2], h,
                   true, false, &labels[2]);
    SetEntityListProperties(l, axisLayerZ, axisColorZ, "");
  }

  EntityIdList* const groups[3] = {&xGroup, &yGroup, &zGroup};
  std::vector<Box> texts = LayOutAxisTexts(h, lines, labels, captions, groups);
  AppendAll(entityIds, xGroup);
  AppendAll(entityIds, yGroup);
  AppendAll(entityIds, zGroup);

  DrawAxisNames(*this, scale, chart, o, h, xGroup, yGroup, texts, lines, false);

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
