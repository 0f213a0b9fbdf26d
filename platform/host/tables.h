// The drawing database and its symbol tables: blocks (with model space),
// layers, linetypes and text styles.
//
// Tables and records are database objects: they open and close like
// entities. A table is read through getAt/has/newIterator while open for
// read; add() needs it open for write. Names are compared without regard to
// case, as the host does.
#ifndef RIRUDIR_PLATFORM_HOST_TABLES_H_
#define RIRUDIR_PLATFORM_HOST_TABLES_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/color.h"
#include "platform/host/dbcore.h"
#include "platform/host/dictionary.h"
#include "platform/host/entities.h"

class ZcDbSymbolTableRecord : public ZcDbObject {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbSymbolTableRecord)
  Zcad::ErrorStatus getName(std::string& name) const;
  const std::string& name() const { return name_; }
  // Refused (eInvalidInput) for an empty name or one with any of <>/\":;?|,=`
  // or a '*' after the first character.
  Zcad::ErrorStatus setName(const std::string& name);

 protected:
  ZcDbSymbolTableRecord() = default;
  ZcDbSymbolTableRecord(const ZcDbSymbolTableRecord&) = default;

 private:
  std::string name_;
};

class ZcDbBlockTableRecordIterator;

// A block: an ordered list of entities (model space is the block
// "*Model_Space").
class ZcDbBlockTableRecord : public ZcDbSymbolTableRecord {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbBlockTableRecord)
  ZcDbBlockTableRecord() = default;
  // Adds `entity` to the drawing at the end of this block; the entity then
  // belongs to the database and stays open for write (the caller closes
  // it). Refused with nothing appended: eNotOpenForWrite unless this record
  // is open for write, eAlreadyInDb for an entity already in a database,
  // eNullEntityPointer, eInvalidInput for an entity built from non-finite
  // coordinates.
  Zcad::ErrorStatus appendZcDbEntity(ZcDbEntity* entity);
  Zcad::ErrorStatus appendZcDbEntity(ZcDbObjectId& id, ZcDbEntity* entity);
  // A new iterator over the block's entities in creation order, erased ones
  // skipped unless `skipErased` is false. The caller deletes it.
  Zcad::ErrorStatus newIterator(ZcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                bool skipErased = true) const;
  // Number of entities appended, erased ones included.
  std::size_t entityCount() const { return entities_.size(); }
  const std::vector<ZcDbObjectId>& entityIds() const { return entities_; }

 private:
  std::vector<ZcDbObjectId> entities_;
};

class ZcDbBlockTableRecordIterator {
 public:
  ZcDbBlockTableRecordIterator(const std::vector<ZcDbObjectId>* ids, bool skipErased)
      : ids_(ids), skipErased_(skipErased) {}
  void start(bool atBeginning = true);
  bool done() const { return pos_ >= ids_->size(); }
  void step();
  Zcad::ErrorStatus getEntityId(ZcDbObjectId& id) const;
  Zcad::ErrorStatus getEntity(ZcDbEntity*& entity, ZcDb::OpenMode mode,
                              bool openErased = false) const;

 private:
  void skip();
  const std::vector<ZcDbObjectId>* ids_;
  bool skipErased_;
  std::size_t pos_ = 0;
};

