// UI_CheckBox: the tree's in-place check box. A click toggles it (the window
// is a plain check box that does not toggle by itself); losing the focus
// sends WM_UI_Check_KILL to its owner, at most one notice in its life (see
// notices.h). A box that never had the focus sends nothing; its owner
// commits it.
#ifndef RIRUDIR_UI_CHECK_BOX_H_
#define RIRUDIR_UI_CHECK_BOX_H_

#include "ui/button.h"

class UI_CheckBox : public UI_Button {
 public:
  explicit UI_CheckBox(CWnd* owner);

  using CWnd::Create;
  // The platform button creation.
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL PreTranslateMessage(MSG* msg) override;

  HWND owner = nullptr;  // the window to notify, or none
  int notified = 0;      // the once-only flag

 protected:
  void OnClicked();
  void OnKillFocus(CWnd* newWnd);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

#endif  // RIRUDIR_UI_CHECK_BOX_H_
