// Dictionaries and records through a DXF file: written by the writer, read
// back by the reader (dxf_dictionary_writer.h, dxf_dictionary_reader.h).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cadhost/dxf/dxf.h"
#include "platform/host/zcad.h"
#include "platform/win32/scratch_dir_testing.h"

namespace cadhost {
namespace {

ZcDbDatabase* Db() {
  return zcdbHostApplicationServices()->workingDatabase();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Adds `object` under `name` to the dictionary `parent`; its id.
ZcDbObjectId Put(const ZcDbObjectId& parent, const std::string& name, ZcDbObject* object) {
  ZcDbDictionary* d = nullptr;
  EXPECT_EQ(zcdbOpenObject(d, parent, ZcDb::kForWrite), Zcad::eOk);
  ZcDbObjectId id;
  EXPECT_EQ(d->setAt(name, object, id), Zcad::eOk);
  object->close();
  d->close();
  return id;
}

// The dictionary `name` under `parent`, or a null id.
ZcDbObjectId Get(const ZcDbObjectId& parent, const std::string& name) {
  ZcDbDictionary* d = nullptr;
  ZcDbObjectId id;
  if (zcdbOpenObject(d, parent, ZcDb::kForRead) != Zcad::eOk) return id;
  d->getAt(name, id);
  d->close();
  return id;
}

ZcDbTypedValueList ValuesOf(const ZcDbObjectId& id) {
  ZcDbXrecord* record = nullptr;
  if (zcdbOpenObject(record, id, ZcDb::kForRead) != Zcad::eOk) return {};
  ZcDbTypedValueList values = record->values();
  record->close();
  return values;
}

class DxfDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override { zchost::NewDrawing(); }
  void TearDown() override { EXPECT_TRUE(zchost::CheckOpenObjects().empty()); }
  void Save(const std::string& path) {
    std::string error, warning;
    ASSERT_TRUE(WriteDxf(*Db(), path, &error, &warning)) << error;
  }
  void Open(const std::string& path) {
    std::string error, warning;
    ASSERT_TRUE(ReadDxf(path, &error, &warning)) << error;
    warning_ = warning;
  }
  // Opens a drawing of the text `dxf`.
  void OpenText(const std::string& dxf) {
    const std::string input = scratch_.Path("input.dxf");
    std::ofstream(input, std::ios::binary) << dxf;
    Open(input);
  }
  // Saves the drawing, opens the save in a new drawing and saves that: the
  // second save must hold the same bytes as the first, which it returns.
  std::string SaveTwice() {
    const std::string first = scratch_.Path("first.dxf"), second = scratch_.Path("second.dxf");
    Save(first);
    zchost::NewDrawing();
    Open(first);
    Save(second);
    const std::string out = ReadAll(first);
    EXPECT_EQ(ReadAll(second), out);
    return out;
  }
  zcwin32::testing::ScratchDir scratch_{"dxf_dictionary"};
  std::string warning_;
};

TEST_F(DxfDictionaryTest, RecordsAndLinksComeBackAndSaveToTheSameBytes) {
  ZcDbObjectId line =
      zchost::AppendEntity(new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(5, 0, 0)));
  zchost::AppendEntity(new ZcDbLine(ZcGePoint3d(0, 1, 0), ZcGePoint3d(5, 1, 0)));
  const ZcDbObjectId app = Put(Db()->namedObjectsDictionaryId(), "APLIKACJA", new ZcDbDictionary);
  auto* xrecord = new ZcDbXrecord;
  const ZcDbTypedValueList written = {
      ZcDbTypedValue::String(1, "Zażółć gęślą jaźń\nwiersz ^J"),
      ZcDbTypedValue::Int(70, -3),
      ZcDbTypedValue::Int(90, 2147483647),
      ZcDbTypedValue::Real(40, 0.1),
      ZcDbTypedValue::Point(10, ZcGePoint3d(1e-300, -2.5, 1e300)),
      ZcDbTypedValue::String(8, ""),
      ZcDbTypedValue::Handle(331, line),
  };
  ASSERT_EQ(xrecord->setValues(written), Zcad::eOk);
  const ZcDbObjectId record = Put(app, "*", xrecord);
  ZcDbEntity* e = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(e, line, ZcDb::kForWrite), Zcad::eOk);
  e->addPersistentReactor(record);
  e->close();

  const std::string first = scratch_.Path("first.dxf"), second = scratch_.Path("second.dxf");
  Save(first);
  zchost::NewDrawing();
  Open(first);
  // Nothing of it is kept as unknown objects.
  EXPECT_EQ(warning_.find("object"), std::string::npos) << warning_;
  const ZcDbObjectId appBack = Get(Db()->namedObjectsDictionaryId(), "APLIKACJA");
  const ZcDbObjectId recordBack = Get(appBack, "*A1");
  ASSERT_FALSE(recordBack.isNull());
  std::vector<ZcDbTypedValue> back = ValuesOf(recordBack).ToVector();
  ASSERT_EQ(back.size(), written.size());
  const std::vector<ZcDbObjectId> entities = zchost::ModelSpaceEntities();
  ASSERT_EQ(entities.size(), 2u);
  EXPECT_EQ(back.back().idValue, entities[0]);
  back.back().idValue = line;
  EXPECT_EQ(ZcDbTypedValueList(back), written);
  ZcDbEntity* first_line = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(first_line, entities[0], ZcDb::kForRead), Zcad::eOk);
  EXPECT_EQ(first_line->getPersistentReactors(), ZcDbObjectIdArray{recordBack});
  first_line->close();

  Save(second);
  EXPECT_EQ(ReadAll(second), ReadAll(first));
}

