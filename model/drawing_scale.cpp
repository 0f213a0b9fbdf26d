#include "model/drawing_scale.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "cad/text.h"
#include "platform/window/resources.h"
#include "resources/resource.h"

bool IsSaneDrawingScale(double value) {
  // NaN and the infinities fail here, and so do zero and negative values, as the lower bound is
  // 1e-6; both bounds themselves pass.
  return std::isfinite(value) && value >= kMinDrawingScale && value <= kMaxDrawingScale;
}

bool HasDefaultDrawingScales(const UIGraph& model) {
  for (int axis = 0; axis < 3; ++axis) {
    // A scale of 1 with Auto on still counts as changed, since the number and the flag must both
    // be at their defaults.
    if (ScaleOf(model, axis) != 1.0 || AutoScaleOf(model, axis) != 0) return false;
  }
  return model.chartTextHeight == 0.0;
}

double& ScaleOf(UIGraph& model, int axis) {
  return axis == 0 ? model.scaleX : axis == 1 ? model.scaleY : model.scaleZ;
}

double ScaleOf(const UIGraph& model, int axis) {
  return axis == 0 ? model.scaleX : axis == 1 ? model.scaleY : model.scaleZ;
}

std::int32_t& AutoScaleOf(UIGraph& model, int axis) {
  return axis == 0 ? model.autoScaleX : axis == 1 ? model.autoScaleY : model.autoScaleZ;
}

std::int32_t AutoScaleOf(const UIGraph& model, int axis) {
  return axis == 0 ? model.autoScaleX : axis == 1 ? model.autoScaleY : model.autoScaleZ;
}

bool IsAutoText(std::string_view text) {
  const std::string word = LoadResString(IDS_SCALE_AUTO);
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.size() != word.size() || word.empty()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(text[i]) != lower(word[i])) return false;
  }
  return true;
}

namespace {

void Refuse(unsigned messageId, const std::string& kept) {
  PrintMessage(LoadResString(messageId) + kept);
}

// A whole text as one decimal number: blanks around it, a point or a comma
// as decimal mark; nothing else may follow.
std::optional<double> ParseWholeNumber(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::string number(text);
  // Just the first comma is changed: "0,5" becomes "0.5", while "1,2,3" becomes "1.2,3", where
  // parsing stops at the second comma and the text is refused.
  if (const std::size_t comma = number.find(','); comma != std::string::npos) number[comma] = '.';
  // std::from_chars takes a leading minus but no plus, so one plus is dropped first.
  if (!number.empty() && number.front() == '+') number.erase(0, 1);
  double value = 0;
  const char* end = number.data() + number.size();
  auto [stop, error] = std::from_chars(number.data(), end, value, std::chars_format::general);
  // Catches overflow ("1e999") and leftovers ("10 mm" stops after 10); "inf" and "nan" do parse
  // and are left to IsSaneDrawingScale.
  if (error != std::errc() || stop != end || number.empty()) return std::nullopt;
  return value;
}

enum class Reading { kAuto, kValue, kBad };

// What a settings text says: Auto, a value a scale or text height may
// take, or nothing they may take. A typed 0 is no text height either: the
// host's text size is chosen with the word Auto.
Reading ReadScaleText(std::string_view text, double& value) {
  if (IsAutoText(text)) return Reading::kAuto;
  const std::optional<double> number = ParseWholeNumber(text);
  if (!number || !IsSaneDrawingScale(*number)) return Reading::kBad;
  value = *number;
  return Reading::kValue;
}

}  // namespace

bool SetDrawingScale(UIGraph& model, int axis, double value) {
  if (!IsSaneDrawingScale(value)) {
    Refuse(IDS_SCALE_REFUSED, DrawingScaleText(model, axis));
    return false;
  }
  ScaleOf(model, axis) = value;
  AutoScaleOf(model, axis) = 0;
  return true;
}

bool SetChartTextHeight(UIGraph& model, double value) {
  // Zero has to bypass the range test, which would refuse it; NaN compares unequal to 0 and so is
  // still refused.
  if (value != 0.0 && !IsSaneDrawingScale(value)) {
    Refuse(IDS_TEXT_HEIGHT_REFUSED, ChartTextHeightText(model));
    return false;
  }
  model.chartTextHeight = value;
  return true;
}

std::string DrawingScaleText(const UIGraph& model, int axis) {
  if (AutoScaleOf(model, axis)) return LoadResString(IDS_SCALE_AUTO);
  return FormatReal(ScaleOf(model, axis));
}

std::string ChartTextHeightText(const UIGraph& model) {
  if (model.chartTextHeight == 0.0) return LoadResString(IDS_SCALE_AUTO);
  return FormatReal(model.chartTextHeight);
}

bool ApplyDrawingScaleText(UIGraph& model, int axis, std::string_view text) {
  double value = 0;
  switch (ReadScaleText(text, value)) {
    case Reading::kAuto:
      // The number in the scale field stays: from a fixed 4, Auto leaves 4 there with the flag on.
      AutoScaleOf(model, axis) = 1;
      return true;
    case Reading::kValue:
      return SetDrawingScale(model, axis, value);
    case Reading::kBad:
      break;
  }
  Refuse(IDS_SCALE_REFUSED, DrawingScaleText(model, axis));
  return false;
}

bool ApplyChartTextHeightText(UIGraph& model, std::string_view text) {
  double value = 0;
  switch (ReadScaleText(text, value)) {
    case Reading::kAuto:
      model.chartTextHeight = 0.0;
      return true;
    case Reading::kValue:
      return SetChartTextHeight(model, value);
    case Reading::kBad:
      break;
  }
  Refuse(IDS_TEXT_HEIGHT_REFUSED, ChartTextHeightText(model));
  return false;
}

bool CheckDrawingScaleText(std::string_view text, bool textHeight, const std::string& kept) {
  double value = 0;
  if (ReadScaleText(text, value) != Reading::kBad) return true;
  Refuse(textHeight ? IDS_TEXT_HEIGHT_REFUSED : IDS_SCALE_REFUSED, kept);
  return false;
}
