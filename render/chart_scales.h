// The pure arithmetic of chart rendering: the boxes a frame is built in, the
// logarithmic transform of X, the decade walk of a logarithmic X axis and
// the label texts. Nothing here touches the drawing; the drawing members of
// UIGraph (render/series.cpp, density.cpp, frame.cpp, log_frame.cpp) call
// these and turn the results into entities.
//
// Outside values (units from a profile or the settings tree, points from a
// data file) may be zero, negative or not finite. Every loop here ends; the
// running positions of tick and grid lines come from ComputeStepPositions
// (cad/depth_grid.h), which stops when the running value does not grow.
#ifndef RIRUDIR_RENDER_CHART_SCALES_H_
#define RIRUDIR_RENDER_CHART_SCALES_H_

#include <string>
#include <string_view>
#include <vector>

#include "cad/types.h"

// The three coordinates of a point by index: 0 x, 1 y, 2 z.
double Coord(const ZcGePoint3d& p, int axis);
void SetCoord(ZcGePoint3d& p, int axis, double value);

// A box given by its two corners as computed. Unlike the extents box it
// keeps a min above its max (an inward snap of a chart narrower than one
// unit), so that the line loops over it draw nothing instead of lines over a
// silently re-ordered range.
struct CornerBox {
  ZcGePoint3d min, max;
  Box ToExtents() const { return Box(min, max); }
};

// The series box's corners; the empty box gives the origin twice.
CornerBox CornersOf(const Box& box);

// The boxes and origin of a linear chart frame, made from the series box and
// the units of the three axes.
struct LinearFrameBoxes {
  CornerBox chart;                  // series box snapped outward to the main units
  CornerBox frame;                  // chart box grown by half the main unit on every side
  CornerBox aux;                    // chart box snapped inward to the X and Y aux units
  ZcGePoint3d origin;               // where the axes cross
  double mainZLinetypeScale = 0.0;  // (chart max x - chart min x) / 10
  double auxZLinetypeScale = 0.0;   // half of that
};

// mainUnit and auxUnit are indexed by axis.
LinearFrameBoxes ComputeLinearFrame(const Box& series, const double mainUnit[3],
                                    const double auxUnit[3]);

// The boxes of a logarithmic chart frame (X already transformed to decades).
struct LogFrameBoxes {
  CornerBox log;    // series box snapped outward: mainUnitX/10, mainUnitY/10, mainUnitZ
  CornerBox frame;  // log box grown by 0.5 on every side
  ZcGeVector3d toLowX, toLowY, toLowZ;  // (log min x, 0, 0), (0, log min y, 0), ...
};

LogFrameBoxes ComputeLogFrame(const Box& series, const double mainUnit[3]);

// X mapped to decades: for positive data 10^e sits at 0 and every further
// decade one unit to the right, e being the exponent of the smallest
// |x| that is not 0;
// with data on both sides of 0 the decades start at 1 and -1, mirrored.
// Points with x = 0 are left out; Y and Z are kept. An empty list gives an
// empty list.
PointList LogTransform(const PointList& points);

// The shift of that transform: e - s, where e is the exponent of the
// smallest |x| other than 0 and s is 1 for data on both sides of 0, else 0;
// x > 0 goes to log10 x - shift, x < 0 to shift - log10 |x|. 0 for an empty
// list.
double LogShift(const PointList& points);

// True when all three coordinates are finite.
bool IsFinitePoint(const ZcGePoint3d& p);

// One stop of the decade walk along a logarithmic X axis.
struct DecadeStop {
  bool zeroMark = false;  // the "0" text between the negative and positive sides
  double p = 0.0;         // transformed x of the decade line
  int base = 10;          // 10, or -10 on the negative side
  int exponent = 0;
  int sign = 1;  // direction of the walk: minor lines lie in (p - sign, p)
};

// The decade stops for the untransformed X values of series 0, in drawing
// order; x = 0, which is not drawn, places none. An empty list (or one
// holding no finite x other than 0) gives no stops.
std::vector<DecadeStop> ComputeDecadeWalk(const PointList& series0);

