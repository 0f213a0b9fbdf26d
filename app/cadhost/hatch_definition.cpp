/*
 * Builds a pattern's line families for one hatch: each family's angle has the hatch's angle added,
 * and its origin and step are turned and scaled into drawing units. An unknown name gives an empty
 * list.
 */
#include "app/cadhost/hatch_definition.h"

#include <cmath>
#include <numbers>

#include "platform/host/hatch_patterns.h"

namespace cadhost {

std::vector<HatchDefinitionLine> HatchDefinition(const std::string& name, double scale,
                                                 double angle) {
  std::vector<HatchDefinitionLine> lines;
  const zchost::detail::HatchPattern* pattern = zchost::detail::FindHatchPattern(name);
  if (pattern == nullptr) return lines;
  double c = std::cos(angle), s = std::sin(angle);
  for (const zchost::detail::HatchFamily& family : pattern->families) {
    HatchDefinitionLine line;
    line.angle = family.angle * std::numbers::pi / 180.0 + angle;
    // The origin turns by the hatch's angle alone, not the family's.
    line.base = ZcGePoint2d((family.originX * c - family.originY * s) * scale,
                            (family.originX * s + family.originY * c) * scale);
    // The shift runs along the line, the spacing across it.
    double lc = std::cos(line.angle), ls = std::sin(line.angle);
    // With line angle 0, shift 1, spacing 2 and scale 3 the offset is (3, 6).
    line.offset = ZcGeVector2d((family.shift * lc - family.spacing * ls) * scale,
                               (family.shift * ls + family.spacing * lc) * scale);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace cadhost
