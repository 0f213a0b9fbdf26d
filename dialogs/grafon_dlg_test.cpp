#include "dialogs/grafon_dlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/chart_dialog_test.h"
#include "dialogs/module_dialog_test.h"
#include "platform/host/input.h"
#include "resources/embedded.h"

namespace {

using GrafonDlgTest = ModuleDialogTest;

// The lines of a dump that describe control `id` ("kind id "text" ...").
std::string ControlLine(const std::string& dump, const std::string& kindAndId) {
  // The spaces around the key make the match exact: "button 2" finds neither "defbutton 2" nor
  // "button 20".
  const std::size_t at = dump.find("  " + kindAndId + " ");
  if (at == std::string::npos) return "";
  // On a last line without a newline the length becomes huge, and substr cuts it at the end of the
  // text.
  return dump.substr(at, dump.find('\n', at) - at);
}

TEST_F(GrafonDlgTest, OpensWithItsTabsAndClosesOnlyByTheCloseButton) {
  Grafon_dlg dialog;
  const INT_PTR result =
      Run(dialog, {"key ENTER", "key ESC", "tab 8000 2", "dump", "click 2", "dump"});
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(zchost::InputExhausted()) << "the dialog was closed by the end of input";
  // Exactly one dump ran: after Return and Escape the dialog was still open;
  // the second dump came after the close button and was read by nobody.
  const std::size_t dump = shown_.find("template=8000");
  // Has to stop the test: with npos, the search below would start again from position 0.
  ASSERT_NE(dump, std::string::npos) << shown_;
  EXPECT_EQ(shown_.find("template=8000", dump + 1), std::string::npos) << shown_;
  EXPECT_NE(shown_.find(std::string("\"") + kProductCaption + "\""), std::string::npos) << shown_;
  // Tab indexes count from zero, so "tab 8000 2" selects "Funkcje" and gives cur=2.
  EXPECT_NE(ControlLine(shown_, "tab 8000").find("cur=2 tabs=[Dane|Ustawienia|Funkcje]"),
            std::string::npos)
      << shown_;
  struct Button {
    const char* kindAndId;
    const char* text;
    bool hidden;
  };
  const Button buttons[] = {{"defbutton 1", "Rysuj pełny grafon", true},
                            {"button 2", "Zamknij", false},
                            {"button 3", "Rysuj przebieg funkcji", true}};
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.kindAndId);
    const std::string line = ControlLine(shown_, b.kindAndId);
    EXPECT_NE(line.find(std::string("\"") + b.text + "\""), std::string::npos) << shown_;
    // Compares both ways: a visible button that turns hidden fails just as a hidden one that
    // appears.
    EXPECT_EQ(line.find("hidden disabled") != std::string::npos, b.hidden) << line;
  }
}

// The main dialog with plain pages from the three page templates in its
// slots, as the page classes will fill them.
class PagedGrafonDlg : public Grafon_dlg {
 protected:
  // OnInitDialog calls this in place of the default. The plain pages fail the casts to the real
  // page classes, so filling and gathering pass them by.
  void CreatePages() override {
    const UINT templates[kPageCount] = {8007, 8004, 8002};
    for (int i = 0; i < kPageCount; ++i) {
      pages[i] = std::make_unique<CDialog>();
      // A failed assertion returns from this function only, leaving the remaining slots empty.
      ASSERT_TRUE(pages[i]->Create(templates[i], &tabControl));
      pages[i]->ShowWindow(SW_HIDE);
    }
  }
};

// The dump lists the series pages in their tab order with their index,
// whichever is shown (regression: in reverse, each as "page 0").
TEST_F(GrafonDlgTest, DumpListsTheSeriesPagesInTabOrder) {
  Grafon_dlg dialog;
  Run(dialog, {"tab 8085 2", "dump", "click 2"});
  std::vector<std::string> pages;
  for (std::size_t at = shown_.find("template=101"); at != std::string::npos;
       at = shown_.find("template=101", at + 1)) {
    const std::size_t begin = shown_.rfind('\n', at) + 1;
    pages.push_back(shown_.substr(begin, shown_.find('\n', at) - begin));
  }
  ASSERT_EQ(pages.size(), 3u) << shown_;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(pages[i].find("index=" + std::to_string(i)), std::string::npos) << pages[i];
    EXPECT_EQ(pages[i].find("hidden") == std::string::npos, i == 2) << pages[i];
  }
}

