/*
 * Implements the named tables of a drawing (blocks, layers, linetypes, text styles), their
 * records, and the database that creates and owns them through its object store. A database builds
 * its standard tables and records on construction; later lookups go from a table id through
 * FindRecord to findName, which keeps recent results until the store's name generation moves on.
 * New entities and records are checked first, then handed to the store, which takes ownership and
 * leaves them open for write, so whoever added them must close them. Current settings such as
 * CLAYER are kept as names in the system variables and turned back into ids on each read.
 */
#include "platform/host/tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/host/host_state.h"
#include "platform/host/linetype_file.h"
#include "platform/host/store.h"

using namespace zchost::detail;

ZCRX_DEFINE_MEMBERS(ZcDbSymbolTableRecord, ZcDbObject, "")
ZCRX_DEFINE_MEMBERS(ZcDbBlockTableRecord, ZcDbSymbolTableRecord, "BLOCK_RECORD")
ZCRX_DEFINE_MEMBERS(ZcDbLayerTableRecord, ZcDbSymbolTableRecord, "LAYER")
ZCRX_DEFINE_MEMBERS(ZcDbLinetypeTableRecord, ZcDbSymbolTableRecord, "LTYPE")
ZCRX_DEFINE_MEMBERS(ZcDbTextStyleTableRecord, ZcDbSymbolTableRecord, "STYLE")
ZCRX_DEFINE_MEMBERS(ZcDbSymbolTable, ZcDbObject, "TABLE")
ZCRX_DEFINE_MEMBERS(ZcDbBlockTable, ZcDbSymbolTable, "TABLE")
ZCRX_DEFINE_MEMBERS(ZcDbLayerTable, ZcDbSymbolTable, "TABLE")
ZCRX_DEFINE_MEMBERS(ZcDbLinetypeTable, ZcDbSymbolTable, "TABLE")
ZCRX_DEFINE_MEMBERS(ZcDbTextStyleTable, ZcDbSymbolTable, "TABLE")

namespace zchost::detail {

// Peeks instead of opening the table, so a lookup works whatever access is open on it and leaves
// nothing to close. Gives a null id when `table` is null or is no symbol table.
ZcDbObjectId FindRecord(const ZcDbObjectId& table, const std::string& name) {
  const auto* t = PeekAs<ZcDbSymbolTable>(table);
  return t != nullptr ? t->findName(name) : ZcDbObjectId();
}

std::string RecordName(const ZcDbObjectId& record) {
  const auto* r = PeekAs<ZcDbSymbolTableRecord>(record);
  return r != nullptr ? r->name() : std::string();
}

}  // namespace zchost::detail

// ---------------------------------------------------------------- records

Zcad::ErrorStatus ZcDbSymbolTableRecord::getName(std::string& name) const {
  name = name_;
  return Zcad::eOk;
}

// The checks run before the name changes, so a refused call leaves the record as it was. The
// search for '*' starts at index 1: "*Model_Space" passes, "A*B" is refused.
Zcad::ErrorStatus ZcDbSymbolTableRecord::setName(const std::string& name) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  // A leading '*' marks the standard blocks ("*Model_Space").
  if (name.empty() || name.find_first_of("<>/\\\":;?|,=`") != std::string::npos ||
      name.find('*', 1) != std::string::npos)
    return Zcad::eInvalidInput;
  // Renaming onto another record of the same table is refused.
  if (ZcDbObjectId owner = ownerId(); !owner.isNull()) {
    // The lookup ignores case, so changing "Walls" to "WALLS" finds this very record; comparing
    // with objectId() lets that through and refuses only a clash with another one.
    ZcDbObjectId other = FindRecord(owner, name);
    if (!other.isNull() && other != objectId()) return Zcad::eDuplicateKey;
  }
  name_ = name;
  // Lookups kept by the table may now be wrong for both the old and the new name, so they must be
  // dropped. A record that is not in a drawing yet has no store to tell; add() does it later.
  if (ZcDbDatabase* db = database()) db->store().NamesChanged();
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbBlockTableRecord::appendZcDbEntity(ZcDbEntity* entity) {
  ZcDbObjectId id;
  return appendZcDbEntity(id, entity);
}

