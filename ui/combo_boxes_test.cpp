/*
 * Binds each self-filling combo box to the drop-down of a small dialog and compares its entries
 * and selection with what is expected. The fixture registers the dialog template and starts a new
 * drawing before each test, and releases both windows and resources afterwards.
 */
#include "ui/combo_boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/zcad.h"

namespace {

// A dialog with one drop-down list, for binding the combo boxes to.
constexpr char kDialog[] =
    "100 DIALOG 0, 0, 120, 60\nBEGIN\n"
    "  COMBOBOX 10, 5, 5, 60, 80, CBS_DROPDOWNLIST | WS_TABSTOP\n"
    "END\n";

class ComboBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The template must be registered before Create(100) can find the dialog.
    module_ = zcwin::RegisterResources(kDialog, "");
    ASSERT_NE(module_, 0);
    zchost::NewDrawing();
    ASSERT_TRUE(dialog_.Create(100));
  }
  void TearDown() override {
    dialog_.DestroyWindow();
    zcwin::ReleaseResources(module_);
    // Listing the layers reads the drawing, so each test also ends by checking that the host
    // reports no object left open.
    EXPECT_TRUE(zchost::CheckOpenObjects(true).empty());
  }

  static std::vector<std::string> Entries(const CComboBox& combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo.GetCount(); ++i) out.push_back(combo.GetLBText(i));
    return out;
  }

  int module_ = 0;
  CDialog dialog_;
};

TEST_F(ComboBoxes, LayerComboListsTheLayersInTableOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> added;
    std::vector<std::string> entries;
  } cases[] = {
      {"only layer 0", {}, {"0"}},
      {"three more, in the order they were made",
       {"Osie", "Siatka", "A"},
       {"0", "Osie", "Siatka", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new drawing per case keeps one case's layers out of the next. The layers are added before
    // SubclassDlgItem, because that call fills the combo box.
    zchost::NewDrawing();
    for (const std::string& layer : c.added) zchost::AddLayer(layer, 7, "");
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(100));
    UI_Combo_Layer combo;
    ASSERT_TRUE(combo.SubclassDlgItem(10, &dialog));
    EXPECT_EQ(Entries(combo), c.entries);
    EXPECT_EQ(combo.GetCurSel(), 0);
    // Detached while both the window and the local combo object still exist.
    combo.UnsubclassWindow();
    dialog.DestroyWindow();
  }
}

TEST_F(ComboBoxes, PrecisionComboIndexIsTheNumberOfDecimals) {
  UI_Combo_Precision combo;
  ASSERT_TRUE(combo.SubclassDlgItem(10, &dialog_));
  EXPECT_EQ(Entries(combo),
            (std::vector<std::string>{"0", "0.0", "0.00", "0.000", "0.0000", "0.00000"}));
  EXPECT_EQ(combo.GetCurSel(), 0);
  // Ties the constant the dialogs use to the real number of entries.
  EXPECT_EQ(combo.GetCount(), kPrecisionCount);
  combo.UnsubclassWindow();
}

}  // namespace
