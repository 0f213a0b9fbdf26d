#include "platform/host/dbcore.h"

#include <atomic>
#include <cstdio>

#include "platform/host/session.h"
#include "platform/host/store.h"
#include "platform/host/tables.h"

using zchost::detail::ObjectSlot;

const ZcDbObjectId ZcDbObjectId::kNull;

const char* zcadErrorStatusText(Zcad::ErrorStatus status) {
  switch (status) {
// The case label and the returned text come from one token, so they cannot drift apart. The switch
// has no default: a status not listed here falls through to the text after it.
#define ZC_STATUS(name) \
  case Zcad::name:      \
    return #name;
    ZC_STATUS(eOk)
    ZC_STATUS(eNotImplementedYet)
    ZC_STATUS(eInvalidInput)
    ZC_STATUS(eNullObjectId)
    ZC_STATUS(eNullObjectPointer)
    ZC_STATUS(eNullEntityPointer)
    ZC_STATUS(eNotThatKindOfClass)
    ZC_STATUS(eKeyNotFound)
    ZC_STATUS(eDuplicateKey)
    ZC_STATUS(eInvalidIndex)
    ZC_STATUS(eWasErased)
    ZC_STATUS(eWasOpenForRead)
    ZC_STATUS(eWasOpenForWrite)
    ZC_STATUS(eWasOpenForNotify)
    ZC_STATUS(eWasNotOpenForWrite)
    ZC_STATUS(eNotOpenForRead)
    ZC_STATUS(eNotOpenForWrite)
    ZC_STATUS(eAlreadyInDb)
    ZC_STATUS(eNotInDatabase)
    ZC_STATUS(eNoDatabase)
    ZC_STATUS(eDegenerateGeometry)
    ZC_STATUS(eInvalidExtents)
    ZC_STATUS(eNotApplicable)
    ZC_STATUS(eOutOfRange)
    ZC_STATUS(eAmbiguousOutput)
    ZC_STATUS(eFileNotFound)
    ZC_STATUS(eUndefinedLineType)
    ZC_STATUS(eBadDxfSequence)
    ZC_STATUS(eOnLockedLayer)
    ZC_STATUS(eInvalidLayer)
    ZC_STATUS(eCommandWasInProgress)
    ZC_STATUS(eUnknownHandle)
#undef ZC_STATUS
  }
  return "eUnknownStatus";
}

// Compares descriptor addresses up the parent chain, which works because desc() returns the same
// static instance on each call. A class counts as derived from itself, and a null `other` gives
// false.
bool ZcRxClass::isDerivedFrom(const ZcRxClass* other) const {
  for (const ZcRxClass* c = this; c != nullptr; c = c->parent_)
    if (c == other) return true;
  return false;
}

ZcRxClass* ZcRxObject::desc() {
  static ZcRxClass cls("ZcRxObject", "", nullptr);
  return &cls;
}
ZcRxClass* ZcRxObject::isA() const {
  return desc();
}

ZcRxClass* ZcDbObject::desc() {
  // Calling the parent's desc() here builds the parent descriptor first, whichever class is used
  // first.
  static ZcRxClass cls("ZcDbObject", "", ZcRxObject::desc());
  return &cls;
}
ZcRxClass* ZcDbObject::isA() const {
  return desc();
}

std::string ZcDbHandle::asString() const {
  // A 64-bit value takes at most 16 hexadecimal digits plus the terminator, so 24 bytes are
  // enough; 255 gives "FF".
  char buf[24];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(value_));
  return buf;
}

bool ZcDbObjectId::isValid() const {
  return slot_ != nullptr && !slot_->erased;
}
bool ZcDbObjectId::isErased() const {
  return slot_ != nullptr && slot_->erased;
}
ZcDbHandle ZcDbObjectId::handle() const {
  return slot_ != nullptr ? ZcDbHandle(slot_->handle) : ZcDbHandle();
}
ZcDbDatabase* ZcDbObjectId::database() const {
  return slot_ != nullptr ? slot_->database : nullptr;
}
// Reads the class without opening the object, so the typed zcdbOpenObject can refuse a wrong class
// before any access is counted.
ZcRxClass* ZcDbObjectId::objectClass() const {
  return slot_ != nullptr && slot_->object ? slot_->object->isA() : nullptr;
}

