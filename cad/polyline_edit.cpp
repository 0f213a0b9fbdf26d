#include "cad/polyline_edit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_set>

#include "cad/entities.h"
#include "cad/geometry_helpers.h"
#include "cad/input.h"
#include "cad/view.h"

namespace {

constexpr double kArcTolerance = 0.001;
// Parts shorter than this are points: their bulge is 0, not a full turn.
constexpr double kZeroLength = 1e-9;

double TwoPi() {
  return 2.0 * Pi();
}

double Angle2d(const ZcGePoint2d& center, const ZcGePoint2d& p) {
  double a = std::atan2(p.y - center.y, p.x - center.x);
  if (a < 0) a += TwoPi();
  return a;
}

// The arc of a segment: centre, radius, sweep (positive) and turning sense.
struct Arc {
  ZcGePoint2d center;
  double radius = 0.0;
  double sweep = 0.0;
  double sense = 1.0;  // +1 counter-clockwise, -1 clockwise
  double startAngle = 0.0;
};

Arc ArcOf(const ZcGePoint2d& s, const ZcGePoint2d& e, double bulge) {
  Arc arc;
  arc.center = ArcCenterFromBulge2d(s, e, bulge);
  arc.radius = ArcRadiusFromBulge2d(s, e, bulge);
  arc.sweep = 4.0 * std::atan(std::fabs(bulge));
  arc.sense = bulge > 0 ? 1.0 : -1.0;
  arc.startAngle = Angle2d(arc.center, s);
  return arc;
}

// The sweep from the arc's start to the direction of p, in [0, 2*pi).
double SweepTo(const Arc& arc, const ZcGePoint2d& p) {
  double phi = arc.sense * (Angle2d(arc.center, p) - arc.startAngle);
  phi = std::fmod(phi, TwoPi());
  if (phi < 0) phi += TwoPi();
  return phi;
}

// The sweep to p clamped to the arc: a direction outside the arc counts as
// the nearer of its two ends.
double SweepOnArc(const Arc& arc, const ZcGePoint2d& p) {
  const double phi = SweepTo(arc, p);
  if (phi <= arc.sweep) return phi;
  return (phi - arc.sweep < TwoPi() - phi) ? arc.sweep : 0.0;
}

double BulgeOfSweep(const Arc& arc, double sweep) {
  return arc.sense * std::tan(sweep / 4.0);
}

// Bulge of the part from a to b of segment i (a before b on it).
double PartBulge(const PolylineVertices& path, int i, const ZcGePoint2d& a, const ZcGePoint2d& b) {
  const PolylineVertex& v = path[i];
  const ZcGePoint2d& e = path[i + 1].point;
  if (v.bulge == 0.0 || a.distanceTo(b) <= kZeroLength) return 0.0;
  if (a == v.point && b == e) return v.bulge;
  const Arc arc = ArcOf(v.point, e, v.bulge);
  const double from = (a == v.point) ? 0.0 : SweepOnArc(arc, a);
  const double to = (b == e) ? arc.sweep : SweepOnArc(arc, b);
  return BulgeOfSweep(arc, std::max(0.0, to - from));
}

struct Bounds {
  double x0, y0, x1, y1;
};

Bounds SegmentBounds(const PolylineVertices& path, int i) {
  const ZcGePoint2d& s = path[i].point;
  const ZcGePoint2d& e = path[i + 1].point;
  Bounds b{std::min(s.x, e.x), std::min(s.y, e.y), std::max(s.x, e.x), std::max(s.y, e.y)};
  if (path[i].bulge != 0.0 && s.distanceTo(e) > 0.0) {
    const Arc arc = ArcOf(s, e, path[i].bulge);
    // The arc reaches the circle's extreme in a direction it sweeps over.
    for (int q = 0; q < 4; ++q) {
      const double angle = q * Pi() / 2.0;
      const ZcGePoint2d extreme(arc.center.x + arc.radius * std::cos(angle),
                                arc.center.y + arc.radius * std::sin(angle));
      if (SweepTo(arc, extreme) <= arc.sweep) {
        b.x0 = std::min(b.x0, extreme.x);
        b.y0 = std::min(b.y0, extreme.y);
        b.x1 = std::max(b.x1, extreme.x);
        b.y1 = std::max(b.y1, extreme.y);
      }
    }
  }
  const double grow = 2.0 * kArcTolerance;
  return {b.x0 - grow, b.y0 - grow, b.x1 + grow, b.y1 + grow};
}

}  // namespace

