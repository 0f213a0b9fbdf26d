#include "render/draw_helpers.h"

#include "cad/depth_grid.h"
#include "cad/entities.h"
#include "cad/text.h"
#include "cad/view.h"
#include "platform/window/resources.h"
#include "resources/resource.h"

ZcDbObjectId MakeLine(const ZcGePoint3d& start, const ZcGePoint3d& end) {
  if (!start.isFinite() || !end.isFinite()) return ZcDbObjectId();
  return CreateLine(start, end);
}

namespace {

// The rest of MakeStyledText once the text is made (or not: null).
ZcDbObjectId StyleAndClose(ZcDbMText* text, double rotation, const std::string& layer, int color,
                           Box* extents) {
  if (text == nullptr) return ZcDbObjectId();
  if (rotation != 0) text->setRotation(rotation);
  if (!layer.empty()) text->setLayer(layer);
  // The -1 passed by MakeText leaves the colour as created, while 0 is a real index and is set.
  if (color >= 0) text->setColorIndex(static_cast<std::uint16_t>(color));
  // Measured after the rotation is set, so that the box covers the text as turned, and while the
  // text is still open.
  if (extents != nullptr) AddEntityExtents(*extents, text);
  ZcDbObjectId id = text->objectId();
  text->close();
  return id;
}

}  // namespace

ZcDbObjectId MakeStyledText(const std::string& contents, const ZcGePoint3d& location, double height,
                            int attachment, double rotation, const std::string& layer, int color,
                            Box* extents) {
  if (!location.isFinite()) return ZcDbObjectId();
  return StyleAndClose(CreateMText(contents, location, height, attachment), rotation, layer, color,
                       extents);
}

ZcDbObjectId MakeStyledText(TextBatch& batch, const std::string& contents,
                            const ZcGePoint3d& location, double height, int attachment,
                            double rotation, const std::string& layer, int color, Box* extents) {
  if (!location.isFinite()) return ZcDbObjectId();
  return StyleAndClose(batch.Create(contents, location, height, attachment), rotation, layer, color,
                       extents);
}

ZcDbObjectId MakeText(const std::string& contents, const ZcGePoint3d& location, double height,
                      int attachment, double rotation) {
  return MakeStyledText(contents, location, height, attachment, rotation, "", -1);
}

ZcGePoint3d LeaderHead(const ZcDbObjectId& id, const ZcGePoint3d& fallback) {
  ZcDbLeader* leader = nullptr;
  if (zcdbOpenObject(leader, id, ZcDb::kForRead) != Zcad::eOk) return fallback;
  // A leader that opens but has no vertices gives the fallback too.
  ZcGePoint3d head = leader->numVertices() > 0 ? leader->vertexAt(0) : fallback;
  leader->close();
  return head;
}

void AddArrowWithCaption(EntityIdList& group, const ZcDbObjectId& arrow, const ZcGePoint3d& head,
                         const std::string& caption, const ZcGeVector3d& offset, double height,
                         int attachment, double rotation) {
  if (arrow.isNull()) return;
  group.Append(arrow);
  ZcDbObjectId text =
      MakeText(caption, LeaderHead(arrow, head) + offset, height, attachment, rotation);
  // The arrow stays in the group even when its caption could not be made.
  if (!text.isNull()) group.Append(text);
}

void AppendAll(EntityIdList& to, const EntityIdList& from) {
  for (const ZcDbObjectId& id : from) to.Append(id);
}

void ScaleLines(EntityIdList& ids, const ChartScale& scale) {
  EntityIdList kept;
  for (const ZcDbObjectId& id : ids) {
    ZcDbLine* line = nullptr;
    if (zcdbOpenObject(line, id, ZcDb::kForWrite) != Zcad::eOk) {
      // An id that does not open as a line, such as a label's, stays in the list unchanged.
      kept.Append(id);
      continue;
    }
    const ZcGePoint3d start = scale.ToDrawing(line->startPoint());
    const ZcGePoint3d end = scale.ToDrawing(line->endPoint());
    // Finite ends can still overflow when scaled: 1e308 times 10 is infinite. Both ends are
    // computed before either is set, so a line is never left half scaled.
    if (start.isFinite() && end.isFinite()) {
      line->setStartPoint(start);
      line->setEndPoint(end);
      kept.Append(id);
    } else {
      line->erase();
    }
    line->close();
  }
  ids = kept;
}

void PrintResMessage(unsigned id) {
  PrintMessage(LoadResString(id));
}

void DrawLineFamily(const ChartScale& scale, int axis, const ZcGePoint3d& lo, const ZcGePoint3d& hi,
                    EntityIdList& ids, double step, double skip, bool labels, int decimals,
                    double h, bool spanA, bool spanB, std::vector<TickLabel>* made) {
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
    if (label.isNull()) continue;
    ids.Append(label);
    if (made != nullptr) made->push_back({v, label});
  }
  if (positions.capped) PrintResMessage(IDS_TOO_MANY_LINES);
}
