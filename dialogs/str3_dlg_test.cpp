#include "dialogs/str3_dlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <functional>

#include "commands/function_curves.h"
#include "dialogs/grafon_dlg.h"
#include "dialogs/grafon_serie.h"
#include "dialogs/page_test_fixture.h"
#include "dialogs/tab_data.h"
#include "dialogs/tabs_data_dlg.h"
#include "resources/resource.h"

namespace {

// The main dialog, open modelessly, showing its functions page.
class FunctionsPageTest : public PageTest {
 protected:
  // A fatal failure here keeps the test body from running, so the tests use page_ without checking
  // it for null.
  void SetUp() override {
    PageTest::SetUp();
    ASSERT_TRUE(dialog_.Create(IDD_GRAFON));
    dialog_.ShowWindow(SW_SHOW);
    Act({"tab 8000 2"});
    page_ = dynamic_cast<Str3_dlg*>(dialog_.pages[Grafon_dlg::kFunctionsPage].get());
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    dialog_.DestroyWindow();
    PageTest::TearDown();
  }
  // The shown parameter labels "R A B C D" of the visible edits.
  std::string Shown() const {
    const int edits[5] = {IDC_STR3_RADIUS, IDC_STR3_PARAM_A, IDC_STR3_PARAM_B, IDC_STR3_PARAM_C,
                          IDC_STR3_PARAM_D};
    const int labels[5] = {IDC_STR3_RADIUS_LABEL, IDC_STR3_PARAM_A_LABEL, IDC_STR3_PARAM_B_LABEL,
                           IDC_STR3_PARAM_C_LABEL, IDC_STR3_PARAM_D_LABEL};
    std::string out;
    // Each of the five places ends with a space. A visible edit without a label gives "?" and a
    // label left beside a hidden edit gives "hidden:", so either slip breaks the comparison; the
    // sine kind gives an empty R place, A, B and two more empty places.
    for (int i = 0; i < 5; ++i) {
      const bool visible = page_->GetDlgItem(edits[i])->IsWindowVisible();
      const std::string label = page_->GetDlgItemText(labels[i]);
      out += visible ? label : "";
      out += visible && label.empty() ? "?" : "";
      out += !visible && !label.empty() ? "hidden:" + label : "";
      out += " ";
    }
    return out;
  }

  // Types `text` into the edit `id` in place of what it holds.
  void Enter(int id, const std::string& text) {
    Act({"clickat " + std::to_string(id) + " 5 5", "key END", "key SHIFT+HOME", "type " + text});
  }
  TabData& Series(int i) { return dialog_.DataPage()->seriesTabs.Page(i); }
  // Draws the whole chart at 0,0 from the data page and comes back to the
  // functions page; returns the vertices of the longest 3D polyline drawn.
  std::vector<ZcGePoint3d> DrawAndTakeLongestCurve() {
    // Queued before the click, since drawing asks for its insertion point while the click is still
    // being handled.
    Answer({"0,0"});
    Act({"tab 8000 0", "click 8090", "tab 8000 2"});
    std::vector<ZcGePoint3d> longest;
    zchost::ForEachModelSpaceEntity([&](const ZcDbEntity& e) {
      if (const ZcDb3dPolyline* p = ZcDb3dPolyline::cast(&e)) {
        if (p->vertexPositions().size() > longest.size()) longest = p->vertexPositions();
      }
    });
    return longest;
  }

