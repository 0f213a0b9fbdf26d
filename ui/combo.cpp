/*
 * Ends the edit from the keyboard: Enter and Tab commit, Escape cancels, each through
 * AttemptNotice with the shared notified flag. PreTranslateMessage catches the keys as key-downs,
 * and OnChar answers the same keys when they arrive as characters.
 */
#include "ui/combo.h"

#include <algorithm>

#include "ui/notices.h"

BEGIN_MESSAGE_MAP(UI_Combo, CComboBox)
ON_WM_CHAR()
END_MESSAGE_MAP()

UI_Combo::UI_Combo(CWnd* owner, const std::string& initialText)
    : owner(owner != nullptr ? owner->GetSafeHwnd() : nullptr), initialText(initialText) {}

BOOL UI_Combo::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!CComboBox::Create(style, rect, parent, id)) return FALSE;
  TakeOwnerAndFont(*this, owner);
  SetWindowText(initialText);
  return TRUE;
}

void UI_Combo::FillChoices(const CStringArray* list) {
  if (list == nullptr) return;
  for (int i = 0; i < list->GetSize(); ++i) AddString((*list)[i]);
  // With a field height of 16, 3 texts add 48 pixels and 25 texts add 160. The height is added to
  // the current one, so a second call makes the window taller again.
  const int shown = std::min(list->GetSize(), 10);
  CRect r;
  GetWindowRect(&r);
  SetWindowPos(nullptr, 0, 0, r.Width(), r.Height() + shown * GetItemHeight(-1),
               SWP_NOMOVE | SWP_NOZORDER);
}

BOOL UI_Combo::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case VK_RETURN:
      case VK_TAB:
        AttemptNotice(owner, notified, WM_UI_COMBO_KILL_FOCUS);
        return TRUE;
      case VK_ESCAPE:
        AttemptNotice(owner, notified, WM_UI_COMBO_VK_ESCAPE);
        return TRUE;
      default:
        break;
    }
  }
  return CComboBox::PreTranslateMessage(msg);
}

void UI_Combo::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (owner != nullptr) {
    // The key codes of Escape, Enter and Tab equal their character codes (27, 13, 9), so they
    // compare directly with ch. Without an owner all characters go to the base class.
    if (ch == VK_ESCAPE) {
      AttemptNotice(owner, notified, WM_UI_COMBO_VK_ESCAPE);
      return;
    }
    if (ch == VK_RETURN) {
      AttemptNotice(owner, notified, WM_UI_COMBO_KILL_FOCUS);
      return;
    }
    if (ch == VK_TAB) {
      // The owner may end the editor in answer; then nothing is left to handle.
      HWND self = m_hWnd;
      AttemptNotice(owner, notified, WM_UI_COMBO_KILL_FOCUS);
      if (!::IsWindow(self)) return;
    }
  }
  CComboBox::OnChar(ch, repeat, flags);
}
