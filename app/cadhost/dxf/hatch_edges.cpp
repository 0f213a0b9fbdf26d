#include "app/cadhost/dxf/hatch_edges.h"

#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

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
  std::vector<double> x(degree + 1), y(degree + 1), w(degree + 1);
  for (std::size_t j = 0; j <= degree; ++j) {
    std::size_t i = span - degree + j;
    double weight = i < weights.size() && weights[i] > 0.0 ? weights[i] : 1.0;
    x[j] = control[i][0] * weight;
    y[j] = control[i][1] * weight;
    w[j] = weight;
  }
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

// An edge with every field set: nothing yet read.
DL_HatchEdgeData EmptyEdge() {
  DL_HatchEdgeData e;
  e.defined = false;
  e.type = 0;
  e.x1 = e.y1 = e.x2 = e.y2 = 0.0;
  e.cx = e.cy = e.radius = e.angle1 = e.angle2 = 0.0;
  e.ccw = false;
  e.mx = e.my = e.ratio = 0.0;
  e.degree = 0;
  e.rational = e.periodic = false;
  e.nKnots = e.nControl = e.nFit = 0;
  e.startTangentX = e.startTangentY = e.endTangentX = e.endTangentY = 0.0;
  return e;
}

}  // namespace

std::vector<std::vector<DL_HatchEdgeData>> ReadHatchEdges(const DxfRecord& record) {
  // The library's own conversions, so that a value reads as it would there.
  DL_Dxf dxf;
  std::vector<std::vector<DL_HatchEdgeData>> loops;
  DL_HatchEdgeData edge = EmptyEdge();
  // The last boundary path flags (92) so far: a polyline path (flag 2)
  // gives its vertices in 10, 20 and 42 groups and its bulge flag in 72.
  int path_flags = 0;
  auto keep = [&] {
    if (!edge.defined) return;
    if (!loops.empty()) loops.back().push_back(std::move(edge));
    edge = EmptyEdge();
  };
  for (std::size_t i = 1; i < record.size(); ++i) {
    int code = record.code(i);
    if (code == 0 || code == 9) break;
    if (code == 999 || code >= DL_DXF_MAXGROUPCODE) continue;
    std::string value(record.value(i));
    if (code == 92 || code == 93) {
      int flags = dxf.toInt(value);
      if (code == 93 || (flags & 2) == 2) {
        keep();
        loops.emplace_back();
      }
      if (code == 92) path_flags = flags;
      continue;
    }
    // The boundary paths end where the hatch style (75), the pattern type
    // (76) or the seed points (98) begin: nothing after them is an edge.
    if (code == 75 || code == 76 || code == 98) break;
    bool polyline = (path_flags & 2) == 2;
    if (code == 72 || code == 78) {
      if (code != 72 || !polyline) keep();
      edge.type = dxf.toInt(value);
      continue;
    }
    if (polyline) {
      if (code == 10) {
        edge.type = 0;
        edge.vertices.push_back({dxf.toReal(value)});
      } else if ((code == 20 || code == 42) && !edge.vertices.empty()) {
        edge.vertices.back().push_back(dxf.toReal(value));
        edge.defined = true;
      }
      continue;
    }
    switch (edge.type) {
      case 1:  // line
        if (code == 10) edge.x1 = dxf.toReal(value);
        if (code == 20) edge.y1 = dxf.toReal(value);
        if (code == 11) edge.x2 = dxf.toReal(value);
        if (code == 21) {
          edge.y2 = dxf.toReal(value);
          edge.defined = true;
        }
        break;
      case 2:  // circular arc
      case 3:  // elliptic arc
        if (code == 10) edge.cx = dxf.toReal(value);
        if (code == 20) edge.cy = dxf.toReal(value);
        if (code == 40 && edge.type == 2) edge.radius = dxf.toReal(value);
        if (code == 11 && edge.type == 3) edge.mx = dxf.toReal(value);
        if (code == 21 && edge.type == 3) edge.my = dxf.toReal(value);
        if (code == 40 && edge.type == 3) edge.ratio = dxf.toReal(value);
        if (code == 50) edge.angle1 = dxf.toReal(value) / 360.0 * 2 * std::numbers::pi;
        if (code == 51) edge.angle2 = dxf.toReal(value) / 360.0 * 2 * std::numbers::pi;
        if (code == 73) {
          edge.ccw = dxf.toInt(value) != 0;
          edge.defined = true;
        }
        break;
      case 4:  // spline
        switch (code) {
          case 94:
            edge.degree = dxf.toInt(value);
            break;
          case 73:
            edge.rational = dxf.toBool(value);
            break;
          case 74:
            edge.periodic = dxf.toBool(value);
            break;
          case 95:
            edge.nKnots = dxf.toInt(value);
            break;
          case 96:
            edge.nControl = dxf.toInt(value);
            break;
          case 97:
            edge.nFit = dxf.toInt(value);
            break;
          case 40:
            if (edge.knots.size() < edge.nKnots) edge.knots.push_back(dxf.toReal(value));
            break;
          case 10:
            if (edge.controlPoints.size() < edge.nControl)
              edge.controlPoints.push_back({dxf.toReal(value)});
            break;
          case 20:
            if (!edge.controlPoints.empty() && edge.controlPoints.back().size() == 1)
              edge.controlPoints.back().push_back(dxf.toReal(value));
            edge.defined = true;
            break;
          case 42:
            if (edge.weights.size() < edge.nControl) edge.weights.push_back(dxf.toReal(value));
            break;
          case 11:
            if (edge.fitPoints.size() < edge.nFit) edge.fitPoints.push_back({dxf.toReal(value)});
            break;
          case 21:
            if (!edge.fitPoints.empty() && edge.fitPoints.back().size() == 1)
              edge.fitPoints.back().push_back(dxf.toReal(value));
            edge.defined = true;
            break;
          case 12:
            edge.startTangentX = dxf.toReal(value);
            break;
          case 22:
            edge.startTangentY = dxf.toReal(value);
            break;
          case 13:
            edge.endTangentX = dxf.toReal(value);
            break;
          case 23:
            edge.endTangentY = dxf.toReal(value);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  // The record's end completes its last edge.
  keep();
  return loops;
}

std::vector<ZcGePoint2d> EllipseEdgePoints(const DL_HatchEdgeData& e) {
  double major = std::hypot(e.mx, e.my);
  if (!Finite({e.cx, e.cy, e.mx, e.my, e.ratio, e.angle1, e.angle2}) || !(major > 0.0) ||
      !(e.ratio > 0.0)) {
    return {};
  }
  // A clockwise edge is stored with its parameters mirrored, as arcs are.
  double start = e.ccw ? e.angle1 : -e.angle1;
  double sweep = std::fmod(e.angle2 - e.angle1, kTurn);
  if (sweep <= 0.0) sweep += kTurn;
  if (!e.ccw) sweep = -sweep;
  int steps = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / kTurn * 64.0)));
  // The minor axis: the major one turned a quarter counter-clockwise and
  // scaled by the ratio.
  double nx = -e.my * e.ratio, ny = e.mx * e.ratio;
  std::vector<ZcGePoint2d> points;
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
  bool valid =
      degree >= 1 && control.size() > degree && knots.size() == control.size() + degree + 1;
  for (std::size_t i = 0; valid && i < control.size(); ++i) {
    valid = control[i].size() >= 2 && Finite({control[i][0], control[i][1]});
  }
  for (std::size_t i = 0; valid && i < knots.size(); ++i) {
    valid = std::isfinite(knots[i]) && (i == 0 || knots[i] >= knots[i - 1]);
  }
  if (valid && knots[control.size()] > knots[degree]) {
    std::size_t spans = control.size() - degree;
    std::size_t per_span = std::clamp<std::size_t>(kMaxSplinePoints / spans, 1, 16);
    for (std::size_t span = degree; span < control.size() && points.size() < kMaxSplinePoints;
         ++span) {
      double a = knots[span], b = knots[span + 1];
      if (!(b > a)) continue;
      for (std::size_t k = 0; k < per_span; ++k) {
        points.push_back(
            DeBoor(control, knots, e.weights, degree, span, a + (b - a) * k / per_span));
      }
    }
    if (!points.empty()) return points;
  }
  for (const std::vector<double>& p : e.fitPoints) {
    if (p.size() >= 2 && Finite({p[0], p[1]}) && points.size() < kMaxSplinePoints)
      points.emplace_back(p[0], p[1]);
  }
  // The last fit point is where the next edge starts.
  if (points.size() > 1) points.pop_back();
  return points;
}

}  // namespace cadhost
