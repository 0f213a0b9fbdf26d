#include "cad/depth_grid.h"

#include <algorithm>
#include <cmath>

#include "cad/entities.h"
#include "cad/geometry_helpers.h"
#include "cad/symbol_tables.h"

StepPositions ComputeStepPositions(double min, double max, double step, double skip) {
  StepPositions out;
  // Repeated addition of a step that is no exact double (0.002) may pass
  // the max by a rounding error at the last position, which must still
  // count: the max is a multiple of the step when the range was snapped to
  // it. The same holds for the test of a multiple of the skip step, whose
  // absolute 0.0001 would take every position of a unit below it.
  const double last = std::isfinite(step) && step > 0 ? max + step * 1e-9 : max;
  const double skipTolerance = std::min(0.0001, skip * 1e-6);
  double v = min;
  while (v <= last) {
    if (static_cast<int>(out.values.size()) == kMaxStepPositions) {
      out.capped = true;
      break;
    }
    out.values.push_back(v);
    double next = v + step;
    if (skip > 0 && next < max && std::fabs(Remainder(next, skip)) < skipTolerance) next += step;
    // Also false for a NaN step: a value that does not grow ends the list.
    if (!(next > v)) break;
    v = next;
  }
  return out;
}

namespace {

bool DrawDepthGrid(EntityIdList& ids, const Box& box, double step, const std::string& layer,
                   const std::string& linetype, int color, double linetypeScale, double skipStep,
                   bool alongX) {
  EnsureLinetypeLoaded(linetype);
  const ZcGePoint3d& lo = box.minPoint();
  const ZcGePoint3d& hi = box.maxPoint();
  // Written as a negation so that a NaN depth or step also draws nothing.
  if (alongX && !(hi.z - lo.z > step)) return true;
  for (double z : ComputeStepPositions(lo.z, hi.z, step, skipStep).values) {
    ZcGePoint3d start(lo.x, lo.y, z);
    ZcGePoint3d end = alongX ? ZcGePoint3d(hi.x, lo.y, z) : ZcGePoint3d(lo.x, hi.y, z);
    // An infinite x or y bound leaves the depths valid but not the end points.
    if (!start.isFinite() || !end.isFinite()) continue;
    ZcDbObjectId id = CreateLine(start, end);
    if (id.isNull()) continue;
    ZcDbEntity* line = nullptr;
    if (zcdbOpenZcDbEntity(line, id, ZcDb::kForWrite) != Zcad::eOk) continue;
    line->setLayer(layer);
    line->setColorIndex(static_cast<std::uint16_t>(color));
    line->setLinetype(linetype);
    line->setLinetypeScale(linetypeScale);
    ids.Append(id);
    line->close();
  }
  return true;
}

}  // namespace

bool DrawDepthGridAlongX(EntityIdList& ids, const Box& box, double step, const std::string& layer,
                         const std::string& linetype, int color, double linetypeScale,
                         double skipStep) {
  return DrawDepthGrid(ids, box, step, layer, linetype, color, linetypeScale, skipStep, true);
}

bool DrawDepthGridAlongY(EntityIdList& ids, const Box& box, double step, const std::string& layer,
                         const std::string& linetype, int color, double linetypeScale,
                         double skipStep) {
  return DrawDepthGrid(ids, box, step, layer, linetype, color, linetypeScale, skipStep, false);
}
