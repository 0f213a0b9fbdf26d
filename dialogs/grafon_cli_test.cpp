#include "dialogs/grafon_cli.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dialogs/module_dialog_test.h"
#include "model/persistent_model.h"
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

}  // namespace
