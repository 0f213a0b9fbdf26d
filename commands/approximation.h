// The command "Aproksymacja": a least-squares line through point entities
// the user selects, drawn into model space with its equation above it and its
// correlation coefficient and standard deviation below it.
#ifndef RIRUDIR_COMMANDS_APPROXIMATION_H_
#define RIRUDIR_COMMANDS_APPROXIMATION_H_

#include <string>

#include "cad/types.h"

// The least-squares line y = a * x + b with its correlation coefficient r and
// standard deviation s. A value the data do not define is NaN: a and b when
// all points share one x, r when all x or all y are equal, s with exactly two
// points (its divisor n - 2 is 0).
struct LineFit {
  double a = 0.0;
  double b = 0.0;
  double r = 0.0;
  double s = 0.0;
};

// Prints `prompt`, runs the host's interactive selection restricted to point
// entities and returns the positions of the selected points (world
// coordinates, selection order). A cancelled or empty selection, and entities
// that cannot be resolved or opened, give no points. Every entity opened is
// closed and the selection set is released.
PointList SelectPointEntities(const std::string& prompt);

// The least-squares fit of y over x (z takes no part). REQUIRES: at least two
// points. Values the points do not define are NaN (see LineFit).
LineFit FitLine(const PointList& points);

// `value` printed with "%f", or the text for an undefined value when it is
// NaN.
std::string FormatFitValue(double value);

// Draws the fitted line over the x range of `extents` in the plane z = 0 and
// the two texts on it: the equation (bottom centre on the line's midpoint)
// and the statistics (top centre there). REQUIRES: fit.a and fit.b defined.
void DrawRegressionLine(const Box& extents, const LineFit& fit);

// What a run of the command fitted: the line through the points in drawing
// units and, when every selected entity is a series of one recorded chart
// (render/chart_series.h), the line through those series' data in the
// chart's units (on a logarithmic chart y over log10 x).
struct FitResult {
  bool fitted = false;  // false: cancelled, too few points or one x
  LineFit drawn;
  bool inData = false;
  bool logX = false;
  LineFit data;
};

// The command body: select point entities, or a chart's series polylines
// (each vertex a point), fit, draw, and print the equation, r and s (in
// data units too where they apply, then also drawn as one more line at the
// chart's text height on the series' layer). Fewer than two points end the
// command silently; points all at one x get a message and no drawing.
FitResult FitSelectedPoints();

// The registered command "Aproksymacja": FitSelectedPoints.
void CommandAproksymacja();

// "Y = a * X + b" of `fit` (with log10(X) for `logX`).
std::string FitEquation(const LineFit& fit, bool logX);

#endif  // RIRUDIR_COMMANDS_APPROXIMATION_H_
