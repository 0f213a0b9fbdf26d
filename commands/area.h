// The command "Powierzchnia": the signed area between a picked chart curve
// and the X axis of the current user coordinate system, between two picked
// points. The section is closed down to the axis, split at the axis, every
// piece hatched and labelled with its signed area, and the total labelled
// below. Areas above the axis count positive, below it negative.
#ifndef RIRUDIR_COMMANDS_AREA_H_
#define RIRUDIR_COMMANDS_AREA_H_

#include "cad/types.h"

// The enclosed area of entity `id` and its geometric extents. Returns false
// and leaves the outputs untouched when the entity cannot be opened or does
// not answer the area or extents query.
bool ReadAreaAndExtents(const ZcDbObjectId& id, double& area, ZcGePoint3d& minPoint,
                        ZcGePoint3d& maxPoint);

// The command body (no arguments, no result); see the file comment.
void MeasureAreaUnderChart();

// The registered command "Powierzchnia": MeasureAreaUnderChart.
void CommandPowierzchnia();

#endif  // RIRUDIR_COMMANDS_AREA_H_
