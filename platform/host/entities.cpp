#include "platform/host/entities.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/host/curve_math.h"
#include "platform/host/host_state.h"
#include "platform/host/mtext_format.h"
#include "platform/host/store.h"
#include "platform/host/unique_points.h"

using namespace zchost::detail;

ZCRX_DEFINE_MEMBERS(ZcDbEntity, ZcDbObject, "")
ZCRX_DEFINE_MEMBERS(ZcDbCurve, ZcDbEntity, "")
ZCRX_DEFINE_MEMBERS(ZcDbLine, ZcDbCurve, "LINE")
ZCRX_DEFINE_MEMBERS(ZcDbArc, ZcDbCurve, "ARC")
ZCRX_DEFINE_MEMBERS(ZcDbCircle, ZcDbCurve, "CIRCLE")
ZCRX_DEFINE_MEMBERS(ZcDbPoint, ZcDbEntity, "POINT")
ZCRX_DEFINE_MEMBERS(ZcDbMText, ZcDbEntity, "MTEXT")
ZCRX_DEFINE_MEMBERS(ZcDbLeader, ZcDbCurve, "LEADER")

namespace {

bool Finite(double v) {
  return std::isfinite(v);
}

// An entity that is not yet in a database resolves its layer and linetype names against the
// working database.
ZcDbDatabase* DatabaseOf(const ZcDbObject* o) {
  return o->database() != nullptr ? o->database() : WorkingDb();
}

// Drops z: the planar functions see only the XY projection, and callers restore the height
// themselves, through ZOnPiece or FromPiece.
Piece ToPiece(const ZcDbEntity::PathPiece& p) {
  if (p.closedCircle) return CirclePiece(p.center.convert2d(), p.radius);
  return BulgePiece(p.start.convert2d(), p.end.convert2d(), p.bulge);
}

// Gives the whole piece one height, which suits arcs and circles because they lie in a plane of
// constant z.
ZcDbEntity::PathPiece FromPiece(const Piece& p, double z) {
  ZcDbEntity::PathPiece out;
  out.start = {p.a.x, p.a.y, z};
  out.end = {p.b.x, p.b.y, z};
  out.bulge = p.bulge;
  out.closedCircle = p.fullCircle;
  out.center = {p.center.x, p.center.y, z};
  out.radius = p.radius;
  return out;
}

// z of a point found on a piece: interpolated along a straight piece.
double ZOnPiece(const ZcDbEntity::PathPiece& p, const ZcGePoint2d& q) {
  // Curved pieces are level, so their start height holds everywhere. On a sloped straight piece
  // from (0,0,0) to (4,0,10), a hit at x = 1 gives t = 4/16 = 0.25 and z = 2.5. t is not clamped,
  // so a hit on an extended end continues the slope.
  if (p.closedCircle || p.bulge != 0.0 || p.start.z == p.end.z) return p.start.z;
  ZcGeVector2d d = p.end.convert2d() - p.start.convert2d();
  double len2 = d.dotProduct(d);
  if (len2 == 0) return p.start.z;
  double t = (q - p.start.convert2d()).dotProduct(d) / len2;
  return p.start.z + t * (p.end.z - p.start.z);
}

// A box that holds every point Intersect can report on a piece, with room
// for its tolerances (a near-tangent line meets a circle up to about 1e-6 of
// its radius away). An extended straight piece has no box; it is kept as its
// carrier line (a point and a unit normal). Pieces whose boxes do not meet,
// or whose box lies wholly on one side of the other's line, cannot meet, so
// the exact test is skipped for them.
struct PieceBox {
  // The limits are read only while unbounded is false, and point and normal only while line is
  // true.
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool unbounded = false;
  bool line = false;  // unbounded and the carrier below is known
  ZcGePoint2d point;
  ZcGeVector2d normal;

  bool Meets(const PieceBox& o) const {
    // Two carrier lines are left to the exact test; there is no box to compare.
    if (unbounded && o.unbounded) return true;
    // An unbounded piece with no known carrier can never be ruled out, so it counts as meeting
    // everything.
    if (unbounded) return !line || o.SideOf(*this) == 0;
    if (o.unbounded) return !o.line || SideOf(o) == 0;
    return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
  }
  // +1 or -1 when this bounded box lies wholly on one side of the line `l`,
  // 0 when the line may touch it.
  int SideOf(const PieceBox& l) const {
    // The tolerance grows with the coordinates because rounding in the products below grows with
    // them; far from the origin a fixed one would let a touching line count as missed.
    double tol = 1e-9 * (std::fabs(l.point.x) + std::fabs(l.point.y) + std::fabs(minX) +
                         std::fabs(minY) + std::fabs(maxX) + std::fabs(maxY));
    int above = 0, below = 0;
    for (double x : {minX, maxX})
      for (double y : {minY, maxY}) {
        // The normal has unit length, so this is a signed distance and can be compared with tol
        // directly.
        double side = l.normal.x * (x - l.point.x) + l.normal.y * (y - l.point.y);
        if (side > tol) ++above;
        if (side < -tol) ++below;
      }
    // Only all four corners strictly beyond the tolerance on the same side rule a meeting out. One
    // corner within tol of the line is enough to return 0.
    return above == 4 ? 1 : below == 4 ? -1 : 0;
  }
};

// Builds the box with its margin. It may be too large but must not be too small, since a box that
// misses part of a piece would make intersectWith drop real hits.
PieceBox BoxOf(const Piece& p) {
  PieceBox box;
  if (IsArc(p)) {
    ZcGePoint2d c;
    double r;
    if (p.fullCircle) {
      c = p.center;
      r = p.radius;
    } else {
      double s, w;
      // Only the centre and radius are used. The box takes in the whole circle rather than the
      // swept part, so it also holds for an arc extended at its ends.
      ArcData(p, c, r, s, w);
    }
    box.minX = c.x - r;
    box.minY = c.y - r;
    box.maxX = c.x + r;
    box.maxY = c.y + r;
  } else if (p.extendStart || p.extendEnd) {
    box.unbounded = true;
    ZcGeVector2d d = p.b - p.a;
    double len = d.length();
    // A piece without a usable length has no direction. It stays unbounded with line false, and
    // Meets then lets it through to the exact test.
    if (len > 0 && std::isfinite(len)) {
      box.line = true;
      box.point = p.a;
      // The direction turned a quarter to the left and divided by its length. For a piece along
      // +X, d = (5, 0) gives the normal (0, 1).
      box.normal = ZcGeVector2d(-d.y / len, d.x / len);
    }
    return box;
  } else {
    box.minX = std::min(p.a.x, p.b.x);
    box.minY = std::min(p.a.y, p.b.y);
    box.maxX = std::max(p.a.x, p.b.x);
    box.maxY = std::max(p.a.y, p.b.y);
  }
  double scale = std::max(
      {std::fabs(box.minX), std::fabs(box.minY), std::fabs(box.maxX), std::fabs(box.maxY)});
  // A fixed part for tiny pieces, a part relative to the piece's size and one for rounding at
  // large coordinates. A box of 100 by 50 near the origin grows by about 1e-5 * 150 = 0.0015 on
  // each side.
  double margin = 1e-8 + 1e-5 * ((box.maxX - box.minX) + (box.maxY - box.minY)) + 1e-12 * scale;
  // Overflowed or non-finite coordinates make box comparisons meaningless, so the piece is marked
  // unbounded and is never skipped.
  if (!std::isfinite(margin)) {
    box.unbounded = true;
    return box;
  }
  box.minX -= margin;
  box.minY -= margin;
  box.maxX += margin;
  box.maxY += margin;
  return box;
}

// The pieces of an entity as planar pieces, with the ends of an open curve
// marked for extension when asked.
std::vector<Piece> PlanarPieces(const ZcDbEntity* e, const std::vector<ZcDbEntity::PathPiece>& path,
                                bool extend) {
  std::vector<Piece> pieces;
  pieces.reserve(path.size());
  for (const auto& p : path) pieces.push_back(ToPiece(p));
  const ZcDbCurve* curve = ZcDbCurve::cast(e);
  // A closed curve has no free ends, and entities that are not curves are not extended. A path of
  // one piece gets both marks on that piece.
  if (extend && curve != nullptr && !curve->isClosed() && !pieces.empty()) {
    pieces.front().extendStart = true;
    pieces.back().extendEnd = true;
  }
  return pieces;
}

}  // namespace

