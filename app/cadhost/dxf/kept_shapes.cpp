#include "app/cadhost/dxf/kept_shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string_view>
#include <utility>

#include "app/cadhost/dxf/dxf_scan.h"
#include "app/cadhost/dxf/dxf_text.h"
#include "platform/host/mtext_format.h"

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

// An affine map of the plane: x' = a x + b y + e, y' = c x + d y + f.
struct Placement {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  ZcGePoint2d operator()(const ZcGePoint2d& p) const {
    return {a * p.x + b * p.y + e, c * p.x + d * p.y + f};
  }
  // This after `inner`.
  Placement After(const Placement& inner) const {
    return {a * inner.a + b * inner.c,     a * inner.b + b * inner.d,
            c * inner.a + d * inner.c,     c * inner.b + d * inner.d,
            a * inner.e + b * inner.f + e, c * inner.e + d * inner.f + f};
  }
  double Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
  double Angle() const { return std::atan2(c, a); }
};

// The groups of each record of group lines that hold several (an entity
// with its vertices or attributes, a block with its entities).
std::vector<Groups> Records(std::string_view text) {
  std::vector<Groups> records;
  for (const auto& group : Parse(text)) {
    if (group.first == 0 || records.empty()) records.emplace_back();
    records.back().push_back(group);
  }
  return records;
}

// The first value of group `code` in `g`, or `fallback`.
double RealOf(const Groups& g, int code, double fallback = 0.0) {
  for (const auto& [c, value] : g) {
    if (c == code) return Real(value);
  }
  return fallback;
}
std::string_view TextOf(const Groups& g, int code) {
  for (const auto& [c, value] : g) {
    if (c == code) return TrimDxfLine(value);
  }
  return {};
}

// A block: its base point and its entities' records.
struct Block {
  ZcGePoint2d base;
  std::vector<Groups> records;
};

// Bounds that no file can push a picture beyond: how deep blocks nest, how
// many copies an array makes and how many points all shapes hold.
constexpr int kDeepest = 16;
constexpr double kMostCopies = 10000;
constexpr std::size_t kMostShapePoints = 4000000;

class Shapes {
 public:
  explicit Shapes(const DxfKept& kept) : kept_(kept) {
    const std::vector<Groups> records = Records(kept.blocks);
    Block* block = nullptr;
    for (const Groups& g : records) {
      const std::string_view type = g.front().second;
      if (type == "BLOCK") {
        block = &blocks_[UpperAscii(DecodeDxfText(TextOf(g, 2), kept.code_page))];
        block->base = {RealOf(g, 10), RealOf(g, 20)};
      } else if (type == "ENDBLK") {
        block = nullptr;
      } else if (block != nullptr) {
        block->records.push_back(g);
      }
    }
  }

  // The shapes of model space's kept entities.
  std::vector<KeptShape> ModelSpace() {
    for (const DxfKept::Entity& entity : kept_.entities) {
      const std::vector<Groups> records = Records(entity.text);
      if (records.empty() || records.front().front().first != 0) continue;
      if (RealOf(records.front(), 67) != 0) continue;  // paper space
      Emit(records, Placement(), nullptr, 0, /*all_kinds=*/false);
    }
    return std::move(shapes_);
  }

 private:
  // The layer and colour a block's entities on layer 0 or coloured by block
  // take.
  struct Owner {
    std::string layer;
    int color;
  };

