#include "app/cadhost/dxf/dxf_entity_writer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/cadhost/dxf/dxf_dictionary_writer.h"
#include "app/cadhost/dxf/dxf_angle.h"
#include "app/cadhost/dxf/dxf_ocs.h"
#include "app/cadhost/dxf/dxf_text.h"
#include "app/cadhost/entity_kinds.h"
#include "app/cadhost/hatch_definition.h"

namespace cadhost {
namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

// An angle in [0, 2*pi).
double NormalAngle(double radians) {
  double a = std::fmod(radians, 2.0 * std::numbers::pi);
  return a < 0.0 ? a + 2.0 * std::numbers::pi : a;
}

// Replaces line breaks by the multiline text code "\P" (a raw line break
// would end the value in the file) and drops carriage returns.
std::string MTextContents(const std::string& contents) {
  std::string out;
  out.reserve(contents.size());
  for (char c : contents) {
    if (c == '\n') {
      out += "\\P";
    } else if (c != '\r') {
      out += c;
    }
  }
  return EncodeDxfText(out);
}

// True for contents that are written as they are: printable ASCII without a
// caret, which neither the line breaks, nor the code page, nor the caret
// forms change (the usual point label).
bool IsPlainAscii(std::string_view text) {
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f || c == '^') return false;
  }
  return true;
}

// The VERTEX records of a long 3D polyline go in parts of this many (a
// part is held whole in memory until it is written, two per core), on
// several cores from kParallelVertices on (below it the part outputs would
// cost more memory than the time they save), or from kAmongOthers on in a
// drawing written in parts, whose other parts would wait for the polyline.
constexpr std::size_t kVertexPart = 2048;
constexpr std::size_t kParallelVertices = 1 << 18;
constexpr std::size_t kAmongOthers = 1 << 15;

}  // namespace

std::string RecordName(const ZcDbObjectId& id, const std::string& fallback) {
  ZcDbSymbolTableRecord* record = nullptr;
  if (id.isNull() || zcdbOpenObject(record, id, ZcDb::kForRead) != Zcad::eOk) return fallback;
  std::string name = record->name();
  record->close();
  return name;
}

int Color24(const ZcCmColor& color) {
  if (!color.isByColor()) return -1;
  return color.red() << 16 | color.green() << 8 | color.blue();
}

bool IsSelfContained(const ZcDbEntity& e, const TextStyleNames& styles) {
  // A hatch names its boundary's handles; a multiline text names its style
  // record, found among `styles` without opening it.
  if (ZcDbHatch::cast(&e) != nullptr) return false;
  const ZcDbMText* text = ZcDbMText::cast(&e);
  return text == nullptr || text->textStyle().isNull() || styles.count(text->textStyle()) > 0;
}

bool WritesInParts(const ZcDbEntity& e) {
  const ZcDb3dPolyline* poly = ZcDb3dPolyline::cast(&e);
  return poly != nullptr && poly->vertexCount() >= kAmongOthers && DxfWriterThreads() > 1;
}

unsigned long RecordCount(const ZcDbEntity& e) {
  unsigned long count = 0;
  VisitEntity(e, [&count](const auto& entity) {
    count = 1;
    if constexpr (std::is_same_v<std::decay_t<decltype(entity)>, ZcDb3dPolyline>)
      count += entity.vertexCount() + 1;
  });
  return count;
}

class DxfEntityWriter::Impl {
 public:
  Impl(DxfOutput& out, KeptWriter* kept, IdHandles* sources)
      : dw_(out), kept_(kept), sources_(sources) {}

  // The layer and linetype names of the last entity, as written: most
  // entities in a row share them.
  struct NameCache {
    std::string name, text;
  };

  const std::string& Cached(NameCache& cache, const std::string& name) {
    if (name != cache.name || cache.text.empty()) {
      cache.name = name;
      cache.text = EscapeControlCharacters(EncodeDxfText(name));
    }
    return cache.text;
  }

  // The display properties of an entity, read once for all the records it
  // is written as (a 3D polyline's vertices and end marker share them).
  struct Properties {
    const std::string* layer;
    const std::string* linetype;
    int color, color24, lineweight;
    double linetype_scale;
  };

  Properties PropertiesOf(const ZcDbEntity& e) {
    return {&Cached(layer_cache_, e.layer()),
            &Cached(linetype_cache_, e.linetype()),
            e.colorIndex(),
            Color24(e.color()),
            e.lineWeight(),
            e.linetypeScale()};
  }

