// The entity classes of the drawing database.
//
// Every setter returns eOk, or refuses with a non-zero status and leaves the
// entity unchanged: eNotOpenForWrite when the entity is in a database but not
// open for write, eInvalidInput for a non-finite coordinate or a value out of
// range. So no entity ever holds a non-finite coordinate.
//
// Curves are exact: arcs and bulged polyline segments are treated as true
// circular arcs in closest points, intersections, areas and extents.
#ifndef RIRUDIR_PLATFORM_HOST_ENTITIES_H_
#define RIRUDIR_PLATFORM_HOST_ENTITIES_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/host/color.h"
#include "platform/host/dbcore.h"

// Every drawing entity: display properties, transformation, extents and
// intersections. The display property setters of a 3D polyline set the
// property of its vertices too.
class ZcDbEntity : public ZcDbObject {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbEntity)

  // The layer's name; a new entity is on "0" until setDatabaseDefaults or
  // setLayer.
  std::string layer() const { return layer_; }
  ZcDbObjectId layerId() const;
  // Refused (eKeyNotFound) when the entity's drawing (or, for an entity not
  // yet in one, the working drawing) has no such layer.
  Zcad::ErrorStatus setLayer(const std::string& name);
  Zcad::ErrorStatus setLayer(const ZcDbObjectId& layerId);

  ZcCmColor color() const { return color_; }
  Zcad::ErrorStatus setColor(const ZcCmColor& color);
  // 0 by block, 256 by layer, 1..255 palette. Other indices: eOutOfRange.
  std::uint16_t colorIndex() const { return color_.colorIndex(); }
  Zcad::ErrorStatus setColorIndex(std::uint16_t index);

  // The linetype's name ("ByLayer" for a new entity). Refused
  // (eUndefinedLineType) when the drawing has no such linetype loaded;
  // "ByLayer" and "ByBlock" are always accepted.
  std::string linetype() const { return linetype_; }
  ZcDbObjectId linetypeId() const;
  Zcad::ErrorStatus setLinetype(const std::string& name);
  Zcad::ErrorStatus setLinetype(const ZcDbObjectId& linetypeId);
  double linetypeScale() const { return linetypeScale_; }
  // Refused (eInvalidInput) unless finite and > 0.
  Zcad::ErrorStatus setLinetypeScale(double scale);
  ZcDb::LineWeight lineWeight() const { return lineWeight_; }
  Zcad::ErrorStatus setLineWeight(ZcDb::LineWeight weight);

  // Takes layer (CLAYER), colour (CECOLOR), linetype (CELTYPE), linetype
  // scale (CELTSCALE) and lineweight (CELWEIGHT) from `db`, or the working
  // drawing when null.
  void setDatabaseDefaults(ZcDbDatabase* db = nullptr);

  // Applies an affine transformation (translations and rotations keep every
  // shape; a uniform scale scales sizes too). Refused (eInvalidInput) when
  // the result would not be finite.
  virtual Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& matrix) = 0;
  // The smallest axis-aligned box holding the entity's geometry.
  // eInvalidExtents (box unchanged) for an entity without geometry.
  virtual Zcad::ErrorStatus getGeomExtents(ZcDbExtents& extents) const = 0;
  // Appends to `points` where this entity and `other` meet in the XY plane
  // (z of the results from this entity's geometry, or 0 for planar ones).
  // Every entity takes part: curves by their exact geometry, a point where
  // the other passes through it, a text by its block's outline, a hatch by
  // its loops. eNullEntityPointer without `other`; eNotApplicable when
  // either has no geometry (a polyline without vertices).
  Zcad::ErrorStatus intersectWith(const ZcDbEntity* other, ZcDb::Intersect mode,
                                  ZcGePoint3dArray& points, std::intptr_t thisGsMarker = 0,
                                  std::intptr_t otherGsMarker = 0) const;

  // Host internals: the entity as segments and arcs in the XY plane, used by
  // intersections, selection and hatch boundaries.
  struct PathPiece {
    ZcGePoint3d start, end;
    double bulge = 0.0;         // 0 for a straight piece
    bool closedCircle = false;  // a full circle: start == end, centre and radius given
    ZcGePoint3d center;
    double radius = 0.0;
  };
  virtual void getPathPieces(std::vector<PathPiece>& pieces) const;
  // Shortest distance in the XY plane from `point` to the entity's geometry.
  virtual double distanceTo2d(const ZcGePoint3d& point) const;
  // True when the entity was built from non-finite values; such an entity
  // is refused by appendZcDbEntity.
  virtual bool hasInvalidInput() const { return false; }

 protected:
  ZcDbEntity() = default;
  ZcDbEntity(const ZcDbEntity&) = default;
  void copyPropertiesTo(ZcDbEntity& target) const;

 private:
  void alsoOnSubEntities(const std::function<void(ZcDbEntity&)>& set);

  std::string layer_ = "0";
  ZcCmColor color_;
  std::string linetype_ = "ByLayer";
  double linetypeScale_ = 1.0;
  ZcDb::LineWeight lineWeight_ = ZcDb::kLnWtByLayer;
};

