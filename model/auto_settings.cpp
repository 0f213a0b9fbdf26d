#include "model/auto_settings.h"

#include "model/drawing_scale.h"

namespace {

template <typename Model>
auto& Unit(Model& m, int axis, bool aux) {
  if (axis == 0) return aux ? m.auxUnitX : m.mainUnitX;
  if (axis == 1) return aux ? m.auxUnitY : m.mainUnitY;
  return aux ? m.auxUnitZ : m.mainUnitZ;
}

template <typename Model>
auto& AutoUnit(Model& m, int axis, bool aux) {
  if (axis == 0) return aux ? m.autoAuxUnitX : m.autoMainUnitX;
  if (axis == 1) return aux ? m.autoAuxUnitY : m.autoMainUnitY;
  return aux ? m.autoAuxUnitZ : m.autoMainUnitZ;
}

template <typename Model>
auto& AutoPrecision(Model& m, int axis) {
  return axis == 0 ? m.autoPrecisionX : axis == 1 ? m.autoPrecisionY : m.autoPrecisionZ;
}

template <typename Model>
auto& Title(Model& m, int axis) {
  return axis == 0 ? m.axisTitleX : axis == 1 ? m.axisTitleY : m.axisTitleZ;
}

}  // namespace

double& UnitOf(UIGraph& model, int axis, bool aux) {
  return Unit(model, axis, aux);
}
double UnitOf(const UIGraph& model, int axis, bool aux) {
  return Unit(model, axis, aux);
}
std::int32_t& AutoUnitOf(UIGraph& model, int axis, bool aux) {
  return AutoUnit(model, axis, aux);
}
std::int32_t AutoUnitOf(const UIGraph& model, int axis, bool aux) {
  return AutoUnit(model, axis, aux);
}

std::int32_t& PrecisionOf(UIGraph& model, int axis) {
  return axis == 0 ? model.precisionX : axis == 1 ? model.precisionY : model.precisionZ;
}
std::int32_t& AutoPrecisionOf(UIGraph& model, int axis) {
  return AutoPrecision(model, axis);
}
std::int32_t AutoPrecisionOf(const UIGraph& model, int axis) {
  return AutoPrecision(model, axis);
}

std::string& AxisTitleOf(UIGraph& model, int axis) {
  return Title(model, axis);
}
const std::string& AxisTitleOf(const UIGraph& model, int axis) {
  return Title(model, axis);
}

std::string AxisNameText(const UIGraph& model, int axis) {
  const std::string& title = AxisTitleOf(model, axis);
  if (!title.empty()) return title;
  return axis < model.axisNames.GetSize() ? model.axisNames[axis] : std::string();
}

bool HasDefaultAutoSettings(const UIGraph& model) {
  for (int axis = 0; axis < 3; ++axis) {
    if (AutoUnitOf(model, axis, false) || AutoUnitOf(model, axis, true) ||
        AutoPrecisionOf(model, axis) || !AxisTitleOf(model, axis).empty())
      return false;
  }
  return true;
}

bool HasAutoLayout(const UIGraph& model) {
  for (int axis = 0; axis < 3; ++axis) {
    if (AutoUnitOf(model, axis, false) || AutoUnitOf(model, axis, true) || AutoScaleOf(model, axis))
      return true;
  }
  return false;
}
