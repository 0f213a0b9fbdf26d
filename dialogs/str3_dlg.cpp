#include "dialogs/str3_dlg.h"

#include "resources/resource.h"
#include "ui/decimal_exchange.h"

IMPLEMENT_DYNAMIC(Str3_dlg, CDialog)

BEGIN_MESSAGE_MAP(Str3_dlg, CDialog)
ON_BN_CLICKED(IDC_STR3_INSERT, InsertIntoData)
ON_CBN_SELCHANGE(IDC_STR3_KIND, SelectFunctionKind)
END_MESSAGE_MAP()

namespace {

// The parameter edits and their labels, in field order: R, A, B, C, D.
constexpr int kParamEditIds[5] = {IDC_STR3_RADIUS, IDC_STR3_PARAM_A, IDC_STR3_PARAM_B,
                                  IDC_STR3_PARAM_C, IDC_STR3_PARAM_D};
constexpr int kParamLabelIds[5] = {IDC_STR3_RADIUS_LABEL, IDC_STR3_PARAM_A_LABEL,
                                   IDC_STR3_PARAM_B_LABEL, IDC_STR3_PARAM_C_LABEL,
                                   IDC_STR3_PARAM_D_LABEL};
constexpr const char* kParamNames[5] = {"R", "A", "B", "C", "D"};

struct KindText {
  const char* formula;
  const char* xFormula;
  const char* yFormula;
  bool shows[5];  // R, A, B, C, D
};
// Indexed by the kind combo's selection, so the rows follow the Kind enum. The array length
// rejects an extra row at compile time, but a forgotten one would be zero-filled, and its null
// pointers must not reach the std::string assignments in SelectFunctionKind.
constexpr KindText kKindTexts[Str3_dlg::kKindCount] = {
    {"X^2 + Y^2 = r^2", "X = x0 = r*cos(alfa)", "Y = y0 = r*sin(alfa)",
     {true, false, false, false, false}},
    {"f(x)=Ax^3+Bx^2+Cx+D", "", "", {false, true, true, true, true}},
    {"f(x)=A*sin(B*Alfa)", "", "", {false, true, true, false, false}},
    {"f(x)=A*cos(B*Alfa)", "", "", {false, true, true, false, false}},
    {"f(x)=log10(x)", "", "", {false, false, false, false, false}},
    {"f(x)=A*x+B)", "", "", {false, true, true, false, false}},
    {"f(x)=X^A", "", "", {false, true, false, false, false}},
    {"f(x)=10^X", "", "", {false, false, false, false, false}},
};

}  // namespace

Str3_dlg::Str3_dlg(CWnd* parent) : CDialog(IDD, parent) {}

Str3_dlg::~Str3_dlg() = default;

void Str3_dlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_STR3_KIND, kindCombo);
  DDX_Decimal(dx, IDC_STR3_RADIUS, radius);
  DDX_Text(dx, IDC_STR3_X_FORMULA, xFormulaText);
  DDX_Text(dx, IDC_STR3_Y_FORMULA, yFormulaText);
  for (int i = 0; i < 5; ++i) DDX_Text(dx, kParamLabelIds[i], paramLabels[static_cast<size_t>(i)]);
  DDX_Decimal(dx, IDC_STR3_PARAM_A, paramA);
  DDX_Decimal(dx, IDC_STR3_PARAM_B, paramB);
  DDX_Decimal(dx, IDC_STR3_PARAM_C, paramC);
  DDX_Decimal(dx, IDC_STR3_PARAM_D, paramD);
  DDX_Decimal(dx, IDC_STR3_STEP, step);
  DDX_Text(dx, IDC_STR3_STEP_LABEL, stepLabel);
  DDX_Text(dx, IDC_STR3_FORMULA, formulaText);
  for (int i = 0; i < 5; ++i) DDX_Control(dx, kParamEditIds[i], paramEdits[static_cast<size_t>(i)]);
  DDX_Decimal(dx, IDC_STR3_RANGE_FROM, rangeFrom);
  DDX_Decimal(dx, IDC_STR3_RANGE_TO, rangeTo);
  DDX_Decimal(dx, IDC_STR3_SHIFT_X, shiftX);
  DDX_Decimal(dx, IDC_STR3_SHIFT_Y, shiftY);
  DDX_Control(dx, IDC_STR3_RANGE_FROM, rangeFromEdit);
  DDX_Control(dx, IDC_STR3_SERIES, seriesCombo);
}

BOOL Str3_dlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
    // The message is passed on with key code 0 instead of being dropped, so the base class sees
    // neither a confirm nor a cancel key.
    msg->wParam = 0;
  }
  return CDialog::PreTranslateMessage(msg);
}