PolylineVertices OpenOutline(PolylineVertices closed) {
  if (!closed.empty()) {
    PolylineVertex last = closed.front();
    last.bulge = 0.0;
    closed.push_back(last);
  }
  return closed;
}

std::optional<PolylinePlace> PlaceOnSegment(const ZcGePoint2d& p, const PolylineVertices& path,
                                            int segment) {
  if (segment < 0 || segment + 1 >= static_cast<int>(path.size())) return std::nullopt;
  const ZcGePoint2d& s = path[segment].point;
  const ZcGePoint2d& e = path[segment + 1].point;
  const double bulge = path[segment].bulge;
  PolylinePlace place;
  place.segment = segment;
  if (bulge == 0.0) {
    if (!IsPointOnSegment2d(p, s, e, 0.0)) return std::nullopt;
    const ZcGeVector2d d = e - s;
    double t = (p - s).dotProduct(d) / d.dotProduct(d);
    t = std::clamp(t, 0.0, 1.0);
    place.point = s + d * t;
    place.param = segment + t;
    return place;
  }
  if (s.distanceTo(e) == 0.0) return std::nullopt;
  const Arc arc = ArcOf(s, e, bulge);
  if (!(std::fabs(arc.center.distanceTo(p) - arc.radius) < kArcTolerance)) return std::nullopt;
  const double phi = SweepTo(arc, p);
  if (!(phi < arc.sweep)) return std::nullopt;
  const double angle = arc.startAngle + arc.sense * phi;
  place.point = phi == 0.0 ? s
                           : ZcGePoint2d(arc.center.x + arc.radius * std::cos(angle),
                                         arc.center.y + arc.radius * std::sin(angle));
  place.param = segment + phi / arc.sweep;
  return place;
}

ZcGePoint2d ClosestPointOnPath(const ZcGePoint2d& p, const PolylineVertices& path) {
  // Squared distances: the comparison needs no square root.
  auto distance2 = [&p](const ZcGePoint2d& q) {
    const ZcGeVector2d d = q - p;
    return d.dotProduct(d);
  };
  ZcGePoint2d best = path.front().point;
  double bestDistance = distance2(best);
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const ZcGePoint2d& s = path[i].point;
    const ZcGePoint2d& e = path[i + 1].point;
    ZcGePoint2d c = s;
    if (path[i].bulge == 0.0 || s == e) {
      const ZcGeVector2d d = e - s;
      const double length2 = d.dotProduct(d);
      const double t = length2 > 0.0 ? std::clamp((p - s).dotProduct(d) / length2, 0.0, 1.0) : 0.0;
      c = s + d * t;
    } else {
      const Arc arc = ArcOf(s, e, path[i].bulge);
      const double phi = SweepTo(arc, p);
      if (phi <= arc.sweep && !(p == arc.center)) {
        c = arc.center + (p - arc.center).normal() * arc.radius;
      } else {
        c = distance2(s) <= distance2(e) ? s : e;
      }
    }
    const double distance = distance2(c);
    if (distance < bestDistance) {
      best = c;
      bestDistance = distance;
    }
  }
  return best;
}

std::optional<PolylinePlace> FirstPlaceOnPath(const ZcGePoint2d& p, const PolylineVertices& path) {
  for (int i = 0; i + 1 < static_cast<int>(path.size()); ++i) {
    if (auto place = PlaceOnSegment(p, path, i)) return place;
  }
  return std::nullopt;
}

std::vector<std::vector<PolylinePlace>> PlacesOnPath(const std::vector<ZcGePoint2d>& points,
                                                     const PolylineVertices& path) {
  std::vector<std::vector<PolylinePlace>> places(points.size());
  // Points sorted by x, so that each segment looks only at the points within
  // its bounds in x.
  std::vector<int> order(points.size());
  for (std::size_t j = 0; j < points.size(); ++j) order[j] = static_cast<int>(j);
  std::sort(order.begin(), order.end(), [&](int l, int r) { return points[l].x < points[r].x; });
  std::vector<double> xs(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) xs[k] = points[order[k]].x;

  for (int i = 0; i + 1 < static_cast<int>(path.size()); ++i) {
    const Bounds b = SegmentBounds(path, i);
    auto k = std::lower_bound(xs.begin(), xs.end(), b.x0) - xs.begin();
    for (; k < static_cast<long>(xs.size()) && xs[k] <= b.x1; ++k) {
      const int j = order[k];
      if (points[j].y < b.y0 || points[j].y > b.y1) continue;
      if (auto place = PlaceOnSegment(points[j], path, i)) places[j].push_back(*place);
    }
  }
  return places;
}