  // Shapes of `records` placed by `t`. Outside blocks (`all_kinds` false)
  // only what the host does not draw itself is drawn.
  void Emit(const std::vector<Groups>& records, const Placement& t, const Owner* owner, int depth,
            bool all_kinds) {
    for (std::size_t i = 0; i < records.size(); ++i) {
      const Groups& g = records[i];
      const std::string_view type = g.front().second;
      KeptShape shape;
      shape.layer = DecodeDxfText(TextOf(g, 8), kept_.code_page);
      shape.color = static_cast<int>(RealOf(g, 62, 256));
      if (owner != nullptr) {
        if (shape.layer.empty() || shape.layer == "0") shape.layer = owner->layer;
        if (shape.color == 0) shape.color = owner->color;
      }
      // A plane seen from below: x runs the other way.
      const double side = RealOf(g, 230, 1.0) < 0 ? -1.0 : 1.0;
      Placement ocs = t.After(Placement{side, 0, 0, 1, 0, 0});
      if (type == "ELLIPSE" || type == "SPLINE") {
        if (type == "ELLIPSE") {
          Ellipse(g, shape);
        } else {
          Spline(g, shape);
        }
        Add(std::move(shape), t);
      } else if (type == "INSERT") {
        // The attributes follow the reference, to its end marker.
        std::size_t end = i + 1;
        while (end < records.size() && records[end].front().second != "SEQEND" &&
               records[end].front().second == "ATTRIB") {
          ++end;
        }
        Insert(g, t, shape, depth);
        for (std::size_t k = i + 1; k < end; ++k) {
          Groups attribute = records[k];
          Emit({attribute}, t, owner, depth, true);
        }
        i = end < records.size() && records[end].front().second == "SEQEND" ? end : end - 1;
      } else if (type == "DIMENSION") {
        auto found = blocks_.find(UpperAscii(DecodeDxfText(TextOf(g, 2), kept_.code_page)));
        if (found != blocks_.end() && depth < kDeepest) {
          Owner own{shape.layer, shape.color};
          Placement at{1, 0, 0, 1, RealOf(g, 12), RealOf(g, 22)};
          Emit(found->second.records, t.After(at), &own, depth + 1, true);
        }
      } else if (type == "IMAGE") {
        const ZcGePoint2d at(RealOf(g, 10), RealOf(g, 20));
        const double ux = RealOf(g, 11), uy = RealOf(g, 21), vx = RealOf(g, 12), vy = RealOf(g, 22);
        const double w = RealOf(g, 13), h = RealOf(g, 23);
        shape.points = {at,
                        {at.x + ux * w, at.y + uy * w},
                        {at.x + ux * w + vx * h, at.y + uy * w + vy * h},
                        {at.x + vx * h, at.y + vy * h}};
        shape.closed = true;
        Add(std::move(shape), t);
      } else if (!all_kinds) {
        continue;
      } else if (type == "LINE") {
        shape.points = {{RealOf(g, 10), RealOf(g, 20)}, {RealOf(g, 11), RealOf(g, 21)}};
        Add(std::move(shape), t);
      } else if (type == "CIRCLE" || type == "ARC") {
        const double start = type == "ARC" ? RealOf(g, 50) * std::numbers::pi / 180 : 0.0;
        double end = type == "ARC" ? RealOf(g, 51) * std::numbers::pi / 180 : 2 * std::numbers::pi;
        while (end <= start) end += 2 * std::numbers::pi;
        Arc({RealOf(g, 10), RealOf(g, 20)}, RealOf(g, 40), start, end, shape.points);
        Add(std::move(shape), ocs);
      } else if (type == "LWPOLYLINE") {
        std::vector<std::pair<ZcGePoint2d, double>> vertices;
        for (const auto& [code, value] : g) {
          if (code == 10) vertices.push_back({{Real(value), 0.0}, 0.0});
          if (vertices.empty()) continue;
          if (code == 20) vertices.back().first.y = Real(value);
          if (code == 42) vertices.back().second = Real(value);
        }
        shape.closed = (static_cast<int>(RealOf(g, 70)) & 1) != 0;
        Polyline(vertices, shape);
        Add(std::move(shape), ocs);
      } else if (type == "POLYLINE") {
        std::vector<std::pair<ZcGePoint2d, double>> vertices;
        std::size_t k = i + 1;
        for (; k < records.size() && records[k].front().second == "VERTEX"; ++k) {
          vertices.push_back(
              {{RealOf(records[k], 10), RealOf(records[k], 20)}, RealOf(records[k], 42)});
        }
        if (k < records.size() && records[k].front().second == "SEQEND") i = k;
        const int flags = static_cast<int>(RealOf(g, 70));
        if ((flags & (16 | 64)) != 0) continue;  // meshes
        shape.closed = (flags & 1) != 0;
        Polyline(vertices, shape);
        Add(std::move(shape), (flags & 8) != 0 ? t : ocs);
      } else if (type == "SOLID" || type == "TRACE" || type == "3DFACE") {
        // A solid's third and fourth corners are crosswise.
        const bool solid = type != "3DFACE";
        shape.points = {{RealOf(g, 10), RealOf(g, 20)},
                        {RealOf(g, 11), RealOf(g, 21)},
                        {RealOf(g, solid ? 13 : 12), RealOf(g, solid ? 23 : 22)},
                        {RealOf(g, solid ? 12 : 13), RealOf(g, solid ? 22 : 23)}};
        shape.closed = true;
        Add(std::move(shape), solid ? ocs : t);
      } else if (type == "TEXT" || type == "ATTRIB" || type == "ATTDEF") {
        if (type != "TEXT" && (static_cast<int>(RealOf(g, 70)) & 1) != 0) continue;  // hidden
        if (type == "ATTDEF") continue;  // a block's template, not drawn
        const int horizontal = static_cast<int>(RealOf(g, 72));
        const int vertical = static_cast<int>(RealOf(g, type == "TEXT" ? 73 : 74));
        const bool aligned = horizontal != 0 || vertical != 0;
        shape.at = aligned ? ZcGePoint2d(RealOf(g, 11), RealOf(g, 21))
                           : ZcGePoint2d(RealOf(g, 10), RealOf(g, 20));
        shape.align = horizontal == 1 || horizontal == 4 ? 1 : horizontal == 2 ? 2 : 0;
        if (horizontal == 3 || horizontal == 5) {
          // Aligned or fitted: between its two points.
          shape.at = {(RealOf(g, 10) + RealOf(g, 11)) / 2, (RealOf(g, 20) + RealOf(g, 21)) / 2};
          shape.align = 1;
        }
        shape.text = DecodeDxfText(TextOf(g, 1), kept_.code_page);
        shape.height = RealOf(g, 40, 1.0);
        shape.angle = RealOf(g, 50) * std::numbers::pi / 180;
        AddText(std::move(shape), ocs);
      } else if (type == "MTEXT") {
        std::string contents;
        for (const auto& [code, value] : g) {
          if (code == 3 || code == 1) contents += value;
        }
        const double height = RealOf(g, 40, 1.0);
        const int attach = std::clamp(static_cast<int>(RealOf(g, 71, 1)), 1, 9);
        double angle = RealOf(g, 50) * std::numbers::pi / 180;
        if (RealOf(g, 11) != 0 || RealOf(g, 21) != 0)
          angle = std::atan2(RealOf(g, 21), RealOf(g, 11));
        const std::vector<zchost::MTextLine> lines = zchost::ParseMText(contents, height);
        for (std::size_t n = 0; n < lines.size(); ++n) {
          KeptShape line = shape;
          for (const zchost::MTextRun& run : lines[n].runs) line.text += run.text;
          if (line.text.empty()) continue;
          // The lines go down from the first, whose top is at the point.
          const double down = height * (1.0 + n * ZcDbMText::kLinePitch);
          line.at = {RealOf(g, 10) + std::sin(angle) * down,
                     RealOf(g, 20) - std::cos(angle) * down};
          line.align = (attach - 1) % 3;
          line.height = height;
          line.angle = angle;
          AddText(std::move(line), t);
        }
      } else if (type == "HATCH" && TextOf(g, 2) == "SOLID") {
        // A filled block symbol's boundary, where it is a polyline loop.
        std::vector<std::pair<ZcGePoint2d, double>> vertices;
        bool in_loop = false;
        for (const auto& [code, value] : g) {
          if (code == 92) in_loop = (static_cast<int>(Real(value)) & 2) != 0;
          if (!in_loop) continue;
          if (code == 10) vertices.push_back({{Real(value), 0.0}, 0.0});
          if (vertices.empty()) continue;
          if (code == 20) vertices.back().first.y = Real(value);
          if (code == 42) vertices.back().second = Real(value);
          if (code == 97) in_loop = false;
        }
        shape.closed = true;
        Polyline(vertices, shape);
        Add(std::move(shape), ocs);
      }
    }
  }

