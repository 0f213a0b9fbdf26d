// Dialogs made from templates, their data exchange and their modal loop.
//
// A dialog is created from the template numbered by its id among the
// registered resources (resources.h): its window, then every control of the
// template in template order, placed by converting dialog units to pixels
// with the base units of the template's font (CFont's metric model: the
// horizontal unit is W / 4 pixels, the vertical one H / 8). Then
// WM_INITDIALOG reaches OnInitDialog; when it returns true the focus goes
// to the first visible, enabled tab stop.
//
// The modal loop (DoModal) pulls lines from the session's input source
// (zchost::ReadInputLine). Each line is one dialog action, turned into input
// events that go through the input path: the mouse goes to the capture
// window, else to the window under the point; keys go to the focus window.
// Every event is offered to PreTranslateMessage of its window and of each
// parent up to the top-level dialog; then, unless swallowed, to the dialog
// manager (Enter presses the focused push button or the default button,
// Escape sends IDCANCEL, Tab and Shift+Tab move between tab stops); only
// then is it dispatched to the window. Actions:
//   click ID | dblclick ID | clickat ID X Y | cell ID ROW COL | item ID N |
//   tab ID N | select ID N | hover ID | key NAME | type TEXT | dump |
//   snapshot FILE.svg | mouse down|up|dblclick|move X Y
// (`mouse` is one left-button event at screen pixel X, Y, as a hand makes
// it: a host that shows the dialogs itself sends presses and releases apart.)
// An ID names the visible control with that id in the active dialog (the
// innermost modal one). A line that is no action, or names no such control,
// gets a message on the transcript ("dialog 8006: ...") and is skipped. At
// the end of input the dialog gets Escape; if that does not close it,
// WM_CLOSE; if even that does not, it ends with IDCANCEL, so a script that
// runs out never leaves a dialog waiting.
#ifndef RIRUDIR_PLATFORM_WINDOW_DIALOG_H_
#define RIRUDIR_PLATFORM_WINDOW_DIALOG_H_

#include <string>
#include <vector>

#include "platform/window/controls.h"
#include "platform/window/wnd.h"

class CDialog;

// The state of one UpdateData run.
class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  BOOL m_bSaveAndValidate;  // true: controls to members
  CWnd* m_pDlgWnd;
  // The control about to be exchanged; a missing control raises
  // CInvalidArgException naming the dialog and the id.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Ends the exchange: the last prepared control gets the focus (an edit
  // also its whole text selected) and UpdateData returns false.
  [[noreturn]] void Fail();

 private:
  HWND last_ = nullptr;
  bool lastIsEdit_ = false;
};

// Exchanges of control texts. Reading a number that the whole text does not
// form (blanks around it allowed) shows "Wpisz liczbę całkowitą." or
// "Wpisz liczbę." in a message box and fails the exchange at that control;
// the member keeps its value. Doubles are written with "%.15g".
void DDX_Text(CDataExchange* dx, int id, std::string& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// The selected index of a combo box (-1: none).
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
// The text of a combo box: its edit part, or the selected entry's text;
// writing selects the first entry beginning with the text (drop-down lists).
void DDX_CBString(CDataExchange* dx, int id, std::string& value);
// Binds `control` to the template's control `id` the first time (its
// PreSubclassWindow runs then).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Creates the window and runs it modally; returns the code given to
  // EndDialog (IDOK, IDCANCEL, ...), or -1 when the template is missing or
  // the dialog could not be created (with a message on the transcript).
  // The owner is disabled while the dialog runs.
  virtual INT_PTR DoModal();
  // Creates a modeless dialog (a child page when the template has WS_CHILD),
  // shown when the template says WS_VISIBLE.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id) override {
    return CWnd::Create(className, windowName, style, rect, parent, id);
  }
  // Ends the modal loop with `result` once the current handler returns.
  void EndDialog(int result);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* dx);
  BOOL PreTranslateMessage(MSG* msg) override;
  // Whether Escape closes the dialog (the framework's way); a dialog that
  // filters Escape out answers false, so that the hints of the host name
  // only the ways that close it. Not part of the framework's own interface.
  virtual bool ClosesOnEscape() const { return true; }
  // The default push button: DM_GETDEFID's answer.
  void SetDefID(UINT id);
  DWORD GetDefID() const;
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);
  BOOL CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  // Converts dialog units of this dialog to pixels.
  void MapDialogRect(LPRECT rect) const;

  UINT m_nIDHelp = 0;
  UINT templateId() const { return templateId_; }
  bool isModal() const { return modal_; }
  bool modalEnded() const { return ended_; }

 protected:
  UINT templateId_ = 0;
  CWnd* parent_ = nullptr;
  DECLARE_MESSAGE_MAP()

 private:
  friend struct DialogAccess;
  void OnOkCommand() { OnOK(); }
  void OnCancelCommand() { OnCancel(); }
  LRESULT OnInitDialogMessage(WPARAM, LPARAM);
  bool modal_ = false;
  bool ended_ = false;
  int result_ = 0;
};

