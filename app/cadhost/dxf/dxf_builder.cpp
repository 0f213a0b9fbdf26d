#include "app/cadhost/dxf/dxf_builder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "app/cadhost/dxf/dxf_angle.h"
#include "app/cadhost/dxf/dxf_ocs.h"
#include "app/cadhost/dxf/dxf_scan.h"
#include "app/cadhost/dxf/hatch_edges.h"

namespace cadhost {
namespace {

// The bulge of an arc of `sweep` radians, counter-clockwise when positive.
double BulgeOf(double sweep) {
  return std::tan(sweep / 4.0);
}

// The colour of a 24-bit 0xRRGGBB value.
ZcCmColor TrueColor(int rgb) {
  ZcCmColor color;
  color.setRGB(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
               static_cast<std::uint8_t>(rgb));
  return color;
}

// A true colour when the file gives one (`rgb` >= 0), else the colour index
// when it is one (0 by block .. 256 by layer).
void SetColor(ZcDbEntity& entity, int index, int rgb) {
  if (rgb >= 0) {
    entity.setColor(TrueColor(rgb));
  } else if (index >= 0 && index <= 256) {
    entity.setColorIndex(static_cast<std::uint16_t>(index));
  }
}

// The normal of an entity drawn from below (see dxf_ocs.h).
const ZcGeVector3d kMirroredNormal(0.0, 0.0, -1.0);

}  // namespace

DxfBuilder::DxfBuilder(DxfCodePage page, DxfKept& kept) : page_(page), kept_(kept) {
  db_ = zcdbHostApplicationServices()->workingDatabase();
  names_.emplace_back();
  name_index_.emplace(std::string(), 0);
}

std::size_t DxfBuilder::Name(std::string_view name) {
  auto found = name_index_.find(name);
  if (found != name_index_.end()) return found->second;
  names_.emplace_back(name);
  name_index_.emplace(std::string(name), names_.size() - 1);
  return names_.size() - 1;
}

std::string DxfBuilder::Finish() {
  FlushPending();
  // The file's handles of the entities, for the writer: in host order, and
  // none of a file handle that two entities (or two runs) claim.
  std::vector<Run> runs = by_handle_;
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.file < b.file; });
  std::vector<bool> shared(runs.size(), false);
  std::uint64_t end = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i > 0 && runs[i].file < end) shared[i] = shared[i - 1] = true;
    end = std::max(end, runs[i].file + runs[i].length);
  }
  kept_.handle_runs.clear();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (!shared[i]) kept_.handle_runs.push_back({runs[i].host, runs[i].file, runs[i].length});
  }
  std::sort(
      kept_.handle_runs.begin(), kept_.handle_runs.end(),
      [](const DxfKept::HandleRun& a, const DxfKept::HandleRun& b) { return a.host < b.host; });
  std::string warning;
  for (const std::string& problem : problems_) {
    warning += (warning.empty() ? "" : "; ") + problem;
  }
  return warning;
}

void DxfBuilder::Problem(const std::string& what) {
  if (problems_.size() < 20 &&
      std::find(problems_.begin(), problems_.end(), what) == problems_.end())
    problems_.push_back(what);
}

// Tables.

void DxfBuilder::addLinetype(const DL_LinetypeData& data) {
  std::vector<double> dashes;
  dashes.swap(dashes_);
  std::string name = Text(data.name);
  std::string upper = UpperAscii(name);
  if (upper == "BYBLOCK" || upper == "BYLAYER" || upper == "CONTINUOUS") return;
  Zcad::ErrorStatus es = zchost::AddLinetype(name, Text(data.description), dashes);
  if (es != Zcad::eOk && es != Zcad::eDuplicateKey) Problem("linetype '" + name + "' refused");
}

void DxfBuilder::addLayer(const DL_LayerData& data) {
  DL_Attributes attributes = getAttributes();
  std::string name = Text(data.name);
  int color = attributes.getColor();
  bool off = data.off || color < 0;
  // A colour index beyond the palette (or the most negative int) is no
  // colour: the layer gets white.
  color = color < -255 || color > 255 ? 7 : std::abs(color);
  if (color < 1) color = 7;
  std::string linetype = LinetypeName(Text(attributes.getLinetype()), "Continuous");
  bool locked = (data.flags & 4) != 0, frozen = (data.flags & 1) != 0;
  if (zchost::AddLayer(name, color, linetype, locked, frozen) != Zcad::eOk) {
    Problem("layer '" + name + "' refused");
    return;
  }
  layers_.insert(UpperAscii(name));
  ZcDbLayerTable* table = nullptr;
  if (db_->getLayerTable(table, ZcDb::kForRead) != Zcad::eOk) return;
  ZcDbLayerTableRecord* record = nullptr;
  if (table->getAt(name, record, ZcDb::kForWrite) == Zcad::eOk) {
    record->setIsOff(off);
    int weight = attributes.getWidth();
    if (weight >= 0 && weight <= 211) record->setLineWeight(static_cast<ZcDb::LineWeight>(weight));
    if (attributes.getColor24() >= 0) record->setColor(TrueColor(attributes.getColor24()));
    record->close();
  }
  table->close();
}

