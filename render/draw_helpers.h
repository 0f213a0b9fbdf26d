// Entity creation as chart rendering uses it: every point is checked to be
// finite before it reaches the drawing, so that a non-finite value from a
// data file or a unit can never end up in an entity (or in an extents box
// that later loops run over).
#ifndef RIRUDIR_RENDER_DRAW_HELPERS_H_
#define RIRUDIR_RENDER_DRAW_HELPERS_H_

#include <string>
#include <vector>

#include "cad/entities.h"
#include "cad/types.h"
#include "render/chart_scales.h"
#include "render/frame_layout.h"

// CreateLine of the two points; a null id when either is not finite.
ZcDbObjectId MakeLine(const ZcGePoint3d& start, const ZcGePoint3d& end);

// CreateMText of the text at `location` with `height` and `attachment`,
// turned by `rotation` radians when that is not 0, then closed. Returns its
// id, or a null id when the location is not finite or the host made none.
ZcDbObjectId MakeText(const std::string& contents, const ZcGePoint3d& location, double height,
                      int attachment, double rotation = 0.0);

// As MakeText, with the layer (when not empty) and colour index (when 0 or
// more) set on the text before it is closed. With `extents`, the made text's
// extents are added to it (AddEntityExtents) before it is closed.
ZcDbObjectId MakeStyledText(const std::string& contents, const ZcGePoint3d& location, double height,
                            int attachment, double rotation, const std::string& layer, int color,
                            Box* extents = nullptr);
// The same, the text made by `batch` (TextBatch::Create).
ZcDbObjectId MakeStyledText(TextBatch& batch, const std::string& contents,
                            const ZcGePoint3d& location, double height, int attachment,
                            double rotation, const std::string& layer, int color,
                            Box* extents = nullptr);

// The first vertex of the leader `id` (its arrowhead), or `fallback` when it
// does not open.
ZcGePoint3d LeaderHead(const ZcDbObjectId& id, const ZcGePoint3d& fallback);

// Appends a made arrow to `group` with its caption: the text at the
// arrowhead (read from the leader; `head` when it does not open) plus
// `offset`, closed. A null arrow adds nothing.
void AddArrowWithCaption(EntityIdList& group, const ZcDbObjectId& arrow, const ZcGePoint3d& head,
                         const std::string& caption, const ZcGeVector3d& offset, double height,
                         int attachment, double rotation = 0.0);

// Appends every id of `from` to `to`.
void AppendAll(EntityIdList& to, const EntityIdList& from);

// Maps both ends of every line of `ids` to the drawing at `scale` (other
// entities are left alone): for lines computed in data units by a routine
// that knows no scale. A line whose ends would leave the range of doubles is
// erased and dropped from the list.
void ScaleLines(EntityIdList& ids, const ChartScale& scale);

// One family of lines along `axis` (0 x, 1 y, 2 z) at `step` intervals
// (ComputeStepPositions with `skip`) over the box lo..hi, each line starting
// at lo in the two other axes, `a` and `b` in the order the families name
// their span flags, and running to hi in each whose span flag is on. The
// box, step and skip are in data units; the lines are drawn at `scale`.
// With `labels`, each drawn line gets the tick label of its data value with
// `decimals`, `h` (drawing units) beside it: X and Z labels hang below
// their tick (top centre), Y labels stand to its left (middle right); each
// label is also added to `made` when given. Ids go to `ids`.
void DrawLineFamily(const ChartScale& scale, int axis, const ZcGePoint3d& lo, const ZcGePoint3d& hi,
                    EntityIdList& ids, double step, double skip, bool labels, int decimals,
                    double h, bool spanA, bool spanB, std::vector<TickLabel>* made = nullptr);

// Prints the string-table text `id` at the command line.
void PrintResMessage(unsigned id);

#endif  // RIRUDIR_RENDER_DRAW_HELPERS_H_
