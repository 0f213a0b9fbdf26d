// The object coordinate system of an entity drawn from below (normal -Z),
// as DXF files give it: its X axis is the world's -X and its Z the world's
// -Z, so what lies at x lies at -x, an angle a is the angle pi - a, and
// arcs turn the other way. The reader and the writer convert with these.
#ifndef RIRUDIR_APP_CADHOST_DXF_DXF_OCS_H_
#define RIRUDIR_APP_CADHOST_DXF_DXF_OCS_H_

#include <numbers>

namespace cadhost {

// `value` times `sign` (1 or -1), with no negative zero: a mirrored 0 is
// written "0.0" as any other 0.
inline double Signed(double sign, double value) {
  return sign < 0.0 ? 0.0 - value : value;
}

// The angle that `radians` is, measured from the other side.
inline double MirroredAngle(double radians) {
  return std::numbers::pi - radians;
}

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_DXF_OCS_H_