void DxfBuilder::addTextStyle(const DL_StyleData& data) {
  std::string name = Text(data.name);
  if (name.empty()) return;
  double size = std::isfinite(data.fixedTextHeight) && data.fixedTextHeight > 0.0
                    ? data.fixedTextHeight
                    : 0.0;
  if (zchost::AddTextStyle(name, size) != Zcad::eOk) Problem("text style '" + name + "' refused");
}

// Entities. The library reports these only for records the reader hands it
// (the simple kinds come as DxfSimple), but a drawing's own text may hold
// them all the same.

void DxfBuilder::addPoint(const DL_PointData& d) {
  DxfEntityFacts facts = Begin();
  Add(new ZcDbPoint(ZcGePoint3d(d.x, d.y, d.z)), getAttributes(), facts);
}

void DxfBuilder::addLine(const DL_LineData& d) {
  DxfEntityFacts facts = Begin();
  Add(new ZcDbLine(ZcGePoint3d(d.x1, d.y1, d.z1), ZcGePoint3d(d.x2, d.y2, d.z2)), getAttributes(),
      facts);
}

void DxfBuilder::addArc(const DL_ArcData& d) {
  DxfEntityFacts facts = Begin();
  Add(new ZcDbArc(ZcGePoint3d(d.cx, d.cy, d.cz), d.radius, RadiansOfDxf(d.angle1),
                  RadiansOfDxf(d.angle2)),
      getAttributes(), facts);
}

void DxfBuilder::addCircle(const DL_CircleData& d) {
  DxfEntityFacts facts = Begin();
  Add(new ZcDbCircle(ZcGePoint3d(d.cx, d.cy, d.cz), ZcGeVector3d::kZAxis, d.radius),
      getAttributes(), facts);
}

void DxfBuilder::addPolyline(const DL_PolylineData& d) {
  DxfEntityFacts facts = Begin();
  polyline_ = {};
  polyline_.closed = (d.flags & 1) != 0;
  polyline_.is3d = (d.flags & 8) != 0;
  polyline_.elevation = d.elevation;
  polyline_.start_width = facts.start_width;
  polyline_.end_width = facts.end_width;
  polyline_.attributes = getAttributes();
  polyline_.facts = std::move(facts);
  pending_ = Pending::kPolyline;
}

bool DxfBuilder::NamesAsRead(const ZcDbObjectId& id, std::string_view record) const {
  std::string layer = "0", linetype = "BYLAYER";
  int records = 0;
  ForEachGroup(record, [&](int code, std::string_view value) {
    // Only the entity's own record: a polyline's vertices follow it.
    if (code == 0) ++records;
    if (records > 1) return;
    if (code == 8) layer = UpperAscii(DecodeDxfText(TrimDxfLine(value), page_));
    if (code == 6) linetype = UpperAscii(DecodeDxfText(TrimDxfLine(value), page_));
  });
  ZcDbEntity* entity = nullptr;
  if (zcdbOpenZcDbEntity(entity, id, ZcDb::kForRead) != Zcad::eOk) return false;
  bool same = UpperAscii(entity->layer()) == (layer.empty() ? "0" : layer) &&
              UpperAscii(entity->linetype()) == (linetype.empty() ? "BYLAYER" : linetype);
  entity->close();
  return same;
}

void DxfBuilder::AddFollowerRecord(std::string_view record) {
  if (pending_ == Pending::kPolyline) polyline_.facts.record += record;
}

void DxfBuilder::addVertex(const DL_VertexData& d) {
  if (pending_ != Pending::kPolyline) return;
  // A vertex without widths of its own takes the polyline's defaults.
  double start = polyline_.start_width, end = polyline_.end_width;
  if (facts_ != nullptr && facts_->type == "VERTEX") {
    if (facts_->start_width >= 0.0) start = facts_->start_width;
    if (facts_->end_width >= 0.0) end = facts_->end_width;
  }
  polyline_.vertices.push_back({d, start, end});
}

void DxfBuilder::endEntity() {
  if (pending_ == Pending::kHatch) FlushHatch();
  if (pending_ == Pending::kLeader) FlushLeader();
}

void DxfBuilder::endSection() {
  chunks_.clear();
  xdata_.clear();
  last_xdata_code_ = 0;
}

