#include "app/cadhost/dxf_writer.h"

#include <dxflib/dl_dxf.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "app/cadhost/atomic_file.h"
#include "app/cadhost/dxf_output.h"
#include "app/cadhost/dxf_text.h"
#include "app/cadhost/entity_kinds.h"
#include "app/cadhost/hatch_definition.h"
#include "platform/host/zcad.h"

namespace cadhost {
namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

// Handles the library gives the fixed records of a 2000 file; the counter
// for every other record starts above them.
constexpr int kModelSpaceRecord = 0x1F;
constexpr int kPaperSpaceRecord = 0x1B;
constexpr int kModelLayout = 0x22;
constexpr int kPaperLayout = 0x1E;
constexpr unsigned long kFirstFreeHandle = 0x30;

struct LinetypeInfo {
  std::string name, comments;
  std::vector<double> dashes;
  double length = 0.0;
};

struct LayerInfo {
  std::string name, linetype;
  int color = 7;
  int color24 = -1;
  int lineweight = -3;
  bool off = false, frozen = false, locked = false;
};

struct StyleInfo {
  std::string name, file;
  double size = 0.0, xScale = 1.0, oblique = 0.0;
};

struct Tables {
  std::vector<LinetypeInfo> linetypes;
  std::vector<LayerInfo> layers;
  std::vector<StyleInfo> styles;
};

std::string RecordName(const ZcDbObjectId& id, const std::string& fallback) {
  ZcDbSymbolTableRecord* record = nullptr;
  if (id.isNull() || zcdbOpenObject(record, id, ZcDb::kForRead) != Zcad::eOk) return fallback;
  std::string name = record->name();
  record->close();
  return name;
}

// Calls `visit` with every record of the table `tableId`, each open for read.
template <typename Record, typename Visit>
void ForEachRecord(const ZcDbObjectId& tableId, Visit visit) {
  ZcDbSymbolTable* table = nullptr;
  if (zcdbOpenObject(table, tableId, ZcDb::kForRead) != Zcad::eOk) return;
  for (const ZcDbObjectId& id : table->recordIds()) {
    Record* record = nullptr;
    if (zcdbOpenObject(record, id, ZcDb::kForRead) != Zcad::eOk) continue;
    visit(*record);
    record->close();
  }
  table->close();
}

int Color24(const ZcCmColor& color) {
  if (!color.isByColor()) return -1;
  return color.red() << 16 | color.green() << 8 | color.blue();
}

Tables ReadTables(ZcDbDatabase& db) {
  Tables tables;
  ForEachRecord<ZcDbLinetypeTableRecord>(db.linetypeTableId(), [&](const auto& r) {
    LinetypeInfo info{r.name(), r.comments(), {}, r.patternLength()};
    for (int i = 0; i < r.numDashes(); ++i) info.dashes.push_back(r.dashLengthAt(i));
    tables.linetypes.push_back(std::move(info));
  });
  ForEachRecord<ZcDbLayerTableRecord>(db.layerTableId(), [&](const auto& r) {
    LayerInfo info;
    info.name = r.name();
    info.linetype = RecordName(r.linetypeObjectId(), "Continuous");
    info.color = r.color().colorIndex();
    info.color24 = Color24(r.color());
    info.lineweight = r.lineWeight();
    info.off = r.isOff();
    info.frozen = r.isFrozen();
    info.locked = r.isLocked();
    tables.layers.push_back(std::move(info));
  });
  ForEachRecord<ZcDbTextStyleTableRecord>(db.textStyleTableId(), [&](const auto& r) {
    tables.styles.push_back({r.name(), r.fileName(), r.textSize(), r.xScale(), r.obliquingAngle()});
  });
  return tables;
}

double RealVar(const char* name, double fallback) {
  resbuf rb;
  if (zcedGetVar(name, &rb) != RTNORM) return fallback;
  if (rb.restype == RTREAL) return rb.resval.rreal;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTSTR) delete[] rb.resval.rstring;
  return fallback;
}

