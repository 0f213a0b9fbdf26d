#include "app/cadhost/dxf/dxf.h"

#include <dxflib/dl_dxf.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/cadhost/atomic_file.h"
#include "app/cadhost/dxf/dxf_entity_writer.h"
#include "app/cadhost/dxf/dxf_dictionary_writer.h"
#include "app/cadhost/dxf/dxf_kept.h"
#include "app/cadhost/dxf/dxf_output.h"
#include "app/cadhost/dxf/dxf_text.h"
#include "app/cadhost/entity_kinds.h"
#include "app/cadhost/hatch_definition.h"
#include "platform/host/store.h"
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

// Each record's handle: given beforehand for a drawing opened from a file
// (the file's, or a new one), else 0 (the library's or the counter's).
// The records the writer makes with fixed handles in a new drawing, by
// their role (see DxfKept::roles).
const std::pair<const char*, unsigned long> kFixedRecords[] = {
    {"TABLE BLOCK_RECORD", 0x1},
    {"TABLE LAYER", 0x2},
    {"TABLE STYLE", 0x3},
    {"TABLE LTYPE", 0x5},
    {"TABLE VIEW", 0x6},
    {"TABLE UCS", 0x7},
    {"TABLE APPID", 0x9},
    {"TABLE DIMSTYLE", 0xA},
    {"APPID ACAD", 0x12},
    {"DIMSTYLE STANDARD", 0x27},
    {"*MODEL_SPACE", kModelSpaceRecord},
    {"*PAPER_SPACE", kPaperSpaceRecord},
    {"ROOT", 0xC},
    {"ACAD_GROUP", 0xD},
    {"ACAD_PLOTSTYLENAME", 0xE},
    {"ACAD_PLOTSTYLENAME NORMAL", 0xF},
    {"ACAD_MLINESTYLE", 0x17},
    {"ACAD_MLINESTYLE STANDARD", 0x18},
    {"ACAD_PLOTSETTINGS", 0x19},
    {"ACAD_LAYOUT", 0x1A},
    {"ACAD_LAYOUT MODEL", kModelLayout},
    {"ACAD_LAYOUT PAPER", kPaperLayout},
};

struct LinetypeInfo {
  std::string name, comments;
  std::vector<double> dashes;
  double length = 0.0;
  unsigned long handle = 0;
};

struct LayerInfo {
  std::string name, linetype;
  int color = 7;
  int color24 = -1;
  int lineweight = -3;
  bool off = false, frozen = false, locked = false;
  unsigned long handle = 0;
};

struct StyleInfo {
  ZcDbObjectId id;
  std::string name, file;
  double size = 0.0, xScale = 1.0, oblique = 0.0;
  unsigned long handle = 0;
};

struct Tables {
  std::vector<LinetypeInfo> linetypes;
  std::vector<LayerInfo> layers;
  std::vector<StyleInfo> styles;
};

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
    tables.styles.push_back(
        {r.objectId(), r.name(), r.fileName(), r.textSize(), r.xScale(), r.obliquingAngle(), 0});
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

class Writer {
 public:
  Writer(ZcDbDatabase& db, DxfOutput& dw) : db_(db), dw_(dw) {}

