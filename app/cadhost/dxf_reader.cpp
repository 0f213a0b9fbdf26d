#include "app/cadhost/dxf_reader.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>

#include "app/cadhost/dxf_scan.h"
#include "app/cadhost/dxf_text.h"
#include "platform/host/zcad.h"

namespace cadhost {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

// The bulge of an arc of `sweep` radians, counter-clockwise when positive.
double BulgeOf(double sweep) {
  return std::tan(sweep / 4.0);
}

// What the file holds, turned into the working drawing's objects: the
// tables and the entities the library reports, and between them, in file
// order, the simple entities the scan read. The library reports an entity
// when its last group has been read; a polyline's vertices, a text's chunks
// and a leader's extended data arrive around that report, so those entities
// are kept pending until they are complete.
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

class Builder : public DL_CreationAdapter {
 public:
  explicit Builder(const DxfFacts& facts) : facts_(facts) {
    db_ = zcdbHostApplicationServices()->workingDatabase();
    for (const DxfFacts::Entity& e : facts_.entities) {
      if (!e.associative) continue;
      for (const auto& loop : e.sources) wanted_.insert(loop.begin(), loop.end());
    }
  }

  int refused() const { return refused_; }
  int skipped_meshes() const { return skipped_meshes_; }

  // Adds what is still pending and returns the warnings.
  std::string Finish() {
    FlushPending();
    AddSimple(facts_.entities.size());
    std::string warning;
    for (const auto& [type, count] : facts_.entity_counts) {
      if (Supported(type)) continue;
      warning += (warning.empty() ? "" : ", ") + std::to_string(count) + " " + type;
    }
    if (!warning.empty()) warning = "left out (not supported): " + warning;
    if (paper_space_ > 0) {
      warning += (warning.empty() ? "" : "; ") + std::to_string(paper_space_) +
                 " paper space entities left out";
    }
    for (const std::string& problem : problems_) {
      warning += (warning.empty() ? "" : "; ") + problem;
    }
    return warning;
  }

  // Tables.
  void addLinetypeDash(double length) override { dashes_.push_back(length); }

  void addLinetype(const DL_LinetypeData& data) override {
    std::vector<double> dashes;
    dashes.swap(dashes_);
    std::string name = Text(data.name);
    std::string upper = UpperAscii(name);
    if (upper == "BYBLOCK" || upper == "BYLAYER" || upper == "CONTINUOUS") return;
    Zcad::ErrorStatus es = zchost::AddLinetype(name, Text(data.description), dashes);
    if (es != Zcad::eOk && es != Zcad::eDuplicateKey) Problem("linetype '" + name + "' refused");
  }

  void addLayer(const DL_LayerData& data) override {
    DL_Attributes attributes = getAttributes();
    std::string name = Text(data.name);
    int color = attributes.getColor();
    bool off = data.off || color < 0;
    color = std::abs(color);
    if (color < 1 || color > 255) color = 7;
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
      if (weight >= 0 && weight <= 211)
        record->setLineWeight(static_cast<ZcDb::LineWeight>(weight));
      if (attributes.getColor24() >= 0) record->setColor(TrueColor(attributes.getColor24()));
      record->close();
    }
    table->close();
  }

  void addTextStyle(const DL_StyleData& data) override {
    std::string name = Text(data.name);
    if (name.empty()) return;
    double size = std::isfinite(data.fixedTextHeight) && data.fixedTextHeight > 0.0
                      ? data.fixedTextHeight
                      : 0.0;
    if (zchost::AddTextStyle(name, size) != Zcad::eOk) Problem("text style '" + name + "' refused");
  }

  void addBlock(const DL_BlockData&) override { in_block_ = true; }
  void endBlock() override { in_block_ = false; }

  // Entities.
  void addPoint(const DL_PointData& d) override {
    if (Begin(Next())) Add(new ZcDbPoint(ZcGePoint3d(d.x, d.y, d.z)));
  }

  void addLine(const DL_LineData& d) override {
    if (Begin(Next()))
      Add(new ZcDbLine(ZcGePoint3d(d.x1, d.y1, d.z1), ZcGePoint3d(d.x2, d.y2, d.z2)));
  }