  // The groups every entity record starts with: its type, handle, layer
  // and linetype, then only the properties that differ from what a reader
  // takes when they are missing (colour 256 by layer, linetype scale 1,
  // lineweight -1 by layer). The linetype is always named, so that a reader
  // gets "ByLayer" spelt as the host spells it.
  void Begin(std::string_view type, const Properties& p) {
    dw_.Group(0, type);
    dw_.Hex(5, own_handle_ != 0 ? std::exchange(own_handle_, 0) : dw_.TakeHandle());
    // Only an entity's first record names its reactors.
    if (linked_ != nullptr) {
      WriteReactors(dw_, *linked_, *reactor_handles_);
      linked_ = nullptr;
    }
    CommonGroups(p);
  }

  // The groups every entity record has after its type and handle.
  void CommonGroups(const Properties& p) {
    dw_.Lines("100\nAcDbEntity\n");
    dw_.Group(8, *p.layer);
    if (p.color != 256 || p.color24 >= 0) dw_.Int(62, p.color);
    if (p.color24 >= 0) dw_.Int(420, p.color24);
    dw_.Group(6, *p.linetype);
    if (p.linetype_scale != 1.0) dw_.Real(48, p.linetype_scale);
    if (p.lineweight != ZcDb::kLnWtByLayer) dw_.Int(370, p.lineweight);
  }

  void Begin(std::string_view type, const ZcDbEntity& e) { Begin(type, PropertiesOf(e)); }

  void Entity(const ZcDbObjectId& id, const ZcDbEntity& e) {
    // An entity read from a file keeps its handle there.
    const unsigned long own = file_handles_ != nullptr ? file_handles_->HandleOf(id) : 0;
    if (sources_ != nullptr && !sources_->empty()) {
      if (unsigned long* handle = sources_->Find(id)) *handle = own != 0 ? own : dw_.getNextHandle();
    }
    // An entity no command changed is written back as it was read, when
    // the host's model does not hold all of its record.
    const std::string* read = nullptr;
    if (kept_ != nullptr) {
      if (const std::string* record = kept_->RecordOf(id)) {
        kept_->WriteRecord(*record, own);
        return;
      }
      read = kept_->ReadRecordOf(id);
    }
    own_handle_ = own;
    current_ = id;
    linked_ = reactor_handles_ != nullptr && !reactor_handles_->empty() && HasReactors(e) ? &e
                                                                                         : nullptr;
    auto write = [&] {
      VisitEntity(e, [this](const auto& entity) { Write(entity); });
      // A 3D polyline's extended data belongs to its first record.
      if (ZcDb3dPolyline::cast(&e) == nullptr) Xdata(id);
    };
    // Changed since it was read: written from the model, with what the
    // model does not hold carried over from the record.
    if (read != nullptr && SmallRecord(e)) {
      const std::string model = dw_.Capture(DxfOutput::kMaxCapture, write);
      if (!kept_->WriteCarriedOver(model, *read)) dw_.Lines(model);
      return;
    }
    write();
  }

  // Whether `e`'s records are surely shorter than a capture holds.
  static bool SmallRecord(const ZcDbEntity& e) {
    constexpr std::size_t kRoom = DxfOutput::kMaxCapture / 4;
    if (auto* poly = ZcDbPolyline::cast(&e)) return poly->numVerts() * 128 < kRoom;
    if (auto* text = ZcDbMText::cast(&e)) return text->contents().size() * 8 < kRoom;
    if (auto* text = ZcDbText::cast(&e)) return text->textString().size() * 8 < kRoom;
    return ZcDbLine::cast(&e) != nullptr || ZcDbArc::cast(&e) != nullptr ||
           ZcDbCircle::cast(&e) != nullptr || ZcDbPoint::cast(&e) != nullptr;
  }

  void SetReactorHandles(const std::unordered_map<ZcDbObjectId, unsigned long>* handles) {
    reactor_handles_ = handles;
  }

  void SetTextStyleNames(const TextStyleNames* styles) { styles_ = styles; }

  void SetFileHandles(const KeptWriter* handles) { file_handles_ = handles; }

  void SetAmongParts() { parallel_vertices_ = kAmongOthers; }

