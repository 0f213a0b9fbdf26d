// The frame of a chart whose X axis is in decades: decade lines with their
// labels (10 with the exponent as a superscript), minor lines at log10 2 ..
// log10 9 inside each decade, and plain linear ticks and grids along Y and Z.
#include <optional>
#include <vector>

#include "cad/entities.h"
#include "cad/geometry_helpers.h"
#include "cad/symbol_tables.h"
#include "cad/view.h"
#include "model/uigraph.h"
#include "render/axis_names.h"
#include "render/chart_layout.h"
#include "render/chart_scales.h"
#include "render/draw_helpers.h"
#include "render/frame_layout.h"

namespace {

bool IsText(const ZcDbObjectId& id) {
  ZcDbMText* text = nullptr;
  if (zcdbOpenObject(text, id, ZcDb::kForRead) != Zcad::eOk) return false;
  text->close();
  return true;
}

// The line of an axis arrow, from its tail to its head; none for what is
// no leader.
std::optional<AxisLine> ArrowLine(const ZcDbObjectId& id) {
  ZcDbLeader* leader = nullptr;
  if (zcdbOpenObject(leader, id, ZcDb::kForRead) != Zcad::eOk) return std::nullopt;
  const AxisLine line{leader->lastVertex(), leader->firstVertex()};
  leader->close();
  return line;
}

ZcGePoint3d TextLocation(const ZcDbObjectId& id) {
  ZcDbMText* text = nullptr;
  if (zcdbOpenObject(text, id, ZcDb::kForRead) != Zcad::eOk) return ZcGePoint3d::kOrigin;
  const ZcGePoint3d at = text->location();
  text->close();
  return at;
}

// The drawing-unit lengths of a logarithmic frame: half the length of a
// decade or Y or Z tick, the drop of a decade label (and of the "0" text)
// below its line, and how far the arrows reach beyond the log box. They are
// fixed small lengths; with the chart's own text height they follow it, so
// that labels of that height stand clear of the axis and of each other.
struct LogLengths {
  double tickHalf = 0.1;
  double labelDrop = 0.2;
  double overhang = 0.5;
};

LogLengths LogLengthsOf(const UIGraph& g) {
  LogLengths out;
  if (g.chartTextHeight > 0) {
    const double t = g.chartTextHeight;
    out = LogLengths{t / 2, 1.5 * t, 2 * t};
  }
  return out;
}

}  // namespace

void UIGraph::DrawLogXLines(const ZcGePoint3d& lo, const ZcGePoint3d& hi, EntityIdList& decades,
                            bool minor, EntityIdList& minors, bool spanY, bool spanZ,
                            bool decadeLabels) {
  const double h = ChartTextSize(*this);
  const ChartScale scale = ScaleOfChart(*this);
  const double drop = LogLengthsOf(*this).labelDrop;
  // Coordinates that are not spanned are 0 here, not the box's min. The box
  // is in data units (X in decades); the lines are drawn at the scale.
  const double y1 = spanY ? lo.y : 0, y2 = spanY ? hi.y : 0;
  const double z1 = spanZ ? lo.z : 0, z2 = spanZ ? hi.z : 0;
  auto line = [&](double x) {
    return MakeLine(scale.ToDrawing(ZcGePoint3d(x, y1, z1)),
                    scale.ToDrawing(ZcGePoint3d(x, y2, z2)));
  };
  static const PointList kNoPoints;
  const PointList& series0 = seriesPoints.empty() ? kNoPoints : seriesPoints[0];
  for (const DecadeStop& stop : ComputeDecadeWalk(series0)) {
    if (stop.zeroMark) {
      ZcDbObjectId zero = MakeText("0", ZcGePoint3d(0, lo.y * scale.factor[1] - drop, 0), h, 5);
      if (!zero.isNull()) minors.Append(zero);
      continue;
    }
    ZcDbObjectId decade = line(stop.p);
    if (!decade.isNull()) decades.Append(decade);
    if (decadeLabels) {
      ZcDbObjectId label = MakeText(DecadeLabel(stop.base, stop.exponent),
                                    ZcGePoint3d(stop.p * scale.factor[0], -drop, 0), h, 5);
      if (!label.isNull()) decades.Append(label);
    }
    if (!minor) continue;
    for (double x : MinorLinePositions(stop)) {
      ZcDbObjectId m = line(x);
      if (!m.isNull()) minors.Append(m);
    }
  }
}

