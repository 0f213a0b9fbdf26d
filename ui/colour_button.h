// UI_ColSel_btn: a flat swatch of a colour index of the host's palette; a
// click opens the host's colour dialog on the current colour.
//
// Bound to a template button (no owner) its user reads and sets `colour`
// and no notice is sent. In place (with an owner) it reports a pick with
// WM_UI_ColSel_SelChanged, also when the dialog was cancelled, and a loss
// of focus without a pick since with WM_UI_ColSel_KILL (see notices.h).
//
// Painting never draws a button face: erasing the background fills the
// client area with the colour, and the paint request draws nothing.
#ifndef RIRUDIR_UI_COLOUR_BUTTON_H_
#define RIRUDIR_UI_COLOUR_BUTTON_H_

#include <string>

#include "ui/button.h"

class UI_ColSel_btn : public UI_Button {
 public:
  UI_ColSel_btn() = default;
  explicit UI_ColSel_btn(CWnd* owner);

  using CWnd::Create;
  // The platform button creation.
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL PreTranslateMessage(MSG* msg) override;
  // Owner-drawn buttons draw nothing here: the background is the swatch.
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  // " colour=N" in dumps.
  void AppendDumpState(std::string& out) const override;

  int colour = 1;        // colour index of the host's palette
  HWND owner = nullptr;  // the window to notify, or none
  int notified = 0;      // the once-only flag

 protected:
  void OnClicked();
  void OnKillFocus(CWnd* newWnd);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void FillSwatch(CDC& dc);
};

#endif  // RIRUDIR_UI_COLOUR_BUTTON_H_
