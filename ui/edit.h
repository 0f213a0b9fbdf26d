// UI_Edit: the in-place text editor of the grid, the tree and the series
// tabs. Its owner creates the window (CEdit::Create) with the rectangle and
// style it needs; the editor then shows its initial text selected, takes the
// focus and captures the mouse, and reports to its owner with
// WM_UI_EDIT_KILL_FOCUS (Enter, loss of focus) or WM_UI_EDIT_VK_ESCAPE
// (Escape), at most one notice in its life (see notices.h).
#ifndef RIRUDIR_UI_EDIT_H_
#define RIRUDIR_UI_EDIT_H_

#include <string>

#include "platform/window/zdui.h"

class UI_Edit : public CEdit {
 public:
  // `owner` is the window to notify; nullptr makes the parent the owner
  // when the window is created.
  UI_Edit(CWnd* owner, const std::string& initialText);

  // Key-downs: Enter sends the commit notice and Escape the cancel notice,
  // both swallowed; Delete goes straight to the edit (it deletes text) and is
  // swallowed, so that no parent's filter sees it.
  BOOL PreTranslateMessage(MSG* msg) override;

  HWND owner = nullptr;  // the window to notify, or none
  std::string initialText;
  int notified = 0;  // the once-only flag

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnKillFocus(CWnd* newWnd);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

#endif  // RIRUDIR_UI_EDIT_H_