// Minor line positions of a decade stop: (p - sign) + sign * log10 k for
// k = 2 .. 9. Empty for the first decade line at p = 0.
std::vector<double> MinorLinePositions(const DecadeStop& stop);

// The drawing scale of a chart: drawing units per data unit on each axis
// (on a logarithmic X axis, per decade). The frame is computed in data units
// and every point is handed to the drawing through ToDrawing; lengths that
// are drawing units by nature (text heights, tick lengths, label offsets)
// are added after it, or divided by the scale when they must enter a data
// box. With the identity scale both are exact, so such a chart is drawn
// exactly as one without scales.
struct ChartScale {
  double factor[3] = {1.0, 1.0, 1.0};

  bool IsIdentity() const { return factor[0] == 1 && factor[1] == 1 && factor[2] == 1; }
  ZcGePoint3d ToDrawing(const ZcGePoint3d& p) const {
    return ZcGePoint3d(p.x * factor[0], p.y * factor[1], p.z * factor[2]);
  }
  ZcGeVector3d ToDrawing(const ZcGeVector3d& v) const {
    return ZcGeVector3d(v.x * factor[0], v.y * factor[1], v.z * factor[2]);
  }
  ZcGePoint3d ToData(const ZcGePoint3d& p) const {
    return ZcGePoint3d(p.x / factor[0], p.y / factor[1], p.z / factor[2]);
  }
  // A box of the drawing in data units; the empty box stays empty.
  Box ToData(const Box& box) const;
};

// The nearest steps of the 1-2-5 series (..., 0.5, 1, 2, 5, 10, ...) at or
// above and at or below a positive finite value; NaN for anything else.
double RoundUpToStep125(double value);
double RoundDownToStep125(double value);

// The nearest drawing scale at or below a positive finite value among
// 1, 2, 2.5 and 5 times a power of ten, the steps a person picks for a
// sheet (1:2.5 is as common as 1:2); NaN for anything else.
double RoundDownToScaleStep(double value);

// The Auto scale of one axis: the largest scale step (RoundDownToScaleStep)
// at which the data range [lo, hi], snapped outward to `snap` (when that is
// positive and finite), takes at most `target` drawing units, kept within
// the sane range of model/drawing_scale.h. A range that is empty, flat or
// not finite gives 1.
double AutoScaleFor(double lo, double hi, double snap, double target);

// The Auto main unit of an axis whose data run from lo to hi: the smallest
// 1-2-5 step over which the range, snapped outward to it, takes at most ten
// intervals, which gives four to ten. A flat range at v gives the step of
// |v| / 5 (1 at 0); a range that is not finite gives NaN.
double AutoMainUnitFor(double lo, double hi);

// The Auto auxiliary unit under a main unit: a fifth of it, a half when the
// main unit is a 2-step (2, 0.2, 20, ...). NaN for a unit that is not
// positive and finite.
double AutoAuxUnitFor(double mainUnit);

// The number of decimals at which every two neighbouring values of the
// ascending `ticks` read differently, starting at `decimals` and going up
// to at most `most`; `decimals` itself when they already do (or when even
// `most` does not tell them apart).
int DecimalsTellingApart(const std::vector<double>& ticks, int decimals, int most);

// "%.<n>f" of `value` in the C locale: FormatTick(2.5, 2) is "2.50".
// The number of decimals is clamped to 0 .. 20.
std::string FormatTick(double value, int decimals);

// The fewest decimals (0 .. 6) that tell ticks `step` apart: 0 for 1 or 10,
// 1 for 0.1 or 2.5, 2 for 0.05. A step that is not positive and finite gives 0.
int DecimalsForStep(double step);

// "%g" of `value` in the C locale: 10, 0.5, 2e-06.
std::string FormatGeneral(double value);

// The decade label "{\A1;<base>{\H0.7x;\S<exponent>^;}}".
std::string DecadeLabel(int base, int exponent);

// Reads a decimal number from the start of `text`: leading blanks skipped,
// optional sign, point as decimal mark, optional exponent; 0 when no number
// leads ("inf", "nan" and hexadecimal forms are no decimal numbers). A number
// beyond the range of double reads as an infinity.
double ParseLeadingNumber(std::string_view text);

#endif  // RIRUDIR_RENDER_CHART_SCALES_H_