  // The name a text's record gives its style: "Standard" for none.
  void StyleName(const ZcDbObjectId& style) {
    if (styles_ != nullptr && !style.isNull()) {
      auto found = styles_->find(style);
      if (found != styles_->end()) {
        dw_.String(7, found->second);
        return;
      }
    }
    dw_.String(7, EncodeDxfText(RecordName(style, "Standard")));
  }

  void Xdata(const ZcDbObjectId& id) {
    if (kept_ != nullptr) kept_->Xdata(id);
  }

  // The normal of an entity drawn from below, after the geometry groups.
  void Normal(const ZcGeVector3d& normal) {
    if (normal.z < 0.0) dw_.Point(210, 0.0, 0.0, -1.0);
  }

  void Write(const ZcDbLine& line) {
    ZcGePoint3d s = line.startPoint(), t = line.endPoint();
    Begin("LINE", line);
    dw_.Lines("100\nAcDbLine\n");
    dw_.Point(10, s.x, s.y, s.z);
    dw_.Point(11, t.x, t.y, t.z);
  }

  void Write(const ZcDbArc& arc) {
    ZcGePoint3d c = arc.center();
    double start = arc.startAngle(), end = arc.endAngle();
    // Drawn from below, the arc is given in its object coordinate system:
    // x and z mirrored, and counter-clockwise about -Z.
    bool below = arc.normal().z < 0.0;
    if (below) {
      c = ZcGePoint3d(Signed(-1.0, c.x), c.y, Signed(-1.0, c.z));
      double ocs_start = MirroredAngle(end);
      end = MirroredAngle(start);
      start = ocs_start;
    }
    Begin("ARC", arc);
    dw_.Lines("100\nAcDbCircle\n");
    dw_.Point(10, c.x, c.y, c.z);
    dw_.Real(40, arc.radius());
    Normal(arc.normal());
    dw_.Lines("100\nAcDbArc\n");
    dw_.Real(50, DxfDegreesOf(below ? NormalAngle(start) : start));
    dw_.Real(51, DxfDegreesOf(below ? NormalAngle(end) : end));
  }

  void Write(const ZcDbCircle& circle) {
    ZcGePoint3d c = circle.center();
    if (circle.normal().z < 0.0) c = ZcGePoint3d(Signed(-1.0, c.x), c.y, Signed(-1.0, c.z));
    Begin("CIRCLE", circle);
    dw_.Lines("100\nAcDbCircle\n");
    dw_.Point(10, c.x, c.y, c.z);
    dw_.Real(40, circle.radius());
    Normal(circle.normal());
  }

  void Write(const ZcDbPoint& point) {
    ZcGePoint3d p = point.position();
    Begin("POINT", point);
    dw_.Lines("100\nAcDbPoint\n");
    dw_.Point(10, p.x, p.y, p.z);
  }

  void Write(const ZcDbPolyline& poly) {
    unsigned int n = poly.numVerts();
    bool constant = true, any_width = false;
    double first_start = 0.0, first_end = 0.0;
    for (unsigned int i = 0; i < n; ++i) {
      double s = 0.0, t = 0.0;
      poly.getWidthsAt(i, s, t);
      if (i == 0) first_start = s, first_end = t;
      if (s != first_start || t != first_end || s != t) constant = false;
      if (s != 0.0 || t != 0.0) any_width = true;
    }
    double sign = poly.normal().z < 0.0 ? -1.0 : 1.0;
    Begin("LWPOLYLINE", poly);
    dw_.String(100, "AcDbPolyline");
    dw_.Int(90, static_cast<int>(n));
    dw_.Int(70, poly.isClosed() ? 1 : 0);
    if (any_width && constant) dw_.Real(43, first_start);
    if (poly.elevation() != 0.0) dw_.Real(38, Signed(sign, poly.elevation()));
    for (unsigned int i = 0; i < n; ++i) {
      ZcGePoint2d p;
      double bulge = 0.0, s = 0.0, t = 0.0;
      poly.getPointAt(i, p);
      poly.getBulgeAt(i, bulge);
      poly.getWidthsAt(i, s, t);
      dw_.Real(10, Signed(sign, p.x));
      dw_.Real(20, p.y);
      if (any_width && !constant) {
        dw_.Real(40, s);
        dw_.Real(41, t);
      }
      if (bulge != 0.0) dw_.Real(42, Signed(sign, bulge));
    }
    Normal(poly.normal());
  }

