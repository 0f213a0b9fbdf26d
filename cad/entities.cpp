#include "cad/entities.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>

#include "cad/symbol_tables.h"
#include "cad/view.h"

namespace {

ZcDbDatabase* WorkingDatabase() {
  return zcdbHostApplicationServices()->workingDatabase();
}

// Appends a new entity to model space and closes it. On failure the entity
// is deleted and the result is the null id.
template <typename T>
ZcDbObjectId AppendAndClose(std::unique_ptr<T> entity) {
  if (!AppendToModelSpace(entity.get())) return ZcDbObjectId();
  T* appended = entity.release();
  const ZcDbObjectId id = appended->objectId();
  appended->close();
  return id;
}

// Appends a new entity to model space and hands it back open for write, or
// deletes it and returns null when the append fails.
template <typename T>
T* AppendAndKeepOpen(std::unique_ptr<T> entity) {
  if (!AppendToModelSpace(entity.get())) return nullptr;
  return entity.release();
}

// The working drawing's model space open for write, through its block table
// (opened for read and closed again); null when either does not open.
ZcDbBlockTableRecord* OpenModelSpace() {
  ZcDbBlockTable* table = nullptr;
  if (WorkingDatabase()->getBlockTable(table, ZcDb::kForRead) != Zcad::eOk) return nullptr;
  ZcDbBlockTableRecord* modelSpace = nullptr;
  if (table->getAt(ZCDB_MODEL_SPACE, modelSpace, ZcDb::kForWrite) != Zcad::eOk)
    modelSpace = nullptr;
  table->close();
  return modelSpace;
}

// A new multiline text as CreateMText makes it before appending it: the
// attachment, the origin as its location, the contents and the height.
std::unique_ptr<ZcDbMText> NewMText(const std::string& contents, double height, int attachment) {
  auto text = std::make_unique<ZcDbMText>();
  // Only the nine published codes name an attachment; any other keeps the
  // host's default instead of forming an invalid value.
  if (attachment >= ZcDbMText::kTopLeft && attachment <= ZcDbMText::kBottomRight) {
    text->setAttachment(static_cast<ZcDbMText::AttachmentPoint>(attachment));
  }
  text->setLocation(ZcGePoint3d::kOrigin);
  text->setContents(contents);
  if (height > 0) text->setTextHeight(height);
  return text;
}

}  // namespace

bool AppendToModelSpace(ZcDbEntity* entity) {
  ZcDbBlockTableRecord* modelSpace = OpenModelSpace();
  if (modelSpace == nullptr) return false;
  const Zcad::ErrorStatus status = modelSpace->appendZcDbEntity(entity);
  modelSpace->close();
  return status == Zcad::eOk;
}

ZcDbObjectId CreateLine(const ZcGePoint3d& start, const ZcGePoint3d& end) {
  return AppendAndClose(std::make_unique<ZcDbLine>(start, end));
}

ZcDbObjectId CreatePolyline2d(const Point2dList& points) {
  auto polyline = std::make_unique<ZcDbPolyline>(static_cast<unsigned int>(points.length()));
  for (int i = 0; i < points.length(); ++i) {
    // A refused vertex (a non-finite point) would silently change the
    // shape; nothing is created instead.
    if (polyline->addVertexAt(static_cast<unsigned int>(i), points[i], 0.0, -1.0, -1.0) !=
        Zcad::eOk) {
      return ZcDbObjectId();
    }
  }
  return AppendAndClose(std::move(polyline));
}

ZcDbObjectId CreatePolyline3d(const PointList& points) {
  if (points.length() < 2) return ZcDbObjectId();
  // A non-finite point would silently change the shape; the host refuses
  // such a polyline, and nothing is created.
  ZcGePoint3dArray vertices;
  vertices.setLogicalLength(points.length());
  for (int i = 0; i < points.length(); ++i) vertices[i] = points[i];
  return AppendAndClose(
      std::make_unique<ZcDb3dPolyline>(ZcDb::k3dSimplePoly, std::move(vertices), false));
}

ZcDbObjectId CreatePolyline3d(PointList&& points) {
  if (points.length() < 2) return ZcDbObjectId();
  return AppendAndClose(std::make_unique<ZcDb3dPolyline>(
      ZcDb::k3dSimplePoly, ZcGePoint3dArray(points.release()), false));
}

ZcDbObjectId CreatePointEntity(const ZcGePoint3d& point) {
  return AppendAndClose(std::make_unique<ZcDbPoint>(point));
}

ZcDbMText* CreateMText(const std::string& contents, const ZcGePoint3d& location, double height,
                       int attachment) {
  ZcDbMText* appended = AppendAndKeepOpen(NewMText(contents, height, attachment));
  if (appended == nullptr) return nullptr;
  // Placed by a move, so that a text on a locked layer stays at the origin.
  MoveEntity(appended, location - ZcGePoint3d::kOrigin);
  return appended;
}

TextBatch::TextBatch() : modelSpace_(OpenModelSpace()) {}

TextBatch::~TextBatch() {
  if (modelSpace_ != nullptr) modelSpace_->close();
}

