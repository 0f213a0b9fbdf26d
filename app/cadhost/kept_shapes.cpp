#include "app/cadhost/kept_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <utility>

#include "app/cadhost/dxf_scan.h"
#include "app/cadhost/dxf_text.h"

namespace cadhost {

namespace {

// One kept record's groups: code and value, in order.
using Groups = std::vector<std::pair<int, std::string_view>>;

Groups Parse(std::string_view text) {
  Groups groups;
  ForEachGroup(text, [&](int code, std::string_view value) {
    if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
    groups.emplace_back(code, value);
  });
  return groups;
}

// A real group's value; 0 for one that does not read.
double Real(std::string_view value) {
  double v = 0;
  return ParseDxfReal(value, &v) ? v : 0.0;
}

// No shape takes more points than this, whatever its file says.
constexpr std::size_t kMostPoints = 100000;

void Ellipse(const Groups& g, KeptShape& shape) {
  double cx = 0, cy = 0, mx = 0, my = 0, ratio = 1, t0 = 0, t1 = 2 * std::numbers::pi, nz = 1;
  for (const auto& [code, value] : g) {
    const double v = Real(value);
    if (code == 10) cx = v;
    if (code == 20) cy = v;
    if (code == 11) mx = v;
    if (code == 21) my = v;
    if (code == 40) ratio = v;
    if (code == 41) t0 = v;
    if (code == 42) t1 = v;
    if (code == 230) nz = v;
  }
  if (mx == 0 && my == 0) return;
  while (t1 <= t0) t1 += 2 * std::numbers::pi;
  // Centre and major axis are world coordinates; the minor axis is the
  // normal times the major one, a quarter turn on from it seen from above,
  // or back from it for a plane that faces down.
  const double turn = nz < 0 ? -1.0 : 1.0;
  const double sx = -my * ratio * turn, sy = mx * ratio * turn;
  const int steps =
      std::max(8, static_cast<int>(std::ceil((t1 - t0) / (2 * std::numbers::pi) * 96)));
  for (int i = 0; i <= steps; ++i) {
    const double t = t0 + (t1 - t0) * i / steps;
    shape.points.emplace_back(cx + mx * std::cos(t) + sx * std::sin(t),
                              cy + my * std::cos(t) + sy * std::sin(t));
  }
}

void Spline(const Groups& g, KeptShape& shape) {
  int degree = 3, flags = 0;
  std::vector<double> knots, weights;
  std::vector<ZcGePoint2d> control, fit;
  for (const auto& [code, value] : g) {
    if (code == 70) flags = static_cast<int>(Real(value));
    if (code == 71) degree = static_cast<int>(Real(value));
    if (code == 40 && knots.size() < kMostPoints) knots.push_back(Real(value));
    if (code == 41) weights.push_back(Real(value));
    if (code == 10 && control.size() < kMostPoints) control.emplace_back(Real(value), 0.0);
    if (code == 20 && !control.empty()) control.back().y = Real(value);
    if (code == 11 && fit.size() < kMostPoints) fit.emplace_back(Real(value), 0.0);
    if (code == 21 && !fit.empty()) fit.back().y = Real(value);
  }
  shape.closed = (flags & 1) != 0;
  const std::size_t n = control.size();
  const std::size_t p = static_cast<std::size_t>(std::clamp(degree, 1, 10));
  if (n < 2 || knots.size() != n + p + 1) {
    shape.points = fit.size() >= 2 ? fit : control;  // no curve to work out: its points
    return;
  }
  if (weights.size() != n) weights.assign(n, 1.0);
  // de Boor's algorithm at evenly spaced parameters of the curve's span.
  const double lo = knots[p], hi = knots[n];
  if (!(hi > lo)) return;
  const std::size_t steps = std::min<std::size_t>(kMostPoints, 16 * n);
  std::vector<double> wx(p + 1), wy(p + 1), ww(p + 1);
  for (std::size_t i = 0; i <= steps; ++i) {
    const double t = lo + (hi - lo) * static_cast<double>(i) / static_cast<double>(steps);
    std::size_t k = p;
    while (k + 1 < n && knots[k + 1] <= t) ++k;
    for (std::size_t j = 0; j <= p; ++j) {
      const std::size_t c = k - p + j;
      ww[j] = weights[c];
      wx[j] = control[c].x * ww[j];
      wy[j] = control[c].y * ww[j];
    }
    for (std::size_t r = 1; r <= p; ++r) {
      for (std::size_t j = p; j >= r; --j) {
        const std::size_t c = k - p + j;
        const double span = knots[c + p - r + 1] - knots[c];
        const double a = span > 0 ? (t - knots[c]) / span : 0.0;
        wx[j] = (1 - a) * wx[j - 1] + a * wx[j];
        wy[j] = (1 - a) * wy[j - 1] + a * wy[j];
        ww[j] = (1 - a) * ww[j - 1] + a * ww[j];
      }
    }
    if (ww[p] != 0) shape.points.emplace_back(wx[p] / ww[p], wy[p] / ww[p]);
  }
}

}  // namespace

std::vector<KeptShape> KeptShapes(const DxfKept& kept) {
  std::vector<KeptShape> shapes;
  for (const DxfKept::Entity& entity : kept.entities) {
    const Groups g = Parse(entity.text);
    if (g.empty() || g.front().first != 0) continue;
    const std::string_view type = g.front().second;
    if (type != "ELLIPSE" && type != "SPLINE") continue;
    KeptShape shape;
    bool paper = false;
    for (const auto& [code, value] : g) {
      if (code == 8) shape.layer = DecodeDxfText(value, kept.code_page);
      if (code == 62) shape.color = static_cast<int>(Real(value));
      if (code == 67 && Real(value) != 0) paper = true;
    }
    if (paper) continue;
    if (type == "ELLIPSE") {
      Ellipse(g, shape);
    } else {
      Spline(g, shape);
    }
    if (shape.points.size() >= 2) shapes.push_back(std::move(shape));
  }
  return shapes;
}

}  // namespace cadhost