  // A block reference: the block's entities placed at its insertion point,
  // scaled and turned, once for each place of its array.
  void Insert(const Groups& g, const Placement& t, const KeptShape& own, int depth) {
    auto found = blocks_.find(UpperAscii(DecodeDxfText(TextOf(g, 2), kept_.code_page)));
    if (found == blocks_.end() || depth >= kDeepest) return;
    const Block& block = found->second;
    const double side = RealOf(g, 230, 1.0) < 0 ? -1.0 : 1.0;
    const double sx = RealOf(g, 41, 1.0), sy = RealOf(g, 42, 1.0);
    const double angle = RealOf(g, 50) * std::numbers::pi / 180;
    const double columns = std::max(1.0, RealOf(g, 70, 1.0)),
                 rows = std::max(1.0, RealOf(g, 71, 1.0));
    if (!(columns * rows <= kMostCopies)) return;
    const double dx = RealOf(g, 44), dy = RealOf(g, 45);
    const double cs = std::cos(angle), sn = std::sin(angle);
    Owner owner{own.layer, own.color};
    for (int r = 0; r < static_cast<int>(rows); ++r) {
      for (int c = 0; c < static_cast<int>(columns); ++c) {
        // In the reference's plane: to the insertion point (and the array
        // place, along the turned axes), turned, scaled, from the base.
        const double ox = c * dx, oy = r * dy;
        Placement place{cs * sx,
                        -sn * sy,
                        sn * sx,
                        cs * sy,
                        RealOf(g, 10) + cs * ox - sn * oy,
                        RealOf(g, 20) + sn * ox + cs * oy};
        place = place.After(Placement{1, 0, 0, 1, -block.base.x, -block.base.y});
        Emit(block.records, t.After(Placement{side, 0, 0, 1, 0, 0}).After(place), &owner, depth + 1,
             true);
        if (points_ >= kMostShapePoints) return;
      }
    }
  }