TEST_F(GrafonDlgTest, TabSelectionShowsItsPageOnly) {
  PagedGrafonDlg dialog;
  Run(dialog, {"dump", "tab 8000 1", "dump", "tab 8000 2", "dump", "click 2"});
  // One dump per state: which of the page dialogs is shown.
  std::vector<std::string> dumps;
  // Cuts the transcript into pieces, each from one main dialog mark to the next; the last piece
  // runs to the end and stops the loop.
  for (std::size_t at = shown_.find("template=8000"); at != std::string::npos;) {
    const std::size_t next = shown_.find("template=8000", at + 1);
    dumps.push_back(shown_.substr(at, next == std::string::npos ? next : next - at));
    at = next;
  }
  // One dump before any selection and one after each of two, so a dump's index is also the index
  // of its selected tab.
  ASSERT_EQ(dumps.size(), 3u) << shown_;
  const char* const pageTemplates[] = {"template=8007", "template=8004", "template=8002"};
  for (int shown = 0; shown < 3; ++shown) {
    for (int page = 0; page < 3; ++page) {
      SCOPED_TRACE(std::to_string(shown) + " " + std::to_string(page));
      const std::size_t at = dumps[shown].find(pageTemplates[page]);
      ASSERT_NE(at, std::string::npos) << dumps[shown];
      // Steps back to the start of the line that holds the mark; with no newline before it, npos +
      // 1 gives 0.
      const std::size_t begin = dumps[shown].rfind('\n', at) + 1;
      const std::string line = dumps[shown].substr(begin, dumps[shown].find('\n', at) - begin);
      EXPECT_EQ(line.find("hidden") == std::string::npos, page == shown) << line;
    }
  }
}

TEST_F(GrafonDlgTest, ModelComesBackWhateverWayTheDialogCloses) {
  // Closed by the button, and by the end of input (Escape is ignored, then
  // the close box closes it).
  const std::vector<std::vector<std::string>> scripts = {{"click 2"}, {}};
  for (const auto& script : scripts) {
    SCOPED_TRACE(script.size());
    Grafon_dlg dialog;
    dialog.model.mainUnitX = 25;
    dialog.model.seriesPoints[0].append(ZcGePoint3d(1, 2, 3));
    EXPECT_EQ(Run(dialog, script), IDCANCEL);
    EXPECT_EQ(dialog.model.mainUnitX, 25);
    EXPECT_EQ(dialog.model.seriesPoints[0].length(), 1);
    // The empty script leaves the flag set, and it would carry over into later checks.
    zchost::ResetInputExhausted();
  }
}

}  // namespace

namespace {

using GrafonDlgModelTest = ChartDialogTest;

TEST_F(GrafonDlgModelTest, OpeningAndClosingChangesNoValue) {
  // The layers exist before the dialog opens, so that the model's layer names can be matched
  // against them.
  zchost::AddLayer("Pomiary", 3, "");
  zchost::AddLayer("Pomiary2", 4, "");
  zchost::AddLayer("Model", 5, "");
  Grafon_dlg dialog;
  UIGraph& m = dialog.model;
  m.logScale = 1;
  m.mainUnitX = 25;
  // The grid shows four decimals, where 0.000012 would read 0.0000. The comparison below is exact,
  // so the points must come back unrounded.
  m.seriesPoints[0] = PointList{{0.000012, 0.000095, -1e-9}, {123456.789012345, 1.0 / 3, 2e300}};
  m.seriesPoints[2] = PointList{{-0.00005, 5, 0}};
  CStringArray labels;
  labels.Add("pierwszy");
  labels.Add("");
  labels.Add("");
  m.seriesLabels[0] = labels;
  m.seriesNames[0] = "Odkształcenie";
  m.seriesNames[1] = "";
  m.seriesColors[0] = 5;
  m.seriesColors[2] = 250;
  m.seriesLayers[0] = "Pomiary";  // not the longer "Pomiary2"
  m.seriesLayers[1] = "";
  m.seriesLayers[2] = "model";    // found without regard to case
  UIGraph before;
  // The dialog writes into the same model, so the values to compare with are copied first.
  before.CopyFrom(m);
  EXPECT_EQ(RunSteps(dialog, {"click 2"}), IDCANCEL);
  EXPECT_EQ(m.logScale, 1);
  EXPECT_EQ(m.mainUnitX, 25);
  // Series 0 has two points and returns three descriptions; the empty series 1 returns one.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m.seriesPoints[i], before.seriesPoints[i]);
    EXPECT_EQ(m.seriesColors[i], before.seriesColors[i]);
    EXPECT_EQ(m.seriesNames[i], before.seriesNames[i]);
    // One description per grid row, the new-row row's among them.
    EXPECT_EQ(m.seriesLabels[i].GetSize(), m.seriesPoints[i].length() + 1);
  }
  EXPECT_EQ(m.seriesLabels[0][0], "pierwszy");
  EXPECT_EQ(m.seriesLayers[0], "Pomiary");
  EXPECT_EQ(m.seriesLayers[1], "");
  // The layer comes back in the drawing's spelling, which is why layers are not compared with the
  // copy in the loop.
  EXPECT_EQ(m.seriesLayers[2], "Model");
}

