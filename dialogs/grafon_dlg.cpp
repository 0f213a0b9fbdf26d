#include "dialogs/grafon_dlg.h"

#include "dialogs/grafon_prop_dlg.h"
#include "dialogs/grafon_serie.h"
#include "dialogs/str3_dlg.h"
#include "dialogs/tab_data.h"
#include "dialogs/tabs_data_dlg.h"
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
constexpr unsigned kTabCaptions[Grafon_dlg::kPageCount] = {IDS_TAB_DATA, IDS_TAB_SETTINGS,
                                                         IDS_TAB_FUNCTIONS};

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
    // The message is changed in place and still passed on, so the base class sees a key-down with
    // code 0. Other keys pass unchanged.
    msg->wParam = 0;
  }
  return CZdUiDialog::PreTranslateMessage(msg);
}

BOOL Grafon_dlg::OnInitDialog() {
  // Must come first: it binds tabControl, which the pages need as their parent window.
  CZdUiDialog::OnInitDialog();
  CreatePages();
  for (int i = 0; i < kPageCount; ++i) {
    tabControl.InsertItem(i, LoadResString(kTabCaptions[i]));
  }
  SetDlgItemText(IDOK, LoadResString(IDS_DRAW_WHOLE_CHART));
  SetDlgItemText(IDCANCEL, LoadResString(IDS_CLOSE));
  SetDlgItemText(3, LoadResString(IDS_DRAW_FUNCTION));
  SetWindowText(kProductCaption);
  FillDataPage();
  // Runs after FillDataPage, so that the values it put into the page's members reach the controls.
  // The functions page is left out because it gets its list when its tab is selected.
  for (int slot : {kDataPage, kSettingsPage}) {
    if (pages[slot]) pages[slot]->UpdateData(FALSE);
  }
  // No selection change has been reported yet, so the first page is shown by hand.
  if (pages[kDataPage]) pages[kDataPage]->ShowWindow(SW_SHOW);
  UpdateData(FALSE);
  return TRUE;
}

void Grafon_dlg::CreatePages() {
  CreateDataPage();
  CreateSettingsPage();
  CreateFunctionsPage();
}

void Grafon_dlg::CreateDataPage() {
  auto page = std::make_unique<TabsData_dlg>(this);
  // On failure the local pointer destroys the page and the slot stays empty.
  if (!page->Create(IDD_TABS_DATA, &tabControl)) return;
  page->ShowWindow(SW_HIDE);
  pages[kDataPage] = std::move(page);
}

void Grafon_dlg::CreateSettingsPage() {
  auto page = std::make_unique<Grafon_Prop_dlg>(this);
  page->SetModel(&model);
  if (!page->Create(IDD_GRAFON_PROP, &tabControl)) return;
  page->ShowWindow(SW_HIDE);
  page->ListProfiles();
  pages[kSettingsPage] = std::move(page);
}

void Grafon_dlg::CreateFunctionsPage() {
  auto page = std::make_unique<Str3_dlg>(this);
  page->target = this;
  if (!page->Create(IDD_STR3, &tabControl)) return;
  page->ShowWindow(SW_HIDE);
  pages[kFunctionsPage] = std::move(page);
}

void Grafon_dlg::GatherSettings(UIGraph& target) {
  // The cast also skips a page of another class, such as a plain CDialog put here by a derived
  // dialog.
  auto* page = dynamic_cast<Grafon_Prop_dlg*>(pages[kSettingsPage].get());
  if (page == nullptr) return;
  page->UpdateData(TRUE);
  page->ReadSettings(target);
}

void Grafon_dlg::RefreshFunctionsPage() {
  auto* page = dynamic_cast<Str3_dlg*>(pages[kFunctionsPage].get());
  TabsData_dlg* data = DataPage();
  if (page == nullptr) return;
  CStringArray captions;
  // Without a data page the list is still set, to an empty one.
  for (int i = 0; data != nullptr && i < data->seriesTabs.count; ++i)
    captions.Add(data->seriesTabs.GetTabCaption(i));
  page->ListSeries(captions);
}

TabsData_dlg* Grafon_dlg::DataPage() const {
  return dynamic_cast<TabsData_dlg*>(pages[kDataPage].get());
}

bool Grafon_dlg::InsertIntoSeries(int index, const PointList& points) {
  TabsData_dlg* data = DataPage();
  if (data == nullptr || index < 0 || index >= data->seriesTabs.count) return false;
  TabData& series = data->seriesTabs.Page(index);
  series.points.LoadPoints(points);
  series.UpdateData(FALSE);
  return true;
}

void Grafon_dlg::FillDataPage() {
  TabsData_dlg* data = DataPage();
  if (data == nullptr) return;
  data->logScale = model.logScale;
  Grafon_Serie& tabs = data->seriesTabs;
  // Stops at the shorter side: with five series and three tabs, only the first three are loaded.
  for (int j = 0; j < model.seriesCount && j < tabs.count; ++j) {
    TabData& page = tabs.Page(j);
    page.points.LoadSeries(model.seriesPoints[static_cast<size_t>(j)],
                           model.seriesLabels[static_cast<size_t>(j)]);
    page.SetColor(model.seriesColors[static_cast<size_t>(j)]);
    // The name and layer arrays may be shorter than the series count; a series past their end
    // leaves its tab as it is.
    if (j < model.seriesNames.GetSize()) tabs.SetTabCaption(j, model.seriesNames[j]);
    if (j < model.seriesLayers.GetSize()) page.SelectLayer(model.seriesLayers[j]);
  }
}

void Grafon_dlg::GatherModel(UIGraph& target) {
  UpdateData(TRUE);
  TabsData_dlg* data = DataPage();
  if (data != nullptr) {
    data->UpdateData(TRUE);
    target.logScale = data->logScale;
  }
  // Comes before the data page test, so the settings are gathered even when there is no data page.
  GatherSettings(target);
  if (data == nullptr) return;
  Grafon_Serie& tabs = data->seriesTabs;
  // Names are cut or grown to the tab count, while layers only grow: with three tabs, five layers
  // stay five but five names become three.
  target.seriesNames.SetSize(tabs.count);
  if (target.seriesLayers.GetSize() < tabs.count) target.seriesLayers.SetSize(tabs.count);
  for (int p = 0; p < tabs.count && p < target.seriesCount; ++p) {
    TabData& page = tabs.Page(p);
    const size_t i = static_cast<size_t>(p);
    // Each point keeps its own row's description: rows that give no point
    // give none, so the descriptions after them do not shift.
    target.seriesLabels[i].RemoveAll();
    page.points.GetSeries(target.seriesPoints[i], target.seriesLabels[i]);
    target.seriesNames[p] = tabs.GetTabCaption(p);
    target.seriesColors[i] = page.GetColor();
    target.seriesLayers[p] = page.GetLayer();
  }
}

void Grafon_dlg::CloseDialog() {
  UpdateData(TRUE);
  GatherModel(model);
  // Ends by the cancel path, so DoModal returns IDCANCEL although the model was gathered; that
  // result does not mean discarded values.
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
    // Rebuilt at each visit from the present captions, so an earlier choice in the series combo is
    // not kept.
    if (i == kFunctionsPage) RefreshFunctionsPage();
    if (i == kSettingsPage) pages[i]->UpdateData(FALSE);
  }
  *result = 0;
}

// Mapping IDOK here replaces the framework's handler, which would end the dialog.
void Grafon_dlg::IgnoreButton() {}
