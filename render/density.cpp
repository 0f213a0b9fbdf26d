// The grid density check: before the frame is drawn, every grid (and every
// axis' ticks) that would get 100 or more intervals over the series box is
// refused or given a coarser unit by the user.
#include <cmath>

#include "cad/text.h"
#include "model/uigraph.h"
#include "platform/window/resources.h"
#include "render/chart_layout.h"
#include "render/chart_scales.h"
#include "render/grid_question.h"
#include "resources/resource.h"

namespace {

constexpr double kIntervalLimit = 100;

// A unit that is not positive and finite can only make a grid meaningless,
// so it is asked about whenever the span is not empty; otherwise the
// question comes at span / unit >= limit.
bool TooDense(double span, double unit, double limit) {
  if (!(span > 0)) return false;
  if (!(unit > 0) || !std::isfinite(unit)) return true;
  return span / unit >= limit;
}

// The text proposed for a unit over `span`: the smallest 1-2-5 step that
// gives at most `limit` intervals, as the answer will be read back (six
// decimals, or the exponent form for steps below 0.000001, which six
// decimals would show as 0).
std::string ProposedUnit(double span, double limit) {
  double step = RoundUpToStep125(span / limit);
  for (int i = 0; i < 4 && std::isfinite(step); ++i) {
    const std::string text = step >= 1e-6 ? FormatReal(step) : FormatGeneral(step);
    const double value = ParseLeadingNumber(text);
    if (value > 0 && span / value <= limit) return text;
    step = RoundUpToStep125(step * 1.5);
  }
  return FormatReal(span / limit);
}

}  // namespace

double UIGraph::AskGridUnit(double span, double& unit, double limit, unsigned messageId) {
  // No unit can space a grid over a span that is not finite (nor with a
  // limit that is not a positive number): asking would never end.
  if (!std::isfinite(span) || !(limit > 0) || !std::isfinite(limit)) {
    PrintMessage(LoadResString(IDS_GRID_SPAN_NOT_FINITE));
    return -1.0;
  }
  if (!TooDense(span, unit, limit)) return 1.0;
  const std::string proposed = ProposedUnit(span, limit);
  const std::string message = LoadResString(messageId);
  const GridUnitQuestion& ask = CurrentGridUnitQuestion();
  for (;;) {
    std::string text = proposed;
    if (!ask || !ask(message, text)) return -1.0;
    // A comma is the decimal mark as well as a point: "2,5" is 2.5.
    double value = ParseLeadingNumber(WithDecimalPoint(text));
    // Zero, negative and non-finite answers are asked for again: they would
    // pass the ratio test but cannot space a grid.
    if (value > 0 && std::isfinite(value) && span / value <= limit) {
      unit = value;
      return value;
    }
  }
}

bool UIGraph::CheckGridDensity() {
  ResolveAutoLayout(*this);
  Box b;
  if (layoutFromData) {
    b = dataBox;
  } else {
    GetSeriesExtents(b);
    // The spans in data units: the series were drawn at the chart's scale.
    const ChartScale scale = ScaleOfChart(*this);
    if (!b.isEmpty() && !scale.IsIdentity()) b = scale.ToData(b);
  }
  if (b.isEmpty()) return true;
  const ZcGePoint3d& lo = b.minPoint();
  const ZcGePoint3d& hi = b.maxPoint();
  const double spanX = hi.x - lo.x, spanY = hi.y - lo.y, spanZ = hi.z - lo.z;
  struct Question {
    bool asked;
    double span;
    double& unit;
    unsigned message;
  };
  // The grids in their fixed order, then the ticks of each drawn axis whose
  // main grid is off: the ticks share the main unit, and without this a huge
  // range with the grids off would still ask for that many ticks. The
  // decade ticks of a logarithmic X axis do not use the unit.
  const Question questions[] = {
      {drawMainGridX != 0, spanX, mainUnitX, IDS_GRID_X_TOO_DENSE},
      {drawMainGridY != 0, spanY, mainUnitY, IDS_GRID_Y_TOO_DENSE},
      {drawMainGridZ != 0, spanZ, mainUnitZ, IDS_GRID_Z_TOO_DENSE},
      {drawAuxGridX != 0, spanX, auxUnitX, IDS_AUX_GRID_X_TOO_DENSE},
      {drawAuxGridY != 0, spanY, auxUnitY, IDS_GRID_Y_TOO_DENSE},
      {drawAuxGridZ != 0, spanZ, auxUnitZ, IDS_GRID_Z_TOO_DENSE},
      {drawAxisX && !drawMainGridX && !logScale, spanX, mainUnitX, IDS_GRID_X_TOO_DENSE},
      {drawAxisY && !drawMainGridY, spanY, mainUnitY, IDS_GRID_Y_TOO_DENSE},
      {drawAxisZ && !drawMainGridZ, spanZ, mainUnitZ, IDS_GRID_Z_TOO_DENSE},
  };
  for (const Question& q : questions) {
    if (q.asked && AskGridUnit(q.span, q.unit, kIntervalLimit, q.message) < 0) return false;
  }
  return true;
}
