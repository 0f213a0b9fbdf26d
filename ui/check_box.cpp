/*
 * Toggles the box from its own reflected click and reports a loss of focus through AttemptNotice,
 * which is handed the owner's window handle and the notified flag.
 */
#include "ui/check_box.h"

#include "ui/notices.h"

BEGIN_MESSAGE_MAP(UI_CheckBox, UI_Button)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
ON_WM_KILLFOCUS()
ON_WM_DESTROY()
END_MESSAGE_MAP()

UI_CheckBox::UI_CheckBox(CWnd* owner) : owner(owner != nullptr ? owner->GetSafeHwnd() : nullptr) {}

BOOL UI_CheckBox::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CButton::Create(text, style, rect, parent, id);
}

BOOL UI_CheckBox::PreTranslateMessage(MSG* msg) {
  return UI_Button::PreTranslateMessage(msg);
}

void UI_CheckBox::OnClicked() {
  // Anything but BST_CHECKED, an indeterminate state included, becomes checked.
  SetCheck(GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
}

void UI_CheckBox::OnKillFocus(CWnd* newWnd) {
  UI_Button::OnKillFocus(newWnd);
  AttemptNotice(owner, notified, WM_UI_Check_KILL);
}

void UI_CheckBox::OnDestroy() {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  UI_Button::OnDestroy();
}
