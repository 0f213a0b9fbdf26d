/*
 * Checks that storing values in runs does not show in what a list gives back. The tests read one
 * mixed list in several ways, compare a list built from whole arrays with one built value by
 * value, and add single bad values to a valid list. Mixed supplies the values for the first and
 * last tests, which depend on its order and on the position of its one value without a kind.
 */
#include "platform/host/typed_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Eleven values in nine runs: only the two 90s and the two 10s that stand together share one. The
// later 1 and 90 start new runs because other codes come between. The code 0 value must stay at
// index 9, which the tests use directly.
std::vector<ZcDbTypedValue> Mixed() {
  return {ZcDbTypedValue::String(1, "RIRUDIR"),
          ZcDbTypedValue::Int(90, 1),
          ZcDbTypedValue::Int(90, -7),
          ZcDbTypedValue::Real(40, 0.5),
          ZcDbTypedValue::Point(10, {1, 2, 3}),
          ZcDbTypedValue::Point(10, {4, 5, 6}),
          ZcDbTypedValue::String(1, ""),
          ZcDbTypedValue::String(8, "Warstwa"),
          ZcDbTypedValue::Handle(331, {}),
          ZcDbTypedValue::String(0, "SECTION"),
          ZcDbTypedValue::Int(90, 3)};
}

TEST(TypedValueListTest, GivesBackEveryValueInOrderWhicheverWayItIsRead) {
  const std::vector<ZcDbTypedValue> values = Mixed();
  const ZcDbTypedValueList list(values);
  ASSERT_EQ(list.size(), values.size());
  EXPECT_EQ(list.ToVector(), values);
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(list[i], values[i]) << i;
  EXPECT_EQ(list.back(), values.back());
  EXPECT_THROW(list[values.size()], std::out_of_range);
  // A code without a kind is kept whole, as it was given.
  EXPECT_EQ(list[9].stringValue, "SECTION");
  // Consecutive values of one code share a run.
  EXPECT_EQ(list.runCount(), 9u);
}

TEST(TypedValueListTest, PointsHandedOverJoinTheRunAndCompareAsTheSameValues) {
  std::vector<ZcGePoint3d> points = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  // Taken before the move, to compare with the address of the run's array afterwards.
  const ZcGePoint3d* storage = points.data();
  ZcDbTypedValueList taken;
  taken.push_back(ZcDbTypedValue::Int(90, 3));
  taken.AppendPoints(10, std::move(points));
  // The array that starts the run is the run's own: no copy was made.
  EXPECT_EQ(std::get<std::vector<ZcGePoint3d>>(taken.run(1).values).data(), storage);
  // This array joins the run of 10s, the empty one after it adds nothing, and the single point
  // joins too.
  taken.AppendPoints(10, {{0, 0, 1}});
  taken.AppendPoints(10, {});
  taken.push_back(ZcDbTypedValue::Point(10, {0, 0, 2}));
  taken.AppendStrings(1, {"a", "b"});
  taken.push_back(ZcDbTypedValue::String(1, "c"));
  taken.AppendHandles(331, {ZcDbObjectId(), ZcDbObjectId()});
  // The runs are 90, 10, 1 and 331.
  ASSERT_EQ(taken.runCount(), 4u);

  const ZcDbTypedValueList pushed = {
      ZcDbTypedValue::Int(90, 3),           ZcDbTypedValue::Point(10, {1, 2, 3}),
      ZcDbTypedValue::Point(10, {4, 5, 6}), ZcDbTypedValue::Point(10, {7, 8, 9}),
      ZcDbTypedValue::Point(10, {0, 0, 1}), ZcDbTypedValue::Point(10, {0, 0, 2}),
      ZcDbTypedValue::String(1, "a"),     ZcDbTypedValue::String(1, "b"),
      ZcDbTypedValue::String(1, "c"),     ZcDbTypedValue::Handle(331, {}),
      ZcDbTypedValue::Handle(331, {})};
  EXPECT_EQ(taken, pushed);
  ZcDbTypedValueList shorter = pushed;
  shorter.clear();
  EXPECT_TRUE(shorter.empty());
  EXPECT_FALSE(shorter == pushed);
}

TEST(TypedValueListTest, IsValidOnlyWhenEveryValueIs) {
  EXPECT_FALSE(ZcDbTypedValueList(Mixed()).IsValid());  // the SECTION value
  std::vector<ZcDbTypedValue> values = Mixed();
  // Without the code 0 value the rest is valid, so each failure below comes from the one value
  // added.
  values.erase(values.begin() + 9);
  EXPECT_TRUE(ZcDbTypedValueList(values).IsValid());
  // Code 70 takes 16 bits, at most 32767.
  const ZcDbTypedValue bad[] = {ZcDbTypedValue::Int(70, 40000), ZcDbTypedValue::Real(40, NAN),
                                ZcDbTypedValue::Point(10, {0, INFINITY, 0})};
  for (const ZcDbTypedValue& v : bad) {
    // A fresh list each time keeps one bad value from hiding the next.
    ZcDbTypedValueList list(values);
    list.push_back(v);
    EXPECT_FALSE(list.IsValid()) << v.code;
  }
}

}  // namespace
