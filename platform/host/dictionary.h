// Dictionaries: named entries of database objects, owned by the dictionary.
// Every drawing has a named objects dictionary (ZcDbDatabase::
// getNamedObjectsDictionary), under which modules keep their own
// dictionaries and records; any object may have an extension dictionary of
// its own (ZcDbObject::createExtensionDictionary).
//
// Names are compared without regard to case and kept as they were first
// given. Entries whose object is erased count as absent: lookups skip them,
// iterators step over them and the name may be taken again.
#ifndef RIRUDIR_PLATFORM_HOST_DICTIONARY_H_
#define RIRUDIR_PLATFORM_HOST_DICTIONARY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/dbcore.h"

class ZcDbDictionaryIterator;

class ZcDbDictionary : public ZcDbObject {
 public:
  ZCRX_DECLARE_MEMBERS(ZcDbDictionary)
  ZcDbDictionary() = default;

  struct Entry {
    std::string name;
    ZcDbObjectId id;
  };

  // Looks `name` up. eOk with `id` set, or eKeyNotFound (id null).
  Zcad::ErrorStatus getAt(const std::string& name, ZcDbObjectId& id) const;
  // The same, opening the object in `mode`; the caller closes it. The open
  // status when the object does not open (eNotThatKindOfClass for another
  // class than T).
  template <typename T>
  Zcad::ErrorStatus getAt(const std::string& name, T*& object, ZcDb::OpenMode mode) const {
    object = nullptr;
    ZcDbObjectId id;
    Zcad::ErrorStatus es = getAt(name, id);
    return es == Zcad::eOk ? zcdbOpenObject(object, id, mode) : es;
  }
  bool has(const std::string& name) const;
  bool has(const ZcDbObjectId& id) const;
  // The name of the entry of `id`; eKeyNotFound when it has none here.
  Zcad::ErrorStatus nameAt(const ZcDbObjectId& id, std::string& name) const;
  // Entries whose object is not erased.
  std::uint32_t numEntries() const;

  // Adds `object` (new, not in any drawing) under `name`: it goes into this
  // dictionary's drawing, owned by the dictionary, and stays open for write
  // until the caller closes it; `id` is its id. A name already taken has its
  // old object erased and replaced, as the host does (the old object must
  // open for write, else that status and nothing changes). The name "*"
  // makes a new anonymous name ("*A1", "*A2"...). Refused, with nothing
  // taken over, when this dictionary is not open for write
  // (eNotOpenForWrite) or not in a drawing (eNoDatabase), when `object` is
  // null (eNullObjectPointer) or already in a drawing (eAlreadyInDb), or
  // for an empty name (eInvalidInput). On refusal the caller still owns
  // `object`.
  Zcad::ErrorStatus setAt(const std::string& name, ZcDbObject* object, ZcDbObjectId& id);
  // Takes the entry out; its object is neither erased nor closed and has no
  // owner afterwards. eKeyNotFound when there is no such entry,
  // eNotOpenForWrite unless open for write.
  Zcad::ErrorStatus remove(const std::string& name);
  Zcad::ErrorStatus remove(const ZcDbObjectId& id);

  // A new iterator over the entries in the order they were added; the
  // caller deletes it.
  ZcDbDictionaryIterator* newIterator() const;

  // Host internals: every entry, erased ones included (drawing writers), and
  // adding an object that is already in this drawing under a name (drawing
  // readers). The latter refuses a taken name with eDuplicateKey.
  const std::vector<Entry>& entries() const { return entries_; }
  Zcad::ErrorStatus addExisting(const std::string& name, const ZcDbObjectId& id);

 private:
  // The index of the live entry `name`, or -1.
  int Find(const std::string& name) const;
  std::vector<Entry> entries_;
  std::uint32_t anonymous_ = 0;
};

// Walks a dictionary's live entries. It holds the dictionary's entry list:
// the dictionary must stay in the drawing, unchanged, while it is used.
class ZcDbDictionaryIterator {
 public:
  explicit ZcDbDictionaryIterator(const std::vector<ZcDbDictionary::Entry>* entries);
  bool done() const { return pos_ >= entries_->size(); }
  // Moves to the next live entry; false when there is none.
  bool next();
  const std::string& name() const { return (*entries_)[pos_].name; }
  ZcDbObjectId objectId() const { return (*entries_)[pos_].id; }
  // Opens the current entry's object; the caller closes it.
  template <typename T>
  Zcad::ErrorStatus getObject(T*& object, ZcDb::OpenMode mode) const {
    return zcdbOpenObject(object, objectId(), mode);
  }

 private:
  void Skip();
  const std::vector<ZcDbDictionary::Entry>* entries_;
  std::size_t pos_ = 0;
};

#endif  // RIRUDIR_PLATFORM_HOST_DICTIONARY_H_