  void addArc(const DL_ArcData& d) override {
    if (!Begin(Next())) return;
    Add(new ZcDbArc(ZcGePoint3d(d.cx, d.cy, d.cz), d.radius, d.angle1 * kRadians,
                    d.angle2 * kRadians));
  }

  void addCircle(const DL_CircleData& d) override {
    if (Begin(Next()))
      Add(new ZcDbCircle(ZcGePoint3d(d.cx, d.cy, d.cz), ZcGeVector3d::kZAxis, d.radius));
  }

  void addPolyline(const DL_PolylineData& d) override {
    const DxfFacts::Entity* entity = Next();
    bool skip = !Begin(entity);
    if (skip || (d.flags & (16 | 64)) != 0) {
      if (!skip) ++skipped_meshes_;
      pending_ = Pending::kSkippedPolyline;
      return;
    }
    polyline_ = {};
    polyline_.closed = (d.flags & 1) != 0;
    polyline_.is3d = (d.flags & 8) != 0;
    polyline_.elevation = d.elevation;
    polyline_.attributes = getAttributes();
    polyline_.handle = entity != nullptr ? entity->handle : "";
    pending_ = Pending::kPolyline;
  }

  void addVertex(const DL_VertexData& d) override {
    if (pending_ == Pending::kPolyline) polyline_.vertices.push_back(d);
  }

  void endSequence() override { FlushPolyline(); }

  void endEntity() override {
    if (pending_ == Pending::kHatch) FlushHatch();
    if (pending_ == Pending::kLeader) FlushLeader();
  }

  void endSection() override {
    chunks_.clear();
    xdata_.clear();
    last_xdata_code_ = 0;
  }

  void addMTextChunk(const std::string& text) override { chunks_ += text; }

  void addMText(const DL_MTextData& d) override {
    const DxfFacts::Entity* entity = Next();
    if (!Begin(entity)) return;
    auto* text = new ZcDbMText();
    text->setContents(Text(chunks_ + d.text));
    chunks_.clear();
    text->setLocation(ZcGePoint3d(d.ipx, d.ipy, d.ipz));
    if (d.height > 0.0) text->setTextHeight(d.height);
    if (d.attachmentPoint >= 1 && d.attachmentPoint <= 9) {
      text->setAttachment(static_cast<ZcDbMText::AttachmentPoint>(d.attachmentPoint));
    }
    // The library reads the angle of files it did not write as radians; the
    // scan has it right.
    text->setRotation(entity != nullptr ? entity->rotation : d.angle);
    if (d.width > 0.0) text->setWidth(d.width);
    SetStyle(*text, d.style);
    Add(text);
  }

  // A single-line text becomes a multiline text anchored at the same point.
  void addText(const DL_TextData& d) override {
    if (!Begin(Next())) return;
    auto* text = new ZcDbMText();
    text->setContents(Text(d.text));
    bool aligned = d.hJustification != 0 || d.vJustification != 0;
    text->setLocation(aligned ? ZcGePoint3d(d.apx, d.apy, d.apz)
                              : ZcGePoint3d(d.ipx, d.ipy, d.ipz));
    if (d.height > 0.0) text->setTextHeight(d.height);
    int column = d.hJustification == 1 || d.hJustification == 4 ? 1
                 : d.hJustification == 2                        ? 2
                 : d.hJustification >= 3                        ? 1
                                                                : 0;
    int row = d.vJustification == 3 ? 0 : d.vJustification == 2 || d.hJustification == 4 ? 1 : 2;
    text->setAttachment(static_cast<ZcDbMText::AttachmentPoint>(row * 3 + column + 1));
    text->setRotation(d.angle);
    SetStyle(*text, d.style);
    Add(text);
  }

  void addHatch(const DL_HatchData& d) override {
    const DxfFacts::Entity* entity = Next();
    if (!Begin(entity)) {
      pending_ = Pending::kSkippedHatch;
      return;
    }
    hatch_ = {};
    hatch_.data = d;
    if (entity != nullptr) {
      hatch_.handle = entity->handle;
      if (entity->associative) hatch_.sources = entity->sources;
    }
    hatch_.attributes = getAttributes();
    pending_ = Pending::kHatch;
  }

  void addHatchLoop(const DL_HatchLoopData&) override {
    if (pending_ == Pending::kHatch) hatch_.loops.emplace_back();
  }

