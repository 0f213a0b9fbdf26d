// Angles in DXF files are degrees; the host's entities hold radians. The
// reader and the writer convert with these two, so that a drawing saved and
// opened again holds the very angles it was saved with.
#ifndef RIRUDIR_APP_CADHOST_DXF_DXF_ANGLE_H_
#define RIRUDIR_APP_CADHOST_DXF_DXF_ANGLE_H_

namespace cadhost {

// `degrees` as radians.
double RadiansOfDxf(double degrees);

// The degrees to write for `radians`: `radians` times 180/pi, or, when that
// does not read back (RadiansOfDxf) as exactly `radians`, the double beside
// it with the shortest text that does. An angle read from a file always has
// one, so saving and opening again changes no angle. An angle computed in a
// drawing may have none: it is written as the angle its product reads back
// as, so that the text written is the same after a save and an opening.
// Non-finite values pass through.
double DxfDegreesOf(double radians);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_DXF_ANGLE_H_
