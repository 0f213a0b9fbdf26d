// The series tab control of the chart dialog's data page (control 8085):
// one tab and one series page per series. The tab captions are the series
// names. Clicking the selected tab renames it in place: Return or a click
// elsewhere keeps the typed text (an empty one too), Escape restores the
// caption it had. Clicking another tab, or moving with the keyboard,
// switches pages.
#ifndef RIRUDIR_DIALOGS_GRAFON_SERIE_H_
#define RIRUDIR_DIALOGS_GRAFON_SERIE_H_

#include <array>
#include <memory>
#include <string>

#include "dialogs/tab_data.h"
#include "platform/window/zdui.h"
#include "ui/edit.h"
#include "ui/notices.h"

class Grafon_Serie : public CTabCtrl {
  DECLARE_DYNAMIC(Grafon_Serie)

 public:
  static constexpr int kSeriesCount = 3;

  // The three series pages, without windows yet.
  Grafon_Serie();
  // Deletes the pages and a rename editor still open.
  ~Grafon_Serie() override;

  // Called from the data page's initialisation once this control is bound:
  // creates the pages from template 101 as children of this control, page 0
  // shown, inserts the tabs "seria 1" to "seria 3" and lays the pages out.
  void Initialize();
  // Every page below the tabs, filling the control's client area; page 0 on
  // top and shown, the others on top and hidden.
  void LayoutPages();
  void SetTabCaption(int index, const std::string& text);
  // The caption of tab `index` (at most 255 bytes).
  std::string GetTabCaption(int index) const;
  // Opens the rename editor (control 99) over tab `index`, holding its
  // caption. No rename opens when the editor cannot be created.
  void StartRename(int index);

  // Series page `index`, 0 to count - 1.
  TabData& Page(int index) { return *pages[static_cast<size_t>(index)]; }

  std::array<std::unique_ptr<TabData>, kSeriesCount> pages;
  const int count = kSeriesCount;
  int current = 0;  // the page shown
  // The open rename editor, owned; none while no rename is open.
  std::unique_ptr<UI_Edit> editor;
  std::string savedCaption;  // the caption as it was when the rename began

 protected:
  // A press on a tab: the selected one starts a rename, another one is
  // selected and its page shown. The control's own click handling is not
  // run, so that the selected tab does not take the focus from its page.
  void OnLButtonDown(UINT flags, CPoint point);
  // The selection moved by the keyboard: the page of the focused tab shows.
  void OnSelChange(NMHDR* notify, LRESULT* result);
  // The editor's notices: Return or loss of focus keeps the text, Escape
  // restores the caption. Both give the page the focus back.
  LRESULT CommitRename(WPARAM, LPARAM);
  LRESULT CancelRename(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  // Ends an open editor (destroyed, then deleted) and shows page `current`
  // again with the focus.
  void CloseEditor();
  void ShowCurrentPage();
  // After a rename: page `current` shown again with the focus, unless the
  // focus already went into it.
  void RefreshCurrentPage();

  // An editor whose window has gone, kept until its own handling of the
  // notice that ended it has returned.
  std::unique_ptr<UI_Edit> retired_;
};

#endif  // RIRUDIR_DIALOGS_GRAFON_SERIE_H_