TEST_F(GrafonDlgModelTest, DeletingARowKeepsEveryOtherRowsDescription) {
  Grafon_dlg dialog;
  dialog.model.seriesPoints[1] = PointList{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  CStringArray labels;
  for (const char* l : {"a", "b", "c"}) labels.Add(l);
  dialog.model.seriesLabels[1] = labels;
  RunSteps(dialog, {"tab 8085 1",
                    [&] {
                      // Row 1 counts from zero: it is the point (2, 0, 0) with the description
                      // "b".
                      Series(dialog, 1).points.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
                    },
                    "click 8046", "click 2"});
  EXPECT_EQ(dialog.model.seriesPoints[1], (PointList{{1, 0, 0}, {3, 0, 0}}));
  // Two points are left, and the new-row row adds the third description.
  ASSERT_EQ(dialog.model.seriesLabels[1].GetSize(), 3);
  EXPECT_EQ(dialog.model.seriesLabels[1][0], "a");
  EXPECT_EQ(dialog.model.seriesLabels[1][1], "c");
}

// A row that gives no point takes its description with it: the rows after
// it keep theirs on the next opening, in the grid and in the model the
// chart's labels come from.
TEST_F(GrafonDlgModelTest, ARowWithoutAPointShiftsNoOtherRowsDescription) {
  UIGraph carried;
  carried.seriesPoints[0] = PointList{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  CStringArray labels;
  for (const char* l : {"a", "b", "c", "d", ""}) labels.Add(l);
  carried.seriesLabels[0] = labels;
  auto descriptions = [](Grafon_dlg& dialog) {
    CStringArray list;
    Series(dialog, 0).points.GetDescriptions(list);
    std::vector<std::string> out;
    for (int i = 0; i < list.GetSize(); ++i) out.push_back(list[i]);
    return out;
  };
  const std::vector<std::string> kept = {"a", "c", "d", ""};
  for (const char* text : {"nan", "1e999"}) {
    SCOPED_TRACE(text);
    Grafon_dlg first;
    first.model.CopyFrom(carried);
    RunSteps(first, {"cell 8004 1 1", "key DELETE", std::string("type ") + text, "key ENTER",
                     "click 2"});
    EXPECT_EQ(first.model.seriesPoints[0], (PointList{{1, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
    Grafon_dlg second;
    second.model.CopyFrom(first.model);
    RunSteps(second, {[&] { EXPECT_EQ(descriptions(second), kept); }, "click 2"});
    EXPECT_EQ(second.model.seriesPoints[0], first.model.seriesPoints[0]);
    ASSERT_EQ(second.model.seriesLabels[0].GetSize(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(second.model.seriesLabels[0][i], kept[static_cast<size_t>(i)]);
  }
}

TEST_F(GrafonDlgModelTest, ReturnAndEscapeOnThePagesCloseNothing) {
  Grafon_dlg dialog;
  // The callback runs after both rounds of keys, so it sees whether any of them closed the dialog.
  RunSteps(dialog, {"click 8047", "key ENTER", "key ESC", "click 8100", "key ENTER", "key ESC",
                    [&] { EXPECT_TRUE(dialog.IsWindowVisible()); }, "click 2"});
  EXPECT_FALSE(zchost::InputExhausted());
  // Read after closing, so the flag has passed from the data page through GatherModel.
  EXPECT_EQ(dialog.model.logScale, 1);
}

}  // namespace
