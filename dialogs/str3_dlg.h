// The functions page "Funkcje" (template 8002) of the chart dialog: the user
// chooses a function kind, enters its parameters, the sampling step, the X
// range and a shift, chooses a target series and inserts the sampled points
// at the top of that series' grid on the data page. The page draws nothing
// and keeps nothing in the chart model; its fields keep the last entries
// while the chart dialog is open. Neither Return nor Escape typed on the page
// reaches the main dialog.
#ifndef RIRUDIR_DIALOGS_STR3_DLG_H_
#define RIRUDIR_DIALOGS_STR3_DLG_H_

#include <array>
#include <string>

#include "cad/types.h"
#include "commands/function_curves.h"
#include "platform/window/zdui.h"

// Where the functions page puts its points: the series of the chart
// dialog's data page. The page knows nothing else of the dialog; the
// dialog hands it one of these and lists its series (ListSeries).
class SeriesTarget {
 public:
  virtual ~SeriesTarget() = default;
  // Series `index` gets `points` at the top of its grid; false when there is
  // no such series.
  virtual bool InsertIntoSeries(int index, const PointList& points) = 0;
};

class Str3_dlg : public CDialog {
  DECLARE_DYNAMIC(Str3_dlg)

 public:
  enum { IDD = 8002 };
  // The function kinds, in the order of the kind combo.
  enum Kind {
    kCircle = 0,
    kPolynomial,
    kSine,
    kCosine,
    kLog10,
    kLinear,
    kPower,
    kExp10,
    kKindCount
  };

  explicit Str3_dlg(CWnd* parent = nullptr);
  ~Str3_dlg() override;

  // The chosen kind: sets the formula texts, the parameter labels and which
  // parameter edits show, then writes every field into the controls. The
  // controls are read first, so that entries typed before the choice stay.
  // "log10(x)" also sets A to 1, the step to 0.01 and a range start below 0
  // to 0.01.
  void SelectFunctionKind();

  // "Wstaw do danych": samples the chosen kind with the fields and inserts
  // the points, moved by the shift, at the top of the grid of the series
  // chosen in the series combo. No kind chosen: nothing. Equal range ends
  // for "Wielomian" and "sin(x)": the range-start edit gets the focus and
  // nothing is inserted. A step that is not positive, one too small for the
  // range, and a range that would give more than kMaxSamples points are
  // refused with a message and insert nothing.
  void InsertIntoData();

  // Samples `kind` with the page's fields into `points` (not yet shifted).
  // Returns the generator's status; kDone with no points for a kind outside
  // the list.
  SampleStatus Sample(int kind, PointList& points) const;

  // The series combo lists `captions` (the data page's tab captions), the
  // first entry selected, and is as tall as in the template plus one
  // selection-field height per entry.
  void ListSeries(const CStringArray& captions);

  CComboBox kindCombo;
  double radius = 0;
  std::string xFormulaText;
  std::string yFormulaText;
  std::array<std::string, 5> paramLabels;
  double paramA = 0, paramB = 0, paramC = 0, paramD = 0;
  double step = 1.0;
  std::string stepLabel;
  std::string formulaText;
  std::array<CEdit, 5> paramEdits;  // 8068, 8072, 8073, 8074, 8075
  double rangeFrom = -10.0;
  double rangeTo = 10.0;
  double shiftX = 0;
  double shiftY = 0;
  CEdit rangeFromEdit;
  CComboBox seriesCombo;
  // Where "Wstaw do danych" inserts; not owned. Nothing is inserted while
  // there is none.
  SeriesTarget* target = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Return and Escape key-downs lose their key code.
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;

  DECLARE_MESSAGE_MAP()

 private:
  int seriesComboHeight_ = 0;  // the series combo's height in the template
};

#endif  // RIRUDIR_DIALOGS_STR3_DLG_H_
