/*
 * Checks the list types by changing copies, indexing out of range and searching for ids. Copies
 * are modified after being taken, so shared storage would show up in the source list. The id test
 * uses entities appended to a new drawing, which gives it real, non-null ids.
 */
#include "cad/types.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/host/zcad.h"

namespace {

TEST(TypesTest, PointListsHaveValueSemantics) {
  PointList points;
  EXPECT_EQ(points.length(), 0);
  points.append({1, 2, 3});
  points.append({4, 5, 6});
  PointList copy = points;
  copy[0] = ZcGePoint3d(9, 9, 9);
  copy.append({7, 7, 7});
  EXPECT_EQ(points.length(), 2);
  EXPECT_EQ(points[0], ZcGePoint3d(1, 2, 3));
  EXPECT_EQ(copy.length(), 3);
  // Assignment must copy too: emptying the source afterwards leaves three points here.
  points = copy;
  copy.removeAll();
  EXPECT_EQ(points.length(), 3);
  EXPECT_EQ(points[0], ZcGePoint3d(9, 9, 9));

  Point2dList vertices{{0, 0}, {1, 1}};
  EXPECT_EQ(vertices[1], ZcGePoint2d(1, 1));
}

TEST(TypesTest, AccessOutsideTheListThrows) {
  PointList points{{1, 1, 1}};
  // The const reference selects the const operator[], so both overloads are checked for each
  // index.
  const PointList& view = points;
  for (int index : {-1, 1, 1000}) {
    EXPECT_THROW(points[index], std::out_of_range) << index;
    EXPECT_THROW(view[index], std::out_of_range) << index;
  }
}

TEST(TypesTest, EntityIdListAppendAndFind) {
  zchost::NewDrawing();
  const ZcDbObjectId a = zchost::AppendEntity(new ZcDbPoint({0, 0, 0}));
  const ZcDbObjectId b = zchost::AppendEntity(new ZcDbPoint({1, 0, 0}));
  ASSERT_FALSE(a.isNull());
  ASSERT_FALSE(b.isNull());

  EntityIdList ids;
  EXPECT_EQ(ids.Append(a), 0);
  EXPECT_EQ(ids.Append(b), 1);
  EXPECT_EQ(ids.Append(a), 2);
  struct Case {
    ZcDbObjectId id;
    int start;
    bool found;
  };
  const ZcDbObjectId none;
  // Ids are stored as a, b, a: b is found from start 1 but not from 2, and start 3 is already past
  // the end.
  for (const Case& c : std::vector<Case>{{a, 0, true},
                                         {b, 0, true},
                                         {b, 1, true},
                                         {b, 2, false},
                                         {a, 2, true},
                                         {a, 3, false},
                                         {a, -5, true},
                                         {none, 0, false}}) {
    EXPECT_EQ(ids.Find(c.id, c.start), c.found) << c.start;
  }
  EntityIdList copy = ids;
  copy.Append(none);
  EXPECT_EQ(ids.length(), 3);
  // The null id was appended at index 3, so a search starting exactly there still finds it.
  EXPECT_TRUE(copy.Find(none, 3));
}

}  // namespace