// A copy is a new object: not in any database, not open.
ZcDbObject::ZcDbObject(const ZcDbObject&) : ZcRxObject() {}
ZcDbObject::~ZcDbObject() = default;

ZcDbObjectId ZcDbObject::objectId() const {
  return ZcDbObjectId(slot_);
}
ZcDbDatabase* ZcDbObject::database() const {
  return slot_ != nullptr ? slot_->database : nullptr;
}
ZcDbHandle ZcDbObject::objectHandle() const {
  return slot_ != nullptr ? ZcDbHandle(slot_->handle) : ZcDbHandle();
}
bool ZcDbObject::isReadEnabled() const {
  return slot_ == nullptr || slot_->readers > 0 || slot_->writer;
}
bool ZcDbObject::isWriteEnabled() const {
  return slot_ == nullptr || slot_->writer;
}
bool ZcDbObject::isNotifyEnabled() const {
  return slot_ != nullptr && slot_->notify;
}
bool ZcDbObject::isErased() const {
  return slot_ != nullptr && slot_->erased;
}

Zcad::ErrorStatus ZcDbObject::assertWriteEnabled() const {
  return slot_ == nullptr || slot_->writer ? Zcad::eOk : Zcad::eNotOpenForWrite;
}

Zcad::ErrorStatus ZcDbObject::close() {
  if (slot_ == nullptr) return Zcad::eOk;
  if (slot_->writer) {
    slot_->writer = false;
    // What was changed while the object was open counts from its close.
    zchost::detail::NoteDrawingWrite();
  } else if (slot_->readers > 0) {
    --slot_->readers;
  } else if (slot_->notify) {
    slot_->notify = false;
  } else {
    return Zcad::eNotOpenForRead;
  }
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbObject::upgradeOpen() {
  if (slot_ == nullptr || slot_->writer) return Zcad::eOk;
  if (slot_->readers == 0) return Zcad::eNotOpenForRead;
  if (slot_->readers > 1) return Zcad::eWasOpenForRead;
  if (slot_->notify) return Zcad::eWasOpenForNotify;
  slot_->readers = 0;
  slot_->writer = true;
  slot_->changed = true;
  zchost::detail::NoteObjectWrite(*slot_);
  zchost::detail::NoteDrawingWrite();
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbObject::downgradeOpen() {
  if (slot_ == nullptr) return Zcad::eOk;
  if (!slot_->writer) return Zcad::eWasNotOpenForWrite;
  slot_->writer = false;
  slot_->readers = 1;
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbObject::erase(bool erasing) {
  if (slot_ == nullptr) return Zcad::eNotInDatabase;
  if (!slot_->writer) return Zcad::eNotOpenForWrite;
  slot_->erased = erasing;
  slot_->changed = true;
  zchost::detail::NoteObjectWrite(*slot_);
  // An erased record is no longer found by its name (an unerased one is).
  if (slot_->database != nullptr) slot_->database->store().NamesChanged();
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbObject::addPersistentReactor(const ZcDbObjectId& id) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (id.isNull()) return Zcad::eNullObjectId;
  if (!reactors_) reactors_ = std::make_unique<ZcDbObjectIdArray>();
  if (!reactors_->contains(id)) reactors_->append(id);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbObject::removePersistentReactor(const ZcDbObjectId& id) {
  if (Zcad::ErrorStatus es = assertWriteEnabled(); es != Zcad::eOk) return es;
  if (id.isNull()) return Zcad::eNullObjectId;
  if (!reactors_) return Zcad::eOk;
  for (int i = 0; i < reactors_->length(); ++i) {
    // addPersistentReactor keeps ids unique, so the first match is the only one and the loop can
    // stop.
    if ((*reactors_)[i] == id) {
      reactors_->removeAt(i);
      break;
    }
  }
  // Going back to a null pointer restores the state of an object that never had reactors.
  if (reactors_->isEmpty()) reactors_.reset();
  return Zcad::eOk;
}

bool ZcDbObject::hasPersistentReactor(const ZcDbObjectId& id) const {
  return reactors_ && reactors_->contains(id);
}

const ZcDbObjectIdArray& ZcDbObject::getPersistentReactors() const {
  // One shared empty list lets the function return a reference even when this object has no list
  // of its own.
  static const ZcDbObjectIdArray kNone;
  return reactors_ ? *reactors_ : kNone;
}

namespace {
std::atomic<std::uint64_t> g_drawing_writes{0};
}  // namespace

void zchost::detail::NoteDrawingWrite() {
  g_drawing_writes.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t zchost::DrawingWrites() {
  return g_drawing_writes.load(std::memory_order_relaxed);
}

namespace {

struct WriteLog {
  bool on = false;
  bool other = false;
  std::vector<ObjectSlot*> slots;
};

WriteLog& Log() {
  static WriteLog log;
  return log;
}

// More written at once than a view redraws piece by piece.
constexpr std::size_t kMostLogged = std::size_t{1} << 16;

}  // namespace

void zchost::detail::NoteObjectWrite(ObjectSlot& slot) {
  WriteLog& log = Log();
  if (!log.on || slot.logged) return;
  if (log.slots.size() >= kMostLogged) {
    log.other = true;
    return;
  }
  slot.logged = true;
  log.slots.push_back(&slot);
}

void zchost::detail::NoteOtherWrite() {
  WriteLog& log = Log();
  if (!log.on) return;
  // The slots listed may belong to a drawing that is going.
  for (ObjectSlot* slot : log.slots) slot->logged = false;
  log.slots.clear();
  log.other = true;
}

zchost::WrittenObjects zchost::TakeWrittenObjects() {
  WriteLog& log = Log();
  WrittenObjects out;
  out.other = log.other || !log.on;
  for (ObjectSlot* slot : log.slots) {
    slot->logged = false;
    const ZcDbObject* object = slot->object.get();
    if (object == nullptr) continue;
    if (object->isKindOf(ZcDbEntity::desc())) {
      out.entities.push_back(ZcDbObjectId(slot));
    } else if (object->isKindOf(ZcDbSymbolTableRecord::desc()) &&
               !object->isKindOf(ZcDbBlockTableRecord::desc())) {
      // A layer, a linetype, a text style: what the entities look like.
      out.other = true;
    }
  }
  log.slots.clear();
  log.other = false;
  log.on = true;
  return out;
}

bool zchost::WasChanged(const ZcDbObjectId& id) {
  return id.slot() == nullptr || id.slot()->changed;
}

void zchost::ClearChanged(const ZcDbObjectId& id) {
  if (id.slot() != nullptr) id.slot()->changed = false;
}

Zcad::ErrorStatus zcdbOpenObject(ZcDbObject*& object, ZcDbObjectId id, ZcDb::OpenMode mode,
                                 bool openErased) {
  object = nullptr;
  ObjectSlot* s = id.slot();
  if (s == nullptr) return Zcad::eNullObjectId;
  if (s->erased && !openErased) return Zcad::eWasErased;
  switch (mode) {
    case ZcDb::kForRead:
      if (s->writer) return Zcad::eWasOpenForWrite;
      ++s->readers;
      break;
    case ZcDb::kForWrite:
      if (s->writer) return Zcad::eWasOpenForWrite;
      if (s->readers > 0) return Zcad::eWasOpenForRead;
      if (s->notify) return Zcad::eWasOpenForNotify;
      s->writer = true;
      s->changed = true;
      zchost::detail::NoteObjectWrite(*s);
      zchost::detail::NoteDrawingWrite();
      break;
    case ZcDb::kForNotify:
      if (s->notify) return Zcad::eWasOpenForNotify;
      s->notify = true;
      break;
    default:
      return Zcad::eInvalidInput;
  }
  object = s->object.get();
  return Zcad::eOk;
}

namespace zchost::detail {

Store::Store(ZcDbDatabase* db) : db_(db) {
  static std::int64_t next = 0;
  serial_ = ++next;
}

Store::~Store() {
  WriteLog& log = Log();
  if (std::erase_if(log.slots, [this](const ObjectSlot* slot) { return slot->database == db_; }) >
      0)
    log.other = true;
}

ZcDbObjectId Store::Add(ZcDbObject* object, const ZcDbObjectId& owner) {
  ObjectSlot& s = slots_.emplace_back();
  s.object.reset(object);
  s.database = db_;
  s.handle = slots_.size();
  s.writer = true;
  NoteDrawingWrite();
  object->setSlot(&s);
  NoteObjectWrite(s);
  object->setOwnerId(owner);
  return ZcDbObjectId(&s);
}

ObjectSlot* Store::ByHandle(std::uint64_t handle) {
  if (handle == 0 || handle > slots_.size()) return nullptr;
  return &slots_[handle - 1];
}

}  // namespace zchost::detail