class ZcDbLayerTableRecord : public ZcDbSymbolTableRecord {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbLayerTableRecord)
  ZcDbLayerTableRecord() { color_.setColorIndex(7); }
  ZcCmColor color() const { return color_; }
  // Layers take palette colours 1..255 or true colours.
  Zcad::ErrorStatus setColor(const ZcCmColor& color);
  ZcDbObjectId linetypeObjectId() const { return linetype_; }
  Zcad::ErrorStatus setLinetypeObjectId(const ZcDbObjectId& id);
  bool isLocked() const { return locked_; }
  Zcad::ErrorStatus setIsLocked(bool locked);
  bool isFrozen() const { return frozen_; }
  Zcad::ErrorStatus setIsFrozen(bool frozen);
  bool isOff() const { return off_; }
  Zcad::ErrorStatus setIsOff(bool off);
  ZcDb::LineWeight lineWeight() const { return lineWeight_; }
  Zcad::ErrorStatus setLineWeight(ZcDb::LineWeight weight);
  ZcRxObject* clone() const override { return new ZcDbLayerTableRecord(*this); }

 private:
  ZcCmColor color_;
  ZcDbObjectId linetype_;
  bool locked_ = false, frozen_ = false, off_ = false;
  ZcDb::LineWeight lineWeight_ = ZcDb::kLnWtByLwDefault;
};

// A linetype: a description and a repeating pattern of dashes (positive),
// gaps (negative) and dots (0), in drawing units.
class ZcDbLinetypeTableRecord : public ZcDbSymbolTableRecord {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbLinetypeTableRecord)
  ZcDbLinetypeTableRecord() = default;
  std::string comments() const { return comments_; }
  Zcad::ErrorStatus setComments(const std::string& text);
  int numDashes() const { return static_cast<int>(dashes_.size()); }
  // REQUIRES: 0 <= index < numDashes().
  double dashLengthAt(int index) const { return dashes_[static_cast<std::size_t>(index)]; }
  // Replaces the pattern; eInvalidInput for non-finite lengths. The pattern
  // length becomes the sum of the absolute lengths.
  Zcad::ErrorStatus setDashes(const std::vector<double>& dashes);
  double patternLength() const { return patternLength_; }
  ZcRxObject* clone() const override { return new ZcDbLinetypeTableRecord(*this); }

 private:
  std::string comments_;
  std::vector<double> dashes_;
  double patternLength_ = 0.0;
};

class ZcDbTextStyleTableRecord : public ZcDbSymbolTableRecord {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbTextStyleTableRecord)
  ZcDbTextStyleTableRecord() = default;
  // The fixed text height; 0 means the style has no fixed height.
  double textSize() const { return textSize_; }
  Zcad::ErrorStatus setTextSize(double size);  // finite and >= 0
  double xScale() const { return xScale_; }
  Zcad::ErrorStatus setXScale(double scale);  // finite and > 0
  double obliquingAngle() const { return oblique_; }
  Zcad::ErrorStatus setObliquingAngle(double angle);
  std::string fileName() const { return fileName_; }
  Zcad::ErrorStatus setFileName(const std::string& name);
  ZcRxObject* clone() const override { return new ZcDbTextStyleTableRecord(*this); }

 private:
  double textSize_ = 0.0, xScale_ = 1.0, oblique_ = 0.0;
  std::string fileName_ = "txt";
};

class ZcDbSymbolTableIterator;

// A symbol table: named records in the order they were added.
class ZcDbSymbolTable : public ZcDbObject {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbSymbolTable)
  // Looks `name` up. On eOk `record` is open in `mode` and the caller closes
  // it; eKeyNotFound when there is no such record (erased ones count only
  // with `openErased`), or the open status.
  Zcad::ErrorStatus getAt(const std::string& name, ZcDbSymbolTableRecord*& record,
                          ZcDb::OpenMode mode, bool openErased = false) const;
  Zcad::ErrorStatus getAt(const std::string& name, ZcDbObjectId& id, bool getErased = false) const;
  bool has(const std::string& name) const;
  bool has(const ZcDbObjectId& id) const;
  // Adds `record` (which must have a name) to the table; it then belongs to
  // the database and stays open for write. eDuplicateKey when the name is
  // taken, eNotOpenForWrite unless the table is open for write.
  Zcad::ErrorStatus add(ZcDbSymbolTableRecord* record);
  Zcad::ErrorStatus add(ZcDbObjectId& id, ZcDbSymbolTableRecord* record);
  // A new iterator in table order. The caller deletes it.
  Zcad::ErrorStatus newIterator(ZcDbSymbolTableIterator*& iterator, bool atBeginning = true,
                                bool skipDeleted = true) const;
  const std::vector<ZcDbObjectId>& recordIds() const { return records_; }
  // The first record named `name` (in any case) that is not erased, or the
  // null id. The last few names asked for are remembered until the
  // database's names change (store.h), as drawing code asks for the same
  // layer, linetype and style for every entity it makes. Host internals:
  // called on the host's thread only.
  ZcDbObjectId findName(const std::string& name) const;

 protected:
  // The class its records must be.
  virtual const ZcRxClass* recordClass() const = 0;

 private:
  ZcDbObjectId scanName(const std::string& name, bool getErased) const;

  std::vector<ZcDbObjectId> records_;
  struct FoundName {
    std::string name;  // as asked for
    ZcDbObjectId id;
  };
  static constexpr std::size_t kFoundNames = 4;
  mutable FoundName found_[kFoundNames];
  mutable std::size_t foundCount_ = 0, nextFound_ = 0;
  mutable std::uint64_t foundGeneration_ = 0;
};

