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

class Grafon_dlg : public CZdUiDialog {
  DECLARE_DYNAMIC(Grafon_dlg)

 public:
  enum { IDD = 8000 };
  // Page slots in tab order.
  enum Page { kDataPage = 0, kSettingsPage = 1, kFunctionsPage = 2, kPageCount = 3 };

  explicit Grafon_dlg(CWnd* parent = nullptr);
  ~Grafon_dlg() override;

  // Reads this dialog's controls and every page into `target`.
  void GatherModel(UIGraph& target);

  // The pages in tab order, owned by the dialog; a slot stays empty while
  // its page is not built.
  std::array<std::unique_ptr<CDialog>, kPageCount> pages;
  UIGrafon_Tab tabControl;
  UIGraph model;

 protected:
  void PreSubclassWindow() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Return and Escape key-downs lose their key code, so that neither reaches
  // the dialog manager.
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;
  // Fills the page slots: each page is created as a child of tabControl.
  // Runs in OnInitDialog once the controls are bound, before the tabs are
  // inserted and the model is handed to the pages.
  virtual void CreatePages();

  // Button 2 and the close box: gathers the model, then ends the dialog.
  void CloseDialog();
  // The tab control's selection changed: shows the selected page.
  void SwitchPage(NMHDR* notify, LRESULT* result);
  // Buttons 1 and 3 stay hidden and disabled; their clicks do nothing.
  void IgnoreButton();

  DECLARE_MESSAGE_MAP()
};

#endif  // RIRUDIR_DIALOGS_GRAFON_DLG_H_
