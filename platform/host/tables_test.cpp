/*
 * Exercises the symbol tables, the linetype file reader and the case-folding helpers against a
 * live drawing. Most tests open a table from the database, look records up by name, check them and
 * close everything they opened; a record open for write stays so until its own close. Several
 * change state first, by loading, adding, renaming or erasing, then look again to see the change.
 * The last test needs no drawing and works on plain strings.
 */
#include "platform/host/tables.h"

#include <sstream>

#include "platform/host/host_fixture.h"
#include "platform/host/host_state.h"
#include "platform/host/linetype_file.h"
#include "platform/host/sysvars.h"

namespace {

using TablesTest = HostTest;

// The caller must hold `table` open for read. The iterator skips erased records by default, so
// their names are absent from the result, which keeps table order. Each record is closed before
// the step to the next, and its name is copied out before that close.
std::vector<std::string> Names(ZcDbSymbolTable* table) {
  std::vector<std::string> names;
  ZcDbSymbolTableIterator* it = nullptr;
  table->newIterator(it);
  for (; !it->done(); it->step()) {
    ZcDbSymbolTableRecord* r = nullptr;
    EXPECT_EQ(it->getRecord(r, ZcDb::kForRead), Zcad::eOk);
    names.push_back(r->name());
    r->close();
  }
  delete it;
  return names;
}

TEST_F(TablesTest, NewDrawingHasTheStandardRecords) {
  ZcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(Db()->getBlockTable(blocks, ZcDb::kForRead), Zcad::eOk);
  ZcDbBlockTableRecord* ms = nullptr;
  // The record is opened for write although its table is open for read: the two open modes are
  // independent.
  ASSERT_EQ(blocks->getAt(ZCDB_MODEL_SPACE, ms, ZcDb::kForWrite), Zcad::eOk);
  EXPECT_EQ(ms->objectId(), Db()->modelSpaceId());
  ms->close();
  blocks->close();
  ZcDbLinetypeTable* ltypes = nullptr;
  ASSERT_EQ(Db()->getLinetypeTable(ltypes, ZcDb::kForRead), Zcad::eOk);
  // Comparing whole vectors pins the order of the records as well as their names.
  EXPECT_EQ(Names(ltypes), (std::vector<std::string>{"ByBlock", "ByLayer", "Continuous"}));
  ltypes->close();
  ZcDbTextStyleTable* styles = nullptr;
  ASSERT_EQ(Db()->getTextStyleTable(styles, ZcDb::kForRead), Zcad::eOk);
  EXPECT_TRUE(styles->has("standard"));
  styles->close();
}

TEST_F(TablesTest, LinetypeMissingFromTheFileStaysMissingOnePresentLoadsOnce) {
  // The build puts zwcad.lin beside the host library, where the host looks.
  ASSERT_FALSE(zchost::FindSupportFile("zwcad.lin").empty());
  EXPECT_EQ(Db()->loadLineTypeFile("NOSUCHTYPE", "zwcad.lin"), Zcad::eKeyNotFound);
  EXPECT_EQ(Db()->loadLineTypeFile("dashed", "zwcad.lin"), Zcad::eOk);
  EXPECT_EQ(Db()->loadLineTypeFile("DASHED", "zwcad.lin"), Zcad::eDuplicateKey);
  // DASHED is already in the drawing by now, yet the missing file is what gets reported, not the
  // duplicate name.
  EXPECT_EQ(Db()->loadLineTypeFile("DASHED", "no_such_file.lin"), Zcad::eFileNotFound);
  // The table is opened after the loads because loadLineTypeFile requires that the caller does not
  // have it open.
  ZcDbLinetypeTable* table = nullptr;
  ASSERT_EQ(Db()->getLinetypeTable(table, ZcDb::kForRead), Zcad::eOk);
  std::vector<std::string> names = Names(table);
  // This comparison is case-sensitive, so a count of 1 also shows that the record is named
  // "DASHED", not "dashed" as the load asked for it.
  EXPECT_EQ(std::count(names.begin(), names.end(), "DASHED"), 1);
  EXPECT_FALSE(table->has("NOSUCHTYPE"));
  ZcDbLinetypeTableRecord* dashed = nullptr;
  ASSERT_EQ(table->getAt("Dashed", dashed, ZcDb::kForRead), Zcad::eOk);
  ASSERT_EQ(dashed->numDashes(), 2);
  EXPECT_GT(dashed->dashLengthAt(0), 0);
  EXPECT_LT(dashed->dashLengthAt(1), 0);
  dashed->close();
  table->close();
}

TEST_F(TablesTest, TheLinetypeFileHasTheUsualNamesAndVariants) {
  std::vector<zchost::detail::LinetypeDefinition> defs;
  ASSERT_TRUE(zchost::detail::ReadLinetypeFile(zchost::FindSupportFile("zwcad.lin"), defs));
  for (const char* base :
       {"DOT", "HIDDEN", "DASHED", "CENTER", "PHANTOM", "DASHDOT", "BORDER", "DIVIDE"}) {
    // Eight bases with three suffixes give 24 names, such as DOT, DOT2 and DOTX2. Each must be
    // defined exactly once with a pattern that is not empty.
    for (const std::string suffix : {"", "2", "X2"}) {
      std::string name = base + suffix;
      SCOPED_TRACE(name);
      EXPECT_EQ(std::count_if(defs.begin(), defs.end(),
                              [&](const auto& d) { return d.name == name && !d.dashes.empty(); }),
                1);
    }
  }
}

TEST_F(TablesTest, LinetypeReaderSkipsMalformedEntries) {
  // NOPATTERN is followed straight by another header, BAD has a length that is no number, and LAST
  // ends the input without a pattern, so all three are dropped. SHAPE survives without its
  // bracketed element: 1,[...],-1 becomes {1, -1}.
  std::istringstream in(
      ";; comment\n*GOOD,Good\nA,1,-0.5,0,-0.5\n*NOPATTERN,x\n*BAD,Bad\nA,1,oops\n"
      "*SHAPE,With shape\nA,1,[\"X\",STANDARD],-1\n*LAST,Last\n");
  std::vector<zchost::detail::LinetypeDefinition> defs;
  zchost::detail::ParseLinetypes(in, defs);
  ASSERT_EQ(defs.size(), 2u);
  EXPECT_EQ(defs[0].name, "GOOD");
  EXPECT_EQ(defs[0].dashes, (std::vector<double>{1, -0.5, 0, -0.5}));
  EXPECT_EQ(defs[1].name, "SHAPE");
  EXPECT_EQ(defs[1].dashes, (std::vector<double>{1, -1}));
}

TEST_F(TablesTest, LayersTextStylesAndDefaults) {
  ASSERT_EQ(zchost::AddLayer("Osie", 1, "Continuous", true), Zcad::eOk);
  EXPECT_EQ(zchost::AddLayer("Bad", 1, "NOSUCH"), Zcad::eUndefinedLineType);
  ASSERT_EQ(zchost::AddTextStyle("Fixed", 2.5), Zcad::eOk);
  ZcDbLayerTable* layers = nullptr;
  ASSERT_EQ(Db()->getLayerTable(layers, ZcDb::kForRead), Zcad::eOk);
  // "Bad" is missing from the list, so the refused AddLayer left no half-made layer behind.
  EXPECT_EQ(Names(layers), (std::vector<std::string>{"0", "Osie"}));
  ZcDbLayerTableRecord* osie = nullptr;
  ASSERT_EQ(layers->getAt("OSIE", osie, ZcDb::kForRead), Zcad::eOk);
  EXPECT_TRUE(osie->isLocked());
  EXPECT_EQ(osie->color().colorIndex(), 1);
  osie->close();
  layers->close();

  resbuf* value = zcutBuildList(RTSTR, "osie", RTNONE);
  ASSERT_EQ(zcedSetVar("CLAYER", value), RTNORM);
  zcutRelRb(value);
  value = zcutBuildList(RTSTR, "3", RTNONE);
  ASSERT_EQ(zcedSetVar("CECOLOR", value), RTNORM);
  zcutRelRb(value);
  // The line is never appended, so it can live on the stack. It takes its layer and colour from
  // the variables just set, and reports the layer as the record spells it, "Osie", not "osie".
  ZcDbLine line({0, 0, 0}, {1, 1, 0});
  line.setDatabaseDefaults();
  EXPECT_EQ(line.layer(), "Osie");
  EXPECT_EQ(line.colorIndex(), 3);
  EXPECT_EQ(line.linetype(), "ByLayer");

  ZcDbTextStyleTable* styles = nullptr;
  ASSERT_EQ(Db()->getTextStyleTable(styles, ZcDb::kForRead), Zcad::eOk);
  ZcDbTextStyleTableRecord* fixed = nullptr;
  ASSERT_EQ(styles->getAt("fixed", fixed, ZcDb::kForRead), Zcad::eOk);
  EXPECT_EQ(fixed->textSize(), 2.5);
  fixed->close();
  styles->close();
}

TEST_F(TablesTest, TablesRefuseWritesWithoutWriteAccessAndDuplicates) {
  ZcDbLayerTable* layers = nullptr;
  ASSERT_EQ(Db()->getLayerTable(layers, ZcDb::kForRead), Zcad::eOk);
  auto* record = new ZcDbLayerTableRecord;
  record->setName("New");
  EXPECT_EQ(layers->add(record), Zcad::eNotOpenForWrite);
  ASSERT_EQ(layers->upgradeOpen(), Zcad::eOk);
  auto* twin = new ZcDbLayerTableRecord;
  twin->setName("0");
  EXPECT_EQ(layers->add(twin), Zcad::eDuplicateKey);
  // A refused add leaves the record with the caller, hence the delete here. `record` was refused
  // once too, and for the same reason can be added again after upgradeOpen.
  delete twin;
  ASSERT_EQ(layers->add(record), Zcad::eOk);
  record->close();
  layers->close();
  ZcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(zcdbOpenObject(ms, Db()->modelSpaceId(), ZcDb::kForRead), Zcad::eOk);
  ZcDbLine line({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(ms->appendZcDbEntity(&line), Zcad::eNotOpenForWrite);
  ms->close();
  // Still a new object: the refused append did not put the line in the database, so its stack
  // storage is not shared with it.
  EXPECT_TRUE(line.isNewObject());
}

// Names found before are remembered: what a name finds must follow every
// change of the table, as a fresh search would see it.
TEST_F(TablesTest, ANameFindsWhatTheTableHoldsAfterEveryChange) {
  auto layer = [](const std::string& name) {
    return zchost::detail::FindRecord(Db()->layerTableId(), name);
  };
  // Opens erased records too, which the last step needs in order to unerase one.
  auto open = [](const ZcDbObjectId& id) {
    ZcDbLayerTableRecord* record = nullptr;
    EXPECT_EQ(zcdbOpenObject(record, id, ZcDb::kForWrite, true), Zcad::eOk);
    return record;
  };
  // Asking before the layer exists matters: a null answer kept past the add would make the next
  // lookup fail.
  EXPECT_TRUE(layer("Opis").isNull());
  ASSERT_EQ(zchost::AddLayer("Opis", 1, ""), Zcad::eOk);
  const ZcDbObjectId opis = layer("Opis");
  EXPECT_FALSE(opis.isNull());
  EXPECT_EQ(layer("OPIS"), opis);
  // More names than are remembered, asked for in turn.
  for (int round = 0; round < 2; ++round) {
    // Six names compete for four remembered slots (kFoundNames), so the second round cannot be
    // answered wholly from memory. a, b, c and d must come back null both times.
    for (const char* name : {"0", "Opis", "a", "b", "c", "d"})
      EXPECT_EQ(layer(name).isNull(), name[0] != '0' && name[0] != 'O') << name;
  }

  ZcDbLayerTableRecord* record = open(opis);
  ASSERT_EQ(record->setName("Etykiety"), Zcad::eOk);
  record->close();
  EXPECT_TRUE(layer("Opis").isNull());
  EXPECT_EQ(layer("etykiety"), opis);

  record = open(opis);
  record->erase();
  record->close();
  EXPECT_TRUE(layer("Etykiety").isNull());
  ZcDbObjectId id;
  ZcDbLayerTable* layers = nullptr;
  ASSERT_EQ(Db()->getLayerTable(layers, ZcDb::kForRead), Zcad::eOk);
  // With getErased true the erased record is still found by name, while the plain lookup above
  // gives null.
  EXPECT_EQ(layers->getAt("Etykiety", id, true), Zcad::eOk);
  EXPECT_EQ(id, opis);
  layers->close();
  // An erased record does not hold its name, so the same name can be added again and gets a new
  // id.
  ASSERT_EQ(zchost::AddLayer("Etykiety", 2, ""), Zcad::eOk);
  const ZcDbObjectId second = layer("Etykiety");
  EXPECT_NE(second, opis);
  // Unerased, the first record of that name is found first again.
  record = open(opis);
  // Passing false undoes the erasure. Two live records now share the name, and `opis` wins because
  // it was added to the table first.
  record->erase(false);
  record->close();
  EXPECT_EQ(layer("Etykiety"), opis);
}

TEST_F(TablesTest, ModelSpaceIteratesInCreationOrderSkippingErased) {
  ZcDbObjectId a = Add(new ZcDbPoint({1, 0, 0}));
  ZcDbObjectId b = Add(new ZcDbPoint({2, 0, 0}));
  ZcDbObjectId c = Add(new ZcDbPoint({3, 0, 0}));
  ZcDbEntity* e = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(e, b, ZcDb::kForWrite), Zcad::eOk);
  e->erase();
  e->close();
  EXPECT_EQ(zchost::ModelSpaceEntities(), (std::vector<ZcDbObjectId>{a, c}));
  std::vector<double> xs;
  zchost::ForEachModelSpaceEntity(
      [&](const ZcDbEntity& entity) { xs.push_back(ZcDbPoint::cast(&entity)->position().x); });
  EXPECT_EQ(xs, (std::vector<double>{1, 3}));
  ZcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(zcdbOpenObject(ms, Db()->modelSpaceId(), ZcDb::kForRead), Zcad::eOk);
  ZcDbBlockTableRecordIterator* it = nullptr;
  // The false turns off skipping, so the erased point is counted and the total is 3. The iterator
  // holds a pointer to the id list, not a copy, so it is deleted before the record is closed.
  ms->newIterator(it, true, false);
  int all = 0;
  for (; !it->done(); it->step()) ++all;
  delete it;
  ms->close();
  EXPECT_EQ(all, 3);
}

}  // namespace

TEST(EqualsNoCaseTest, FoldsOnlyTheLettersAToZ) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // '[' and '{', like '@' and '`', differ by 0x20 just as 'A' and 'a' do, but lie right outside
  // the letter range; folding by that bit alone would wrongly match them. The last two rows are
  // UTF-8 bytes, which must match exactly.
  const Case cases[] = {
      {"hidden", "HIDDEN", true},
      {"Warstwa_1", "WARSTWA_1", true},
      {"", "", true},
      {"DOT", "DOT2", false},
      {"a", "b", false},
      {"[", "{", false},
      {"@", "`", false},
      {"\xc5\x82", "\xc5\x81", false},  // ł and Ł stay apart
      {"\xc5\x82", "\xc5\x82", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zchost::detail::EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
  EXPECT_EQ(zchost::detail::ToUpper("TextSize_z[\xc5\x82]"), "TEXTSIZE_Z[\xc5\x82]");
}