// ---------------------------------------------------------------- entity

// A 3D polyline's property setters reach its vertices, which carry display
// properties of their own (as a real host's setters do by default).
void ZcDbEntity::alsoOnSubEntities(const std::function<void(ZcDbEntity&)>& set) {
  // No class derives from the 3D polyline, so the class itself is compared:
  // every setter of every entity passes here.
  if (isA() == ZcDb3dPolyline::desc()) static_cast<ZcDb3dPolyline*>(this)->setVertexProperties(set);
}

// The entity keeps the layer's name, not its id, so the id is looked up again on each call.
ZcDbObjectId ZcDbEntity::layerId() const {
  ZcDbDatabase* db = DatabaseOf(this);
  return FindRecord(db->layerTableId(), layer_);
}

// Stores the name as the record spells it, not as the caller typed it. An unknown name returns
// before layer_ or any sub-entity is touched.
Zcad::ErrorStatus ZcDbEntity::setLayer(const std::string& name) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  ZcDbObjectId id = FindRecord(DatabaseOf(this)->layerTableId(), name);
  if (id.isNull()) return Zcad::eKeyNotFound;
  layer_ = RecordName(id);
  alsoOnSubEntities([this](ZcDbEntity& e) { e.layer_ = layer_; });
  return Zcad::eOk;
}

// The id must refer to a layer record, not just to any live object. Only the record's name is
// kept, and layerId() later resolves that name in this entity's database.
Zcad::ErrorStatus ZcDbEntity::setLayer(const ZcDbObjectId& layerId) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (!layerId.isValid() || PeekAs<ZcDbLayerTableRecord>(layerId) == nullptr)
    return Zcad::eInvalidLayer;
  layer_ = RecordName(layerId);
  alsoOnSubEntities([this](ZcDbEntity& e) { e.layer_ = layer_; });
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbEntity::setColor(const ZcCmColor& color) {
  // Sub-entities are updated only after this entity has accepted the value, so a refusal does not
  // leave the two out of step.
  if (Zcad::ErrorStatus es = setField(color_, color); es != Zcad::eOk) return es;
  alsoOnSubEntities([this](ZcDbEntity& e) { e.color_ = color_; });
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbEntity::setColorIndex(std::uint16_t index) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  // The index is tried on a temporary colour first, so one out of range leaves color_ unchanged.
  ZcCmColor c;
  if (!c.setColorIndex(index)) return Zcad::eOutOfRange;
  color_ = c;
  alsoOnSubEntities([this](ZcDbEntity& e) { e.color_ = color_; });
  return Zcad::eOk;
}

// Looked up by name on each call, as layerId() does.
ZcDbObjectId ZcDbEntity::linetypeId() const {
  return FindRecord(DatabaseOf(this)->linetypeTableId(), linetype_);
}

Zcad::ErrorStatus ZcDbEntity::setLinetype(const std::string& name) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  ZcDbObjectId id = FindRecord(DatabaseOf(this)->linetypeTableId(), name);
  if (id.isNull()) return Zcad::eUndefinedLineType;
  linetype_ = RecordName(id);
  alsoOnSubEntities([this](ZcDbEntity& e) { e.linetype_ = linetype_; });
  return Zcad::eOk;
}

// Same rule as for layers: the id must be that of a linetype record, and its name is what gets
// stored.
Zcad::ErrorStatus ZcDbEntity::setLinetype(const ZcDbObjectId& linetypeId) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (!linetypeId.isValid() || PeekAs<ZcDbLinetypeTableRecord>(linetypeId) == nullptr)
    return Zcad::eUndefinedLineType;
  linetype_ = RecordName(linetypeId);
  alsoOnSubEntities([this](ZcDbEntity& e) { e.linetype_ = linetype_; });
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbEntity::setLinetypeScale(double scale) {
  // Zero, negative and non-finite scales are refused.
  if (Zcad::ErrorStatus es = setField(linetypeScale_, scale, Finite(scale) && scale > 0);
      es != Zcad::eOk)
    return es;
  alsoOnSubEntities([this](ZcDbEntity& e) { e.linetypeScale_ = linetypeScale_; });
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbEntity::setLineWeight(ZcDb::LineWeight weight) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  // Both end values of the range are accepted.
  if (weight < ZcDb::kLnWtByLwDefault || weight > ZcDb::kLnWt211) return Zcad::eOutOfRange;
  lineWeight_ = weight;
  alsoOnSubEntities([this](ZcDbEntity& e) { e.lineWeight_ = lineWeight_; });
  return Zcad::eOk;
}

