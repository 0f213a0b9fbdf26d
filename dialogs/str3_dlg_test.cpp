#include "dialogs/str3_dlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/grafon_dlg.h"
#include "dialogs/page_test_fixture.h"
#include "resources/resource.h"

namespace {

// The main dialog, open modelessly, showing its functions page.
class FunctionsPageTest : public PageTest {
 protected:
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

  Grafon_dlg dialog_;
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

}  // namespace
