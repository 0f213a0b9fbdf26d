// Operations on whole groups of entities and on the view: moving what one
// drawing operation created, measuring its extents, snapping extents to grid
// steps, and the host commands to regenerate, zoom to a window and move the
// user coordinate system's origin. Entities that cannot be opened are
// skipped silently; every object opened here is closed here unless said
// otherwise.
#ifndef RIRUDIR_CAD_VIEW_H_
#define RIRUDIR_CAD_VIEW_H_

#include <string>

#include "cad/types.h"

// Runs the host command "REGEN".
void Regenerate();

// Runs "Zoom" "_W" with the box's corners as "%f,%f" (z not used).
void ZoomToExtents(const Box& box);

// Runs "UCS" "_O" with the world point `origin` converted to the current user
// system and formatted "%f,%f".
void SetUcsOrigin(const ZcGePoint3d& origin);

// Moves every entity of the list by `offset`, locked layers not tested: a
// multiline text by its location, anything else by a translation.
void MoveEntities(const EntityIdList& ids, const ZcGeVector3d& offset);

// Moves `entity` (open for write, may be null) by `offset` unless its layer is
// locked or cannot be looked up. The entity stays open.
void MoveEntity(ZcDbEntity* entity, const ZcGeVector3d& offset);

// True when MoveEntity moves an entity on the layer `name`: the layer looks
// up and is not locked.
bool LayerAllowsMove(const std::string& name);

// Moves `entity` (open for write) by `offset`, its layer not tested: a
// multiline text by its location, anything else by a translation.
void TranslateEntity(ZcDbEntity* entity, const ZcGeVector3d& offset);

// MoveEntity on every entity of the list, each opened for write and closed.
void MoveEntityList(const EntityIdList& ids, const ZcGeVector3d& offset);

// The union of the geometric extents of the entities that open; an empty
// list gives the empty box.
Box EntityListExtents(const EntityIdList& ids);

// Adds the geometric extents of `entity` (open, not null) to `box`, as
// EntityListExtents adds each entity of its list; an entity without extents
// adds nothing.
void AddEntityExtents(Box& box, const ZcDbEntity* entity);
// The same for the entity `id`, opened for read and closed; one that does
// not open adds nothing.
void AddEntityExtents(Box& box, const ZcDbObjectId& id);

// Adds `part`, the union of the extents of some entities, to `box` so that
// the result is the one of adding those entities one by one after the ones
// `box` holds: an empty box takes `part` as it is.
void AddExtentsInOrder(Box& box, const Box& part);

// The box with its minimum snapped down and its maximum snapped up to the
// steps of each axis (SnapToStep). The empty box stays empty.
Box SnapExtents(const Box& box, double stepX, double stepY, double stepZ);

#endif  // RIRUDIR_CAD_VIEW_H_
