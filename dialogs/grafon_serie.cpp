#include "dialogs/grafon_serie.h"

#include "resources/resource.h"

IMPLEMENT_DYNAMIC(Grafon_Serie, CTabCtrl)

BEGIN_MESSAGE_MAP(Grafon_Serie, CTabCtrl)
ON_WM_LBUTTONDOWN()
ON_NOTIFY_REFLECT(TCN_SELCHANGE, OnSelChange)
ON_REGISTERED_MESSAGE(WM_UI_EDIT_KILL_FOCUS, CommitRename)
ON_REGISTERED_MESSAGE(WM_UI_EDIT_VK_ESCAPE, CancelRename)
END_MESSAGE_MAP()

namespace {

constexpr UINT kEditorId = 99;
constexpr int kCaptionBufferSize = 256;

}  // namespace

Grafon_Serie::Grafon_Serie() {
  for (auto& page : pages) page = std::make_unique<TabData>();
}

Grafon_Serie::~Grafon_Serie() {
  // Taken out first, so that the notice its destruction may send finds no
  // rename open.
  std::unique_ptr<UI_Edit> open = std::move(editor);
  if (open && open->GetSafeHwnd() != nullptr) open->DestroyWindow();
}

void Grafon_Serie::Initialize() {
  for (int i = 0; i < count; ++i) {
    TabData& page = Page(i);
    page.Create(TabData::IDD, this);
    page.ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
  }
  const char* const captions[kSeriesCount] = {"seria 1", "seria 2", "seria 3"};
  for (int i = 0; i < count; ++i) InsertItem(i, captions[i]);
  LayoutPages();
}

// Needs tab 0 to exist, since its rectangle gives the page origin. With a 300 x 200 client area
// and a tab with left 2 and bottom 22, the page starts at (2, 23) and measures 295 x 174, leaving
// 3 pixels free at the right and bottom.
void Grafon_Serie::LayoutPages() {
  CRect client;
  GetClientRect(&client);
  CRect tab;
  GetItemRect(0, &tab);
  const int width = client.right - tab.left - 3;
  const int height = client.bottom - tab.bottom - 4;
  for (int i = 0; i < count; ++i) {
    Page(i).SetWindowPos(&CWnd::wndTop, tab.left, tab.bottom + 1, width, height,
                         i == 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  }
}

void Grafon_Serie::SetTabCaption(int index, const std::string& text) {
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(text.c_str());
  SetItem(index, &item);
}

// Returns at most 255 characters, or an empty string when the tab cannot be read.
std::string Grafon_Serie::GetTabCaption(int index) const {
  char buffer[kCaptionBufferSize] = {};
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = kCaptionBufferSize;
  if (!GetItem(index, &item)) return {};
  return buffer;
}

// `index` must be the current tab, because committing and cancelling both write to `current`.
void Grafon_Serie::StartRename(int index) {
  CRect rect;
  if (!GetItemRect(index, &rect)) return;
  rect.OffsetRect(0, 2);
  // A rename still open is finished first, keeping its text.
  if (editor) CommitRename(0, 0);
  savedCaption = GetTabCaption(index);
  editor = std::make_unique<UI_Edit>(this, savedCaption);
  if (!editor->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rect, this, kEditorId)) {
    editor.reset();
    return;
  }
  editor->SetFocus();
}

void Grafon_Serie::OnLButtonDown(UINT, CPoint point) {
  TCHITTESTINFO hit;
  hit.pt = point;
  const int index = HitTest(&hit);
  if (index < 0) return;
  if (index == current) {
    StartRename(current);
    return;
  }
  // A rename open on the tab being left keeps its text there.
  if (editor) CommitRename(0, 0);
  // SetCurSel sends no selection-change notice, so the pages are switched here by hand.
  SetCurSel(index);
  Page(current).ShowWindow(SW_HIDE);
  current = index;
  ShowCurrentPage();
}

void Grafon_Serie::OnSelChange(NMHDR*, LRESULT* result) {
  const int focused = GetCurFocus();
  if (focused >= 0 && focused < count && focused != current) {
    Page(current).ShowWindow(SW_HIDE);
    current = focused;
    ShowCurrentPage();
  }
  *result = 0;
}

LRESULT Grafon_Serie::CommitRename(WPARAM, LPARAM) {
  if (editor && editor->GetSafeHwnd() != nullptr) {
    const std::string text = editor->GetWindowText();
    CloseEditor();
    SetTabCaption(current, text);
    RefreshCurrentPage();
  }
  editor.reset();
  return 0;
}

LRESULT Grafon_Serie::CancelRename(WPARAM, LPARAM) {
  if (!editor) return 0;
  CloseEditor();
  SetTabCaption(current, savedCaption);
  RefreshCurrentPage();
  return 0;
}

void Grafon_Serie::CloseEditor() {
  if (!editor) return;
  // The notice that brings us here comes from inside the editor's own
  // handling; the object is deleted only once that handling has returned,
  // when the next rename opens or this control goes.
  std::unique_ptr<UI_Edit> ending = std::move(editor);
  // Losing focus here can re-enter CommitRename; `editor` is already null, so a cancelled text is
  // not committed.
  if (ending->GetSafeHwnd() != nullptr) ending->DestroyWindow();
  retired_ = std::move(ending);
}

void Grafon_Serie::ShowCurrentPage() {
  Page(current).ShowWindow(SW_SHOW);
  Page(current).SetFocus();
}

void Grafon_Serie::RefreshCurrentPage() {
  // A rename ended by a click into the page (a cell of its grid) leaves the
  // focus where the click put it: hiding the page would take it away and
  // end the cell editor that click opened before it had begun.
  TabData& page = Page(current);
  CWnd* focus = CWnd::GetFocus();
  if (focus != nullptr && (focus == &page || page.IsChild(focus))) return;
  page.ShowWindow(SW_HIDE);
  ShowCurrentPage();
}
