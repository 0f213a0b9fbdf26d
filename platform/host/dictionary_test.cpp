/*
 * Exercises the drawing's named objects dictionary, the records stored in it, the typed values
 * those records hold, and the links from entities to records and extension dictionaries. The
 * fixture's helper stores a record and closes it together with the dictionary, and tests then
 * reopen things by id in the mode they want to check. Order matters, because an object that is
 * still open refuses a conflicting open, so a test closes the dictionary before it calls a helper
 * that opens it again. Refusals are checked along with what they leave behind: unchanged values,
 * entries and ownership.
 */
#include "platform/host/dictionary.h"

#include <cmath>
#include <memory>

#include "platform/host/host_fixture.h"
#include "platform/host/xrecord.h"

namespace {

class DictionaryTest : public HostTest {
 protected:
  // Adds a new record under `name` to the named objects dictionary and
  // closes both.
  ZcDbObjectId AddRecord(const std::string& name, ZcDbTypedValueList values = {}) {
    ZcDbDictionary* nod = nullptr;
    EXPECT_EQ(Db()->getNamedObjectsDictionary(nod, ZcDb::kForWrite), Zcad::eOk);
    // The record is allocated with new and closed rather than deleted, because a successful setAt
    // hands it to the database. It stays open for write after that call, so it has to be closed
    // before a test can open it by id.
    auto* record = new ZcDbXrecord;
    EXPECT_EQ(record->setValues(std::move(values)), Zcad::eOk);
    ZcDbObjectId id;
    EXPECT_EQ(nod->setAt(name, record, id), Zcad::eOk);
    EXPECT_TRUE(record->isWriteEnabled());
    record->close();
    nod->close();
    return id;
  }
  std::vector<std::string> Names() {
    ZcDbDictionary* nod = nullptr;
    EXPECT_EQ(Db()->getNamedObjectsDictionary(nod, ZcDb::kForRead), Zcad::eOk);
    std::vector<std::string> names;
    std::unique_ptr<ZcDbDictionaryIterator> it(nod->newIterator());
    // Names come in the iterator's order and tests compare that order too: one expected list puts
    // CHART before *A1, which a plain character sort would not.
    for (; !it->done(); it->next()) names.push_back(it->name());
    nod->close();
    return names;
  }
};

TEST_F(DictionaryTest, NamedObjectsDictionaryIsOneObjectOwnedByNobody) {
  const ZcDbObjectId nod = Db()->namedObjectsDictionaryId();
  ASSERT_FALSE(nod.isNull());
  EXPECT_EQ(Db()->namedObjectsDictionaryId(), nod);
  EXPECT_EQ(nod.objectClass(), ZcDbDictionary::desc());
  ZcDbDictionary* a = nullptr;
  ZcDbDictionary* b = nullptr;
  ASSERT_EQ(Db()->getNamedObjectsDictionary(a, ZcDb::kForWrite), Zcad::eOk);
  EXPECT_EQ(Db()->getNamedObjectsDictionary(b, ZcDb::kForRead), Zcad::eWasOpenForWrite);
  EXPECT_TRUE(a->ownerId().isNull());
  a->close();
}

TEST_F(DictionaryTest, EntriesAreFoundWithoutRegardToCaseAndOwnedByTheDictionary) {
  const ZcDbObjectId id = AddRecord("Rirudir_Grafon", {ZcDbTypedValue::Int(90, 7)});
  ZcDbDictionary* nod = nullptr;
  ASSERT_EQ(Db()->getNamedObjectsDictionary(nod, ZcDb::kForRead), Zcad::eOk);
  ZcDbXrecord* record = nullptr;
  ASSERT_EQ(nod->getAt("RIRUDIR_GRAFON", record, ZcDb::kForRead), Zcad::eOk);
  EXPECT_EQ(record->objectId(), id);
  EXPECT_EQ(record->ownerId(), nod->objectId());
  EXPECT_EQ(record->values(), ZcDbTypedValueList{ZcDbTypedValue::Int(90, 7)});
  record->close();
  std::string name;
  EXPECT_EQ(nod->nameAt(id, name), Zcad::eOk);
  EXPECT_EQ(name, "Rirudir_Grafon");
  ZcDbDictionary* wrongKind = nullptr;
  // The entry exists but is a record, so the typed lookup reports the wrong class; a missing key
  // has its own status, checked next.
  EXPECT_EQ(nod->getAt("rirudir_grafon", wrongKind, ZcDb::kForRead), Zcad::eNotThatKindOfClass);
  ZcDbObjectId none;
  EXPECT_EQ(nod->getAt("other", none), Zcad::eKeyNotFound);
  EXPECT_TRUE(none.isNull());
  nod->close();
}

TEST_F(DictionaryTest, SetAtRefusesAndLeavesTheObjectWithTheCaller) {
  ZcDbDictionary* nod = nullptr;
  ASSERT_EQ(Db()->getNamedObjectsDictionary(nod, ZcDb::kForRead), Zcad::eOk);
  // A record on the stack works here because each setAt below is refused, so the database never
  // takes it over.
  ZcDbXrecord record;
  ZcDbObjectId id;
  EXPECT_EQ(nod->setAt("a", &record, id), Zcad::eNotOpenForWrite);
  ASSERT_EQ(nod->upgradeOpen(), Zcad::eOk);
  EXPECT_EQ(nod->setAt("", &record, id), Zcad::eInvalidInput);
  EXPECT_EQ(nod->setAt("a", nullptr, id), Zcad::eNullObjectPointer);
  EXPECT_TRUE(record.isNewObject());
  EXPECT_EQ(nod->numEntries(), 0u);
  nod->close();
  ZcDbDictionary loose;
  EXPECT_EQ(loose.setAt("a", &record, id), Zcad::eNoDatabase);
}

TEST_F(DictionaryTest, ATakenNameErasesTheOldObjectAndAStarMakesAnonymousNames) {
  const ZcDbObjectId first = AddRecord("chart");
  // The same name in other letters replaces the entry: the first record is erased, and the name
  // list then shows the new spelling, CHART.
  const ZcDbObjectId second = AddRecord("CHART");
  EXPECT_TRUE(first.isErased());
  EXPECT_TRUE(second.isValid());
  AddRecord("*");
  AddRecord("*");
  EXPECT_EQ(Names(), (std::vector<std::string>{"CHART", "*A1", "*A2"}));
}

TEST_F(DictionaryTest, ATakenNameWhoseObjectIsOpenIsNotReplaced) {
  const ZcDbObjectId first = AddRecord("chart");
  ZcDbObject* open = nullptr;
  ASSERT_EQ(zcdbOpenObject(open, first, ZcDb::kForRead), Zcad::eOk);
  ZcDbDictionary* nod = nullptr;
  ASSERT_EQ(Db()->getNamedObjectsDictionary(nod, ZcDb::kForWrite), Zcad::eOk);
  auto* record = new ZcDbXrecord;
  ZcDbObjectId id;
  // Replacing would have to erase the first record, which is still open for read. The call fails
  // with that object's status and the new record stays with the caller, who deletes it.
  EXPECT_EQ(nod->setAt("chart", record, id), Zcad::eWasOpenForRead);
  delete record;
  nod->close();
  open->close();
  EXPECT_TRUE(first.isValid());
}

TEST_F(DictionaryTest, ErasedAndRemovedEntriesAreSkipped) {
  const ZcDbObjectId a = AddRecord("a");
  const ZcDbObjectId b = AddRecord("b");
  AddRecord("c");
  ZcDbObject* object = nullptr;
  ASSERT_EQ(zcdbOpenObject(object, a, ZcDb::kForWrite), Zcad::eOk);
  // The object is erased directly, without telling the dictionary, so the has checks below show
  // that lookups skip an entry whose object is gone.
  object->erase();
  object->close();
  ZcDbDictionary* nod = nullptr;
  ASSERT_EQ(Db()->getNamedObjectsDictionary(nod, ZcDb::kForWrite), Zcad::eOk);
  EXPECT_FALSE(nod->has("a"));
  EXPECT_FALSE(nod->has(a));
  // Removing takes the entry out but does not erase the object: b stays valid and can be opened,
  // with a null owner. A second removal by name finds no key.
  EXPECT_EQ(nod->remove(b), Zcad::eOk);
  EXPECT_EQ(nod->remove("b"), Zcad::eKeyNotFound);
  EXPECT_EQ(nod->numEntries(), 1u);
  nod->close();
  EXPECT_TRUE(b.isValid());
  ZcDbObject* removed = nullptr;
  ASSERT_EQ(zcdbOpenObject(removed, b, ZcDb::kForRead), Zcad::eOk);
  EXPECT_TRUE(removed->ownerId().isNull());
  removed->close();
  EXPECT_EQ(Names(), std::vector<std::string>{"c"});
}

struct ValueCase {
  ZcDbTypedValue value;
  bool valid;
};

TEST(TypedValueTest, TheGroupCodeFixesTheKindAndTheRange) {
  // Limits are probed at their edge: group 70 takes 32767 and refuses 32768, and group 90 does the
  // same around 2147483647. Reals and points have to be finite, and codes 0, 5 and 102 are refused
  // even with a string, as is 20 with a real.
  const ValueCase cases[] = {
      {ZcDbTypedValue::String(1, "text"), true},
      {ZcDbTypedValue::Point(10, ZcGePoint3d(1, 2, 3)), true},
      {ZcDbTypedValue::Point(10, ZcGePoint3d(1, NAN, 3)), false},
      {ZcDbTypedValue::Real(40, 1.5), true},
      {ZcDbTypedValue::Real(40, INFINITY), false},
      {ZcDbTypedValue::Int(70, 32767), true},
      {ZcDbTypedValue::Int(70, 32768), false},
      {ZcDbTypedValue::Int(90, 2147483647), true},
      {ZcDbTypedValue::Int(90, 2147483648LL), false},
      {ZcDbTypedValue::Int(280, -129), false},
      {ZcDbTypedValue::Int(290, 2), false},
      {ZcDbTypedValue::Int(160, 1LL << 40), true},
      {ZcDbTypedValue::Handle(330, ZcDbObjectId()), true},
      {ZcDbTypedValue::String(0, "SECTION"), false},
      {ZcDbTypedValue::String(5, "1F"), false},
      {ZcDbTypedValue::Real(20, 1.0), false},
      {ZcDbTypedValue::String(102, "{ACAD_REACTORS"), false},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.value.code);
    EXPECT_EQ(c.value.IsValid(), c.valid);
  }
}

