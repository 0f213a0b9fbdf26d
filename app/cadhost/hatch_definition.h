// The line families of a predefined hatch pattern as a DXF file records
// them: already turned by the hatch's angle and scaled by its scale.
#ifndef RIRUDIR_APP_CADHOST_HATCH_DEFINITION_H_
#define RIRUDIR_APP_CADHOST_HATCH_DEFINITION_H_

#include <string>
#include <vector>

#include "platform/host/geometry.h"

namespace cadhost {

struct HatchDefinitionLine {
  double angle = 0.0;          // radians
  ZcGePoint2d base;            // a point the first line passes through
  ZcGeVector2d offset;         // from one line of the family to the next
  std::vector<double> dashes;  // empty: a continuous line
};

// The families of pattern `name` (any case) for a hatch of `scale` and
// `angle` (radians); empty for SOLID and unknown names.
std::vector<HatchDefinitionLine> HatchDefinition(const std::string& name, double scale,
                                                 double angle);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_HATCH_DEFINITION_H_
