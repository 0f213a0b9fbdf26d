#include "dialogs/grafon_prop_dlg.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "cad/registry_key.h"
#include "model/profile_file.h"
#include "resources/resource.h"
#include "ui/combo_boxes.h"

IMPLEMENT_DYNAMIC(Grafon_Prop_dlg, CDialog)

BEGIN_MESSAGE_MAP(Grafon_Prop_dlg, CDialog)
ON_BN_CLICKED(IDC_PROP_SAVE, SaveProfile)
ON_BN_CLICKED(IDC_PROP_LOAD, LoadProfile)
ON_BN_CLICKED(IDC_PROP_COLLAPSE_ALL, CollapseAll)
ON_BN_CLICKED(IDC_PROP_EXPAND_ALL, ExpandAll)
ON_NOTIFY(TVN_SELCHANGED, IDC_PROP_TREE, OnTreeSelChanged)
END_MESSAGE_MAP()

namespace {

// Byte order of two names without regard to the case of ASCII letters;
// names equal that way keep their byte order.
bool NameBefore(const std::string& a, const std::string& b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = lower(static_cast<unsigned char>(a[i]));
    const int y = lower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// `text` with its first "%s" replaced by `name`.
std::string WithName(std::string text, const std::string& name) {
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

// The number of the three label precisions of `chart` that lie outside
// 0 .. kPrecisionCount - 1; each is set to the nearest valid one.
int ClampPrecisions(UIGraph& chart) {
  int fixed = 0;
  for (std::int32_t* p : {&chart.precisionX, &chart.precisionY, &chart.precisionZ}) {
    const std::int32_t valid = std::clamp<std::int32_t>(*p, 0, kPrecisionCount - 1);
    if (valid != *p) ++fixed;
    *p = valid;
  }
  return fixed;
}

}  // namespace

Grafon_Prop_dlg::Grafon_Prop_dlg(CWnd* parent) : CDialog(IDD, parent) {
  try {
    installPath = ReadMachineSetting("SOFTWARE\\TRELAN\\Rirudir", "Path");
  } catch (const RegistryReadError&) {
    // The registry's error boxes have been shown; without an installation
    // folder the page lists no profiles.
  }
}

Grafon_Prop_dlg::~Grafon_Prop_dlg() = default;

std::string Grafon_Prop_dlg::ProfileFolder() const {
  return installPath + "\\Profile";
}

void Grafon_Prop_dlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_PROP_TREE, tree);
  DDX_Control(dx, IDC_PROP_PROFILES, profileList);
}

BOOL Grafon_Prop_dlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
    msg->wParam = 0;
  }
  return CDialog::PreTranslateMessage(msg);
}

BOOL Grafon_Prop_dlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_PROP_SAVE, LoadResString(IDS_SAVE));
  SetDlgItemText(IDC_PROP_LOAD, LoadResString(IDS_LOAD));
  SetDlgItemText(IDC_PROP_EXPAND_ALL, LoadResString(IDS_EXPAND_ALL));
  SetDlgItemText(IDC_PROP_COLLAPSE_ALL, LoadResString(IDS_COLLAPSE_ALL));
  CRect rect;
  profileList.GetWindowRect(&rect);
  profileList.InsertColumn(0, "Profil", LVCFMT_LEFT, rect.Width() - 5);
  return TRUE;
}

void Grafon_Prop_dlg::SetModel(UIGraph* chart) {
  model = chart;
  tree.BuildItems(chart);
}

void Grafon_Prop_dlg::ReadSettings(UIGraph& target) {
  tree.ReadValues(target);
}

void Grafon_Prop_dlg::ListProfiles() {
  if (installPath.empty()) return;
  std::vector<std::string> names;
  CFileFind find;
  for (BOOL more = find.FindFile((ProfileFolder() + "\\*.swc").c_str()); more;) {
    more = find.FindNextFile();
    if (!find.IsDirectory()) names.push_back(find.GetFileName());
  }
  find.Close();
  std::sort(names.begin(), names.end(), NameBefore);
  int row = profileList.GetItemCount();
  for (const std::string& name : names) profileList.InsertItem(row++, name);
}

void Grafon_Prop_dlg::SaveProfile() {
  UpdateData(TRUE);
  const std::string title = LoadResString(IDS_PROFILE_FILE_TITLE);
  const std::string filter = LoadResString(IDS_PROFILE_FILE_FILTER);
  const std::string folder = ProfileFolder();
  CFileDialog dialog(FALSE, "swc", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(),
                     this);
  dialog.m_ofn.lpstrTitle = title.c_str();
  if (!installPath.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return;

  // A fresh model: the file holds the tree's values and the defaults of
  // every other stored field, not the current chart's ranges or separators.
  UIGraph settings;
  ReadSettings(settings);
  SaveProfileFile(dialog.GetPathName(), settings);
  profileList.DeleteAllItems();
  ListProfiles();
  UpdateData(FALSE);
}

void Grafon_Prop_dlg::LoadProfile() {
  const int row = profileList.GetSelectionMark();
  if (row < 0) return;
  const std::string name = profileList.GetItemText(row, 0);
  const std::string path = ProfileFolder() + "\\" + name;
  std::unique_ptr<UIGraph> loaded;
  try {
    loaded = LoadProfileFile(path);
  } catch (const CException& e) {
    // A profile cut short or with lengths beyond its end: the tree keeps
    // what it shows.
    AfxMessageBox(WithName(LoadResString(IDS_PROFILE_CANNOT_READ), name) + e.what(),
                  MB_OK | MB_ICONEXCLAMATION);
    UpdateData(FALSE);
    return;
  }
  if (loaded) {
    if (ClampPrecisions(*loaded) > 0) {
      AfxMessageBox(WithName(LoadResString(IDS_PROFILE_PRECISION_FIXED), name),
                    MB_OK | MB_ICONINFORMATION);
    }
    // The loaded model lives for this handler only: the tree is built from
    // it, while the page keeps the main dialog's model.
    tree.BuildItems(loaded.get());
    tree.ExpandAll(TVE_EXPAND);
  }
  UpdateData(FALSE);
}

void Grafon_Prop_dlg::CollapseAll() {
  tree.ExpandAll(TVE_COLLAPSE);
}

void Grafon_Prop_dlg::ExpandAll() {
  tree.ExpandAll(TVE_EXPAND);
}

void Grafon_Prop_dlg::OnTreeSelChanged(NMHDR*, LRESULT* result) {
  *result = 0;
}
