#include "dialogs/grafon_cli.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dialogs/module_dialog_test.h"
#include "model/persistent_model.h"
#include "model/profile_file.h"
#include "platform/host/zcad.h"
#include "platform/win32/scratch_dir_testing.h"

namespace {

// A fresh drawing, the module's resources, a transcript recorder and a data
// file; the script of each run ends, and its end answers Escape.
class GrafonCliTest : public ModuleDialogTest {
 protected:
  void SetUp() override {
    ModuleDialogTest::SetUp();
    zchost::NewDrawing();
    csv_ = scratch_.Path("seria.csv");
    std::ofstream(csv_, std::ios::binary) << "X;Y;Z;Opis\n0;0;0;a\n40,5;20;0;\n";
  }
  void TearDown() override {
    EXPECT_TRUE(zchost::CheckOpenObjects().empty());
    ModuleDialogTest::TearDown();
  }

  void Run(std::vector<std::string> lines) {
    zchost::ScriptInput input(std::move(lines));
    zchost::SetInputSource(&input);
    CommandGrafonLine();
    zchost::SetInputSource(nullptr);
  }

  zcwin32::testing::ScratchDir scratch_{"cli"};
  std::string csv_;
};

TEST_F(GrafonCliTest, CurrentSettingsAreReadAndLeftUnchanged) {
  UIGraph& persistent = PersistentModel();
  const double unit = persistent.mainUnitX;
  persistent.mainUnitX = 20;
  Run({"", csv_, "", "", "", "0,0"});
  EXPECT_FALSE(zchost::InputExhausted()) << shown_;
  // The X tick labels (top centre, like the one Z tick label "0") follow the
  // persistent model's unit from -20 (the label "a" reaches left of 0) to 60.
  std::set<std::string> hanging;
  zchost::ForEachModelSpaceEntity([&hanging](const ZcDbEntity& e) {
    const ZcDbMText* text = ZcDbMText::cast(&e);
    if (text != nullptr && text->attachment() == ZcDbMText::kTopCenter) {
      hanging.insert(text->contents());
    }
  });
  EXPECT_EQ(hanging, (std::set<std::string>{"-20", "0", "20", "40", "60"}));
  EXPECT_DOUBLE_EQ(persistent.mainUnitX, 20);
  EXPECT_TRUE(persistent.seriesPoints[0].isEmpty());
  EXPECT_EQ(persistent.seriesNames[0], "0");
  EXPECT_TRUE(persistent.entityIds.isEmpty());
  persistent.mainUnitX = unit;
}

// A file of no row says why before the command fails for lack of data.
TEST_F(GrafonCliTest, AFileOfNoRowSaysWhy) {
  const std::string path = scratch_.Path("tabulator.csv");
  std::ofstream(path, std::ios::binary) << "X\tY\n1\t2\n";
  Run({"", path, "", "", "", "0,0"});
  EXPECT_NE(shown_.find("0 wierszy: oczekiwano pól X;Y;Z rozdzielonych znakiem ';'; pola "
                        "nagłówka rozdziela znak '[TAB]'"),
            std::string::npos)
      << shown_;
  EXPECT_NE(shown_.find("Brak danych do narysowania."), std::string::npos) << shown_;
  EXPECT_TRUE(zchost::ModelSpaceEntities().empty());
}

TEST_F(GrafonCliTest, CancelAtAnyPromptDrawsNothing) {
  const std::vector<std::vector<std::string>> scripts = {
      {}, {""}, {"", csv_}, {"", csv_, "", ""}, {"", csv_, "", "", "Nie"}};
  for (const std::vector<std::string>& script : scripts) {
    Run(script);
    EXPECT_TRUE(zchost::InputExhausted()) << script.size();
    EXPECT_TRUE(zchost::ModelSpaceEntities().empty()) << script.size();
    zchost::ResetInputExhausted();
  }
}

// "-Grafon" with drawing scales: from a profile's tail or from the current
// settings. Each test writes its files in a scratch folder of its own.
class GrafonCliScaleTest : public GrafonCliTest {
 protected:
  void SetUp() override {
    GrafonCliTest::SetUp();
    std::ofstream(csv_, std::ios::binary) << "X;Y;Z\n0;0;0\n4;20;0\n";
  }

  // The drawn series polyline's extent: (4, 20) at the chart's scale.
  static ZcGeVector3d SeriesSpan() {
    ZcGeVector3d span(-1, -1, -1);
    zchost::ForEachModelSpaceEntity([&span](const ZcDbEntity& e) {
      const ZcDb3dPolyline* line = ZcDb3dPolyline::cast(&e);
      if (line == nullptr || line->colorIndex() != 1) return;
      const std::vector<ZcGePoint3d> v = line->vertexPositions();
      if (v.size() == 2 && v[0].y == v[1].y) return;  // the legend line
      span = v.back() - v.front();
    });
    return span;
  }
};

TEST_F(GrafonCliScaleTest, ScalesComeFromTheProfile) {
  UIGraph profile;
  profile.scaleX = 10;
  profile.scaleY = 0.5;
  const std::string path = scratch_.Path("skala.swc");
  SaveProfileFile(path, profile);
  Run({path, csv_, "", "", "", "0,0"});
  EXPECT_FALSE(zchost::InputExhausted()) << shown_;
  const ZcGeVector3d span = SeriesSpan();
  EXPECT_DOUBLE_EQ(span.x, 40);
  EXPECT_DOUBLE_EQ(span.y, 10);
}

TEST_F(GrafonCliScaleTest, ScalesComeFromTheCurrentSettingsWhichStayAsTheyWere) {
  UIGraph& persistent = PersistentModel();
  UIGraph saved;
  saved.CopyFrom(persistent);
  persistent.scaleY = 0.5;
  persistent.autoScaleX = 1;  // 0..4 snapped to 0..10: 200 / 10 = 20
  Run({"", csv_, "", "", "", "0,0"});
  EXPECT_FALSE(zchost::InputExhausted()) << shown_;
  const ZcGeVector3d span = SeriesSpan();
  EXPECT_DOUBLE_EQ(span.x, 80);
  EXPECT_DOUBLE_EQ(span.y, 10);
  EXPECT_NE(shown_.find("Skala X (Auto): 20"), std::string::npos) << shown_;
  // The Auto choice is the user's setting: it stays Auto for the next chart.
  EXPECT_EQ(persistent.autoScaleX, 1);
  EXPECT_EQ(persistent.scaleY, 0.5);
  persistent.CopyFrom(saved);
}

}  // namespace
