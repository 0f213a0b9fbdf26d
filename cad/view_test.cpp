/*
 * Checks group moves, extents, grid snapping and the view commands through their effect on a
 * drawing or on the host's state. Moves are judged by the text dump of the whole drawing, so an
 * entity moved by mistake is noticed as well as one left behind. Zoom and user system tests read
 * the state back from the host after the command ran, which covers both the text sent and how it
 * was understood.
 */
#include "cad/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/cad_test_fixture.h"
#include "cad/entities.h"

namespace {

class ViewTest : public CadTest {
 protected:
  // Only contents, location and layer are set here; the height and attachment seen in the dumps
  // are what the text has without being told.
  static ZcDbObjectId AddText(const std::string& layer, const ZcGePoint3d& at) {
    auto* text = new ZcDbMText();
    text->setContents("T");
    text->setLocation(at);
    text->setLayer(layer);
    return zchost::AppendEntity(text);
  }
  static ZcDbObjectId AddLine(const std::string& layer, const ZcGePoint3d& a,
                              const ZcGePoint3d& b) {
    auto* line = new ZcDbLine(a, b);
    line->setLayer(layer);
    return zchost::AppendEntity(line);
  }
};

TEST_F(ViewTest, MoveEntitiesIgnoresLocksAndMoveEntityListKeepsThem) {
  using Move = void (*)(const EntityIdList&, const ZcGeVector3d&);
  // Both functions have the same signature, so a function pointer lets one loop give them
  // identical input.
  struct Case {
    std::string name;
    Move move;
    std::string expected;
  };
  // The offset (5,2,0) takes the text from (1,1,0) to (6,3,0) and the line's start from (0,0,0) to
  // (5,2,0). With MoveEntityList the two entities on the locked layer keep their old coordinates,
  // while the two on layer 0 move.
  const std::vector<Case> cases = {
      {"MoveEntities", &MoveEntities,
       "ZcDbMText layer=Zamknięta color=256 ltype=ByLayer \"T\" at (6,3,0) h=2.5 att=1\n"
       "ZcDbLine layer=Zamknięta color=256 ltype=ByLayer (5,2,0)-(6,2,0)\n"
       "ZcDbMText layer=0 color=256 ltype=ByLayer \"T\" at (6,3,0) h=2.5 att=1\n"
       "ZcDbLine layer=0 color=256 ltype=ByLayer (5,2,0)-(6,2,0)\n"},
      {"MoveEntityList", &MoveEntityList,
       "ZcDbMText layer=Zamknięta color=256 ltype=ByLayer \"T\" at (1,1,0) h=2.5 att=1\n"
       "ZcDbLine layer=Zamknięta color=256 ltype=ByLayer (0,0,0)-(1,0,0)\n"
       "ZcDbMText layer=0 color=256 ltype=ByLayer \"T\" at (6,3,0) h=2.5 att=1\n"
       "ZcDbLine layer=0 color=256 ltype=ByLayer (5,2,0)-(6,2,0)\n"},
  };
  for (const Case& c : cases) {
    // The dump shows the whole drawing, so entities left from the case before would spoil the
    // comparison.
    zchost::NewDrawing();
    ASSERT_EQ(zchost::AddLayer("Zamknięta", 1, "", true), Zcad::eOk);
    EntityIdList ids;
    ids.Append(AddText("Zamknięta", {1, 1, 0}));
    ids.Append(AddLine("Zamknięta", {0, 0, 0}, {1, 0, 0}));
    ids.Append(ZcDbObjectId());  // does not open: skipped
    ids.Append(AddText("0", {1, 1, 0}));
    ids.Append(AddLine("0", {0, 0, 0}, {1, 0, 0}));
    c.move(ids, {5, 2, 0});
    EXPECT_EQ(Dump(), c.expected) << c.name;
  }
}

TEST_F(ViewTest, MoveEntityLeavesTheEntityOpen) {
  const ZcDbObjectId id = AddLine("0", {0, 0, 0}, {1, 0, 0});
  ZcDbEntity* entity = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(entity, id, ZcDb::kForWrite), Zcad::eOk);
  MoveEntity(entity, {0, 0, 3});
  MoveEntity(nullptr, {0, 0, 3});
  // MoveEntity does not close what it is given; the caller that opened the entity closes it below.
  EXPECT_TRUE(entity->isWriteEnabled());
  entity->close();
  EXPECT_EQ(Dump(), "ZcDbLine layer=0 color=256 ltype=ByLayer (0,0,3)-(1,0,3)\n");
}