// The host's dialog classes. CZdUiDialog lets a handler hand the input to the
// drawing editor: BeginEditorCommand hides the dialog (with its top-level
// dialog) and marks it as stepped aside, so the host's prompts read the
// following input lines; CompleteEditorCommand(TRUE) shows it again, gives the
// focus back to the window that had it, and the modal loop goes on reading
// dialog actions. A handler that returns with its dialog still stepped aside
// gets it back at once, so no dialog stays hidden.
class CZdUiBaseDialog : public CDialog {
  DECLARE_DYNAMIC(CZdUiBaseDialog)

 public:
  CZdUiBaseDialog() = default;
  explicit CZdUiBaseDialog(UINT templateId, CWnd* parent = nullptr, HINSTANCE = nullptr)
      : CDialog(templateId, parent) {}
};

class CZdUiDialog : public CZdUiBaseDialog {
  DECLARE_DYNAMIC(CZdUiDialog)

 public:
  CZdUiDialog() = default;
  explicit CZdUiDialog(UINT templateId, CWnd* parent = nullptr, HINSTANCE instance = nullptr)
      : CZdUiBaseDialog(templateId, parent, instance) {}
  ~CZdUiDialog() override;
  void BeginEditorCommand();
  void CompleteEditorCommand(BOOL restoreDialogs = TRUE);
  void CancelEditorCommand();
  bool editorCommandActive() const { return editorActive_; }

 private:
  bool editorActive_ = false;
  HWND focusBefore_ = nullptr;
};

namespace zcwin {
// The innermost modal dialog that is running, or nullptr.
CDialog* ActiveModalDialog();
// Runs one dialog action line on the active dialog as the modal loop does;
// returns false (with a message) when the line is no action or fails.
bool RunDialogAction(const std::string& line);
// What made the last action fail, as it was printed ("dialog 8000: no
// control 42"); "" after one that worked.
const std::string& LastDialogActionFailure();
// The open dialogs as a tree of windows, one line each: kind, id, text and
// state (see the implementation for the fields).
std::string DumpDialogs();
// Draws the active dialog (or `dialog`) as SVG: each visible window at its
// place with its text and its recorded painting. Returns the SVG text.
std::string SnapshotSvg(CWnd* dialog = nullptr);
// Every open top-level dialog, bottom to top, drawn as SnapshotSvg draws it
// (caption bar included), with the screen pixel of the picture's top left
// corner, so that picture pixel (x, y) is screen pixel (left + x, top + y).
// `active` marks the dialog that takes input (the innermost modal one).
// `controls` lists the shown windows with a control id, each with its
// rectangle in screen pixels, so that a host can name what lies where.
struct PictureControl {
  int id = 0;
  std::string kind;
  int left = 0, top = 0, width = 0, height = 0;
};
struct DialogPicture {
  std::string svg;
  int left = 0;
  int top = 0;
  bool active = false;
  std::vector<PictureControl> controls;
};
std::vector<DialogPicture> OpenDialogPictures();
// Input events as the actions make them, in screen pixels, for tests that
// drive the input path directly. MK_SHIFT and MK_CONTROL in keyFlags hold
// those keys down during the event.
void InputMouse(UINT message, CPoint screenPoint, UINT keyFlags = 0);
// Turns the mouse wheel `notches` notches (positive away from the user)
// with the pointer at a screen point: WM_MOUSEWHEEL goes to the window under
// the point and, while a window leaves it unhandled, on to its parent.
void InputWheel(CPoint screenPoint, int notches);
void InputKey(UINT vk);  // key down, the character it makes, key up
void InputChar(unsigned codePoint);
}  // namespace zcwin

#endif  // RIRUDIR_PLATFORM_WINDOW_DIALOG_H_
