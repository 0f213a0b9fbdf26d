// The data page of the chart dialog (template 8007): the series tab control
// with its three series pages, the logarithmic-scale check box with its
// balloon warning, and the two drawing buttons. "Rysuj pełny grafon" draws
// the whole chart of the dialog at a point the user picks, with the dialog
// hidden meanwhile; "Rysuj przebieg funkcji" draws the current series alone
// at the origin of the current user coordinate system, the dialog staying
// visible. Neither Return nor Escape typed on the page closes the dialog.
#ifndef RIRUDIR_DIALOGS_TABS_DATA_DLG_H_
#define RIRUDIR_DIALOGS_TABS_DATA_DLG_H_

#include <cstdint>
#include <memory>

#include "dialogs/grafon_serie.h"
#include "platform/window/zdui.h"

class TabsData_dlg : public CZdUiDialog {
  DECLARE_DYNAMIC(TabsData_dlg)

 public:
  enum { IDD = 8007 };

  // A page of the main dialog `parent` (its window is created as a child of
  // the main dialog's tab control).
  explicit TabsData_dlg(CWnd* parent = nullptr);
  ~TabsData_dlg() override;

  // Button 8090: gathers the whole dialog into a fresh working model, hands
  // the input to the drawing editor with the dialog hidden, asks for the
  // insertion point and draws the chart there (legend beside it, user
  // origin at the chart's origin, zoomed, regenerated). A refused point
  // draws nothing; a refused grid density question erases what was drawn.
  // The dialog then comes back. A second start while one runs is ignored.
  void DrawWholeChart();
  // Button 8098: the current series (points, descriptions, colour, tab
  // caption; not its layer) drawn alone with its legend row, moved to the
  // origin of the current user coordinate system, then a regeneration.
  void DrawCurrentSeries();
  // Check box 8100: the tool tip is active, and shown, only while the box
  // is checked.
  void ToggleLogScale();

  Grafon_Serie seriesTabs;
  std::unique_ptr<CToolTipCtrl> toolTip;
  bool busy = false;  // true while DrawWholeChart runs
  int logScale = 0;   // check box 8100

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Return and Escape key-downs lose their key code.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Button and check box texts, the series pages, the tool tip.
  BOOL OnInitDialog() override;

  DECLARE_MESSAGE_MAP()

 private:
  // The main dialog: the parent of this page's parent (the main tab control).
  CWnd* MainDialog() const;
};

#endif  // RIRUDIR_DIALOGS_TABS_DATA_DLG_H_