TEST_F(ViewTest, EntityListExtents) {
  EXPECT_TRUE(EntityListExtents(EntityIdList()).isEmpty());

  EntityIdList ids;
  // A null id does not open, so it must neither stop the loop nor pull the box towards the origin.
  ids.Append(ZcDbObjectId());
  ids.Append(AddLine("0", {1, 2, 0}, {4, -1, 0}));
  ids.Append(AddLine("0", {-3, 0, 2}, {0, 0, 2}));
  const ZcDbObjectId erased = AddLine("0", {100, 100, 0}, {200, 200, 0});
  ids.Append(erased);
  // The erased line's id stays in the list. If its extents were still counted, the maximum would
  // be (200,200,2) instead of (4,2,2).
  EraseEntities(EntityIdList{erased});
  const Box box = EntityListExtents(ids);
  ASSERT_FALSE(box.isEmpty());
  // The corners mix both lines: x -3 comes from the second and y -1 and z 0 from the first, while
  // the maximum takes x 4 and y 2 from the first and z 2 from the second.
  EXPECT_EQ(box.minPoint(), ZcGePoint3d(-3, -1, 0));
  EXPECT_EQ(box.maxPoint(), ZcGePoint3d(4, 2, 2));
}

TEST_F(ViewTest, SnapExtents) {
  struct Case {
    ZcGePoint3d min, max;
    double sx, sy, sz;
    ZcGePoint3d snappedMin, snappedMax;
  };
  // The minimum goes down and the maximum up, also below zero: with step 10, -12 becomes -20 and
  // 47 becomes 50. A value already on a step stays, as 4.0 does with step 1.
  const std::vector<Case> cases = {
      {{0.3, -0.2, 0}, {9.1, 4.0, 0}, 1, 1, 1, {0, -1, 0}, {10, 4, 0}},
      {{-12, 3, 0.5}, {47, 18, 1.5}, 10, 5, 1, {-20, 0, 0}, {50, 20, 2}},
      {{0, 0, 0}, {1, 1, 0}, 0.25, 0.5, 1, {0, 0, 0}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    const Box box = SnapExtents(Box(c.min, c.max), c.sx, c.sy, c.sz);
    EXPECT_EQ(box.minPoint(), c.snappedMin) << Pt(c.min);
    EXPECT_EQ(box.maxPoint(), c.snappedMax) << Pt(c.max);
  }
  EXPECT_TRUE(SnapExtents(Box(), 1, 1, 1).isEmpty());
}

TEST_F(ViewTest, ZoomSendsSixDecimalCoordinates) {
  struct Case {
    ZcGePoint3d min, max;
    std::string first, second;     // the texts handed to the host
    ZcGePoint2d viewMin, viewMax;  // the window the host read from them
  };
  // Only x and y are sent, so the z values 5 and -5 leave no trace in the texts. In the second
  // case -1.23456789 is rounded to -1.234568 and 3.0000004 to 3.000000, and the window has the
  // rounded values, not the box's own.
  const std::vector<Case> cases = {
      {{0, 0, 5}, {100, 50, -5}, "0.000000,0.000000", "100.000000,50.000000", {0, 0}, {100, 50}},
      {{-1.23456789, 2, 0},
       {3.0000004, 4.5, 0},
       "-1.234568,2.000000",
       "3.000000,4.500000",
       {-1.234568, 2},
       {3, 4.5}},
  };
  for (const Case& c : cases) {
    // Without clearing, a coordinate text from the case before could satisfy the searches below.
    transcript_.clear();
    ZoomToExtents(Box(c.min, c.max));
    EXPECT_NE(transcript_.find(c.first), std::string::npos) << transcript_;
    EXPECT_NE(transcript_.find(c.second), std::string::npos) << transcript_;
    const zchost::View view = zchost::CurrentView();
    EXPECT_EQ(view.min, c.viewMin) << Pt(c.min);
    EXPECT_EQ(view.max, c.viewMax) << Pt(c.max);
  }
}

TEST_F(ViewTest, SetUcsOriginMovesTheUserSystem) {
  struct Case {
    ZcGePoint3d startOrigin;
    ZcGePoint3d newOrigin;
  };
  // The second case needs the conversion to the current system: seen from origin (3,0,0), the
  // world point (10,5,0) is (7,5). Sending 10,5 unconverted would put the new origin at x 13. All
  // z values are 0 because the command text carries none.
  for (const Case& c : std::vector<Case>{{{0, 0, 0}, {10, 5, 0}},
                                         {{3, 0, 0}, {10, 5, 0}},
                                         {{-4, 7, 0}, {0, 0, 0}},
                                         {{0, 0, 0}, {2.5, -1.25, 0}}}) {
    zchost::Ucs ucs;
    ucs.origin = c.startOrigin;
    ASSERT_TRUE(zchost::SetCurrentUcs(ucs));
    SetUcsOrigin(c.newOrigin);
    EXPECT_TRUE(zchost::CurrentUcs().origin.isEqualTo(c.newOrigin, 1e-9))
        << Pt(c.startOrigin) << " -> " << Pt(zchost::CurrentUcs().origin);
  }
}

TEST_F(ViewTest, RegenerateRunsRegen) {
  // The count is compared with its value before the calls, so regenerations that happened earlier
  // do not matter.
  const int before = zchost::RegenCount();
  Regenerate();
  Regenerate();
  EXPECT_EQ(zchost::RegenCount(), before + 2);
}

}  // namespace
