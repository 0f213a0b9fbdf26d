// The chart command's main dialog (template 8000): a tab control with the
// pages "Dane", "Ustawienia" and "Funkcje" and a close button.
//
// The dialog owns a working chart model. The chart command copies the
// persistent model into it before the dialog runs and copies it back after
// the dialog closes, however it closes. Opening distributes the model to the
// pages; closing (the close button or the window's close box) gathers the
// pages back into it. Neither Return nor Escape closes the dialog.
#ifndef RIRUDIR_DIALOGS_GRAFON_DLG_H_
#define RIRUDIR_DIALOGS_GRAFON_DLG_H_

#include <array>
#include <memory>

#include "dialogs/str3_dlg.h"
#include "model/uigraph.h"
#include "platform/window/zdui.h"

// The product caption: the main dialog's window caption and the last line
// of the module's load banner.
inline constexpr char kProductCaption[] = "Rirudir - grafony inżynierskie";

// The tab control of the main dialog. It adds nothing to the framework's.
class UIGrafon_Tab : public CTabCtrl {
  DECLARE_DYNAMIC(UIGrafon_Tab)

 public:
  ~UIGrafon_Tab() override;

 protected:
  DECLARE_MESSAGE_MAP()
};

class TabsData_dlg;

class Grafon_dlg : public CZdUiDialog, public SeriesTarget {
  DECLARE_DYNAMIC(Grafon_dlg)

 public:
  enum { IDD = 8000 };
  // Page slots in tab order.
  enum Page { kDataPage = 0, kSettingsPage = 1, kFunctionsPage = 2, kPageCount = 3 };

  explicit Grafon_dlg(CWnd* parent = nullptr);
  ~Grafon_dlg() override;

  // Reads this dialog's controls and every page into `target`: the data
  // page's scale flag and, per series page, the grid's complete points and
  // one description per grid row, the tab caption, the colour and the
  // layer; the settings page's values. The series count stays the target's.
  void GatherModel(UIGraph& target);

  // The data page, or nullptr while its slot holds none.
  TabsData_dlg* DataPage() const;
  // The functions page's insertion: the points at the top of the grid of
  // series `index` of the data page.
  bool InsertIntoSeries(int index, const PointList& points) override;

  // The pages in tab order, owned by the dialog; a slot stays empty while
  // its page is not built.
  std::array<std::unique_ptr<CDialog>, kPageCount> pages;
  UIGrafon_Tab tabControl;
  UIGraph model;
  // The record of the drawn chart this dialog edits ("GrafonEdytuj",
  // dialogs/grafon_edit.h), or a null id for a new chart. With a record the
  // whole-chart button redraws that chart in its place instead of asking
  // for an insertion point.
  ZcDbObjectId editedChart;

 protected:
  void PreSubclassWindow() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Return and Escape key-downs lose their key code, so that neither reaches
  // the dialog manager.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Escape never closes it: only "Zamknij" does.
  bool ClosesOnEscape() const override { return false; }
  // Builds the pages, inserts their tabs and fills the pages from `model`.
  BOOL OnInitDialog() override;
  // Fills the page slots: each page is created as a child of tabControl.
  // Runs in OnInitDialog once the controls are bound, before the tabs are
  // inserted and the model is handed to the pages. The default builds the
  // three slots through the three Create...Page calls below.
  virtual void CreatePages();

  // The page slots. Each builds its page into pages[slot] as a child of
  // tabControl, created hidden; a slot left empty shows an empty tab.
  // The data page (template 8007), filled from `model` by OnInitDialog.
  void CreateDataPage();
  // The settings page (template 8004): constructed, handed `model` (it
  // builds its tree from it when created), created, and asked to list the
  // stored profiles.
  void CreateSettingsPage();
  // The functions page (template 8002).
  void CreateFunctionsPage();
  // GatherModel's part of the settings page: reads its controls and lets it
  // write its tree values into `target`. Nothing while the slot is empty or
  // holds no settings page.
  void GatherSettings(UIGraph& target);
  // SwitchPage's part of the functions page when its tab is selected: its
  // series combo lists the data page's tab captions, the first selected.
  // Nothing while the slot is empty or holds no functions page.
  void RefreshFunctionsPage();

  // Fills the data page from `model`: the scale flag, then per series the
  // points, descriptions, colour, tab caption and layer.
  void FillDataPage();

  // Button 2 and the close box: gathers the model, then ends the dialog.
  void CloseDialog();
  // The tab control's selection changed: shows the selected page.
  void SwitchPage(NMHDR* notify, LRESULT* result);
  // Buttons 1 and 3 stay hidden and disabled; their clicks do nothing.
  void IgnoreButton();

  DECLARE_MESSAGE_MAP()
};

#endif  // RIRUDIR_DIALOGS_GRAFON_DLG_H_