  void addHatchEdge(const DL_HatchEdgeData& edge) override {
    if (pending_ != Pending::kHatch || hatch_.loops.empty()) return;
    HatchLoop& loop = hatch_.loops.back();
    if (!edge.vertices.empty()) {
      for (const std::vector<double>& v : edge.vertices) {
        if (v.size() < 2) continue;
        loop.points.append(ZcGePoint2d(v[0], v[1]));
        loop.bulges.append(v.size() > 2 ? v[2] : 0.0);
      }
    } else if (edge.type == 1) {
      loop.points.append(ZcGePoint2d(edge.x1, edge.y1));
      loop.bulges.append(0.0);
    } else if (edge.type == 2 && std::isfinite(edge.angle1) && std::isfinite(edge.angle2)) {
      // A clockwise arc edge is stored with its angles mirrored.
      double sweep = std::fmod(edge.angle2 - edge.angle1, 2.0 * std::numbers::pi);
      if (sweep <= 0.0) sweep += 2.0 * std::numbers::pi;
      double start = edge.ccw ? edge.angle1 : -edge.angle1;
      loop.points.append(ZcGePoint2d(edge.cx + edge.radius * std::cos(start),
                                     edge.cy + edge.radius * std::sin(start)));
      loop.bulges.append(BulgeOf(edge.ccw ? sweep : -sweep));
    } else {
      loop.unsupported = true;
    }
  }

  void addLeader(const DL_LeaderData& d) override {
    const DxfFacts::Entity* entity = Next();
    if (!Begin(entity)) {
      pending_ = Pending::kSkippedLeader;
      return;
    }
    leader_ = {};
    leader_.data = d;
    leader_.handle = entity != nullptr ? entity->handle : "";
    leader_.attributes = getAttributes();
    // The dimension scale and arrow size come as overrides of the
    // dimension style in the leader's extended data.
    if (xdata_.count(40) > 0) leader_.data.dimScale = xdata_[40];
    leader_.dimasz = xdata_.count(41) ? xdata_[41] : -1.0;
    xdata_.clear();
    pending_ = Pending::kLeader;
  }

  void addLeaderVertex(const DL_LeaderVertexData& d) override {
    if (pending_ == Pending::kLeader) leader_.vertices.push_back(d);
  }

  // Dimension style overrides in extended data: "1070 code" then its value.
  void addXDataInt(int code, int value) override {
    if (code == 1070) last_xdata_code_ = value;
  }
  void addXDataReal(int code, double value) override {
    if (code == 1040 && last_xdata_code_ != 0) xdata_[last_xdata_code_] = value;
    last_xdata_code_ = 0;
  }

 private:
  enum class Pending {
    kNone,
    kPolyline,
    kSkippedPolyline,
    kHatch,
    kSkippedHatch,
    kLeader,
    kSkippedLeader
  };

  struct PolylineData {
    bool closed = false, is3d = false;
    double elevation = 0.0;
    std::vector<DL_VertexData> vertices;
    DL_Attributes attributes;
    std::string handle;
  };
  struct HatchLoop {
    ZcGePoint2dArray points;
    ZcGeDoubleArray bulges;
    bool unsupported = false;
  };
  struct HatchData {
    DL_HatchData data{0, false, 1.0, 0.0, ""};
    std::vector<HatchLoop> loops;
    DL_Attributes attributes;
    std::string handle;
    std::vector<std::vector<std::string>> sources;  // of an associative hatch, per loop
  };
  struct LeaderData {
    DL_LeaderData data{0, 0, 0, 0, 0, 0.0, 0.0, 0};
    std::vector<DL_LeaderVertexData> vertices;
    double dimasz = -1.0;
    DL_Attributes attributes;
    std::string handle;
  };

  static bool Supported(const std::string& type) {
    static const std::set<std::string> kSupported = {"LINE",       "ARC",      "CIRCLE", "POINT",
                                                     "LWPOLYLINE", "POLYLINE", "VERTEX", "SEQEND",
                                                     "MTEXT",      "TEXT",     "HATCH",  "LEADER"};
    return kSupported.count(type) > 0;
  }

  std::string Text(const std::string& text) const { return DecodeDxfText(text, facts_.code_page); }

  void Problem(const std::string& what) {
    if (problems_.size() < 20) problems_.push_back(what);
  }