// Every curve: end points, closest points and the enclosed area.
class ZcDbCurve : public ZcDbEntity {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbCurve)
  virtual bool isClosed() const { return false; }
  virtual Zcad::ErrorStatus getStartPoint(ZcGePoint3d& point) const = 0;
  virtual Zcad::ErrorStatus getEndPoint(ZcGePoint3d& point) const = 0;
  // The point of the curve nearest to `given` (in 3D for lines and 3D
  // polylines, in the curve's plane for planar curves). With `extend` an
  // open curve counts as continued beyond its ends: a line as an infinite
  // line, an arc as its full circle, a polyline by its first and last
  // segments (a bulged end segment by its full circle).
  virtual Zcad::ErrorStatus getClosestPointTo(const ZcGePoint3d& given, ZcGePoint3d& onCurve,
                                              bool extend = false) const = 0;
  // Area enclosed by the curve (an open curve counts as closed by the chord
  // from its end to its start), always >= 0.
  virtual Zcad::ErrorStatus getArea(double& area) const;

 protected:
  ZcDbCurve() = default;
  ZcDbCurve(const ZcDbCurve&) = default;
};

class ZcDbLine : public ZcDbCurve {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbLine)
  ZcDbLine() = default;
  // Non-finite points leave the line from the origin to the origin, and
  // appending it is refused.
  ZcDbLine(const ZcGePoint3d& start, const ZcGePoint3d& end);
  ZcGePoint3d startPoint() const { return start_; }
  ZcGePoint3d endPoint() const { return end_; }
  Zcad::ErrorStatus setStartPoint(const ZcGePoint3d& point);
  Zcad::ErrorStatus setEndPoint(const ZcGePoint3d& point);

  Zcad::ErrorStatus getStartPoint(ZcGePoint3d& point) const override;
  Zcad::ErrorStatus getEndPoint(ZcGePoint3d& point) const override;
  Zcad::ErrorStatus getClosestPointTo(const ZcGePoint3d& given, ZcGePoint3d& onCurve,
                                      bool extend = false) const override;
  Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& matrix) override;
  Zcad::ErrorStatus getGeomExtents(ZcDbExtents& extents) const override;
  void getPathPieces(std::vector<PathPiece>& pieces) const override;
  ZcRxObject* clone() const override { return new ZcDbLine(*this); }
  // Host internals: true when the constructor was given non-finite points.
  bool hasInvalidInput() const override { return invalid_; }

 private:
  ZcGePoint3d start_, end_;
  bool invalid_ = false;
};

// A circular arc in a plane parallel to XY, counter-clockwise from the start
// angle to the end angle (radians, measured from the X axis).
class ZcDbArc : public ZcDbCurve {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbArc)
  ZcDbArc() = default;
  ZcDbArc(const ZcGePoint3d& center, double radius, double startAngle, double endAngle);
  ZcGePoint3d center() const { return center_; }
  double radius() const { return radius_; }
  double startAngle() const { return startAngle_; }
  double endAngle() const { return endAngle_; }
  // The normal of the plane the entity is drawn in, seen from: the Z axis,
  // or the negative Z axis for one drawn from below (what mirroring in 3D
  // leaves). The geometry is kept in world coordinates either way; the
  // normal tells which side the entity faces. eInvalidInput for a normal
  // not parallel to Z.
  ZcGeVector3d normal() const { return ZcGeVector3d(0.0, 0.0, normalZ_); }
  Zcad::ErrorStatus setNormal(const ZcGeVector3d& normal);
  Zcad::ErrorStatus setCenter(const ZcGePoint3d& center);
  Zcad::ErrorStatus setRadius(double radius);  // > 0
  Zcad::ErrorStatus setStartAngle(double angle);
  Zcad::ErrorStatus setEndAngle(double angle);
  // Sweep in (0, 2*pi].
  double sweep() const;

  Zcad::ErrorStatus getStartPoint(ZcGePoint3d& point) const override;
  Zcad::ErrorStatus getEndPoint(ZcGePoint3d& point) const override;
  Zcad::ErrorStatus getClosestPointTo(const ZcGePoint3d& given, ZcGePoint3d& onCurve,
                                      bool extend = false) const override;
  Zcad::ErrorStatus getArea(double& area) const override;
  Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& matrix) override;
  Zcad::ErrorStatus getGeomExtents(ZcDbExtents& extents) const override;
  void getPathPieces(std::vector<PathPiece>& pieces) const override;
  ZcRxObject* clone() const override { return new ZcDbArc(*this); }
  bool hasInvalidInput() const override { return invalid_; }

 private:
  ZcGePoint3d center_;
  double radius_ = 1.0;
  double startAngle_ = 0.0, endAngle_ = 0.0;
  double normalZ_ = 1.0;
  bool invalid_ = false;
};

