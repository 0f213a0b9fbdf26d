// The drawing scales and the chart's text height of a chart model: the
// values they may take, the texts the settings show for them, and the
// refusal of anything else.
//
// A scale is the number of drawing units per data unit of one axis; a text
// height is in drawing units. Both must be finite and within
// [kMinDrawingScale, kMaxDrawingScale]: outside that range a chart would be
// drawn over astronomical or vanishing distances. A refused value leaves the
// model as it was and prints a message naming the value kept.
#ifndef RIRUDIR_MODEL_DRAWING_SCALE_H_
#define RIRUDIR_MODEL_DRAWING_SCALE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "model/uigraph.h"

constexpr double kMinDrawingScale = 1e-6;
constexpr double kMaxDrawingScale = 1e6;

// True for a finite value within [kMinDrawingScale, kMaxDrawingScale].
bool IsSaneDrawingScale(double value);

// True when the model's scales and text height are the defaults: every
// scale 1 and fixed, the host's text size.
bool HasDefaultDrawingScales(const UIGraph& model);

// The scale field and the Auto flag of `axis` (0 x, 1 y, 2 z).
// REQUIRES: 0 <= axis <= 2.
double& ScaleOf(UIGraph& model, int axis);
double ScaleOf(const UIGraph& model, int axis);
std::int32_t& AutoScaleOf(UIGraph& model, int axis);
std::int32_t AutoScaleOf(const UIGraph& model, int axis);

// True when `text` is the word "Auto" (string IDS_SCALE_AUTO) in any case,
// with blanks around it allowed.
bool IsAutoText(std::string_view text);

// Sets the fixed scale of `axis` (Auto off). Returns true; for a value that
// is not sane prints IDS_SCALE_REFUSED with the scale kept and returns false,
// the model unchanged.
bool SetDrawingScale(UIGraph& model, int axis, double value);

// Sets the chart's text height; 0 means the host's text size. Any other
// value that is not sane is refused as above (IDS_TEXT_HEIGHT_REFUSED).
bool SetChartTextHeight(UIGraph& model, double value);

// The texts of the settings: the word "Auto" (string IDS_SCALE_AUTO) for an
// Auto scale or the host's text size, else the value with "%f".
std::string DrawingScaleText(const UIGraph& model, int axis);
std::string ChartTextHeightText(const UIGraph& model);

// Reads a text typed into the settings: "Auto" in any case turns Auto on
// (for the text height: the host's text size); a decimal number (point or
// comma, blanks around it allowed, nothing else) sets the value. Anything
// else, and a value that is not sane, is refused as above. True when the
// model took the text.
bool ApplyDrawingScaleText(UIGraph& model, int axis, std::string_view text);
bool ApplyChartTextHeightText(UIGraph& model, std::string_view text);

// Whether ApplyDrawingScaleText (`textHeight` false) or
// ApplyChartTextHeightText (true) would take `text`, for an editor that
// checks an entry before any model sees it. On false prints the refusal
// naming `kept`, the value that stays.
bool CheckDrawingScaleText(std::string_view text, bool textHeight, const std::string& kept);

#endif  // RIRUDIR_MODEL_DRAWING_SCALE_H_
