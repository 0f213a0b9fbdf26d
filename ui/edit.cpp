/*
 * Reports the end of editing to the owner: Enter, Escape and loss of focus all go through
 * AttemptNotice with the same flag, so the first one wins.
 */
#include "ui/edit.h"

#include "ui/notices.h"

BEGIN_MESSAGE_MAP(UI_Edit, CEdit)
ON_WM_CREATE()
ON_WM_KILLFOCUS()
ON_WM_DESTROY()
END_MESSAGE_MAP()

UI_Edit::UI_Edit(CWnd* owner, const std::string& initialText)
    : owner(owner != nullptr ? owner->GetSafeHwnd() : nullptr), initialText(initialText) {}

int UI_Edit::OnCreate(LPCREATESTRUCT cs) {
  if (CEdit::OnCreate(cs) == -1) return -1;
  TakeOwnerAndFont(*this, owner);
  SetWindowText(initialText);
  // The text must be set before this, as 0 to -1 selects what is there now.
  SetSel(0, -1);
  SetFocus();
  SetCapture();
  return 0;
}

BOOL UI_Edit::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case VK_RETURN:
        AttemptNotice(owner, notified, WM_UI_EDIT_KILL_FOCUS);
        return TRUE;
      case VK_ESCAPE:
        AttemptNotice(owner, notified, WM_UI_EDIT_VK_ESCAPE);
        return TRUE;
      case VK_DELETE:
        SendMessage(msg->message, msg->wParam, msg->lParam);
        return TRUE;
      default:
        break;
    }
  }
  return CEdit::PreTranslateMessage(msg);
}

void UI_Edit::OnKillFocus(CWnd* newWnd) {
  CEdit::OnKillFocus(newWnd);
  // Destroying a focused editor also comes through here, so an owner that ends it first still gets
  // the commit notice.
  AttemptNotice(owner, notified, WM_UI_EDIT_KILL_FOCUS);
}

void UI_Edit::OnDestroy() {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  CEdit::OnDestroy();
}