class ZcDbSymbolTableIterator {
 public:
  ZcDbSymbolTableIterator(const std::vector<ZcDbObjectId>* ids, bool skipDeleted)
      : ids_(ids), skipDeleted_(skipDeleted) {}
  virtual ~ZcDbSymbolTableIterator() = default;
  void start(bool atBeginning = true);
  bool done() const { return pos_ >= ids_->size(); }
  void step();
  Zcad::ErrorStatus getRecordId(ZcDbObjectId& id) const;
  Zcad::ErrorStatus getRecord(ZcDbSymbolTableRecord*& record, ZcDb::OpenMode mode,
                              bool openErased = false) const;
  template <typename T>
  Zcad::ErrorStatus getRecord(T*& record, ZcDb::OpenMode mode, bool openErased = false) const {
    ZcDbObjectId id;
    record = nullptr;
    Zcad::ErrorStatus es = getRecordId(id);
    return es == Zcad::eOk ? zcdbOpenObject(record, id, mode, openErased) : es;
  }

 private:
  void skip();
  const std::vector<ZcDbObjectId>* ids_;
  bool skipDeleted_;
  std::size_t pos_ = 0;
};

// Typed tables: getAt hands back the table's own record class.
template <typename Record>
class ZcDbTypedSymbolTable : public ZcDbSymbolTable {
 public:
  using ZcDbSymbolTable::getAt;
  Zcad::ErrorStatus getAt(const std::string& name, Record*& record, ZcDb::OpenMode mode,
                          bool openErased = false) const {
    ZcDbSymbolTableRecord* raw = nullptr;
    Zcad::ErrorStatus es = ZcDbSymbolTable::getAt(name, raw, mode, openErased);
    record = static_cast<Record*>(raw);
    return es;
  }

 protected:
  const ZcRxClass* recordClass() const override { return Record::desc(); }
};

class ZcDbBlockTable : public ZcDbTypedSymbolTable<ZcDbBlockTableRecord> {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbBlockTable)
};
class ZcDbLayerTable : public ZcDbTypedSymbolTable<ZcDbLayerTableRecord> {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbLayerTable)
};
class ZcDbLinetypeTable : public ZcDbTypedSymbolTable<ZcDbLinetypeTableRecord> {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbLinetypeTable)
};
class ZcDbTextStyleTable : public ZcDbTypedSymbolTable<ZcDbTextStyleTableRecord> {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbTextStyleTable)
};

using ZcDbBlockTableIterator = ZcDbSymbolTableIterator;
using ZcDbLayerTableIterator = ZcDbSymbolTableIterator;
using ZcDbLinetypeTableIterator = ZcDbSymbolTableIterator;
using ZcDbTextStyleTableIterator = ZcDbSymbolTableIterator;

namespace zchost::detail {
class Store;
}

