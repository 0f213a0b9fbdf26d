// Sampling of standard curves into point lists. Each generator appends its
// points to `points` in increasing order of the sampling variable, all in the
// plane z = 0, and creates no entities.
//
// The range generators advance x by repeated addition of the step and test
// the accumulated value against the end of the range. Outside values are not
// trusted:
//  - a step that is not positive and finite gives no points (kBadStep);
//  - when x + step no longer changes x, sampling stops (kStalled);
//  - a point with a non-finite coordinate (log10 of 0, a power that is not
//    defined, an overflow) is left out, so no series gets a non-finite point;
//  - one call takes at most kMaxSamples sample values; a call that would take
//    more stops there, keeps what it appended and reports kCapped.
// NaN or infinite range ends give no points or stop as above.
#ifndef RIRUDIR_COMMANDS_FUNCTION_CURVES_H_
#define RIRUDIR_COMMANDS_FUNCTION_CURVES_H_

#include "cad/types.h"

// The most sample values one generator call takes.
constexpr int kMaxSamples = 1000000;

enum class SampleStatus {
  kDone,     // the whole range was sampled
  kBadStep,  // the step is not positive and finite; nothing appended
  kStalled,  // the step no longer changes the sampling variable
  kCapped,   // kMaxSamples reached before the end of the range
};

// (r cos t, r sin t) for t = i * step degrees, i = 0, 1, ... while
// i < 360 / step: ceil(360 / step) points, not closed by a repeated first.
SampleStatus SampleCircle(PointList& points, double radius, double step);

// (x, A x^3 + B x^2 + C x + D) for x = from, from + step, ... while x <= to.
SampleStatus SampleCubic(PointList& points, double a, double b, double c, double d, double from,
                         double to, double step);

// (x, A sin(B x)) and (x, A cos(B x)), x in radians, while x <= to.
SampleStatus SampleSine(PointList& points, double a, double b, double from, double to, double step);
SampleStatus SampleCosine(PointList& points, double a, double b, double from, double to,
                          double step);

// (x, log10 x) for x = from when from > 0, else 0; then x + step, ... while
// x < to. The sample x = 0 has no finite logarithm and is left out.
SampleStatus SampleLog10(PointList& points, double from, double to, double step);

// (x, A x + B) while x < to.
SampleStatus SampleLinear(PointList& points, double a, double b, double from, double to,
                          double step);

// (x, x^A) while x < to; samples where the power is undefined are left out.
SampleStatus SamplePower(PointList& points, double a, double from, double to, double step);

// (x, 10^x) while x < to.
SampleStatus SampleExp10(PointList& points, double from, double to, double step);

#endif  // RIRUDIR_COMMANDS_FUNCTION_CURVES_H_