class ZcDbCircle : public ZcDbCurve {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbCircle)
  ZcDbCircle() = default;
  ZcDbCircle(const ZcGePoint3d& center, const ZcGeVector3d& normal, double radius);
  ZcGePoint3d center() const { return center_; }
  double radius() const { return radius_; }
  // The normal of the plane the entity is drawn in, seen from: the Z axis,
  // or the negative Z axis for one drawn from below (what mirroring in 3D
  // leaves). The geometry is kept in world coordinates either way; the
  // normal tells which side the entity faces. eInvalidInput for a normal
  // not parallel to Z.
  ZcGeVector3d normal() const { return ZcGeVector3d(0.0, 0.0, normalZ_); }
  Zcad::ErrorStatus setNormal(const ZcGeVector3d& normal);
  Zcad::ErrorStatus setCenter(const ZcGePoint3d& center);
  Zcad::ErrorStatus setRadius(double radius);  // > 0

  bool isClosed() const override { return true; }
  // Start and end are the point at angle 0.
  Zcad::ErrorStatus getStartPoint(ZcGePoint3d& point) const override;
  Zcad::ErrorStatus getEndPoint(ZcGePoint3d& point) const override;
  Zcad::ErrorStatus getClosestPointTo(const ZcGePoint3d& given, ZcGePoint3d& onCurve,
                                      bool extend = false) const override;
  Zcad::ErrorStatus getArea(double& area) const override;
  Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& matrix) override;
  Zcad::ErrorStatus getGeomExtents(ZcDbExtents& extents) const override;
  void getPathPieces(std::vector<PathPiece>& pieces) const override;
  ZcRxObject* clone() const override { return new ZcDbCircle(*this); }
  bool hasInvalidInput() const override { return invalid_; }

 private:
  ZcGePoint3d center_;
  double radius_ = 1.0;
  double normalZ_ = 1.0;
  bool invalid_ = false;
};

// A lightweight polyline: 2D vertices at one elevation. Vertex i carries the
// bulge (tan of a quarter of the included angle, positive counter-clockwise)
// and the start and end widths of the segment from vertex i to vertex i+1
// (to vertex 0 for the last vertex of a closed polyline). A width of -1
// passed to addVertexAt means the default width 0.
class ZcDbPolyline : public ZcDbCurve {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbPolyline)
  ZcDbPolyline() = default;
  explicit ZcDbPolyline(unsigned int reservedVertices) { (void)reservedVertices; }

  unsigned int numVerts() const { return static_cast<unsigned int>(vertices_.size()); }
  // Inserts a vertex before `index` (index == numVerts() appends).
  // eInvalidIndex past the end, eInvalidInput for non-finite values.
  Zcad::ErrorStatus addVertexAt(unsigned int index, const ZcGePoint2d& point, double bulge = 0.0,
                                double startWidth = -1.0, double endWidth = -1.0);
  Zcad::ErrorStatus removeVertexAt(unsigned int index);
  Zcad::ErrorStatus getPointAt(unsigned int index, ZcGePoint2d& point) const;
  // The vertex at the polyline's elevation.
  Zcad::ErrorStatus getPointAt(unsigned int index, ZcGePoint3d& point) const;
  Zcad::ErrorStatus setPointAt(unsigned int index, const ZcGePoint2d& point);
  Zcad::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
  Zcad::ErrorStatus setBulgeAt(unsigned int index, double bulge);
  Zcad::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
  Zcad::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
  double elevation() const { return elevation_; }
  Zcad::ErrorStatus setElevation(double elevation);
  Zcad::ErrorStatus setClosed(bool closed);
  // The normal of the plane the entity is drawn in, seen from: the Z axis,
  // or the negative Z axis for one drawn from below (what mirroring in 3D
  // leaves). The geometry is kept in world coordinates either way; the
  // normal tells which side the entity faces. eInvalidInput for a normal
  // not parallel to Z.
  ZcGeVector3d normal() const { return ZcGeVector3d(0.0, 0.0, normalZ_); }
  Zcad::ErrorStatus setNormal(const ZcGeVector3d& normal);
  // Number of segments: numVerts()-1 when open, numVerts() when closed with
  // at least two vertices.
  unsigned int numSegments() const;

  bool isClosed() const override { return closed_; }
  // The first vertex; and the last vertex, or the first when closed.
  // eDegenerateGeometry for a polyline without vertices.
  Zcad::ErrorStatus getStartPoint(ZcGePoint3d& point) const override;
  Zcad::ErrorStatus getEndPoint(ZcGePoint3d& point) const override;
  Zcad::ErrorStatus getClosestPointTo(const ZcGePoint3d& given, ZcGePoint3d& onCurve,
                                      bool extend = false) const override;
  // Shoelace area with each bulged segment's circular segment added or
  // removed, so two half-circle segments give pi*r*r.
  Zcad::ErrorStatus getArea(double& area) const override;
  Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& matrix) override;
  Zcad::ErrorStatus getGeomExtents(ZcDbExtents& extents) const override;
  void getPathPieces(std::vector<PathPiece>& pieces) const override;
  double distanceTo2d(const ZcGePoint3d& point) const override;
  ZcRxObject* clone() const override { return new ZcDbPolyline(*this); }

 private:
  struct Vertex {
    ZcGePoint2d point;
    double bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
  };
  std::vector<Vertex> vertices_;
  double elevation_ = 0.0;
  double normalZ_ = 1.0;
  bool closed_ = false;
};

