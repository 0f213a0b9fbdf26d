/*
 * Implements the geometry and editing of a flat polyline and of a 3D polyline with its vertex
 * objects. The flat one keeps points, bulges and widths under one shared elevation, and its
 * measurements turn neighbouring vertices into pieces for the curve helpers. The 3D one keeps its
 * positions in points_ and makes vertex objects on demand; an attached vertex reads and writes its
 * owner's array. There points_, vertices_ and slots_ share one index, and an erased vertex keeps
 * its place, so code that walks the points has to skip it. Changes are checked before they are
 * stored.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/host/curve_math.h"
#include "platform/host/entities.h"
#include "platform/host/host_state.h"
#include "platform/host/store.h"

using namespace zchost::detail;

ZCRX_DEFINE_MEMBERS(ZcDbPolyline, ZcDbCurve, "LWPOLYLINE")
ZCRX_DEFINE_MEMBERS(ZcDb3dPolyline, ZcDbCurve, "POLYLINE")
ZCRX_DEFINE_MEMBERS(ZcDb3dPolylineVertex, ZcDbEntity, "VERTEX")

namespace {
bool Finite(double v) {
  return std::isfinite(v);
}
}  // namespace

// ---------------------------------------------------------------- lightweight polyline

Zcad::ErrorStatus ZcDbPolyline::addVertexAt(unsigned int index, const ZcGePoint2d& point,
                                            double bulge, double startWidth, double endWidth) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  // An index equal to the count is allowed and appends; a larger one would put the insert position
  // past the end.
  if (index > vertices_.size()) return Zcad::eInvalidIndex;
  if (!Finite(point.x) || !Finite(point.y) || !Finite(bulge) || !Finite(startWidth) ||
      !Finite(endWidth))
    return Zcad::eInvalidInput;
  Vertex v;
  v.point = point;
  v.bulge = bulge;
  // Negative widths become zero here, whereas setWidthsAt refuses them.
  v.startWidth = startWidth < 0 ? 0.0 : startWidth;
  v.endWidth = endWidth < 0 ? 0.0 : endWidth;
  vertices_.insert(vertices_.begin() + index, v);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbPolyline::removeVertexAt(unsigned int index) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (index >= vertices_.size()) return Zcad::eInvalidIndex;
  vertices_.erase(vertices_.begin() + index);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbPolyline::getPointAt(unsigned int index, ZcGePoint2d& point) const {
  if (index >= vertices_.size()) return Zcad::eInvalidIndex;
  point = vertices_[index].point;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbPolyline::getPointAt(unsigned int index, ZcGePoint3d& point) const {
  if (index >= vertices_.size()) return Zcad::eInvalidIndex;
  // Vertices are stored flat, so the shared elevation supplies z.
  point = {vertices_[index].point.x, vertices_[index].point.y, elevation_};
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbPolyline::setPointAt(unsigned int index, const ZcGePoint2d& point) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (index >= vertices_.size()) return Zcad::eInvalidIndex;
  if (!Finite(point.x) || !Finite(point.y)) return Zcad::eInvalidInput;
  vertices_[index].point = point;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
  if (index >= vertices_.size()) return Zcad::eInvalidIndex;
  bulge = vertices_[index].bulge;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbPolyline::setBulgeAt(unsigned int index, double bulge) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (index >= vertices_.size()) return Zcad::eInvalidIndex;
  if (!Finite(bulge)) return Zcad::eInvalidInput;
  vertices_[index].bulge = bulge;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbPolyline::getWidthsAt(unsigned int index, double& startWidth,
                                            double& endWidth) const {
  if (index >= vertices_.size()) return Zcad::eInvalidIndex;
  startWidth = vertices_[index].startWidth;
  endWidth = vertices_[index].endWidth;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbPolyline::setWidthsAt(unsigned int index, double startWidth,
                                            double endWidth) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (index >= vertices_.size()) return Zcad::eInvalidIndex;
  // Both widths are tested before either is stored, so a refused call cannot leave a vertex half
  // changed.
  if (!Finite(startWidth) || !Finite(endWidth) || startWidth < 0 || endWidth < 0)
    return Zcad::eInvalidInput;
  vertices_[index].startWidth = startWidth;
  vertices_[index].endWidth = endWidth;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbPolyline::setElevation(double elevation) {
  return setField(elevation_, elevation, Finite(elevation));
}

Zcad::ErrorStatus ZcDbPolyline::setClosed(bool closed) {
  return setField(closed_, closed);
}

// Three vertices give two segments when open and three when closed; two closed vertices give two,
// there and back. Below two vertices there is none, closed or not, so loops over segments can
// index pairs without a further test.
unsigned int ZcDbPolyline::numSegments() const {
  unsigned int n = numVerts();
  if (n < 2) return 0;
  return closed_ ? n : n - 1;
}

Zcad::ErrorStatus ZcDbPolyline::getStartPoint(ZcGePoint3d& point) const {
  if (vertices_.empty()) return Zcad::eDegenerateGeometry;
  return getPointAt(0, point);
}

Zcad::ErrorStatus ZcDbPolyline::getEndPoint(ZcGePoint3d& point) const {
  // The test must come first: with no vertices, numVerts() - 1 would wrap around to a huge
  // unsigned index.
  if (vertices_.empty()) return Zcad::eDegenerateGeometry;
  return getPointAt(closed_ ? 0 : numVerts() - 1, point);
}

// Appends to the caller's list without clearing it. A single vertex yields one piece with equal
// ends, so getClosestPointTo has something to measure there too; an empty polyline adds nothing.
void ZcDbPolyline::getPathPieces(std::vector<PathPiece>& pieces) const {
  unsigned int n = numVerts();
  if (n == 1) {
    PathPiece p;
    p.start = p.end = {vertices_[0].point.x, vertices_[0].point.y, elevation_};
    pieces.push_back(p);
    return;
  }
  unsigned int segments = numSegments();
  pieces.reserve(pieces.size() + segments);
  for (unsigned int i = 0; i < segments; ++i) {
    const Vertex& a = vertices_[i];
    // The index wraps to 0 for the closing segment alone; an open polyline has n - 1 segments and
    // does not get that far.
    const Vertex& b = vertices_[i + 1 < n ? i + 1 : 0];
    PathPiece p;
    p.start = {a.point.x, a.point.y, elevation_};
    p.end = {b.point.x, b.point.y, elevation_};
    // A bulge describes an arc over a chord, and coinciding ends have no chord, so such a piece is
    // passed on as straight.
    p.bulge = a.point == b.point ? 0.0 : a.bulge;
    pieces.push_back(p);
  }
}

// The same as measuring every path piece, without building the path: a
// straight segment whose box is already farther than the best distance
// found cannot be nearer, so its exact test is skipped.
double ZcDbPolyline::distanceTo2d(const ZcGePoint3d& point) const {
  unsigned int n = numVerts();
  if (n == 0) return std::numeric_limits<double>::infinity();
  ZcGePoint2d q = point.convert2d();
  if (n == 1) return vertices_[0].point.distanceTo(q);
  double best = std::numeric_limits<double>::infinity();
  unsigned int segments = numSegments();
  for (unsigned int i = 0; i < segments; ++i) {
    const Vertex& a = vertices_[i];
    const Vertex& b = vertices_[i + 1 < n ? i + 1 : 0];
    if (a.bulge == 0.0 || a.point == b.point) {
      // The gap between the point and the segment's box along x, zero when the point lies within
      // its range: for a box from 0 to 4 and q.x = 7 it is max(-7, 3, 0) = 3.
      double dx = std::max(
          {std::min(a.point.x, b.point.x) - q.x, q.x - std::max(a.point.x, b.point.x), 0.0});
      double dy = std::max(
          {std::min(a.point.y, b.point.y) - q.y, q.y - std::max(a.point.y, b.point.y), 0.0});
      // The larger gap cannot exceed the true distance, so the skip loses no nearer segment. Arcs
      // do not take this path, as they can reach outside the box of their ends.
      if (std::max(dx, dy) > best) continue;
    }
    best = std::min(best, ClosestPoint(BulgePiece(a.point, b.point, a.bulge), q).distanceTo(q));
  }
  return best;
}

// Searches in plan: the z of the given point is ignored and the result is placed at the polyline's
// elevation.
Zcad::ErrorStatus ZcDbPolyline::getClosestPointTo(const ZcGePoint3d& given, ZcGePoint3d& onCurve,
                                                  bool extend) const {
  if (vertices_.empty()) return Zcad::eDegenerateGeometry;
  std::vector<PathPiece> path;
  getPathPieces(path);
  ZcGePoint2d q = given.convert2d();
  double best = std::numeric_limits<double>::infinity();
  // Starting from the first vertex leaves a defined result even when no distance compares as
  // smaller.
  ZcGePoint2d found = vertices_[0].point;
  for (std::size_t i = 0; i < path.size(); ++i) {
    Piece p = BulgePiece(path[i].start.convert2d(), path[i].end.convert2d(), path[i].bulge);
    // Only an open polyline has free ends. The first piece is prolonged backwards and the last one
    // forwards; a lone piece gets both.
    if (extend && !closed_) {
      p.extendStart = i == 0;
      p.extendEnd = i + 1 == path.size();
    }
    ZcGePoint2d c = ClosestPoint(p, q);
    double d = c.distanceTo(q);
    // The strict comparison keeps the earlier piece when two are equally near.
    if (d < best) {
      best = d;
      found = c;
    }
  }
  onCurve = {found.x, found.y, elevation_};
  return Zcad::eOk;
}

// Walks all n vertex pairs instead of numSegments(), because the area needs a closed outline even
// for an open polyline. With fewer than two vertices the chain stays empty.
Zcad::ErrorStatus ZcDbPolyline::getArea(double& area) const {
  std::vector<Piece> chain;
  unsigned int n = numVerts();
  chain.reserve(n);
  for (unsigned int i = 0; i < n && n >= 2; ++i) {
    const Vertex& a = vertices_[i];
    const Vertex& b = vertices_[i + 1 < n ? i + 1 : 0];
    // An open polyline counts as closed by a straight chord.
    double bulge = (i + 1 == n && !closed_) ? 0.0 : a.bulge;
    chain.push_back(BulgePiece(a.point, b.point, bulge));
  }
  // The absolute value makes the result independent of the direction in which the vertices run.
  area = std::fabs(ChainArea(chain));
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbPolyline::transformBy(const ZcGeMatrix3d& matrix) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  double angle, scale;
  bool mirror;
  if (Zcad::ErrorStatus es = PlanarTransform(matrix, angle, scale, mirror); es != Zcad::eOk)
    return es;
  // Works on a copy and stores it after the last check, so a refused transformation leaves the
  // polyline as it was.
  std::vector<Vertex> moved = vertices_;
  double elevation = matrix.apply(ZcGePoint3d(0, 0, elevation_)).z;
  for (Vertex& v : moved) {
    ZcGePoint3d p = matrix.apply(ZcGePoint3d(v.point.x, v.point.y, elevation_));
    if (!p.isFinite()) return Zcad::eInvalidInput;
    v.point = p.convert2d();
    // The sign of a bulge tells which way the arc turns, and mirroring reverses that. Its size is
    // a ratio and does not change with scale, unlike the widths below.
    if (mirror) v.bulge = -v.bulge;
    v.startWidth *= scale;
    v.endWidth *= scale;
  }
  if (!Finite(elevation)) return Zcad::eInvalidInput;
  vertices_ = moved;
  elevation_ = elevation;
  normalZ_ = TransformedNormalZ(matrix, normalZ_);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbPolyline::setNormal(const ZcGeVector3d& normal) {
  double z = 0;
  // Each use calls NormalZ itself, so the result does not hang on the order in which arguments are
  // evaluated. For a refused normal the current value is passed along with a false condition.
  return setField(normalZ_, NormalZ(normal, z) ? z : normalZ_, NormalZ(normal, z));
}

Zcad::ErrorStatus ZcDbPolyline::getGeomExtents(ZcDbExtents& extents) const {
  if (vertices_.empty()) return Zcad::eInvalidExtents;
  // Every vertex is an end of a segment (or the only point); only a bulged
  // segment can reach beyond its ends.
  ZcDbExtents box;
  unsigned int n = numVerts(), segments = numSegments();
  for (const Vertex& v : vertices_) box.addPoint({v.point.x, v.point.y, elevation_});
  for (unsigned int i = 0; i < segments; ++i) {
    const Vertex& a = vertices_[i];
    const Vertex& b = vertices_[i + 1 < n ? i + 1 : 0];
    if (a.bulge != 0.0 && !(a.point == b.point))
      AddPieceExtents(BulgePiece(a.point, b.point, a.bulge), elevation_, box);
  }
  extents = box;
  return Zcad::eOk;
}

// ---------------------------------------------------------------- 3D polyline vertex

ZcDb3dPolylineVertex::ZcDb3dPolylineVertex(const ZcGePoint3d& position) : position_(position) {}

// Takes the position through position(), so a copy of an attached vertex gets the owner's current
// value. The copy itself is not attached to that polyline.
ZcDb3dPolylineVertex::ZcDb3dPolylineVertex(const ZcDb3dPolylineVertex& other)
    : ZcDbEntity(other), position_(other.position()) {}

// While a vertex is attached, its own position_ may be stale; the owner's array at index_ is what
// counts.
ZcGePoint3d ZcDb3dPolylineVertex::position() const {
  return polyline_ != nullptr ? polyline_->points_[index_] : position_;
}

// Gives the place to write to, matching what position() reads. For an attached vertex the
// reference points into the owner's vector and must not be kept across an append, which may move
// the elements.
ZcGePoint3d& ZcDb3dPolylineVertex::stored() {
  return polyline_ != nullptr ? polyline_->points_[index_] : position_;
}

Zcad::ErrorStatus ZcDb3dPolylineVertex::setPosition(const ZcGePoint3d& position) {
  return setField(stored(), position, position.isFinite());
}

Zcad::ErrorStatus ZcDb3dPolylineVertex::transformBy(const ZcGeMatrix3d& matrix) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  ZcGePoint3d p = matrix.apply(position());
  if (!p.isFinite()) return Zcad::eInvalidInput;
  stored() = p;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDb3dPolylineVertex::getGeomExtents(ZcDbExtents& extents) const {
  ZcGePoint3d p = position();
  extents.set(p, p);
  return Zcad::eOk;
}

// ---------------------------------------------------------------- 3D polyline

ZcDb3dPolyline::ZcDb3dPolyline(ZcDb::Poly3dType type, const ZcGePoint3dArray& vertices,
                               bool closed)
    : ZcDb3dPolyline(type, ZcGePoint3dArray(vertices), closed) {}

// Takes the items out of the given array instead of copying them. A constructor cannot return a
// status, so a non-finite point is recorded in invalid_ instead.
ZcDb3dPolyline::ZcDb3dPolyline(ZcDb::Poly3dType, ZcGePoint3dArray&& vertices, bool closed)
    : points_(vertices.takeItems()), closed_(closed) {
  for (const ZcGePoint3d& p : points_)
    if (!p.isFinite()) invalid_ = true;
}

// Copies positions, not vertex objects: the new polyline starts without slots and makes its own
// objects when they are needed.
ZcDb3dPolyline::ZcDb3dPolyline(const ZcDb3dPolyline& other)
    : ZcDbCurve(other), closed_(other.closed_), invalid_(other.invalid_) {
  points_.reserve(other.vertexCount());
  other.forEachVertexPosition([this](const ZcGePoint3d& p) { points_.push_back(p); });
}

ZcDb3dPolyline::~ZcDb3dPolyline() {
  // Vertex objects are deleted here while the polyline is new. Once it is in a database they are
  // handed to the store, and slots_ refers to them there. Null entries are harmless to delete.
  if (!isNewObject()) return;
  for (ZcDb3dPolylineVertex* v : vertices_) delete v;
}

// Adds the vertex at the same index in points_ and vertices_. With three points and no objects
// yet, vertices_ is first padded with three nulls so that the new vertex lands at index 3 in both.
void ZcDb3dPolyline::attach(ZcDb3dPolylineVertex* vertex) {
  if (vertices_.size() < points_.size()) vertices_.resize(points_.size(), nullptr);
  // Must be read before the push, while the size still equals the index of the new point.
  vertex->index_ = points_.size();
  points_.push_back(vertex->position_);
  vertex->polyline_ = this;
  vertices_.push_back(vertex);
}

bool ZcDb3dPolyline::erasedAt(std::size_t i) const {
  // Points without a slot have no id yet and so cannot have been erased; this makes the test valid
  // outside a database too.
  return i < slots_.size() && slots_[i]->erased;
}

std::size_t ZcDb3dPolyline::vertexCount() const {
  if (slots_.empty()) return points_.size();
  std::size_t n = 0;
  for (const ObjectSlot* s : slots_)
    if (!s->erased) ++n;
  return n;
}

// Brings the lazily made objects up to date: first an object for each point that lacks one, then,
// in a database, an id for each object that lacks one. It is const because reading through an
// iterator can trigger it, and repeated calls add nothing new.
void ZcDb3dPolyline::makeVertexObjects() const {
  auto* self = const_cast<ZcDb3dPolyline*>(this);
  vertices_.resize(points_.size(), nullptr);
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (vertices_[i] != nullptr) continue;
    auto* v = new ZcDb3dPolylineVertex(points_[i]);
    v->polyline_ = self;
    v->index_ = i;
    // The prototype holds the properties vertices should have, so an object made late looks like
    // one that existed from the start.
    if (prototype_) prototype_->copyPropertiesTo(*v);
    vertices_[i] = v;
  }
  if (database() == nullptr || slots_.size() == points_.size()) return;
  Store& store = database()->store();
  slots_.reserve(points_.size());
  // Continues where slots_ ends, which keeps slot i belonging to point i and the ids in vertex
  // order.
  for (std::size_t i = slots_.size(); i < points_.size(); ++i) {
    ZcDbObjectId id = store.Add(vertices_[i], objectId());
    vertices_[i]->close();
    slots_.push_back(id.slot());
  }
}

Zcad::ErrorStatus ZcDb3dPolyline::appendVertex(ZcDb3dPolylineVertex* vertex) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (vertex == nullptr) return Zcad::eNullObjectPointer;
  if (!vertex->position().isFinite()) return Zcad::eInvalidInput;
  // A vertex that already has an owner is refused; otherwise two polylines would both write to it
  // and could both delete it.
  if (!vertex->isNewObject() || vertex->polyline_ != nullptr) return Zcad::eAlreadyInDb;
  // In a database the new vertex gets an id at once, so the others are
  // given theirs first and the ids stay in vertex order.
  if (database() != nullptr) makeVertexObjects();
  // After the call above, slots_ is as long as points_, so adding one entry here and one slot
  // below keeps them in step. Outside a database slots_ stays empty.
  attach(vertex);
  if (database() != nullptr) {
    if (prototype_) prototype_->copyPropertiesTo(*vertex);
    ZcDbObjectId id = database()->store().Add(vertex, objectId());
    vertex->close();
    slots_.push_back(id.slot());
  }
  return Zcad::eOk;
}

// The vertices take the polyline's properties as they are when it joins the
// drawing; vertex objects that exist already get their ids now, the others
// when they are made.
void ZcDb3dPolyline::addVerticesToDatabase(ZcDbDatabase*) {
  prototype_ = std::make_unique<ZcDb3dPolylineVertex>();
  copyPropertiesTo(*prototype_);
  // Null entries stand for points that have no object yet; those get the prototype's properties
  // when they are made.
  for (ZcDb3dPolylineVertex* v : vertices_)
    if (v != nullptr) copyPropertiesTo(*v);
  // With no objects so far nothing is created here, so joining a database stays cheap until an
  // iterator or an append needs the vertices.
  if (!vertices_.empty()) makeVertexObjects();
}

void ZcDb3dPolyline::setVertexProperties(const std::function<void(ZcDbEntity&)>& set) {
  // The prototype is changed as well, or vertices made later would come out with the old
  // properties.
  if (prototype_) set(*prototype_);
  for (ZcDb3dPolylineVertex* v : vertices_)
    if (v != nullptr) set(*v);
}

// Ids exist only in a database, so elsewhere the iterator is empty even when there are points.
// Erased vertices are left out. The iterator is created with new and handed to the caller.
ZcDbObjectIterator* ZcDb3dPolyline::vertexIterator() const {
  std::vector<ZcDbObjectId> ids;
  if (database() != nullptr) {
    makeVertexObjects();
    ids.reserve(slots_.size());
    for (ObjectSlot* s : slots_)
      if (!s->erased) ids.push_back(ZcDbObjectId(s));
  }
  return new ZcDbObjectIterator(std::move(ids));
}

Zcad::ErrorStatus ZcDb3dPolyline::setClosed(bool closed) {
  return setField(closed_, closed);
}

std::vector<ZcGePoint3d> ZcDb3dPolyline::vertexPositions() const {
  // Without slots nothing can be erased, so the stored points are already the answer.
  if (slots_.empty()) return points_;
  std::vector<ZcGePoint3d> out;
  out.reserve(vertexCount());
  forEachVertexPosition([&out](const ZcGePoint3d& p) { out.push_back(p); });
  return out;
}

Zcad::ErrorStatus ZcDb3dPolyline::getStartPoint(ZcGePoint3d& point) const {
  // Index 0 may belong to an erased vertex, so the start is the first one still present.
  for (std::size_t i = 0; i < points_.size(); ++i)
    if (!erasedAt(i)) {
      point = points_[i];
      return Zcad::eOk;
    }
  return Zcad::eDegenerateGeometry;
}

Zcad::ErrorStatus ZcDb3dPolyline::getEndPoint(ZcGePoint3d& point) const {
  if (closed_) return getStartPoint(point);
  // Counts down with an unsigned index: the test comes before the decrement, so the body sees size
  // - 1 down to 0 and the loop ends without wrapping.
  for (std::size_t i = points_.size(); i-- > 0;)
    if (!erasedAt(i)) {
      point = points_[i];
      return Zcad::eOk;
    }
  return Zcad::eDegenerateGeometry;
}

void ZcDb3dPolyline::getPathPieces(std::vector<PathPiece>& pieces) const {
  // Works on the remaining vertices, so erasing a middle one joins its neighbours with a straight
  // piece.
  std::vector<ZcGePoint3d> v = vertexPositions();
  std::size_t n = v.size();
  std::size_t segments = n < 2 ? 0 : (closed_ ? n : n - 1);
  pieces.reserve(pieces.size() + segments);
  for (std::size_t i = 0; i < segments; ++i) {
    PathPiece p;
    p.start = v[i];
    p.end = v[(i + 1) % n];
    pieces.push_back(p);
  }
}

Zcad::ErrorStatus ZcDb3dPolyline::getClosestPointTo(const ZcGePoint3d& given, ZcGePoint3d& onCurve,
                                                    bool extend) const {
  std::vector<ZcGePoint3d> v = vertexPositions();
  if (v.empty()) return Zcad::eDegenerateGeometry;
  // One remaining vertex gives no pieces, so it is itself the answer and the loop below does not
  // run.
  onCurve = v.front();
  std::vector<PathPiece> path;
  getPathPieces(path);
  double best = std::numeric_limits<double>::infinity();
  const double inf = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < path.size(); ++i) {
    ZcGeVector3d d = path[i].end - path[i].start;
    double len2 = d.dotProduct(d);
    // t is the foot of the perpendicular as a fraction of the segment. From (0,0,0) to (10,0,0),
    // the point (13,4,0) gives 130 / 100 = 1.3, cut to 1 and so to the end point; when that end
    // may be extended, the result is (13,0,0). A segment of zero length uses its start and avoids
    // a division by zero.
    double t = len2 > 0 ? (given - path[i].start).dotProduct(d) / len2 : 0.0;
    // An infinite bound lifts the limit at a free end: the start of the first segment and the end
    // of the last, and just for an open polyline.
    double lo = extend && !closed_ && i == 0 ? -inf : 0.0;
    double hi = extend && !closed_ && i + 1 == path.size() ? inf : 1.0;
    ZcGePoint3d c = path[i].start + d * std::clamp(t, lo, hi);
    if (c.distanceTo(given) < best) {
      best = c.distanceTo(given);
      onCurve = c;
    }
  }
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDb3dPolyline::getArea(double& area) const {
  return ZcDbCurve::getArea(area);
}

Zcad::ErrorStatus ZcDb3dPolyline::transformBy(const ZcGeMatrix3d& matrix) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  // The vertices belong to the polyline open for write, so they change with
  // it (an erased one too, as it keeps its place); nothing changes when a
  // vertex that is not erased would leave the finite range. The first pass
  // only checks, so that no copy of the points is needed.
  for (std::size_t i = 0; i < points_.size(); ++i)
    if (!erasedAt(i) && !matrix.apply(points_[i]).isFinite()) return Zcad::eInvalidInput;
  for (ZcGePoint3d& p : points_) {
    const ZcGePoint3d moved = matrix.apply(p);
    // After the first pass only an erased point can fail this test; it keeps its old value, so no
    // non-finite position is stored.
    if (moved.isFinite()) p = moved;
  }
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDb3dPolyline::getGeomExtents(ZcDbExtents& extents) const {
  ZcDbExtents box;
  for (std::size_t i = 0; i < points_.size(); ++i)
    if (!erasedAt(i)) box.addPoint(points_[i]);
  // The box stays empty when there are no points or all are erased; the caller's extents are then
  // left untouched.
  if (box.isEmpty()) return Zcad::eInvalidExtents;
  extents = box;
  return Zcad::eOk;
}