int IntVar(const char* name, int fallback) {
  resbuf rb;
  if (zcedGetVar(name, &rb) != RTNORM) return fallback;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return rb.resval.rlong;
  if (rb.restype == RTSTR) delete[] rb.resval.rstring;
  return fallback;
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

class Writer {
 public:
  Writer(ZcDbDatabase& db, DxfOutput& dw) : db_(db), dw_(dw) {}

  void Write() {
    Tables tables = ReadTables(db_);
    std::vector<ZcDbObjectId> ids = zchost::ModelSpaceEntities();
    SurveyResult survey = Survey(ids);
    unsigned long handles =
        32 + tables.linetypes.size() + tables.layers.size() + tables.styles.size() + survey.handles;
    Header(kFirstFreeHandle + handles, survey.extents);
    dw_.SetNextHandle(kFirstFreeHandle);
    TablesSection(tables);
    BlocksSection();
    dw_.sectionEntities();
    for (const ZcDbObjectId& id : ids) {
      ZcDbEntity* entity = nullptr;
      if (zcdbOpenZcDbEntity(entity, id, ZcDb::kForRead) != Zcad::eOk) continue;
      Entity(id, *entity);
      entity->close();
    }
    dw_.sectionEnd();
    Objects();
    dw_.dxfEOF();
  }

 private:
  struct SurveyResult {
    ZcDbExtents extents;
    // An upper bound of the handles the entities take: one per entity, and
    // a 3D polyline's vertices and end marker.
    unsigned long handles = 0;
  };

  // One pass over the entities before anything is written: the extents for
  // the header, the handles they need, and the boundary entities of
  // associative hatches (whose handles the hatches name).
  SurveyResult Survey(const std::vector<ZcDbObjectId>& ids) {
    SurveyResult survey;
    survey.handles = ids.size();
    bool any = false;
    for (const ZcDbObjectId& id : ids) {
      ZcDbEntity* entity = nullptr;
      if (zcdbOpenZcDbEntity(entity, id, ZcDb::kForRead) != Zcad::eOk) continue;
      ZcDbExtents box;
      if (entity->getGeomExtents(box) == Zcad::eOk) {
        survey.extents.addExt(box);
        any = true;
      }
      if (auto* poly = ZcDb3dPolyline::cast(entity)) {
        survey.handles += poly->vertexCount() + 1;
      } else if (auto* hatch = ZcDbHatch::cast(entity)) {
        for (int i = 0; i < hatch->numLoops(); ++i) {
          ZcDbObjectIdArray sources;
          if (hatch->getAssocObjIdsAt(i, sources) != Zcad::eOk) continue;
          for (const ZcDbObjectId& source : sources) sources_[source] = 0;
        }
      }
      entity->close();
    }
    if (!any) survey.extents.set(ZcGePoint3d(0, 0, 0), ZcGePoint3d(0, 0, 0));
    return survey;
  }

  void Variable(const char* name) { dw_.String(9, name); }

  void Header(unsigned long handseed, const ZcDbExtents& extents) {
    dw_.comment("cadhost");
    dw_.sectionHeader();
    Variable("$ACADVER");
    dw_.String(1, "AC1015");
    Variable("$DWGCODEPAGE");
    dw_.String(3, kDxfCodePageName);
    Variable("$INSBASE");
    dw_.Point(10, 0.0, 0.0, 0.0);
    Variable("$EXTMIN");
    dw_.Point(10, extents.minPoint().x, extents.minPoint().y, extents.minPoint().z);
    Variable("$EXTMAX");
    dw_.Point(10, extents.maxPoint().x, extents.maxPoint().y, extents.maxPoint().z);
    Variable("$LIMMIN");
    dw_.Real(10, 0.0);
    dw_.Real(20, 0.0);
    Variable("$LIMMAX");
    dw_.Real(10, 420.0);
    dw_.Real(20, 297.0);
    Variable("$LTSCALE");
    dw_.Real(40, RealVar("LTSCALE", 1.0));
    Variable("$TEXTSIZE");
    dw_.Real(40, db_.textsize());
    Variable("$TEXTSTYLE");
    dw_.String(7, EncodeDxfText(RecordName(db_.textstyle(), "Standard")));
    Variable("$CLAYER");
    dw_.String(8, EncodeDxfText(RecordName(db_.clayer(), "0")));
    Variable("$CELTYPE");
    dw_.String(6, EncodeDxfText(RecordName(db_.celtype(), "ByLayer")));
    Variable("$DIMSCALE");
    dw_.Real(40, RealVar("DIMSCALE", 1.0));
    Variable("$DIMASZ");
    dw_.Real(40, RealVar("DIMASZ", 2.5));
    Variable("$PDMODE");
    dw_.Int(70, IntVar("PDMODE", 0));
    Variable("$PDSIZE");
    dw_.Real(40, RealVar("PDSIZE", 0.0));
    Variable("$MEASUREMENT");
    dw_.Int(70, 1);
    Variable("$HANDSEED");
    dw_.Hex(5, handseed);
    dw_.sectionEnd();
  }

  void ViewportTable() {
    zchost::View view = zchost::CurrentView();
    double width = view.max.x - view.min.x, height = view.max.y - view.min.y;
    if (!(width > 0.0) || !(height > 0.0)) width = height = 1.0;
    dw_.table("VPORT", 1);
    dw_.String(0, "VPORT");
    dw_.handle();
    dw_.String(100, "AcDbSymbolTableRecord");
    dw_.String(100, "AcDbViewportTableRecord");
    dw_.String(2, "*Active");
    dw_.Int(70, 0);
    dw_.Real(10, 0.0);
    dw_.Real(20, 0.0);
    dw_.Real(11, 1.0);
    dw_.Real(21, 1.0);
    dw_.Real(12, (view.min.x + view.max.x) / 2.0);
    dw_.Real(22, (view.min.y + view.max.y) / 2.0);
    dw_.Real(40, height);
    dw_.Real(41, width / height);
    dw_.Real(42, 50.0);
    dw_.tableEnd();
  }

  void TablesSection(const Tables& tables) {
    dw_.sectionTables();
    ViewportTable();

    dw_.tableLinetypes(static_cast<int>(tables.linetypes.size()));
    for (const LinetypeInfo& lt : tables.linetypes) {
      std::vector<double> dashes = lt.dashes;
      dxf_.writeLinetype(dw_, DL_LinetypeData(EncodeDxfText(lt.name), EncodeDxfText(lt.comments), 0,
                                              static_cast<int>(dashes.size()), lt.length,
                                              dashes.empty() ? nullptr : dashes.data()));
    }
    dw_.tableEnd();

    dw_.tableLayers(static_cast<int>(tables.layers.size()));
    for (const LayerInfo& layer : tables.layers) {
      int flags = (layer.frozen ? 1 : 0) | (layer.locked ? 4 : 0);
      // A layer that is off keeps its colour, written negative.
      DL_Attributes attributes("", layer.off ? -layer.color : layer.color, layer.lineweight,
                               EncodeDxfText(layer.linetype), 1.0);
      attributes.setColor24(layer.color24);
      dxf_.writeLayer(dw_, DL_LayerData(EncodeDxfText(layer.name), flags), attributes);
    }
    dw_.tableEnd();

    dw_.tableStyle(static_cast<int>(tables.styles.size()));
    unsigned long standard_style = 0;
    for (const StyleInfo& style : tables.styles) {
      dw_.String(0, "STYLE");
      unsigned long handle = dw_.handle();
      if (UpperAscii(style.name) == "STANDARD") standard_style = handle;
      dw_.String(100, "AcDbSymbolTableRecord");
      dw_.String(100, "AcDbTextStyleTableRecord");
      dw_.String(2, EncodeDxfText(style.name));
      dw_.Int(70, 0);
      dw_.Real(40, style.size);
      dw_.Real(41, style.xScale);
      dw_.Real(50, style.oblique * kDegrees);
      dw_.Int(71, 0);
      dw_.Real(42, style.size > 0.0 ? style.size : db_.textsize());
      dw_.String(3, EncodeDxfText(style.file.empty() ? "txt" : style.file));
      dw_.String(4, "");
    }
    dw_.tableEnd();

    dxf_.writeView(dw_);
    dxf_.writeUcs(dw_);
    dw_.tableAppid(1);
    dxf_.writeAppid(dw_, "ACAD");
    dw_.tableEnd();
    DimensionStyleTable(standard_style);
    // Model space and paper space, each pointing at its layout.
    dw_.table("BLOCK_RECORD", 2, 1);
    for (auto [handle, name, layout] :
         {std::tuple{kModelSpaceRecord, "*Model_Space", kModelLayout},
          std::tuple{kPaperSpaceRecord, "*Paper_Space", kPaperLayout}}) {
      dw_.String(0, "BLOCK_RECORD");
      dw_.Hex(5, handle);
      dw_.String(100, "AcDbSymbolTableRecord");
      dw_.String(100, "AcDbBlockTableRecord");
      dw_.String(2, name);
      dw_.Hex(340, layout);
    }
    dw_.tableEnd();
    dw_.sectionEnd();
  }

  // The dimension style Standard with the drawing's arrow size and text
  // height; its text style is Standard, named by handle (left out when the
  // drawing has no such style).
  void DimensionStyleTable(unsigned long standard_style) {
    dw_.table("DIMSTYLE", 1, 0xA);
    dw_.Lines("100\nAcDbDimStyleTable\n");
    dw_.Int(71, 0);
    dw_.Group(0, "DIMSTYLE");
    dw_.Hex(105, 0x27);
    dw_.Lines("100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n");
    dw_.Group(2, "Standard");
    dw_.Real(41, RealVar("DIMASZ", 2.5));
    dw_.Real(42, 0.625);
    dw_.Real(43, 3.75);
    dw_.Real(44, 1.25);
    for (int code : {70, 73, 74}) dw_.Int(code, 0);
    dw_.Int(77, 1);
    dw_.Int(78, 8);
    dw_.Real(140, db_.textsize());
    dw_.Real(141, 2.5);
    dw_.Real(143, 1.0 / 25.4);
    dw_.Real(147, 0.625);
    dw_.Int(171, 3);
    dw_.Int(172, 1);
    dw_.Int(271, 2);
    dw_.Int(272, 2);
    dw_.Int(274, 3);
    dw_.Int(278, 44);
    dw_.Int(283, 0);
    dw_.Int(284, 8);
    if (standard_style != 0) dw_.Hex(340, standard_style);
    dw_.tableEnd();
  }

  void BlocksSection() {
    dw_.sectionBlocks();
    for (const char* name : {"*Model_Space", "*Paper_Space"}) {
      dxf_.writeBlock(dw_, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
      dxf_.writeEndBlock(dw_, name);
    }
    dw_.sectionEnd();
  }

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
    dw_.Hex(5, dw_.TakeHandle());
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
    if (!sources_.empty()) {
      auto found = sources_.find(id);
      if (found != sources_.end()) found->second = dw_.getNextHandle();
    }
    VisitEntity(e, [this](const auto& entity) { Write(entity); });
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
    Begin("ARC", arc);
    dw_.Lines("100\nAcDbCircle\n");
    dw_.Point(10, c.x, c.y, c.z);
    dw_.Real(40, arc.radius());
    dw_.Lines("100\nAcDbArc\n");
    dw_.Real(50, arc.startAngle() * kDegrees);
    dw_.Real(51, arc.endAngle() * kDegrees);
  }

  void Write(const ZcDbCircle& circle) {
    ZcGePoint3d c = circle.center();
    Begin("CIRCLE", circle);
    dw_.Lines("100\nAcDbCircle\n");
    dw_.Point(10, c.x, c.y, c.z);
    dw_.Real(40, circle.radius());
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
    Begin("LWPOLYLINE", poly);
    dw_.String(100, "AcDbPolyline");
    dw_.Int(90, static_cast<int>(n));
    dw_.Int(70, poly.isClosed() ? 1 : 0);
    if (any_width && constant) dw_.Real(43, first_start);
    if (poly.elevation() != 0.0) dw_.Real(38, poly.elevation());
    for (unsigned int i = 0; i < n; ++i) {
      ZcGePoint2d p;
      double bulge = 0.0, s = 0.0, t = 0.0;
      poly.getPointAt(i, p);
      poly.getBulgeAt(i, bulge);
      poly.getWidthsAt(i, s, t);
      dw_.Real(10, p.x);
      dw_.Real(20, p.y);
      if (any_width && !constant) {
        dw_.Real(40, s);
        dw_.Real(41, t);
      }
      if (bulge != 0.0) dw_.Real(42, bulge);
    }
  }

  void Write(const ZcDb3dPolyline& poly) {
    Properties properties = PropertiesOf(poly);
    Begin("POLYLINE", properties);
    dw_.Lines("100\nAcDb3dPolyline\n");
    dw_.Int(66, 1);
    dw_.Point(10, 0.0, 0.0, 0.0);
    dw_.Int(70, 8 | (poly.isClosed() ? 1 : 0));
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
    poly.forEachVertexPosition([&](const ZcGePoint3d& p) {
      dw_.Group(0, "VERTEX");
      dw_.Hex(5, dw_.TakeHandle());
      if (once) {
        dw_.Lines(common);
      } else {
        commonGroups();
      }
      dw_.Point(10, p.x, p.y, p.z);
      dw_.Int(70, 32);
    });
    Begin("SEQEND", properties);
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
    std::string contents = EscapeControlCharacters(MTextContents(text.contents()));
    std::string_view rest = contents;
    constexpr std::size_t kPiece = 250;
    while (rest.size() > kPiece) {
      dw_.Group(3, rest.substr(0, kPiece));
      rest.remove_prefix(kPiece);
    }
    dw_.Group(1, rest);
    dw_.String(7, EncodeDxfText(RecordName(text.textStyle(), "Standard")));
    dw_.Real(50, text.rotation() * kDegrees);
    dw_.Int(73, 1);
    dw_.Real(44, 1.0);
  }

  void Write(const ZcDbHatch& hatch) {
    Begin("HATCH", hatch);
    dw_.String(100, "AcDbHatch");
    dw_.Point(10, 0.0, 0.0, hatch.elevation());
    dw_.Point(210, 0.0, 0.0, 1.0);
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
        auto found = sources_.find(id);
        if (found == sources_.end() || found->second == 0) {
          associative = false;
          break;
        }
        loop_sources[i].push_back(found->second);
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
        dw_.Real(10, vertices[k].x);
        dw_.Real(20, vertices[k].y);
        if (has_bulge) dw_.Real(42, k < bulges.length() ? bulges[k] : 0.0);
      }
      std::vector<unsigned long> none;
      const std::vector<unsigned long>& refs = associative ? loop_sources[i] : none;
      dw_.Int(97, static_cast<int>(refs.size()));
      for (unsigned long handle : refs) dw_.Hex(330, handle);
    }
    dw_.Int(75, hatch.hatchStyle());
    dw_.Int(76, hatch.patternType());
    if (!solid) {
      dw_.Real(52, hatch.patternAngle() * kDegrees);
      dw_.Real(41, hatch.patternScale());
      dw_.Int(77, 0);
      std::vector<HatchDefinitionLine> lines =
          HatchDefinition(hatch.patternName(), hatch.patternScale(), hatch.patternAngle());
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

  // The OBJECTS section a 2000 file needs: the root dictionary with groups,
  // layouts, multiline styles, plot settings and plot style names, each
  // object naming its owner.
  void Object(const char* type, int handle, int owner) {
    dw_.String(0, type);
    dw_.Hex(5, handle);
    dw_.Hex(330, owner);
  }

  void Dictionary(int handle, int owner,
                  std::initializer_list<std::pair<const char*, int>> entries) {
    Object("DICTIONARY", handle, owner);
    dw_.String(100, "AcDbDictionary");
    dw_.Int(281, 1);
    for (const auto& [name, entry] : entries) {
      dw_.String(3, name);
      dw_.Hex(350, entry);
    }
  }

  void Layout(int handle, const char* name, int order, int block_record) {
    Object("LAYOUT", handle, 0x1A);
    dw_.String(100, "AcDbPlotSettings");
    dw_.String(1, "");
    dw_.String(2, "none_device");
    dw_.String(4, "");
    dw_.String(6, "");
    for (int code = 40; code <= 49; ++code) dw_.Real(code, 0.0);
    dw_.Real(140, 0.0);
    dw_.Real(141, 0.0);
    dw_.Real(142, 1.0);
    dw_.Real(143, 1.0);
    dw_.Int(70, order == 0 ? 1712 : 688);
    dw_.Int(72, 0);
    dw_.Int(73, 0);
    dw_.Int(74, order == 0 ? 0 : 5);
    dw_.String(7, "");
    dw_.Int(75, order == 0 ? 0 : 16);
    dw_.Real(147, 1.0);
    dw_.Real(148, 0.0);
    dw_.Real(149, 0.0);
    dw_.String(100, "AcDbLayout");
    dw_.String(1, name);
    dw_.Int(70, 1);
    dw_.Int(71, order);
    dw_.Real(10, 0.0);
    dw_.Real(20, 0.0);
    dw_.Real(11, 420.0);
    dw_.Real(21, 297.0);
    dw_.Point(12, 0.0, 0.0, 0.0);
    dw_.Point(14, 0.0, 0.0, 0.0);
    dw_.Point(15, 0.0, 0.0, 0.0);
    dw_.Real(146, 0.0);
    dw_.Point(13, 0.0, 0.0, 0.0);
    dw_.Point(16, 1.0, 0.0, 0.0);
    dw_.Point(17, 0.0, 1.0, 0.0);
    dw_.Int(76, 0);
    dw_.Hex(330, block_record);
  }

  void Objects() {
    dw_.sectionObjects();
    Dictionary(0xC, 0,
               {{"ACAD_GROUP", 0xD},
                {"ACAD_LAYOUT", 0x1A},
                {"ACAD_MLINESTYLE", 0x17},
                {"ACAD_PLOTSETTINGS", 0x19},
                {"ACAD_PLOTSTYLENAME", 0xE}});
    Dictionary(0xD, 0xC, {});
    Object("ACDBDICTIONARYWDFLT", 0xE, 0xC);
    dw_.String(100, "AcDbDictionary");
    dw_.Int(281, 1);
    dw_.String(3, "Normal");
    dw_.Hex(350, 0xF);
    dw_.String(100, "AcDbDictionaryWithDefault");
    dw_.Hex(340, 0xF);
    Object("ACDBPLACEHOLDER", 0xF, 0xE);
    Dictionary(0x17, 0xC, {{"Standard", 0x18}});
    Object("MLINESTYLE", 0x18, 0x17);
    dw_.String(100, "AcDbMlineStyle");
    dw_.String(2, "Standard");
    dw_.Int(70, 0);
    dw_.String(3, "");
    dw_.Int(62, 256);
    dw_.Real(51, 90.0);
    dw_.Real(52, 90.0);
    dw_.Int(71, 2);
    for (double offset : {0.5, -0.5}) {
      dw_.Real(49, offset);
      dw_.Int(62, 256);
      dw_.String(6, "BYLAYER");
    }
    Dictionary(0x19, 0xC, {});
    Dictionary(0x1A, 0xC, {{"Layout1", kPaperLayout}, {"Model", kModelLayout}});
    Layout(kPaperLayout, "Layout1", 1, kPaperSpaceRecord);
    Layout(kModelLayout, "Model", 0, kModelSpaceRecord);
    dw_.sectionEnd();
  }

  ZcDbDatabase& db_;
  DxfOutput& dw_;
  DL_Dxf dxf_;
  // Boundary entities of associative hatches: the handle each got (0 until
  // written).
  std::unordered_map<ZcDbObjectId, unsigned long> sources_;
  NameCache layer_cache_, linetype_cache_;
};

}  // namespace

bool WriteDxf(ZcDbDatabase& db, const std::string& path, std::string* error, std::string* warning) {
  warning->clear();
  AtomicFile file(path);
  std::FILE* out = file.Open(error);
  if (out == nullptr) return false;
  long non_finite = 0;
  {
    DxfOutput dw(out, DL_Codes::AC1015);
    Writer(db, dw).Write();
    if (!dw.Flush()) {
      *error = path + ": cannot write: the disk refused the data";
      return false;
    }
    non_finite = dw.NonFiniteCount();
  }
  if (non_finite > 0) {
    *warning = path + ": " + std::to_string(non_finite) +
               " values that were not finite numbers were written as 0";
  }
  return file.Commit(error);
}

}  // namespace cadhost