class ZcDb3dPolyline;

// A vertex of a 3D polyline: a database object of its own, owned by the
// polyline and opened by id. Once appended, its position is kept in the
// polyline's own point list (so that the polyline reads its points in one
// sweep); reading and setting it here reads and sets that entry.
class ZcDb3dPolylineVertex : public ZcDbEntity {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDb3dPolylineVertex)
  ZcDb3dPolylineVertex() = default;
  explicit ZcDb3dPolylineVertex(const ZcGePoint3d& position);
  // A copy is a free vertex at the same position.
  ZcDb3dPolylineVertex(const ZcDb3dPolylineVertex& other);
  ZcGePoint3d position() const;
  Zcad::ErrorStatus setPosition(const ZcGePoint3d& position);
  Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& matrix) override;
  Zcad::ErrorStatus getGeomExtents(ZcDbExtents& extents) const override;
  ZcRxObject* clone() const override { return new ZcDb3dPolylineVertex(*this); }

 private:
  friend class ZcDb3dPolyline;
  ZcGePoint3d& stored();
  ZcGePoint3d position_;                // while the vertex is free
  ZcDb3dPolyline* polyline_ = nullptr;  // once appended
  std::size_t index_ = 0;               // in the polyline's point list
};

// Iterates the sub-objects of an entity in order (the vertices of a 3D
// polyline), skipping erased ones. The caller deletes the iterator.
class ZcDbObjectIterator {
 public:
  explicit ZcDbObjectIterator(std::vector<ZcDbObjectId> ids) : ids_(std::move(ids)) {}
  void start() { pos_ = 0; }
  bool done() const { return pos_ >= ids_.size(); }
  void step() { ++pos_; }
  ZcDbObjectId objectId() const { return ids_[pos_]; }

 private:
  std::vector<ZcDbObjectId> ids_;
  std::size_t pos_ = 0;
};

namespace ZcDb {
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
}

// A 3D polyline of straight segments through vertex objects. The positions
// are kept in one array; a vertex object is made only when it is needed (a
// vertex appended as an object, or the ids asked for by vertexIterator), so a
// long polyline that nobody opens vertex by vertex costs its points alone.
// While the polyline is not in a database it owns the vertex objects; once it
// is, the database does, and every vertex object has an id of its own.
class ZcDb3dPolyline : public ZcDbCurve {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDb3dPolyline)
  ZcDb3dPolyline() = default;
  ZcDb3dPolyline(ZcDb::Poly3dType type, const ZcGePoint3dArray& vertices, bool closed = false);
  // The same, taking the points of `vertices` over instead of copying them
  // (`vertices` is left empty), so that a long polyline is built without a
  // second copy of its points.
  ZcDb3dPolyline(ZcDb::Poly3dType type, ZcGePoint3dArray&& vertices, bool closed = false);
  ZcDb3dPolyline(const ZcDb3dPolyline& other);
  ~ZcDb3dPolyline() override;

  // Takes ownership of `vertex` (refused with eInvalidInput for a non-finite
  // position, then the caller keeps it). REQUIRES: open for write.
  Zcad::ErrorStatus appendVertex(ZcDb3dPolylineVertex* vertex);
  // A new iterator over the vertex ids; valid while the polyline is in a
  // database. The caller deletes it.
  ZcDbObjectIterator* vertexIterator() const;
  Zcad::ErrorStatus setClosed(bool closed);
  Zcad::ErrorStatus makeClosed() { return setClosed(true); }
  Zcad::ErrorStatus makeOpen() { return setClosed(false); }
  ZcDb::Poly3dType polyType() const { return ZcDb::k3dSimplePoly; }
  // The vertex positions in order (erased vertices skipped).
  std::vector<ZcGePoint3d> vertexPositions() const;

  bool isClosed() const override { return closed_; }
  Zcad::ErrorStatus getStartPoint(ZcGePoint3d& point) const override;
  Zcad::ErrorStatus getEndPoint(ZcGePoint3d& point) const override;
  Zcad::ErrorStatus getClosestPointTo(const ZcGePoint3d& given, ZcGePoint3d& onCurve,
                                      bool extend = false) const override;
  Zcad::ErrorStatus getArea(double& area) const override;
  Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& matrix) override;
  Zcad::ErrorStatus getGeomExtents(ZcDbExtents& extents) const override;
  void getPathPieces(std::vector<PathPiece>& pieces) const override;
  ZcRxObject* clone() const override { return new ZcDb3dPolyline(*this); }

  // Host internals: called when the polyline joins a database, so that its
  // vertices get ids when they are asked for.
  void addVerticesToDatabase(ZcDbDatabase* db);
  bool hasInvalidInput() const override { return invalid_; }
  // The number of vertices that are not erased, and each of their
  // positions in order, without a copy.
  std::size_t vertexCount() const;
  template <typename Visit>
  void forEachVertexPosition(Visit&& visit) const {
    forEachVertexPosition(0, points_.size(), visit);
  }
  // The same for the vertices `first` to `last` - 1 of that order, so that
  // parts of a long polyline can be visited apart.
  template <typename Visit>
  void forEachVertexPosition(std::size_t first, std::size_t last, Visit&& visit) const {
    if (slots_.empty()) {
      for (std::size_t i = first; i < last && i < points_.size(); ++i) visit(points_[i]);
      return;
    }
    std::size_t k = 0;
    for (std::size_t i = 0; i < points_.size() && k < last; ++i) {
      if (erasedAt(i)) continue;
      if (k++ >= first) visit(points_[i]);
    }
  }
  // Applies `set` to the display properties of every vertex, made or still
  // to be made: the property setters of a 3D polyline reach its vertices.
  void setVertexProperties(const std::function<void(ZcDbEntity&)>& set);

 private:
  friend class ZcDb3dPolylineVertex;
  // Takes `vertex` in as the last one.
  void attach(ZcDb3dPolylineVertex* vertex);
  bool erasedAt(std::size_t i) const;
  // Makes the missing vertex objects and, in a database, gives each an id.
  void makeVertexObjects() const;

  // points_[i] is the position of vertex i. vertices_ is empty while no
  // vertex object exists, else as long as points_, with null for a vertex
  // not made yet; slots_ is empty until the vertices have ids, then as long
  // as points_ (for the erased flag). The properties of the vertices not
  // made yet are those of `prototype_`, taken from the polyline when it
  // joined its database.
  std::vector<ZcGePoint3d> points_;
  mutable std::vector<ZcDb3dPolylineVertex*> vertices_;
  mutable std::vector<zchost::detail::ObjectSlot*> slots_;
  std::unique_ptr<ZcDb3dPolylineVertex> prototype_;
  bool closed_ = false;
  bool invalid_ = false;
};

