// The dump and the snapshot of a dialog holding every control of the
// library: a points grid with rows, an open cell editor and the "*" button,
// a colour swatch, a check box and an open drop-down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/host/test_folder.h"
#include "ui/check_box.h"
#include "ui/colour_button.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/points_grid.h"
#include "ui/ui_test_fixture.h"

namespace {

using namespace ui_testing;

// Sets up a dialog whose template controls are bound to library controls, with the check box and
// the combo box created as children of two NoticeOwner windows, as they would be in place. The
// tests then drive it with action lines through Act.
class ControlsSnapshotTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(dialog_.Create(kDialog));
    ASSERT_TRUE(grid_.SubclassDlgItem(kGrid, &dialog_));
    ASSERT_TRUE(colour_.SubclassDlgItem(kColour, &dialog_));
    ASSERT_TRUE(checkOwner_.SubclassDlgItem(kOwner + 1, &dialog_));
    ASSERT_TRUE(comboOwner_.SubclassDlgItem(kOwner + 2, &dialog_));
    colour_.colour = 5;
    // Three points fill rows 0 to 2; the row after them stays blank and carries the insert button.
    grid_.LoadPoints(PointList{ZcGePoint3d(1.5, 2, 0), ZcGePoint3d(3, 4.25, 1),
                               ZcGePoint3d(-7, 0.125, 2)});
    CStringArray names;
    // The empty name in the middle shows that a missing description keeps its place: "ostatni"
    // still belongs to the third point.
    for (const char* n : {"A", "", "ostatni"}) names.Add(n);
    grid_.SetDescriptions(names);
    check_ = std::make_unique<UI_CheckBox>(&checkOwner_);
    ASSERT_TRUE(check_->Create("", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(4, 0, 19, 18),
                               &checkOwner_, kEditorId));
    check_->SetCheck(BST_CHECKED);
    combo_ = std::make_unique<UI_Combo>(&comboOwner_, "ByLayer");
    ASSERT_TRUE(combo_->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL,
                               CRect(4, 0, 124, 18), &comboOwner_, kEditorId));
    CStringArray choices;
    for (const char* t : {"ByLayer", "Continuous", "Dashed"}) choices.Add(t);
    combo_->FillChoices(&choices);
    combo_->SetCurSel(1);
  }
  // The in-place controls go first, while their owners' windows still exist. The grid needs no
  // call of its own: its window goes with the dialog, and its OnDestroy frees the editor, the
  // button and the rows.
  void TearDown() override {
    check_.reset();
    combo_.reset();
    colour_.UnsubclassWindow();
    dialog_.DestroyWindow();
    ControlTest::TearDown();
  }

  TestDialog dialog_;
  UI_PtsList grid_;
  UI_ColSel_btn colour_;
  NoticeOwner checkOwner_, comboOwner_;
  std::unique_ptr<UI_CheckBox> check_;
  std::unique_ptr<UI_Combo> combo_;
};

TEST_F(ControlsSnapshotTest, DumpShowsRowsEditorButtonAndColour) {
  Act({"cell 10 1 2", "type 9.5", "dump"});
  EXPECT_NE(transcript.find("list 10 \"\""), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("columns=[ :20|X:70|Y:70|Z:70|Opis:"), std::string::npos);
  // Rows count from 0, so this is the second point. Y still reads 4.2500 although 9.5 has been
  // typed, because the open editor has not been committed.
  EXPECT_NE(transcript.find("row 1: \"->\" \"3.0000\" \"4.2500\" \"1.0000\" \"\""),
            std::string::npos);
  EXPECT_NE(transcript.find("row 3: \"->\" \"\" \"\" \"\" \"\""), std::string::npos);
  EXPECT_NE(transcript.find("current=1,2"), std::string::npos);
  // The grid creates both its cell editor and its insert button with id 99; the dump tells them
  // apart by kind.
  EXPECT_NE(transcript.find("edit 99 \"9.5\""), std::string::npos);
  EXPECT_NE(transcript.find("button 99 \"*\""), std::string::npos);
  EXPECT_NE(transcript.find("ownerdraw 11 \"\" [360,8 48x23] colour=5"), std::string::npos);
  // The size follows from the rectangle given in SetUp: 19 - 4 = 15 wide and 18 - 0 = 18 high.
  EXPECT_NE(transcript.find("checkbox 99 \"\" [4,0 15x18] checked"), std::string::npos);
}

TEST_F(ControlsSnapshotTest, SnapshotDrawsGridEditorButtonSwatchCheckAndDropDown) {
  Act({"cell 10 1 2", "type 9.5", "click 23"});
  ASSERT_TRUE(combo_->GetDroppedState());
  std::string svg = zcwin::SnapshotSvg(&dialog_);
  for (const char* text : {">X</text>", ">Opis</text>", ">1.5000</text>", ">ostatni</text>",
                           ">9.5</text>", ">*</text>", ">Dashed</text>", ">Continuous</text>"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
  // The cell under the editor is covered by it; the swatch is pure blue.
  EXPECT_NE(svg.find("fill=\"#0000ff\""), std::string::npos);
  zchost::testing::TestFolder folder;
  const std::string path = folder.File("ui_controls_snapshot.svg");
  std::ofstream(path) << svg;
  if (std::system("command -v rsvg-convert >/dev/null 2>&1") == 0) {
    const std::string command = "rsvg-convert '" + path + "' -o '" + path + ".png'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
}

// A white swatch (colour 0, ByBlock) gets a thin frame, so that it shows on
// a white background (regression: opening its editor looked like nothing).
TEST_F(ControlsSnapshotTest, AWhiteSwatchIsFramed) {
  const std::string blue = zcwin::SnapshotSvg(&dialog_);
  colour_.colour = 0;
  colour_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  const std::string white = zcwin::SnapshotSvg(&dialog_);
  EXPECT_EQ(blue.find("stroke=\"#808080\""), std::string::npos);
  EXPECT_NE(white.find("stroke=\"#808080\""), std::string::npos);
}

}  // namespace