// On any refusal `id` is null and the entity still belongs to the caller. On success the store
// owns it and it is open for write, so the caller closes it but must not delete it.
Zcad::ErrorStatus ZcDbBlockTableRecord::appendZcDbEntity(ZcDbObjectId& id, ZcDbEntity* entity) {
  id.setNull();
  if (entity == nullptr) return Zcad::eNullEntityPointer;
  if (database() == nullptr) return Zcad::eNoDatabase;
  if (!isWriteEnabled()) return Zcad::eNotOpenForWrite;
  if (!entity->isNewObject()) return Zcad::eAlreadyInDb;
  if (entity->hasInvalidInput()) return Zcad::eInvalidInput;
  ZcDbExtents box;
  // Only a box with a non-finite corner is refused. An entity that cannot give its extents, or
  // gives an empty box, is accepted.
  if (entity->getGeomExtents(box) == Zcad::eOk && !box.isEmpty() &&
      (!box.minPoint().isFinite() || !box.maxPoint().isFinite()))
    return Zcad::eInvalidInput;
  ZcDbDatabase* db = database();
  // An entity whose layer or linetype this drawing lacks falls back to the
  // standard ones.
  if (FindRecord(db->layerTableId(), entity->layer()).isNull()) entity->setLayer("0");
  if (FindRecord(db->linetypeTableId(), entity->linetype()).isNull())
    entity->setLinetype("ByLayer");
  // A text without a style gets the drawing's current one here, since the entity knows no drawing
  // before it is appended.
  if (auto* text = ZcDbMText::cast(entity); text != nullptr && text->textStyle().isNull())
    text->setTextStyle(db->textstyle());
  id = db->store().Add(entity, objectId());
  entities_.push_back(id);
  // Runs after Add, when the polyline itself already has its id and its place in the store.
  if (auto* poly = ZcDb3dPolyline::cast(entity)) poly->addVerticesToDatabase(db);
  return Zcad::eOk;
}

// The caller owns the iterator. It walks this record's own id list rather than a copy, so it must
// not outlive the record.
Zcad::ErrorStatus ZcDbBlockTableRecord::newIterator(ZcDbBlockTableRecordIterator*& iterator,
                                                    bool atBeginning, bool skipErased) const {
  iterator = new ZcDbBlockTableRecordIterator(&entities_, skipErased);
  iterator->start(atBeginning);
  return Zcad::eOk;
}

// Called after every move, so the position rests on an unerased entity or at the end. With ids A,
// B (erased), C, a step from A goes to index 1 and skip() moves it on to 2. An entity erased while
// the position is on it is still returned, as the test is made only on moving.
void ZcDbBlockTableRecordIterator::skip() {
  while (skipErased_ && pos_ < ids_->size() && (*ids_)[pos_].isErased()) ++pos_;
}
// With `atBeginning` false the position is one past the last id.
void ZcDbBlockTableRecordIterator::start(bool atBeginning) {
  pos_ = atBeginning ? 0 : ids_->size();
  skip();
}
void ZcDbBlockTableRecordIterator::step() {
  if (pos_ < ids_->size()) ++pos_;
  skip();
}
Zcad::ErrorStatus ZcDbBlockTableRecordIterator::getEntityId(ZcDbObjectId& id) const {
  if (done()) return Zcad::eInvalidIndex;
  id = (*ids_)[pos_];
  return Zcad::eOk;
}
// The pointer is cleared first, so it is null when the walk is done. Erased entities that the
// iterator was told not to skip need `openErased` as well.
Zcad::ErrorStatus ZcDbBlockTableRecordIterator::getEntity(ZcDbEntity*& entity, ZcDb::OpenMode mode,
                                                          bool openErased) const {
  entity = nullptr;
  if (done()) return Zcad::eInvalidIndex;
  return zcdbOpenZcDbEntity(entity, (*ids_)[pos_], mode, openErased);
}

