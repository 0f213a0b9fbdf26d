// The settings page "Ustawienia" (template 8004) of the chart dialog: the
// chart property tree and the list of saved profiles, with buttons to save
// the tree's settings as a profile, load a listed profile into the tree, and
// collapse or expand the whole tree.
//
// The page never writes a chart model itself: the main dialog hands it the
// model to show (SetModel) and later asks it to read the tree back
// (ReadSettings). Profiles are the "*.swc" files of the folder "Profile"
// under the installation folder, which is read from the registry once, at
// construction. Neither Return nor Escape typed on the page reaches the
// main dialog.
#ifndef RIRUDIR_DIALOGS_GRAFON_PROP_DLG_H_
#define RIRUDIR_DIALOGS_GRAFON_PROP_DLG_H_

#include <string>

#include "dialogs/props_tree.h"
#include "model/uigraph.h"
#include "platform/window/zdui.h"

class Grafon_Prop_dlg : public CDialog {
  DECLARE_DYNAMIC(Grafon_Prop_dlg)

 public:
  enum { IDD = 8004 };

  // Reads the installation folder (a missing registry key or value shows
  // the registry's error boxes and leaves the folder empty).
  explicit Grafon_Prop_dlg(CWnd* parent = nullptr);
  ~Grafon_Prop_dlg() override;

  // Shows `chart` in the tree (built now, or when the page's window is
  // created). The page keeps the pointer; it does not own the model.
  void SetModel(UIGraph* chart);
  // Writes the tree's 45 values into `target`.
  void ReadSettings(UIGraph& target);
  // Appends the names of the profile files, sorted by name without regard
  // to case. The list is not cleared first.
  void ListProfiles();
  // "Zapisz": the tree's values, with the defaults of every other stored
  // field, saved as a profile chosen in the save dialog, which opens in the
  // profile folder. The file is written beside its place and renamed over
  // it, so a failed save keeps an existing profile; the failure is shown
  // with the file layer's message. The list is refreshed after a save.
  void SaveProfile();
  // "Wczytaj": the profile of the selected row shown in the tree, every item
  // expanded. A file that cannot be opened is skipped; one that cannot be
  // read as a profile (cut short, lengths beyond the file) is refused with
  // a message and the tree stays as it was. A precision outside the six
  // choices shows as the nearest one, with a message naming the profile.
  void LoadProfile();
  void CollapseAll();
  void ExpandAll();

  // The folder of the profiles: installPath and "\Profile".
  std::string ProfileFolder() const;

  Props_Tree tree;
  UIGraph* model = nullptr;
  std::string installPath;
  CListCtrl profileList;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Return and Escape key-downs lose their key code.
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;
  void OnTreeSelChanged(NMHDR* notify, LRESULT* result);

  DECLARE_MESSAGE_MAP()
};

#endif  // RIRUDIR_DIALOGS_GRAFON_PROP_DLG_H_
