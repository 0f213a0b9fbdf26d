/*
 * Turns closed boundaries into loops of vertices and bulges, and cuts families of parallel pattern
 * lines to the inside of those loops. appendLoop stores loops, either chained from boundary
 * entities or given directly; LoopPieces later rebuilds the line and arc pieces that evaluation,
 * area, extents and path output work from. evaluateHatch splits arcs with MonotonicPieces, sweeps
 * the lines across the pieces, asks Crossing where each is met and pairs the crossings into
 * segments. The line getters return those stored segments, so they have nothing to give until
 * evaluateHatch has run.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/host/curve_math.h"
#include "platform/host/entities.h"
#include "platform/host/hatch_patterns.h"
#include "platform/host/host_state.h"
#include "platform/host/store.h"

using namespace zchost::detail;

ZCRX_DEFINE_MEMBERS(ZcDbHatch, ZcDbEntity, "HATCH")

namespace {

// Largest gap between two piece ends that still count as joined.
const double kChainTol = 1e-6;

// Runs the piece backwards along the same curve. The bulge's sign carries the turning direction,
// so swapping the ends without negating it would put the arc on the other side of its chord.
Piece Reversed(const Piece& p) {
  Piece r = p;
  std::swap(r.a, r.b);
  r.bulge = -p.bulge;
  return r;
}

// The pieces of a boundary entity; a circle becomes two half circles so
// that every loop is a polygon with bulges.
bool BoundaryPieces(const ZcDbEntity* e, std::vector<Piece>& out, bool& closedAlone) {
  closedAlone = false;
  if (const auto* c = ZcDbCircle::cast(e)) {
    ZcGePoint2d m = c->center().convert2d();
    double r = c->radius();
    // A bulge is the tangent of a quarter of the arc's sweep, so 1.0 is a half turn. With centre
    // (0,0) and radius 4 the halves run from (4,0) to (-4,0) and back.
    out.push_back(BulgePiece({m.x + r, m.y}, {m.x - r, m.y}, 1.0));
    out.push_back(BulgePiece({m.x - r, m.y}, {m.x + r, m.y}, 1.0));
    closedAlone = true;
    return true;
  }
  if (ZcDbLine::cast(e) == nullptr && ZcDbArc::cast(e) == nullptr &&
      ZcDbPolyline::cast(e) == nullptr)
    return false;
  std::vector<ZcDbEntity::PathPiece> path;
  e->getPathPieces(path);
  for (const auto& p : path)
    if (!p.start.isEqualTo(p.end, 0.0))
      out.push_back(BulgePiece(p.start.convert2d(), p.end.convert2d(), p.bulge));
  if (const auto* pl = ZcDbPolyline::cast(e)) closedAlone = pl->isClosed();
  return !out.empty();
}

// Orders pieces end to end into one closed chain; false when they do not
// close. Each step takes the first unused piece, in the given order, that
// starts or ends where the chain ends; pieces that already run in order are
// found at once, so such a loop costs one pass.
bool Chain(const std::vector<Piece>& pieces, std::vector<Piece>& chain) {
  chain.clear();
  if (pieces.empty()) return false;
  chain.reserve(pieces.size());
  chain.push_back(pieces.front());
  std::vector<bool> used(pieces.size(), false);
  used[0] = true;
  std::size_t firstUnused = 1;
  // With pieces (0,0)-(10,0), (0,5)-(0,0) and (10,0)-(0,5), the end (10,0) passes over the second
  // piece and takes the third, whose end (0,5) then takes the second. Each round places one piece,
  // so an unused one is always left for firstUnused to stop at.
  for (std::size_t placed = 1; placed < pieces.size(); ++placed) {
    while (used[firstUnused]) ++firstUnused;
    ZcGePoint2d end = chain.back().b;
    std::size_t found = pieces.size();
    for (std::size_t i = firstUnused; i < pieces.size(); ++i) {
      if (used[i]) continue;
      if (pieces[i].a.isEqualTo(end, kChainTol) || pieces[i].b.isEqualTo(end, kChainTol)) {
        found = i;
        break;
      }
    }
    if (found == pieces.size()) return false;
    const Piece& p = pieces[found];
    chain.push_back(p.a.isEqualTo(end, kChainTol) ? p : Reversed(p));
    used[found] = true;
  }
  // Placing every piece is not enough: the last end must also meet the first start, which is where
  // a lone open line fails.
  return chain.back().b.isEqualTo(chain.front().a, kChainTol);
}

// The loop as pieces.
std::vector<Piece> LoopPieces(const ZcGePoint2dArray& v, const ZcGeDoubleArray& b) {
  std::vector<Piece> out;
  int n = v.length();
  if (n >= 2) out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n && n >= 2; ++i) {
    // The last vertex joins back to the first, so a stored loop is closed without repeating its
    // first vertex.
    const ZcGePoint2d& next = v[i + 1 < n ? i + 1 : 0];
    if (v[i] == next) continue;
    out.push_back(BulgePiece(v[i], next, i < b.length() ? b[i] : 0.0));
  }
  return out;
}

// Splits arcs where they turn back along `n`, so that every piece runs
// monotonically in n·p and a line of constant n·p crosses it at most once.
std::vector<Piece> MonotonicPieces(const std::vector<Piece>& pieces, const ZcGeVector2d& n) {
  std::vector<Piece> out;
  out.reserve(pieces.size());
  for (const Piece& p : pieces) {
    if (!IsArc(p)) {
      out.push_back(p);
      continue;
    }
    ZcGePoint2d c;
    double r, s, w;
    ArcData(p, c, r, s, w);
    std::vector<double> cuts;  // fractions of the sweep
    double na = n.angle();
    // On a circle n·p is largest at the angle of n and smallest opposite it, so these are the only
    // two turning points. A sweep from 0 to pi with n along +Y is cut at fraction 0.5; the other
    // target lies at 1.5, beyond the arc, and is dropped.
    for (double target : {na, na + kPi}) {
      double rel = w >= 0 ? NormalizeAngle(target - s) : NormalizeAngle(s - target);
      double frac = rel / std::fabs(w);
      // A cut at either end would only split off a piece of almost no length.
      if (frac > 1e-12 && frac < 1 - 1e-12) cuts.push_back(frac);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(1.0);
    double prev = 0.0;
    ZcGePoint2d from = p.a;
    for (double f : cuts) {
      // The last part ends on p.b itself, not on a recomputed point, so neighbouring pieces share
      // the vertex exactly and Crossing judges it the same way for both.
      ZcGePoint2d to = f == 1.0 ? p.b : OnCircle(c, r, s + w * f);
      // The bulge follows from the part's own share of the sweep: half of a half circle gets
      // tan(pi/8), about 0.414.
      out.push_back(BulgePiece(from, to, std::tan(w * (f - prev) / 4)));
      from = to;
      prev = f;
    }
  }
  return out;
}

// Where the line {q : n·q = d} crosses the monotonic piece, as the
// parameter along u; false when it does not (half-open at the upper end so
// that a vertex is counted once).
bool Crossing(const Piece& p, const ZcGeVector2d& u, const ZcGeVector2d& n, double d, double& t) {
  double da = n.dotProduct(p.a - ZcGePoint2d()) - d;
  double db = n.dotProduct(p.b - ZcGePoint2d()) - d;
  // An end exactly on the line counts as not above it. A boundary rising through a vertex is thus
  // counted once, a peak not at all, and a low point twice at the same t, which keeps the number
  // of crossings even. A piece lying along the line is not crossed.
  if ((da > 0) == (db > 0)) return false;
  if (!IsArc(p)) {
    // The ends lie on different sides, so da - db is not zero; da = -1 and db = 3 give f = 0.25.
    double f = da / (da - db);
    ZcGePoint2d x = p.a + (p.b - p.a) * f;
    t = u.dotProduct(x - ZcGePoint2d());
    return true;
  }
  ZcGePoint2d c;
  double r, s, w;
  ArcData(p, c, r, s, w);
  double off = d - n.dotProduct(c - ZcGePoint2d());
  double h2 = r * r - off * off;
  // Rounding can make h2 slightly negative where the line just touches the circle; the square root
  // would then be NaN.
  double h = h2 > 0 ? std::sqrt(h2) : 0.0;
  double tc = u.dotProduct(c - ZcGePoint2d());
  // Of the two circle points on the line, the one on the arc: the one whose
  // angle lies nearest the middle of the sweep (a monotonic piece holds at
  // most one).
  double mid = s + w / 2;
  auto offMiddle = [&](double tt) {
    // u and n are perpendicular unit vectors, so a point on the line is n * d plus u times its
    // parameter.
    ZcGePoint2d q(n.x * d + u.x * tt, n.y * d + u.y * tt);
    double delta = NormalizeAngle((q - c).angle() - mid);
    return std::min(delta, 2 * kPi - delta);
  };
  double t1 = tc - h, t2 = tc + h;
  t = offMiddle(t1) <= offMiddle(t2) ? t1 : t2;
  return true;
}

}  // namespace

Zcad::ErrorStatus ZcDbHatch::appendLoop(int loopType, const ZcDbObjectIdArray& ids) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (ids.isEmpty()) return Zcad::eInvalidInput;
  std::vector<Piece> pieces;
  bool closedAlone = false;
  for (const ZcDbObjectId& id : ids) {
    if (!id.isValid()) return Zcad::eWasErased;
    const auto* e = PeekAs<ZcDbEntity>(id);
    if (e == nullptr) return Zcad::eNotThatKindOfClass;
    bool closed = false;
    if (!BoundaryPieces(e, pieces, closed)) return Zcad::eInvalidInput;
    // Only a circle or closed polyline given alone may skip Chain; together with other entities
    // its pieces must chain like the rest.
    closedAlone = closed && ids.length() == 1;
  }
  std::vector<Piece> chain;
  if (closedAlone) {
    chain = std::move(pieces);
  } else if (!Chain(pieces, chain)) {
    return Zcad::eInvalidInput;
  }
  Loop loop;
  loop.type = loopType;
  loop.vertices.setLogicalLength(static_cast<int>(chain.size()));
  loop.bulges.setLogicalLength(static_cast<int>(chain.size()));
  for (std::size_t i = 0; i < chain.size(); ++i) {
    // Only each piece's start is kept. Its end becomes the next piece's start, which closes gaps
    // up to kChainTol.
    loop.vertices[static_cast<int>(i)] = chain[i].a;
    loop.bulges[static_cast<int>(i)] = chain[i].bulge;
  }
  loop.sources = ids;
  loops_.push_back(std::move(loop));
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbHatch::appendLoop(int loopType, const ZcGePoint2dArray& vertices,
                                        const ZcGeDoubleArray& bulges) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  // Two vertices are enough, because arcs between them can enclose an area.
  if (vertices.length() < 2) return Zcad::eInvalidInput;
  for (const ZcGePoint2d& v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return Zcad::eInvalidInput;
  for (double b : bulges)
    if (!std::isfinite(b)) return Zcad::eInvalidInput;
  Loop loop;
  loop.type = loopType;
  loop.vertices = vertices;
  // Stores one bulge per vertex: missing ones become straight edges and surplus ones are dropped.
  for (int i = 0; i < vertices.length(); ++i)
    loop.bulges.append(i < bulges.length() ? bulges[i] : 0.0);
  loops_.push_back(std::move(loop));
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbHatch::getLoopAt(int index, int& loopType, ZcGePoint2dArray& vertices,
                                       ZcGeDoubleArray& bulges) const {
  if (index < 0 || index >= numLoops()) return Zcad::eInvalidIndex;
  const Loop& l = loops_[static_cast<std::size_t>(index)];
  loopType = l.type;
  vertices = l.vertices;
  bulges = l.bulges;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbHatch::removeLoopAt(int index) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (index < 0 || index >= numLoops()) return Zcad::eInvalidIndex;
  // Later loops move down by one index.
  loops_.erase(loops_.begin() + index);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbHatch::getAssocObjIdsAt(int index, ZcDbObjectIdArray& ids) const {
  if (index < 0 || index >= numLoops()) return Zcad::eInvalidIndex;
  ids = loops_[static_cast<std::size_t>(index)].sources;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbHatch::setPattern(HatchPatternType type, const std::string& name) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  const HatchPattern* p = FindHatchPattern(name);
  if (type != kPreDefined || p == nullptr) return Zcad::eInvalidInput;
  patternType_ = type;
  // Stores the table's spelling, so "solid" becomes "SOLID". The old lines belong to the former
  // pattern and are dropped.
  patternName_ = p->name;
  lineStarts_.clear();
  lineEnds_.clear();
  return Zcad::eOk;
}

bool ZcDbHatch::isSolidFill() const {
  return EqualsNoCase(patternName_, "SOLID");
}

Zcad::ErrorStatus ZcDbHatch::setPatternScale(double scale) {
  // The scale multiplies the line spacing, by which evaluateHatch divides, so zero must be
  // refused.
  return setField(patternScale_, scale, std::isfinite(scale) && scale > 0);
}

Zcad::ErrorStatus ZcDbHatch::setPatternAngle(double angle) {
  return setField(patternAngle_, angle, std::isfinite(angle));
}

Zcad::ErrorStatus ZcDbHatch::setAssociative(bool associative) {
  return setField(associative_, associative);
}

Zcad::ErrorStatus ZcDbHatch::setHatchStyle(HatchStyle style) {
  return setField(style_, style);
}

Zcad::ErrorStatus ZcDbHatch::setElevation(double elevation) {
  return setField(elevation_, elevation, std::isfinite(elevation));
}

Zcad::ErrorStatus ZcDbHatch::evaluateHatch(bool) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  // Clearing first means that every later return, early or failing, leaves no stale lines.
  lineStarts_.clear();
  lineEnds_.clear();
  const HatchPattern* pattern = FindHatchPattern(patternName_);
  if (pattern == nullptr || pattern->families.empty() || loops_.empty()) return Zcad::eOk;
  std::vector<Piece> all;
  std::size_t vertices = 0;
  for (const Loop& l : loops_) vertices += static_cast<std::size_t>(l.vertices.length());
  all.reserve(vertices);
  ZcDbExtents box;
  for (const Loop& l : loops_)
    for (const Piece& p : LoopPieces(l.vertices, l.bulges)) {
      all.push_back(p);
      AddPieceExtents(p, 0.0, box);
    }
  if (all.empty()) return Zcad::eOk;
  std::vector<ZcGePoint2d> starts, ends;
  for (const HatchFamily& f : pattern->families) {
    double a = f.angle * kPi / 180.0 + patternAngle_;
    // u runs along the lines and n across them, so the family is the set of lines n·q = o + k *
    // spacing for whole k.
    ZcGeVector2d u(std::cos(a), std::sin(a)), n(-std::sin(a), std::cos(a));
    double spacing = f.spacing * patternScale_;
    double c = std::cos(patternAngle_), s = std::sin(patternAngle_);
    ZcGePoint2d origin(patternScale_ * (f.originX * c - f.originY * s),
                       patternScale_ * (f.originX * s + f.originY * c));
    double o = n.dotProduct(origin - ZcGePoint2d());
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    // n·q is linear, so its extremes over the box lie at corners.
    for (double x : {box.minPoint().x, box.maxPoint().x})
      for (double y : {box.minPoint().y, box.maxPoint().y}) {
        double d = n.x * x + n.y * y;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
      }
    // For ANSI31 in a 10 by 10 square at the origin, n·q spans about -7.07 to 7.07; divided by
    // 3.175 that is ±2.23, so k runs from -2 to 2, five lines.
    double first = std::ceil((lo - o) / spacing), last = std::floor((hi - o) / spacing);
    // Written as a negated comparison so that NaN is refused too, before the difference is
    // converted to an integer.
    if (!(last - first < static_cast<double>(kMaxHatchLines))) return Zcad::eAmbiguousOutput;
    // Lines are counted by an integer, so that far from the origin (where
    // k + 1 == k in doubles) the count still ends.
    std::size_t count = last >= first ? static_cast<std::size_t>(last - first) + 1 : 0;
    std::vector<Piece> mono = MonotonicPieces(all, n);
    // A sweep over the lines in increasing d: a monotonic piece is crossed
    // exactly by the lines with lo <= d < hi (lo and hi its ends' n·p), so
    // each line tests only the pieces whose range holds it, not all of them.
    // A piece joins the sweep no later than its first line: by the line
    // index its lo gives (one line early, against rounding) when the
    // coordinates are small enough in spacings for that to be safe, else in
    // order of lo.
    struct Span {
      double lo, hi;
      std::size_t piece, line;
    };
    std::vector<Span> spans;
    spans.reserve(mono.size());
    double largest = std::fabs(o);
    for (std::size_t i = 0; i < mono.size(); ++i) {
      double pa = n.dotProduct(mono[i].a - ZcGePoint2d());
      double pb = n.dotProduct(mono[i].b - ZcGePoint2d());
      largest = std::max({largest, std::fabs(pa), std::fabs(pb)});
      // Pieces parallel to the lines are left out, as Crossing would reject them anyway.
      if (pa != pb) spans.push_back({std::min(pa, pb), std::max(pa, pb), i, 0});
    }
    // Below 2^40 spacings a double keeps about 13 bits for the fraction of a spacing, so one line
    // of margin covers the rounding. The test for count also keeps count - 1 from wrapping below.
    const bool byLine = count > 0 && largest / spacing < 0x1p40;
    if (byLine) {
      std::vector<std::size_t> starts(count + 1, 0);
      for (Span& x : spans) {
        double rel = std::floor((x.lo - o) / spacing - first) - 1;
        x.line = rel <= 0 ? 0 : std::min(static_cast<std::size_t>(rel), count - 1);
        ++starts[x.line + 1];
      }
      for (std::size_t i = 1; i <= count; ++i) starts[i] += starts[i - 1];
      std::vector<Span> ordered(spans.size());
      for (const Span& x : spans) ordered[starts[x.line]++] = x;
      spans = std::move(ordered);
    } else {
      std::sort(spans.begin(), spans.end(),
                [](const Span& x, const Span& y) { return x.lo < y.lo; });
    }
    std::size_t next = 0;
    std::vector<Span> active;
    std::vector<double> ts;
    for (std::size_t line = 0; line < count; ++line) {
      // Computed afresh from the index, so rounding errors do not build up from line to line.
      double d = o + (first + static_cast<double>(line)) * spacing;
      while (next < spans.size() && (byLine ? spans[next].line <= line : spans[next].lo <= d))
        active.push_back(spans[next++]);
      // d does not decrease, so a span that has ended cannot be met again.
      std::erase_if(active, [d](const Span& x) { return x.hi <= d; });
      ts.clear();
      for (const Span& x : active) {
        double t;
        if (Crossing(mono[x.piece], u, n, d, t)) ts.push_back(t);
      }
      std::sort(ts.begin(), ts.end());
      // Sorted crossings alternate between entering and leaving, counted over all loops together:
      // 1, 3, 6, 8 give the segments 1 to 3 and 6 to 8, and a loop nested in another leaves a
      // hole.
      for (std::size_t i = 0; i + 1 < ts.size(); i += 2) {
        if (ts[i + 1] - ts[i] <= 1e-12) continue;
        ZcGePoint2d base(n.x * d, n.y * d);
        starts.push_back(base + u * ts[i]);
        ends.push_back(base + u * ts[i + 1]);
        // This limit covers the segments of all families together, whereas the earlier one bounds
        // the lines of a single family.
        if (starts.size() > kMaxHatchLines) return Zcad::eAmbiguousOutput;
      }
    }
  }
  // The members are filled only once every family has succeeded.
  lineStarts_ = std::move(starts);
  lineEnds_ = std::move(ends);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbHatch::getHatchLineDataAt(int index, ZcGePoint2d& start,
                                                ZcGePoint2d& end) const {
  if (index < 0 || index >= numHatchLines()) return Zcad::eInvalidIndex;
  start = lineStarts_[static_cast<std::size_t>(index)];
  end = lineEnds_[static_cast<std::size_t>(index)];
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbHatch::getHatchLinesData(ZcGePoint2dArray& starts,
                                               ZcGePoint2dArray& ends) const {
  starts.removeAll();
  ends.removeAll();
  for (std::size_t i = 0; i < lineStarts_.size(); ++i) {
    starts.append(lineStarts_[i]);
    ends.append(lineEnds_[i]);
  }
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbHatch::getArea(double& area) const {
  area = 0.0;
  // The absolute value makes a loop count the same whichever way its vertices run.
  for (const Loop& l : loops_) area += std::fabs(ChainArea(LoopPieces(l.vertices, l.bulges)));
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbHatch::transformBy(const ZcGeMatrix3d& matrix) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  double angle, scale;
  bool mirror;
  if (Zcad::ErrorStatus es = PlanarTransform(matrix, angle, scale, mirror); es != Zcad::eOk)
    return es;
  auto move = [&](const ZcGePoint2d& p) {
    return matrix.apply(ZcGePoint3d(p.x, p.y, elevation_)).convert2d();
  };
  // The work is done on a copy, so a vertex that becomes non-finite leaves the hatch unchanged.
  std::vector<Loop> loops = loops_;
  for (Loop& l : loops) {
    for (ZcGePoint2d& v : l.vertices) {
      v = move(v);
      if (!std::isfinite(v.x) || !std::isfinite(v.y)) return Zcad::eInvalidInput;
    }
    // A reflection reverses the turning direction of arcs.
    if (mirror)
      for (double& b : l.bulges) b = -b;
  }
  loops_ = loops;
  for (ZcGePoint2d& p : lineStarts_) p = move(p);
  for (ZcGePoint2d& p : lineEnds_) p = move(p);
  // Must follow the moves above, because move reads elevation_ for every point.
  elevation_ = matrix.apply(ZcGePoint3d(0, 0, elevation_)).z;
  patternAngle_ = NormalizeAngle(patternAngle_ + angle);
  patternScale_ *= scale;
  normalZ_ = TransformedNormalZ(matrix, normalZ_);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbHatch::setNormal(const ZcGeVector3d& normal) {
  double z = 0;
  return setField(normalZ_, NormalZ(normal, z) ? z : normalZ_, NormalZ(normal, z));
}

Zcad::ErrorStatus ZcDbHatch::getGeomExtents(ZcDbExtents& extents) const {
  ZcDbExtents box;
  for (const Loop& l : loops_)
    for (const Piece& p : LoopPieces(l.vertices, l.bulges)) AddPieceExtents(p, elevation_, box);
  // An empty hatch leaves the caller's extents untouched.
  if (box.isEmpty()) return Zcad::eInvalidExtents;
  extents = box;
  return Zcad::eOk;
}

void ZcDbHatch::getPathPieces(std::vector<PathPiece>& pieces) const {
  // Pieces are added after whatever the caller's vector already holds.
  for (const Loop& l : loops_)
    for (const Piece& p : LoopPieces(l.vertices, l.bulges)) {
      PathPiece out;
      out.start = {p.a.x, p.a.y, elevation_};
      out.end = {p.b.x, p.b.y, elevation_};
      out.bulge = p.bulge;
      pieces.push_back(out);
    }
}