// A record that does not read stays kept as it was, and only it: the
// records beside it in its dictionary are taken (one damaged chart record
// once left every chart of the drawing unlinked).
TEST_F(DxfDictionaryTest, ARecordThatDoesNotReadIsKeptAsItWas) {
  zchost::AppendEntity(new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(5, 0, 0)));
  const ZcDbObjectId app = Put(Db()->namedObjectsDictionaryId(), "APLIKACJA", new ZcDbDictionary);
  auto* xrecord = new ZcDbXrecord;
  ASSERT_EQ(xrecord->setValues({ZcDbTypedValue::Int(90, 12)}), Zcad::eOk);
  Put(app, "R", xrecord);
  auto* sibling = new ZcDbXrecord;
  ASSERT_EQ(sibling->setValues({ZcDbTypedValue::Int(90, 34)}), Zcad::eOk);
  Put(app, "S", sibling);
  const std::string good = scratch_.Path("good.dxf"), bad = scratch_.Path("bad.dxf");
  Save(good);
  // A binary chunk in the record: no value the host's records hold.
  std::string text = ReadAll(good);
  const std::size_t at = text.find(" 90\n12\n");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 7, "310\nABCD\n");
  std::ofstream(bad, std::ios::binary) << text;
  zchost::NewDrawing();
  Open(bad);
  const ZcDbObjectId taken = Get(Db()->namedObjectsDictionaryId(), "APLIKACJA");
  ASSERT_FALSE(taken.isNull());
  EXPECT_TRUE(Get(taken, "R").isNull());
  EXPECT_FALSE(Get(taken, "S").isNull());
  EXPECT_NE(warning_.find("the record R does not read: kept as it is"), std::string::npos)
      << warning_;
  const std::string resaved = scratch_.Path("resaved.dxf");
  Save(resaved);
  const std::string out = ReadAll(resaved);
  EXPECT_NE(out.find("APLIKACJA"), std::string::npos);
  EXPECT_NE(out.find("310\nABCD\n"), std::string::npos);
}

// The root dictionary's handle defined twice: the kept objects take the
// last definition's entries, and so must the records read from them, or a
// record kept as read the first time is read the second.
TEST_F(DxfDictionaryTest, ARootDictionaryDefinedTwiceSavesTheSameBytesTwice) {
  OpenText(
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nLINE\n  5\n54\n330\n1F\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n"
      "  0\nENDSEC\n"
      "  0\nSECTION\n  2\nOBJECTS\n"
      "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n"
      "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n"
      "  3\nACAD_GROUP\n350\nD\n  3\nAPLIKACJA\n350\n60\n"
      "  0\nDICTIONARY\n  5\nD\n330\nC\n100\nAcDbDictionary\n"
      "  0\nXRECORD\n  5\n60\n330\nC\n100\nAcDbXrecord\n  1\ndane\n 40\n1.5\n"
      "  0\nENDSEC\n  0\nEOF\n");
  // The record under the last definition is the drawing's.
  const ZcDbObjectId record = Get(Db()->namedObjectsDictionaryId(), "APLIKACJA");
  EXPECT_FALSE(record.isNull());
  EXPECT_EQ(ValuesOf(record),
            (ZcDbTypedValueList{ZcDbTypedValue::String(1, "dane"), ZcDbTypedValue::Real(40, 1.5)}));
  const std::string out = SaveTwice();
  EXPECT_EQ(out.find("\n  5\nC\n", out.find("\n  5\nC\n") + 1), std::string::npos) << out;
}

// A root entry naming the object of one of the program's entries (here one
// whose type does not read, so the writer puts its own group dictionary
// there): the entry stays kept as read, not taken as a dictionary of its
// own on the second reading, and the second save equals the first.
TEST_F(DxfDictionaryTest, TwoRootEntriesNamingOneDamagedObjectSaveTheSameBytesTwice) {
  OpenText(
      "  0\nSECTION\n  2\nOBJECTS\n"
      "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n"
      "  3\nACAD_GROUP\n350\nD\n  3\nRIRUDUP\n350\nD\n"
      "  0\nPICTIONARY\n  5\nD\n330\nC\n100\nAcDbDictionary\n"
      "  0\nENDSEC\n  0\nEOF\n");
  SaveTwice();
}

