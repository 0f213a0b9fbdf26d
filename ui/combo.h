// UI_Combo: the in-place choice editor of the tree (a drop-down in which the
// user may type, or a list-only one). It reports to its owner with
// WM_UI_COMBO_KILL_FOCUS (Enter, Tab) or WM_UI_COMBO_VK_ESCAPE (Escape), at
// most one notice in its life (see notices.h). It does not take the focus
// when it opens, and losing the focus sends nothing: its owner commits it
// when the next editor opens.
#ifndef RIRUDIR_UI_COMBO_H_
#define RIRUDIR_UI_COMBO_H_

#include <string>

#include "platform/window/zdui.h"

class UI_Combo : public CComboBox {
 public:
  // `owner` is the window to notify; nullptr makes the parent the owner
  // when the window is created.
  UI_Combo(CWnd* owner, const std::string& initialText);

  using CWnd::Create;
  // Creates the platform combo box, takes owner and font, then shows
  // `initialText`. False when the platform creation fails.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // Adds the texts of `list` in order (nothing for a null list) and makes the
  // window taller by one selection-field height per text, for at most 10
  // texts; its position stays.
  void FillChoices(const CStringArray* list);

  // Key-downs: Enter and Tab send the commit notice, Escape the cancel one;
  // all three are swallowed.
  BOOL PreTranslateMessage(MSG* msg) override;

  HWND owner = nullptr;  // the window to notify, or none
  int notified = 0;      // the once-only flag
  std::string initialText;

 protected:
  void OnChar(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()
};

#endif  // RIRUDIR_UI_COMBO_H_
