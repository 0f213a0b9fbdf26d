// The core of the host's drawing database: status codes, open modes, class
// descriptors, object ids and handles, and the base classes of every database
// object and every entity.
//
// Ownership: an object created with `new` belongs to the caller until it is
// added to a database (appended to a block table record or added to a symbol
// table); from then on the database owns it and the caller only opens and
// closes it through its id. An object added to a database is open for write
// until the caller closes it.
//
// Open protocol: any number of readers, or one writer, or notify access; an
// object open for write refuses every further open (eWasOpenForWrite), an
// object open for read refuses a writer (eWasOpenForRead), an erased object
// refuses to open unless asked for (eWasErased). Every successful open is
// balanced by exactly one `close`. After each command the host lists every
// object still open (zchost::CheckOpenObjects).
#ifndef RIRUDIR_PLATFORM_HOST_DBCORE_H_
#define RIRUDIR_PLATFORM_HOST_DBCORE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/geometry.h"

namespace Zcad {
enum ErrorStatus {
  eOk = 0,
  eNotImplementedYet = 1,
  eInvalidInput = 3,
  eNullObjectId = 5,
  eNullObjectPointer = 6,
  eNullEntityPointer = 7,
  eNotThatKindOfClass = 9,
  eKeyNotFound = 15,
  eDuplicateKey = 16,
  eInvalidIndex = 17,
  eWasErased = 20,
  eWasOpenForRead = 21,
  eWasOpenForWrite = 22,
  eWasOpenForNotify = 23,
  eWasNotOpenForWrite = 24,
  eNotOpenForRead = 25,
  eNotOpenForWrite = 26,
  eAlreadyInDb = 30,
  eNotInDatabase = 31,
  eNoDatabase = 32,
  eDegenerateGeometry = 40,
  eInvalidExtents = 41,
  eNotApplicable = 42,
  eOutOfRange = 43,
  eAmbiguousOutput = 44,
  eFileNotFound = 50,
  eUndefinedLineType = 51,
  eBadDxfSequence = 52,
  eOnLockedLayer = 60,
  eInvalidLayer = 61,
  eCommandWasInProgress = 70,
  eUnknownHandle = 80,
};
}  // namespace Zcad

// Human-readable name of a status, e.g. "eWasOpenForWrite".
const char* zcadErrorStatusText(Zcad::ErrorStatus status);

namespace ZcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };

// How intersectWith treats the two entities: only where both really are, or
// with this entity, the other one or both extended to their unbounded
// carriers (a line to an infinite line, an arc to its full circle; a
// polyline's first and last segments extended along their ends).
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };

// Lineweights in hundredths of a millimetre, or one of the meta values.
enum LineWeight {
  kLnWt000 = 0,
  kLnWt005 = 5,
  kLnWt009 = 9,
  kLnWt013 = 13,
  kLnWt015 = 15,
  kLnWt018 = 18,
  kLnWt020 = 20,
  kLnWt025 = 25,
  kLnWt030 = 30,
  kLnWt035 = 35,
  kLnWt040 = 40,
  kLnWt050 = 50,
  kLnWt053 = 53,
  kLnWt060 = 60,
  kLnWt070 = 70,
  kLnWt080 = 80,
  kLnWt090 = 90,
  kLnWt100 = 100,
  kLnWt106 = 106,
  kLnWt120 = 120,
  kLnWt140 = 140,
  kLnWt158 = 158,
  kLnWt200 = 200,
  kLnWt211 = 211,
  kLnWtByLayer = -1,
  kLnWtByBlock = -2,
  kLnWtByLwDefault = -3,
};
}  // namespace ZcDb

#define ZCDB_MODEL_SPACE "*Model_Space"
#define ZCDB_PAPER_SPACE "*Paper_Space"

