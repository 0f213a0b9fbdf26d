/*
 * Tests the open and close rules, write checks, erasing, class descriptors and handle lookup on a
 * single line entity that is added to the drawing anew for each test. The tests share no state,
 * but within one test the line remembers its accesses, so each successful open is closed before
 * the test ends. Refused opens are checked both by their status and, in several places, by the
 * null pointer they leave.
 */
#include "platform/host/dbcore.h"

#include "platform/host/host_fixture.h"

namespace {

class OpenProtocolTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Only the id is kept. The tests open the line themselves, in any mode, so it has to be closed
    // by the time setup ends.
    line_ = Add(new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 0, 0)));
  }
  ZcDbObjectId line_;
};

// A first open in one mode, then a second open in another: the second's
// status.
struct TwoOpens {
  ZcDb::OpenMode first, second;
  Zcad::ErrorStatus expected;
};

TEST_F(OpenProtocolTest, SecondOpenIsRefusedOrGranted) {
  const TwoOpens cases[] = {
      {ZcDb::kForRead, ZcDb::kForRead, Zcad::eOk},
      {ZcDb::kForRead, ZcDb::kForWrite, Zcad::eWasOpenForRead},
      {ZcDb::kForWrite, ZcDb::kForRead, Zcad::eWasOpenForWrite},
      {ZcDb::kForWrite, ZcDb::kForWrite, Zcad::eWasOpenForWrite},
      {ZcDb::kForNotify, ZcDb::kForWrite, Zcad::eWasOpenForNotify},
      {ZcDb::kForNotify, ZcDb::kForRead, Zcad::eOk},
      {ZcDb::kForNotify, ZcDb::kForNotify, Zcad::eWasOpenForNotify},
  };
  for (const TwoOpens& c : cases) {
    // Modes print as numbers, so a failure in the read then write case is marked "0 then 1".
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
    ZcDbEntity* a = nullptr;
    ZcDbEntity* b = nullptr;
    ASSERT_EQ(zcdbOpenZcDbEntity(a, line_, c.first), Zcad::eOk);
    EXPECT_EQ(zcdbOpenZcDbEntity(b, line_, c.second), c.expected);
    EXPECT_EQ(b == nullptr, c.expected != Zcad::eOk);
    // Both pointers name the same object, and close picks which access to end. For notify then
    // read, the first close drops the reader and the second the notify access. Anything left open
    // would spoil the next case.
    if (b != nullptr) b->close();
    a->close();
    EXPECT_TRUE(zchost::CheckOpenObjects().empty());
  }
}

TEST_F(OpenProtocolTest, UpgradeNeedsTheOnlyReader) {
  ZcDbEntity* a = nullptr;
  ZcDbEntity* b = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(a, line_, ZcDb::kForRead), Zcad::eOk);
  ASSERT_EQ(zcdbOpenZcDbEntity(b, line_, ZcDb::kForRead), Zcad::eOk);
  // Two readers hold the line here, so the upgrade is refused and `a` keeps its read access.
  // Closing `b` brings the count from 2 to 1, and the same call then succeeds.
  EXPECT_EQ(a->upgradeOpen(), Zcad::eWasOpenForRead);
  EXPECT_FALSE(a->isWriteEnabled());
  b->close();
  EXPECT_EQ(a->upgradeOpen(), Zcad::eOk);
  EXPECT_TRUE(a->isWriteEnabled());
  EXPECT_EQ(zcdbOpenZcDbEntity(b, line_, ZcDb::kForRead), Zcad::eWasOpenForWrite);
  // One close is enough: the upgrade converted the read access of `a`, and the refused open of `b`
  // added none.
  a->close();
}

TEST_F(OpenProtocolTest, SettersNeedWriteAccess) {
  ZcDbLine* line = nullptr;
  ASSERT_EQ(zcdbOpenObject(line, line_, ZcDb::kForRead), Zcad::eOk);
  EXPECT_EQ(line->setStartPoint(ZcGePoint3d(5, 5, 0)), Zcad::eNotOpenForWrite);
  EXPECT_EQ(line->erase(), Zcad::eNotOpenForWrite);
  // The refused setter must not have stored (5, 5, 0) before checking access.
  EXPECT_EQ(line->startPoint(), ZcGePoint3d(0, 0, 0));
  line->close();
}