// Takes the current drawing settings, from db when given and otherwise from the entity's own or
// the working database. The method returns no status, so an entity not open for writing is left
// alone silently.
void ZcDbEntity::setDatabaseDefaults(ZcDbDatabase* db) {
  if (assertWriteEnabled() != Zcad::eOk) return;
  if (db == nullptr) db = DatabaseOf(this);
  const SysVars& vars = db->store().vars();
  ZcDbObjectId layer = FindRecord(db->layerTableId(), vars.Text("CLAYER"));
  // A current layer that no longer resolves falls back to layer "0". The linetype falls back to
  // "ByLayer" and an unusable scale to 1.0 in the same way, so the entity does not end up with
  // settings its own setters would refuse.
  layer_ = layer.isNull() ? "0" : RecordName(layer);
  ZcDbObjectId ltype = FindRecord(db->linetypeTableId(), vars.Text("CELTYPE"));
  linetype_ = ltype.isNull() ? "ByLayer" : RecordName(ltype);
  color_ = db->cecolor();
  double ltscale = vars.Real("CELTSCALE");
  linetypeScale_ = Finite(ltscale) && ltscale > 0 ? ltscale : 1.0;
  lineWeight_ = static_cast<ZcDb::LineWeight>(vars.Short("CELWEIGHT"));
  // A hatch also takes the drawing's pattern scale, so that patterns keep a
  // sensible density in drawings of small or large units.
  if (ZcDbHatch* hatch = ZcDbHatch::cast(this)) {
    double scale = vars.Real("HPSCALE");
    if (Finite(scale) && scale > 0) hatch->setPatternScale(scale);
  }
}

// Writes the target's fields directly, with no write check and without passing the values to its
// sub-entities, so the caller must hold the target open for writing.
void ZcDbEntity::copyPropertiesTo(ZcDbEntity& target) const {
  target.layer_ = layer_;
  target.color_ = color_;
  target.linetype_ = linetype_;
  target.linetypeScale_ = linetypeScale_;
  target.lineWeight_ = lineWeight_;
}

// An entity that does not override this has no pieces: intersectWith() then answers eNotApplicable
// and the base distanceTo2d() infinity.
void ZcDbEntity::getPathPieces(std::vector<PathPiece>&) const {}

// Measures in the XY projection, ignoring all heights. With no pieces the result stays infinite,
// so such an entity loses every comparison for the nearest one.
double ZcDbEntity::distanceTo2d(const ZcGePoint3d& point) const {
  std::vector<PathPiece> path;
  getPathPieces(path);
  double best = std::numeric_limits<double>::infinity();
  ZcGePoint2d q = point.convert2d();
  for (const PathPiece& p : path) best = std::min(best, ClosestPoint(ToPiece(p), q).distanceTo(q));
  return best;
}

// Finds where the two entities cross in the XY projection; they need not meet in space. Each
// reported point takes its height from this entity, so swapping the two can change z. Finding
// nothing is still eOk.
Zcad::ErrorStatus ZcDbEntity::intersectWith(const ZcDbEntity* other, ZcDb::Intersect mode,
                                            ZcGePoint3dArray& points, std::intptr_t,
                                            std::intptr_t) const {
  if (other == nullptr) return Zcad::eNullEntityPointer;
  std::vector<PathPiece> mine, theirs;
  getPathPieces(mine);
  other->getPathPieces(theirs);
  if (mine.empty() || theirs.empty()) return Zcad::eNotApplicable;
  // A crossing at a vertex can be found on both pieces that share it, so hits go through
  // UniquePoints and not straight into the array.
  UniquePoints found(points, 1e-9);
  // A point meets whatever passes through it.
  if (const ZcDbPoint* p = ZcDbPoint::cast(this)) {
    if (other->distanceTo2d(p->position()) <= 1e-9) found.Add(p->position());
    return Zcad::eOk;
  }
  if (const ZcDbPoint* p = ZcDbPoint::cast(other)) {
    if (distanceTo2d(p->position()) <= 1e-9) {
      ZcGePoint3d at = p->position();
      // The height comes from this entity here too, although the position is that of the other
      // one. The first piece's start is used for the whole entity.
      at.z = mine.front().start.z;
      found.Add(at);
    }
    return Zcad::eOk;
  }
  // "Arg" is the entity passed in as other.
  bool extendThis = mode == ZcDb::kExtendThis || mode == ZcDb::kExtendBoth;
  bool extendOther = mode == ZcDb::kExtendArg || mode == ZcDb::kExtendBoth;
  // The other entity's pieces and boxes are built once, up front, because the loop below walks
  // them again for every piece of this entity.
  std::vector<Piece> b = PlanarPieces(other, theirs, extendOther);
  std::vector<PieceBox> boxes;
  boxes.reserve(b.size());
  for (const Piece& q : b) boxes.push_back(BoxOf(q));
  // This entity's pieces are made one at a time (as PlanarPieces makes
  // them), so that a long polyline is not held twice.
  const ZcDbCurve* curve = ZcDbCurve::cast(this);
  const bool extendEnds = extendThis && curve != nullptr && !curve->isClosed();
  std::vector<ZcGePoint2d> hits;
  for (std::size_t i = 0; i < mine.size(); ++i) {
    Piece piece = ToPiece(mine[i]);
    // The first and last piece carry the free ends. With a single piece both tests hold and it is
    // extended both ways.
    if (extendEnds && i == 0) piece.extendStart = true;
    if (extendEnds && i + 1 == mine.size()) piece.extendEnd = true;
    PieceBox mineBox = BoxOf(piece);
    for (std::size_t j = 0; j < b.size(); ++j) {
      // For two long polylines nearly all pairs are far apart, and this cheap test avoids the
      // exact intersection for them.
      if (!mineBox.Meets(boxes[j])) continue;
      hits.clear();
      Intersect(piece, b[j], hits);
      // The height is read from the original piece mine[i], since the planar piece has already
      // lost it.
      for (const ZcGePoint2d& h : hits) found.Add({h.x, h.y, ZOnPiece(mine[i], h)});
    }
  }
  return Zcad::eOk;
}

// ---------------------------------------------------------------- curve

