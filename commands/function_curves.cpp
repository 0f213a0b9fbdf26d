/*
 * Turns curve formulas into points appended to the caller's list. The range curves hand their
 * formula to one shared loop, which checks the step, advances x and picks the status; they differ
 * in the formula, the kind of range end and, for the logarithm, the start. The circle has its own
 * loop, as its angle comes from a counter and not from a running sum.
 */
#include "commands/function_curves.h"

#include <cmath>

#include "cad/geometry_helpers.h"

namespace {

// NaN fails the comparison and infinity fails isfinite, so neither reaches a loop.
bool IsUsableStep(double step) {
  return step > 0.0 && std::isfinite(step);
}

// A dropped point still uses up a sample, so the list can grow by less than the number of samples
// taken.
void AppendIfFinite(PointList& points, double x, double y) {
  if (std::isfinite(x) && std::isfinite(y)) points.append(ZcGePoint3d(x, y, 0.0));
}

enum class RangeEnd { kIncluded, kExcluded };

// Samples y = f(x) for x = from, from + step, ... while x <= to (included
// end) or x < to (excluded end).
template <typename Function>
SampleStatus SampleRange(PointList& points, double from, double to, double step, RangeEnd end,
                         Function f) {
  if (!IsUsableStep(step)) return SampleStatus::kBadStep;
  double x = from;
  // A NaN start or end makes this test false at once: kDone without points.
  for (int taken = 0; end == RangeEnd::kIncluded ? x <= to : x < to; ++taken) {
    if (taken == kMaxSamples) return SampleStatus::kCapped;
    AppendIfFinite(points, x, f(x));
    // Rounding adds up here: from 0 by 0.1, the eleventh x is 0.9999999999999999, still below an
    // excluded end of 1.
    const double next = x + step;
    // 1e20 + 1 equals 1e20; without this exit the same point would repeat up to the cap.
    if (next == x) return SampleStatus::kStalled;
    x = next;
  }
  return SampleStatus::kDone;
}

}  // namespace

SampleStatus SampleCircle(PointList& points, double radius, double step) {
  if (!IsUsableStep(step)) return SampleStatus::kBadStep;
  // Stays a double, since a tiny step gives a quotient beyond int. 360 / 7 is about 51.43, so i
  // runs from 0 to 51.
  const double count = 360.0 / step;
  for (int i = 0; i < count; ++i) {
    if (i == kMaxSamples) return SampleStatus::kCapped;
    const double theta = DegToRad(i * step);
    AppendIfFinite(points, radius * std::cos(theta), radius * std::sin(theta));
  }
  return SampleStatus::kDone;
}

SampleStatus SampleCubic(PointList& points, double a, double b, double c, double d, double from,
                         double to, double step) {
  return SampleRange(points, from, to, step, RangeEnd::kIncluded,
                     [&](double x) { return a * x * x * x + b * x * x + c * x + d; });
}

SampleStatus SampleSine(PointList& points, double a, double b, double from, double to,
                        double step) {
  return SampleRange(points, from, to, step, RangeEnd::kIncluded,
                     [&](double x) { return a * std::sin(b * x); });
}

SampleStatus SampleCosine(PointList& points, double a, double b, double from, double to,
                          double step) {
  return SampleRange(points, from, to, step, RangeEnd::kIncluded,
                     [&](double x) { return a * std::cos(b * x); });
}

SampleStatus SampleLog10(PointList& points, double from, double to, double step) {
  // NaN also fails the comparison and becomes 0.
  const double start = from > 0.0 ? from : 0.0;
  return SampleRange(points, start, to, step, RangeEnd::kExcluded,
                     [](double x) { return std::log10(x); });
}

SampleStatus SampleLinear(PointList& points, double a, double b, double from, double to,
                          double step) {
  return SampleRange(points, from, to, step, RangeEnd::kExcluded,
                     [&](double x) { return a * x + b; });
}

SampleStatus SamplePower(PointList& points, double a, double from, double to, double step) {
  return SampleRange(points, from, to, step, RangeEnd::kExcluded,
                     [&](double x) { return std::pow(x, a); });
}

SampleStatus SampleExp10(PointList& points, double from, double to, double step) {
  return SampleRange(points, from, to, step, RangeEnd::kExcluded,
                     [](double x) { return std::pow(10.0, x); });
}