// A root entry naming an object that a dictionary of the program's names
// (here the group dictionary): that object too stays kept as read.
TEST_F(DxfDictionaryTest, AnObjectAProgramDictionaryNamesStaysKeptAsRead) {
  OpenText(
      "  0\nSECTION\n  2\nOBJECTS\n"
      "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n"
      "  3\nACAD_GROUP\n350\nD\n  3\nAPLIKACJA\n350\n60\n"
      "  0\nDICTIONARY\n  5\nD\n330\nC\n100\nAcDbDictionary\n  3\nGRUPA\n350\n60\n"
      "  0\nDICTIONARY\n  5\n60\n330\nD\n100\nAcDbDictionary\n"
      "  0\nENDSEC\n  0\nEOF\n");
  EXPECT_TRUE(Get(Db()->namedObjectsDictionaryId(), "APLIKACJA").isNull());
  EXPECT_NE(SaveTwice().find("APLIKACJA"), std::string::npos);
}

// Root dictionaries that the kept objects and the records must read alike:
// a name whose first handle does not read (the next one that does is its
// own), a second handle group inside the record (the first is its handle),
// and a later record of the root's handle with a damaged type (it stands
// for the root).
TEST_F(DxfDictionaryTest, MalformedRootDictionariesSaveTheSameBytesTwice) {
  const char* const roots[] = {
      "  3\nAPLIKACJA\n350\nXYZ\n350\n60\n",
      "  3\nAPLIKACJA\n350\n60\n  4\nDICTIONARY\n  5\nD\n330\nC\n",
      "  0\nIDCTIONARY\n  5\nC\n  3\nAPLIKACJA\n350\n60\n",
  };
  for (const char* root : roots) {
    SCOPED_TRACE(root);
    zchost::NewDrawing();
    OpenText(std::string("  0\nSECTION\n  2\nOBJECTS\n"
                         "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n") +
             root +
             "  0\nXRECORD\n  5\n60\n330\nC\n100\nAcDbXrecord\n  1\ndane\n"
             "  0\nENDSEC\n  0\nEOF\n");
    SaveTwice();
  }
}

// A record kept as read because a handle value in it is no handle: the
// value is written as read (not as a null handle, which would read the
// second time), so the record stays kept and saves the same.
TEST_F(DxfDictionaryTest, AHandleValueThatIsNoHandleIsKeptAsRead) {
  OpenText(
      "  0\nSECTION\n  2\nOBJECTS\n"
      "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n  3\nAPLIKACJA\n350\n60\n"
      "  0\nXRECORD\n  5\n60\n330\nC\n100\nAcDbXrecord\n 10\n1.0\n330\n42+\n"
      "  0\nENDSEC\n  0\nEOF\n");
  EXPECT_TRUE(Get(Db()->namedObjectsDictionaryId(), "APLIKACJA").isNull());
  EXPECT_NE(SaveTwice().find("330\n42+\n"), std::string::npos);
}

// One name twice in a dictionary, for two records (a file of another
// program's): each entry keeps naming its own record through two saves.
TEST_F(DxfDictionaryTest, ANameTwiceInADictionaryKeepsEachEntrysRecord) {
  for (const char* dictionary : {"APLIKACJA", "ACAD_GROUP"}) {
    SCOPED_TRACE(dictionary);
    zchost::NewDrawing();
    OpenText(std::string("  0\nSECTION\n  2\nOBJECTS\n"
                         "  0\nDICTIONARY\n  5\nC\n330\n0\n100\nAcDbDictionary\n  3\n") +
             dictionary +
             "\n350\n50\n"
             "  0\nDICTIONARY\n  5\n50\n330\nC\n100\nAcDbDictionary\n"
             "  3\nA\n350\n61\n  3\nA\n350\n62\n"
             "  0\nXRECORD\n  5\n61\n330\n50\n100\nAcDbXrecord\n  1\npierwszy\n"
             "  0\nXRECORD\n  5\n62\n330\n50\n100\nAcDbXrecord\n  1\ndrugi\n"
             "  0\nENDSEC\n  0\nEOF\n");
    const std::string out = SaveTwice();
    // Each record is written once, with its own handle and text.
    for (const char* record : {"  5\n61\n", "  5\n62\n"}) {
      const std::size_t at = out.find(record);
      ASSERT_NE(at, std::string::npos) << out;
      EXPECT_EQ(out.find(record, at + 1), std::string::npos) << out;
    }
    EXPECT_LT(out.find("  5\n61\n"), out.find("pierwszy"));
    EXPECT_LT(out.find("pierwszy"), out.find("  5\n62\n"));
    EXPECT_LT(out.find("  5\n62\n"), out.find("drugi"));
  }
}

// An object whose handle only begins like one ("ctionary") is no object of
// handle C: it does not stand for the root dictionary.
TEST_F(DxfDictionaryTest, AHandleThatOnlyBeginsLikeOneNamesNoObject) {
  OpenText(
      "  0\nSECTION\n  2\nOBJECTS\n  0\nCADHODICTIONARY\n  5\nctionary\n"
      "  0\nENDSEC\n  0\nEOF\n");
  EXPECT_NE(SaveTwice().find("CADHODICTIONARY\n  5\nctionary\n"), std::string::npos);
}

}  // namespace
}  // namespace cadhost