class ZcDbPoint : public ZcDbEntity {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbPoint)
  ZcDbPoint() = default;
  explicit ZcDbPoint(const ZcGePoint3d& position);
  ZcGePoint3d position() const { return position_; }
  Zcad::ErrorStatus setPosition(const ZcGePoint3d& position);
  Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& matrix) override;
  Zcad::ErrorStatus getGeomExtents(ZcDbExtents& extents) const override;
  void getPathPieces(std::vector<PathPiece>& pieces) const override;
  ZcRxObject* clone() const override { return new ZcDbPoint(*this); }
  bool hasInvalidInput() const override { return invalid_; }

 private:
  ZcGePoint3d position_;
  bool invalid_ = false;
};

// Multiline text. Contents are UTF-8; a line feed ("\n") or the code "\P"
// starts a new line. There are no fonts: the text's extents come from this
// metric model, which the SVG and DXF writers follow as well:
//   - every character (UTF-8 code point) drawn advances kCharAdvance times
//     its height; formatting codes ("\H0.7x;", "{", "\S1^2;" ...) are not
//     drawn and take no room (mtext_format.h reads them);
//   - a line's width is the sum of its characters' advances; the block's
//     width is the widest line's;
//   - lines are kLinePitch * height apart; the block's height is
//     height * (1 + (lines - 1) * kLinePitch);
//   - the attachment point sits on that block: left/centre/right of the width
//     and top/middle/bottom of the height (1 top left .. 9 bottom right);
//   - the block is then turned by the rotation (radians, counter-clockwise)
//     about the location.
// getGeomExtents is the axis-aligned box of the turned block's corners.
class ZcDbMText : public ZcDbEntity {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbMText)
  static constexpr double kCharAdvance = 0.6;
  static constexpr double kLinePitch = 5.0 / 3.0;

  enum AttachmentPoint {
    kTopLeft = 1,
    kTopCenter = 2,
    kTopRight = 3,
    kMiddleLeft = 4,
    kMiddleCenter = 5,
    kMiddleRight = 6,
    kBottomLeft = 7,
    kBottomCenter = 8,
    kBottomRight = 9,
  };

  // Height from the working drawing's TEXTSIZE.
  ZcDbMText();
  const std::string& contents() const { return contents_; }
  Zcad::ErrorStatus setContents(const std::string& text);
  ZcGePoint3d location() const { return location_; }
  Zcad::ErrorStatus setLocation(const ZcGePoint3d& point);
  // A new text has the drawing's TEXTSIZE (2.5 by default).
  double textHeight() const { return height_; }
  Zcad::ErrorStatus setTextHeight(double height);  // finite and > 0
  AttachmentPoint attachment() const { return attachment_; }
  Zcad::ErrorStatus setAttachment(AttachmentPoint attachment);  // 1..9
  double rotation() const { return rotation_; }
  Zcad::ErrorStatus setRotation(double angle);
  // Reference width (0: none); kept for the writers, not used for wrapping.
  double width() const { return width_; }
  Zcad::ErrorStatus setWidth(double width);
  ZcDbObjectId textStyle() const { return textStyle_; }
  Zcad::ErrorStatus setTextStyle(const ZcDbObjectId& style);
  ZcGeVector3d direction() const;  // unit X axis of the text, turned by the rotation
  // The normal the text faces: Z, or -Z for a text seen from behind (its
  // block then lies to the right of its direction: it reads mirrored).
  // eInvalidInput for a normal not parallel to Z.
  ZcGeVector3d normal() const { return ZcGeVector3d(0.0, 0.0, normalZ_); }
  Zcad::ErrorStatus setNormal(const ZcGeVector3d& normal);

  // The text split into its lines.
  std::vector<std::string> lines() const;
  // Width and height of the block per the metric model.
  double actualWidth() const;
  double actualHeight() const;
  // The four corners of the turned block: bottom left, bottom right, top
  // right, top left.
  void getBoundingPoints(ZcGePoint3dArray& corners) const;

  Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& matrix) override;
  Zcad::ErrorStatus getGeomExtents(ZcDbExtents& extents) const override;
  void getPathPieces(std::vector<PathPiece>& pieces) const override;
  double distanceTo2d(const ZcGePoint3d& point) const override;
  ZcRxObject* clone() const override { return new ZcDbMText(*this); }

 private:
  std::string contents_;
  ZcGePoint3d location_;
  double height_ = 2.5;
  AttachmentPoint attachment_ = kTopLeft;
  // The number of lines and the code points of the longest of plain
  // contents, counted once for each contents given (the extents of a text
  // are asked for often); kFormatted for contents with formatting codes.
  std::uint32_t lineCount_ = 1;
  double rotation_ = 0.0;
  double width_ = 0.0;
  double normalZ_ = 1.0;
  ZcDbObjectId textStyle_;
  std::uint32_t widest_ = 0;

  static constexpr std::uint32_t kFormatted = UINT32_MAX;
  // The number of lines and the width of the widest: from the counts of
  // plain contents, or from the lines as drawn (mtext_format.h).
  void measure(std::size_t& lineCount, double& width) const;
  // The cosine and sine of the rotation.
  void turn(double& c, double& s) const;
  // getBoundingPoints into a fixed array, for the callers that only read it.
  void corners(ZcGePoint3d out[4]) const;
};