// A drawing: its object store, its tables and its header variables. A new
// database holds the standard records: blocks "*Model_Space" and
// "*Paper_Space", layer "0" (colour 7, CONTINUOUS), linetypes "ByBlock",
// "ByLayer", "Continuous", text style "Standard" (no fixed height).
class ZcDbDatabase {
 public:
  ZcDbDatabase();
  ~ZcDbDatabase();
  ZcDbDatabase(const ZcDbDatabase&) = delete;
  ZcDbDatabase& operator=(const ZcDbDatabase&) = delete;

  // Each opens the table; the caller closes it.
  Zcad::ErrorStatus getBlockTable(ZcDbBlockTable*& table, ZcDb::OpenMode mode);
  Zcad::ErrorStatus getLayerTable(ZcDbLayerTable*& table, ZcDb::OpenMode mode);
  Zcad::ErrorStatus getLinetypeTable(ZcDbLinetypeTable*& table, ZcDb::OpenMode mode);
  Zcad::ErrorStatus getTextStyleTable(ZcDbTextStyleTable*& table, ZcDb::OpenMode mode);
  ZcDbObjectId blockTableId() const { return blockTable_; }
  ZcDbObjectId layerTableId() const { return layerTable_; }
  ZcDbObjectId linetypeTableId() const { return linetypeTable_; }
  ZcDbObjectId textStyleTableId() const { return textStyleTable_; }
  ZcDbObjectId modelSpaceId() const { return modelSpace_; }

  // The named objects dictionary, where modules keep their dictionaries and
  // records by name. Every drawing has one (made on first request, so that a
  // drawing that never uses it keeps the handles it had); opening it is the
  // caller's to close.
  ZcDbObjectId namedObjectsDictionaryId() const;
  Zcad::ErrorStatus getNamedObjectsDictionary(ZcDbDictionary*& dictionary, ZcDb::OpenMode mode);

  // Loads the linetype `name` (any case; "*" loads every one) from the
  // linetype file `fileName`, looked up by zchost::FindSupportFile. A name
  // the drawing already has is left as it is (eDuplicateKey when that was
  // the only name asked for); eFileNotFound without the file; eKeyNotFound
  // when the file does not define the name. The linetype table must not be
  // open for read or write by the caller.
  Zcad::ErrorStatus loadLineTypeFile(const std::string& name, const std::string& fileName);

  // Current-entity defaults, by name/id.
  ZcDbObjectId clayer() const;
  Zcad::ErrorStatus setClayer(const ZcDbObjectId& layer);
  ZcDbObjectId celtype() const;
  Zcad::ErrorStatus setCeltype(const ZcDbObjectId& linetype);
  ZcDbObjectId textstyle() const;
  Zcad::ErrorStatus setTextstyle(const ZcDbObjectId& style);
  ZcCmColor cecolor() const;
  double textsize() const;

  // Looks an object up by handle; eUnknownHandle when there is none.
  Zcad::ErrorStatus getZcDbObjectId(ZcDbObjectId& id, const ZcDbHandle& handle) const;

  // Host internals.
  // The named objects dictionary's id, null while none was made (drawing
  // writers, which must not make one).
  ZcDbObjectId namedObjectsDictionaryIdIfMade() const { return namedObjects_; }
  zchost::detail::Store& store() { return *store_; }
  const zchost::detail::Store& store() const { return *store_; }

 private:
  std::unique_ptr<zchost::detail::Store> store_;
  ZcDbObjectId blockTable_, layerTable_, linetypeTable_, textStyleTable_, modelSpace_;
  mutable ZcDbObjectId namedObjects_;
};

class ZcDbHostApplicationServices {
 public:
  // The drawing the commands work on; never null in a session.
  ZcDbDatabase* workingDatabase() const;
};
ZcDbHostApplicationServices* zcdbHostApplicationServices();

#endif  // RIRUDIR_PLATFORM_HOST_TABLES_H_
