/*
 * Runs the entity creation and property functions against a simulated host drawing and compares
 * the outcome with a text dump of model space. Most tests make entities, drive one function
 * through normal and refused input, then check the dump, where entities stand in creation order.
 * Failure is provoked with non-finite points, null or erased ids, and objects held open for read,
 * which block the open for write that the functions need. Entities returned open must be closed by
 * the test, and a held reader stays open just for the calls it is meant to block.
 */
#include "cad/entities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cad/cad_test_fixture.h"

namespace {

class EntitiesTest : public CadTest {};

TEST_F(EntitiesTest, CreatedEntitiesAreClosedInModelSpace) {
  const std::vector<ZcDbObjectId> ids = {
      CreateLine({0, 0, 0}, {0, 20, 0}),
      CreatePolyline2d(Point2dList{{0, 0}, {5, 0}, {5, 5}}),
      CreatePolyline2d(Point2dList()),
      CreatePolyline3d(PointList{{0, 0, 0}, {1, 2, 3}}),
      CreatePolyline3d(PointList{{0, 0, 0}, {1, 2, 3}, {4, 4, 4}}),
      CreatePointEntity({7, 8, 9}),
      CreateLeader({0, 0, 0}, {10, 5, 0}),
  };
  for (const ZcDbObjectId& id : ids) EXPECT_FALSE(id.isNull());
  // The empty 2D polyline is a real entity with no vertices. The leader prints (10,5,0) before
  // (0,0,0) because CreateLeader appends its second argument first.
  EXPECT_EQ(Dump(),
            "ZcDbLine layer=0 color=256 ltype=ByLayer (0,0,0)-(0,20,0)\n"
            "ZcDbPolyline layer=0 color=256 ltype=ByLayer open (0,0,0) (5,0,0) (5,5,0)\n"
            "ZcDbPolyline layer=0 color=256 ltype=ByLayer open\n"
            "ZcDb3dPolyline layer=0 color=256 ltype=ByLayer open (0,0,0) (1,2,3)\n"
            "ZcDb3dPolyline layer=0 color=256 ltype=ByLayer open (0,0,0) (1,2,3) (4,4,4)\n"
            "ZcDbPoint layer=0 color=256 ltype=ByLayer (7,8,9)\n"
            "ZcDbLeader layer=0 color=256 ltype=ByLayer (10,5,0) (0,0,0) dimscale=1 dimasz=2.5\n");
  // A braced list is evaluated left to right, so the ids are in creation order and can be compared
  // with model space directly.
  EXPECT_EQ(zchost::ModelSpaceEntities(), ids);
}

// The refusals come from different places: the 3D polylines with 0 and 1 points stop at the length
// check, the 2D polyline stops at its second vertex, and the leader stops when `first` is appended
// after a valid `second`. In each case the unique_ptr still owns the entity and deletes it.
TEST_F(EntitiesTest, NothingIsCreatedForBadInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<ZcDbObjectId> ids = {
      CreatePolyline3d(PointList()),
      CreatePolyline3d(PointList{{1, 1, 1}}),
      CreateLine({0, 0, 0}, {nan, 0, 0}),
      CreatePolyline2d(Point2dList{{0, 0}, {nan, 1}, {2, 2}}),
      CreatePolyline3d(PointList{{0, 0, 0}, {0, nan, 0}}),
      CreatePointEntity({0, 0, nan}),
      CreateLeader({nan, 0, 0}, {1, 1, 0}),
  };
  for (const ZcDbObjectId& id : ids) EXPECT_TRUE(id.isNull());
  EXPECT_EQ(Dump(), "");
}

TEST_F(EntitiesTest, NothingIsCreatedWhileModelSpaceIsBusy) {
  ZcDbObject* modelSpace = nullptr;
  // A reader is enough to block the functions, since OpenModelSpace asks for write access and gets
  // none while another open is active.
  ASSERT_EQ(
      zcdbOpenObject(modelSpace, zcdbHostApplicationServices()->workingDatabase()->modelSpaceId(),
                     ZcDb::kForRead),
      Zcad::eOk);
  // A raw pointer, because AppendToModelSpace takes ownership only when it returns true; after the
  // refusal the test has to delete the line itself.
  auto* line = new ZcDbLine({0, 0, 0}, {1, 1, 0});
  EXPECT_FALSE(AppendToModelSpace(line));
  delete line;  // still the caller's
  EXPECT_TRUE(CreateLine({0, 0, 0}, {1, 1, 0}).isNull());
  EXPECT_TRUE(CreatePointEntity({0, 0, 0}).isNull());
  EXPECT_EQ(CreateMText("x", {1, 1, 0}, 1, 1), nullptr);
  EXPECT_EQ(CreateNumberLabel(1.5, {1, 1, 0}, 1, 1), nullptr);
  {
    // The constructor is what tries to open model space, so the batch must be made while the
    // reader is still open. It then holds null, Create returns null without building a text, and
    // the destructor has nothing to close.
    TextBatch batch;
    EXPECT_EQ(batch.Create("x", {1, 1, 0}, 1, 1), nullptr);
  }
  modelSpace->close();
  EXPECT_EQ(Dump(), "");
}

TEST_F(EntitiesTest, LeaderTakesDimensionVariables) {
  // Both variables are set before the call because CreateLeader reads them at its start. The
  // values differ from the 1 and 2.5 seen in an untouched drawing, so a leader that kept its
  // defaults would fail.
  SetVar("DIMSCALE", 2.0);
  SetVar("DIMASZ", 0.5);
  CreateLeader({1, 1, 0}, {4, 5, 0});
  EXPECT_EQ(Dump(),
            "ZcDbLeader layer=0 color=256 ltype=ByLayer (4,5,0) (1,1,0) dimscale=2 dimasz=0.5\n");
}

TEST_F(EntitiesTest, MTextIsPlacedByAMove) {
  struct Case {
    std::string name;
    bool lockCurrentLayer;
    double height;
    int attachment;
    std::string expected;
  };
  // Heights 0 and -4 are not passed on, which leaves the host's 2.5. Attachment 12 lies outside 1
  // to 9 and leaves the host's 1. On the locked layer the move is skipped, so the text stays at
  // the origin where NewMText put it.
  const std::vector<Case> cases = {
      {"placed", false, 3.5, 9,
       "ZcDbMText layer=0 color=256 ltype=ByLayer \"Oś X\" at (10,20,1) h=3.5 att=9\n"},
      {"default height", false, 0, 1,
       "ZcDbMText layer=0 color=256 ltype=ByLayer \"Oś X\" at (10,20,1) h=2.5 att=1\n"},
      {"negative height", false, -4, 5,
       "ZcDbMText layer=0 color=256 ltype=ByLayer \"Oś X\" at (10,20,1) h=2.5 att=5\n"},
      {"attachment out of range", false, 1, 12,
       "ZcDbMText layer=0 color=256 ltype=ByLayer \"Oś X\" at (10,20,1) h=1 att=1\n"},
      {"locked layer", true, 1, 5,
       "ZcDbMText layer=0 color=256 ltype=ByLayer \"Oś X\" at (0,0,0) h=1 att=5\n"},
  };
  // A batch makes each text as CreateMText does, two in a row here, and
  // leaves model space closed when it ends.
  for (const Case& c : cases) {
    for (const bool batched : {false, true}) {
      SCOPED_TRACE(c.name + (batched ? " (batch)" : ""));
      // A fresh drawing per run keeps earlier texts and the locked layer out of the next result.
      zchost::NewDrawing();
      if (c.lockCurrentLayer) {
        // Layer 0 is the one the new texts land on. It is locked before the batch exists because a
        // batch remembers the lock state from its first text.
        ASSERT_EQ(zchost::AddLayer("0", 7, "", true), Zcad::eOk);
      }
      // The second text of a batch is on the same layer, so it takes the remembered lock state
      // instead of looking it up again.
      const int count = batched ? 2 : 1;
      {
        // Optional, because a live batch holds model space open for write and would make the plain
        // CreateMText call fail. The enclosing scope ends it, and so closes model space, before
        // the dump.
        std::optional<TextBatch> batch;
        if (batched) batch.emplace();
        for (int i = 0; i < count; ++i) {
          ZcDbMText* text = batched ? batch->Create("Oś X", {10, 20, 1}, c.height, c.attachment)
                                    : CreateMText("Oś X", {10, 20, 1}, c.height, c.attachment);
          ASSERT_NE(text, nullptr);
          EXPECT_TRUE(text->isWriteEnabled());
          text->close();
        }
      }
      EXPECT_EQ(Dump(), batched ? c.expected + c.expected : c.expected);
    }
  }
}

TEST_F(EntitiesTest, NumberLabels) {
  struct Case {
    double value;
    int decimals;
    std::string text;
  };
  // Decimals of -2 are raised to 0 and give "3", while 25 is cut to 20, so 0.1 shows 20 digits of
  // its binary value. Missing digits are padded, as in "-2.500".
  const std::vector<Case> cases = {
      {3.14159, 2, "3.14"}, {3.14159, 0, "3"},     {-2.5, 3, "-2.500"},
      {3.14159, -2, "3"},   {1e6, 1, "1000000.0"}, {0.1, 25, "0.10000000000000000555"},
  };
  for (const Case& c : cases) {
    zchost::NewDrawing();
    ZcDbMText* label = CreateNumberLabel(c.value, {1, 2, 0}, 2, c.decimals);
    ASSERT_NE(label, nullptr);
    label->close();
    EXPECT_EQ(Dump(),
              "ZcDbMText layer=0 color=256 ltype=ByLayer \"" + c.text + "\" at (1,2,0) h=2 att=5\n")
        << c.value << " " << c.decimals;
  }
}

TEST_F(EntitiesTest, HatchFromAClosedPolyline) {
  const ZcDbObjectId boundary = CreatePolyline2d(Point2dList{{0, 0}, {10, 0}, {10, 5}, {0, 5}});
  // CreatePolyline2d leaves the outline open, so four points give three sides until the flag adds
  // the fourth.
  SetPolylineClosed(boundary, true);
  ZcDbHatch* hatch = CreateHatch(boundary, "ANSI31");
  ASSERT_NE(hatch, nullptr);
  EXPECT_TRUE(hatch->isWriteEnabled());
  // The pattern lines already exist here because CreateHatch evaluates the hatch before appending
  // it.
  EXPECT_GT(hatch->numHatchLines(), 0);
  double area = 0;
  EXPECT_EQ(hatch->getArea(area), Zcad::eOk);
  // The rectangle is 10 by 5, hence 50.
  EXPECT_DOUBLE_EQ(area, 50.0);
  ZcDbObjectIdArray sources;
  ASSERT_EQ(hatch->getAssocObjIdsAt(0, sources), Zcad::eOk);
  EXPECT_EQ(sources, ZcDbObjectIdArray{boundary});
  hatch->close();
  EXPECT_EQ(Dump(),
            "ZcDbPolyline layer=0 color=256 ltype=ByLayer closed (0,0,0) (10,0,0) (10,5,0) "
            "(0,5,0)\n"
            "ZcDbHatch layer=0 color=256 ltype=ByLayer ANSI31 loops=1 associative\n");
}

TEST_F(EntitiesTest, HatchWithoutALoopIsNotMade) {
  // An open line bounds nothing; neither does a null id.
  const ZcDbObjectId line = CreateLine({0, 0, 0}, {10, 0, 0});
  // The refused loop makes CreateHatch return before the append, so the dump below holds just the
  // line.
  EXPECT_EQ(CreateHatch(line, "ANSI31"), nullptr);
  EXPECT_EQ(CreateHatch(ZcDbObjectId(), "ANSI31"), nullptr);
  EXPECT_EQ(Dump(), "ZcDbLine layer=0 color=256 ltype=ByLayer (0,0,0)-(10,0,0)\n");
}

TEST_F(EntitiesTest, SetPolylineClosed) {
  const ZcDbObjectId flat = CreatePolyline2d(Point2dList{{0, 0}, {1, 0}, {1, 1}});
  const ZcDbObjectId spatial = CreatePolyline3d(PointList{{0, 0, 0}, {1, 0, 1}, {1, 1, 2}});
  // The two polylines take the two cast branches of the function; the null id after them fails to
  // open and is passed over.
  SetPolylineClosed(flat, true);
  SetPolylineClosed(spatial, true);
  SetPolylineClosed(ZcDbObjectId(), true);
  EXPECT_EQ(Dump(),
            "ZcDbPolyline layer=0 color=256 ltype=ByLayer closed (0,0,0) (1,0,0) (1,1,0)\n"
            "ZcDb3dPolyline layer=0 color=256 ltype=ByLayer closed (0,0,0) (1,0,1) (1,1,2)\n");
  SetPolylineClosed(flat, false);
  // The first 50 characters end just after the word "open", which leaves out the points and the
  // second polyline.
  EXPECT_EQ(Dump().substr(0, 50), "ZcDbPolyline layer=0 color=256 ltype=ByLayer open ");
}

TEST_F(EntitiesTest, PropertySettersSkipWhatDoesNotOpen) {
  ASSERT_EQ(zchost::AddLayer("Osie", 1, ""), Zcad::eOk);
  ASSERT_EQ(zchost::AddLinetype("KRESKA", "kreska", {1.0, -0.5}), Zcad::eOk);
  EntityIdList ids;
  ids.Append(ZcDbObjectId());
  ids.Append(CreateLine({0, 0, 0}, {1, 0, 0}));
  const ZcDbObjectId held = CreateLine({0, 1, 0}, {1, 1, 0});
  ids.Append(held);
  const ZcDbObjectId erased = CreateLine({0, 2, 0}, {1, 2, 0});
  ids.Append(erased);
  // Erased after its id went into the list, so the list carries an id that no longer opens.
  EraseEntities(EntityIdList{erased});
  ids.Append(CreatePointEntity({5, 5, 0}));

  ZcDbEntity* reader = nullptr;
  // Held for read during the call, so this line cannot be opened for write and keeps its old
  // properties.
  ASSERT_EQ(zcdbOpenZcDbEntity(reader, held, ZcDb::kForRead), Zcad::eOk);
  SetEntityListProperties(ids, "Osie", 3, "KRESKA");
  reader->close();
  EXPECT_EQ(Dump(),
            "ZcDbLine layer=Osie color=3 ltype=KRESKA (0,0,0)-(1,0,0)\n"
            "ZcDbLine layer=0 color=256 ltype=ByLayer (0,1,0)-(1,1,0)\n"
            "ZcDbPoint layer=Osie color=3 ltype=KRESKA (5,5,0)\n");

  struct Case {
    std::string name;
    std::string layer;
    int color;
    std::string linetype;
    std::string expected;
  };
  // Each expected text builds on the row before. Colour 0 is a value to set, not "keep"; 256 is
  // the last index accepted, and 257 is dropped while the linetype in the same call still applies.
  // Unknown layer and linetype names leave those properties alone, yet colour 2 is set.
  const std::vector<Case> cases = {
      {"nothing to change", "", -1, "", "ZcDbPoint layer=Osie color=3 ltype=KRESKA (5,5,0)\n"},
      {"colour only", "", 0, "", "ZcDbPoint layer=Osie color=0 ltype=KRESKA (5,5,0)\n"},
      {"layer only", "0", -5, "", "ZcDbPoint layer=0 color=0 ltype=KRESKA (5,5,0)\n"},
      {"colour past the palette", "", 257, "ByLayer",
       "ZcDbPoint layer=0 color=0 ltype=ByLayer (5,5,0)\n"},
      {"colour 256", "", 256, "", "ZcDbPoint layer=0 color=256 ltype=ByLayer (5,5,0)\n"},
      {"unknown names", "Brak", 2, "BRAK", "ZcDbPoint layer=0 color=2 ltype=ByLayer (5,5,0)\n"},
  };
  // Applied one after the other to one point.
  zchost::NewDrawing();
  ASSERT_EQ(zchost::AddLayer("Osie", 1, ""), Zcad::eOk);
  ASSERT_EQ(zchost::AddLinetype("KRESKA", "kreska", {1.0, -0.5}), Zcad::eOk);
  const ZcDbObjectId point = CreatePointEntity({5, 5, 0});
  SetEntityProperties(point, "Osie", 3, "KRESKA");
  for (const Case& c : cases) {
    SetEntityProperties(point, c.layer, c.color, c.linetype);
    EXPECT_EQ(Dump(), c.expected) << c.name;
  }
}

TEST_F(EntitiesTest, CopyEntityProperties) {
  ASSERT_EQ(zchost::AddLayer("Osie", 1, ""), Zcad::eOk);
  ASSERT_EQ(zchost::AddLinetype("KRESKA", "kreska", {1.0, -0.5}), Zcad::eOk);
  auto* source = new ZcDbLine({0, 0, 0}, {1, 0, 0});
  source->setLayer("Osie");
  source->setColorIndex(4);
  source->setLinetype("KRESKA");
  source->setLinetypeScale(0.5);
  source->setLineWeight(ZcDb::kLnWt050);
  const ZcDbObjectId from = zchost::AppendEntity(source);
  const ZcDbObjectId to = CreatePointEntity({3, 3, 0});

  ZcDbEntity* a = nullptr;
  ZcDbEntity* b = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(a, from, ZcDb::kForRead), Zcad::eOk);
  ASSERT_EQ(zcdbOpenZcDbEntity(b, to, ZcDb::kForWrite), Zcad::eOk);
  CopyEntityProperties(a, b);
  // Linetype scale and lineweight do not appear in the dump, so they are read from the target
  // while it is open.
  EXPECT_EQ(b->linetypeScale(), 0.5);
  EXPECT_EQ(b->lineWeight(), ZcDb::kLnWt050);
  a->close();
  b->close();
  EXPECT_EQ(Dump(),
            "ZcDbLine layer=Osie color=4 ltype=KRESKA (0,0,0)-(1,0,0)\n"
            "ZcDbPoint layer=Osie color=4 ltype=KRESKA (3,3,0)\n");
}