// Single-line text, as a drawing of another program holds it. The same
// metric model as multiline text: every character (UTF-8 code point)
// advances kCharAdvance times the height, times the width factor. The text
// runs along its baseline, turned by the rotation (radians,
// counter-clockwise), from its start:
//   - left on the baseline (kTextLeft, kTextBase): the start is the
//     position;
//   - aligned or fitted (kTextAlign, kTextFit): from the position to the
//     alignment point, whatever the rotation says; an aligned text is as
//     high as that length makes it, a fitted one keeps its height;
//   - any other: placed by the alignment point, which is at the centre or
//     the right end of the baseline, and at its bottom (the baseline), its
//     middle or its top (kTextMid: the middle of both).
// The mirror flags draw the text backward (in X) or upside down (in Y) in
// the same place. getGeomExtents is the box of the turned text's corners.
class ZcDbText : public ZcDbEntity {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbText)
  // Any int fits them (a file's value out of range is refused by the
  // setters, not undefined).
  enum TextHorzMode : int {
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextAlign = 3,
    kTextMid = 4,
    kTextFit = 5
  };
  enum TextVertMode : int { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };

  // Height from the working drawing's TEXTSIZE.
  ZcDbText();
  const std::string& textString() const { return text_; }
  Zcad::ErrorStatus setTextString(const std::string& text);
  ZcGePoint3d position() const { return position_; }
  Zcad::ErrorStatus setPosition(const ZcGePoint3d& point);
  ZcGePoint3d alignmentPoint() const { return alignment_; }
  Zcad::ErrorStatus setAlignmentPoint(const ZcGePoint3d& point);
  double height() const { return height_; }
  Zcad::ErrorStatus setHeight(double height);  // finite and > 0
  double rotation() const { return rotation_; }
  Zcad::ErrorStatus setRotation(double angle);
  double widthFactor() const { return widthFactor_; }
  Zcad::ErrorStatus setWidthFactor(double factor);  // finite and > 0
  // The slant of the characters from upright (radians, below 85 degrees
  // either way).
  double oblique() const { return oblique_; }
  Zcad::ErrorStatus setOblique(double angle);
  TextHorzMode horizontalMode() const { return horizontal_; }
  Zcad::ErrorStatus setHorizontalMode(TextHorzMode mode);
  TextVertMode verticalMode() const { return vertical_; }
  Zcad::ErrorStatus setVerticalMode(TextVertMode mode);
  bool isMirroredInX() const { return mirroredX_; }
  Zcad::ErrorStatus mirrorInX(bool mirror);
  bool isMirroredInY() const { return mirroredY_; }
  Zcad::ErrorStatus mirrorInY(bool mirror);
  ZcDbObjectId textStyle() const { return textStyle_; }
  Zcad::ErrorStatus setTextStyle(const ZcDbObjectId& style);
  // Z, or -Z for a text seen from behind (it reads mirrored).
  ZcGeVector3d normal() const { return ZcGeVector3d(0.0, 0.0, normalZ_); }
  Zcad::ErrorStatus setNormal(const ZcGeVector3d& normal);

  // Where the baseline starts, its direction (unit) and the text's length
  // along it, per the metric model and the alignment; the height it is
  // drawn with: an aligned text's is what fills its length at its width
  // factor, any other's its height.
  ZcGePoint3d baselineStart() const;
  ZcGeVector3d direction() const;
  double length() const;
  double drawnHeight() const;
  // The four corners: baseline start, baseline end, top right, top left.
  void getBoundingPoints(ZcGePoint3dArray& corners) const;

  Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& matrix) override;
  Zcad::ErrorStatus getGeomExtents(ZcDbExtents& extents) const override;
  void getPathPieces(std::vector<PathPiece>& pieces) const override;
  double distanceTo2d(const ZcGePoint3d& point) const override;
  ZcRxObject* clone() const override { return new ZcDbText(*this); }

 private:
  // Aligned or fitted: the text runs between its two points.
  bool betweenPoints() const { return horizontal_ == kTextAlign || horizontal_ == kTextFit; }
  void corners(ZcGePoint3d out[4]) const;

  std::string text_;
  std::size_t characters_ = 0;
  ZcGePoint3d position_, alignment_;
  double height_ = 2.5, rotation_ = 0.0, widthFactor_ = 1.0, oblique_ = 0.0, normalZ_ = 1.0;
  TextHorzMode horizontal_ = kTextLeft;
  TextVertMode vertical_ = kTextBase;
  bool mirroredX_ = false, mirroredY_ = false;
  ZcDbObjectId textStyle_;
};