TEST_F(OpenProtocolTest, ErasedObjectOpensOnlyWhenAsked) {
  ZcDbEntity* e = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(e, line_, ZcDb::kForWrite), Zcad::eOk);
  EXPECT_EQ(e->erase(), Zcad::eOk);
  e->close();
  EXPECT_TRUE(line_.isErased());
  EXPECT_FALSE(line_.isValid());
  EXPECT_EQ(zcdbOpenZcDbEntity(e, line_, ZcDb::kForRead), Zcad::eWasErased);
  // `e` still held the old pointer after its close, so this shows that a refused open resets it.
  EXPECT_EQ(e, nullptr);
  // The last argument asks for erased objects too. Write access is needed because undoing the
  // erase is itself a change.
  ASSERT_EQ(zcdbOpenZcDbEntity(e, line_, ZcDb::kForWrite, true), Zcad::eOk);
  EXPECT_EQ(e->erase(false), Zcad::eOk);
  e->close();
  EXPECT_TRUE(line_.isValid());
  EXPECT_EQ(zchost::ModelSpaceEntities().size(), 1u);
}

TEST_F(OpenProtocolTest, NullIdAndWrongClassAreRefused) {
  ZcDbEntity* e = nullptr;
  EXPECT_EQ(zcdbOpenZcDbEntity(e, ZcDbObjectId(), ZcDb::kForRead), Zcad::eNullObjectId);
  ZcDbCircle* circle = nullptr;
  // The line's class is compared with the requested one before anything is opened, so there is
  // nothing to close here.
  EXPECT_EQ(zcdbOpenObject(circle, line_, ZcDb::kForRead), Zcad::eNotThatKindOfClass);
  EXPECT_EQ(circle, nullptr);
  ZcDbEntity* table = nullptr;
  EXPECT_EQ(zcdbOpenZcDbEntity(table, Db()->layerTableId(), ZcDb::kForRead),
            Zcad::eNotThatKindOfClass);
}

TEST_F(OpenProtocolTest, OpenObjectCheckListsWhatWasLeftOpen) {
  ZcDbEntity* reader = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(reader, line_, ZcDb::kForRead), Zcad::eOk);
  ZcDbLayerTable* layers = nullptr;
  ASSERT_EQ(Db()->getLayerTable(layers, ZcDb::kForWrite), Zcad::eOk);
  std::vector<zchost::OpenObject> open = zchost::CheckOpenObjects();
  // Exactly two: the refusal or success of other opens in setup must leave nothing behind, or the
  // indexes below would shift.
  ASSERT_EQ(open.size(), 2u);
  // Creation order: the tables come before the line.
  EXPECT_EQ(open[0].className, "ZcDbLayerTable");
  EXPECT_TRUE(open[0].forWrite);
  EXPECT_EQ(open[1].id, line_);
  EXPECT_EQ(open[1].Describe(), "ZcDbLine " + line_.handle().asString() + " open for read");
  reader->close();
  layers->close();
  EXPECT_TRUE(zchost::CheckOpenObjects().empty());
}

TEST_F(OpenProtocolTest, ClassDescriptorsFollowTheHierarchy) {
  ZcDbEntity* e = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(e, line_, ZcDb::kForRead), Zcad::eOk);
  EXPECT_TRUE(e->isKindOf(ZcDbLine::desc()));
  EXPECT_TRUE(e->isKindOf(ZcDbCurve::desc()));
  EXPECT_TRUE(e->isKindOf(ZcDbEntity::desc()));
  EXPECT_FALSE(e->isKindOf(ZcDbPolyline::desc()));
  // A cast to an unrelated class gives null, not a wrongly typed pointer.
  EXPECT_EQ(ZcDbPolyline::cast(e), nullptr);
  EXPECT_STREQ(e->isA()->dxfName(), "LINE");
  e->close();
}

TEST_F(OpenProtocolTest, HandlesFindTheirObjects) {
  ZcDbObjectId found;
  ASSERT_EQ(Db()->getZcDbObjectId(found, line_.handle()), Zcad::eOk);
  EXPECT_EQ(found, line_);
  // Handles count up from 1, so 999999 lies far past the last object of this small drawing, and
  // the null handle of the next check lies below the first.
  EXPECT_EQ(Db()->getZcDbObjectId(found, ZcDbHandle(999999)), Zcad::eUnknownHandle);
  EXPECT_EQ(Db()->getZcDbObjectId(found, ZcDbHandle()), Zcad::eUnknownHandle);
}

}  // namespace