TEST_F(EntitiesTest, PropertiesReachTheVerticesOfA3dPolyline) {
  ASSERT_EQ(zchost::AddLayer("Osie", 1, ""), Zcad::eOk);
  const ZcDbObjectId polyline = CreatePolyline3d(PointList{{0, 0, 0}, {1, 1, 1}, {2, 0, 2}});
  const ZcDbObjectId source = CreatePointEntity({0, 0, 0});
  const ZcDbObjectId copy = CreatePolyline3d(PointList{{0, 0, 0}, {1, 1, 1}});
  SetEntityProperties(polyline, "Osie", 6, "");
  // With an empty layer name the source stays on layer 0, so the copy is expected there with
  // colour 2.
  SetEntityProperties(source, "", 2, "");
  {
    ZcDbEntity* from = nullptr;
    ZcDbEntity* to = nullptr;
    ASSERT_EQ(zcdbOpenZcDbEntity(from, source, ZcDb::kForRead), Zcad::eOk);
    ASSERT_EQ(zcdbOpenZcDbEntity(to, copy, ZcDb::kForWrite), Zcad::eOk);
    CopyEntityProperties(from, to);
    from->close();
    to->close();
  }
  struct Case {
    ZcDbObjectId id;
    std::string layer;
    int color;
  };
  for (const Case& c : std::vector<Case>{{polyline, "Osie", 6}, {copy, "0", 2}}) {
    ZcDb3dPolyline* opened = nullptr;
    ASSERT_EQ(zcdbOpenObject(opened, c.id, ZcDb::kForRead), Zcad::eOk);
    std::unique_ptr<ZcDbObjectIterator> vertices(opened->vertexIterator());
    int count = 0;
    for (; !vertices->done(); vertices->step(), ++count) {
      ZcDbEntity* vertex = nullptr;
      ASSERT_EQ(zcdbOpenZcDbEntity(vertex, vertices->objectId(), ZcDb::kForRead), Zcad::eOk);
      EXPECT_EQ(vertex->layer(), c.layer);
      EXPECT_EQ(vertex->colorIndex(), c.color);
      vertex->close();
    }
    // Without a minimum count, an iterator that yields nothing would pass with no vertex checked.
    EXPECT_GE(count, 2);
    opened->close();
  }
}

TEST_F(EntitiesTest, EraseEntities) {
  EntityIdList ids;
  const ZcDbObjectId kept = CreateLine({0, 0, 0}, {1, 0, 0});
  ids.Append(CreateLine({0, 1, 0}, {1, 1, 0}));
  ids.Append(ZcDbObjectId());
  const ZcDbObjectId held = CreatePointEntity({2, 2, 0});
  ids.Append(held);
  ids.Append(CreatePointEntity({3, 3, 0}));
  ZcDbEntity* reader = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(reader, held, ZcDb::kForRead), Zcad::eOk);
  EraseEntities(ids);
  reader->close();
  // The null id and the held point were skipped without stopping the loop, since the point after
  // them is gone.
  EXPECT_EQ(zchost::ModelSpaceEntities(), (std::vector<ZcDbObjectId>{kept, held}));
  // With the reader closed, the same list now erases the held point; ids erased in the first pass
  // no longer open and are skipped.
  EraseEntities(ids);
  EXPECT_EQ(zchost::ModelSpaceEntities(), std::vector<ZcDbObjectId>{kept});
}

}  // namespace