ZcDbMText* TextBatch::Create(const std::string& contents, const ZcGePoint3d& location,
                             double height, int attachment) {
  if (modelSpace_ == nullptr) return nullptr;
  std::unique_ptr<ZcDbMText> text = NewMText(contents, height, attachment);
  if (modelSpace_->appendZcDbEntity(text.get()) != Zcad::eOk) return nullptr;
  ZcDbMText* appended = text.release();
  // MoveEntity's test of the layer, made once for the layer the texts get.
  const std::string layer = appended->layer();
  if (!layerKnown_ || layer != layer_) {
    layer_ = layer;
    layerKnown_ = true;
    layerMoves_ = LayerAllowsMove(layer);
  }
  if (layerMoves_) TranslateEntity(appended, location - ZcGePoint3d::kOrigin);
  return appended;
}

ZcDbMText* CreateNumberLabel(double value, const ZcGePoint3d& location, double height,
                             int decimals) {
  // A fixed precision instead of a format text built from the number: a
  // negative count would make an invalid format, and a huge one an
  // unbounded text.
  const int precision = std::clamp(decimals, 0, kMaxLabelDecimals);
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  const std::string text = result.ec == std::errc() ? std::string(buffer, result.ptr) : "";
  return CreateMText(text, location, height, ZcDbMText::kMiddleCenter);
}

ZcDbObjectId CreateLeader(const ZcGePoint3d& first, const ZcGePoint3d& second) {
  const double dimscale = GetSysVarReal("Dimscale");
  const double dimasz = GetSysVarReal("Dimasz");
  auto leader = std::make_unique<ZcDbLeader>();
  // The second point comes first: the arrowhead sits at the first vertex.
  if (leader->appendVertex(second) != Zcad::eOk || leader->appendVertex(first) != Zcad::eOk) {
    return ZcDbObjectId();
  }
  ZcDbLeader* appended = AppendAndKeepOpen(std::move(leader));
  if (appended == nullptr) return ZcDbObjectId();
  appended->setDimscale(dimscale);
  appended->setDimasz(dimasz);
  const ZcDbObjectId id = appended->objectId();
  appended->close();
  return id;
}

ZcDbHatch* CreateHatch(const ZcDbObjectId& boundary, const std::string& pattern) {
  auto hatch = std::make_unique<ZcDbHatch>();
  hatch->setDatabaseDefaults();
  ZcDbObjectIdArray loop;
  loop.append(boundary);
  // A hatch without its loop would be an empty entity reported as made.
  if (hatch->appendLoop(ZcDbHatch::kExternal, loop) != Zcad::eOk) return nullptr;
  hatch->setPattern(ZcDbHatch::kPreDefined, pattern);
  hatch->setAssociative(true);
  hatch->evaluateHatch();
  return AppendAndKeepOpen(std::move(hatch));
}

void SetPolylineClosed(const ZcDbObjectId& id, bool closed) {
  ZcDbEntity* entity = nullptr;
  if (zcdbOpenZcDbEntity(entity, id, ZcDb::kForWrite) != Zcad::eOk) return;
  if (ZcDbPolyline* polyline = ZcDbPolyline::cast(entity)) {
    polyline->setClosed(closed);
  } else if (ZcDb3dPolyline* polyline3d = ZcDb3dPolyline::cast(entity)) {
    polyline3d->setClosed(closed);
  }
  entity->close();
}

// The host's property setters carry a 3D polyline's properties on to its
// vertices, so they are not opened one by one.
void CopyEntityProperties(const ZcDbEntity* source, ZcDbEntity* target) {
  target->setLayer(source->layer());
  target->setColor(source->color());
  target->setLinetype(source->linetype());
  target->setLinetypeScale(source->linetypeScale());
  target->setLineWeight(source->lineWeight());
}

void SetEntityProperties(const ZcDbObjectId& id, const std::string& layer, int colorIndex,
                         const std::string& linetype) {
  ZcDbEntity* entity = nullptr;
  if (zcdbOpenZcDbEntity(entity, id, ZcDb::kForWrite) != Zcad::eOk) return;
  // Indices past the palette are refused here rather than wrapped into it.
  if (colorIndex >= 0 && colorIndex <= ZcCmEntityColor::kACIbyLayer) {
    entity->setColorIndex(static_cast<std::uint16_t>(colorIndex));
  }
  if (!layer.empty()) entity->setLayer(layer);
  if (!linetype.empty()) entity->setLinetype(linetype);
  entity->close();
}

void SetEntityListProperties(const EntityIdList& ids, const std::string& layer, int colorIndex,
                             const std::string& linetype) {
  if (!linetype.empty()) EnsureLinetypeLoaded(linetype);
  for (const ZcDbObjectId& id : ids) SetEntityProperties(id, layer, colorIndex, linetype);
}

void EraseEntities(const EntityIdList& ids) {
  for (const ZcDbObjectId& id : ids) {
    ZcDbEntity* entity = nullptr;
    if (zcdbOpenZcDbEntity(entity, id, ZcDb::kForWrite) != Zcad::eOk) continue;
    entity->erase();
    entity->close();
  }
}
