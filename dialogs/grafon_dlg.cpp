#include "dialogs/grafon_dlg.h"

#include "dialogs/grafon_prop_dlg.h"
#include "dialogs/str3_dlg.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(UIGrafon_Tab, CTabCtrl)

UIGrafon_Tab::~UIGrafon_Tab() = default;

BEGIN_MESSAGE_MAP(UIGrafon_Tab, CTabCtrl)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(Grafon_dlg, CZdUiDialog)

BEGIN_MESSAGE_MAP(Grafon_dlg, CZdUiDialog)
ON_BN_CLICKED(IDOK, IgnoreButton)
ON_BN_CLICKED(IDCANCEL, CloseDialog)
ON_BN_CLICKED(3, IgnoreButton)
ON_NOTIFY(TCN_SELCHANGE, IDC_GRAFON_TAB, SwitchPage)
END_MESSAGE_MAP()

namespace {

// The tab captions, in tab order.
constexpr unsigned kTabCaptions[Grafon_dlg::kPageCount] = {7044, 7045, 7046};

}  // namespace

Grafon_dlg::Grafon_dlg(CWnd* parent) : CZdUiDialog(IDD, parent) {}

Grafon_dlg::~Grafon_dlg() = default;

void Grafon_dlg::PreSubclassWindow() {}

void Grafon_dlg::DoDataExchange(CDataExchange* dx) {
  CZdUiDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_GRAFON_TAB, tabControl);
}

BOOL Grafon_dlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
    msg->wParam = 0;
  }
  return CZdUiDialog::PreTranslateMessage(msg);
}

BOOL Grafon_dlg::OnInitDialog() {
  CZdUiDialog::OnInitDialog();
  CreatePages();
  for (int i = 0; i < kPageCount; ++i) {
    tabControl.InsertItem(i, LoadResString(kTabCaptions[i]));
  }
  SetDlgItemText(IDOK, LoadResString(1006));
  SetDlgItemText(IDCANCEL, LoadResString(1007));
  SetDlgItemText(3, LoadResString(7056));
  SetWindowText(kProductCaption);
  for (const auto& page : pages) {
    if (page) page->UpdateData(FALSE);
  }
  if (pages[kDataPage]) pages[kDataPage]->ShowWindow(SW_SHOW);
  UpdateData(FALSE);
  return TRUE;
}

// The page classes come with the chart dialog's pages; until then the slots
// stay empty and the dialog shows its tabs alone.
void Grafon_dlg::CreatePages() {
  auto settings = std::make_unique<Grafon_Prop_dlg>(this);
  settings->SetModel(&model);
  if (settings->Create(IDD_GRAFON_PROP, &tabControl)) {
    settings->ShowWindow(SW_HIDE);
    settings->ListProfiles();
    pages[kSettingsPage] = std::move(settings);
  }
  auto functions = std::make_unique<Str3_dlg>(this);
  if (functions->Create(IDD_STR3, &tabControl)) {
    functions->ShowWindow(SW_HIDE);
    pages[kFunctionsPage] = std::move(functions);
  }
}

void Grafon_dlg::GatherModel([[maybe_unused]] UIGraph& target) {
  // Each page reads its controls; the pages that carry model fields (data
  // and settings) write them into `target`. The series count stays the
  // target's own.
  UpdateData(TRUE);
  for (const auto& page : pages) {
    if (page) page->UpdateData(TRUE);
  }
  if (auto* settings = dynamic_cast<Grafon_Prop_dlg*>(pages[kSettingsPage].get()))
    settings->ReadSettings(target);
}

void Grafon_dlg::CloseDialog() {
  UpdateData(TRUE);
  GatherModel(model);
  CZdUiDialog::OnCancel();
}

void Grafon_dlg::SwitchPage(NMHDR*, LRESULT* result) {
  const int selected = tabControl.GetCurSel();
  for (int i = 0; i < kPageCount; ++i) {
    if (!pages[i]) continue;
    if (i != selected) {
      pages[i]->ShowWindow(SW_HIDE);
      continue;
    }
    pages[i]->ShowWindow(SW_SHOW);
    for (int refreshed : {kSettingsPage, kFunctionsPage}) {
      if (pages[refreshed]) pages[refreshed]->UpdateData(TRUE);
    }
    if (i == kSettingsPage || i == kFunctionsPage) pages[i]->UpdateData(FALSE);
  }
  *result = 0;
}

void Grafon_dlg::IgnoreButton() {}