void DxfBuilder::addMText(const DL_MTextData& d) {
  DxfEntityFacts facts = Begin();
  auto* text = new ZcDbMText();
  text->setContents(Text(chunks_ + d.text));
  chunks_.clear();
  // The insertion point is in world coordinates; without a direction, the
  // angle is measured in the object coordinate system.
  text->setLocation(ZcGePoint3d(d.ipx, d.ipy, d.ipz));
  if (d.height > 0.0) text->setTextHeight(d.height);
  if (d.attachmentPoint >= 1 && d.attachmentPoint <= 9) {
    text->setAttachment(static_cast<ZcDbMText::AttachmentPoint>(d.attachmentPoint));
  }
  // The library reads the angle of files it did not write as radians; the
  // reader has it right.
  double rotation = facts_ != nullptr ? facts.rotation : d.angle;
  if (facts.mirrored) {
    if (!facts.rotation_from_direction) rotation = MirroredAngle(rotation);
    text->setNormal(kMirroredNormal);
  }
  text->setRotation(rotation);
  if (d.width > 0.0) text->setWidth(d.width);
  SetStyle(*text, d.style);
  Add(text, getAttributes(), facts);
}

// A token is the control byte 1 (which DXF files write as "^A") and the
// value's number; a text of that form that names no long value reads as
// itself.
constexpr char kToken = '\x01';

std::string DxfBuilder::LongValue(std::string_view value) {
  long_values_.emplace_back(value);
  return kToken + std::to_string(long_values_.size() - 1);
}

std::string DxfBuilder::Text(const std::string& text) const {
  if (!text.empty() && text[0] == kToken) {
    std::size_t index = 0;
    auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), index);
    if (ec == std::errc() && end == text.data() + text.size() && index < long_values_.size())
      return DecodeDxfText(long_values_[index], page_);
  }
  return DecodeDxfText(text, page_);
}

// A single-line text becomes a multiline text anchored at the same point.
void DxfBuilder::addText(const DL_TextData& d) {
  DxfEntityFacts facts = Begin();
  auto* text = new ZcDbText();
  text->setTextString(Text(d.text));
  ZcGePoint3d position(d.ipx, d.ipy, d.ipz), alignment(d.apx, d.apy, d.apz);
  double rotation = facts_ != nullptr ? facts.rotation : d.angle;
  if (facts.mirrored) {
    // Seen from behind: where the points are in the world, and the angle
    // there.
    position = ZcGePoint3d(Signed(-1.0, position.x), position.y, Signed(-1.0, position.z));
    alignment = ZcGePoint3d(Signed(-1.0, alignment.x), alignment.y, Signed(-1.0, alignment.z));
    rotation = MirroredAngle(rotation);
    text->setNormal(kMirroredNormal);
  }
  text->setPosition(position);
  // A text that is not left on its baseline is placed by its second point,
  // which a file may leave out (then it is the first).
  text->setAlignmentPoint(d.hJustification != 0 || d.vJustification != 0 ? alignment : position);
  if (d.height > 0.0) text->setHeight(d.height);
  text->setRotation(rotation);
  if (d.xScaleFactor > 0.0) text->setWidthFactor(d.xScaleFactor);
  text->setOblique(facts.oblique);
  text->setHorizontalMode(static_cast<ZcDbText::TextHorzMode>(d.hJustification));
  text->setVerticalMode(static_cast<ZcDbText::TextVertMode>(d.vJustification));
  text->mirrorInX((d.textGenerationFlags & 2) != 0);
  text->mirrorInY((d.textGenerationFlags & 4) != 0);
  SetStyle(*text, d.style);
  Add(text, getAttributes(), facts);
}

void DxfBuilder::addHatch(const DL_HatchData& d) {
  DxfEntityFacts facts = Begin();
  hatch_ = {};
  hatch_.data = d;
  hatch_.attributes = getAttributes();
  hatch_.facts = std::move(facts);
  for (const std::vector<DL_HatchEdgeData>& edges : hatch_.facts.edges) {
    for (HatchLoop& loop : EdgeLoops(edges)) hatch_.loops.push_back(std::move(loop));
  }
  pending_ = Pending::kHatch;
}

namespace {

// One boundary edge as the points it starts its segments at, each with the
// bulge of its segment, and the point it ends at (where the next edge
// starts); `known_end` false when the end is not worked out (a spline that
// does not end on its last control point).
struct EdgePiece {
  std::vector<ZcGePoint2d> points;
  std::vector<double> bulges;
  ZcGePoint2d end;
  bool known_end = true, ok = true;