  void Write(const ZcDb3dPolyline& poly) {
    Properties properties = PropertiesOf(poly);
    Begin("POLYLINE", properties);
    dw_.Lines("100\nAcDb3dPolyline\n");
    dw_.Int(66, 1);
    dw_.Point(10, 0.0, 0.0, 0.0);
    dw_.Int(70, 8 | (poly.isClosed() ? 1 : 0));
    Xdata(current_);
    // The VERTEX records differ only in their handles and positions: the
    // groups between the two are formatted once and copied into each.
    // (Names too long to copy cheaply are written record by record.)
    auto commonGroups = [&] {
      CommonGroups(properties);
      dw_.Lines("100\nAcDbVertex\n100\nAcDb3dPolylineVertex\n");
    };
    const std::size_t bound = 2048 + properties.layer->size() + properties.linetype->size();
    const bool once = bound <= DxfOutput::kMaxCapture;
    const std::string common = once ? dw_.Capture(bound, commonGroups) : std::string();
    // Vertices read with handles one after the other take those again.
    const unsigned long counter = dw_.getNextHandle();
    const unsigned long kept_vertices =
        file_handles_ != nullptr ? file_handles_->VertexHandleOf(current_) : 0;
    if (kept_vertices != 0) dw_.SetNextHandle(kept_vertices);
    auto vertex = [&](DxfOutput& out, const ZcGePoint3d& p) {
      out.Group(0, "VERTEX");
      out.Hex(5, out.TakeHandle());
      if (once) {
        out.Lines(common);
      } else {
        commonGroups();
      }
      out.Point(10, p.x, p.y, p.z);
      out.Int(70, 32);
    };
    // A long polyline is formatted in parts on several cores and written in
    // order: the same bytes, as every record's handle follows from its place.
    const std::size_t count = poly.vertexCount();
    const unsigned threads = DxfWriterThreads();
    if (once && threads > 1 && count >= parallel_vertices_) {
      const unsigned long first = dw_.getNextHandle();
      const std::size_t parts = (count + kVertexPart - 1) / kVertexPart;
      // Waves of 2^16 vertices a thread, so that the progress meter moves
      // between them.
      const std::size_t step = (std::size_t{1} << 16) / kVertexPart * threads;
      for (std::size_t from = 0; from < parts; from += step) {
        WriteParts(
            dw_, std::min(step, parts - from), threads, [](std::size_t) { return false; },
            [&](std::size_t part) { return first + (from + part) * kVertexPart; },
            [&](std::size_t part, DxfOutput& out) {
              const std::size_t begin = (from + part) * kVertexPart;
              poly.forEachVertexPosition(begin, begin + kVertexPart,
                                         [&](const ZcGePoint3d& p) { vertex(out, p); });
            });
        dw_.SetNextHandle(first + std::min(count, (from + step) * kVertexPart));
        ShowProgress(dw_);
      }
    } else {
      poly.forEachVertexPosition([&](const ZcGePoint3d& p) { vertex(dw_, p); });
    }
    Begin("SEQEND", properties);
    if (kept_vertices != 0) dw_.SetNextHandle(counter);
  }

  // A multiline text's contents go in pieces of at most 250 bytes: the
  // leading ones as group 3, the last as group 1.
  void Write(const ZcDbMText& text) {
    ZcGePoint3d p = text.location();
    Begin("MTEXT", text);
    dw_.Lines("100\nAcDbMText\n");
    dw_.Point(10, p.x, p.y, p.z);
    dw_.Real(40, text.textHeight());
    dw_.Real(41, text.width());
    dw_.Int(71, text.attachment());
    dw_.Int(72, 1);
    const std::string& given = text.contents();
    const bool plain = IsPlainAscii(given);
    const std::string contents =
        plain ? std::string() : EscapeControlCharacters(MTextContents(given));
    std::string_view rest = plain ? std::string_view(given) : std::string_view(contents);
    constexpr std::size_t kPiece = 250;
    while (rest.size() > kPiece) {
      dw_.Group(3, rest.substr(0, kPiece));
      rest.remove_prefix(kPiece);
    }
    dw_.Group(1, rest);
    StyleName(text.textStyle());
    if (text.normal().z < 0.0) {
      // A text seen from behind: its normal and its direction, which is in
      // world coordinates.
      Normal(text.normal());
      ZcGeVector3d d = text.direction();
      dw_.Point(11, d.x, d.y, 0.0);
    } else {
      dw_.Real(50, DxfDegreesOf(text.rotation()));
    }
    dw_.Int(73, 1);
    dw_.Real(44, 1.0);
  }

