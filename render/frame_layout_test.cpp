#include "render/frame_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/view.h"
#include "platform/host/zcad.h"
#include "render/draw_helpers.h"

namespace {

class FrameLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { zchost::NewDrawing(); }
  void TearDown() override { EXPECT_TRUE(zchost::CheckOpenObjects().empty()); }

  // X tick labels of height 2, hanging below y = 0, one per value at
  // `spacing` drawing units per value.
  std::vector<TickLabel> XLabels(const std::vector<double>& values, double spacing,
                                 EntityIdList& group) {
    std::vector<TickLabel> labels;
    for (double v : values) {
      const ZcDbObjectId id = MakeText(FormatTick(v, 1), ZcGePoint3d(v * spacing, -2, 0), 2, 2);
      group.append(id);
      labels.push_back({v, id});
    }
    return labels;
  }
};

// Labels that overlap their neighbours keep those of round multiples of a
// few steps (0 among them); labels that fit stay all.
TEST_F(FrameLayoutTest, ThinnedLabelsKeepRoundMultiplesOfTheirStep) {
  struct Case {
    std::vector<double> values;
    double spacing;
    int k;
    std::vector<double> kept;
  };
  const Case cases[] = {
      {{0, 1, 2, 3, 4}, 10, 1, {0, 1, 2, 3, 4}},          // "0.0" is 3.6 wide: room
      {{0, 1, 2, 3, 4}, 3, 2, {0, 2, 4}},                  // 3 apart: every second
      {{4, 5, 6, 7, 8, 9, 10, 11, 12}, 1.2, 5, {5, 10}},  // every fifth, on 5 and 10
      // Of 0.2 .. 0.6 only 0.5 is a fifth step: counted from the first.
      {{0.2, 0.3, 0.4, 0.5, 0.6}, 15, 5, {0.2}},
  };
  for (const Case& c : cases) {
    zchost::NewDrawing();
    EntityIdList group;
    std::vector<TickLabel> labels = XLabels(c.values, c.spacing, group);
    const int k = ThinTickLabels(labels, 0, group, 0.4);
    EXPECT_EQ(k, c.k) << c.spacing;
    std::vector<double> kept;
    for (const TickLabel& l : labels) kept.push_back(l.value);
    EXPECT_EQ(kept, c.kept) << c.spacing;
    // The others are gone from the group and from the drawing.
    EXPECT_EQ(static_cast<std::size_t>(group.length()), labels.size());
    EXPECT_EQ(zchost::ModelSpaceEntities().size(), labels.size());
  }
}

// A text that an axis line runs through steps along until it is clear; a
// clear text stays put.
TEST_F(FrameLayoutTest, TextsStepOffTheLinesThatCrossThem) {
  const ZcDbObjectId crossed = MakeText("0", ZcGePoint3d(0, -4, 0), 2, 2);
  const ZcDbObjectId clear = MakeText("10", ZcGePoint3d(10, -4, 0), 2, 2);
  const std::vector<AxisLine> yAxis = {{ZcGePoint3d(0, -5, 0), ZcGePoint3d(0, 25, 0)}};
  EXPECT_TRUE(LineCrossesBox(yAxis[0], BoxOf(crossed), 0.4));
  const Box moved = MoveClear(crossed, ZcGeVector3d(0.5, 0, 0), {}, yAxis, 0.4);
  EXPECT_FALSE(LineCrossesBox(yAxis[0], moved, 0.4));
  EXPECT_GT(moved.minPoint().x, 0.4 - 1e-9);
  EXPECT_LT(moved.minPoint().x, 0.4 + 0.5);  // no further than needed
  const Box stays = BoxOf(clear);
  EXPECT_EQ(MoveClear(clear, ZcGeVector3d(0.5, 0, 0), {}, yAxis, 0.4).minPoint(),
            stays.minPoint());
  // Texts at another depth of a 3D chart never collide.
  const ZcDbObjectId deep = MakeText("0", ZcGePoint3d(0, -4, 30), 2, 2);
  EXPECT_FALSE(BoxesCollide(BoxOf(deep), BoxOf(crossed), 0));
  EXPECT_FALSE(LineCrossesBox(yAxis[0], BoxOf(deep), 0.4));
}

}  // namespace