Zcad::ErrorStatus ZcDbCurve::getArea(double& area) const {
  std::vector<PathPiece> path;
  getPathPieces(path);
  std::vector<Piece> chain;
  for (const PathPiece& p : path) chain.push_back(ToPiece(p));
  // An open curve is closed with a straight chord from its end to its start. The path (0,0),
  // (4,0), (4,3) gains the piece back to (0,0) and has area 6. The ends are compared exactly, so
  // even a tiny gap gets a chord. A full circle is closed already and gets none.
  if (!chain.empty() && !chain.front().fullCircle &&
      !chain.back().b.isEqualTo(chain.front().a, 0.0))
    chain.push_back(LinePiece(chain.back().b, chain.front().a));
  // The chain's area is signed by its direction; callers get the size alone.
  area = std::fabs(ChainArea(chain));
  return Zcad::eOk;
}

namespace zchost::detail {

bool IsFiniteMatrix(const ZcGeMatrix3d& m) {
  for (const auto& row : m.entry)
    for (double v : row)
      if (!std::isfinite(v)) return false;
  return true;
}

// True when the images of the X and Y axes stay level, so that shapes in the XY plane remain
// level. The limit is relative to the longer image, which keeps the answer independent of the
// matrix's scale. A matrix that collapses both axes fails.
bool KeepsPlane(const ZcGeMatrix3d& m) {
  ZcGeVector3d x = m.apply(ZcGeVector3d::kXAxis), y = m.apply(ZcGeVector3d::kYAxis);
  double s = std::max(x.length(), y.length());
  return s > 0 && std::fabs(x.z) <= 1e-12 * s && std::fabs(y.z) <= 1e-12 * s;
}

// Reduces a matrix that keeps the XY plane level to a turn, a scale and a mirror flag. Angle and
// scale come from the image of the X axis. A quarter turn with scale 2 sends X to (0,2) and Y to
// (-2,0): the angle is pi/2, the scale 2, and the cross product is 4, so there is no mirror. The
// outputs are meaningful only with eOk.
Zcad::ErrorStatus PlanarTransform(const ZcGeMatrix3d& m, double& angle, double& scale,
                                  bool& mirror) {
  if (!IsFiniteMatrix(m)) return Zcad::eInvalidInput;
  if (!KeepsPlane(m)) return Zcad::eNotApplicable;
  ZcGeVector3d x = m.apply(ZcGeVector3d::kXAxis), y = m.apply(ZcGeVector3d::kYAxis);
  angle = std::atan2(x.y, x.x);
  scale = std::hypot(x.x, x.y);
  // A negative cross product means that Y's image lies to the right of X's, so orientation is
  // reversed.
  mirror = x.x * y.y - x.y * y.x < 0;
  return scale > 0 && std::isfinite(scale) ? Zcad::eOk : Zcad::eInvalidInput;
}

// Accepts only normals along the Z axis, of any finite length, and reduces them to +1 or -1: (0,
// 0, -5) gives -1. On false z is left untouched.
bool NormalZ(const ZcGeVector3d& normal, double& z) {
  double length = normal.length();
  if (!std::isfinite(length) || !(length > 0) || std::fabs(normal.x) > 1e-12 * length ||
      std::fabs(normal.y) > 1e-12 * length) {
    return false;
  }
  z = normal.z > 0 ? 1.0 : -1.0;
  return true;
}

// Keeps only the sign of the transformed normal. A matrix that flattens z gives 0, which has no
// side, so the old direction is kept.
double TransformedNormalZ(const ZcGeMatrix3d& m, double z) {
  double turned = m.apply(ZcGeVector3d(0.0, 0.0, z)).z;
  return turned < 0 ? -1.0 : turned > 0 ? 1.0 : z;
}

ZcDbExtents BoxExtents(const ZcGePoint3d corners[4]) {
  ZcDbExtents box;
  for (int i = 0; i < 4; ++i) box.addPoint(corners[i]);
  return box;
}

void BoxPieces(const ZcGePoint3d corners[4], std::vector<ZcDbEntity::PathPiece>& pieces) {
  for (int i = 0; i < 4; ++i) {
    ZcDbEntity::PathPiece p;
    p.start = corners[i];
    p.end = corners[(i + 1) % 4];
    pieces.push_back(p);
  }
}

bool InBox(const ZcGePoint3d corners[4], const ZcGePoint3d& point) {
  ZcGeVector2d u = corners[1].convert2d() - corners[0].convert2d();
  ZcGeVector2d v = corners[3].convert2d() - corners[0].convert2d();
  ZcGeVector2d q = point.convert2d() - corners[0].convert2d();
  double lu = u.dotProduct(u), lv = v.dotProduct(v);
  double a = lu > 0 ? q.dotProduct(u) / lu : 0.0, b = lv > 0 ? q.dotProduct(v) / lv : 0.0;
  return a >= 0 && a <= 1 && b >= 0 && b <= 1;
}

}  // namespace zchost::detail

// ---------------------------------------------------------------- line

ZcDbLine::ZcDbLine(const ZcGePoint3d& start, const ZcGePoint3d& end) {
  if (start.isFinite() && end.isFinite()) {
    start_ = start;
    end_ = end;
  } else {
    // The end points keep their default values; the flag is the only sign that the input was
    // refused.
    invalid_ = true;
  }
}

Zcad::ErrorStatus ZcDbLine::setStartPoint(const ZcGePoint3d& point) {
  return setField(start_, point, point.isFinite());
}

Zcad::ErrorStatus ZcDbLine::setEndPoint(const ZcGePoint3d& point) {
  return setField(end_, point, point.isFinite());
}

Zcad::ErrorStatus ZcDbLine::getStartPoint(ZcGePoint3d& point) const {
  point = start_;
  return Zcad::eOk;
}
Zcad::ErrorStatus ZcDbLine::getEndPoint(ZcGePoint3d& point) const {
  point = end_;
  return Zcad::eOk;
}