  // The same piece run the other way.
  void Reverse() {
    if (points.empty()) return;
    std::vector<ZcGePoint2d> p = {end};
    std::vector<double> b;
    for (std::size_t i = points.size(); i-- > 1;) p.push_back(points[i]);
    for (std::size_t i = bulges.size(); i-- > 0;) b.push_back(bulges[i] == 0.0 ? 0.0 : -bulges[i]);
    end = points.front();
    points = std::move(p);
    bulges = std::move(b);
  }
};

EdgePiece PieceOf(const DL_HatchEdgeData& edge) {
  constexpr double kTurn = 2.0 * std::numbers::pi;
  EdgePiece piece;
  if (edge.type == 1) {
    piece.points = {ZcGePoint2d(edge.x1, edge.y1)};
    piece.bulges = {0.0};
    piece.end = ZcGePoint2d(edge.x2, edge.y2);
  } else if (edge.type == 2 && std::isfinite(edge.angle1) && std::isfinite(edge.angle2) &&
             std::isfinite(edge.radius) && edge.radius > 0.0) {
    // A clockwise arc edge is stored with its angles mirrored. A full turn
    // (0 to 360, -180 to 180, 90 to 450: the filled dot) is a circle.
    const double span = edge.angle2 - edge.angle1;
    double sweep = std::fabs(span) >= kTurn - 1e-12 ? kTurn : std::fmod(span, kTurn);
    if (sweep <= 0.0) sweep += kTurn;
    if (!edge.ccw) sweep = -sweep;
    const double start = edge.ccw ? edge.angle1 : -edge.angle1;
    auto at = [&](double angle) {
      return ZcGePoint2d(edge.cx + edge.radius * std::cos(angle),
                         edge.cy + edge.radius * std::sin(angle));
    };
    // A bulge holds at most half a turn well: longer arcs go in halves.
    const int parts = std::fabs(sweep) > std::numbers::pi ? 2 : 1;
    for (int k = 0; k < parts; ++k) {
      piece.points.push_back(at(start + sweep * k / parts));
      piece.bulges.push_back(BulgeOf(sweep / parts));
    }
    piece.end = at(start + sweep);
  } else if (edge.type == 3 || edge.type == 4) {
    // Ellipse and spline edges become the polygon through points along
    // them (the host's loops are polygons with bulges).
    piece.points = edge.type == 3 ? EllipseEdgePoints(edge) : SplineEdgePoints(edge);
    piece.bulges.assign(piece.points.size(), 0.0);
    piece.ok = !piece.points.empty();
    if (edge.type == 3 && piece.ok) {
      const double sweep0 = std::fmod(edge.angle2 - edge.angle1, kTurn);
      const double sweep = (sweep0 <= 0.0 ? sweep0 + kTurn : sweep0) * (edge.ccw ? 1 : -1);
      const double t = (edge.ccw ? edge.angle1 : -edge.angle1) + sweep;
      piece.end = ZcGePoint2d(edge.cx + edge.mx * std::cos(t) - edge.my * edge.ratio * std::sin(t),
                              edge.cy + edge.my * std::cos(t) + edge.mx * edge.ratio * std::sin(t));
    } else if (edge.type == 4 && !edge.controlPoints.empty() &&
               edge.controlPoints.back().size() >= 2) {
      piece.end = ZcGePoint2d(edge.controlPoints.back()[0], edge.controlPoints.back()[1]);
    } else if (edge.type == 4 && !edge.fitPoints.empty() && edge.fitPoints.back().size() >= 2) {
      piece.end = ZcGePoint2d(edge.fitPoints.back()[0], edge.fitPoints.back()[1]);
    } else {
      piece.known_end = false;
    }
  } else {
    piece.ok = false;
  }
  for (const ZcGePoint2d& p : piece.points)
    piece.ok = piece.ok && std::isfinite(p.x) && std::isfinite(p.y);
  return piece;
}

// Whether two points of a boundary are one, within what a file's rounding
// leaves between an edge's end and the next one's start.
bool Meet(const ZcGePoint2d& a, const ZcGePoint2d& b) {
  const double size = std::max({1.0, std::fabs(a.x), std::fabs(a.y)});
  return std::hypot(a.x - b.x, a.y - b.y) <= 1e-6 * size;
}

}  // namespace

std::vector<DxfBuilder::HatchLoop> DxfBuilder::EdgeLoops(
    const std::vector<DL_HatchEdgeData>& edges) {
  std::vector<HatchLoop> loops(1);
  ZcGePoint2d first, last;
  bool known = false;  // where the loop so far ends
  for (const DL_HatchEdgeData& edge : edges) {
    if (!edge.vertices.empty()) {
      // A polyline path: its vertices with their bulges.
      for (const std::vector<double>& v : edge.vertices) {
        if (v.size() < 2) continue;
        loops.back().points.append(ZcGePoint2d(v[0], v[1]));
        loops.back().bulges.append(v.size() > 2 ? v[2] : 0.0);
      }
      known = false;
      continue;
    }
    EdgePiece piece = PieceOf(edge);
    if (!piece.ok) {
      loops.back().unsupported = true;
      continue;
    }
    HatchLoop* loop = &loops.back();
    if (!loop->points.isEmpty() && known) {
      if (Meet(last, first) && !Meet(piece.points.front(), last)) {
        // The edges so far closed a loop: these start the next one.
        loop = &loops.emplace_back();
      } else if (!Meet(piece.points.front(), last) && piece.known_end && Meet(piece.end, last)) {
        piece.Reverse();
      }
    }
    if (loop->points.isEmpty()) first = piece.points.front();
    for (std::size_t i = 0; i < piece.points.size(); ++i) {
      loop->points.append(piece.points[i]);
      loop->bulges.append(piece.bulges[i]);
    }
    last = piece.end;
    known = piece.known_end;
  }
  return loops;
}

