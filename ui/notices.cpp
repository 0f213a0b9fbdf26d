/*
 * Registers the notice numbers shared by the in-place editors and their owners, and holds the two
 * steps the editors have in common: finding an owner and font, then reporting to that owner at
 * most once.
 */
#include "ui/notices.h"

// Defined in one file so that the module registers them in this order as it
// loads.
const UINT WM_UI_Check_KILL = RegisterWindowMessageA("WM_UI_Check_KILL");
const UINT WM_UI_ColSel_KILL = RegisterWindowMessageA("WM_UI_ColSel_KILL");
const UINT WM_UI_ColSel_SelChanged = RegisterWindowMessageA("WM_UI_ColSel_SelChanged");
const UINT WM_UI_COMBO_KILL_FOCUS = RegisterWindowMessageA("WM_UI_COMBO_KILL_FOCUS");
const UINT WM_UI_COMBO_VK_ESCAPE = RegisterWindowMessageA("WM_UI_COMBO_VK_ESCAPE");
const UINT WM_UI_EDIT_KILL_FOCUS = RegisterWindowMessageA("WM_UI_EDIT_KILL_FOCUS");
const UINT WM_UI_EDIT_VK_ESCAPE = RegisterWindowMessageA("WM_UI_EDIT_VK_ESCAPE");

bool AttemptNotice(HWND owner, int& notified, UINT message) {
  const bool wasClear = notified == 0;
  // Set before the send, because SendMessage returns only after the owner has handled the notice:
  // an event raised meanwhile finds the flag set and sends nothing.
  notified = 1;
  if (!wasClear || !::IsWindow(owner)) return false;
  ::SendMessage(owner, message, 0, 0);
  return true;
}

void TakeOwnerAndFont(CWnd& editor, HWND& owner) {
  if (owner == nullptr) {
    CWnd* parent = editor.GetParent();
    owner = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
  }
  if (!::IsWindow(owner)) {
    owner = nullptr;
    return;
  }
  editor.SetFont(CWnd::FromHandle(owner)->GetFont(), TRUE);
  editor.RedrawWindow();
}