  // A single-line text as the file had it: seen from behind, its points
  // and its angle are those of its object coordinate system (x mirrored).
  void Write(const ZcDbText& text) {
    const bool below = text.normal().z < 0.0;
    auto ocs = [&](const ZcGePoint3d& p) {
      return below ? ZcGePoint3d(Signed(-1.0, p.x), p.y, Signed(-1.0, p.z)) : p;
    };
    const ZcGePoint3d p = ocs(text.position()), a = ocs(text.alignmentPoint());
    const double rotation = below ? NormalAngle(MirroredAngle(text.rotation())) : text.rotation();
    Begin("TEXT", text);
    dw_.Lines("100\nAcDbText\n");
    dw_.Point(10, p.x, p.y, p.z);
    dw_.Real(40, text.height());
    dw_.String(1, EncodeDxfText(text.textString()));
    if (rotation != 0.0) dw_.Real(50, DxfDegreesOf(rotation));
    if (text.widthFactor() != 1.0) dw_.Real(41, text.widthFactor());
    if (text.oblique() != 0.0) dw_.Real(51, DxfDegreesOf(text.oblique()));
    StyleName(text.textStyle());
    const int flags = (text.isMirroredInX() ? 2 : 0) | (text.isMirroredInY() ? 4 : 0);
    if (flags != 0) dw_.Int(71, flags);
    if (text.horizontalMode() != ZcDbText::kTextLeft) dw_.Int(72, text.horizontalMode());
    if (text.horizontalMode() != ZcDbText::kTextLeft || text.verticalMode() != ZcDbText::kTextBase)
      dw_.Point(11, a.x, a.y, a.z);
    Normal(text.normal());
    dw_.Lines("100\nAcDbText\n");
    if (text.verticalMode() != ZcDbText::kTextBase) dw_.Int(73, text.verticalMode());
  }

  void Write(const ZcDbHatch& hatch) {
    // Drawn from below, the hatch is given in its object coordinate system:
    // x and z mirrored, angles measured from the mirrored X axis.
    bool below = hatch.normal().z < 0.0;
    double sign = below ? -1.0 : 1.0;
    double pattern_angle =
        below ? NormalAngle(MirroredAngle(hatch.patternAngle())) : hatch.patternAngle();
    Begin("HATCH", hatch);
    dw_.String(100, "AcDbHatch");
    dw_.Point(10, 0.0, 0.0, Signed(sign, hatch.elevation()));
    dw_.Point(210, 0.0, 0.0, sign);
    dw_.String(2, EncodeDxfText(hatch.patternName()));
    bool solid = hatch.isSolidFill();
    dw_.Int(70, solid ? 1 : 0);
    // Associativity is written only when every boundary entity is in the
    // file before the hatch, so that its handle can be given.
    std::vector<std::vector<unsigned long>> loop_sources(hatch.numLoops());
    bool associative = hatch.associative();
    for (int i = 0; i < hatch.numLoops() && associative; ++i) {
      ZcDbObjectIdArray ids;
      hatch.getAssocObjIdsAt(i, ids);
      for (const ZcDbObjectId& id : ids) {
        const unsigned long* handle = sources_ != nullptr ? sources_->Find(id) : nullptr;
        if (handle == nullptr || *handle == 0) {
          associative = false;
          break;
        }
        loop_sources[i].push_back(*handle);
      }
    }
    dw_.Int(71, associative ? 1 : 0);
    dw_.Int(91, hatch.numLoops());
    for (int i = 0; i < hatch.numLoops(); ++i) {
      int type = 0;
      ZcGePoint2dArray vertices;
      ZcGeDoubleArray bulges;
      hatch.getLoopAt(i, type, vertices, bulges);
      bool has_bulge = false;
      for (double b : bulges) has_bulge = has_bulge || b != 0.0;
      dw_.Int(92, type | ZcDbHatch::kPolyline);
      dw_.Int(72, has_bulge ? 1 : 0);
      dw_.Int(73, 1);
      dw_.Int(93, vertices.length());
      for (int k = 0; k < vertices.length(); ++k) {
        dw_.Real(10, Signed(sign, vertices[k].x));
        dw_.Real(20, vertices[k].y);
        if (has_bulge) dw_.Real(42, Signed(sign, k < bulges.length() ? bulges[k] : 0.0));
      }
      std::vector<unsigned long> none;
      const std::vector<unsigned long>& refs = associative ? loop_sources[i] : none;
      dw_.Int(97, static_cast<int>(refs.size()));
      for (unsigned long handle : refs) dw_.Hex(330, handle);
    }
    dw_.Int(75, hatch.hatchStyle());
    dw_.Int(76, hatch.patternType());
    if (!solid) {
      dw_.Real(52, DxfDegreesOf(pattern_angle));
      dw_.Real(41, hatch.patternScale());
      dw_.Int(77, 0);
      std::vector<HatchDefinitionLine> lines =
          HatchDefinition(hatch.patternName(), hatch.patternScale(), pattern_angle);
      dw_.Int(78, static_cast<int>(lines.size()));
      for (const HatchDefinitionLine& line : lines) {
        dw_.Real(53, line.angle * kDegrees);
        dw_.Real(43, line.base.x);
        dw_.Real(44, line.base.y);
        dw_.Real(45, line.offset.x);
        dw_.Real(46, line.offset.y);
        dw_.Int(79, static_cast<int>(line.dashes.size()));
        for (double dash : line.dashes) dw_.Real(49, dash);
      }
    }
    dw_.Int(98, 0);
  }