  void Write() {
    Tables tables = ReadTables(db_);
    for (const StyleInfo& style : tables.styles) style_names_[style.id] = EncodeDxfText(style.name);
    // Model space's list of entities, erased ones among them (skipped as
    // they come), read in place rather than copied.
    const auto* model_space = zchost::detail::PeekAs<ZcDbBlockTableRecord>(db_.modelSpaceId());
    static const std::vector<ZcDbObjectId> kNone;
    const std::vector<ZcDbObjectId>& ids =
        model_space != nullptr ? model_space->entityIds() : kNone;
    // The named objects' dictionaries and records: the entities their
    // records name note the handles they are written with.
    dictionaries_ = std::make_unique<DictionaryWriter>(db_);
    dictionaries_->NoteNamedEntities(sources_);
    kept_ = std::make_unique<KeptWriter>(FindKept(db_), dw_, &db_);
    SurveyResult survey = Survey(ids);
    unsigned long handseed = 0, first_entity_handle = 0;
    if (kept_->KeepsHandles()) {
      // A drawing opened from a file: every record keeps its handle there;
      // what the file did not have takes new handles above its own, as
      // many as it needs, so that a drawing saved again unchanged takes
      // none.
      unsigned long next = kept_->FirstNewHandle();
      GiveOwnHandles(tables, next);
      kept_->Start(next);
      next += kept_->HandleCount();
      next += dictionaries_->AssignHandles(next, kept_.get());
      first_entity_handle = next;
      handseed = next + survey.handles;
    } else {
      unsigned long handles = 32 + tables.linetypes.size() + tables.layers.size() +
                              tables.styles.size() + survey.handles;
      for (const auto& [role, handle] : kFixedRecords) own_[role] = handle;
      // The dictionaries and records take handles above the writer's own.
      dictionaries_->AssignHandles(kFirstFreeHandle + handles, nullptr);
      handseed = kFirstFreeHandle + handles + dictionaries_->HandleCount();
    }
    for (const auto& [role, handle] : own_) kept_->Map(role, handle);
    Header(handseed, survey.extents);
    if (kept_->HasClasses()) {
      dw_.section("CLASSES");
      kept_->Classes();
      dw_.sectionEnd();
    }
    dw_.SetNextHandle(kFirstFreeHandle);
    TablesSection(tables);
    BlocksSection();
    dw_.sectionEntities();
    if (kept_->KeepsHandles()) dw_.SetNextHandle(first_entity_handle);
    // Progress in records written (their handles), shown on a terminal for
    // a large drawing.
    const unsigned long base = dw_.getNextHandle();
    zcedSetStatusBarProgressMeter("Saving the DXF drawing", ProgressPosition(base),
                                  ProgressPosition(base + survey.handles));
    EntitiesSection(ids, survey);
    zcedRestoreStatusBar();
    dw_.sectionEnd();
    Objects();
    if (FindKept(db_) != nullptr && !FindKept(db_)->thumbnail.empty()) {
      dw_.section("THUMBNAILIMAGE");
      kept_->Thumbnail();
      dw_.sectionEnd();
    }
    dw_.dxfEOF();
  }

 private:
  // The entities are written in parts of kPart; a part is written on
  // another core unless one of its entities needs what is shared (another
  // object opened, a hatch's boundary handles, kept records between them).
  static constexpr std::size_t kPart = 1 << 10;
  static constexpr std::size_t kParallelParts = 16;
  struct Part {
    unsigned long handles = 0;  // the handles its records take
    bool alone = false;         // written on the calling thread
  };
  struct SurveyResult {
    ZcDbExtents extents;
    // An upper bound of the handles the entities take: one at least per
    // entity, and a 3D polyline's vertices and end marker.
    unsigned long handles = 0;
    std::vector<Part> parts;
  };