void DxfBuilder::addLeader(const DL_LeaderData& d) {
  DxfEntityFacts facts = Begin();
  leader_ = {};
  leader_.data = d;
  leader_.attributes = getAttributes();
  leader_.facts = std::move(facts);
  // The dimension scale and arrow size come as overrides of the
  // dimension style in the leader's extended data.
  if (xdata_.count(40) > 0) leader_.data.dimScale = xdata_[40];
  leader_.dimasz = xdata_.count(41) ? xdata_[41] : -1.0;
  xdata_.clear();
  pending_ = Pending::kLeader;
}

void DxfBuilder::addLeaderVertex(const DL_LeaderVertexData& d) {
  if (pending_ == Pending::kLeader) leader_.vertices.push_back(d);
}

// Dimension style overrides in extended data: "1070 code" then its value.
void DxfBuilder::addXDataInt(int code, int value) {
  if (code == 1070) last_xdata_code_ = value;
}

void DxfBuilder::addXDataReal(int code, double value) {
  if (code == 1040 && last_xdata_code_ != 0) xdata_[last_xdata_code_] = value;
  last_xdata_code_ = 0;
}

DxfEntityFacts DxfBuilder::Begin() {
  FlushPending();
  return facts_ != nullptr ? *facts_ : DxfEntityFacts{};
}

void DxfBuilder::FlushPending() {
  FlushPolyline();
  if (pending_ == Pending::kHatch) FlushHatch();
  if (pending_ == Pending::kLeader) FlushLeader();
  pending_ = Pending::kNone;
}

std::string DxfBuilder::LinetypeName(const std::string& name, const std::string& fallback) {
  std::string upper = UpperAscii(name);
  if (upper.empty()) return fallback;
  if (upper == "BYLAYER") return "ByLayer";
  if (upper == "BYBLOCK") return "ByBlock";
  if (upper == "CONTINUOUS") return "Continuous";
  if (missing_linetypes_.count(upper) > 0) return fallback;
  ZcDbLinetypeTable* table = nullptr;
  bool known = false;
  if (db_->getLinetypeTable(table, ZcDb::kForRead) == Zcad::eOk) {
    known = table->has(name);
    table->close();
  }
  // A linetype the file uses but does not define comes from the host's
  // own linetype file, as the host does when it opens such a drawing.
  if (!known) known = db_->loadLineTypeFile(name, "zwcad.lin") == Zcad::eOk;
  if (known) return name;
  missing_linetypes_.insert(upper);
  Problem("linetype '" + name + "' is not defined; " + fallback + " used");
  return fallback;
}

void DxfBuilder::EnsureLayer(const std::string& name) {
  if (layers_.count(UpperAscii(name)) > 0) return;
  ZcDbLayerTable* table = nullptr;
  bool known = false;
  if (db_->getLayerTable(table, ZcDb::kForRead) == Zcad::eOk) {
    known = table->has(name);
    table->close();
  }
  if (!known) zchost::AddLayer(name, 7, "Continuous");
  layers_.insert(UpperAscii(name));
}

template <typename T>
void DxfBuilder::SetStyle(T& text, const std::string& style_name) {
  std::string name = Text(style_name);
  if (name.empty()) return;
  ZcDbTextStyleTable* table = nullptr;
  if (db_->getTextStyleTable(table, ZcDb::kForRead) != Zcad::eOk) return;
  ZcDbObjectId id;
  if (table->getAt(name, id) == Zcad::eOk) text.setTextStyle(id);
  table->close();
}

void DxfBuilder::Apply(ZcDbEntity& entity, const DL_Attributes& attributes) {
  std::string layer = Text(attributes.getLayer());
  if (layer.empty()) layer = "0";
  EnsureLayer(layer);
  entity.setLayer(layer);
  SetColor(entity, attributes.getColor(), attributes.getColor24());
  entity.setLinetype(LinetypeName(Text(attributes.getLinetype()), "ByLayer"));
  double scale = attributes.getLinetypeScale();
  if (std::isfinite(scale) && scale > 0.0) entity.setLinetypeScale(scale);
  int weight = attributes.getWidth();
  if (weight >= -3 && weight <= 211) entity.setLineWeight(static_cast<ZcDb::LineWeight>(weight));
}