  void Write(const ZcDbLeader& leader) {
    Begin("LEADER", leader);
    dw_.String(100, "AcDbLeader");
    dw_.String(3, "Standard");
    dw_.Int(71, leader.hasArrowHead() ? 1 : 0);
    dw_.Int(72, 0);
    dw_.Int(73, 3);  // created without annotation
    dw_.Int(74, 0);
    dw_.Int(75, 0);
    dw_.Real(40, 0.0);
    dw_.Real(41, 0.0);
    dw_.Int(76, leader.numVertices());
    for (int i = 0; i < leader.numVertices(); ++i) {
      ZcGePoint3d p = leader.vertexAt(i);
      dw_.Point(10, p.x, p.y, p.z);
    }
    // The dimension scale and arrow size travel as overrides of the
    // dimension style, as CAD programs store them.
    dw_.String(1001, "ACAD");
    dw_.String(1000, "DSTYLE");
    dw_.String(1002, "{");
    dw_.Int(1070, 40);
    dw_.Real(1040, leader.dimscale());
    dw_.Int(1070, 41);
    dw_.Real(1040, leader.dimasz());
    dw_.String(1002, "}");
  }

 private:
  DxfOutput& dw_;
  KeptWriter* kept_;
  IdHandles* sources_;
  const KeptWriter* file_handles_ = nullptr;
  unsigned long own_handle_ = 0;  // for the entity's first record (0: a new one)
  NameCache layer_cache_, linetype_cache_;
  ZcDbObjectId current_;
  const std::unordered_map<ZcDbObjectId, unsigned long>* reactor_handles_ = nullptr;
  const ZcDbEntity* linked_ = nullptr;  // the entity whose reactors are due
  const TextStyleNames* styles_ = nullptr;
  std::size_t parallel_vertices_ = kParallelVertices;
};

DxfEntityWriter::DxfEntityWriter(DxfOutput& out, KeptWriter* kept,
                                 IdHandles* sources)
    : impl_(std::make_unique<Impl>(out, kept, sources)) {}

DxfEntityWriter::~DxfEntityWriter() = default;

void DxfEntityWriter::SetFileHandles(const KeptWriter* handles) {
  impl_->SetFileHandles(handles);
}

void DxfEntityWriter::SetReactorHandles(
    const std::unordered_map<ZcDbObjectId, unsigned long>* handles) {
  impl_->SetReactorHandles(handles);
}

void DxfEntityWriter::SetTextStyleNames(const TextStyleNames* styles) {
  impl_->SetTextStyleNames(styles);
}

void DxfEntityWriter::SetAmongParts() {
  impl_->SetAmongParts();
}

void DxfEntityWriter::Entity(const ZcDbObjectId& id, const ZcDbEntity& e) {
  impl_->Entity(id, e);
}

}  // namespace cadhost