// Projects in 3D, unlike the arc and circle versions. For a line from (0,0,0) to (10,0,0) and the
// point (12,5,0), t = 120/100 = 1.2: the answer is (12,0,0) when extending, and otherwise t is
// clamped to 1 and gives (10,0,0).
Zcad::ErrorStatus ZcDbLine::getClosestPointTo(const ZcGePoint3d& given, ZcGePoint3d& onCurve,
                                              bool extend) const {
  ZcGeVector3d d = end_ - start_;
  double len2 = d.dotProduct(d);
  // A line of zero length has no direction to project on, and the division below would fail; its
  // one point is the answer.
  if (len2 == 0) {
    onCurve = start_;
    return Zcad::eOk;
  }
  double t = (given - start_).dotProduct(d) / len2;
  if (!extend) t = std::clamp(t, 0.0, 1.0);
  onCurve = start_ + d * t;
  return Zcad::eOk;
}

// Both ends are computed and checked before either is stored. A line stays a line under any finite
// matrix, so there is no need for PlanarTransform here.
Zcad::ErrorStatus ZcDbLine::transformBy(const ZcGeMatrix3d& matrix) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  ZcGePoint3d a = matrix.apply(start_), b = matrix.apply(end_);
  if (!a.isFinite() || !b.isFinite()) return Zcad::eInvalidInput;
  start_ = a;
  end_ = b;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbLine::getGeomExtents(ZcDbExtents& extents) const {
  extents.set(start_, end_);
  return Zcad::eOk;
}

void ZcDbLine::getPathPieces(std::vector<PathPiece>& pieces) const {
  PathPiece p;
  p.start = start_;
  p.end = end_;
  pieces.push_back(p);
}

// ---------------------------------------------------------------- arc

ZcDbArc::ZcDbArc(const ZcGePoint3d& center, double radius, double startAngle, double endAngle) {
  if (center.isFinite() && Finite(radius) && radius > 0 && Finite(startAngle) && Finite(endAngle)) {
    center_ = center;
    radius_ = radius;
    // Angles are stored normalized, whichever way they are set; the setters below do the same.
    startAngle_ = NormalizeAngle(startAngle);
    endAngle_ = NormalizeAngle(endAngle);
  } else {
    invalid_ = true;
  }
}

Zcad::ErrorStatus ZcDbArc::setCenter(const ZcGePoint3d& center) {
  return setField(center_, center, center.isFinite());
}
Zcad::ErrorStatus ZcDbArc::setRadius(double radius) {
  return setField(radius_, radius, Finite(radius) && radius > 0);
}
Zcad::ErrorStatus ZcDbArc::setStartAngle(double angle) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (!Finite(angle)) return Zcad::eInvalidInput;
  startAngle_ = NormalizeAngle(angle);
  return Zcad::eOk;
}
Zcad::ErrorStatus ZcDbArc::setEndAngle(double angle) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (!Finite(angle)) return Zcad::eInvalidInput;
  endAngle_ = NormalizeAngle(angle);
  return Zcad::eOk;
}

// The angle swept from start to end. From 350 to 10 degrees the difference of -340 normalizes to
// 20. Equal angles mean a full turn, not an empty arc.
double ZcDbArc::sweep() const {
  double s = NormalizeAngle(endAngle_ - startAngle_);
  return s == 0 ? 2 * kPi : s;
}

Zcad::ErrorStatus ZcDbArc::getStartPoint(ZcGePoint3d& point) const {
  ZcGePoint2d p = OnCircle(center_.convert2d(), radius_, startAngle_);
  point = {p.x, p.y, center_.z};
  return Zcad::eOk;
}
Zcad::ErrorStatus ZcDbArc::getEndPoint(ZcGePoint3d& point) const {
  ZcGePoint2d p = OnCircle(center_.convert2d(), radius_, endAngle_);
  point = {p.x, p.y, center_.z};
  return Zcad::eOk;
}