void DxfBuilder::AddSimple(const DxfSimple& s, std::string record) {
  FlushPending();
  const double* v = s.values;
  double sign = s.mirrored ? -1.0 : 1.0;
  ZcDbEntity* entity = nullptr;
  switch (s.kind) {
    case DxfSimple::kLine:
      entity = new ZcDbLine(ZcGePoint3d(v[0], v[1], v[2]), ZcGePoint3d(v[3], v[4], v[5]));
      break;
    case DxfSimple::kPoint:
      entity = new ZcDbPoint(ZcGePoint3d(v[0], v[1], v[2]));
      break;
    case DxfSimple::kCircle: {
      auto* circle = new ZcDbCircle(ZcGePoint3d(Signed(sign, v[0]), v[1], Signed(sign, v[2])),
                                    ZcGeVector3d::kZAxis, v[3]);
      if (s.mirrored) circle->setNormal(kMirroredNormal);
      entity = circle;
      break;
    }
    case DxfSimple::kArc: {
      double start = RadiansOfDxf(v[4]), end = RadiansOfDxf(v[5]);
      if (s.mirrored) {
        // Counter-clockwise about -Z is clockwise in the world: the
        // world's arc runs from the mirrored end to the mirrored start.
        double world_start = MirroredAngle(end);
        end = MirroredAngle(start);
        start = world_start;
      }
      auto* arc =
          new ZcDbArc(ZcGePoint3d(Signed(sign, v[0]), v[1], Signed(sign, v[2])), v[3], start, end);
      if (s.mirrored) arc->setNormal(kMirroredNormal);
      entity = arc;
      break;
    }
    case DxfSimple::kLightPolyline: {
      auto* poly = new ZcDbPolyline();
      for (const DxfSimple::Vertex& vertex : s.vertices) {
        poly->addVertexAt(poly->numVerts(), ZcGePoint2d(Signed(sign, vertex.x), vertex.y),
                          Signed(sign, vertex.bulge), vertex.start_width, vertex.end_width);
      }
      poly->setElevation(Signed(sign, s.elevation));
      poly->setClosed((s.flags & 1) != 0);
      if (s.mirrored) poly->setNormal(kMirroredNormal);
      entity = poly;
      break;
    }
  }
  ApplySimple(*entity, s);
  Added(zchost::AppendEntity(entity), s.has_handle, s.handle, s.xdata, std::move(record));
}

// The id of the layer named by name number `index`, made when missing;
// looked up once per name.
const ZcDbObjectId& DxfBuilder::LayerId(std::size_t index, const std::string** name) {
  if (layer_ids_.size() < names_.size()) {
    layer_ids_.resize(names_.size());
    layer_set_.resize(names_.size());
    layer_done_.resize(names_.size());
    layer_names_.resize(names_.size());
  }
  if (!layer_done_[index]) {
    layer_done_[index] = true;
    std::string& layer = layer_names_[index];
    layer = Text(names_[index]);
    if (layer.empty()) layer = "0";
    EnsureLayer(layer);
    ZcDbLayerTable* table = nullptr;
    if (db_->getLayerTable(table, ZcDb::kForRead) == Zcad::eOk) {
      table->getAt(layer, layer_ids_[index]);
      table->close();
    }
  }
  *name = &layer_names_[index];
  return layer_ids_[index];
}

const ZcDbObjectId& DxfBuilder::LinetypeId(std::size_t index, const std::string** name) {
  if (linetype_ids_.size() < names_.size()) {
    linetype_ids_.resize(names_.size());
    linetype_set_.resize(names_.size());
    linetype_done_.resize(names_.size());
    linetype_names_.resize(names_.size());
  }
  if (!linetype_done_[index]) {
    linetype_done_[index] = true;
    linetype_names_[index] = LinetypeName(Text(names_[index]), "ByLayer");
    ZcDbLinetypeTable* table = nullptr;
    if (db_->getLinetypeTable(table, ZcDb::kForRead) == Zcad::eOk) {
      table->getAt(linetype_names_[index], linetype_ids_[index]);
      table->close();
    }
  }
  *name = &linetype_names_[index];
  return linetype_ids_[index];
}

