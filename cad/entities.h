// Creation of entities in the working drawing's model space and changes of
// the display properties of entities already there. No operation prints an
// error: a creation whose append to model space fails leaves nothing in the
// drawing and yields a null id (or null pointer); property changes and
// erasures skip entities that cannot be opened.
//
// Each creation says whether it returns the new entity closed (the caller
// keeps only its id) or still open for write (the caller sets further
// properties and closes it).
#ifndef RIRUDIR_CAD_ENTITIES_H_
#define RIRUDIR_CAD_ENTITIES_H_

#include <string>

#include "cad/types.h"

// Appends `entity` (not yet in a drawing) to model space. On true the entity
// belongs to the drawing and stays open for write; the caller closes it. On
// false the caller still owns it.
bool AppendToModelSpace(ZcDbEntity* entity);

// A line from `start` to `end`, closed. No layer, colour or linetype is set.
ZcDbObjectId CreateLine(const ZcGePoint3d& start, const ZcGePoint3d& end);

// A lightweight polyline through the points (bulge 0, default widths, not
// flagged closed), closed. Any number of points, zero included.
ZcDbObjectId CreatePolyline2d(const Point2dList& points);

// A 3D polyline through the points in order, closed; a null id and nothing
// created for fewer than 2 points.
ZcDbObjectId CreatePolyline3d(const PointList& points);
// The same, taking the points over without a copy: `points` is left empty.
ZcDbObjectId CreatePolyline3d(PointList&& points);

// A point entity at `point`, closed.
ZcDbObjectId CreatePointEntity(const ZcGePoint3d& point);

// A multiline text with attachment code `attachment` (1 top left .. 9 bottom
// right; other codes keep the host's default, top left), made at the origin
// and then moved to `location` with MoveEntity, so a text on a locked layer
// stays at the origin. A height of 0 or less keeps the host's default.
// Returned open for write; null when it could not be appended.
ZcDbMText* CreateMText(const std::string& contents, const ZcGePoint3d& location, double height,
                       int attachment);

// Makes many multiline texts in a row, each as CreateMText makes it, with
// model space opened once for all of them and the lock state of the texts'
// layer looked up once. For a loop that makes texts and sets their own
// properties only: while a batch lives it holds model space open for write,
// so nothing else can be appended, and a layer locked or unlocked meanwhile
// is not noticed. The destructor closes model space.
class TextBatch {
 public:
  TextBatch();
  ~TextBatch();
  TextBatch(const TextBatch&) = delete;
  TextBatch& operator=(const TextBatch&) = delete;

  // As CreateMText: the new text open for write, or null when model space
  // did not open or the text could not be appended.
  ZcDbMText* Create(const std::string& contents, const ZcGePoint3d& location, double height,
                    int attachment);

 private:
  ZcDbBlockTableRecord* modelSpace_ = nullptr;
  // The layer whose lock state was looked up last, and whether MoveEntity
  // moves an entity on it.
  std::string layer_;
  bool layerKnown_ = false;
  bool layerMoves_ = false;
};

// CreateMText of `value` printed with `decimals` decimals (attachment 5).
// Decimals below 0 count as 0 and above kMaxLabelDecimals as that limit.
constexpr int kMaxLabelDecimals = 20;
ZcDbMText* CreateNumberLabel(double value, const ZcGePoint3d& location, double height,
                             int decimals);

// A leader whose vertices are `second` then `first`, with the dimension scale
// "Dimscale" and arrow size "Dimasz", closed.
ZcDbObjectId CreateLeader(const ZcGePoint3d& first, const ZcGePoint3d& second);

// An associative hatch with the predefined pattern `pattern`, its one
// external loop made of the entity `boundary`. Returned open for write; null
// when it could not be appended.
ZcDbHatch* CreateHatch(const ZcDbObjectId& boundary, const std::string& pattern);

// Sets the closed flag of the polyline `id`; does nothing when it does not
// open for write.
void SetPolylineClosed(const ZcDbObjectId& id, bool closed);

// Copies layer, colour, linetype, linetype scale and lineweight from `source`
// to `target` (both open, target for write).
void CopyEntityProperties(const ZcDbEntity* source, ZcDbEntity* target);

// Sets on entity `id` a colour index of 0 or more, a non-empty layer name and
// a non-empty linetype name; a negative index or an empty name keeps that
// property. Does nothing when the entity does not open for write.
void SetEntityProperties(const ZcDbObjectId& id, const std::string& layer, int colorIndex,
                         const std::string& linetype);

// EnsureLinetypeLoaded (for a non-empty linetype), then SetEntityProperties
// on every id in list order.
void SetEntityListProperties(const EntityIdList& ids, const std::string& layer, int colorIndex,
                             const std::string& linetype);

// Erases every entity of the list that opens for write.
void EraseEntities(const EntityIdList& ids);

#endif  // RIRUDIR_CAD_ENTITIES_H_