// The third argument of setField is the condition a value must meet. A layer needs a colour of its
// own, because BYLAYER and BYBLOCK would refer to something else for the answer.
Zcad::ErrorStatus ZcDbLayerTableRecord::setColor(const ZcCmColor& color) {
  return setField(color_, color, !color.isByLayer() && !color.isByBlock());
}
Zcad::ErrorStatus ZcDbLayerTableRecord::setLinetypeObjectId(const ZcDbObjectId& id) {
  // The id must lead to a linetype record; a valid id of another kind of object is refused. The
  // peek needs no open and close.
  return setField(linetype_, id, id.isValid() && PeekAs<ZcDbLinetypeTableRecord>(id) != nullptr);
}
Zcad::ErrorStatus ZcDbLayerTableRecord::setIsLocked(bool locked) {
  return setField(locked_, locked);
}
Zcad::ErrorStatus ZcDbLayerTableRecord::setIsFrozen(bool frozen) {
  return setField(frozen_, frozen);
}
Zcad::ErrorStatus ZcDbLayerTableRecord::setIsOff(bool off) {
  return setField(off_, off);
}
Zcad::ErrorStatus ZcDbLayerTableRecord::setLineWeight(ZcDb::LineWeight weight) {
  return setField(lineWeight_, weight);
}

Zcad::ErrorStatus ZcDbLinetypeTableRecord::setComments(const std::string& text) {
  return setField(comments_, text);
}
// Values are checked before the first member is changed, so a bad one leaves the old pattern
// whole. The length adds absolute values, as gaps are negative: {12, -3, 0, -3} gives 18, and an
// empty list gives 0.
Zcad::ErrorStatus ZcDbLinetypeTableRecord::setDashes(const std::vector<double>& dashes) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  double total = 0.0;
  for (double d : dashes) {
    if (!std::isfinite(d)) return Zcad::eInvalidInput;
    total += std::fabs(d);
  }
  dashes_ = dashes;
  patternLength_ = total;
  return Zcad::eOk;
}

// Zero is allowed and means no fixed height, while the width factor below must be greater than
// zero.
Zcad::ErrorStatus ZcDbTextStyleTableRecord::setTextSize(double size) {
  return setField(textSize_, size, std::isfinite(size) && size >= 0);
}
Zcad::ErrorStatus ZcDbTextStyleTableRecord::setXScale(double scale) {
  return setField(xScale_, scale, std::isfinite(scale) && scale > 0);
}
Zcad::ErrorStatus ZcDbTextStyleTableRecord::setObliquingAngle(double angle) {
  return setField(oblique_, angle, std::isfinite(angle));
}
Zcad::ErrorStatus ZcDbTextStyleTableRecord::setFileName(const std::string& name) {
  return setField(fileName_, name);
}

// ---------------------------------------------------------------- tables

Zcad::ErrorStatus ZcDbSymbolTable::getAt(const std::string& name, ZcDbSymbolTableRecord*& record,
                                         ZcDb::OpenMode mode, bool openErased) const {
  // `openErased` goes both to the lookup and to the open: an erased record has to be found first
  // and then also opened as such.
  record = nullptr;
  ZcDbObjectId id;
  Zcad::ErrorStatus es = getAt(name, id, openErased);
  if (es != Zcad::eOk) return es;
  return zcdbOpenObject(record, id, mode, openErased);
}

Zcad::ErrorStatus ZcDbSymbolTable::getAt(const std::string& name, ZcDbObjectId& id,
                                         bool getErased) const {
  // A search that includes erased records bypasses the kept names, which hold results for unerased
  // records only. It gives the first match in the order of adding, erased or not.
  id = getErased ? scanName(name, true) : findName(name);
  return id.isNull() ? Zcad::eKeyNotFound : Zcad::eOk;
}