// The simple entity's properties, as Apply sets the library's. A new
// entity holds the defaults, which most entities of a large drawing keep:
// a property is set only where that changes it.
void DxfBuilder::ApplySimple(ZcDbEntity& entity, const DxfSimple& s) {
  const std::string* name = nullptr;
  // The layer (and linetype) a name number gives, once the first entity
  // naming it has shown it.
  const ZcDbObjectId& layer = LayerId(s.layer, &name);
  std::string& layer_set = layer_set_[s.layer];
  if (layer_set.empty() || entity.layer() != layer_set) {
    if (layer.isNull() || entity.setLayer(layer) != Zcad::eOk) entity.setLayer(*name);
    layer_set = entity.layer();
  }
  if (s.color24 >= 0) {
    SetColor(entity, s.color, s.color24);
  } else if (s.color >= 0 && s.color <= 256) {
    ZcCmColor color;
    color.setColorIndex(static_cast<std::uint16_t>(s.color));
    if (!(color == entity.color())) SetColor(entity, s.color, s.color24);
  }
  const ZcDbObjectId& linetype = LinetypeId(s.linetype, &name);
  std::string& linetype_set = linetype_set_[s.linetype];
  if (linetype_set.empty() || entity.linetype() != linetype_set) {
    if (linetype.isNull() || entity.setLinetype(linetype) != Zcad::eOk) entity.setLinetype(*name);
    linetype_set = entity.linetype();
  }
  if (std::isfinite(s.linetype_scale) && s.linetype_scale > 0.0 &&
      s.linetype_scale != entity.linetypeScale()) {
    entity.setLinetypeScale(s.linetype_scale);
  }
  if (s.lineweight >= -3 && s.lineweight <= 211 && s.lineweight != entity.lineWeight())
    entity.setLineWeight(static_cast<ZcDb::LineWeight>(s.lineweight));
}

void DxfBuilder::Add(ZcDbEntity* entity, const DL_Attributes& attributes,
                     const DxfEntityFacts& facts) {
  Apply(*entity, attributes);
  Added(zchost::AppendEntity(entity), facts.has_handle, facts.handle, facts.xdata, facts.record);
}

void DxfBuilder::Added(const ZcDbObjectId& id, bool has_handle, std::uint64_t handle,
                       const std::string& xdata, std::string record) {
  // A polyline's record is whole with its vertices up to their end marker:
  // one whose sequence broke off is not written back as read (its vertices
  // would join it again on the next reading).
  // The type is the record's second line ("  0\nARC\n...").
  const std::size_t from = record.find('\n') + 1, to = record.find('\n', from);
  const std::string type = record.empty() ? std::string() : record.substr(from, to - from);
  if (type == "POLYLINE" && record.find("\nSEQEND\n") == std::string::npos) record.clear();
  if (id.isNull()) {
    // What the host cannot model is kept as read, in its place.
    if (!record.empty()) {
      ++kept_.counts[type];
      kept_.entities.push_back({last_handle_, std::move(record)});
    } else {
      ++refused_;
    }
    return;
  }
  last_handle_ = id.handle().value();
  if (!record.empty() && NamesAsRead(id, record)) kept_.records[id] = std::move(record);
  if (has_handle && handle != 0) {
    std::uint64_t host = last_handle_;
    if (!by_handle_.empty()) {
      Run& run = by_handle_.back();
      if (handle == run.file + run.length && host == run.host + run.length) {
        ++run.length;
        Kept(id, xdata);
        return;
      }
      if (handle < run.file + run.length) by_handle_sorted_ = false;
    }
    by_handle_.push_back({handle, host, 1});
  }
  Kept(id, xdata);
}

void DxfBuilder::Kept(const ZcDbObjectId& id, const std::string& xdata) {
  if (!xdata.empty()) {
    kept_.xdata[id] = xdata;
    ++kept_.counts["entities' extended data"];
  }
}

ZcDbObjectId DxfBuilder::FindByHandle(std::uint64_t handle) {
  if (!by_handle_sorted_) {
    std::stable_sort(by_handle_.begin(), by_handle_.end(),
                     [](const Run& a, const Run& b) { return a.file < b.file; });
    by_handle_sorted_ = true;
  }
  auto after = std::upper_bound(by_handle_.begin(), by_handle_.end(), handle,
                                [](std::uint64_t h, const Run& run) { return h < run.file; });
  if (after == by_handle_.begin()) return ZcDbObjectId();
  const Run& run = *(after - 1);
  if (handle >= run.file + run.length) return ZcDbObjectId();
  ZcDbObjectId id;
  db_->getZcDbObjectId(id, ZcDbHandle(run.host + (handle - run.file)));
  return id;
}

