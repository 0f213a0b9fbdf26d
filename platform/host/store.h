// Host internals: the object store of one database. Objects live in slots
// that never move (a deque), so an id is a slot pointer and opening an
// object is a few field checks with no lookup. A handle is the slot's index
// plus one, so handle lookups are indexed too.
#ifndef RIRUDIR_PLATFORM_HOST_STORE_H_
#define RIRUDIR_PLATFORM_HOST_STORE_H_

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/host/dbcore.h"
#include "platform/host/sysvars.h"

// Defines desc() and isA() of a class declared with ZCRX_DECLARE_MEMBERS.
#define ZCRX_DEFINE_MEMBERS(CLASS, PARENT, DXFNAME)        \
  ZcRxClass* CLASS::desc() {                               \
    static ZcRxClass cls(#CLASS, DXFNAME, PARENT::desc()); \
    return &cls;                                           \
  }                                                        \
  ZcRxClass* CLASS::isA() const {                          \
    return desc();                                         \
  }

namespace zchost::detail {

// Counts what may change the drawing (see zchost::DrawingWrites).
void NoteDrawingWrite();
// Notes an object made, opened for write or erased, and a change that is no
// object's (a system variable set, a new drawing), for the log of written
// objects (zchost::TakeWrittenObjects).
void NoteObjectWrite(ObjectSlot& slot);
void NoteOtherWrite();

struct ObjectSlot {
  std::unique_ptr<ZcDbObject> object;
  ZcDbDatabase* database = nullptr;
  std::uint64_t handle = 0;
  std::int32_t readers = 0;
  // Flags in one byte, so that a slot stays 32 bytes (a drawing of a
  // million entities has as many).
  bool writer : 1 = false;
  bool notify : 1 = false;
  bool erased : 1 = false;
  // Opened for write (or erased) since it was made or since ClearChanged.
  bool changed : 1 = false;
  // In the log of written objects (zchost::TakeWrittenObjects).
  bool logged : 1 = false;
  bool isOpen() const { return readers > 0 || writer || notify; }
};
static_assert(sizeof(ObjectSlot) <= 32, "a slot per object: keep it small");

class Store {
 public:
  explicit Store(ZcDbDatabase* db);
  // Takes its objects out of the log of written objects.
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  // Takes ownership of `object`, gives it an id and opens it for write.
  ZcDbObjectId Add(ZcDbObject* object, const ZcDbObjectId& owner);
  // The slot of `handle`, or null.
  ObjectSlot* ByHandle(std::uint64_t handle);
  std::deque<ObjectSlot>& slots() { return slots_; }
  const std::deque<ObjectSlot>& slots() const { return slots_; }
  // A number no other database of this process has, so that names handed
  // out for one drawing are never taken for another's.
  std::int64_t serial() const { return serial_; }
  SysVars& vars() { return vars_; }
  const SysVars& vars() const { return vars_; }
  // Counts the changes that can change what a name finds in a symbol table
  // (a record added or renamed, an object erased or unerased), so that a
  // table may keep what a name found until the next such change.
  std::uint64_t namesGeneration() const { return names_generation_; }
  void NamesChanged() { ++names_generation_; }

 private:
  ZcDbDatabase* db_;
  std::int64_t serial_;
  std::uint64_t names_generation_ = 0;
  std::deque<ObjectSlot> slots_;
  SysVars vars_;
};

// Direct access for host code that only peeks (no open protocol): the
// object of `id`, or null for a null id.
inline ZcDbObject* Peek(const ZcDbObjectId& id) {
  return id.slot() != nullptr ? id.slot()->object.get() : nullptr;
}
template <typename T>
T* PeekAs(const ZcDbObjectId& id) {
  return T::cast(Peek(id));
}

}  // namespace zchost::detail

#endif  // RIRUDIR_PLATFORM_HOST_STORE_H_