// A linear search that ignores the case of a to z. Erased records keep their place in records_, so
// they must be passed over here.
ZcDbObjectId ZcDbSymbolTable::scanName(const std::string& name, bool getErased) const {
  for (const ZcDbObjectId& r : records_) {
    if (r.isErased() && !getErased) continue;
    const auto* rec = PeekAs<ZcDbSymbolTableRecord>(r);
    if (rec != nullptr && EqualsNoCase(rec->name(), name)) return r;
  }
  return ZcDbObjectId();
}

// Keeps the last few results, because appending one entity alone looks up its layer and its
// linetype. Although const, it writes to the found_ members.
ZcDbObjectId ZcDbSymbolTable::findName(const std::string& name) const {
  const ZcDbDatabase* db = database();
  // Without a database there is no generation to tell when a kept result is out of date, so the
  // table is searched each time.
  if (db == nullptr) return scanName(name, false);
  if (foundGeneration_ != db->store().namesGeneration()) {
    foundGeneration_ = db->store().namesGeneration();
    foundCount_ = nextFound_ = 0;
  }
  // Compares the exact spelling, which is cheaper than folding case; "walls" and "WALLS" just take
  // a slot each and lead to the same record.
  for (std::size_t i = 0; i < foundCount_; ++i) {
    if (found_[i].name == name) return found_[i].id;
  }
  const ZcDbObjectId id = scanName(name, false);
  // The slots are filled in a ring, so a full cache overwrites its oldest entry. A null id is kept
  // too, which makes repeated lookups of a missing name cheap.
  FoundName& slot = found_[nextFound_];
  nextFound_ = (nextFound_ + 1) % kFoundNames;
  foundCount_ = std::min(foundCount_ + 1, kFoundNames);
  slot.name = name;
  slot.id = id;
  return id;
}

bool ZcDbSymbolTable::has(const std::string& name) const {
  ZcDbObjectId id;
  return getAt(name, id) == Zcad::eOk;
}

bool ZcDbSymbolTable::has(const ZcDbObjectId& id) const {
  // An erased record is still in records_, so it has to be ruled out before the search.
  if (id.isErased()) return false;
  for (const ZcDbObjectId& r : records_)
    if (r == id) return true;
  return false;
}

Zcad::ErrorStatus ZcDbSymbolTable::add(ZcDbSymbolTableRecord* record) {
  ZcDbObjectId id;
  return add(id, record);
}

// The record must be new, of this table's kind, and already named. When refused it still belongs
// to the caller; when added, the store owns it and the caller closes it.
Zcad::ErrorStatus ZcDbSymbolTable::add(ZcDbObjectId& id, ZcDbSymbolTableRecord* record) {
  id.setNull();
  if (record == nullptr) return Zcad::eNullObjectPointer;
  if (database() == nullptr) return Zcad::eNoDatabase;
  if (!isWriteEnabled()) return Zcad::eNotOpenForWrite;
  if (!record->isNewObject()) return Zcad::eAlreadyInDb;
  if (!record->isKindOf(recordClass())) return Zcad::eNotThatKindOfClass;
  if (record->name().empty()) return Zcad::eInvalidInput;
  if (has(record->name())) return Zcad::eDuplicateKey;
  id = database()->store().Add(record, objectId());
  records_.push_back(id);
  // Needed even for a new name: the has() check above has just kept a null result for it, and
  // without the new generation findName would go on saying that the record is missing.
  database()->store().NamesChanged();
  return Zcad::eOk;
}

// As with the block iterator, the caller owns the result, which reads the table's live list and
// must not outlive the table.
Zcad::ErrorStatus ZcDbSymbolTable::newIterator(ZcDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipDeleted) const {
  iterator = new ZcDbSymbolTableIterator(&records_, skipDeleted);
  iterator->start(atBeginning);
  return Zcad::eOk;
}