// A hatch: outer loops taken from boundary entities, filled with a
// predefined pattern. Loops are stored as exact polygons with bulges.
// Predefined patterns: SOLID, ANSI31, ANSI32, ANSI37, LINE, NET, NET3. Evaluation turns the pattern
// into its lines, clipped to the loops (even-odd rule); a SOLID hatch has no lines and fills its
// loops.
class ZcDbHatch : public ZcDbEntity {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbHatch)
  enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
  enum HatchLoopType {
    kDefault = 0,
    kExternal = 1,
    kPolyline = 2,
    kDerived = 4,
    kTextbox = 8,
    kOutermost = 0x10
  };
  enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };

  ZcDbHatch() = default;
  ZcDbHatch(const ZcDbHatch& other) = default;

  // A loop made of one closed boundary entity (closed polyline, circle) or
  // of entities that chain end to end (lines, arcs, polylines). Their
  // geometry is read whatever their open state, so the caller may hold them
  // open. eWasErased for an erased id, eInvalidInput when the entities do
  // not form a closed loop.
  Zcad::ErrorStatus appendLoop(int loopType, const ZcDbObjectIdArray& ids);
  // A loop given as a polygon with bulges (closed implicitly).
  Zcad::ErrorStatus appendLoop(int loopType, const ZcGePoint2dArray& vertices,
                               const ZcGeDoubleArray& bulges);
  int numLoops() const { return static_cast<int>(loops_.size()); }
  Zcad::ErrorStatus getLoopAt(int index, int& loopType, ZcGePoint2dArray& vertices,
                              ZcGeDoubleArray& bulges) const;
  Zcad::ErrorStatus removeLoopAt(int index);
  // The boundary entities of loop `index` (empty for polygon loops).
  Zcad::ErrorStatus getAssocObjIdsAt(int index, ZcDbObjectIdArray& ids) const;

  // eInvalidInput for a pattern name the host does not define (any case).
  Zcad::ErrorStatus setPattern(HatchPatternType type, const std::string& name);
  HatchPatternType patternType() const { return patternType_; }
  std::string patternName() const { return patternName_; }
  bool isSolidFill() const;
  double patternScale() const { return patternScale_; }
  Zcad::ErrorStatus setPatternScale(double scale);  // finite and > 0
  double patternAngle() const { return patternAngle_; }
  Zcad::ErrorStatus setPatternAngle(double angle);
  bool associative() const { return associative_; }
  Zcad::ErrorStatus setAssociative(bool associative);
  HatchStyle hatchStyle() const { return style_; }
  Zcad::ErrorStatus setHatchStyle(HatchStyle style);
  double elevation() const { return elevation_; }
  Zcad::ErrorStatus setElevation(double elevation);
  // The normal of the plane the entity is drawn in, seen from: the Z axis,
  // or the negative Z axis for one drawn from below (what mirroring in 3D
  // leaves). The geometry is kept in world coordinates either way; the
  // normal tells which side the entity faces. eInvalidInput for a normal
  // not parallel to Z.
  ZcGeVector3d normal() const { return ZcGeVector3d(0.0, 0.0, normalZ_); }
  Zcad::ErrorStatus setNormal(const ZcGeVector3d& normal);

  // Computes the pattern lines. With no loops or a SOLID pattern there are
  // none. The number of lines is bounded (see hatch_patterns.h); a
  // pattern so fine that it would exceed the bound is refused with
  // eAmbiguousOutput and leaves no lines.
  Zcad::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
  int numHatchLines() const { return static_cast<int>(lineStarts_.size()); }
  Zcad::ErrorStatus getHatchLineDataAt(int index, ZcGePoint2d& start, ZcGePoint2d& end) const;
  Zcad::ErrorStatus getHatchLinesData(ZcGePoint2dArray& starts, ZcGePoint2dArray& ends) const;
  // Area enclosed by the loops (each loop's area, added up).
  Zcad::ErrorStatus getArea(double& area) const;

  Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& matrix) override;
  Zcad::ErrorStatus getGeomExtents(ZcDbExtents& extents) const override;
  void getPathPieces(std::vector<PathPiece>& pieces) const override;
  ZcRxObject* clone() const override { return new ZcDbHatch(*this); }

 private:
  struct Loop {
    int type = kExternal;
    ZcGePoint2dArray vertices;
    ZcGeDoubleArray bulges;
    ZcDbObjectIdArray sources;
  };
  std::vector<Loop> loops_;
  HatchPatternType patternType_ = kPreDefined;
  std::string patternName_ = "SOLID";
  double patternScale_ = 1.0;
  double patternAngle_ = 0.0;
  bool associative_ = false;
  HatchStyle style_ = kNormal;
  double elevation_ = 0.0;
  double normalZ_ = 1.0;
  std::vector<ZcGePoint2d> lineStarts_, lineEnds_;
};