  static void Arc(const ZcGePoint2d& centre, double radius, double start, double end,
                  std::vector<ZcGePoint2d>& points) {
    if (!(radius > 0) || !std::isfinite(radius)) return;
    const int steps =
        std::max(4, static_cast<int>(std::ceil((end - start) / (2 * std::numbers::pi) * 64)));
    for (int k = 0; k <= steps; ++k) {
      const double a = start + (end - start) * k / steps;
      points.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
  }

  // A polyline's points, its arcs (bulges) as fine runs of points.
  static void Polyline(const std::vector<std::pair<ZcGePoint2d, double>>& vertices,
                       KeptShape& shape) {
    const std::size_t n = vertices.size();
    for (std::size_t k = 0; k < n && shape.points.size() < kMostPoints; ++k) {
      const ZcGePoint2d& p = vertices[k].first;
      shape.points.push_back(p);
      const double bulge = vertices[k].second;
      if (bulge == 0 || (k + 1 == n && !shape.closed)) continue;
      const ZcGePoint2d& q = vertices[(k + 1) % n].first;
      // The arc from p to q whose included angle is 4 atan(bulge).
      const double included = 4 * std::atan(bulge);
      const double chord = std::hypot(q.x - p.x, q.y - p.y);
      if (!(chord > 0) || !std::isfinite(included)) continue;
      const double radius = chord / (2 * std::sin(std::fabs(included) / 2));
      const double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
      const double toward = radius * std::cos(std::fabs(included) / 2) * (bulge > 0 ? 1 : -1);
      const ZcGePoint2d centre(mx - (q.y - p.y) / chord * toward,
                               my + (q.x - p.x) / chord * toward);
      const double start = std::atan2(p.y - centre.y, p.x - centre.x);
      const int steps =
          std::max(2, static_cast<int>(std::fabs(included) / (2 * std::numbers::pi) * 64));
      for (int s = 1; s < steps; ++s) {
        const double a = start + included * s / steps;
        shape.points.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
      }
    }
  }

  void Add(KeptShape shape, const Placement& t) {
    if (shape.points.size() < 2 || points_ + shape.points.size() > kMostShapePoints) return;
    for (ZcGePoint2d& p : shape.points) p = t(p);
    points_ += shape.points.size();
    shapes_.push_back(std::move(shape));
  }

  void AddText(KeptShape shape, const Placement& t) {
    if (shape.text.empty() || !(shape.height > 0) || points_ >= kMostShapePoints) return;
    shape.at = t(shape.at);
    shape.height *= t.Scale();
    shape.angle += t.Angle();
    ++points_;
    shapes_.push_back(std::move(shape));
  }

  const DxfKept& kept_;
  std::map<std::string, Block, std::less<>> blocks_;
  std::vector<KeptShape> shapes_;
  std::size_t points_ = 0;
};

}  // namespace

std::vector<KeptShape> KeptShapes(const DxfKept& kept) {
  return Shapes(kept).ModelSpace();
}

std::vector<KeptShape> KeptShapesOf(const ZcDbDatabase& db) {
  const DxfKept* kept = FindKept(db);
  return kept != nullptr ? KeptShapes(*kept) : std::vector<KeptShape>();
}

}  // namespace cadhost