void ZcDbSymbolTableIterator::skip() {
  while (skipDeleted_ && pos_ < ids_->size() && (*ids_)[pos_].isErased()) ++pos_;
}
void ZcDbSymbolTableIterator::start(bool atBeginning) {
  pos_ = atBeginning ? 0 : ids_->size();
  skip();
}
void ZcDbSymbolTableIterator::step() {
  if (pos_ < ids_->size()) ++pos_;
  skip();
}
Zcad::ErrorStatus ZcDbSymbolTableIterator::getRecordId(ZcDbObjectId& id) const {
  if (done()) return Zcad::eInvalidIndex;
  id = (*ids_)[pos_];
  return Zcad::eOk;
}
Zcad::ErrorStatus ZcDbSymbolTableIterator::getRecord(ZcDbSymbolTableRecord*& record,
                                                     ZcDb::OpenMode mode, bool openErased) const {
  record = nullptr;
  if (done()) return Zcad::eInvalidIndex;
  return zcdbOpenObject(record, (*ids_)[pos_], mode, openErased);
}

// ---------------------------------------------------------------- database

namespace {

// Tables have no owner, hence the null id. Add leaves the new table open for write, so it is
// closed at once.
template <typename Table>
ZcDbObjectId AddTable(Store& store) {
  ZcDbObjectId id = store.Add(new Table, ZcDbObjectId());
  Peek(id)->close();
  return id;
}

// Adds a record to a table directly, for the standard records.
template <typename Record>
ZcDbObjectId AddStandard(const ZcDbObjectId& table, const std::string& name,
                         Record* record = nullptr) {
  if (record == nullptr) record = new Record;
  // The name has to be set before add(), which refuses a record without one.
  record->setName(name);
  auto* t = PeekAs<ZcDbSymbolTable>(table);
  // AddTable has closed the table, and add() demands write access. The flag is set directly for
  // the one call and cleared again, without going through the open protocol.
  t->slot()->writer = true;
  ZcDbObjectId id;
  t->add(id, record);
  t->slot()->writer = false;
  record->close();
  return id;
}

}  // namespace

// The order matters: tables come before their records, and Continuous before layer 0, which stores
// its id. Handles follow the slot index, so another order would also give the standard objects
// other handles.
ZcDbDatabase::ZcDbDatabase() : store_(std::make_unique<Store>(this)) {
  blockTable_ = AddTable<ZcDbBlockTable>(*store_);
  layerTable_ = AddTable<ZcDbLayerTable>(*store_);
  linetypeTable_ = AddTable<ZcDbLinetypeTable>(*store_);
  textStyleTable_ = AddTable<ZcDbTextStyleTable>(*store_);
  AddStandard<ZcDbLinetypeTableRecord>(linetypeTable_, "ByBlock");
  AddStandard<ZcDbLinetypeTableRecord>(linetypeTable_, "ByLayer");
  auto* continuous = new ZcDbLinetypeTableRecord;
  continuous->setComments("Solid line");
  ZcDbObjectId continuousId =
      AddStandard<ZcDbLinetypeTableRecord>(linetypeTable_, "Continuous", continuous);
  auto* layer0 = new ZcDbLayerTableRecord;
  layer0->setLinetypeObjectId(continuousId);
  AddStandard<ZcDbLayerTableRecord>(layerTable_, "0", layer0);
  AddStandard<ZcDbTextStyleTableRecord>(textStyleTable_, "Standard");
  modelSpace_ = AddStandard<ZcDbBlockTableRecord>(blockTable_, ZCDB_MODEL_SPACE);
  AddStandard<ZcDbBlockTableRecord>(blockTable_, ZCDB_PAPER_SPACE);
}

ZcDbDatabase::~ZcDbDatabase() = default;