// A leader: a polyline of vertices with an arrowhead at the first vertex,
// sized by the arrow size times the dimension scale.
class ZcDbLeader : public ZcDbCurve {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbLeader)
  ZcDbLeader() = default;
  // Appends a vertex; eInvalidInput for non-finite points.
  Zcad::ErrorStatus appendVertex(const ZcGePoint3d& point);
  Zcad::ErrorStatus setVertexAt(int index, const ZcGePoint3d& point);
  Zcad::ErrorStatus removeLastVertex();
  int numVertices() const { return static_cast<int>(vertices_.size()); }
  // REQUIRES: 0 <= index < numVertices().
  ZcGePoint3d vertexAt(int index) const { return vertices_[static_cast<std::size_t>(index)]; }
  ZcGePoint3d firstVertex() const;
  ZcGePoint3d lastVertex() const;
  double dimscale() const { return dimscale_; }
  Zcad::ErrorStatus setDimscale(double scale);  // finite and >= 0 (0 counts as 1)
  double dimasz() const { return dimasz_; }
  Zcad::ErrorStatus setDimasz(double size);  // finite and >= 0
  bool hasArrowHead() const { return arrowHead_; }
  Zcad::ErrorStatus enableArrowHead();
  Zcad::ErrorStatus disableArrowHead();
  // The arrowhead's length along the first segment: dimasz * dimscale (a
  // dimscale of 0 counting as 1).
  double arrowSize() const;

  Zcad::ErrorStatus getStartPoint(ZcGePoint3d& point) const override;
  Zcad::ErrorStatus getEndPoint(ZcGePoint3d& point) const override;
  Zcad::ErrorStatus getClosestPointTo(const ZcGePoint3d& given, ZcGePoint3d& onCurve,
                                      bool extend = false) const override;
  Zcad::ErrorStatus transformBy(const ZcGeMatrix3d& matrix) override;
  Zcad::ErrorStatus getGeomExtents(ZcDbExtents& extents) const override;
  void getPathPieces(std::vector<PathPiece>& pieces) const override;
  ZcRxObject* clone() const override { return new ZcDbLeader(*this); }

 private:
  std::vector<ZcGePoint3d> vertices_;
  double dimscale_ = 1.0;
  double dimasz_ = 2.5;
  bool arrowHead_ = true;
};

// Opens the entity `id`. As zcdbOpenObject, and refuses
// (eNotThatKindOfClass) objects that are not entities.
Zcad::ErrorStatus zcdbOpenZcDbEntity(ZcDbEntity*& entity, ZcDbObjectId id, ZcDb::OpenMode mode,
                                     bool openErased = false);

#endif  // RIRUDIR_PLATFORM_HOST_ENTITIES_H_
