// Fixture for the settings page: the chart dialog open modelessly on its
// "Ustawienia" tab, with helpers that reach tree items the way a person
// does (scroll the item into view, click its text) and read the items back.
#ifndef RIRUDIR_DIALOGS_SETTINGS_PAGE_TEST_H_
#define RIRUDIR_DIALOGS_SETTINGS_PAGE_TEST_H_

#include <string>
#include <vector>

#include "dialogs/grafon_dlg.h"
#include "dialogs/grafon_prop_dlg.h"
#include "dialogs/page_test_fixture.h"
#include "resources/resource.h"

class SettingsPageTest : public PageTest {
 protected:
  void TearDown() override {
    if (dialog_.GetSafeHwnd() != nullptr) dialog_.DestroyWindow();
    PageTest::TearDown();
  }
  // Opens the dialog on the settings tab; `dialog_.model` is what it shows.
  void Open() {
    ASSERT_TRUE(dialog_.Create(IDD_GRAFON));
    dialog_.ShowWindow(SW_SHOW);
    Act({"tab 8000 1"});
    page_ = dynamic_cast<Grafon_Prop_dlg*>(dialog_.pages[Grafon_dlg::kSettingsPage].get());
    ASSERT_NE(page_, nullptr);
  }
  Props_Tree& Tree() { return page_->tree; }

  // Value item `i` of group `g` (both from 0), or null.
  HTREEITEM Item(int g, int i = -1) {
    HTREEITEM item = Tree().GetChildItem(Tree().GetRootItem());
    for (int k = 0; k < g && item != nullptr; ++k) item = Tree().GetNextSiblingItem(item);
    if (i < 0 || item == nullptr) return item;
    item = Tree().GetChildItem(item);
    for (int k = 0; k < i && item != nullptr; ++k) item = Tree().GetNextSiblingItem(item);
    return item;
  }
  std::string Text(int g, int i) { return Tree().GetItemText(Item(g, i)); }

  // The action "item 8081 N" that clicks `item`: N counts the items the
  // unfolded groups show from the tree's first one (the action scrolls the
  // item into view).
  std::string Click(HTREEITEM item) {
    int n = 0;
    for (HTREEITEM v = Tree().GetRootItem(); v != nullptr && v != item;
         v = Tree().GetNextVisibleItem(v))
      ++n;
    return "item 8081 " + std::to_string(n);
  }
  std::string Click(int g, int i) { return Click(Item(g, i)); }

  // Every visible item, one line each, indented by level.
  std::string VisibleItems() {
    std::string out;
    for (HTREEITEM v = Tree().GetRootItem(); v != nullptr; v = Tree().GetNextVisibleItem(v)) {
      int level = 0;
      for (HTREEITEM p = Tree().GetParentItem(v); p != nullptr; p = Tree().GetParentItem(p))
        ++level;
      out += std::string(static_cast<size_t>(level) * 2, ' ') + Tree().GetItemText(v) + "\n";
    }
    return out;
  }

  Grafon_dlg dialog_;
  Grafon_Prop_dlg* page_ = nullptr;
};

#endif  // RIRUDIR_DIALOGS_SETTINGS_PAGE_TEST_H_