void UIGraph::DrawLogChartFrame() {
  const double h = ChartTextSize(*this);
  const ChartScale scale = ScaleOfChart(*this);
  const LogLengths lengths = LogLengthsOf(*this);
  const CornerBox s = CornersOf(extents);
  const double mainUnit[3] = {mainUnitX, mainUnitY, mainUnitZ};
  LogFrameBoxes f = ComputeLogFrame(extents, mainUnit);
  const CornerBox& b = f.log;
  // The arrows reach beyond the log box by a drawing length, which enters
  // the data box divided by each axis' scale; the tick lengths likewise.
  for (int c = 0; c < 3; ++c) {
    const double reach = lengths.overhang / scale.factor[c];
    SetCoord(f.frame.min, c, Coord(b.min, c) - reach);
    SetCoord(f.frame.max, c, Coord(b.max, c) + reach);
  }
  WarnIfUnreadable(*this, (b.max.x - b.min.x) * scale.factor[0],
                   (b.max.y - b.min.y) * scale.factor[1], h);
  const double tickX = lengths.tickHalf / scale.factor[0];
  const double tickY = lengths.tickHalf / scale.factor[1];
  const ZcGePoint3d frameMax = scale.ToDrawing(f.frame.max);
  const ZcGeVector3d toLowX = scale.ToDrawing(f.toLowX);
  const ZcGeVector3d toLowY = scale.ToDrawing(f.toLowY);
  const ZcGeVector3d toLowZ = scale.ToDrawing(f.toLowZ);
  // An axis moves to the low edge of the other axis' range when that range
  // does not hold 0, as on a linear chart: the X axis to the low y edge
  // when no y is 0, the Y axis to the low x edge when the decades do not
  // start at 0. (Testing each axis' own range, as the frame once did, left
  // the X axis of an S-N curve, y from 100 to 400, lying at y = 0.)
  const bool xOffZero = s.min.x * s.max.x > 0;
  const bool yOffZero = s.min.y * s.max.y > 0;

  const double gap = kTextGap * h;
  // The X axis as drawn before the groups are moved to the low edges:
  // decade labels step down off it, Y labels up.
  const AxisLine xLine{scale.ToDrawing(ZcGePoint3d(f.frame.min.x, 0, 0)),
                       scale.ToDrawing(ZcGePoint3d(f.frame.max.x, 0, 0))};
  auto clearOf = [&](const EntityIdList& l, const AxisLine& line, const ZcGeVector3d& step) {
    for (const ZcDbObjectId& id : l) {
      if (IsText(id)) MoveClear(id, step, {}, {line}, gap, 20);
    }
  };
  // A chart without depth shows its Z axis end-on: its one label would
  // stand on the origin's labels.
  const bool flat = !(b.max.z > b.min.z);

  EntityIdList xGroup, yGroup;
  if (drawAxisX) {
    EntityIdList& l = xGroup;
    ZcDbObjectId arrow = DrawAxisArrow(f.frame.min, f.frame.max, 1, 0, 0);
    if (!arrow.isNull()) l.Append(arrow);
    DrawLogXLines(ZcGePoint3d(b.min.x, -tickY, 0), ZcGePoint3d(b.max.x, tickY, 0), l, false, l,
                  true, false, true);
    clearOf(l, xLine, ZcGeVector3d(0, -h / 4, 0));
    // Decades too close for their labels keep every second, fifth or tenth
    // one; the decade lines stay.
    std::vector<TickLabel> labels;
    for (const ZcDbObjectId& id : l) {
      if (IsText(id)) labels.push_back({TextLocation(id).x / scale.factor[0], id});
    }
    ThinTickLabels(labels, 0, l, 2 * gap);
    SetEntityListProperties(l, axisLayerX, axisColorX, "");
    if (yOffZero) MoveEntityList(l, toLowY);
    if (!arrow.isNull()) {
      // Made after the group got its properties, so it keeps the host's
      // defaults for a new entity.
      ZcGePoint3d fallback(frameMax.x, yOffZero ? toLowY.y : 0, 0);
      ZcDbObjectId caption =
          MakeText("log(x)", LeaderHead(arrow, fallback) + ZcGeVector3d(0, h / 2, 0), h, 8);
      if (!caption.isNull()) l.Append(caption);
    }
    AppendAll(entityIds, l);
  }

  if (drawAxisY) {
    EntityIdList& l = yGroup;
    AddArrowWithCaption(l, DrawAxisArrow(f.frame.min, f.frame.max, 0, 1, 0),
                        ZcGePoint3d(0, frameMax.y, 0), "y", ZcGeVector3d(-h / 2, 0, 0), h, 8,
                        Pi() / 2);
    const ZcDbObjectId caption = l.length() >= 2 ? l[1] : ZcDbObjectId();
    std::vector<TickLabel> labels;
    DrawLineFamily(scale, 1, ZcGePoint3d(-tickX, b.min.y, 0), ZcGePoint3d(tickX, b.max.y, 0), l,
                   mainUnitY / 10, 0, true, DecimalsForStep(mainUnitY / 10), h, true, false,
                   &labels);
    // The Y labels stand off the X axis, only as many as have room, and
    // the caption above the top one.
    for (const TickLabel& label : labels)
      MoveClear(label.id, ZcGeVector3d(0, h / 4, 0), {}, {xLine}, gap, 20);
    ThinTickLabels(labels, 1, l, 2 * gap);
    if (!caption.isNull()) {
      std::vector<Box> boxes;
      for (const TickLabel& label : labels) boxes.push_back(BoxOf(label.id));
      MoveClear(caption, ZcGeVector3d(0, h / 2, 0), boxes, {xLine}, gap);
    }
    SetEntityListProperties(l, axisLayerY, axisColorY, "");
    if (xOffZero) MoveEntityList(l, toLowX);
    AppendAll(entityIds, l);
  }

  // The axis names are the linear frame's, for the axes with a title of
  // the user's own only: a logarithmic frame draws no others.
  {
    std::vector<Box> texts;
    std::vector<AxisLine> lines;
    for (const EntityIdList* group : {&xGroup, &yGroup}) {
      for (const ZcDbObjectId& id : *group) {
        if (IsText(id)) {
          texts.push_back(BoxOf(id));
        } else if (const std::optional<AxisLine> line = ArrowLine(id)) {
          lines.push_back(*line);
        }
      }
    }
    const ZcGePoint3d origin(xOffZero ? b.min.x : 0, yOffZero ? b.min.y : 0, 0);
    DrawAxisNames(*this, scale, b, origin, h, xGroup, yGroup, texts, lines, true);
  }

  if (drawAxisZ) {
    EntityIdList l;
    ZcDbObjectId arrow = DrawAxisArrow(f.frame.min, f.frame.max, 0, 0, 1);
    if (!arrow.isNull()) l.Append(arrow);
    DrawZLines(ZcGePoint3d(-tickX, 0, b.min.z), ZcGePoint3d(tickX, 0, b.max.z), l, mainUnitZ / 10,
               0, !flat, DecimalsForStep(mainUnitZ / 10), h, true, false);
    SetEntityListProperties(l, axisLayerZ, axisColorZ, "");
    AppendAll(entityIds, l);
    if (xOffZero) MoveEntityList(l, toLowX);
    if (yOffZero) MoveEntityList(l, toLowY);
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
    MoveEntityList(a, toLowZ);
    MoveEntityList(bAux, toLowZ);
    MoveEntityList(c, toLowY);
    MoveEntityList(d, toLowY);
    for (const EntityIdList* list : {&a, &bAux, &c, &d}) AppendAll(entityIds, *list);
  }

  // Y and Z grids: one family on each wall, made at the box's min in the
  // coordinates they do not span, which is where they belong. (Shifting
  // them by the low-edge vectors as well put them at twice the box's min:
  // a Bode plot from 0 to -120 dB got a grid line at -240.)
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
