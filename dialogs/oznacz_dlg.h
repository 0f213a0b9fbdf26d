// The point marking dialog of the command "Oznacz" (template 8006): prefix,
// suffix, start number, numbering switch and number of decimals. Its default
// button starts a marking run: the dialog steps aside, every picked point gets
// a point entity and a text naming it with its coordinates in the current
// user coordinate system, and the dialog comes back when the prompt ends.
#ifndef RIRUDIR_DIALOGS_OZNACZ_DLG_H_
#define RIRUDIR_DIALOGS_OZNACZ_DLG_H_

#include <string>

#include "platform/host/geometry.h"
#include "platform/window/zdui.h"
#include "ui/combo_boxes.h"

class Oznacz_dlg : public CZdUiDialog {
  DECLARE_DYNAMIC(Oznacz_dlg)

 public:
  enum { IDD = 8006 };  // IDD_OZNACZ

  explicit Oznacz_dlg(CWnd* parent = nullptr);
  ~Oznacz_dlg() override;

  std::string prefix;
  std::string suffix;
  int startNumber = 1;
  int autoNumber = 0;
  int precisionIndex = 0;
  UI_Combo_Precision precisionCombo;

  // The marking run of the default button.
  void MarkPoints();

  // The text of one marked point: the name line (prefix, the number when
  // `numbered`, suffix, one blank) and the lines "x = ", "y = ", "z = " with
  // `decimals` decimals. Decimals outside 0..5 count as the nearest of them.
  static std::string MarkText(const std::string& prefix, const std::string& suffix, int number,
                              bool numbered, int decimals, const ZcGePoint3d& ucsPoint);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()
};

#endif  // RIRUDIR_DIALOGS_OZNACZ_DLG_H_
