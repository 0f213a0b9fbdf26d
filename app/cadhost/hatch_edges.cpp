#include "app/cadhost/hatch_edges.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cadhost {
namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;
constexpr std::size_t kMaxSplinePoints = 4096;

bool Finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The point of the B-spline at `t` (de Boor), rational when weights are
// given; `span` is the knot span holding t.
ZcGePoint2d DeBoor(const std::vector<std::vector<double>>& control,
                   const std::vector<double>& knots, const std::vector<double>& weights,
                   std::size_t degree, std::size_t span, double t) {
  // The points are held multiplied by their weights, with the weights beside them, so the same
  // blending serves plain and rational splines; the division at the end undoes it.
  std::vector<double> x(degree + 1), y(degree + 1), w(degree + 1);
  for (std::size_t j = 0; j <= degree; ++j) {
    std::size_t i = span - degree + j;
    // A missing, zero or negative weight counts as 1, which keeps the final divisor positive.
    double weight = i < weights.size() && weights[i] > 0.0 ? weights[i] : 1.0;
    x[j] = control[i][0] * weight;
    y[j] = control[i][1] * weight;
    w[j] = weight;
  }
  // Each round blends neighbours in place. j runs downwards because x[j - 1] must still hold the
  // previous round's value when x[j] is computed. Two equal knots would divide by zero, so the
  // blend factor is then 0.
  for (std::size_t r = 1; r <= degree; ++r) {
    for (std::size_t j = degree; j >= r; --j) {
      std::size_t i = span - degree + j;
      double denominator = knots[i + degree + 1 - r] - knots[i];
      double a = denominator > 0.0 ? (t - knots[i]) / denominator : 0.0;
      x[j] = (1.0 - a) * x[j - 1] + a * x[j];
      y[j] = (1.0 - a) * y[j - 1] + a * y[j];
      w[j] = (1.0 - a) * w[j - 1] + a * w[j];
    }
  }
  return ZcGePoint2d(x[degree] / w[degree], y[degree] / w[degree]);
}

}  // namespace

std::vector<ZcGePoint2d> EllipseEdgePoints(const DL_HatchEdgeData& e) {
  double major = std::hypot(e.mx, e.my);
  if (!Finite({e.cx, e.cy, e.mx, e.my, e.ratio, e.angle1, e.angle2}) || !(major > 0.0) ||
      !(e.ratio > 0.0)) {
    return {};
  }
  // A clockwise edge is stored with its parameters mirrored, as arcs are.
  double start = e.ccw ? e.angle1 : -e.angle1;
  // The sweep is brought into (0, one turn], and equal angles mean a full ellipse. From 270 to 90
  // degrees the difference is -180, which becomes 180; a clockwise edge then runs from -270 by
  // -180.
  double sweep = std::fmod(e.angle2 - e.angle1, kTurn);
  if (sweep <= 0.0) sweep += kTurn;
  if (!e.ccw) sweep = -sweep;
  // A full turn takes 64 steps and a quarter 16; short arcs still get 4.
  int steps = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / kTurn * 64.0)));
  // The minor axis: the major one turned a quarter counter-clockwise and
  // scaled by the ratio.
  double nx = -e.my * e.ratio, ny = e.mx * e.ratio;
  std::vector<ZcGePoint2d> points;
  // i stops before steps, which leaves the arc's end to the next edge.
  for (int i = 0; i < steps; ++i) {
    double t = start + sweep * i / steps;
    points.emplace_back(e.cx + e.mx * std::cos(t) + nx * std::sin(t),
                        e.cy + e.my * std::cos(t) + ny * std::sin(t));
  }
  return points;
}

std::vector<ZcGePoint2d> SplineEdgePoints(const DL_HatchEdgeData& e) {
  std::vector<ZcGePoint2d> points;
  const auto& control = e.controlPoints;
  const auto& knots = e.knots;
  std::size_t degree = e.degree;
  // A B-spline needs exactly control points + degree + 1 knots: 4 points of degree 3 need 8.
  // DeBoor indexes without checks and relies on this, and on the knots not decreasing.
  bool valid =
      degree >= 1 && control.size() > degree && knots.size() == control.size() + degree + 1;
  for (std::size_t i = 0; valid && i < control.size(); ++i) {
    valid = control[i].size() >= 2 && Finite({control[i][0], control[i][1]});
  }
  for (std::size_t i = 0; valid && i < knots.size(); ++i) {
    valid = std::isfinite(knots[i]) && (i == 0 || knots[i] >= knots[i - 1]);
  }
  // The curve is defined between these two knots; with no length between them there is nothing to
  // sample.
  if (valid && knots[control.size()] > knots[degree]) {
    std::size_t spans = control.size() - degree;
    // Up to 256 spans get 16 points each, 500 spans get 8, and beyond 4096 spans each gets one
    // until the cap is reached.
    std::size_t per_span = std::clamp<std::size_t>(kMaxSplinePoints / spans, 1, 16);
    for (std::size_t span = degree; span < control.size() && points.size() < kMaxSplinePoints;
         ++span) {
      double a = knots[span], b = knots[span + 1];
      // Repeated knots make spans of no length, which would just repeat a point.
      if (!(b > a)) continue;
      // k stops short of the span's end, where the next span or the next edge begins.
      for (std::size_t k = 0; k < per_span; ++k) {
        points.push_back(
            DeBoor(control, knots, e.weights, degree, span, a + (b - a) * k / per_span));
      }
    }
    if (!points.empty()) return points;
  }
  // Reached also when the control points or knots are unusable, not just absent. Incomplete or
  // non-finite fit points are skipped.
  for (const std::vector<double>& p : e.fitPoints) {
    if (p.size() >= 2 && Finite({p[0], p[1]}) && points.size() < kMaxSplinePoints)
      points.emplace_back(p[0], p[1]);
  }
  // The last fit point is where the next edge starts.
  if (points.size() > 1) points.pop_back();
  return points;
}

}  // namespace cadhost