std::pair<double, double> SplitBulge(const ZcGePoint2d& s, const ZcGePoint2d& e, double bulge,
                                     const ZcGePoint2d& c) {
  if (bulge == 0.0 || s.distanceTo(e) == 0.0) return {0.0, 0.0};
  const Arc arc = ArcOf(s, e, bulge);
  const double phi = SweepOnArc(arc, c);
  const double first = c.distanceTo(s) <= kZeroLength ? 0.0 : BulgeOfSweep(arc, phi);
  const double second = c.distanceTo(e) <= kZeroLength ? 0.0 : BulgeOfSweep(arc, arc.sweep - phi);
  return {first, second};
}

PolylineVertices PathBetween(const PolylineVertices& path, const std::optional<PolylinePlace>& from,
                             const std::optional<PolylinePlace>& to) {
  PolylineVertices out;
  const int n = static_cast<int>(path.size());
  if (n == 0) return out;
  const int first = from ? from->segment : 0;
  const int last = to ? to->segment : n - 2;
  for (int i = first; i <= last && i + 1 < n; ++i) {
    const ZcGePoint2d a = (from && i == from->segment) ? from->point : path[i].point;
    const ZcGePoint2d b = (to && i == to->segment) ? to->point : path[i + 1].point;
    PolylineVertex v = path[i];
    v.point = a;
    v.bulge = PartBulge(path, i, a, b);
    out.push_back(v);
  }
  if (to) {
    PolylineVertex end = path[to->segment];
    end.point = to->point;
    end.bulge = 0.0;
    out.push_back(end);
  } else {
    out.push_back(path[n - 1]);
  }
  return out;
}

std::vector<PlannedPiece> PlanCuts(const std::vector<PolylineVertices>& paths,
                                   const std::vector<ZcGePoint2d>& points) {
  std::vector<PlannedPiece> pieces;
  // Per path: the pieces by the param of their first place, so that a place
  // finds the piece that holds it in logarithmic time.
  std::vector<std::map<double, int>> byStart(paths.size());
  std::vector<std::vector<std::vector<PolylinePlace>>> places(paths.size());
  constexpr double kPathStart = -std::numeric_limits<double>::infinity();
  for (std::size_t p = 0; p < paths.size(); ++p) {
    pieces.push_back({static_cast<int>(p), std::nullopt, std::nullopt});
    byStart[p][kPathStart] = static_cast<int>(p);
    places[p] = PlacesOnPath(points, paths[p]);
  }

  for (std::size_t j = 0; j < points.size(); ++j) {
    // The first place of the point on each piece it touches, pieces in list
    // order: the order in which a pass over the list would meet them.
    std::vector<std::pair<int, PolylinePlace>> cuts;
    for (std::size_t p = 0; p < paths.size(); ++p) {
      for (const PolylinePlace& place : places[p][j]) {
        auto it = std::prev(byStart[p].upper_bound(place.param));
        const int piece = it->second;
        const bool seen = std::any_of(cuts.begin(), cuts.end(),
                                      [&](const auto& cut) { return cut.first == piece; });
        if (!seen) cuts.emplace_back(piece, place);
      }
    }
    std::sort(cuts.begin(), cuts.end(),
              [](const auto& l, const auto& r) { return l.first < r.first; });
    for (const auto& [index, place] : cuts) {
      const PlannedPiece piece = pieces[index];
      const PolylineVertices& path = paths[piece.source];
      const ZcGePoint2d start = piece.from ? piece.from->point : path.front().point;
      const ZcGePoint2d end = piece.to ? piece.to->point : path.back().point;
      if (place.point.distanceTo(start) <= kCutEndTolerance ||
          place.point.distanceTo(end) <= kCutEndTolerance) {
        continue;
      }
      const int head = static_cast<int>(pieces.size());
      pieces.push_back({piece.source, piece.from, place});
      pieces[index].from = place;
      auto& starts = byStart[piece.source];
      starts[piece.from ? piece.from->param : kPathStart] = head;
      starts[place.param] = index;
    }
  }
  return pieces;
}

// ---- Operations on the drawing ----