// Works in the arc's own plane: the height of the given point is ignored and the result lies at
// the centre's height.
Zcad::ErrorStatus ZcDbArc::getClosestPointTo(const ZcGePoint3d& given, ZcGePoint3d& onCurve,
                                             bool extend) const {
  Piece p = ArcPiece(center_.convert2d(), radius_, startAngle_, endAngle_);
  // Extending frees both ends, so the nearest point may lie on the rest of the circle.
  p.extendStart = p.extendEnd = extend;
  ZcGePoint2d c = ClosestPoint(p, given.convert2d());
  onCurve = {c.x, c.y, center_.z};
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbArc::getArea(double& area) const {
  double s = sweep();
  // The area between the arc and its chord, matching how ZcDbCurve::getArea closes an open curve.
  // A half circle of radius 2 has s = pi and gives 2 * pi, about 6.28; a full turn gives pi * r *
  // r.
  area = radius_ * radius_ / 2 * (s - std::sin(s));
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbArc::transformBy(const ZcGeMatrix3d& matrix) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  double angle, scale;
  bool mirror;
  // A tilted arc cannot be held by a centre, a radius and two angles, so such matrices are
  // refused.
  if (Zcad::ErrorStatus es = PlanarTransform(matrix, angle, scale, mirror); es != Zcad::eOk)
    return es;
  ZcGePoint3d c = matrix.apply(center_);
  if (!c.isFinite()) return Zcad::eInvalidInput;
  double s = startAngle_, e = endAngle_;
  // A mirror sends direction a to angle - a. Mirroring across the Y axis has angle = 180 degrees,
  // so an arc from 0 to 90 becomes one from 90 to 180. Without the swap the arc would cover the
  // complementary part of the circle.
  if (mirror) {
    // A mirrored arc runs the other way: its new start is the old end.
    double ns = angle - e, ne = angle - s;
    s = ns;
    e = ne;
  } else {
    s += angle;
    e += angle;
  }
  // Everything that can fail is behind us, so the fields can change together.
  center_ = c;
  radius_ *= scale;
  startAngle_ = NormalizeAngle(s);
  endAngle_ = NormalizeAngle(e);
  normalZ_ = TransformedNormalZ(matrix, normalZ_);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbArc::setNormal(const ZcGeVector3d& normal) {
  double z = 0;
  // The order in which arguments are evaluated is not fixed, so each one calls NormalZ itself.
  // Within the conditional, the call is sure to fill z before z is read.
  return setField(normalZ_, NormalZ(normal, z) ? z : normalZ_, NormalZ(normal, z));
}

Zcad::ErrorStatus ZcDbArc::getGeomExtents(ZcDbExtents& extents) const {
  // Built in a local box so that the caller's extents are replaced and not enlarged.
  ZcDbExtents box;
  AddPieceExtents(ArcPiece(center_.convert2d(), radius_, startAngle_, endAngle_), center_.z, box);
  extents = box;
  return Zcad::eOk;
}

void ZcDbArc::getPathPieces(std::vector<PathPiece>& pieces) const {
  pieces.push_back(
      FromPiece(ArcPiece(center_.convert2d(), radius_, startAngle_, endAngle_), center_.z));
}

// ---------------------------------------------------------------- circle

ZcDbCircle::ZcDbCircle(const ZcGePoint3d& center, const ZcGeVector3d&, double radius) {
  if (center.isFinite() && Finite(radius) && radius > 0) {
    center_ = center;
    radius_ = radius;
  } else {
    invalid_ = true;
  }
}

Zcad::ErrorStatus ZcDbCircle::setCenter(const ZcGePoint3d& center) {
  return setField(center_, center, center.isFinite());
}
Zcad::ErrorStatus ZcDbCircle::setRadius(double radius) {
  return setField(radius_, radius, Finite(radius) && radius > 0);
}

// A circle starts and ends at angle 0, the point furthest along +X.
Zcad::ErrorStatus ZcDbCircle::getStartPoint(ZcGePoint3d& point) const {
  point = {center_.x + radius_, center_.y, center_.z};
  return Zcad::eOk;
}
Zcad::ErrorStatus ZcDbCircle::getEndPoint(ZcGePoint3d& point) const {
  return getStartPoint(point);
}

// The extend flag has no meaning here, as a circle has no ends to extend.
Zcad::ErrorStatus ZcDbCircle::getClosestPointTo(const ZcGePoint3d& given, ZcGePoint3d& onCurve,
                                                bool) const {
  ZcGePoint2d c = ClosestPoint(CirclePiece(center_.convert2d(), radius_), given.convert2d());
  onCurve = {c.x, c.y, center_.z};
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbCircle::getArea(double& area) const {
  area = kPi * radius_ * radius_;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbCircle::transformBy(const ZcGeMatrix3d& matrix) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  // PlanarTransform fills these as well, but a circle looks the same turned or mirrored; only the
  // scale matters.
  double angle, scale;
  bool mirror;
  if (Zcad::ErrorStatus es = PlanarTransform(matrix, angle, scale, mirror); es != Zcad::eOk)
    return es;
  ZcGePoint3d c = matrix.apply(center_);
  if (!c.isFinite()) return Zcad::eInvalidInput;
  center_ = c;
  radius_ *= scale;
  normalZ_ = TransformedNormalZ(matrix, normalZ_);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbCircle::setNormal(const ZcGeVector3d& normal) {
  double z = 0;
  return setField(normalZ_, NormalZ(normal, z) ? z : normalZ_, NormalZ(normal, z));
}

Zcad::ErrorStatus ZcDbCircle::getGeomExtents(ZcDbExtents& extents) const {
  extents.set({center_.x - radius_, center_.y - radius_, center_.z},
              {center_.x + radius_, center_.y + radius_, center_.z});
  return Zcad::eOk;
}

void ZcDbCircle::getPathPieces(std::vector<PathPiece>& pieces) const {
  pieces.push_back(FromPiece(CirclePiece(center_.convert2d(), radius_), center_.z));
}

// ---------------------------------------------------------------- point

ZcDbPoint::ZcDbPoint(const ZcGePoint3d& position) {
  if (position.isFinite())
    position_ = position;
  else
    invalid_ = true;
}

Zcad::ErrorStatus ZcDbPoint::setPosition(const ZcGePoint3d& position) {
  return setField(position_, position, position.isFinite());
}

Zcad::ErrorStatus ZcDbPoint::transformBy(const ZcGeMatrix3d& matrix) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  ZcGePoint3d p = matrix.apply(position_);
  if (!p.isFinite()) return Zcad::eInvalidInput;
  position_ = p;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbPoint::getGeomExtents(ZcDbExtents& extents) const {
  extents.set(position_, position_);
  return Zcad::eOk;
}

// One piece of zero length, so that the generic distance code works for points too.
// intersectWith() treats points separately, before any crossing of pieces is tried.
void ZcDbPoint::getPathPieces(std::vector<PathPiece>& pieces) const {
  PathPiece p;
  p.start = p.end = position_;
  pieces.push_back(p);
}

// ---------------------------------------------------------------- mtext

Zcad::ErrorStatus ZcDbMText::setContents(const std::string& text) {
  // The counts below are derived from contents_, so they must be refreshed whenever it changes.
  // measure() relies on them to avoid walking the text on every query.
  if (Zcad::ErrorStatus es = setField(contents_, text); es != Zcad::eOk) return es;
  // The lines of lines(), counted in place: a line ends at a line feed or
  // at "\P"; carriage returns and UTF-8 continuation bytes add no width.
  std::size_t lines = 1, widest = 0;
  std::size_t current = 0;
  const std::size_t n = contents_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = contents_[i];
    // The bound is tested before the next character is read, so a lone backslash at the end counts
    // as ordinary text.
    const bool paragraph = c == '\\' && i + 1 < n && contents_[i + 1] == 'P';
    if (c == '\n' || paragraph) {
      widest = std::max(widest, current);
      current = 0;
      ++lines;
      // Skips the "P", which would otherwise be counted as the first character of the next line.
      // "ab\Pcde" gives 2 lines with the widest at 3.
      if (paragraph) ++i;
    } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++current;
    }
  }
  // The last line has no terminator, so the loop has not yet compared it.
  widest = std::max(widest, current);
  // Kept in 32 bits, as no text comes near 4 billion characters.
  lineCount_ = static_cast<std::uint32_t>(std::min<std::size_t>(lines, UINT32_MAX));
  // kFormatted doubles as the mark for text that must be parsed. A plain width is capped one below
  // it, so it cannot be mistaken for the mark.
  widest_ = zchost::IsPlainMText(contents_)
                ? static_cast<std::uint32_t>(std::min<std::size_t>(widest, kFormatted - 1))
                : kFormatted;
  return Zcad::eOk;
}

// Gives the size of the text block: plain text from the counts stored by setContents(), formatted
// text by parsing it on each call. Everything that depends on the block's size goes through here.
void ZcDbMText::measure(std::size_t& lineCount, double& width) const {
  const double advance = kCharAdvance * height_;
  if (widest_ != kFormatted) {
    lineCount = lineCount_;
    width = static_cast<double>(widest_) * advance;
    return;
  }
  // Formatting codes take no room: the lines as they are drawn.
  const std::vector<zchost::MTextLine> drawn = zchost::ParseMText(contents_, height_);
  lineCount = drawn.size();
  width = 0.0;
  for (const zchost::MTextLine& line : drawn)
    width = std::max(width, zchost::LineWidth(line, advance));
}

Zcad::ErrorStatus ZcDbMText::setLocation(const ZcGePoint3d& point) {
  return setField(location_, point, point.isFinite());
}

Zcad::ErrorStatus ZcDbMText::setTextHeight(double height) {
  return setField(height_, height, Finite(height) && height > 0);
}

Zcad::ErrorStatus ZcDbMText::setAttachment(AttachmentPoint attachment) {
  return setField(attachment_, attachment, attachment >= kTopLeft && attachment <= kBottomRight);
}

Zcad::ErrorStatus ZcDbMText::setRotation(double angle) {
  return setField(rotation_, angle, Finite(angle));
}

Zcad::ErrorStatus ZcDbMText::setWidth(double width) {
  return setField(width_, width, Finite(width) && width >= 0);
}

Zcad::ErrorStatus ZcDbMText::setTextStyle(const ZcDbObjectId& style) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  // A null id or one of another kind of object is refused; the style already set stays.
  if (!style.isValid() || PeekAs<ZcDbTextStyleTableRecord>(style) == nullptr)
    return Zcad::eInvalidInput;
  textStyle_ = style;
  return Zcad::eOk;
}

void ZcDbMText::turn(double& c, double& s) const {
  // Most texts are not turned: their cosine and sine (exactly 1 and +0) are
  // not computed.
  if (rotation_ == 0.0 && !std::signbit(rotation_)) {
    // Negative zero does not take this path, because its sine is -0 and the results are meant to
    // equal the computed ones exactly.
    c = 1.0;
    s = 0.0;
    return;
  }
  c = std::cos(rotation_);
  s = std::sin(rotation_);
}

ZcGeVector3d ZcDbMText::direction() const {
  double c, s;
  turn(c, s);
  return {c, s, 0.0};
}

// Splits the raw contents and leaves other formatting codes in the text. There is always at least
// one line, and a final line feed adds an empty one: "a" followed by a line feed gives "a" and "".
// The counting in setContents() follows the same rules, so the two must change together.
std::vector<std::string> ZcDbMText::lines() const {
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < contents_.size(); ++i) {
    char c = contents_[i];
    if (c == '\n') {
      out.emplace_back();
    } else if (c == '\\' && i + 1 < contents_.size() && contents_[i + 1] == 'P') {
      out.emplace_back();
      ++i;
    } else if (c != '\r') {
      out.back() += c;
    }
  }
  return out;
}

