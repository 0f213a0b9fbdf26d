// Host internals: the predefined hatch patterns. A pattern is a set of line
// families; each family is the set of parallel lines at `angle` (degrees)
// through `origin`, `spacing` apart (before the hatch's scale), with the
// lines shifted by `shift` along their direction from one to the next.
#ifndef RIRUDIR_PLATFORM_HOST_HATCH_PATTERNS_H_
#define RIRUDIR_PLATFORM_HOST_HATCH_PATTERNS_H_

#include <string>
#include <vector>

namespace zchost::detail {

struct HatchFamily {
  double angle, originX, originY, shift, spacing;
};

struct HatchPattern {
  std::string name;
  std::vector<HatchFamily> families;  // empty for SOLID
};

// The pattern named `name` (any case), or null. Defined: SOLID, ANSI31,
// ANSI32, ANSI37, LINE, NET, NET3.
const HatchPattern* FindHatchPattern(const std::string& name);

// Evaluation stops rather than produce more lines than this.
constexpr std::size_t kMaxHatchLines = 200000;

}  // namespace zchost::detail

#endif  // RIRUDIR_PLATFORM_HOST_HATCH_PATTERNS_H_