namespace {
template <typename T>
Zcad::ErrorStatus OpenTable(const ZcDbObjectId& id, T*& table, ZcDb::OpenMode mode) {
  return zcdbOpenObject(table, id, mode);
}
}  // namespace

ZcDbObjectId ZcDbDatabase::namedObjectsDictionaryId() const {
  // Created on first request, so its handle depends on when it is first asked for. The const
  // method therefore changes both namedObjects_ and the store.
  if (namedObjects_.isNull()) {
    namedObjects_ = store_->Add(new ZcDbDictionary, ZcDbObjectId());
    Peek(namedObjects_)->close();
  }
  return namedObjects_;
}

Zcad::ErrorStatus ZcDbDatabase::getNamedObjectsDictionary(ZcDbDictionary*& dictionary,
                                                          ZcDb::OpenMode mode) {
  return zcdbOpenObject(dictionary, namedObjectsDictionaryId(), mode);
}

Zcad::ErrorStatus ZcDbDatabase::getBlockTable(ZcDbBlockTable*& table, ZcDb::OpenMode mode) {
  return OpenTable(blockTable_, table, mode);
}
Zcad::ErrorStatus ZcDbDatabase::getLayerTable(ZcDbLayerTable*& table, ZcDb::OpenMode mode) {
  return OpenTable(layerTable_, table, mode);
}
Zcad::ErrorStatus ZcDbDatabase::getLinetypeTable(ZcDbLinetypeTable*& table, ZcDb::OpenMode mode) {
  return OpenTable(linetypeTable_, table, mode);
}
Zcad::ErrorStatus ZcDbDatabase::getTextStyleTable(ZcDbTextStyleTable*& table, ZcDb::OpenMode mode) {
  return OpenTable(textStyleTable_, table, mode);
}

// A name of "*" loads the whole file. For a single name the result is eKeyNotFound when the file
// lacks it and eDuplicateKey when the drawing already has it; "*" gives eOk even if each
// definition was already present.
Zcad::ErrorStatus ZcDbDatabase::loadLineTypeFile(const std::string& name,
                                                 const std::string& fileName) {
  std::string path = zchost::FindSupportFile(fileName);
  if (path.empty()) return Zcad::eFileNotFound;
  std::vector<LinetypeDefinition> defs;
  // The file is read before the table is opened, so these early returns leave nothing open.
  if (!ReadLinetypeFile(path, defs)) return Zcad::eFileNotFound;
  ZcDbLinetypeTable* table = nullptr;
  if (Zcad::ErrorStatus es = getLinetypeTable(table, ZcDb::kForWrite); es != Zcad::eOk) return es;
  bool all = name == "*";
  bool found = false, added = false;
  for (const LinetypeDefinition& def : defs) {
    if (!all && !EqualsNoCase(def.name, name)) continue;
    found = true;
    // A linetype the drawing already has keeps its pattern. This also makes the first of two
    // definitions with the same name in the file win.
    if (table->has(def.name)) continue;
    auto* record = new ZcDbLinetypeTableRecord;
    record->setName(def.name);
    record->setComments(def.description);
    record->setDashes(def.dashes);
    if (table->add(record) == Zcad::eOk) {
      record->close();
      added = true;
    } else {
      // A refused record was not taken over by the store, so it is freed here.
      delete record;
    }
  }
  table->close();
  if (!found) return Zcad::eKeyNotFound;
  return added || all ? Zcad::eOk : Zcad::eDuplicateKey;
}

// Looks the stored name up again on each call and falls back to layer "0" when no unerased layer
// has that name.
ZcDbObjectId ZcDbDatabase::clayer() const {
  ZcDbObjectId id = FindRecord(layerTable_, store_->vars().Text("CLAYER"));
  return id.isNull() ? FindRecord(layerTable_, "0") : id;
}

