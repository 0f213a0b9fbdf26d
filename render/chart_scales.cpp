#include "render/chart_scales.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cad/geometry_helpers.h"
#include "model/drawing_scale.h"
#include "platform/win32/crt.h"

double Coord(const ZcGePoint3d& p, int axis) {
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

void SetCoord(ZcGePoint3d& p, int axis, double value) {
  (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = value;
}

CornerBox CornersOf(const Box& box) {
  if (box.isEmpty()) return {ZcGePoint3d::kOrigin, ZcGePoint3d::kOrigin};
  return {box.minPoint(), box.maxPoint()};
}

LinearFrameBoxes ComputeLinearFrame(const Box& series, const double mainUnit[3],
                                    const double auxUnit[3]) {
  CornerBox s = CornersOf(series);
  LinearFrameBoxes out;
  for (int c = 0; c < 3; ++c) {
    double u = mainUnit[c];
    double cmin = SnapToStep(Coord(s.min, c), u, false);
    double cmax = SnapToStep(Coord(s.max, c), u, true);
    SetCoord(out.chart.min, c, cmin);
    SetCoord(out.chart.max, c, cmax);
    SetCoord(out.frame.min, c, cmin - u / 2);
    SetCoord(out.frame.max, c, cmax + u / 2);
    // The axes cross at 0 unless the chart range lies wholly on one side.
    SetCoord(out.origin, c, cmin * cmax > 0 ? cmin : 0.0);
    bool snapInward = c < 2;
    SetCoord(out.aux.min, c, snapInward ? SnapToStep(cmin, auxUnit[c], true) : cmin);
    SetCoord(out.aux.max, c, snapInward ? SnapToStep(cmax, auxUnit[c], false) : cmax);
  }
  out.mainZLinetypeScale = (out.chart.max.x - out.chart.min.x) / 10;
  out.auxZLinetypeScale = out.mainZLinetypeScale / 2;
  return out;
}

LogFrameBoxes ComputeLogFrame(const Box& series, const double mainUnit[3]) {
  CornerBox s = CornersOf(series);
  const double steps[3] = {mainUnit[0] / 10, mainUnit[1] / 10, mainUnit[2]};
  LogFrameBoxes out;
  for (int c = 0; c < 3; ++c) {
    SetCoord(out.log.min, c, SnapToStep(Coord(s.min, c), steps[c], false));
    SetCoord(out.log.max, c, SnapToStep(Coord(s.max, c), steps[c], true));
    SetCoord(out.frame.min, c, Coord(out.log.min, c) - 0.5);
    SetCoord(out.frame.max, c, Coord(out.log.max, c) + 0.5);
  }
  out.toLowX = ZcGeVector3d(out.log.min.x, 0, 0);
  out.toLowY = ZcGeVector3d(0, out.log.min.y, 0);
  out.toLowZ = ZcGeVector3d(0, 0, out.log.min.z);
  return out;
}

bool IsFinitePoint(const ZcGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

double LogShift(const PointList& points) {
  if (points.isEmpty()) return 0;
  // The decades start at the smallest |x| that is drawn: a point at x = 0
  // is left out, so it must not pull the first decade to 10^0 (data from
  // 0.001 would then start three decades left of the first line).
  double smallestAbs = 0;
  double xmin = points[0].x, xmax = points[0].x;
  for (const ZcGePoint3d& p : points) {
    const double a = std::fabs(p.x);
    if (a > 0 && (smallestAbs == 0 || a < smallestAbs)) smallestAbs = a;
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
  }
  double e = smallestAbs == 0 ? 0.0 : std::floor(std::log10(smallestAbs));
  double s = xmin * xmax < 0 ? 1.0 : 0.0;
  return e - s;
}

PointList LogTransform(const PointList& points) {
  PointList out;
  if (points.isEmpty()) return out;
  const double shift = LogShift(points);
  for (const ZcGePoint3d& p : points) {
    if (p.x > 0) {
      out.append(ZcGePoint3d(std::log10(p.x) - shift, p.y, p.z));
    } else if (p.x < 0) {
      out.append(ZcGePoint3d(shift - std::log10(-p.x), p.y, p.z));
    }
  }
  return out;
}

std::vector<DecadeStop> ComputeDecadeWalk(const PointList& series0) {
  std::vector<DecadeStop> stops;
  bool any = false;
  double m = 0, xmin = 0, xmax = 0;
  for (const ZcGePoint3d& p : series0) {
    // x = 0 is not drawn on a logarithmic axis, so it places no decade.
    if (!std::isfinite(p.x) || p.x == 0) continue;
    if (!any) {
      m = std::fabs(p.x);
      xmin = xmax = p.x;
      any = true;
    }
    m = std::min(m, std::fabs(p.x));
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
  }
  if (!any) return stops;
  const int e0 = m == 0 ? 0 : static_cast<int>(std::floor(std::log10(m)));
  bool neg = xmin < 0;
  const bool mixed = xmin * xmax < 0;
  int sign = neg ? -1 : 1;
  int base = neg ? -10 : 10;
  double p = mixed ? -1.0 : 0.0;
  int e = e0;
  // Each side ends once the power passes the data's end; the powers are
  // finite doubles or infinities, so both tests fail after at most a few
  // hundred decades.
  for (;;) {
    bool goOn = neg ? IntPower(-10.0, e - 1) > xmin : IntPower(10.0, e - 1) < xmax;
    if (!goOn) {
      if (!(neg && mixed)) break;
      neg = false;
      e = e0;
      sign = 1;
      p = 1.0;
      base = 10;
      stops.push_back(DecadeStop{true, 0.0, 10, 0, 1});
      continue;
    }
    stops.push_back(DecadeStop{false, p, base, e, sign});
    ++e;
    p += sign;
  }
  return stops;
}

std::vector<double> MinorLinePositions(const DecadeStop& stop) {
  std::vector<double> out;
  if (stop.zeroMark || stop.p == 0) return out;
  for (int k = 2; k <= 9; ++k) out.push_back((stop.p - stop.sign) + stop.sign * std::log10(k));
  return out;
}

Box ChartScale::ToData(const Box& box) const {
  if (box.isEmpty()) return box;
  return Box(ToData(box.minPoint()), ToData(box.maxPoint()));
}

namespace {

// m * 10^e correctly rounded for |e| <= 22, where 10^|e| is an exact double
// and one multiplication or division rounds once; beyond that pow.
double Step125(int mantissa, int e) {
  if (e < -22 || e > 22) return mantissa * std::pow(10.0, e);
  double power = 1;
  for (int i = 0; i < std::abs(e); ++i) power *= 10;
  return e >= 0 ? mantissa * power : mantissa / power;
}

}  // namespace

double RoundUpToStep125(double value) {
  if (!(value > 0) || !std::isfinite(value)) return std::nan("");
  // The decade from log10 may be one off through rounding: start below it.
  const int e = static_cast<int>(std::floor(std::log10(value))) - 1;
  for (int decade = e; decade <= e + 3; ++decade) {
    for (int m : {1, 2, 5}) {
      const double step = Step125(m, decade);
      if (step >= value) return step;
    }
  }
  return std::nan("");
}

double RoundDownToStep125(double value) {
  if (!(value > 0) || !std::isfinite(value)) return std::nan("");
  const int e = static_cast<int>(std::floor(std::log10(value))) + 1;
  for (int decade = e; decade >= e - 3; --decade) {
    for (int m : {5, 2, 1}) {
      const double step = Step125(m, decade);
      if (step <= value) return step;
    }
  }
  return std::nan("");
}

double RoundDownToScaleStep(double value) {
  if (!(value > 0) || !std::isfinite(value)) return std::nan("");
  const int e = static_cast<int>(std::floor(std::log10(value))) + 1;
  for (int decade = e; decade >= e - 3; --decade) {
    // 2.5 * 10^d is 25 * 10^(d-1), exact wherever 10^(d-1) is.
    const double steps[] = {Step125(5, decade), Step125(25, decade - 1), Step125(2, decade),
                            Step125(1, decade)};
    for (double step : steps) {
      if (step <= value) return step;
    }
  }
  return std::nan("");
}

double AutoScaleFor(double lo, double hi, double snap, double target) {
  if (snap > 0 && std::isfinite(snap)) {
    lo = SnapToStep(lo, snap, false);
    hi = SnapToStep(hi, snap, true);
  }
  const double width = hi - lo;
  if (!(width > 0) || !std::isfinite(width)) return 1.0;
  const double raw = target / width;
  if (raw >= kMaxDrawingScale) return kMaxDrawingScale;
  if (!(raw > kMinDrawingScale)) return kMinDrawingScale;
  return RoundDownToScaleStep(raw);
}

double AutoMainUnitFor(double lo, double hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return std::nan("");
  const double range = hi - lo;
  if (!(range > 0)) {
    const double v = std::max(std::fabs(lo), std::fabs(hi));
    return v > 0 ? RoundUpToStep125(v / 5) : 1.0;
  }
  if (!std::isfinite(range)) return std::nan("");
  double step = RoundUpToStep125(range / 10);
  // Snapping outward adds at most two intervals, so a few larger steps
  // always bring the count within ten.
  for (int i = 0; i < 4 && std::isfinite(step); ++i) {
    const double intervals = std::ceil(hi / step) - std::floor(lo / step);
    if (intervals <= 10) return step;
    step = RoundUpToStep125(step * 1.5);
  }
  return step;
}

double AutoAuxUnitFor(double mainUnit) {
  if (!(mainUnit > 0) || !std::isfinite(mainUnit)) return std::nan("");
  const double mantissa = mainUnit / std::pow(10.0, std::floor(std::log10(mainUnit)));
  const bool twoStep = std::fabs(mantissa - 2) < 1e-9;
  return twoStep ? mainUnit / 2 : mainUnit / 5;
}

namespace {

// The C locale, whatever locale the process has; made once, kept for the
// life of the module.
_locale_t CLocale() {
  static const _locale_t locale = _create_locale(LC_ALL, "C");
  return locale;
}

// printf in the C locale.
std::string FormatC(const char* format, double value) {
  char buffer[512];
  _snprintf_l(buffer, sizeof buffer, format, CLocale(), value);
  buffer[sizeof buffer - 1] = '\0';
  return buffer;
}

}  // namespace

int DecimalsForStep(double step) {
  if (!(step > 0) || !std::isfinite(step)) return 0;
  for (int d = 0; d < 6; ++d) {
    double scaled = step * std::pow(10.0, d);
    if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, scaled)) return d;
  }
  return 6;
}

int DecimalsTellingApart(const std::vector<double>& ticks, int decimals, int most) {
  auto apart = [&ticks](int d) {
    for (std::size_t i = 1; i < ticks.size(); ++i) {
      if (FormatTick(ticks[i - 1], d) == FormatTick(ticks[i], d)) return false;
    }
    return true;
  };
  if (apart(decimals)) return decimals;
  for (int d = decimals + 1; d <= most; ++d) {
    if (apart(d)) return d;
  }
  return decimals;
}

std::string FormatTick(double value, int decimals) {
  int n = std::clamp(decimals, 0, 20);
  std::string format = "%." + std::to_string(n) + "f";
  return FormatC(format.c_str(), value);
}

std::string FormatGeneral(double value) {
  return FormatC("%g", value);
}

std::string DecadeLabel(int base, int exponent) {
  return "{\\A1;" + std::to_string(base) + "{\\H0.7x;\\S" + std::to_string(exponent) + "^;}}";
}

double ParseLeadingNumber(std::string_view text) {
  // Only a plain decimal number counts: blanks, an optional sign, digits
  // with an optional point, an optional exponent. strtod alone would also
  // take "inf", "nan" and hexadecimal forms. The digits are gathered in the
  // same pass that finds where the number ends.
  const char* p = text.data();
  const char* const end = p + text.size();
  auto digitAt = [end](const char* q) { return q < end && *q >= '0' && *q <= '9'; };
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const char* const start = p;
  // Significant digits start at the first non-zero one; past 19 the
  // mantissa is not needed (the number goes to strtod), so it stops growing.
  std::uint64_t mantissa = 0;
  int significant = 0, scale = 0;
  bool digits = false;
  auto take = [&](char c) {
    if (significant == 0 && c == '0') return;
    if (significant < 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    ++significant;
  };
  for (; digitAt(p); ++p) {
    digits = true;
    take(*p);
  }
  if (p < end && *p == '.') {
    for (++p; digitAt(p); ++p) {
      digits = true;
      take(*p);
      --scale;
    }
  }
  if (!digits) return 0.0;
  int exponent = 0;
  bool exponentFits = true;
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    const bool negativeExponent = q < end && *q == '-';
    if (q < end && (*q == '+' || *q == '-')) ++q;
    if (digitAt(q)) {
      for (; digitAt(q); ++q) {
        if (exponent > 10000) {
          exponentFits = false;
        } else {
          exponent = exponent * 10 + (*q - '0');
        }
      }
      if (negativeExponent) exponent = -exponent;
      p = q;
    }
  }
  // Up to 15 significant digits times a power of ten up to 10^22 are both
  // exact doubles, so one multiplication or division rounds correctly
  // (Clinger's fast path); anything else goes to strtod.
  static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const int power = exponent + scale;
  double value;
  if (exponentFits && significant <= 15 && power >= -22 && power <= 22) {
    value = static_cast<double>(mantissa);
    value = power >= 0 ? value * kPowers[power] : value / kPowers[-power];
  } else {
    value = _strtod_l(std::string(start, p).c_str(), nullptr, CLocale());
  }
  return negative ? -value : value;
}