  // The scan's facts of the entity the library reports now (null inside
  // blocks, or when the two disagree). The simple entities before it in the
  // file are added first, after what is pending.
  const DxfFacts::Entity* Next() {
    if (in_block_ || entity_index_ >= facts_.entities.size()) return nullptr;
    FlushPending();
    AddSimple(entity_index_);
    return &facts_.entities[entity_index_++];
  }

  void FlushPending() {
    FlushPolyline();
    if (pending_ == Pending::kHatch) FlushHatch();
    if (pending_ == Pending::kLeader) FlushLeader();
    pending_ = Pending::kNone;
  }

  // Completes what is pending and tells whether the entity now reported
  // belongs to model space; `entity` gives its handle.
  bool Begin(const DxfFacts::Entity* entity) {
    FlushPending();
    handle_ = entity != nullptr ? entity->handle : "";
    if (in_block_) return false;
    if (getAttributes().isInPaperSpace()) {
      ++paper_space_;
      return false;
    }
    return true;
  }

  std::string LinetypeName(const std::string& name, const std::string& fallback) {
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

  void EnsureLayer(const std::string& name) {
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

  void SetStyle(ZcDbMText& text, const std::string& style_name) {
    std::string name = Text(style_name);
    if (name.empty()) return;
    ZcDbTextStyleTable* table = nullptr;
    if (db_->getTextStyleTable(table, ZcDb::kForRead) != Zcad::eOk) return;
    ZcDbObjectId id;
    if (table->getAt(name, id) == Zcad::eOk) text.setTextStyle(id);
    table->close();
  }

  void Apply(ZcDbEntity& entity, const DL_Attributes& attributes) {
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

  // Adds the simple entities that come before the library's entity number
  // `up_to` in the file.
  void AddSimple(std::size_t up_to) {
    while (simple_index_ < facts_.simple.size() && facts_.simple[simple_index_].before <= up_to) {
      AddSimple(facts_.simple[simple_index_++]);
    }
  }

  void AddSimple(const DxfFacts::Simple& s) {
    if (s.paper_space) {
      ++paper_space_;
      return;
    }
    const double* v = s.values;
    ZcDbEntity* entity = nullptr;
    switch (s.kind) {
      case DxfFacts::Simple::kLine:
        entity = new ZcDbLine(ZcGePoint3d(v[0], v[1], v[2]), ZcGePoint3d(v[3], v[4], v[5]));
        break;
      case DxfFacts::Simple::kPoint:
        entity = new ZcDbPoint(ZcGePoint3d(v[0], v[1], v[2]));
        break;
      case DxfFacts::Simple::kCircle:
        entity = new ZcDbCircle(ZcGePoint3d(v[0], v[1], v[2]), ZcGeVector3d::kZAxis, v[3]);
        break;
      case DxfFacts::Simple::kArc:
        entity = new ZcDbArc(ZcGePoint3d(v[0], v[1], v[2]), v[3], v[4] * kRadians, v[5] * kRadians);
        break;
      case DxfFacts::Simple::kLightPolyline: {
        auto* poly = new ZcDbPolyline();
        for (const DxfFacts::Vertex& vertex : s.vertices) {
          poly->addVertexAt(poly->numVerts(), ZcGePoint2d(vertex.x, vertex.y), vertex.bulge,
                            vertex.start_width, vertex.end_width);
        }
        poly->setElevation(s.elevation);
        poly->setClosed((s.flags & 1) != 0);
        entity = poly;
        break;
      }
    }
    ApplySimple(*entity, s);
    ZcDbObjectId id = zchost::AppendEntity(entity);
    if (id.isNull()) {
      ++refused_;
    } else if (!wanted_.empty() && wanted_.count(s.handle) > 0) {
      ids_by_handle_[std::string(s.handle)] = id;
    }
  }

  // The id of the layer named by name number `index` of the scan, made
  // when missing; looked up once per name.
  const ZcDbObjectId& LayerId(std::size_t index, const std::string** name) {
    if (layer_ids_.size() < facts_.names.size()) {
      layer_ids_.resize(facts_.names.size());
      layer_done_.resize(facts_.names.size());
      layer_names_.resize(facts_.names.size());
    }
    if (!layer_done_[index]) {
      layer_done_[index] = true;
      std::string& layer = layer_names_[index];
      layer = Text(facts_.names[index]);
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

  const ZcDbObjectId& LinetypeId(std::size_t index, const std::string** name) {
    if (linetype_ids_.size() < facts_.names.size()) {
      linetype_ids_.resize(facts_.names.size());
      linetype_done_.resize(facts_.names.size());
      linetype_names_.resize(facts_.names.size());
    }
    if (!linetype_done_[index]) {
      linetype_done_[index] = true;
      linetype_names_[index] = LinetypeName(Text(facts_.names[index]), "ByLayer");
      ZcDbLinetypeTable* table = nullptr;
      if (db_->getLinetypeTable(table, ZcDb::kForRead) == Zcad::eOk) {
        table->getAt(linetype_names_[index], linetype_ids_[index]);
        table->close();
      }
    }
    *name = &linetype_names_[index];
    return linetype_ids_[index];
  }

  // The simple entity's properties, as Apply sets the library's.
  void ApplySimple(ZcDbEntity& entity, const DxfFacts::Simple& s) {
    const std::string* name = nullptr;
    const ZcDbObjectId& layer = LayerId(s.layer, &name);
    if (layer.isNull() || entity.setLayer(layer) != Zcad::eOk) entity.setLayer(*name);
    SetColor(entity, s.color, s.color24);
    const ZcDbObjectId& linetype = LinetypeId(s.linetype, &name);
    if (linetype.isNull() || entity.setLinetype(linetype) != Zcad::eOk) entity.setLinetype(*name);
    if (std::isfinite(s.linetype_scale) && s.linetype_scale > 0.0)
      entity.setLinetypeScale(s.linetype_scale);
    if (s.lineweight >= -3 && s.lineweight <= 211)
      entity.setLineWeight(static_cast<ZcDb::LineWeight>(s.lineweight));
  }

  void Add(ZcDbEntity* entity) { Add(entity, getAttributes(), handle_); }

  void Add(ZcDbEntity* entity, const DL_Attributes& attributes, const std::string& handle) {
    Apply(*entity, attributes);
    ZcDbObjectId id = zchost::AppendEntity(entity);
    if (id.isNull()) {
      ++refused_;
    } else if (wanted_.count(handle) > 0) {
      ids_by_handle_[handle] = id;
    }
  }

  void FlushPolyline() {
    if (pending_ != Pending::kPolyline && pending_ != Pending::kSkippedPolyline) return;
    bool skipped = pending_ == Pending::kSkippedPolyline;
    pending_ = Pending::kNone;
    if (skipped) return;
    PolylineData p = std::move(polyline_);
    if (p.is3d) {
      auto* poly = new ZcDb3dPolyline();
      for (const DL_VertexData& v : p.vertices) {
        auto* vertex = new ZcDb3dPolylineVertex(ZcGePoint3d(v.x, v.y, v.z));
        if (poly->appendVertex(vertex) != Zcad::eOk) delete vertex;
      }
      poly->setClosed(p.closed);
      Add(poly, p.attributes, p.handle);
      return;
    }
    auto* poly = new ZcDbPolyline();
    for (const DL_VertexData& v : p.vertices) {
      poly->addVertexAt(poly->numVerts(), ZcGePoint2d(v.x, v.y), v.bulge, 0.0, 0.0);
    }
    // A 2D POLYLINE keeps its height in its vertices' z.
    double elevation = p.vertices.empty() ? p.elevation : p.vertices.front().z;
    poly->setElevation(elevation);
    poly->setClosed(p.closed);
    Add(poly, p.attributes, p.handle);
  }

  void FlushHatch() {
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
    if (std::isfinite(h.data.angle)) hatch->setPatternAngle(h.data.angle * kRadians);
    // The library reports an empty loop ahead of the boundary loops; a loop
    // without any edge holds nothing to keep.
    std::erase_if(h.loops,
                  [](const HatchLoop& loop) { return loop.points.isEmpty() && !loop.unsupported; });
    bool associated = false;
    for (std::size_t i = 0; i < h.loops.size(); ++i) {
      // An associative loop is rebuilt from its boundary entities when they
      // were all read; otherwise the loop keeps its recorded outline.
      if (i < h.sources.size() && !h.sources[i].empty()) {
        ZcDbObjectIdArray ids;
        for (const std::string& source : h.sources[i]) {
          auto found = ids_by_handle_.find(source);
          if (found != ids_by_handle_.end()) ids.append(found->second);
        }
        if (ids.length() == static_cast<int>(h.sources[i].size()) &&
            hatch->appendLoop(ZcDbHatch::kExternal, ids) == Zcad::eOk) {
          associated = true;
          continue;
        }
      }
      const HatchLoop& loop = h.loops[i];
      if (loop.unsupported || loop.points.length() < 2) {
        Problem("a hatch boundary of curves other than lines and arcs was left out");
        continue;
      }
      hatch->appendLoop(ZcDbHatch::kExternal | ZcDbHatch::kPolyline, loop.points, loop.bulges);
    }
    if (associated) hatch->setAssociative(true);
    hatch->evaluateHatch();
    Add(hatch, h.attributes, h.handle);
  }

  void FlushLeader() {
    pending_ = Pending::kNone;
    LeaderData l = std::move(leader_);
    auto* leader = new ZcDbLeader();
    for (const DL_LeaderVertexData& v : l.vertices)
      leader->appendVertex(ZcGePoint3d(v.x, v.y, v.z));
    if (std::isfinite(l.data.dimScale) && l.data.dimScale >= 0.0)
      leader->setDimscale(l.data.dimScale);
    if (std::isfinite(l.dimasz) && l.dimasz >= 0.0) leader->setDimasz(l.dimasz);
    if (l.data.arrowHeadFlag == 0) leader->disableArrowHead();
    Add(leader, l.attributes, l.handle);
  }

  const DxfFacts& facts_;
  ZcDbDatabase* db_;
  bool in_block_ = false;
  int paper_space_ = 0, skipped_meshes_ = 0, refused_ = 0;
  std::size_t entity_index_ = 0, simple_index_ = 0;
  // Per name of DxfFacts::names: the layer's and the linetype's id in the
  // drawing once looked up (null until then, or when refused).
  std::vector<ZcDbObjectId> layer_ids_, linetype_ids_;
  std::vector<bool> layer_done_, linetype_done_;
  std::vector<std::string> layer_names_, linetype_names_;
  std::string handle_;
  std::set<std::string, std::less<>> wanted_;
  std::map<std::string, ZcDbObjectId> ids_by_handle_;
  std::vector<double> dashes_;
  std::set<std::string> layers_;
  std::set<std::string> missing_linetypes_;  // upper case
  std::string chunks_;
  std::map<int, double> xdata_;
  int last_xdata_code_ = 0;
  Pending pending_ = Pending::kNone;
  PolylineData polyline_;
  HatchData hatch_;
  LeaderData leader_;
  std::vector<std::string> problems_;
};

// Reads the file at `path` into *text in one piece.
bool ReadWholeFile(const std::string& path, std::string* text) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (file == nullptr) return false;
  char block[1 << 16];
  if (std::fseek(file.get(), 0, SEEK_END) == 0) {
    long size = std::ftell(file.get());
    if (size > 0) text->reserve(static_cast<std::size_t>(size));
    std::rewind(file.get());
  }
  while (std::size_t n = std::fread(block, 1, sizeof block, file.get())) text->append(block, n);
  return std::ferror(file.get()) == 0;
}

}  // namespace

bool ReadDxf(const std::string& path, std::string* error, std::string* warning) {
  warning->clear();
  std::string text;
  if (!ReadWholeFile(path, &text)) {
    *error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  DxfFacts facts;
  if (!ScanDxf(text, path, &facts, error)) return false;

  Builder builder(facts);
  DL_Dxf dxf;
  std::istringstream stream(std::move(facts.library_text));
  if (!dxf.in(stream, &builder)) {
    *error = path + ": cannot read the drawing";
    return false;
  }
  std::string left_out = builder.Finish();
  if (builder.skipped_meshes() > 0) {
    left_out += (left_out.empty() ? "" : "; ") + std::to_string(builder.skipped_meshes()) +
                " polygon meshes left out";
  }
  if (builder.refused() > 0) {
    left_out += (left_out.empty() ? "" : "; ") + std::to_string(builder.refused()) +
                " entities with invalid geometry left out";
  }
  if (!left_out.empty()) *warning = path + ": " + left_out;
  return true;
}

}  // namespace cadhost