TEST_F(DictionaryTest, ARecordTakesOnlyValidValuesAndOnlyWhenOpenForWrite) {
  const ZcDbObjectId id = AddRecord("r", {ZcDbTypedValue::String(1, "kept")});
  ZcDbXrecord* record = nullptr;
  ASSERT_EQ(zcdbOpenObject(record, id, ZcDb::kForRead), Zcad::eOk);
  EXPECT_EQ(record->setValues({}), Zcad::eNotOpenForWrite);
  ASSERT_EQ(record->upgradeOpen(), Zcad::eOk);
  // One bad value refuses the whole list, so the valid integer in front of it is not stored and
  // the old string is still there.
  EXPECT_EQ(record->setValues({ZcDbTypedValue::Int(90, 1), ZcDbTypedValue::Real(40, NAN)}),
            Zcad::eInvalidInput);
  EXPECT_EQ(record->values(), ZcDbTypedValueList{ZcDbTypedValue::String(1, "kept")});
  record->close();
}

TEST_F(DictionaryTest, PersistentReactorsLinkAnEntityToItsRecord) {
  const ZcDbObjectId record = AddRecord("r");
  const ZcDbObjectId line = Add(new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 0, 0)));
  ZcDbEntity* entity = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(entity, line, ZcDb::kForRead), Zcad::eOk);
  EXPECT_EQ(entity->addPersistentReactor(record), Zcad::eNotOpenForWrite);
  ASSERT_EQ(entity->upgradeOpen(), Zcad::eOk);
  EXPECT_EQ(entity->addPersistentReactor(ZcDbObjectId()), Zcad::eNullObjectId);
  EXPECT_EQ(entity->addPersistentReactor(record), Zcad::eOk);
  // Adding the same link again succeeds without a second entry, and removing one that is already
  // gone succeeds too, so callers need not ask first.
  EXPECT_EQ(entity->addPersistentReactor(record), Zcad::eOk);
  EXPECT_EQ(entity->getPersistentReactors(), ZcDbObjectIdArray{record});
  EXPECT_TRUE(entity->hasPersistentReactor(record));
  // A copy is a new object: it is linked to nothing.
  std::unique_ptr<ZcRxObject> copy(entity->clone());
  EXPECT_TRUE(static_cast<ZcDbEntity*>(copy.get())->getPersistentReactors().isEmpty());
  EXPECT_EQ(entity->removePersistentReactor(record), Zcad::eOk);
  EXPECT_EQ(entity->removePersistentReactor(record), Zcad::eOk);
  EXPECT_FALSE(entity->hasPersistentReactor(record));
  entity->close();
}

TEST_F(DictionaryTest, AnExtensionDictionaryIsMadeOnceAndOwnedByItsObject) {
  const ZcDbObjectId line = Add(new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 0, 0)));
  ZcDbEntity* entity = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(entity, line, ZcDb::kForWrite), Zcad::eOk);
  EXPECT_TRUE(entity->extensionDictionary().isNull());
  ASSERT_EQ(entity->createExtensionDictionary(), Zcad::eOk);
  const ZcDbObjectId xdict = entity->extensionDictionary();
  EXPECT_EQ(entity->createExtensionDictionary(), Zcad::eAlreadyInDb);
  entity->close();
  ZcDbDictionary* dictionary = nullptr;
  ASSERT_EQ(zcdbOpenObject(dictionary, xdict, ZcDb::kForRead), Zcad::eOk);
  EXPECT_EQ(dictionary->ownerId(), line);
  dictionary->close();
  ZcDbLine loose;
  EXPECT_EQ(loose.createExtensionDictionary(), Zcad::eNotInDatabase);
}

}  // namespace