// A growable array with the host's interface; value semantics.
template <typename T>
class ZcArray {
 public:
  ZcArray() = default;
  ZcArray(std::initializer_list<T> items) : items_(items) {}
  // Takes the elements of `items` over without a copy.
  explicit ZcArray(std::vector<T>&& items) : items_(std::move(items)) {}
  int length() const { return static_cast<int>(items_.size()); }
  int logicalLength() const { return length(); }
  bool isEmpty() const { return items_.empty(); }
  // Appends `value` and returns its index.
  int append(const T& value) {
    items_.push_back(value);
    return length() - 1;
  }
  void removeAll() { items_.clear(); }
  void removeAt(int index) { items_.erase(items_.begin() + index); }
  void insertAt(int index, const T& value) { items_.insert(items_.begin() + index, value); }
  void setLogicalLength(int n) { items_.resize(static_cast<std::size_t>(n)); }
  bool contains(const T& value) const {
    for (const T& v : items_)
      if (v == value) return true;
    return false;
  }
  // REQUIRES: 0 <= index < length().
  T& operator[](int index) { return items_[static_cast<std::size_t>(index)]; }
  const T& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }
  T& at(int index) { return items_.at(static_cast<std::size_t>(index)); }
  const T& at(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  const T& first() const { return items_.front(); }
  const T& last() const { return items_.back(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  bool operator==(const ZcArray&) const = default;

  // Host internals: the elements, handed over to a host object that keeps
  // them; the array is left empty.
  std::vector<T> takeItems() { return std::move(items_); }

 private:
  std::vector<T> items_;
};

using ZcGePoint2dArray = ZcArray<ZcGePoint2d>;
using ZcGePoint3dArray = ZcArray<ZcGePoint3d>;
using ZcGeDoubleArray = ZcArray<double>;

class ZcRxObject;
class ZcDbObject;
class ZcDbDatabase;

// Run-time class descriptor: name, DXF name and parent. Every host class
// has one, reached through its static desc().
class ZcRxClass {
 public:
  ZcRxClass(const char* name, const char* dxfName, const ZcRxClass* parent)
      : name_(name), dxfName_(dxfName), parent_(parent) {}
  const char* name() const { return name_; }
  const char* dxfName() const { return dxfName_; }
  const ZcRxClass* myParent() const { return parent_; }
  // True when this class is `other` or derives from it.
  bool isDerivedFrom(const ZcRxClass* other) const;

 private:
  const char* name_;
  const char* dxfName_;
  const ZcRxClass* parent_;
};

// Declares desc(), isA() and cast() of a host class.
#define ZCRX_DECLARE_MEMBERS(CLASS)                                                      \
  static ZcRxClass* desc();                                                              \
  ZcRxClass* isA() const override;                                                       \
  static CLASS* cast(ZcRxObject* o) {                                                    \
    return o != nullptr && o->isKindOf(desc()) ? static_cast<CLASS*>(o) : nullptr;       \
  }                                                                                      \
  static const CLASS* cast(const ZcRxObject* o) {                                        \
    return o != nullptr && o->isKindOf(desc()) ? static_cast<const CLASS*>(o) : nullptr; \
  }

class ZcRxObject {
 public:
  virtual ~ZcRxObject() = default;
  static ZcRxClass* desc();
  virtual ZcRxClass* isA() const;
  bool isKindOf(const ZcRxClass* cls) const { return isA()->isDerivedFrom(cls); }
  static ZcRxObject* cast(ZcRxObject* o) { return o; }
  // A new object of the same class with the same data; for a database
  // object the copy is not in any database. The caller owns it. Classes that
  // cannot be copied return null.
  virtual ZcRxObject* clone() const { return nullptr; }
};

namespace zchost::detail {
struct ObjectSlot;
}

// A database handle: a 64-bit number unique within one database, shown in
// hexadecimal.
class ZcDbHandle {
 public:
  ZcDbHandle() = default;
  explicit ZcDbHandle(std::uint64_t value) : value_(value) {}
  std::uint64_t value() const { return value_; }
  bool isNull() const { return value_ == 0; }
  std::string asString() const;  // upper-case hexadecimal, "0" for null
  bool operator==(const ZcDbHandle&) const = default;

 private:
  std::uint64_t value_ = 0;
};

// The id of a database object. A null id names no object. An id stays valid
// (and keeps naming its object, erased or not) for as long as its database
// exists; it is one pointer, so copying and comparing are free.
class ZcDbObjectId {
 public:
  ZcDbObjectId() = default;
  static const ZcDbObjectId kNull;
  bool isNull() const { return slot_ == nullptr; }
  // True when the id names an object that is not erased.
  bool isValid() const;
  bool isErased() const;
  ZcDbHandle handle() const;
  ZcDbDatabase* database() const;
  // The class of the named object, or null for a null id.
  ZcRxClass* objectClass() const;
  void setNull() { slot_ = nullptr; }
  bool operator==(const ZcDbObjectId& o) const { return slot_ == o.slot_; }
  bool operator!=(const ZcDbObjectId& o) const { return slot_ != o.slot_; }
  bool operator<(const ZcDbObjectId& o) const { return std::less<>()(slot_, o.slot_); }
  bool operator!() const { return isNull(); }

  // Host internals.
  explicit ZcDbObjectId(zchost::detail::ObjectSlot* slot) : slot_(slot) {}
  zchost::detail::ObjectSlot* slot() const { return slot_; }

 private:
  zchost::detail::ObjectSlot* slot_ = nullptr;
};

template <>
struct std::hash<ZcDbObjectId> {
  std::size_t operator()(const ZcDbObjectId& id) const noexcept {
    return std::hash<const void*>()(id.slot());
  }
};

using ZcDbObjectIdArray = ZcArray<ZcDbObjectId>;

// Every object of a drawing database.
class ZcDbObject : public ZcRxObject {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbObject)
  ZcDbObject() = default;
  ZcDbObject(const ZcDbObject& other);
  ZcDbObject& operator=(const ZcDbObject&) = delete;
  ~ZcDbObject() override;

  // Null for an object not in a database.
  ZcDbObjectId objectId() const;
  ZcDbObjectId ownerId() const { return owner_; }
  ZcDbDatabase* database() const;
  ZcDbHandle objectHandle() const;

  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNotifyEnabled() const;
  bool isErased() const;
  // True for an object not yet added to a database.
  bool isNewObject() const { return slot_ == nullptr; }

  // Ends this access. For an object not in a database it does nothing.
  // After the last close the pointer must not be used.
  Zcad::ErrorStatus close();
  // Turns a read access into a write access. Refused (eWasOpenForRead) when
  // other readers hold the object; eOk when already open for write.
  Zcad::ErrorStatus upgradeOpen();
  Zcad::ErrorStatus downgradeOpen();
  // Marks the object erased (or, with false, unerased). REQUIRES: open for
  // write. Erased objects keep their id; they no longer open unless asked
  // for and are skipped by iterators and selections.
  Zcad::ErrorStatus erase(bool erasing = true);

  // Persistent reactors: the ids of the objects this one is linked to (a
  // group, a record describing it), kept with the object and saved with the
  // drawing. Adding an id already present, or removing one that is not,
  // changes nothing and gives eOk. REQUIRES: open for write (else
  // eNotOpenForWrite); a null id is refused with eNullObjectId.
  Zcad::ErrorStatus addPersistentReactor(const ZcDbObjectId& id);
  Zcad::ErrorStatus removePersistentReactor(const ZcDbObjectId& id);
  bool hasPersistentReactor(const ZcDbObjectId& id) const;
  // The linked ids in the order they were added (erased ones included),
  // valid until the links change.
  const ZcDbObjectIdArray& getPersistentReactors() const;

  // The extension dictionary: a dictionary owned by this object, null until
  // createExtensionDictionary makes one (eOk, or eAlreadyInDb when there is
  // one already; eNotInDatabase for an object not in a drawing,
  // eNotOpenForWrite unless open for write). The new dictionary is closed.
  ZcDbObjectId extensionDictionary() const { return extensionDictionary_; }
  Zcad::ErrorStatus createExtensionDictionary();

  // Host internals.
  // Sets the extension dictionary directly (drawing readers).
  void setExtensionDictionary(const ZcDbObjectId& id) { extensionDictionary_ = id; }
  zchost::detail::ObjectSlot* slot() const { return slot_; }
  void setSlot(zchost::detail::ObjectSlot* slot) { slot_ = slot; }
  void setOwnerId(const ZcDbObjectId& owner) { owner_ = owner; }

 protected:
  // eOk when the object may be changed: open for write, or not in a
  // database. Setters call it first.
  Zcad::ErrorStatus assertWriteEnabled() const;
  // The common setter: stores `value` in `field` when the object may be
  // changed (else eNotOpenForWrite) and `valid` holds (else eInvalidInput).
  template <typename T, typename U>
  Zcad::ErrorStatus setField(T& field, const U& value, bool valid = true) {
    if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
    if (!valid) return Zcad::eInvalidInput;
    field = value;
    return Zcad::eOk;
  }

 private:
  zchost::detail::ObjectSlot* slot_ = nullptr;
  ZcDbObjectId owner_;
  ZcDbObjectId extensionDictionary_;
  // Most objects have no reactor: an empty pointer keeps them small.
  std::unique_ptr<ZcDbObjectIdArray> reactors_;
};

// Opens the object `id` in `mode`. On eOk `object` is the open object and
// the caller closes it; on any other status `object` is null. Erased objects
// open only with `openErased`.
Zcad::ErrorStatus zcdbOpenObject(ZcDbObject*& object, ZcDbObjectId id, ZcDb::OpenMode mode,
                                 bool openErased = false);

// The same, refusing (eNotThatKindOfClass, nothing opened) an object that is
// not a T.
template <typename T>
Zcad::ErrorStatus zcdbOpenObject(T*& object, ZcDbObjectId id, ZcDb::OpenMode mode,
                                 bool openErased = false) {
  object = nullptr;
  ZcRxClass* cls = id.objectClass();
  if (cls != nullptr && !cls->isDerivedFrom(T::desc())) return Zcad::eNotThatKindOfClass;
  ZcDbObject* raw = nullptr;
  Zcad::ErrorStatus es = zcdbOpenObject(raw, id, mode, openErased);
  if (es == Zcad::eOk) object = static_cast<T*>(raw);
  return es;
}

#endif  // RIRUDIR_PLATFORM_HOST_DBCORE_H_
