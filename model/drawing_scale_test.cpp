/*
 * Checks how drawing scales and the chart text height are typed, set and shown, using the
 * program's own resource strings. The fixture registers the resources that supply the Auto word
 * and the refusal messages, and gathers the host's output in a string. The tests work on models of
 * their own and compare fields, shown texts and, for typed entries, the gathered output.
 */
#include "model/drawing_scale.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/host/zcad.h"
#include "platform/window/resources.h"
#include "resources/embedded.h"
#include "resources/resource.h"

namespace {

class DrawingScaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    resources_ = zcwin::RegisterResources(RirudirResourceScript(), RirudirResourceHeader(), &err,
                                          "rirudir.rc");
    ASSERT_NE(resources_, 0) << err;
    // The sink holds this fixture's address, so TearDown must replace it before the fixture goes
    // away.
    zchost::SetTranscriptSink([this](std::string_view text) { transcript_ += text; });
  }
  void TearDown() override {
    zchost::SetTranscriptSink({});
    zcwin::ReleaseResources(resources_);
  }

  int resources_ = 0;
  std::string transcript_;
};

TEST_F(DrawingScaleTest, ScaleTextsAreTakenOrRefusedWithThePreviousValueKept) {
  struct Case {
    const char* text;
    bool taken;
    double scale;  // the scale afterwards (the previous 4 when refused)
    int autoOn;
  };
  // The accepted limits 1e6 and 0.000001 are paired with the refused neighbours 1000001 and 9e-7.
  // The Auto rows expect 4, as turning Auto on leaves the number alone.
  const Case cases[] = {
      {"10", true, 10, 0},      {" 0,5 ", true, 0.5, 0},     {"+2.5e1", true, 25, 0},
      {"1e6", true, 1e6, 0},    {"0.000001", true, 1e-6, 0}, {"auto", true, 4, 1},
      {"AUTO", true, 4, 1},     {"0", false, 4, 0},          {"-3", false, 4, 0},
      {"1000001", false, 4, 0}, {"9e-7", false, 4, 0},       {"inf", false, 4, 0},
      {"nan", false, 4, 0},     {"1e999", false, 4, 0},      {"10 mm", false, 4, 0},
      {"", false, 4, 0},        {"0x10", false, 4, 0},       {"Autom", false, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    transcript_.clear();
    UIGraph model;
    // 4 differs from the default 1, so a refusal that reset the scale would show.
    ASSERT_TRUE(SetDrawingScale(model, 1, 4));
    EXPECT_EQ(ApplyDrawingScaleText(model, 1, c.text), c.taken);
    EXPECT_EQ(model.scaleY, c.scale);
    EXPECT_EQ(model.autoScaleY, c.autoOn);
    EXPECT_EQ(model.scaleX, 1);
    if (c.taken) {
      EXPECT_EQ(transcript_, "");
    } else {
      // Exact equality also proves that a refusal prints one message and nothing more.
      EXPECT_EQ(transcript_, LoadResString(IDS_SCALE_REFUSED) + "4.000000");
    }
  }
}

TEST_F(DrawingScaleTest, SetValuesAreCheckedToo) {
  UIGraph model;
  for (double bad : {0.0, -1.0, 2e6, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(SetDrawingScale(model, 2, bad)) << bad;
  }
  EXPECT_EQ(model.scaleZ, 1);
  model.autoScaleX = 1;
  EXPECT_TRUE(SetDrawingScale(model, 0, 20));  // a fixed value turns Auto off
  EXPECT_EQ(model.autoScaleX, 0);
  EXPECT_EQ(DrawingScaleText(model, 0), "20.000000");
  // The flag alone decides the text: scaleX still holds 20.
  model.autoScaleX = 1;
  EXPECT_EQ(DrawingScaleText(model, 0), "Auto");
  EXPECT_FALSE(SetChartTextHeight(model, -2));
  EXPECT_FALSE(SetChartTextHeight(model, std::numeric_limits<double>::infinity()));
  EXPECT_EQ(model.chartTextHeight, 0);
  EXPECT_TRUE(SetChartTextHeight(model, 3.5));
  EXPECT_TRUE(SetChartTextHeight(model, 0));  // back to the host's text size
  EXPECT_EQ(model.chartTextHeight, 0);
}

TEST_F(DrawingScaleTest, TextHeightTexts) {
  UIGraph model;
  EXPECT_EQ(ChartTextHeightText(model), "Auto");  // the host's text size
  EXPECT_TRUE(ApplyChartTextHeightText(model, "3,5"));
  EXPECT_EQ(model.chartTextHeight, 3.5);
  EXPECT_EQ(ChartTextHeightText(model), "3.500000");
  transcript_.clear();
  // A typed 0 is refused although SetChartTextHeight accepts the number 0; 2e7 lies above the
  // limit of 1e6.
  for (const char* bad : {"0", "-1", "abc", "2e7"}) {
    EXPECT_FALSE(ApplyChartTextHeightText(model, bad)) << bad;
  }
  EXPECT_EQ(model.chartTextHeight, 3.5);
  // Four refusals have gathered in the transcript, so this searches for one instead of comparing
  // the whole.
  EXPECT_NE(transcript_.find(LoadResString(IDS_TEXT_HEIGHT_REFUSED) + "3.500000"),
            std::string::npos);
  EXPECT_TRUE(ApplyChartTextHeightText(model, "Auto"));
  EXPECT_EQ(model.chartTextHeight, 0);
}

}  // namespace
