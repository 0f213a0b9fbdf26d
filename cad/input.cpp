#include "cad/input.h"

#include "cad/text.h"
#include "platform/host/input.h"
#include "platform/window/resources.h"

namespace {

// Converts a position between the coordinate systems with codes `from` and
// `to` (0 world, 1 the current user system). A refused conversion leaves
// the point as it is.
ZcGePoint3d Transform(const ZcGePoint3d& point, short from, short to) {
  resbuf fromSystem;
  fromSystem.restype = RTSHORT;
  fromSystem.resval.rint = from;
  resbuf toSystem;
  toSystem.restype = RTSHORT;
  toSystem.resval.rint = to;
  const ads_point in = {point.x, point.y, point.z};
  ads_point out = {point.x, point.y, point.z};
  if (zcedTrans(in, &fromSystem, &toSystem, 0, out) != RTNORM) return point;
  return ZcGePoint3d(out[X], out[Y], out[Z]);
}

}  // namespace

ZcGePoint3d WcsToUcs(const ZcGePoint3d& point) {
  return Transform(point, 0, 1);
}

ZcGePoint3d UcsToWcs(const ZcGePoint3d& point) {
  return Transform(point, 1, 0);
}

int GetPoint(ZcGePoint3d& point, const ZcGePoint3d* base, const std::string& prompt) {
  ads_point picked = {0.0, 0.0, 0.0};
  int status;
  if (base != nullptr) {
    const ZcGePoint3d from = WcsToUcs(*base);
    const ads_point basePoint = {from.x, from.y, from.z};
    status = zcedGetPoint(basePoint, prompt.c_str(), picked);
  } else {
    status = zcedGetPoint(nullptr, prompt.c_str(), picked);
  }
  if (status != RTNORM) return RTERROR;
  point = UcsToWcs(ZcGePoint3d(picked[X], picked[Y], picked[Z]));
  return RTNORM;
}

int GetPointWithPrompt(ZcGePoint3d& point, const std::string& prompt) {
  return GetPoint(point, nullptr, prompt);
}

int GetPointByPromptId(ZcGePoint3d& point, unsigned promptId) {
  return GetPointWithPrompt(point, LoadResString(promptId));
}

int GetPointFromBase(ZcGePoint3d& point, const ZcGePoint3d* base, unsigned promptId) {
  return GetPoint(point, base, LoadResString(promptId));
}

bool SelectEntity(ZcDbEntity*& entity, ZcGePoint3d& pickPoint, ZcDb::OpenMode mode) {
  entity = nullptr;
  ads_name name = {0, 0};
  ads_point picked = {0.0, 0.0, 0.0};
  const int status = zcedEntSel(LoadResString(1001).c_str(), name, picked);
  if (status != RTNORM) {
    PrintMessage("\nError selecting the entity!");
    // A pick that missed is an answer that failed: a script stops there.
    if (status == RTERROR) zchost::FailAnswer("Error selecting the entity!");
    return false;
  }
  ZcDbObjectId id;
  if (zcdbGetObjectId(id, name) != Zcad::eOk || zcdbOpenZcDbEntity(entity, id, mode) != Zcad::eOk) {
    entity = nullptr;
    PrintMessage("\nError opening the entity!");
    return false;
  }
  // The host gives the pick point in the user system; like every point this
  // layer hands out, it is returned in world coordinates.
  pickPoint = UcsToWcs(ZcGePoint3d(picked[X], picked[Y], picked[Z]));
  return true;
}
