/*
 * Stores a dictionary as a list of name and id pairs in the order they were added. Erasing an
 * object does not touch the list; lookups, counts and iterators test each id's erased state when
 * they run, so an unerased object shows up again under its name. New objects pass through setAt
 * into the database's store, which takes ownership. The extension dictionary of any object is
 * created here as well.
 */
#include "platform/host/dictionary.h"

#include "platform/host/store.h"
#include "platform/host/tables.h"

ZCRX_DEFINE_MEMBERS(ZcDbDictionary, ZcDbObject, "DICTIONARY")

using zchost::detail::Peek;

int ZcDbDictionary::Find(const std::string& name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (!e.id.isErased() && zchost::detail::EqualsNoCase(e.name, name)) return static_cast<int>(i);
  }
  return -1;
}

Zcad::ErrorStatus ZcDbDictionary::getAt(const std::string& name, ZcDbObjectId& id) const {
  const int i = Find(name);
  id = i >= 0 ? entries_[static_cast<std::size_t>(i)].id : ZcDbObjectId();
  return i >= 0 ? Zcad::eOk : Zcad::eKeyNotFound;
}

bool ZcDbDictionary::has(const std::string& name) const {
  return Find(name) >= 0;
}

bool ZcDbDictionary::has(const ZcDbObjectId& id) const {
  std::string name;
  return nameAt(id, name) == Zcad::eOk;
}

// On a miss `name` is left as it was, unlike getAt, which sets its id to null.
Zcad::ErrorStatus ZcDbDictionary::nameAt(const ZcDbObjectId& id, std::string& name) const {
  for (const Entry& e : entries_) {
    if (e.id == id && !id.isErased()) {
      name = e.name;
      return Zcad::eOk;
    }
  }
  return Zcad::eKeyNotFound;
}

std::uint32_t ZcDbDictionary::numEntries() const {
  std::uint32_t n = 0;
  for (const Entry& e : entries_)
    if (!e.id.isErased()) ++n;
  return n;
}

Zcad::ErrorStatus ZcDbDictionary::setAt(const std::string& name, ZcDbObject* object,
                                        ZcDbObjectId& id) {
  id.setNull();
  if (object == nullptr) return Zcad::eNullObjectPointer;
  // All these refusals come before the store sees `object`, so the caller still owns it after any
  // of them.
  if (database() == nullptr) return Zcad::eNoDatabase;
  if (!isWriteEnabled()) return Zcad::eNotOpenForWrite;
  if (!object->isNewObject()) return Zcad::eAlreadyInDb;
  if (name.empty()) return Zcad::eInvalidInput;
  std::string key = name;
  if (key == "*") {
    do {
      // The counter goes up before use, so the first try is "*A1"; if a live entry has that name,
      // the loop goes on to "*A2".
      key = "*A" + std::to_string(++anonymous_);
    } while (Find(key) >= 0);
  }
  const int old = Find(key);
  if (old >= 0) {
    Entry& e = entries_[static_cast<std::size_t>(old)];
    ZcDbObject* previous = nullptr;
    // Fails when the old object is open elsewhere, and the dictionary's entries are then
    // unchanged.
    if (Zcad::ErrorStatus es = zcdbOpenObject(previous, e.id, ZcDb::kForWrite); es != Zcad::eOk)
      return es;
    previous->erase();
    previous->close();
  }
  // The old entry stays in the list, erased, and the new one goes to the end, so a replaced name
  // moves last in iteration order.
  id = database()->store().Add(object, objectId());
  entries_.push_back({key, id});
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbDictionary::addExisting(const std::string& name, const ZcDbObjectId& id) {
  if (id.isNull()) return Zcad::eNullObjectId;
  if (name.empty()) return Zcad::eInvalidInput;
  if (Find(name) >= 0) return Zcad::eDuplicateKey;
  if (ZcDbObject* object = Peek(id)) object->setOwnerId(objectId());
  entries_.push_back({name, id});
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbDictionary::remove(const std::string& name) {
  if (!isWriteEnabled()) return Zcad::eNotOpenForWrite;
  const int i = Find(name);
  if (i < 0) return Zcad::eKeyNotFound;
  // Copied out because the entry holding it is destroyed below.
  const ZcDbObjectId id = entries_[static_cast<std::size_t>(i)].id;
  if (ZcDbObject* object = Peek(id)) object->setOwnerId(ZcDbObjectId());
  entries_.erase(entries_.begin() + i);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbDictionary::remove(const ZcDbObjectId& id) {
  std::string name;
  // An id without a live entry gives eKeyNotFound even when the dictionary is not open for write,
  // since access is checked in the call that follows.
  if (nameAt(id, name) != Zcad::eOk) return Zcad::eKeyNotFound;
  return remove(name);
}

ZcDbDictionaryIterator* ZcDbDictionary::newIterator() const {
  return new ZcDbDictionaryIterator(&entries_);
}

ZcDbDictionaryIterator::ZcDbDictionaryIterator(const std::vector<ZcDbDictionary::Entry>* entries)
    : entries_(entries) {
  // The first entry may be erased, so the walk moves to a live one before the caller reads it.
  Skip();
}

void ZcDbDictionaryIterator::Skip() {
  while (pos_ < entries_->size() && (*entries_)[pos_].id.isErased()) ++pos_;
}

bool ZcDbDictionaryIterator::next() {
  if (done()) return false;
  ++pos_;
  // With entries live, erased, live, one call goes from position 0 to 1 and on to 2.
  Skip();
  return !done();
}

Zcad::ErrorStatus ZcDbObject::createExtensionDictionary() {
  if (database() == nullptr) return Zcad::eNotInDatabase;
  if (!isWriteEnabled()) return Zcad::eNotOpenForWrite;
  // An erased extension dictionary counts as absent, so a new one takes its place.
  if (!extensionDictionary_.isNull() && !extensionDictionary_.isErased())
    return Zcad::eAlreadyInDb;
  auto* dictionary = new ZcDbDictionary;
  extensionDictionary_ = database()->store().Add(dictionary, objectId());
  // Add leaves the dictionary open for write; without this close, later opens for read or write
  // would be refused.
  dictionary->close();
  return Zcad::eOk;
}