namespace {

PolylineVertices ReadVertices(const ZcDbPolyline* polyline) {
  // Each vertex is written once, as it is read: a long polyline's list is
  // not first filled with defaults.
  const unsigned int count = polyline->numVerts();
  PolylineVertices vertices;
  vertices.reserve(count);
  for (unsigned int i = 0; i < count; ++i) {
    PolylineVertex v;
    polyline->getPointAt(i, v.point);
    polyline->getBulgeAt(i, v.bulge);
    polyline->getWidthsAt(i, v.startWidth, v.endWidth);
    vertices.push_back(v);
  }
  return vertices;
}

// The polyline's outline as an open path: a closed polyline runs from vertex
// 0 round to vertex 0.
PolylineVertices ReadPath(const ZcDbPolyline* polyline) {
  PolylineVertices vertices = ReadVertices(polyline);
  if (polyline->isClosed() && vertices.size() >= 2) return OpenOutline(std::move(vertices));
  return vertices;
}

// Replaces every vertex of `polyline` (open for write) by `vertices`,
// removing from the end so that the cost stays linear.
void WriteVertices(ZcDbPolyline* polyline, const PolylineVertices& vertices) {
  while (polyline->numVerts() > 0) {
    if (polyline->removeVertexAt(polyline->numVerts() - 1) != Zcad::eOk) return;
  }
  for (const PolylineVertex& v : vertices) {
    polyline->addVertexAt(polyline->numVerts(), v.point, v.bulge, v.startWidth, v.endWidth);
  }
}

// A polyline taking part in a cut: its id, its outline, and the polyline
// itself while it is open for write.
struct CutSource {
  ZcDbObjectId id;
  PolylineVertices path;
  ZcDbPolyline* polyline = nullptr;
};

// Makes the drawing follow `plan` (from PlanCuts over the sources' paths):
// each source keeps its own piece under its id and every further piece
// becomes a copy of its source, appended to model space in plan order and
// to `made`. A cut polyline is no longer closed. Sources that do not open
// for write keep their shape and get no pieces.
void ApplyCuts(std::vector<CutSource>& sources, const std::vector<PlannedPiece>& plan,
               EntityIdList& made) {
  std::vector<bool> cut(sources.size(), false);
  for (std::size_t k = sources.size(); k < plan.size(); ++k) cut[plan[k].source] = true;
  for (std::size_t s = 0; s < sources.size(); ++s) {
    if (!cut[s] ||
        zcdbOpenObject(sources[s].polyline, sources[s].id, ZcDb::kForWrite) != Zcad::eOk) {
      sources[s].polyline = nullptr;
      continue;
    }
    // Copies are made from the source emptied of its vertices, so that a
    // copy costs only the vertices of its own piece.
    sources[s].polyline->setClosed(false);
    WriteVertices(sources[s].polyline, {});
  }
  for (std::size_t k = sources.size(); k < plan.size(); ++k) {
    const CutSource& source = sources[plan[k].source];
    if (source.polyline == nullptr) continue;
    ZcDbPolyline* copy = ZcDbPolyline::cast(source.polyline->clone());
    if (copy == nullptr) continue;
    WriteVertices(copy, PathBetween(source.path, plan[k].from, plan[k].to));
    if (AppendToModelSpace(copy)) {
      made.Append(copy->objectId());
      copy->close();
    } else {
      delete copy;
    }
  }
  for (std::size_t s = 0; s < sources.size(); ++s) {
    if (sources[s].polyline == nullptr) continue;
    WriteVertices(sources[s].polyline, PathBetween(sources[s].path, plan[s].from, plan[s].to));
    sources[s].polyline->close();
    sources[s].polyline = nullptr;
  }
}

ZcGePoint3d StartOf(const ZcDbCurve* curve) {
  ZcGePoint3d p;
  curve->getStartPoint(p);
  return p;
}

ZcGePoint3d EndOf(const ZcDbCurve* curve) {
  ZcGePoint3d p;
  curve->getEndPoint(p);
  return p;
}

ZcDbPolyline* NewPolyline(const PolylineVertices& vertices, bool closed) {
  auto* polyline = new ZcDbPolyline(static_cast<unsigned int>(vertices.size()));
  WriteVertices(polyline, vertices);
  polyline->setClosed(closed);
  return polyline;
}

}  // namespace