double ZcDbMText::actualWidth() const {
  std::size_t lineCount;
  double width;
  measure(lineCount, width);
  return width;
}

double ZcDbMText::actualHeight() const {
  std::size_t lineCount;
  double width;
  measure(lineCount, width);
  // The first line takes the full text height and each further one adds a line pitch. Three lines
  // of height 2 give 2 * (1 + 2 * kLinePitch).
  return height_ * (1.0 + static_cast<double>(lineCount - 1) * kLinePitch);
}

// Gives the corners in the order bottom left, bottom right, top right, top left as the text is
// read. distanceTo2d() and getPathPieces() depend on this order.
void ZcDbMText::corners(ZcGePoint3d out[4]) const {
  std::size_t lineCount;
  double w;
  measure(lineCount, w);
  const double h = height_ * (1.0 + static_cast<double>(lineCount - 1) * kLinePitch);
  // Attachment values run row by row from 1, three to a row. Value 5 gives col = 1 and row = 1, so
  // left = -w/2 and top = h/2 and the location is the block's middle. Value 1 gives 0 and 0, so
  // the block hangs down to the right of its location.
  int col = (attachment_ - 1) % 3, row = (attachment_ - 1) / 3;
  double left = -col * w / 2, top = row * h / 2;
  const double local[4][2] = {{left, top - h}, {left + w, top - h}, {left + w, top}, {left, top}};
  // The block's up direction is the normal crossed with its direction: to
  // the left of the direction seen from +Z, to the right seen from -Z.
  double c, s, u = normalZ_;
  turn(c, s);
  for (int k = 0; k < 4; ++k) {
    // Turns the local point about the location; u flips only the up component, for text that faces
    // -Z.
    const double* p = local[k];
    out[k] = {location_.x + p[0] * c - u * p[1] * s, location_.y + p[0] * s + u * p[1] * c,
              location_.z};
  }
}

void ZcDbMText::getBoundingPoints(ZcGePoint3dArray& corners) const {
  ZcGePoint3d out[4];
  // The parameter hides the method of the same name, hence the explicit this.
  this->corners(out);
  corners.removeAll();
  for (const ZcGePoint3d& p : out) corners.append(p);
}

Zcad::ErrorStatus ZcDbMText::transformBy(const ZcGeMatrix3d& matrix) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  double angle, scale;
  bool mirror;
  if (Zcad::ErrorStatus es = PlanarTransform(matrix, angle, scale, mirror); es != Zcad::eOk)
    return es;
  ZcGePoint3d p = matrix.apply(location_);
  // The scaled height is tested as well, since it can overflow even when the location stays
  // finite. Nothing has been stored up to here.
  if (!p.isFinite() || !Finite(height_ * scale)) return Zcad::eInvalidInput;
  location_ = p;
  double normal = TransformedNormalZ(matrix, normalZ_);
  if (normal != normalZ_) {
    // Turned over: the text now faces the other way, along the image of
    // its direction.
    ZcGeVector3d d = matrix.apply(direction());
    rotation_ = NormalizeAngle(std::atan2(d.y, d.x));
    normalZ_ = normal;
  } else {
    // The facing is unchanged, so the turn simply adds to the rotation.
    rotation_ = NormalizeAngle(rotation_ + angle);
  }
  height_ *= scale;
  width_ *= scale;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbMText::setNormal(const ZcGeVector3d& normal) {
  double z = 0;
  return setField(normalZ_, NormalZ(normal, z) ? z : normalZ_, NormalZ(normal, z));
}

Zcad::ErrorStatus ZcDbMText::getGeomExtents(ZcDbExtents& extents) const {
  ZcGePoint3d corners[4];
  this->corners(corners);
  extents = BoxExtents(corners);
  return Zcad::eOk;
}

