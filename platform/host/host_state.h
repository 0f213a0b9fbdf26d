// Host internals shared by the host's files: the session state (working
// drawing, UCS, view, selection sets, menus) and symbol table look-ups that
// bypass the open protocol.
#ifndef RIRUDIR_PLATFORM_HOST_HOST_STATE_H_
#define RIRUDIR_PLATFORM_HOST_HOST_STATE_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/session.h"
#include "platform/host/tables.h"

namespace zchost::detail {

struct SessionState {
  std::unique_ptr<ZcDbDatabase> database;
  Ucs ucs;
  View view;
  int regenCount = 0;
  std::map<std::int64_t, std::vector<ZcDbObjectId>> selectionSets;
  std::int64_t nextSelectionSet = 1;
  std::vector<Ucs> previousUcs;
  std::vector<MenuGroup> menus;
  std::vector<std::string> supportPath;
  bool supportPathSet = false;
  std::string commandFailure;  // why the running command failed; empty while it has not
  std::string commandName;     // the command of the last command line, as registered
};

SessionState& Session();
// The working drawing, created on first use.
ZcDbDatabase* WorkingDb();

// The id of the record `name` (any case) of `table`, erased ones excluded;
// null when none.
ZcDbObjectId FindRecord(const ZcDbObjectId& table, const std::string& name);
// The record's canonical name, or "" for a null id.
std::string RecordName(const ZcDbObjectId& record);

// True when the matrix keeps the XY plane's orientation (maps Z to +-Z and
// X, Y into the XY plane).
bool KeepsPlane(const ZcGeMatrix3d& m);
// Checks a transformation of a planar entity: eInvalidInput for a
// non-finite or collapsing matrix, eNotApplicable for one that tilts the XY
// plane. On eOk: the angle of the image of the X axis, its length, and
// whether the matrix mirrors the plane.
Zcad::ErrorStatus PlanarTransform(const ZcGeMatrix3d& m, double& angle, double& scale,
                                  bool& mirror);
bool IsFiniteMatrix(const ZcGeMatrix3d& m);
// The Z of a planar entity's normal (1 or -1) when `normal` is parallel to
// Z; false for any other.
bool NormalZ(const ZcGeVector3d& normal, double& z);
// The side the normal of Z `z` faces after `m` (which keeps the plane).
double TransformedNormalZ(const ZcGeMatrix3d& m, double z);

// A text's box by its four corners (the first, the next along the text, the
// one after, the one above the first): its extents, its sides as path
// pieces, and whether `point` lies inside it (a text is hit anywhere there).
ZcDbExtents BoxExtents(const ZcGePoint3d corners[4]);
void BoxPieces(const ZcGePoint3d corners[4], std::vector<ZcDbEntity::PathPiece>& pieces);
bool InBox(const ZcGePoint3d corners[4], const ZcGePoint3d& point);

}  // namespace zchost::detail

#endif  // RIRUDIR_PLATFORM_HOST_HOST_STATE_H_