void DxfBuilder::FlushPolyline() {
  if (pending_ != Pending::kPolyline) return;
  pending_ = Pending::kNone;
  PolylineData p = std::move(polyline_);
  if (p.is3d) {
    // The host keeps the positions in one array; the vertex objects are
    // made when they are asked for.
    ZcGePoint3dArray points;
    points.setLogicalLength(static_cast<int>(p.vertices.size()));
    int n = 0;
    for (const Vertex2d& v : p.vertices) {
      const ZcGePoint3d position(v.data.x, v.data.y, v.data.z);
      // A vertex the host refuses (not finite) is left out, as appending it would be.
      if (position.isFinite()) points[n++] = position;
    }
    points.setLogicalLength(n);
    auto* poly = new ZcDb3dPolyline(ZcDb::k3dSimplePoly, std::move(points), p.closed);
    Add(poly, p.attributes, p.facts);
    return;
  }
  double sign = p.facts.mirrored ? -1.0 : 1.0;
  auto* poly = new ZcDbPolyline();
  for (const Vertex2d& v : p.vertices) {
    poly->addVertexAt(poly->numVerts(), ZcGePoint2d(Signed(sign, v.data.x), v.data.y),
                      Signed(sign, v.data.bulge), v.start_width, v.end_width);
  }
  // A 2D POLYLINE keeps its height in its vertices' z.
  double elevation = p.vertices.empty() ? p.elevation : p.vertices.front().data.z;
  poly->setElevation(Signed(sign, elevation));
  poly->setClosed(p.closed);
  if (p.facts.mirrored) poly->setNormal(kMirroredNormal);
  Add(poly, p.attributes, p.facts);
}

void DxfBuilder::FlushHatch() {
  pending_ = Pending::kNone;
  HatchData h = std::move(hatch_);
  auto* hatch = new ZcDbHatch();
  std::string pattern = Text(h.data.pattern);
  if (h.data.solid) pattern = "SOLID";
  if (hatch->setPattern(ZcDbHatch::kPreDefined, pattern) != Zcad::eOk) {
    Problem("hatch pattern '" + pattern + "' is not known; ANSI31 used");
    hatch->setPattern(ZcDbHatch::kPreDefined, "ANSI31");
  }
  if (std::isfinite(h.data.scale) && h.data.scale > 0.0) hatch->setPatternScale(h.data.scale);
  double angle = std::isfinite(h.data.angle) ? RadiansOfDxf(h.data.angle) : 0.0;
  hatch->setPatternAngle(h.facts.mirrored ? MirroredAngle(angle) : angle);
  if (h.facts.mirrored) hatch->setNormal(kMirroredNormal);
  // The library reports an empty loop ahead of the boundary loops; a loop
  // without any edge holds nothing to keep.
  std::erase_if(h.loops,
                [](const HatchLoop& loop) { return loop.points.isEmpty() && !loop.unsupported; });
  // The library reports the edges of the hatch before it for a hatch that
  // has no loops of its own.
  if (h.facts.type == "HATCH" && h.facts.loops == 0) h.loops.clear();
  bool associated = false;
  const auto& sources =
      h.facts.associative ? h.facts.sources : std::vector<std::vector<std::uint64_t>>();
  for (std::size_t i = 0; i < h.loops.size(); ++i) {
    // An associative loop is rebuilt from its boundary entities when they
    // were all read before it; otherwise the loop keeps its recorded
    // outline.
    if (i < sources.size() && !sources[i].empty()) {
      ZcDbObjectIdArray ids;
      for (std::uint64_t source : sources[i]) {
        ZcDbObjectId id = FindByHandle(source);
        if (!id.isNull()) ids.append(id);
      }
      if (ids.length() == static_cast<int>(sources[i].size()) &&
          hatch->appendLoop(ZcDbHatch::kExternal, ids) == Zcad::eOk) {
        associated = true;
        continue;
      }
    }
    HatchLoop& loop = h.loops[i];
    if (loop.unsupported || loop.points.length() < 2) {
      Problem("a hatch boundary of curves the host cannot read was left out");
      continue;
    }
    if (h.facts.mirrored) {
      for (int k = 0; k < loop.points.length(); ++k) {
        loop.points[k].x = Signed(-1.0, loop.points[k].x);
        loop.bulges[k] = Signed(-1.0, loop.bulges[k]);
      }
    }
    hatch->appendLoop(ZcDbHatch::kExternal | ZcDbHatch::kPolyline, loop.points, loop.bulges);
  }
  if (associated) hatch->setAssociative(true);
  hatch->evaluateHatch();
  Add(hatch, h.attributes, h.facts);
}

void DxfBuilder::FlushLeader() {
  pending_ = Pending::kNone;
  LeaderData l = std::move(leader_);
  auto* leader = new ZcDbLeader();
  for (const DL_LeaderVertexData& v : l.vertices) leader->appendVertex(ZcGePoint3d(v.x, v.y, v.z));
  if (std::isfinite(l.data.dimScale) && l.data.dimScale >= 0.0)
    leader->setDimscale(l.data.dimScale);
  if (std::isfinite(l.dimasz) && l.dimasz >= 0.0) leader->setDimasz(l.dimasz);
  if (l.data.arrowHeadFlag == 0) leader->disableArrowHead();
  Add(leader, l.attributes, l.facts);
}

}  // namespace cadhost