  void EntitiesSection(const std::vector<ZcDbObjectId>& ids, const SurveyResult& survey) {
    DxfEntityWriter entities(dw_, kept_.get(), &sources_);
    entities.SetFileHandles(kept_.get());
    entities.SetReactorHandles(&dictionaries_->handles());
    entities.SetTextStyleNames(&style_names_);
    const DxfKept* kept = FindKept(db_);
    bool interleaved = kept != nullptr && (!kept->entities.empty() || !kept->xdata.empty());
    unsigned threads = DxfWriterThreads();
    auto write_alone = [&](std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) {
        ZcDbEntity* entity = nullptr;
        if (zcdbOpenZcDbEntity(entity, ids[i], ZcDb::kForRead) != Zcad::eOk) continue;
        kept_->EntitiesBefore(ids[i].handle().value());
        entities.Entity(ids[i], *entity);
        entity->close();
        ShowProgress(dw_);
      }
    };
    // A small drawing is written on the calling thread: the parts formatted
    // apart would cost more memory than the time they save.
    if (interleaved || threads < 2 || survey.parts.size() < kParallelParts) {
      write_alone(0, ids.size());
      kept_->EntitiesBefore(0);
      return;
    }
    entities.SetAmongParts();
    const std::vector<Part>& parts = survey.parts;
    std::vector<unsigned long> first(parts.size());
    unsigned long next = dw_.getNextHandle();
    for (std::size_t p = 0; p < parts.size(); ++p) {
      first[p] = next;
      next += parts[p].handles;
    }
    WriteParts(
        dw_, parts.size(), threads, [&](std::size_t p) { return parts[p].alone; },
        [&](std::size_t p) { return first[p]; },
        [&](std::size_t p, DxfOutput& out) {
          std::size_t begin = p * kPart, end = std::min(ids.size(), begin + kPart);
          if (parts[p].alone) {
            write_alone(begin, end);
            return;
          }
          // No one writes to the drawing while it is saved: the entities
          // of a self-contained part are read where they are, without the
          // open protocol (whose counts are the calling thread's). What
          // they share is only read, but for the handles of the entities
          // that records name, each part setting its own entities'.
          DxfEntityWriter part(out, nullptr, &sources_);
          part.SetFileHandles(kept_.get());
          part.SetReactorHandles(&dictionaries_->handles());
          part.SetTextStyleNames(&style_names_);
          for (std::size_t i = begin; i < end; ++i) {
            if (ids[i].isErased()) continue;
            if (auto* e = zchost::detail::PeekAs<ZcDbEntity>(ids[i])) part.Entity(ids[i], *e);
          }
        });
    dw_.SetNextHandle(next);
  }

  // One pass over the entities before anything is written: the extents for
  // the header, the handles they need, and the boundary entities of
  // associative hatches (whose handles the hatches name).
  SurveyResult Survey(const std::vector<ZcDbObjectId>& ids) {
    SurveyResult survey;
    std::size_t count = (ids.size() + kPart - 1) / kPart;
    survey.parts.resize(count);
    // Each part is surveyed on its own, on several cores for a large
    // drawing: no one writes to the drawing while it is saved, so the
    // entities are read where they are.
    struct Found {
      ZcDbExtents extents;
      bool any = false;
      unsigned long handles = 0;
      std::vector<ZcDbObjectId> sources;
    };
    std::vector<Found> found(count);
    auto survey_part = [&](std::size_t p) {
      Found& f = found[p];
      Part& part = survey.parts[p];
      for (std::size_t i = p * kPart; i < std::min(ids.size(), (p + 1) * kPart); ++i) {
        if (ids[i].isErased()) continue;
        const ZcDbEntity* entity = zchost::detail::PeekAs<ZcDbEntity>(ids[i]);
        if (entity == nullptr) {
          part.alone = true;
          continue;
        }
        ZcDbExtents box;
        if (entity->getGeomExtents(box) == Zcad::eOk) {
          f.extents.addExt(box);
          f.any = true;
        }
        // An entity with a kept record (written back from it, or from the
        // model with what the model does not hold carried over) is written
        // with the kept records, on the calling thread.
        const std::string* record = kept_->RecordOf(ids[i]);
        if (kept_->KeepsHandles()) {
          // New handles only for what has none in the file: the vertices
          // of a kept record keep theirs.
          unsigned long fresh = record != nullptr ? 1 : RecordCount(*entity);
          if (fresh > 0 && kept_->HandleOf(ids[i]) != 0) --fresh;
          if (kept_->VertexHandleOf(ids[i]) != 0) fresh = 0;
          part.handles += fresh;
          f.handles += fresh;
        } else {
          unsigned long records = RecordCount(*entity);
          part.handles += records;
          f.handles += std::max(records, 1ul);
        }
        if (kept_->ReadRecordOf(ids[i]) != nullptr || !IsSelfContained(*entity, style_names_) ||
            WritesInParts(*entity))
          part.alone = true;
        if (auto* hatch = ZcDbHatch::cast(entity)) {
          for (int k = 0; k < hatch->numLoops(); ++k) {
            ZcDbObjectIdArray sources;
            if (hatch->getAssocObjIdsAt(k, sources) != Zcad::eOk) continue;
            for (const ZcDbObjectId& source : sources) f.sources.push_back(source);
          }
        }
      }
    };
    unsigned threads = count >= 4 ? DxfWriterThreads() : 1;
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t) {
      workers.emplace_back([&, t] {
        for (std::size_t p = t; p < count; p += threads) survey_part(p);
      });
    }
    for (std::size_t p = 0; p < count; p += threads) survey_part(p);
    for (std::thread& worker : workers) worker.join();
    bool any = false;
    std::unordered_set<ZcDbObjectId> boundaries;
    for (const Found& f : found) {
      if (f.any) survey.extents.addExt(f.extents);
      any = any || f.any;
      survey.handles += f.handles;
      for (const ZcDbObjectId& source : f.sources) {
        sources_.Note(source);
        boundaries.insert(source);
      }
    }
    if (!any) survey.extents.set(ZcGePoint3d(0, 0, 0), ZcGePoint3d(0, 0, 0));
    // A hatch's boundary notes the handle it is written with, which the
    // hatch reads on the calling thread: it is written there too. (The
    // entities that records name note theirs on any thread: those are read
    // only once every entity is written.)
    if (!boundaries.empty()) {
      for (std::size_t i = 0; i < ids.size(); ++i) {
        if (boundaries.count(ids[i]) > 0) survey.parts[i / kPart].alone = true;
      }
    }
    return survey;
  }

  // The writer's own record of `role` (see DxfKept::roles): its handle.
  unsigned long Own(const std::string& role) const {
    auto found = own_.find(role);
    return found != own_.end() ? found->second : 0;
  }

  // Gives the writer's own records of a drawing opened from a file the
  // file's handles of their roles, and a new one from `next` on to each
  // the file did not have (two records never share one).
  void GiveOwnHandles(Tables& tables, unsigned long& next) {
    std::unordered_set<unsigned long> used;
    auto give = [&](const std::string& role) {
      unsigned long handle = kept_->RoleHandle(role);
      if (handle == 0 || !used.insert(handle).second) handle = next++;
      own_[role] = handle;
      return handle;
    };
    for (const auto& [role, fixed] : kFixedRecords) give(role);
    for (const char* role : {"TABLE VPORT", "VPORT *ACTIVE", "BLOCK *MODEL_SPACE",
                             "ENDBLK *MODEL_SPACE", "BLOCK *PAPER_SPACE", "ENDBLK *PAPER_SPACE"})
      give(role);
    for (LinetypeInfo& lt : tables.linetypes) lt.handle = give("LTYPE " + UpperAscii(lt.name));
    for (LayerInfo& layer : tables.layers) layer.handle = give("LAYER " + UpperAscii(layer.name));
    for (StyleInfo& style : tables.styles) style.handle = give("STYLE " + UpperAscii(style.name));
  }

  // Runs `write`, a call of the library that writes one record, so that
  // the record gets `handle`: whatever fixed handle (among `fixed`) or
  // counter handle the library gives it is written as `handle`, and the
  // other fixed handles it names as the writer's own records of theirs.
  // With no handle (a drawing not opened from a file) the library's stand.
  template <typename Write>
  void WithHandle(unsigned long handle, std::initializer_list<unsigned long> fixed,
                  const Write& write) {
    if (handle == 0) {
      write();
      return;
    }
    // A counter value no record of the library's has.
    constexpr unsigned long kMark = 0x7FFFFFF0;
    std::vector<std::pair<unsigned long, unsigned long>> pairs = {{kMark, handle}};
    for (unsigned long f : fixed) pairs.emplace_back(f, handle);
    pairs.emplace_back(0xF, Own("ACAD_PLOTSTYLENAME NORMAL"));  // a layer's plot style
    const unsigned long counter = dw_.getNextHandle();
    dw_.SetNextHandle(kMark);
    dw_.SetRenumbering(std::move(pairs));
    write();
    dw_.SetRenumbering({});
    dw_.SetNextHandle(counter);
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
    kept_->Header();
    dw_.sectionEnd();
  }

  void ViewportTable() {
    zchost::View view = zchost::CurrentView();
    double width = view.max.x - view.min.x, height = view.max.y - view.min.y;
    if (!(width > 0.0) || !(height > 0.0)) width = height = 1.0;
    Table("VPORT", 1);
    dw_.String(0, "VPORT");
    if (Own("VPORT *ACTIVE") != 0) {
      dw_.Hex(5, Own("VPORT *ACTIVE"));
    } else {
      dw_.handle();
    }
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

    Table("LTYPE", tables.linetypes.size());
    for (const LinetypeInfo& lt : tables.linetypes) {
      kept_->Map("LTYPE " + UpperAscii(lt.name), lt.handle != 0 ? lt.handle : dw_.getNextHandle());
      std::vector<double> dashes = lt.dashes;
      // The library writes ByBlock, ByLayer and Continuous with fixed handles.
      WithHandle(lt.handle, {0x14, 0x15, 0x16}, [&] {
        dxf_.writeLinetype(dw_, DL_LinetypeData(EncodeDxfText(lt.name), EncodeDxfText(lt.comments),
                                                0, static_cast<int>(dashes.size()), lt.length,
                                                dashes.empty() ? nullptr : dashes.data()));
      });
    }
    dw_.tableEnd();

    Table("LAYER", tables.layers.size());
    for (const LayerInfo& layer : tables.layers) {
      int flags = (layer.frozen ? 1 : 0) | (layer.locked ? 4 : 0);
      // A layer that is off keeps its colour, written negative.
      DL_Attributes attributes("", layer.off ? -layer.color : layer.color, layer.lineweight,
                               EncodeDxfText(layer.linetype), 1.0);
      attributes.setColor24(layer.color24);
      kept_->Map("LAYER " + UpperAscii(layer.name),
                 layer.handle != 0 ? layer.handle : dw_.getNextHandle());
      // The library writes layer 0 with a fixed handle.
      WithHandle(layer.handle, {0x10}, [&] {
        dxf_.writeLayer(dw_, DL_LayerData(EncodeDxfText(layer.name), flags), attributes);
      });
    }
    dw_.tableEnd();

    Table("STYLE", tables.styles.size());
    unsigned long standard_style = 0;
    for (const StyleInfo& style : tables.styles) {
      dw_.String(0, "STYLE");
      unsigned long handle = style.handle;
      if (handle != 0) {
        dw_.Hex(5, handle);
      } else {
        handle = dw_.handle();
      }
      kept_->Map("STYLE " + UpperAscii(style.name), handle);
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

    for (const char* name : {"VIEW", "UCS"}) {
      Table(name, kept_->TableCount(name));
      kept_->TableEntries(name);
      dw_.tableEnd();
    }
    Table("APPID", 1 + kept_->TableCount("APPID"));
    WithHandle(Own("APPID ACAD"), {0x12}, [&] { dxf_.writeAppid(dw_, "ACAD"); });
    kept_->TableEntries("APPID");
    dw_.tableEnd();
    DimensionStyleTable(standard_style);
    // Model space and paper space, each pointing at its layout.
    Table("BLOCK_RECORD", 2 + kept_->TableCount("BLOCK_RECORD"));
    for (auto [record, name, layout] :
         {std::tuple{"*MODEL_SPACE", "*Model_Space", "ACAD_LAYOUT MODEL"},
          std::tuple{"*PAPER_SPACE", "*Paper_Space", "ACAD_LAYOUT PAPER"}}) {
      dw_.String(0, "BLOCK_RECORD");
      dw_.Hex(5, Own(record));
      dw_.String(100, "AcDbSymbolTableRecord");
      dw_.String(100, "AcDbBlockTableRecord");
      dw_.String(2, name);
      dw_.Hex(340, Own(layout));
    }
    kept_->TableEntries("BLOCK_RECORD");
    dw_.tableEnd();
    dw_.sectionEnd();
  }

  // The dimension style Standard with the drawing's arrow size and text
  // height; its text style is Standard, named by handle (left out when the
  // drawing has no such style).
  void DimensionStyleTable(unsigned long standard_style) {
    Table("DIMSTYLE", 1 + kept_->TableCount("DIMSTYLE"));
    dw_.Lines("100\nAcDbDimStyleTable\n");
    dw_.Int(71, 0);
    dw_.Group(0, "DIMSTYLE");
    dw_.Hex(105, Own("DIMSTYLE STANDARD"));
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
    kept_->TableEntries("DIMSTYLE");
    dw_.tableEnd();
  }

  void BlocksSection() {
    dw_.sectionBlocks();
    // The library writes these blocks' markers with fixed handles.
    for (const auto& block : {std::pair{"*Model_Space", "*MODEL_SPACE"},
                              std::pair{"*Paper_Space", "*PAPER_SPACE"}}) {
      const char* name = block.first;
      WithHandle(Own(std::string("BLOCK ") + block.second), {0x20, 0x1C},
                 [&] { dxf_.writeBlock(dw_, DL_BlockData(name, 0, 0.0, 0.0, 0.0)); });
      WithHandle(Own(std::string("ENDBLK ") + block.second), {0x21, 0x1D},
                 [&] { dxf_.writeEndBlock(dw_, name); });
    }
    kept_->Blocks();
    dw_.sectionEnd();
  }

  // The OBJECTS section a 2000 file needs: the root dictionary with groups,
  // layouts, multiline styles, plot settings and plot style names, each
  // object naming its owner.
  void Object(const char* type, unsigned long handle, unsigned long owner) {
    dw_.String(0, type);
    dw_.Hex(5, handle);
    dw_.Hex(330, owner);
  }

  // A dictionary with `entries`, then those the kept objects add to the
  // dictionary of `role`.
  void Dictionary(unsigned long handle, unsigned long owner,
                  std::initializer_list<std::pair<const char*, unsigned long>> entries,
                  const std::string& role) {
    Object("DICTIONARY", handle, owner);
    dw_.String(100, "AcDbDictionary");
    dw_.Int(281, 1);
    for (const auto& [name, entry] : entries) {
      dw_.String(3, name);
      dw_.Hex(350, entry);
    }
    KeptEntries(role);
    if (role == "ROOT") dictionaries_->RootEntries(dw_);
  }

  void KeptEntries(const std::string& role) {
    for (const auto& [name, entry] : kept_->DictionaryEntries(role)) {
      dw_.String(3, EncodeDxfText(DecodeDxfText(name, FindKept(db_)->code_page)));
      dw_.Hex(350, entry);
    }
  }

  void Layout(unsigned long handle, const char* name, int order, unsigned long block_record) {
    Object("LAYOUT", handle, Own("ACAD_LAYOUT"));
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
    const unsigned long root = Own("ROOT"), plot_styles = Own("ACAD_PLOTSTYLENAME"),
                        normal = Own("ACAD_PLOTSTYLENAME NORMAL"),
                        line_styles = Own("ACAD_MLINESTYLE"), layouts = Own("ACAD_LAYOUT");
    Dictionary(root, 0,
               {{"ACAD_GROUP", Own("ACAD_GROUP")},
                {"ACAD_LAYOUT", layouts},
                {"ACAD_MLINESTYLE", line_styles},
                {"ACAD_PLOTSETTINGS", Own("ACAD_PLOTSETTINGS")},
                {"ACAD_PLOTSTYLENAME", plot_styles}},
               "ROOT");
    Dictionary(Own("ACAD_GROUP"), root, {}, "ACAD_GROUP");
    Object("ACDBDICTIONARYWDFLT", plot_styles, root);
    dw_.String(100, "AcDbDictionary");
    dw_.Int(281, 1);
    dw_.String(3, "Normal");
    dw_.Hex(350, normal);
    KeptEntries("ACAD_PLOTSTYLENAME");
    dw_.String(100, "AcDbDictionaryWithDefault");
    dw_.Hex(340, normal);
    Object("ACDBPLACEHOLDER", normal, plot_styles);
    Dictionary(line_styles, root, {{"Standard", Own("ACAD_MLINESTYLE STANDARD")}},
               "ACAD_MLINESTYLE");
    Object("MLINESTYLE", Own("ACAD_MLINESTYLE STANDARD"), line_styles);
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
    Dictionary(Own("ACAD_PLOTSETTINGS"), root, {}, "ACAD_PLOTSETTINGS");
    Dictionary(layouts, root,
               {{"Layout1", Own("ACAD_LAYOUT PAPER")}, {"Model", Own("ACAD_LAYOUT MODEL")}},
               "ACAD_LAYOUT");
    Layout(Own("ACAD_LAYOUT PAPER"), "Layout1", 1, Own("*PAPER_SPACE"));
    Layout(Own("ACAD_LAYOUT MODEL"), "Model", 0, Own("*MODEL_SPACE"));
    kept_->Objects();
    dictionaries_->Objects(dw_, root, sources_);
    dw_.sectionEnd();
  }

  // A table's head, with the handle of the writer's record of it (the
  // counter's when it has none), as the library writes one.
  void Table(const char* name, std::size_t count) {
    dw_.String(0, "TABLE");
    dw_.String(2, name);
    if (unsigned long handle = Own(std::string("TABLE ") + name); handle != 0) {
      dw_.Hex(5, handle);
    } else {
      dw_.handle();
    }
    dw_.String(100, "AcDbSymbolTable");
    dw_.Int(70, static_cast<long>(count));
  }

  ZcDbDatabase& db_;
  DxfOutput& dw_;
  DL_Dxf dxf_;
  // Boundary entities of associative hatches: the handle each got (0 until
  // written).
  IdHandles sources_;
  TextStyleNames style_names_;
  std::unique_ptr<KeptWriter> kept_;
  std::unique_ptr<DictionaryWriter> dictionaries_;
  // The handles of the writer's own records, by role.
  std::unordered_map<std::string, unsigned long> own_;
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
