#include "commands/area.h"

#include <cmath>
#include <string>

#include "cad/entities.h"
#include "cad/geometry_helpers.h"
#include "cad/input.h"
#include "cad/polyline_edit.h"
#include "cad/symbol_tables.h"
#include "cad/text.h"
#include "resources/resource.h"

namespace {

constexpr int kSectionColor = 1;
constexpr int kLabelDecimals = 2;
// The labels' baseline lies this far below the lowest piece, the total this
// far below the baseline.
constexpr double kLabelDrop = 2.0;
constexpr double kTotalDrop = 4.0;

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

void MeasureAreaUnderChart() {
  ZcDbEntity* picked = nullptr;
  ZcGePoint3d pickPoint;
  if (!SelectEntity(picked, pickPoint, ZcDb::kForRead)) return;
  const ZcDbObjectId curveId = picked->objectId();
  picked->close();

  ZcGePoint3d first, second;
  if (GetPointByPromptId(first, IDS_PROMPT_FIRST_POINT) != RTNORM) return;
  if (GetPointFromBase(second, &first, IDS_PROMPT_SECOND_POINT) != RTNORM) return;

  const ZcDbObjectId polyline = ConvertToPolyline(curveId);
  if (polyline.isNull()) return;

  const ZcGePoint3d axis0 = UcsToWcs(ZcGePoint3d(0, 0, 0));
  const ZcGePoint3d axis1 = UcsToWcs(ZcGePoint3d(1, 0, 0));
  const ZcGeVector3d yAxis = UcsToWcs(ZcGePoint3d(0, 1, 0)) - axis0;

  const ZcDbObjectId section = ExtractPolylineSection(polyline, first, second);
  if (section.isNull()) return;
  if (!CloseDownToAxis(section, first, second, axis0, axis1)) return;

  const PointList crossings = IntersectWithXAxis(section, true);
  EntityIdList pieces;
  BreakPolylinesAtPoints(section, crossings, pieces);

  const double height = GetTextSize();
  double total = 0.0;
  Box pieceBox;
  EntityIdList labels;
  for (const ZcDbObjectId& piece : pieces) {
    SetPolylineClosed(piece, true);
    if (ZcDbHatch* hatch = CreateHatch(piece, "ANSI31")) hatch->close();
    double area = 0.0;
    ZcGePoint3d lo, hi;
    // A piece that cannot be measured adds nothing and gets no label.
    if (!ReadAreaAndExtents(piece, area, lo, hi)) continue;
    if (PieceSide(piece, axis0, yAxis) < 0) area = -area;
    total += area;
    pieceBox.addPoint(lo);
    pieceBox.addPoint(hi);
    if (ZcDbMText* label =
            CreateNumberLabel(area, PointBelowMidpoint(lo, hi), height, kLabelDecimals)) {
      labels.Append(label->objectId());
      label->close();
    }
  }
  if (pieceBox.isEmpty()) return;

  const ZcGePoint3d lowest = pieceBox.minPoint();
  pieceBox.addPoint(ZcGePoint3d(lowest.x, lowest.y - kLabelDrop, lowest.z));
  const ZcGePoint3d baseline = pieceBox.minPoint();
  const ZcGePoint3d baselineEnd(baseline.x + 1, baseline.y, baseline.z);
  for (const ZcDbObjectId& id : labels) {
    ZcDbMText* label = nullptr;
    if (zcdbOpenObject(label, id, ZcDb::kForWrite) != Zcad::eOk) continue;
    MoveToPerpendicularFoot(label, baseline, baselineEnd, label->location());
    label->close();
  }

  ZcGePoint3d totalAt = PointBelowMidpoint(pieceBox.minPoint(), pieceBox.maxPoint());
  totalAt.y = pieceBox.minPoint().y - kTotalDrop;
  if (ZcDbMText* label = CreateNumberLabel(total, totalAt, height, kLabelDecimals)) label->close();
}

void CommandPowierzchnia() {
  MeasureAreaUnderChart();
}
