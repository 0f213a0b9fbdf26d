// Snapshots of the module's own templates: the chart dialog (8000) with its
// data page and a series page (101), texts from the string table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/host/test_folder.h"
#include "platform/window/window_testing.h"

namespace zcwin::testing {
namespace {

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(RIRUDIR_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SnapshotTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    std::string rc = ReadSource("resources/rirudir.rc"),
                header = ReadSource("resources/resource.h");
    if (rc.empty()) GTEST_SKIP() << "resources/rirudir.rc is not there";
    std::string error;
    module_ = RegisterResources(rc, header, &error, "rirudir.rc");
    ASSERT_NE(module_, 0) << error;
  }
  void TearDown() override {
    if (module_ != 0) ReleaseResources(module_);
    WindowTest::TearDown();
  }
  // Writes the SVG into the test's own folder and checks that an SVG renderer
  // reads it (when one is installed).
  void Render(const std::string& svg, const std::string& name) {
    zchost::testing::TestFolder folder;
    std::string path = folder.File(name);
    std::ofstream(path) << svg;
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0) return;
    std::string command = "rsvg-convert '" + path + "' -o '" + path + ".png'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The x and y of the first text element that shows `text`, or (-1, -1).
  static CPoint TextAt(const std::string& svg, const std::string& text) {
    size_t at = svg.find(">" + text + "</text>");
    if (at == std::string::npos) return CPoint(-1, -1);
    size_t open = svg.rfind("<text", at);
    int x = -1, y = -1;
    std::sscanf(svg.c_str() + open, "<text x=\"%d\" y=\"%d\"", &x, &y);
    return CPoint(x, y);
  }

  static int Count(const std::string& svg, const std::string& text) {
    int n = 0;
    for (size_t at = svg.find(">" + text + "</text>"); at != std::string::npos;
         at = svg.find(">" + text + "</text>", at + 1))
      ++n;
    return n;
  }

  int module_ = 0;
};

TEST_F(SnapshotTest, ChartDialogShowsItsTabsAndButtons) {
  CDialog dlg(8000);
  ASSERT_TRUE(dlg.Create(8000));
  dlg.ShowWindow(SW_SHOW);
  auto* tab = static_cast<CTabCtrl*>(dlg.GetDlgItem(8000));
  for (unsigned id : {7044u, 7045u, 7046u}) tab->InsertItem(tab->GetItemCount(), LoadResString(id));
  dlg.SetDlgItemText(2, LoadResString(1007));
  CDialog page(8007);
  ASSERT_TRUE(page.Create(8007, tab));
  page.ShowWindow(SW_SHOW);
  page.SetDlgItemText(8090, LoadResString(1006));
  std::string svg = SnapshotSvg(&dlg);
  Render(svg, "snapshot_8000.svg");
  // The tabs from left to right, the close button at the bottom right, the
  // hidden buttons not at all.
  CPoint dane = TextAt(svg, "Dane"), ustawienia = TextAt(svg, "Ustawienia"),
         zamknij = TextAt(svg, "Zamknij");
  ASSERT_GE(dane.x, 0) << svg;
  EXPECT_LT(dane.x, ustawienia.x);
  EXPECT_EQ(dane.y, ustawienia.y);
  EXPECT_GT(zamknij.x, ustawienia.x);
  EXPECT_GT(zamknij.y, dane.y + 400);
  // The page's two drawing buttons show; the dialog's hidden buttons with
  // the same texts do not.
  EXPECT_EQ(Count(svg, "Rysuj pełny grafon"), 1);
  EXPECT_EQ(Count(svg, "Rysuj przebieg funkcji"), 1);
  EXPECT_GT(TextAt(svg, "Rysuj pełny grafon").y, dane.y + 400);
}

TEST_F(SnapshotTest, SeriesPageShowsItsGroupsAndButtons) {
  CDialog dlg(8000);
  ASSERT_TRUE(dlg.Create(8000));
  dlg.ShowWindow(SW_SHOW);
  CDialog page(101);
  ASSERT_TRUE(page.Create(101, dlg.GetDlgItem(8000)));
  page.ShowWindow(SW_SHOW);
  page.SetDlgItemText(8049, LoadResString(7052));
  page.SetDlgItemText(8047, LoadResString(1015));
  auto* list = static_cast<CListCtrl*>(page.GetDlgItem(8004));
  const char* captions[] = {" ", "X", "Y", "Z", "Opis"};
  const int widths[] = {20, 70, 70, 70, 60};
  for (int c = 0; c < 5; ++c) list->InsertColumn(c, captions[c], LVCFMT_LEFT, widths[c]);
  list->InsertItem(0, "->");
  list->SetItemText(0, 1, "1.5000");
  std::string svg = SnapshotSvg(&page);
  Render(svg, "snapshot_101.svg");
  CPoint group = TextAt(svg, "Współrzędne punktów"), button = TextAt(svg, "Losuj punkty");
  CPoint x = TextAt(svg, "X"), value = TextAt(svg, "1.5000");
  ASSERT_GE(group.x, 0) << svg;
  EXPECT_GT(button.y, group.y) << "the button sits inside its group box";
  EXPECT_GT(x.x, 0);
  EXPECT_LT(x.x, group.x) << "the grid lies left of the groups";
  EXPECT_GT(value.y, x.y) << "the first row lies under the header";
}

}  // namespace
}  // namespace zcwin::testing
