#include "ui/colour_button.h"

#include "cad/symbol_tables.h"
#include "ui/notices.h"

BEGIN_MESSAGE_MAP(UI_ColSel_btn, UI_Button)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
ON_WM_KILLFOCUS()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

UI_ColSel_btn::UI_ColSel_btn(CWnd* owner)
    : owner(owner != nullptr ? owner->GetSafeHwnd() : nullptr) {}

BOOL UI_ColSel_btn::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CButton::Create(text, style, rect, parent, id);
}

BOOL UI_ColSel_btn::PreTranslateMessage(MSG* msg) {
  return UI_Button::PreTranslateMessage(msg);
}

void UI_ColSel_btn::DrawItem(LPDRAWITEMSTRUCT) {}

void UI_ColSel_btn::AppendDumpState(std::string& out) const {
  out += " colour=" + std::to_string(colour);
}

void UI_ColSel_btn::OnClicked() {
  // The flag is held while the dialog is open, so that a loss of focus it
  // causes sends no notice; the pick's own notice follows.
  notified = 1;
  colour = PickColorIndex(colour);
  notified = 0;
  // The owner may destroy this window in answer to the notice, so the handle is kept in a local
  // and tested before anything is painted.
  HWND self = m_hWnd;
  AttemptNotice(owner, notified, WM_UI_ColSel_SelChanged);
  if (!::IsWindow(self)) return;
  CClientDC dc(this);
  FillSwatch(dc);
}

void UI_ColSel_btn::OnKillFocus(CWnd* newWnd) {
  UI_Button::OnKillFocus(newWnd);
  AttemptNotice(owner, notified, WM_UI_ColSel_KILL);
}

// Constructing the CPaintDC validates the update region; without it WM_PAINT would keep coming.
void UI_ColSel_btn::OnPaint() {
  CPaintDC dc(this);
}

BOOL UI_ColSel_btn::OnEraseBkgnd(CDC* dc) {
  if (dc != nullptr) {
    FillSwatch(*dc);
  } else {
    CClientDC own(this);
    FillSwatch(own);
  }
  // TRUE says the background is done, so no default erase follows.
  return TRUE;
}

void UI_ColSel_btn::OnDestroy() {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  UI_Button::OnDestroy();
}

void UI_ColSel_btn::FillSwatch(CDC& dc) {
  CRect r;
  GetClientRect(&r);
  const COLORREF fill = static_cast<COLORREF>(ColorIndexToRgb(colour));
  dc.FillSolidRect(&r, fill);
  // A white swatch (ByBlock, colour 7) on the white tree would not show
  // that it is there: a thin grey frame outlines it.
  if (fill == RGB(255, 255, 255)) {
    CBrush frame(RGB(128, 128, 128));
    dc.FrameRect(&r, &frame);
  }
}