ZcDbObjectId ConvertToPolyline(const ZcDbObjectId& id) {
  ZcDbEntity* entity = nullptr;
  if (zcdbOpenZcDbEntity(entity, id, ZcDb::kForRead) != Zcad::eOk) return ZcDbObjectId::kNull;

  if (ZcDbPolyline::cast(entity) != nullptr) {
    entity->close();
    return id;
  }
  if (auto* poly3d = ZcDb3dPolyline::cast(entity)) {
    Point2dList plan;
    ZcDbObjectIterator* it = poly3d->vertexIterator();
    for (it->start(); !it->done(); it->step()) {
      ZcDb3dPolylineVertex* vertex = nullptr;
      if (zcdbOpenObject(vertex, it->objectId(), ZcDb::kForRead) != Zcad::eOk) continue;
      plan.append(vertex->position().convert2d());
      vertex->close();
    }
    delete it;
    entity->close();
    return CreatePolyline2d(plan);
  }

  ZcDbPolyline* made = nullptr;
  if (auto* line = ZcDbLine::cast(entity)) {
    made = NewPolyline({{line->startPoint().convert2d()}, {line->endPoint().convert2d()}}, false);
  } else if (auto* arc = ZcDbArc::cast(entity)) {
    ZcGePoint3d start, end;
    arc->getStartPoint(start);
    arc->getEndPoint(end);
    const double bulge = -BulgeFromArc(end, start, arc->center());
    made = NewPolyline({{start.convert2d(), bulge}, {end.convert2d()}}, false);
  } else if (auto* circle = ZcDbCircle::cast(entity)) {
    const ZcGePoint3d c = circle->center();
    const double r = circle->radius();
    made = NewPolyline({{{c.x + r, c.y}, 1.0}, {{c.x - r, c.y}, 1.0}}, true);
  }
  if (made == nullptr) {
    entity->close();
    return ZcDbObjectId::kNull;
  }

  CopyEntityProperties(entity, made);
  ZcDbObjectId result;
  if (AppendToModelSpace(made)) {
    result = made->objectId();
    made->close();
    if (entity->upgradeOpen() == Zcad::eOk) entity->erase();
  } else {
    delete made;
  }
  entity->close();
  return result;
}

EntityIdList BreakPolylineAt(const ZcDbObjectId& id, const ZcGePoint3d& point) {
  EntityIdList result;
  ZcDbPolyline* polyline = nullptr;
  if (zcdbOpenObject(polyline, id, ZcDb::kForRead) != Zcad::eOk) return result;
  result.Append(id);

  const ZcGePoint3d start = StartOf(polyline), end = EndOf(polyline);
  std::vector<PolylineVertices> paths(1);
  paths[0] = ReadPath(polyline);
  const double elevation = polyline->elevation();
  polyline->close();
  if (paths[0].empty()) return result;
  const ZcGePoint2d c = ClosestPointOnPath(point.convert2d(), paths[0]);
  const ZcGePoint3d closest(c.x, c.y, elevation);
  if (closest.distanceTo(start) <= kCutEndTolerance ||
      closest.distanceTo(end) <= kCutEndTolerance) {
    return result;
  }
  const std::vector<PlannedPiece> plan = PlanCuts(paths, {closest.convert2d()});
  // The plan names pieces by index only, so the path moves to its source.
  std::vector<CutSource> sources{{id, std::move(paths[0])}};
  ApplyCuts(sources, plan, result);
  return result;
}

void RemoveVerticesFrom(ZcDbPolyline* polyline, int k) {
  if (k < 0) k = 0;
  // Removing the last vertex until k remain leaves the same vertices as
  // removing vertex k again and again, without shifting the rest each time.
  while (static_cast<int>(polyline->numVerts()) >= k + 1) {
    if (polyline->removeVertexAt(polyline->numVerts() - 1) != Zcad::eOk) return;
  }
}