BOOL Str3_dlg::OnInitDialog() {
  // The base call runs the first exchange, which binds kindCombo to its window, so it must come
  // before the strings are added.
  CDialog::OnInitDialog();
  kindCombo.AddString(LoadResString(IDS_CIRCLE));
  kindCombo.AddString(LoadResString(IDS_POLYNOMIAL));
  for (const char* kind : {"sin(x)", "cos(x)", "log10(x)", "Ax+B", "X^A", "10^X"}) {
    kindCombo.AddString(kind);
  }
  SetDlgItemText(IDC_STR3_INSERT, LoadResString(IDS_INSERT_INTO_DATA));
  SetDlgItemText(IDC_STR3_RANGE_LABEL, LoadResString(IDS_RANGE_X));
  SetDlgItemText(IDC_STR3_SHIFT_LABEL, LoadResString(IDS_SHIFT));
  // The step label is an exchanged field too: kept in it, so that writing
  // the fields back never blanks the label.
  stepLabel = LoadResString(IDS_LABEL_PRECISION);
  SetDlgItemText(IDC_STR3_STEP_LABEL, stepLabel);
  return TRUE;
}

void Str3_dlg::SelectFunctionKind() {
  const int kind = kindCombo.GetCurSel();
  if (kind < 0 || kind >= kKindCount) return;
  UpdateData(TRUE);
  const KindText& text = kKindTexts[kind];
  formulaText = text.formula;
  xFormulaText = text.xFormula;
  yFormulaText = text.yFormula;
  // A hidden edit also gets an empty label: for the sine row the five labels become empty, A, B,
  // empty, empty.
  for (size_t i = 0; i < 5; ++i) {
    paramLabels[i] = text.shows[i] ? kParamNames[i] : "";
    paramEdits[i].ShowWindow(text.shows[i] ? SW_SHOW : SW_HIDE);
  }
  // Negative x has no logarithm, so the default start of -10 becomes 0.01, where the curve is at
  // -2. SampleLog10 takes no A; setting it here changes what a later kind starts from.
  if (kind == kLog10) {
    paramA = 1.0;
    if (rangeFrom < 0) rangeFrom = 0.01;
    step = 0.01;
  }
  UpdateData(FALSE);
}

// The range does not apply to the circle, whose step is an angle: 90 gives four points. For a
// line, the range 0 to 3 with step 1 gives x = 0, 1, 2, the end left out.
SampleStatus Str3_dlg::Sample(int kind, PointList& points) const {
  switch (kind) {
    case kCircle:
      return SampleCircle(points, radius, step);
    case kPolynomial:
      return SampleCubic(points, paramA, paramB, paramC, paramD, rangeFrom, rangeTo, step);
    case kSine:
      return SampleSine(points, paramA, paramB, rangeFrom, rangeTo, step);
    case kCosine:
      return SampleCosine(points, paramA, paramB, rangeFrom, rangeTo, step);
    case kLog10:
      return SampleLog10(points, rangeFrom, rangeTo, step);
    case kLinear:
      return SampleLinear(points, paramA, paramB, rangeFrom, rangeTo, step);
    case kPower:
      return SamplePower(points, paramA, rangeFrom, rangeTo, step);
    case kExp10:
      return SampleExp10(points, rangeFrom, rangeTo, step);
    default:
      return SampleStatus::kDone;
  }
}

void Str3_dlg::InsertIntoData() {
  // A field that is no number stops the exchange with the framework's
  // message; the insertion goes on with what was read.
  UpdateData(TRUE);
  const int kind = kindCombo.GetCurSel();
  if (kind < 0 || kind >= kKindCount) return;
  if ((kind == kPolynomial || kind == kSine) && rangeTo == rangeFrom) {
    rangeFromEdit.SetFocus();
    return;
  }
  PointList points;
  switch (Sample(kind, points)) {
    case SampleStatus::kDone:
      break;
    case SampleStatus::kBadStep:
      AfxMessageBox(LoadResString(IDS_FUNCTION_BAD_STEP), MB_OK | MB_ICONEXCLAMATION);
      return;
    case SampleStatus::kStalled:
      AfxMessageBox(LoadResString(IDS_FUNCTION_STEP_TOO_SMALL), MB_OK | MB_ICONEXCLAMATION);
      return;
    case SampleStatus::kCapped:
      AfxMessageBox(LoadResString(IDS_FUNCTION_TOO_MANY_POINTS), MB_OK | MB_ICONEXCLAMATION);
      return;
  }
  if (points.length() == 0) return;
  for (int i = 0; i < points.length(); ++i) {
    ZcGePoint3d& p = points[i];
    p.x += shiftX;
    p.y += shiftY;
  }
  if (target != nullptr) target->InsertIntoSeries(seriesCombo.GetCurSel(), points);
}

void Str3_dlg::ListSeries(const CStringArray& captions) {
  seriesCombo.ResetContent();
  for (int i = 0; i < captions.GetSize(); ++i) seriesCombo.AddString(captions[i]);
  CRect rect;
  seriesCombo.GetWindowRect(&rect);
  // GetWindowRect gives screen coordinates, while MoveWindow places a child window in its parent's
  // client coordinates.
  ScreenToClient(&rect);
  // The height grows from the template's, so that showing the page again and
  // again does not make the combo ever taller.
  if (seriesComboHeight_ == 0) seriesComboHeight_ = rect.Height();
  seriesCombo.MoveWindow(rect.left, rect.top, rect.Width(),
                         seriesComboHeight_ + seriesCombo.GetItemHeight(-1) * captions.GetSize());
  seriesCombo.SetCurSel(0);
  UpdateData(FALSE);
}
