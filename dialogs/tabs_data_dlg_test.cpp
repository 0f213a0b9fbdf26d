#include "dialogs/tabs_data_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cad/input.h"
#include "cad/view.h"
#include "dialogs/chart_dialog_test.h"

namespace {

using TabsDataTest = ChartDialogTest;

// Reads the captions from the live tab control, so it has to be called from a step while the
// dialog runs.
std::vector<std::string> Captions(Grafon_dlg& dialog) {
  std::vector<std::string> out;
  Grafon_Serie& tabs = dialog.DataPage()->seriesTabs;
  for (int i = 0; i < tabs.count; ++i) out.push_back(tabs.GetTabCaption(i));
  return out;
}

TEST_F(TabsDataTest, TabsShowTheSeriesNamesAndRenameInPlace) {
  using V = std::vector<std::string>;
  // The case table is built before a dialog exists. Its keyboard step captures this pointer by
  // reference and follows it only when run, after the loop has set it.
  Grafon_dlg* dialogRef = nullptr;
  struct Case {
    const char* name;
    std::vector<Step> rename;  // starts on tab 0 selected, its editor closed
    V captions;
    int current;
  };
  // Clicking the tab that is already selected opens the rename editor, clicking another one
  // switches. Typing "Pomiar" over "0" gives "Pomiar" and not "0Pomiar", so the editor must open
  // with its text selected; for the same reason a single DELETE empties it.
  const Case cases[] = {
      {"Return keeps the text", {"tab 8085 0", "type Pomiar", "key ENTER"}, {"Pomiar", "1", "2"}, 0},
      {"an empty text is kept", {"tab 8085 0", "key DELETE", "key ENTER"}, {"", "1", "2"}, 0},
      {"Escape restores the caption",
       {"tab 8085 0", "type Pomiar", "key ESC"},
       {"0", "1", "2"},
       0},
      {"a click elsewhere keeps the text",
       {"tab 8085 0", "type Nowa", "click 8047"},
       {"Nowa", "1", "2"},
       0},
      {"another tab switches without renaming",
       {"tab 8085 2"},
       {"0", "1", "2"},
       2},
      {"the keyboard moves between tabs",
       {[&] { dialogRef->DataPage()->seriesTabs.SetFocus(); }, "key RIGHT"},
       {"0", "1", "2"},
       1},
      {"another tab during a rename keeps the text on its own tab",
       {"tab 8085 0", "type Nowa", "tab 8085 1"},
       {"Nowa", "1", "2"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Grafon_dlg dialog;
    dialogRef = &dialog;
    // The first step fixes the starting state, so that a wrong result after the rename cannot stem
    // from the start.
    std::vector<Step> steps = {[&] {
      EXPECT_EQ(Captions(dialog), (V{"0", "1", "2"}));
      EXPECT_EQ(dialog.DataPage()->seriesTabs.editor, nullptr);
    }};
    for (const Step& s : c.rename) steps.push_back(s);
    steps.push_back([&] {
      Grafon_Serie& tabs = dialog.DataPage()->seriesTabs;
      EXPECT_EQ(Captions(dialog), c.captions);
      EXPECT_EQ(tabs.current, c.current);
      EXPECT_EQ(tabs.editor, nullptr);
      // Exactly the current tab's page may be visible; comparing with FALSE turns the window's
      // BOOL into a bool for the comparison.
      for (int i = 0; i < tabs.count; ++i) {
        EXPECT_EQ(tabs.Page(i).IsWindowVisible() != FALSE, i == c.current) << i;
      }
    });
    steps.push_back("click 2");
    RunSteps(dialog, steps);
    EXPECT_FALSE(zchost::InputExhausted());
    // The caption also has to arrive in the model as the series name, the empty one included.
    EXPECT_EQ(dialog.model.seriesNames[0], c.captions[0]);
    zchost::ResetInputExhausted();
  }
}

TEST_F(TabsDataTest, RenameEditorOpensOverTheSelectedTab) {
  Grafon_dlg dialog;
  RunSteps(dialog, {"tab 8085 0",
                    [&] {
                      Grafon_Serie& tabs = dialog.DataPage()->seriesTabs;
                      ASSERT_NE(tabs.editor, nullptr);
                      EXPECT_EQ(tabs.editor->GetDlgCtrlID(), 99);
                      EXPECT_EQ(tabs.editor->GetWindowText(), "0");
                      // The caption from before the rename is kept beside the editor, so that
                      // Escape has something to restore.
                      EXPECT_EQ(tabs.savedCaption, "0");
                      EXPECT_EQ(CWnd::GetFocus(), tabs.editor.get());
                    },
                    "key ESC", "click 2"});
}

TEST_F(TabsDataTest, ToolTipWarnsOnlyWhileTheLogScaleBoxIsChecked) {
  Grafon_dlg dialog;
  // A function instead of a stored pointer, because the tool tip is created only when the page
  // initialises, after this line.
  auto tip = [&dialog] { return dialog.DataPage()->toolTip.get(); };
  const std::string warning = LoadResString(IDS_LOG_SCALE_WARNING);
  std::vector<std::string> shown;
  // Records the state at the moment of each step; the two clicks on the box between the hovers
  // take it to checked and back to unchecked.
  auto record = [&] { shown.push_back(tip()->IsActive() ? tip()->GetShownText() : "inactive"); };
  RunSteps(dialog, {"hover 8100", record, "click 8100", "hover 8100", record, "click 8100",
                    "hover 8100", record, "click 2"});
  // Active after the initialisation, whatever the box; then with the box.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], warning);
  EXPECT_EQ(shown[1], warning);
  EXPECT_EQ(shown[2], "inactive");
  EXPECT_EQ(dialog.model.logScale, 0);
  EXPECT_NE(warning.find("skali logarytmicznej"), std::string::npos);
}

// A small series in page 0: the chart draws without a density question.
void FillSeries(Grafon_dlg& dialog) {
  // The points span 40 in x; the density case below divides this by a unit of 0.1 and so gets 400
  // intervals.
  dialog.model.seriesPoints[0] = PointList{{0, 0, 0}, {20, 10, 0}, {40, 5, 0}};
}

// The vertices of every 3D polyline of the drawing, in plan (z dropped).
std::vector<std::vector<ZcGePoint2d>> PlanCurves() {
  std::vector<std::vector<ZcGePoint2d>> curves;
  zchost::ForEachModelSpaceEntity([&](const ZcDbEntity& e) {
    const auto* p = ZcDb3dPolyline::cast(&e);
    if (p == nullptr) return;
    std::vector<ZcGePoint2d> plan;
    std::unique_ptr<ZcDbObjectIterator> it(p->vertexIterator());
    for (; !it->done(); it->step()) {
      ZcDbEntity* v = nullptr;
      // A vertex that does not open is left out and needs no close(), unlike the ones read below.
      if (zcdbOpenZcDbEntity(v, it->objectId(), ZcDb::kForRead) != Zcad::eOk) continue;
      const ZcGePoint3d at = ZcDb3dPolylineVertex::cast(v)->position();
      plan.emplace_back(at.x, at.y);
      v->close();
    }
    curves.push_back(plan);
  });
  return curves;
}

TEST_F(TabsDataTest, WholeChartAtThePickedPointAndTheSeriesOnIt) {
  Grafon_dlg dialog;
  FillSeries(dialog);
  std::size_t afterChart = 0;
  ZcGePoint3d chartMin, userOrigin;
  // The chart is measured before the first "click 8098", since the series drawn later would enter
  // both the entity count and the extents.
  RunSteps(dialog, {"click 8090", "100,50",
                    [&] {
                      afterChart = EntityCount();
                      EntityIdList all;
                      for (const ZcDbObjectId& id : zchost::ModelSpaceEntities()) all.append(id);
                      chartMin = EntityListExtents(all).minPoint();
                      userOrigin = UcsToWcs(ZcGePoint3d::kOrigin);
                      EXPECT_FALSE(dialog.DataPage()->busy);
                      EXPECT_TRUE(dialog.IsWindowVisible());
                    },
                    "click 8098", "click 8098", "click 2"});
  ASSERT_GT(afterChart, 5u);
  // The chart's extents begin at the picked point.
  EXPECT_NEAR(chartMin.x, 100, 1e-9);
  EXPECT_NEAR(chartMin.y, 50, 1e-9);
  // Each series drawing adds the curve, its legend line and text, moved to
  // the user origin, where the chart's origin went: both lie on the chart's
  // curve (in plan: the origin is set by x and y).
  EXPECT_EQ(EntityCount(), afterChart + 6);
  const auto curves = PlanCurves();
  ASSERT_FALSE(curves.empty());
  // The chart was drawn first, so its curve is the first one met in model space.
  const std::vector<ZcGePoint2d> chartCurve = curves.front();
  ASSERT_EQ(chartCurve.size(), 3u);
  // The first two points lie 20 apart in x in the model too, so the curve was moved but not
  // stretched.
  EXPECT_EQ(chartCurve[1].x - chartCurve[0].x, 20);
  EXPECT_NEAR(chartCurve[0].x, userOrigin.x, 1e-9);
  EXPECT_NEAR(chartCurve[0].y, userOrigin.y, 1e-9);
  // The chart's own curve and the two series drawn over it. Legend lines are 3D polylines as well,
  // but with other vertices, so they are not counted. The comparison is exact, hence the copies
  // must coincide to the last bit.
  EXPECT_EQ(std::count(curves.begin(), curves.end(), chartCurve), 3);
}

// Enter commits a cell typed after the selected series tab was clicked
// again (its rename opened and was ended by the click into the grid), and
// the chart drawn has the new value (regression: the cell editor lost its
// one notice while the rename closed, so Enter did nothing).
TEST_F(TabsDataTest, EnterCommitsACellTypedAfterARenameOpened) {
  Grafon_dlg dialog;
  FillSeries(dialog);
  RunSteps(dialog, {"tab 8085 0", "cell 8004 2 2", "type 610", "key ENTER",
                    [&] {
                      UI_PtsList& grid = dialog.DataPage()->seriesTabs.Page(0).points;
                      EXPECT_EQ(grid.GetItemText(2, 2), "610");
                    },
                    "click 8090", "0,0", "click 2"});
  const auto curves = PlanCurves();
  ASSERT_FALSE(curves.empty());
  ASSERT_EQ(curves.front().size(), 3u);
  EXPECT_EQ(curves.front()[2].y - curves.front()[0].y, 610);
}

TEST_F(TabsDataTest, RefusedPointOrDensityLeavesTheDialogAndTheDrawingAsTheyWere) {
  struct Case {
    const char* name;
    double mainUnitX;
    std::vector<Step> answer;
  };
  // In the second case "0,0" answers the point prompt and "click 2" then cancels the density
  // question, so drawing had already begun and has to be undone. In the first case nothing is
  // drawn at all.
  const Case cases[] = {
      {"point refused", 10, {"ESC"}},
      // 0.1 gives 400 X intervals: the question is cancelled.
      {"density refused", 0.1, {"0,0", "click 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with an empty drawing, so that an entity count of 0 proves that nothing was
    // left behind.
    zchost::NewDrawing();
    Grafon_dlg dialog;
    FillSeries(dialog);
    dialog.model.mainUnitX = c.mainUnitX;
    std::vector<Step> steps = {"click 8090"};
    for (const Step& s : c.answer) steps.push_back(s);
    steps.push_back([&] {
      EXPECT_EQ(EntityCount(), 0u);
      EXPECT_TRUE(dialog.IsWindowVisible());
      EXPECT_FALSE(dialog.DataPage()->busy);
      // The page still holds its three points after the refusal, so the user can try again at
      // once.
      EXPECT_EQ(dialog.DataPage()->seriesTabs.Page(0).points.GetPoints().length(), 3);
    });
    steps.push_back("click 2");
    RunSteps(dialog, steps);
    EXPECT_FALSE(zchost::InputExhausted());
    // The refused density must not alter the unit that raised the question.
    EXPECT_EQ(dialog.model.mainUnitX, c.mainUnitX);
    zchost::ResetInputExhausted();
  }
}

// A chart of no data: said, no point asked for, nothing drawn and the user
// system where it was (regression: "Invalid window." from the zoom and a
// moved user origin).
TEST_F(TabsDataTest, DrawingNoDataSaysSoAndChangesNothing) {
  Grafon_dlg dialog;
  RunSteps(dialog, {"click 8090",
                    [&] {
                      EXPECT_TRUE(dialog.IsWindowVisible());
                      EXPECT_FALSE(dialog.DataPage()->busy);
                    },
                    "click 2"});
  EXPECT_FALSE(zchost::InputExhausted());
  EXPECT_NE(shown_.find("Brak danych do narysowania."), std::string::npos) << shown_;
  EXPECT_EQ(shown_.find("Wskaż punkt wstawienia"), std::string::npos) << shown_;
  EXPECT_EQ(shown_.find("Invalid window"), std::string::npos) << shown_;
  EXPECT_EQ(EntityCount(), 0u);
  EXPECT_EQ(UcsToWcs(ZcGePoint3d::kOrigin), ZcGePoint3d::kOrigin);
}

TEST_F(TabsDataTest, SecondStartWhileThePointPromptWaitsIsIgnored) {
  Grafon_dlg dialog;
  FillSeries(dialog);
  RunSteps(dialog, {"click 8090",
                    [&] {
                      // The prompt waits: the button's handler runs again.
                      TabsData_dlg& page = *dialog.DataPage();
                      EXPECT_TRUE(page.busy);
                      // SendMessage returns only after the handler has run, so the second start
                      // happens entirely within the first one's prompt and must give up at the
                      // busy flag.
                      page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TABS_DRAW_ALL, BN_CLICKED),
                                       reinterpret_cast<LPARAM>(page.GetDlgItem(IDC_TABS_DRAW_ALL)
                                                                    ->GetSafeHwnd()));
                    },
                    "0,0", "click 2"});
  // One prompt, one chart.
  const std::string prompt = "Wskaż punkt wstawienia";
  const std::size_t first = shown_.find(prompt);
  ASSERT_NE(first, std::string::npos) << shown_;
  // A second start that got through would have printed the prompt again.
  EXPECT_EQ(shown_.find(prompt, first + 1), std::string::npos) << shown_;
  int curves = 0;
  zchost::ForEachModelSpaceEntity([&](const ZcDbEntity& e) {
    if (ZcDb3dPolyline::cast(&e) != nullptr) ++curves;
  });
  EXPECT_EQ(curves, 2);  // the series and its legend line
}

}  // namespace
