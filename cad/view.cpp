#include "cad/view.h"

#include <string>

#include "cad/geometry_helpers.h"
#include "cad/input.h"
#include "cad/symbol_tables.h"
#include "cad/text.h"

namespace {

// "x,y" with six decimals each, as the host reads a point typed in the
// current user system.
std::string FormatXY(double x, double y) {
  return FormatReal(x) + "," + FormatReal(y);
}

// Moves an entity open for write: a multiline text by its location (so its
// attachment point moves exactly by the vector), anything else by a
// translation.
void Translate(ZcDbEntity* entity, const ZcGeVector3d& offset) {
  if (ZcDbMText* text = ZcDbMText::cast(entity)) {
    text->setLocation(text->location() + offset);
  } else {
    entity->transformBy(ZcGeMatrix3d::translation(offset));
  }
}

}  // namespace

void Regenerate() {
  zcedCommand(RTSTR, "REGEN", RTNONE);
}

void ZoomToExtents(const Box& box) {
  const std::string first = FormatXY(box.minPoint().x, box.minPoint().y);
  const std::string second = FormatXY(box.maxPoint().x, box.maxPoint().y);
  zcedCommand(RTSTR, "Zoom", RTSTR, "_W", RTSTR, first.c_str(), RTSTR, second.c_str(), RTNONE);
}

void SetUcsOrigin(const ZcGePoint3d& origin) {
  const ZcGePoint3d inUcs = WcsToUcs(origin);
  const std::string text = FormatXY(inUcs.x, inUcs.y);
  zcedCommand(RTSTR, "UCS", RTSTR, "_O", RTSTR, text.c_str(), RTNONE);
}

void MoveEntities(const EntityIdList& ids, const ZcGeVector3d& offset) {
  for (const ZcDbObjectId& id : ids) {
    ZcDbEntity* entity = nullptr;
    if (zcdbOpenZcDbEntity(entity, id, ZcDb::kForWrite) != Zcad::eOk) continue;
    Translate(entity, offset);
    entity->close();
  }
}

void MoveEntity(ZcDbEntity* entity, const ZcGeVector3d& offset) {
  if (entity == nullptr) return;
  if (LayerAllowsMove(entity->layer())) Translate(entity, offset);
}

bool LayerAllowsMove(const std::string& name) {
  ZcDbLayerTableRecord* layer = nullptr;
  if (OpenLayerRecord(name, layer) != Zcad::eOk) return false;
  const bool locked = layer->isLocked();
  layer->close();
  return !locked;
}

void TranslateEntity(ZcDbEntity* entity, const ZcGeVector3d& offset) {
  Translate(entity, offset);
}

void MoveEntityList(const EntityIdList& ids, const ZcGeVector3d& offset) {
  for (const ZcDbObjectId& id : ids) {
    ZcDbEntity* entity = nullptr;
    if (zcdbOpenZcDbEntity(entity, id, ZcDb::kForWrite) != Zcad::eOk) continue;
    MoveEntity(entity, offset);
    entity->close();
  }
}

Box EntityListExtents(const EntityIdList& ids) {
  Box box;
  for (const ZcDbObjectId& id : ids) AddEntityExtents(box, id);
  return box;
}

void AddEntityExtents(Box& box, const ZcDbEntity* entity) {
  ZcDbExtents extents;
  if (entity->getGeomExtents(extents) == Zcad::eOk) box.addExt(extents);
}

void AddEntityExtents(Box& box, const ZcDbObjectId& id) {
  ZcDbEntity* entity = nullptr;
  if (zcdbOpenZcDbEntity(entity, id, ZcDb::kForRead) != Zcad::eOk) return;
  AddEntityExtents(box, entity);
  entity->close();
}

void AddExtentsInOrder(Box& box, const Box& part) {
  // Adding a box to an empty one starts from its minimum alone, which keeps
  // a zero's sign where the box one by one would have taken another's; the
  // part is then taken whole, as adding its entities one by one gives it.
  if (box.isEmpty()) {
    box = part;
  } else {
    box.addExt(part);
  }
}

Box SnapExtents(const Box& box, double stepX, double stepY, double stepZ) {
  if (box.isEmpty()) return box;
  const ZcGePoint3d& lo = box.minPoint();
  const ZcGePoint3d& hi = box.maxPoint();
  const ZcGePoint3d min(SnapToStep(lo.x, stepX, false), SnapToStep(lo.y, stepY, false),
                        SnapToStep(lo.z, stepZ, false));
  const ZcGePoint3d max(SnapToStep(hi.x, stepX, true), SnapToStep(hi.y, stepY, true),
                        SnapToStep(hi.z, stepZ, true));
  return Box(min, max);
}
