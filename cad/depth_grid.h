// Grid lines at regular depths on the two back walls of a chart, and the
// running positions that every tick and grid family of a chart is drawn at.
#ifndef RIRUDIR_CAD_DEPTH_GRID_H_
#define RIRUDIR_CAD_DEPTH_GRID_H_

#include <string>
#include <vector>

#include "cad/types.h"

// Positions v = min, min + step, ... while v <= max, by plain repeated
// addition (no rounding to the step grid); a position past max by no more
// than a billionth of the step (the rounding of the additions) still
// counts. When skip > 0, a position after the first that lies below max and
// within 0.0001 (or a millionth of skip, when less) of a multiple of skip
// (Remainder) is passed over once; the position after it is not tested
// again.
//
// Outside values cannot make this endless: a step that does not move the
// running value forward (zero, negative, not finite, or too small against
// the value) ends the list after the position reached, and at most
// kMaxStepPositions positions are given, `capped` telling that the range went
// on beyond them.
constexpr int kMaxStepPositions = 10000;
struct StepPositions {
  std::vector<double> values;
  bool capped = false;
};
StepPositions ComputeStepPositions(double min, double max, double step, double skip);

// Lines from (min.x, min.y, z) to (max.x, min.y, z) for the depths z of
// ComputeStepPositions(min.z, max.z, step, skipStep), each with the layer,
// colour index, linetype and linetype scale, their ids appended to `ids`.
// The linetype is loaded first when missing. Nothing is drawn when
// max.z - min.z is not greater than step. Returns true.
bool DrawDepthGridAlongX(EntityIdList& ids, const Box& box, double step, const std::string& layer,
                         const std::string& linetype, int color, double linetypeScale,
                         double skipStep);

// The same with lines from (min.x, min.y, z) to (min.x, max.y, z), and
// without the test of the depth range against the step.
bool DrawDepthGridAlongY(EntityIdList& ids, const Box& box, double step, const std::string& layer,
                         const std::string& linetype, int color, double linetypeScale,
                         double skipStep);

#endif  // RIRUDIR_CAD_DEPTH_GRID_H_