void ZcDbMText::getPathPieces(std::vector<PathPiece>& pieces) const {
  ZcGePoint3d corners[4];
  this->corners(corners);
  BoxPieces(corners, pieces);
}

// A text is hit anywhere inside its block.
double ZcDbMText::distanceTo2d(const ZcGePoint3d& point) const {
  ZcGePoint3d corners[4];
  this->corners(corners);
  return InBox(corners, point) ? 0.0 : ZcDbEntity::distanceTo2d(point);
}

// ---------------------------------------------------------------- leader

Zcad::ErrorStatus ZcDbLeader::appendVertex(const ZcGePoint3d& point) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (!point.isFinite()) return Zcad::eInvalidInput;
  // Repeated points are accepted; getClosestPointTo() copes with the zero-length segments they
  // make.
  vertices_.push_back(point);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbLeader::setVertexAt(int index, const ZcGePoint3d& point) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  // The index must name an existing vertex; this does not append at the end.
  if (index < 0 || index >= numVertices()) return Zcad::eInvalidIndex;
  if (!point.isFinite()) return Zcad::eInvalidInput;
  vertices_[static_cast<std::size_t>(index)] = point;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbLeader::removeLastVertex() {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (vertices_.empty()) return Zcad::eInvalidIndex;
  vertices_.pop_back();
  return Zcad::eOk;
}

// An empty leader gives a default point here, while getStartPoint() and getEndPoint() report an
// error for it.
ZcGePoint3d ZcDbLeader::firstVertex() const {
  return vertices_.empty() ? ZcGePoint3d() : vertices_.front();
}
ZcGePoint3d ZcDbLeader::lastVertex() const {
  return vertices_.empty() ? ZcGePoint3d() : vertices_.back();
}

Zcad::ErrorStatus ZcDbLeader::setDimscale(double scale) {
  // Zero is allowed and has a meaning of its own in arrowSize().
  return setField(dimscale_, scale, Finite(scale) && scale >= 0);
}

Zcad::ErrorStatus ZcDbLeader::setDimasz(double size) {
  return setField(dimasz_, size, Finite(size) && size >= 0);
}

Zcad::ErrorStatus ZcDbLeader::enableArrowHead() {
  return setField(arrowHead_, true);
}
Zcad::ErrorStatus ZcDbLeader::disableArrowHead() {
  return setField(arrowHead_, false);
}

// A scale of 0 counts as 1: an arrow size of 2.5 stays 2.5 with scale 0 and becomes 10 with scale
// 4.
double ZcDbLeader::arrowSize() const {
  return dimasz_ * (dimscale_ == 0 ? 1.0 : dimscale_);
}

Zcad::ErrorStatus ZcDbLeader::getStartPoint(ZcGePoint3d& point) const {
  if (vertices_.empty()) return Zcad::eDegenerateGeometry;
  point = vertices_.front();
  return Zcad::eOk;
}
Zcad::ErrorStatus ZcDbLeader::getEndPoint(ZcGePoint3d& point) const {
  if (vertices_.empty()) return Zcad::eDegenerateGeometry;
  point = vertices_.back();
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbLeader::getClosestPointTo(const ZcGePoint3d& given, ZcGePoint3d& onCurve,
                                                bool extend) const {
  if (vertices_.empty()) return Zcad::eDegenerateGeometry;
  // A single vertex makes no segments, so the loop would not run and onCurve would stay unset.
  if (vertices_.size() == 1) {
    onCurve = vertices_.front();
    return Zcad::eOk;
  }
  double best = std::numeric_limits<double>::infinity();
  std::size_t n = vertices_.size() - 1;
  for (std::size_t i = 0; i < n; ++i) {
    ZcGeVector3d d = vertices_[i + 1] - vertices_[i];
    double len2 = d.dotProduct(d);
    // Two equal vertices give a segment without direction; t = 0 picks its start and avoids
    // dividing by zero.
    double t = len2 > 0 ? (given - vertices_[i]).dotProduct(d) / len2 : 0.0;
    // Only the outer ends may be extended: before the first vertex and beyond the last. Inner
    // segments stay within 0 to 1, as their carrier lines are not part of the leader.
    double lo = extend && i == 0 ? -std::numeric_limits<double>::infinity() : 0.0;
    double hi = extend && i + 1 == n ? std::numeric_limits<double>::infinity() : 1.0;
    ZcGePoint3d c = vertices_[i] + d * std::clamp(t, lo, hi);
    // The strict comparison keeps the earlier segment when two are equally near.
    if (c.distanceTo(given) < best) {
      best = c.distanceTo(given);
      onCurve = c;
    }
  }
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbLeader::transformBy(const ZcGeMatrix3d& matrix) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  // The moved vertices are collected apart, so one that overflows does not leave the leader half
  // transformed.
  std::vector<ZcGePoint3d> moved;
  for (const ZcGePoint3d& v : vertices_) {
    moved.push_back(matrix.apply(v));
    if (!moved.back().isFinite()) return Zcad::eInvalidInput;
  }
  vertices_ = moved;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbLeader::getGeomExtents(ZcDbExtents& extents) const {
  // Without vertices there is nothing to enclose, and the caller's extents are left as they were.
  if (vertices_.empty()) return Zcad::eInvalidExtents;
  ZcDbExtents box;
  for (const ZcGePoint3d& v : vertices_) box.addPoint(v);
  extents = box;
  return Zcad::eOk;
}

void ZcDbLeader::getPathPieces(std::vector<PathPiece>& pieces) const {
  // Written as i + 1 < size because size() - 1 would wrap around for an empty leader. Fewer than
  // two vertices give no pieces.
  for (std::size_t i = 0; i + 1 < vertices_.size(); ++i) {
    PathPiece p;
    p.start = vertices_[i];
    p.end = vertices_[i + 1];
    pieces.push_back(p);
  }
}

Zcad::ErrorStatus zcdbOpenZcDbEntity(ZcDbEntity*& entity, ZcDbObjectId id, ZcDb::OpenMode mode,
                                     bool openErased) {
  return zcdbOpenObject(entity, id, mode, openErased);
}

ZcDbMText::ZcDbMText() {
  // New text takes the working database's text size, so a working database must exist by now. A
  // size that is not finite and positive leaves the default height in place.
  double size = WorkingDb()->textsize();
  if (std::isfinite(size) && size > 0) height_ = size;
}
