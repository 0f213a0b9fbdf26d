/*
 * Holds the table of predefined hatch patterns and looks them up by name without regard to case.
 */
#include "platform/host/hatch_patterns.h"

#include "platform/host/sysvars.h"

namespace zchost::detail {

const HatchPattern* FindHatchPattern(const std::string& name) {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // returned pointer.
  static const std::vector<HatchPattern> patterns = {
      {"SOLID", {}},
      {"ANSI31", {{45.0, 0.0, 0.0, 0.0, 3.175}}},
      {"ANSI32", {{45.0, 0.0, 0.0, 0.0, 9.525}, {45.0, 4.490128, 0.0, 0.0, 9.525}}},
      {"ANSI37", {{45.0, 0.0, 0.0, 0.0, 3.175}, {135.0, 0.0, 0.0, 0.0, 3.175}}},
      {"LINE", {{0.0, 0.0, 0.0, 0.0, 3.175}}},
      {"NET", {{0.0, 0.0, 0.0, 0.0, 3.175}, {90.0, 0.0, 0.0, 0.0, 3.175}}},
      {"NET3",
       {{0.0, 0.0, 0.0, 0.0, 3.175}, {60.0, 0.0, 0.0, 0.0, 3.175}, {120.0, 0.0, 0.0, 0.0, 3.175}}},
  };
  for (const HatchPattern& p : patterns)
    if (EqualsNoCase(p.name, name)) return &p;
  return nullptr;
}

}  // namespace zchost::detail
