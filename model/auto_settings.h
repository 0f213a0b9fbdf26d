// The automatic layout settings of a chart model: which grid units and label
// precisions are Auto, and the axis titles of the user's own. The working
// out of Auto values from the data is render/chart_layout.h's; this gives
// the fields by axis, so that callers loop over axes instead of naming
// eighteen fields.
#ifndef RIRUDIR_MODEL_AUTO_SETTINGS_H_
#define RIRUDIR_MODEL_AUTO_SETTINGS_H_

#include <cstdint>
#include <string>

#include "model/uigraph.h"

// The number of label decimals Auto may choose, and the longest axis title
// a profile or the settings tree keeps (in bytes).
constexpr int kMaxAutoDecimals = 6;
constexpr std::size_t kMaxAxisTitleBytes = 200;

// The unit field and its Auto switch of `axis` (0 x, 1 y, 2 z), the main
// unit or (with `aux`) the auxiliary one. REQUIRES: 0 <= axis <= 2.
double& UnitOf(UIGraph& model, int axis, bool aux);
double UnitOf(const UIGraph& model, int axis, bool aux);
std::int32_t& AutoUnitOf(UIGraph& model, int axis, bool aux);
std::int32_t AutoUnitOf(const UIGraph& model, int axis, bool aux);

// The label precision of `axis` and its Auto switch.
std::int32_t& PrecisionOf(UIGraph& model, int axis);
std::int32_t& AutoPrecisionOf(UIGraph& model, int axis);
std::int32_t AutoPrecisionOf(const UIGraph& model, int axis);

// The axis title of the user's own for `axis`; empty for the axis name.
std::string& AxisTitleOf(UIGraph& model, int axis);
const std::string& AxisTitleOf(const UIGraph& model, int axis);

// The text drawn as the name of `axis`: its title when set, else entry
// `axis` of axisNames (empty when the list has none).
std::string AxisNameText(const UIGraph& model, int axis);

// True when no unit or precision is Auto and no axis has a title.
bool HasDefaultAutoSettings(const UIGraph& model);

// True when any unit or scale is Auto: the chart is then laid out from its
// data (render/chart_layout.h) rather than from its entities as drawn.
bool HasAutoLayout(const UIGraph& model);

#endif  // RIRUDIR_MODEL_AUTO_SETTINGS_H_
