// Interactive point input and entity selection at the host's command line.
// Points handed in and out are world coordinates; the host's input works in
// the current user coordinate system, so every point is converted on the way
// in and out. Point input returns RTNORM (5100) for a picked point and
// RTERROR (-5001) for anything else (cancel, a keyword, an error).
#ifndef RIRUDIR_CAD_INPUT_H_
#define RIRUDIR_CAD_INPUT_H_

#include <string>

#include "platform/host/zcad.h"

// Asks for a point with `prompt`, with a rubber band from `base` when it is
// not null. On RTNORM `point` holds the picked point; on RTERROR `point` is
// left untouched. Prints nothing of its own.
int GetPoint(ZcGePoint3d& point, const ZcGePoint3d* base, const std::string& prompt);

// GetPoint without a base point.
int GetPointWithPrompt(ZcGePoint3d& point, const std::string& prompt);

// GetPoint without a base point, the prompt being string-table entry
// `promptId`.
int GetPointByPromptId(ZcGePoint3d& point, unsigned promptId);

// GetPoint from `base` (may be null), the prompt being string-table entry
// `promptId`.
int GetPointFromBase(ZcGePoint3d& point, const ZcGePoint3d* base, unsigned promptId);

// Asks the user to pick one entity (prompt 1001) and opens it in `mode`.
// On true `entity` is open and the caller closes it, and `pickPoint` holds
// the pick point in world coordinates. On false `entity` is null, nothing
// is left open and one of "\nError selecting the entity!" or
// "\nError opening the entity!" was printed.
bool SelectEntity(ZcDbEntity*& entity, ZcGePoint3d& pickPoint, ZcDb::OpenMode mode);

// A position converted from the world to the current user system and back.
ZcGePoint3d WcsToUcs(const ZcGePoint3d& point);
ZcGePoint3d UcsToWcs(const ZcGePoint3d& point);

#endif  // RIRUDIR_CAD_INPUT_H_