  Grafon_dlg dialog_;
  // Points into dialog_.pages, which owns the page, so it must not be deleted here or used after
  // the dialog is gone.
  Str3_dlg* page_ = nullptr;
};

TEST_F(FunctionsPageTest, EachKindShowsItsFormulaAndParameters) {
  EXPECT_EQ(page_->kindCombo.GetCount(), 8);
  EXPECT_EQ(page_->kindCombo.GetCurSel(), -1);
  EXPECT_EQ(page_->GetDlgItemText(IDC_STR3_INSERT), "Wstaw do danych");
  EXPECT_EQ(page_->GetDlgItemText(IDC_STR3_RANGE_LABEL), "Zakres X");
  EXPECT_EQ(page_->GetDlgItemText(IDC_STR3_SHIFT_LABEL), "Przesunięcie");
  struct Case {
    const char* entry;
    const char* formula;
    const char* x;
    const char* y;
    const char* shown;
  };
  const Case cases[] = {
      {"Okrąg", "X^2 + Y^2 = r^2", "X = x0 = r*cos(alfa)", "Y = y0 = r*sin(alfa)", "R     "},
      {"Wielomian", "f(x)=Ax^3+Bx^2+Cx+D", "", "", " A B C D "},
      {"sin(x)", "f(x)=A*sin(B*Alfa)", "", "", " A B   "},
      {"cos(x)", "f(x)=A*cos(B*Alfa)", "", "", " A B   "},
      {"log10(x)", "f(x)=log10(x)", "", "", "     "},
      {"Ax+B", "f(x)=A*x+B)", "", "", " A B   "},
      {"X^A", "f(x)=X^A", "", "", " A    "},
      {"10^X", "f(x)=10^X", "", "", "     "},
  };
  // One page goes through all kinds in turn, so each choice must also clear what the one before
  // left: after the circle, the polynomial has to hide R.
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(cases[k].entry);
    Act({"select 8067 " + std::to_string(k)});
    EXPECT_EQ(page_->kindCombo.GetLBText(k), cases[k].entry);
    EXPECT_EQ(page_->GetDlgItemText(IDC_STR3_FORMULA), cases[k].formula);
    EXPECT_EQ(page_->GetDlgItemText(IDC_STR3_X_FORMULA), cases[k].x);
    EXPECT_EQ(page_->GetDlgItemText(IDC_STR3_Y_FORMULA), cases[k].y);
    EXPECT_EQ(Shown(), cases[k].shown);
    // The step label survives every rewrite of the fields.
    EXPECT_EQ(page_->GetDlgItemText(IDC_STR3_STEP_LABEL), "Dokładność");
  }
}

TEST_F(FunctionsPageTest, Log10AdjustsStartStepAndA) {
  // The range typed before the choice is what the choice adjusts.
  Act({"clickat 8081 5 5", "key END", "key SHIFT+HOME", "type -3", "select 8067 4"});
  EXPECT_EQ(page_->GetDlgItemText(IDC_STR3_RANGE_FROM), "0.01");
  EXPECT_EQ(page_->GetDlgItemText(IDC_STR3_STEP), "0.01");
  EXPECT_EQ(page_->paramA, 1.0);
  EXPECT_EQ(page_->rangeTo, 10.0);
  // A start that is already positive stays.
  Act({"clickat 8081 5 5", "key END", "key SHIFT+HOME", "type 2", "select 8067 4"});
  EXPECT_EQ(page_->GetDlgItemText(IDC_STR3_RANGE_FROM), "2");
}