// Accepts only a layer of this database that is not frozen; being locked or off is no obstacle.
// The variable keeps the name, not the id.
Zcad::ErrorStatus ZcDbDatabase::setClayer(const ZcDbObjectId& layer) {
  auto* rec = PeekAs<ZcDbLayerTableRecord>(layer);
  if (rec == nullptr || !layer.isValid() || layer.database() != this) return Zcad::eInvalidLayer;
  if (rec->isFrozen()) return Zcad::eInvalidLayer;
  store_->vars().SetText("CLAYER", rec->name());
  return Zcad::eOk;
}

// There is no fallback as in clayer(): an unknown name gives a null id. The default "BYLAYER"
// finds the record "ByLayer" because lookups ignore case.
ZcDbObjectId ZcDbDatabase::celtype() const {
  return FindRecord(linetypeTable_, store_->vars().Text("CELTYPE"));
}

Zcad::ErrorStatus ZcDbDatabase::setCeltype(const ZcDbObjectId& linetype) {
  auto* rec = PeekAs<ZcDbLinetypeTableRecord>(linetype);
  if (rec == nullptr || !linetype.isValid() || linetype.database() != this)
    return Zcad::eUndefinedLineType;
  // The two special names are stored in upper case, like the variable's default: "ByLayer" becomes
  // "BYLAYER", while "Continuous" keeps its spelling.
  store_->vars().SetText("CELTYPE",
                         ToUpper(rec->name()) == "BYLAYER" || ToUpper(rec->name()) == "BYBLOCK"
                             ? ToUpper(rec->name())
                             : rec->name());
  return Zcad::eOk;
}

ZcDbObjectId ZcDbDatabase::textstyle() const {
  ZcDbObjectId id = FindRecord(textStyleTable_, store_->vars().TextStyle());
  return id.isNull() ? FindRecord(textStyleTable_, "Standard") : id;
}

// The style must belong to this database, since only its name is stored and another drawing's name
// could find a different style here or none.
Zcad::ErrorStatus ZcDbDatabase::setTextstyle(const ZcDbObjectId& style) {
  auto* rec = PeekAs<ZcDbTextStyleTableRecord>(style);
  if (rec == nullptr || !style.isValid() || style.database() != this) return Zcad::eInvalidInput;
  store_->vars().SetText("TEXTSTYLE", rec->name());
  return Zcad::eOk;
}

ZcCmColor ZcDbDatabase::cecolor() const {
  std::string text = ToUpper(store_->vars().Text("CECOLOR"));
  ZcCmColor color;
  if (text == "BYBLOCK") {
    color.setByBlock();
  } else if (text != "BYLAYER") {
    char* end = nullptr;
    long index = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number from 1 to 255: "3" gives index 3, while "12x", "256" and an
    // empty text leave the colour as it was constructed, just as BYLAYER does.
    if (end != text.c_str() && *end == '\0' && index >= 1 && index <= 255)
      color.setColorIndex(static_cast<std::uint16_t>(index));
  }
  return color;
}

double ZcDbDatabase::textsize() const {
  return store_->vars().TextSize();
}

Zcad::ErrorStatus ZcDbDatabase::getZcDbObjectId(ZcDbObjectId& id, const ZcDbHandle& handle) const {
  // ByHandle is not const, hence the cast; nothing is changed here. The slot found is itself the
  // id, and whether its object is erased is not checked.
  ObjectSlot* s = const_cast<Store&>(*store_).ByHandle(handle.value());
  if (s == nullptr) return Zcad::eUnknownHandle;
  id = ZcDbObjectId(s);
  return Zcad::eOk;
}

ZcDbDatabase* ZcDbHostApplicationServices::workingDatabase() const {
  return WorkingDb();
}

ZcDbHostApplicationServices* zcdbHostApplicationServices() {
  // One object serves the whole process, built on the first call; callers must not delete it.
  static ZcDbHostApplicationServices services;
  return &services;
}