void BreakPolylinesAtPoints(const ZcDbObjectId& id, const PointList& points, EntityIdList& list) {
  if (!list.Find(id)) list.Append(id);
  std::vector<CutSource> sources;
  std::vector<PolylineVertices> paths;
  for (const ZcDbObjectId& piece : list) {
    ZcDbPolyline* polyline = nullptr;
    if (zcdbOpenObject(polyline, piece, ZcDb::kForRead) != Zcad::eOk) continue;
    sources.push_back({piece, {}});
    paths.push_back(ReadPath(polyline));
    polyline->close();
  }
  std::vector<ZcGePoint2d> points2d;
  points2d.reserve(static_cast<std::size_t>(points.length()));
  for (const ZcGePoint3d& p : points) points2d.push_back(p.convert2d());
  const std::vector<PlannedPiece> plan = PlanCuts(paths, points2d);
  // The plan names pieces by index only, so the paths move to their sources.
  for (std::size_t s = 0; s < sources.size(); ++s) sources[s].path = std::move(paths[s]);
  EntityIdList made;
  ApplyCuts(sources, plan, made);
  std::unordered_set<ZcDbObjectId> held(list.begin(), list.end());
  for (const ZcDbObjectId& piece : made) {
    if (held.insert(piece).second) list.Append(piece);
  }
}

ZcDbObjectId ExtractPolylineSection(const ZcDbObjectId& id, const ZcGePoint3d& a,
                                    const ZcGePoint3d& b) {
  ZcDbPolyline* polyline = nullptr;
  if (zcdbOpenObject(polyline, id, ZcDb::kForRead) != Zcad::eOk) return ZcDbObjectId::kNull;
  const PolylineVertices path = ReadPath(polyline);
  const double elevation = polyline->elevation();
  polyline->close();
  if (path.empty()) return ZcDbObjectId::kNull;
  const ZcGePoint2d a2 = ClosestPointOnPath(a.convert2d(), path);
  const ZcGePoint2d b2 = ClosestPointOnPath(b.convert2d(), path);
  const ZcGePoint3d a1(a2.x, a2.y, elevation), b1(b2.x, b2.y, elevation);
  // Two closest points this near each other bound no section; cutting and
  // erasing would only destroy the curve.
  if (a1.distanceTo(b1) <= kCutEndTolerance) return ZcDbObjectId::kNull;

  const EntityIdList first = BreakPolylineAt(id, a1);
  EntityIdList pieces = first;
  for (const ZcDbObjectId& piece : first) pieces = MergeIdLists(pieces, BreakPolylineAt(piece, b1));

  ZcDbObjectId section;
  for (const ZcDbObjectId& piece : pieces) {
    ZcDbCurve* curve = nullptr;
    if (zcdbOpenObject(curve, piece, ZcDb::kForWrite) != Zcad::eOk) continue;
    if (EndpointsMatch(curve, a1, b1)) {
      section = piece;
    } else {
      curve->erase();
    }
    curve->close();
  }
  Regenerate();
  return section;
}

PointList IntersectWithXAxis(const ZcDbObjectId& id, bool userSystem) {
  PointList result;
  ZcGePoint3d p0(0, 0, 0), p1(1, 0, 0);
  if (userSystem) {
    p0 = UcsToWcs(p0);
    p1 = UcsToWcs(p1);
  }
  ZcDbEntity* entity = nullptr;
  if (zcdbOpenZcDbEntity(entity, id, ZcDb::kForRead) != Zcad::eOk) return result;
  const ZcDbObjectId axisId = CreatePolyline2d({p0.convert2d(), p1.convert2d()});
  ZcDbEntity* axis = nullptr;
  if (!axisId.isNull() && zcdbOpenZcDbEntity(axis, axisId, ZcDb::kForWrite) == Zcad::eOk) {
    ZcGePoint3dArray points;
    entity->intersectWith(axis, ZcDb::kExtendArg, points);
    for (const ZcGePoint3d& p : points) result.append(p);
    axis->erase();
    axis->close();
  }
  entity->close();
  return result;
}

void MoveToPerpendicularFoot(ZcDbEntity* entity, const ZcGePoint3d& a, const ZcGePoint3d& b,
                             const ZcGePoint3d& p) {
  if (entity == nullptr) return;
  MoveEntity(entity, PerpendicularFoot(p, a, b) - p);
}

bool EndpointsMatch(const ZcDbCurve* curve, const ZcGePoint3d& a, const ZcGePoint3d& b) {
  const ZcGePoint3d s = StartOf(curve), e = EndOf(curve);
  return (a.distanceTo(e) < kEndpointTolerance && b.distanceTo(s) < kEndpointTolerance) ||
         (b.distanceTo(e) < kEndpointTolerance && a.distanceTo(s) < kEndpointTolerance);
}

EntityIdList MergeIdLists(const EntityIdList& first, const EntityIdList& second) {
  EntityIdList result = first;
  for (const ZcDbObjectId& id : second) {
    if (!result.Find(id)) result.Append(id);
  }
  return result;
}