TEST_F(FunctionsPageTest, EveryKindGoesIntoSeriesTwoAndIsDrawnAsTheGeneratorSamples) {
  struct Case {
    int kind;
    std::vector<std::pair<int, std::string>> entries;  // edit id, text
    std::function<SampleStatus(PointList&)> generator;
  };
  const Case cases[] = {
      {0, {{IDC_STR3_RADIUS, "5"}, {IDC_STR3_STEP, "10"}},
       [](PointList& p) { return SampleCircle(p, 5, 10); }},
      {1,
       {{IDC_STR3_PARAM_A, "0.1"}, {IDC_STR3_PARAM_B, "-0.5"}, {IDC_STR3_PARAM_C, "2"},
        {IDC_STR3_PARAM_D, "3"}},
       [](PointList& p) { return SampleCubic(p, 0.1, -0.5, 2, 3, -10, 10, 1); }},
      {2, {{IDC_STR3_PARAM_A, "5"}, {IDC_STR3_PARAM_B, "0.5"}, {IDC_STR3_STEP, "0.25"}},
       [](PointList& p) { return SampleSine(p, 5, 0.5, -10, 10, 0.25); }},
      {3, {{IDC_STR3_PARAM_A, "3"}, {IDC_STR3_PARAM_B, "2"}},
       [](PointList& p) { return SampleCosine(p, 3, 2, -10, 10, 1); }},
      {4, {{IDC_STR3_STEP, "0.5"}},
       [](PointList& p) { return SampleLog10(p, 0.01, 10, 0.5); }},
      {5, {{IDC_STR3_PARAM_A, "2"}, {IDC_STR3_PARAM_B, "1"}},
       [](PointList& p) { return SampleLinear(p, 2, 1, -10, 10, 1); }},
      {6, {{IDC_STR3_PARAM_A, "2"}, {IDC_STR3_RANGE_FROM, "0"}},
       [](PointList& p) { return SamplePower(p, 2, 0, 10, 1); }},
      {7, {{IDC_STR3_RANGE_FROM, "0"}, {IDC_STR3_RANGE_TO, "2"}, {IDC_STR3_STEP, "0.1"}},
       [](PointList& p) { return SampleExp10(p, 0, 2, 0.1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    zchost::NewDrawing();
    Act({"select 8067 " + std::to_string(c.kind)});
    // Entries are typed after the choice, because choosing log10 sets the step to 0.01; the typed
    // 0.5 then replaces it, while the start of 0.01 stays as the generator call expects.
    for (const auto& [id, text] : c.entries) Enter(id, text);
    Act({"select 8087 1", "click 8069"});
    PointList expected;
    ASSERT_EQ(c.generator(expected), SampleStatus::kDone);
    ASSERT_GT(expected.length(), 1);
    const PointList inserted = Series(1).points.GetPoints();
    ASSERT_EQ(inserted.length(), expected.length());
    for (int i = 0; i < expected.length(); ++i) {
      EXPECT_NEAR(inserted[i].x, expected[i].x, 1e-9) << i;
      EXPECT_NEAR(inserted[i].y, expected[i].y, 1e-9) << i;
    }
    EXPECT_TRUE(Series(0).points.GetPoints().isEmpty());
    // Drawn: the curve has every sample, moved as one.
    const std::vector<ZcGePoint3d> curve = DrawAndTakeLongestCurve();
    ASSERT_EQ(static_cast<int>(curve.size()), expected.length());
    // The drawing may place the curve elsewhere, so distances from the first vertex are compared:
    // x values -10 and -9 must lie 1 apart wherever the curve starts. This also holds the scale at
    // one to one.
    for (int i = 1; i < expected.length(); ++i) {
      EXPECT_NEAR(curve[i].x - curve[0].x, inserted[i].x - inserted[0].x, 1e-9) << i;
      EXPECT_NEAR(curve[i].y - curve[0].y, inserted[i].y - inserted[0].y, 1e-9) << i;
    }
    // Inserted points stack on those already there, so a leftover kind would spoil the next count.
    Series(1).ClearData();
    // The next kind starts from the defaults of the range and step.
    Enter(IDC_STR3_RANGE_FROM, "-10");
    Enter(IDC_STR3_RANGE_TO, "10");
    Enter(IDC_STR3_STEP, "1");
  }
}

TEST_F(FunctionsPageTest, Log10FromMinusTenInsertsFromOneHundredthUpToTen) {
  // The untouched default start of -10 becomes 0.01 by the choice itself, and log10(0.01) is -2.
  Act({"select 8067 4", "click 8069"});
  const PointList points = Series(0).points.GetPoints();
  PointList expected;
  SampleLog10(expected, 0.01, 10, 0.01);
  ASSERT_EQ(points.length(), expected.length());
  EXPECT_NEAR(points[0].x, 0.01, 1e-12);
  EXPECT_NEAR(points[0].y, -2, 1e-12);
  // The range end is not sampled; the last x is held between 9.98 and 10, which leaves room for
  // rounding over the steps.
  EXPECT_LT(points[points.length() - 1].x, 10.0);
  EXPECT_GT(points[points.length() - 1].x, 9.98);
}

TEST_F(FunctionsPageTest, SecondInsertStacksAboveTheFirst) {
  Act({"select 8067 5"});
  Enter(IDC_STR3_PARAM_A, "1");
  Enter(IDC_STR3_RANGE_FROM, "0");
  Enter(IDC_STR3_RANGE_TO, "3");
  Act({"click 8069"});
  Enter(IDC_STR3_RANGE_FROM, "100");
  Enter(IDC_STR3_RANGE_TO, "102");
  Act({"click 8069"});
  const PointList points = Series(0).points.GetPoints();
  ASSERT_EQ(points.length(), 5);
  // With step 1 and the end left out, 0 to 3 gives three points and 100 to 102 gives two, the
  // later block on top.
  const double xs[] = {100, 101, 0, 1, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(points[i].x, xs[i]) << i;
  // The new-row row stays last, with the descriptions empty.
  EXPECT_EQ(Series(0).points.GetItemCount(), 6);
}

// Numbers typed with a decimal comma, as in the settings tree (regression:
// "Wpisz liczbę." for "0,4", again on every page switch).
TEST_F(FunctionsPageTest, NumbersTakeADecimalComma) {
  Act({"select 8067 5"});
  Enter(IDC_STR3_PARAM_A, "0,5");
  Enter(IDC_STR3_PARAM_B, "1,25");
  Enter(IDC_STR3_RANGE_FROM, "0");
  Enter(IDC_STR3_RANGE_TO, "1");
  Enter(IDC_STR3_STEP, "0,5");
  Act({"click 8069", "tab 8000 0", "tab 8000 2"});
  EXPECT_EQ(shown_.find("Wpisz liczbę"), std::string::npos) << shown_;
  const PointList points = Series(0).points.GetPoints();
  ASSERT_EQ(points.length(), 2);  // 0 and 0.5: the range ends before its end
  EXPECT_DOUBLE_EQ(points[1].x, 0.5);
  EXPECT_DOUBLE_EQ(points[1].y, 0.5 * 0.5 + 1.25);
}

TEST_F(FunctionsPageTest, ShiftMovesACircleCentre) {
  Act({"select 8067 0"});
  Enter(IDC_STR3_RADIUS, "2");
  Enter(IDC_STR3_STEP, "90");
  Enter(IDC_STR3_SHIFT_X, "5");
  Act({"click 8069"});
  const PointList points = Series(0).points.GetPoints();
  ASSERT_EQ(points.length(), 4);
  // Step 90 on radius 2, shifted by 5, gives x = 7, 5, 3, 5, whose mean 20 / 4 is the centre; the
  // first point lies at angle 0, so its x is 5 + 2.
  double sx = 0, sy = 0;
  for (const ZcGePoint3d& p : points) sx += p.x, sy += p.y;
  EXPECT_NEAR(sx / 4, 5, 1e-9);
  EXPECT_NEAR(sy / 4, 0, 1e-9);
  EXPECT_NEAR(points[0].x, 7, 1e-9);
}

TEST_F(FunctionsPageTest, BadStepsAndTooManyPointsAreRefusedWithAMessage) {
  struct Case {
    int kind;
    const char* step;
    const char* to;
    const char* message;
  };
  const Case cases[] = {
      {5, "0", "10", "musi być liczbą większą od zera"},
      {0, "-5", "10", "musi być liczbą większą od zera"},
      {5, "1e-300", "10", "zbyt mała"},
      {5, "0.000001", "10", "więcej niż 1000000 punktów"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Cleared so that a message from the previous case cannot satisfy this one.
    shown_.clear();
    Act({"select 8067 " + std::to_string(c.kind)});
    Enter(IDC_STR3_STEP, c.step);
    // The 1e-300 case must start at 1: adding so small a step to 1 leaves a double unchanged,
    // whereas from 0 the sum would move. The step 0.000001 over 0 to 10 would need ten million
    // points, past the limit of 1000000.
    Enter(IDC_STR3_RANGE_FROM, c.step[0] == '1' ? "1" : "0");
    Enter(IDC_STR3_RANGE_TO, c.to);
    Answer({"OK"});
    Act({"click 8069"});
    EXPECT_NE(shown_.find(c.message), std::string::npos) << shown_;
    EXPECT_TRUE(Series(0).points.GetPoints().isEmpty());
  }
  // Equal ends for "Wielomian": the range start gets the focus, nothing goes in.
  Act({"select 8067 1"});
  Enter(IDC_STR3_STEP, "1");
  // The range end is still 10 from the last case, so this start makes the ends equal; the valid
  // step leaves that as the reason for refusal.
  Enter(IDC_STR3_RANGE_FROM, "10");
  Act({"click 8069"});
  EXPECT_EQ(CWnd::GetFocus(), page_->GetDlgItem(IDC_STR3_RANGE_FROM));
  EXPECT_TRUE(Series(0).points.GetPoints().isEmpty());
}

TEST_F(FunctionsPageTest, SeriesComboListsTheTabCaptionsWhenThePageIsShown) {
  EXPECT_EQ(page_->seriesCombo.GetCount(), 3);
  EXPECT_EQ(page_->seriesCombo.GetCurSel(), 0);
  EXPECT_EQ(page_->seriesCombo.GetLBText(0), "0");
  // Rename series 1 on the data page: a click on the selected tab.
  Act({"tab 8000 0", "tab 8085 0", "type pomiar", "key ENTER", "tab 8000 2"});
  // Coming back to the functions page lists the captions anew, which is how the new name reaches
  // the combo.
  ASSERT_EQ(page_->seriesCombo.GetCount(), 3);
  EXPECT_EQ(page_->seriesCombo.GetLBText(0), "pomiar");
  EXPECT_EQ(page_->seriesCombo.GetLBText(1), "1");
  // Showing the page again keeps the combo's height.
  CRect before, after;
  page_->seriesCombo.GetWindowRect(&before);
  // Leaving and returning runs ListSeries again; added to the current height instead of the
  // template's, the three entries would make the combo taller.
  Act({"tab 8000 1", "tab 8000 2"});
  page_->seriesCombo.GetWindowRect(&after);
  EXPECT_EQ(after.Height(), before.Height());
}

}  // namespace
