#include "platform/window/dialog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/host/input.h"
#include "platform/host/session.h"
#include "platform/window/boxes.h"
#include "platform/window/resources.h"
#include "platform/window/window_impl.h"

using namespace zcwin::internal;

namespace zcwin::internal {
namespace {

class DialogProc : public ClassProc {
 public:
  std::string Kind(const WindowRecord& w) const override {
    return (w.style & WS_CHILD) != 0 ? "page" : "dialog";
  }
  void Describe(const WindowRecord& w, std::string& out) const override {
    if (w.dialogTemplate != nullptr) out += " template=" + std::to_string(w.dialogTemplate->id);
  }
  LRESULT Proc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      // Closing is turned into a click on Cancel, so both take the same command path, and a
      // disabled Cancel button blocks the close box too. Without such a button the command is
      // still sent, with a null control handle.
      case WM_CLOSE: {
        WindowRecord* cancel = nullptr;
        for (WindowRecord* c : w.children) {
          if (c->id == IDCANCEL) cancel = c;
        }
        if (cancel != nullptr && !cancel->enabled()) return 0;
        Dispatch(w.handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(cancel != nullptr ? cancel->handle : nullptr));
        return 0;
      }
      // An id set through DM_SETDEFID wins; otherwise the first default push button among the
      // children counts. The id travels in the low word and DC_HASDEFID in the high word, so 0
      // means there is no default.
      case DM_GETDEFID: {
        int id = w.defaultId;
        if (id == 0) {
          for (WindowRecord* c : w.children) {
            if (c->className == "BUTTON" && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
              id = c->id;
              break;
            }
          }
        }
        return id == 0 ? 0
                       : static_cast<LRESULT>(MAKEWPARAM(static_cast<unsigned>(id), DC_HASDEFID));
      }
      case DM_SETDEFID:
        w.defaultId = static_cast<int>(wParam);
        for (WindowRecord* c : w.children) {
          if (c->className != "BUTTON") continue;
          DWORD type = c->style & BS_TYPEMASK;
          // Check boxes, radio buttons and group boxes share the BUTTON class and the same type
          // bits, so rewriting those bits for them would change what they are.
          if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) continue;
          c->style =
              (c->style & ~BS_TYPEMASK) | (c->id == w.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        }
        return TRUE;
      case WM_GETDLGCODE:
        return 0;
      default:
        return ClassProc::Proc(w, message, wParam, lParam);
    }
  }
  void Draw(const WindowRecord& w, Svg& svg, int ox, int oy) const override {
    CRect r = w.client();
    r.OffsetRect(ox, oy);
    svg.Rect(r, "#f0f0f0", (w.style & WS_CHILD) != 0 ? "none" : "#505050",
             (w.style & WS_CHILD) != 0 ? 0 : 1);
  }
};

// Raised by CDataExchange::Fail; UpdateData catches it.
struct DataExchangeFailure {};

// Open modal dialogs, innermost at the back. The vector is allocated once and not freed, so a
// dialog destroyed during program exit can still remove itself from it.
std::vector<CDialog*>& ModalStack() {
  static std::vector<CDialog*>* stack = new std::vector<CDialog*>;
  return *stack;
}

// Dialogs hidden between BeginEditorCommand and CompleteEditorCommand. The editorActive_ flag
// keeps a dialog from being entered twice.
std::vector<CZdUiDialog*>& SteppedAside() {
  static std::vector<CZdUiDialog*>* list = new std::vector<CZdUiDialog*>;
  return *list;
}

// Dialog units to pixels with the base units of a font.
CRect DialogUnitsToPixels(HFONT font, int x, int y, int cx, int cy) {
  const zcwin::FontInfo& f = zcwin::GetFontInfo(font);
  // A horizontal unit is a quarter of the character width and a vertical one an eighth of the
  // height. The edges are rounded, not the sizes, so controls that touch in the template also
  // touch in pixels. With charWidth 6, x 7 and cx 51 give edges 11 and 87, a width of 76, where
  // rounding the size alone would give 77.
  auto px = [&](int v) { return static_cast<int>(std::lround(v * f.charWidth / 4.0)); };
  auto py = [&](int v) { return static_cast<int>(std::lround(v * f.height / 8.0)); };
  return CRect(px(x), py(y), px(x + cx), py(y + cy));
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Succeeds only if the whole trimmed text is a number within min and max; "12a" fails because
// parsing stops before the end. The output is written on success only.
bool ParseLong(const std::string& text, bool allowSign, long long min, long long max,
               long long* out) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  if (!allowSign && (t[0] == '-' || t[0] == '+')) return false;
  // from_chars accepts a leading minus but not a plus.
  if (t[0] == '+') t.erase(0, 1);
  long long v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || v < min || v > max) return false;
  *out = v;
  return true;
}

bool ParseDouble(const std::string& text, double* out) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  // from_chars would also accept words such as "inf" and "nan"; this filter lets through only
  // characters of ordinary decimal notation.
  for (char c : t) {
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' ||
          c == 'e' || c == 'E')) {
      return false;
    }
  }
  if (t[0] == '+') t.erase(0, 1);
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3. The decimal
// separator is a point whatever the locale, which matches what ParseDouble reads.
std::string FormatDouble(double v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace

std::unique_ptr<ClassProc> MakeDialogProc() {
  return std::make_unique<DialogProc>();
}

}  // namespace zcwin::internal

// Access for the modal loop and the actions to the dialog's private state.
struct DialogAccess {
  static bool Create(CDialog& d, bool modal);
  static void RunModalLoop(CDialog& d);
};

// ---- data exchange ----

HWND CDataExchange::PrepareCtrl(int id) {
  // A missing control is a programming error, not bad input: the exception differs from
  // DataExchangeFailure, so UpdateData lets it pass to its caller.
  CWnd* item = m_pDlgWnd != nullptr ? m_pDlgWnd->GetDlgItem(id) : nullptr;
  if (item == nullptr) {
    int dialogId = 0;
    if (auto* d = dynamic_cast<CDialog*>(m_pDlgWnd)) dialogId = static_cast<int>(d->templateId());
    throw CInvalidArgException("dialog " + std::to_string(dialogId) + ": no control " +
                               std::to_string(id));
  }
  last_ = item->m_hWnd;
  lastIsEdit_ = false;
  return last_;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND h = PrepareCtrl(id);
  // Must follow PrepareCtrl, which clears the flag for every control.
  lastIsEdit_ = true;
  return h;
}

// Does not return, in either direction. Callers rely on this to skip the assignment after a failed
// parse. Only when saving does the focus go to the control prepared last.
void CDataExchange::Fail() {
  if (!m_bSaveAndValidate) throw DataExchangeFailure{};
  if (last_ != nullptr && IsWindow(last_)) {
    SetFocusTo(last_);
    // The window is tested again because moving the focus can run handlers that destroy it. The
    // range 0 to -1 selects the whole text, ready to be typed over.
    if (lastIsEdit_ && IsWindow(last_)) ::SendMessage(last_, EM_SETSEL, 0, -1);
  }
  throw DataExchangeFailure{};
}

namespace {

// Shared by the integer overloads of DDX_Text, which widen to long long and pass their own limits.
// The message is shown before Fail, so the focus moves to the field after the box has closed.
void ExchangeInteger(CDataExchange* dx, int id, bool allowSign, long long min, long long max,
                     long long* value) {
  HWND h = dx->PrepareEditCtrl(id);
  CWnd* w = CWnd::FromHandle(h);
  if (dx->m_bSaveAndValidate) {
    long long v = 0;
    if (!ParseLong(w->GetWindowText(), allowSign, min, max, &v)) {
      AfxMessageBox("Wpisz liczbę całkowitą.", MB_OK | MB_ICONEXCLAMATION);
      dx->Fail();
    }
    *value = v;
  } else {
    w->SetWindowText(std::to_string(*value));
  }
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, std::string& value) {
  HWND h = dx->PrepareEditCtrl(id);
  CWnd* w = CWnd::FromHandle(h);
  if (dx->m_bSaveAndValidate) {
    value = w->GetWindowText();
  } else {
    w->SetWindowText(value);
  }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  long long v = value;
  ExchangeInteger(dx, id, true, INT32_MIN, INT32_MAX, &v);
  // Not reached when validation fails, so the caller's variable keeps its old value.
  value = static_cast<int>(v);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  long long v = value;
  // Signs are refused altogether, so "+5" fails as well as "-5"; the range is 0 to 4294967295.
  ExchangeInteger(dx, id, false, 0, UINT32_MAX, &v);
  value = static_cast<UINT>(v);
}

void DDX_Text(CDataExchange* dx, int id, long& value) {
  long long v = value;
  // The limits stay at 32 bits even on platforms where long is 64 bits wide.
  ExchangeInteger(dx, id, true, INT32_MIN, INT32_MAX, &v);
  value = static_cast<long>(v);
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
  HWND h = dx->PrepareEditCtrl(id);
  CWnd* w = CWnd::FromHandle(h);
  if (dx->m_bSaveAndValidate) {
    double v = 0;
    if (!ParseDouble(w->GetWindowText(), &v)) {
      AfxMessageBox("Wpisz liczbę.", MB_OK | MB_ICONEXCLAMATION);
      dx->Fail();
    }
    value = v;
  } else {
    w->SetWindowText(FormatDouble(value));
  }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessage(h, BM_GETCHECK));
  } else {
    ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value));
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(h));
  // Nothing is exchanged, in either direction, unless the object behind the handle is a CComboBox.
  if (combo == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    index = combo->GetCurSel();
  } else {
    combo->SetCurSel(index);
  }
}

void DDX_CBString(CDataExchange* dx, int id, std::string& value) {
  HWND h = dx->PrepareCtrl(id);
  auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(h));
  if (combo == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    value = combo->GetWindowText();
  } else if ((combo->GetStyle() & CBS_TYPEMASK) == CBS_DROPDOWNLIST) {
    // A drop-down list has no editable text, so the value must be chosen from its items; the other
    // combo types take the text directly.
    combo->SelectString(-1, value.c_str());
  } else {
    combo->SetWindowText(value);
  }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // DoDataExchange runs many times in a dialog's life, but a control is bound only on the first
  // pass; later passes leave here.
  if (control.m_hWnd != nullptr) return;
  HWND h = dx->PrepareCtrl(id);
  if (!control.SubclassWindow(h)) {
    throw CInvalidArgException("control " + std::to_string(id) + " is bound to another object");
  }
}

// ---- CDialog ----

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOkCommand)
ON_COMMAND(IDCANCEL, OnCancelCommand)
ON_MESSAGE(WM_INITDIALOG, OnInitDialogMessage)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() {
  // Taken off the stack before the window goes, so that ActiveModalDialog cannot hand out a dialog
  // that is being destroyed.
  auto& stack = ModalStack();
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  DestroyWindow();
}

bool DialogAccess::Create(CDialog& d, bool modal) {
  const DialogTemplate* t = zcwin::FindDialogTemplate(static_cast<int>(d.templateId_));
  if (t == nullptr) {
    zchost::WriteTranscript("dialog " + std::to_string(d.templateId_) + ": no such template\n");
    return false;
  }
  if (d.m_hWnd != nullptr) return false;
  HFONT font = zcwin::FontForTemplate(t->fontName, t->fontSize);
  CRect rect = DialogUnitsToPixels(font, t->x, t->y, t->cx, t->cy);
  bool child = (t->style & WS_CHILD) != 0 && !modal;
  // A modal dialog becomes a popup even if its template describes a child page. WS_VISIBLE is held
  // back in both cases, so the window appears only after its controls exist and WM_INITDIALOG has
  // run.
  DWORD style = modal ? (t->style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP : t->style & ~WS_VISIBLE;
  HWND parent = nullptr;
  if (d.parent_ != nullptr)
    parent = child ? d.parent_->m_hWnd : d.parent_->GetTopLevelParent()->m_hWnd;
  if (child && parent == nullptr) {
    zchost::WriteTranscript("dialog " + std::to_string(d.templateId_) +
                            ": a page needs a parent window\n");
    return false;
  }
  // Marks a DS_CONTROL page as a container whose controls take part in the keyboard navigation of
  // the surrounding dialog.
  DWORD exStyle = t->exStyle | ((t->style & DS_CONTROL) != 0 ? WS_EX_CONTROLPARENT : 0);
  WindowRecord* w = NewWindow("#32770", t->caption, style, exStyle, rect, parent, 0);
  if (w == nullptr) return false;
  HWND h = w->handle;
  w->font = font;
  w->dialogTemplate = t;
  // The object and the record are linked before any control is created, so that messages sent
  // during creation and WM_INITDIALOG reach the dialog's message map.
  d.m_hWnd = h;
  w->object = &d;
  d.PreSubclassWindow();
  for (const DialogControl& c : t->controls) {
    // Creating a control can run code that destroys the dialog, so the parent is looked up before
    // each one.
    if (Find(h) == nullptr) return false;
    CRect r = DialogUnitsToPixels(font, c.x, c.y, c.cx, c.cy);
    NewWindow(c.className, c.text, c.style | WS_CHILD, c.exStyle, r, h, c.id);
  }
  if (Find(h) == nullptr) return false;
  LRESULT focusDefault = Dispatch(h, WM_INITDIALOG, 0, 0);
  WindowRecord* after = Find(h);
  if (after == nullptr) return false;
  // A nonzero answer from WM_INITDIALOG asks for the default focus; zero leaves the focus as the
  // handler set it. Pages, which have a parent, do not take the focus here.
  if (focusDefault != 0 && after->parent == nullptr) {
    HWND focus = FocusWindow();
    WindowRecord* f = Find(focus);
    bool inside = false;
    for (WindowRecord* p = f; p != nullptr; p = p->parent) inside = inside || p == after;
    // If the focus is already on a control inside the dialog, it stays there.
    if (!inside || focus == h) {
      SetFocusTo(nullptr);
      MoveDialogFocus(after, false);
    }
  }
  if (Find(h) == nullptr) return false;
  if (modal || (t->style & WS_VISIBLE) != 0) {
    // A handler may call EndDialog during WM_INITDIALOG; the dialog then is never shown and the
    // modal loop ends at once.
    if (!d.ended_) d.ShowWindow(SW_SHOW);
  }
  return true;
}

void DialogAccess::RunModalLoop(CDialog& d) {
  // The dialogs that had stepped aside to the editor when this one opened
  // (the chart dialog while the grid question asks) stay aside until it
  // ends: this dialog owns the input meanwhile.
  const std::vector<CZdUiDialog*> asideBefore = SteppedAside();
  while (!d.ended_ && IsWindow(d.m_hWnd)) {
    zcwin::PumpMessages();
    if (d.ended_ || !IsWindow(d.m_hWnd)) break;
    // Each action is read after a prompt that names the open dialog, so
    // that a terminal shows where typed lines go and a script's transcript
    // shows every action after it.
    std::string prompt = "\nDialog " + std::to_string(d.templateId());
    if (!zchost::RunningCommand().empty()) prompt += " (" + zchost::RunningCommand() + ")";
    zchost::WritePrompt(prompt);
    std::string line;
    zchost::SetInputRequest(zchost::InputRequest::Kind::kDialog);
    if (!zchost::ReadInputLine(line)) {
      zchost::EchoGivenAnswer("*Cancel*");
      // The script ran out: Escape, then the close box, then a plain end.
      zcwin::InputKey(VK_ESCAPE);
      if (!d.ended_ && IsWindow(d.m_hWnd)) d.SendMessage(WM_CLOSE);
      if (!d.ended_) d.EndDialog(IDCANCEL);
      break;
    }
    zchost::EchoAnswer(line);
    // An action that fails stops a script here, as a failed command does.
    if (!zcwin::RunDialogAction(line)) zchost::FailAnswer(zcwin::LastDialogActionFailure());
    // A handler of this dialog that stepped aside to the editor and did not
    // come back gets its dialog shown again.
    for (CZdUiDialog* s : std::vector<CZdUiDialog*>(SteppedAside())) {
      if (std::find(asideBefore.begin(), asideBefore.end(), s) == asideBefore.end())
        s->CompleteEditorCommand(TRUE);
    }
  }
  if (!d.ended_) {
    d.ended_ = true;
    d.result_ = IDCANCEL;
  }
}

// Returns the value given to EndDialog, or -1 if the object already has a window or creation
// fails.
INT_PTR CDialog::DoModal() {
  if (m_hWnd != nullptr) return -1;
  modal_ = true;
  ended_ = false;
  result_ = IDCANCEL;
  // Pushed before creation, so that ActiveModalDialog already names this dialog while its
  // WM_INITDIALOG handler runs.
  ModalStack().push_back(this);
  HWND owner = nullptr;
  if (parent_ != nullptr && parent_->m_hWnd != nullptr)
    owner = parent_->GetTopLevelParent()->m_hWnd;
  // An owner that is already disabled, for instance by an outer modal dialog, must stay disabled
  // when this one ends, so only an enabled owner is switched off and on again.
  bool ownerWasEnabled = owner != nullptr && IsWindow(owner) && Get(owner).enabled();
  // The focus comes back to where it was when the dialog ends.
  HWND focusBefore = FocusWindow();
  if (!DialogAccess::Create(*this, true)) {
    auto& stack = ModalStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    modal_ = false;
    DestroyWindow();
    return -1;
  }
  if (ownerWasEnabled) CWnd::FromHandle(owner)->EnableWindow(FALSE);
  DialogAccess::RunModalLoop(*this);
  // The owner is enabled before the focus is restored, because the window that had the focus may
  // be the owner or lie inside it.
  if (ownerWasEnabled && IsWindow(owner)) CWnd::FromHandle(owner)->EnableWindow(TRUE);
  auto& stack = ModalStack();
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  DestroyWindow();
  modal_ = false;
  if (IsWindow(focusBefore)) SetFocusTo(focusBefore);
  return result_;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  templateId_ = templateId;
  parent_ = parent;
  modal_ = false;
  // Clears the flag left by an earlier EndDialog, which would otherwise keep the new window
  // hidden.
  ended_ = false;
  return DialogAccess::Create(*this, false);
}

// Does not destroy the window, so the calling handler can go on using its controls. DoModal
// destroys it after the loop; a modeless dialog is merely hidden.
void CDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  if (m_hWnd != nullptr) ShowWindow(SW_HIDE);
}

// Returns FALSE when a field fails validation. Fields exchanged before the failing one keep their
// new values, as nothing is rolled back.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (DataExchangeFailure&) {
    return FALSE;
  }
  return TRUE;
}

// This is where variables are first loaded into controls and DDX_Control bindings are made; an
// override that skips it must do this itself.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

LRESULT CDialog::OnInitDialogMessage(WPARAM, LPARAM) {
  return OnInitDialog();
}

void CDialog::OnOK() {
  // On invalid input the dialog stays open, with the focus where CDataExchange::Fail put it.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::PreTranslateMessage(MSG*) {
  return FALSE;
}

void CDialog::SetDefID(UINT id) {
  SendMessage(DM_SETDEFID, id);
}

DWORD CDialog::GetDefID() const {
  return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID));
}

void CDialog::NextDlgCtrl() const {
  // Climbs to the top-level window first, so that a call from a page moves through the whole
  // dialog, not just that page.
  if (WindowRecord* w = Find(m_hWnd)) {
    while (w->parent != nullptr) w = w->parent;
    MoveDialogFocus(w, false);
  }
}

void CDialog::PrevDlgCtrl() const {
  if (WindowRecord* w = Find(m_hWnd)) {
    while (w->parent != nullptr) w = w->parent;
    MoveDialogFocus(w, true);
  }
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control == nullptr || control->m_hWnd == nullptr) return;
  control->SetFocus();
  // Only controls that report DLGC_HASSETSEL understand EM_SETSEL; their whole text is selected.
  if ((control->SendMessage(WM_GETDLGCODE) & DLGC_HASSETSEL) != 0)
    control->SendMessage(EM_SETSEL, 0, -1);
}

BOOL CDialog::CheckDlgButton(int id, UINT check) {
  CWnd* item = GetDlgItem(id);
  if (item == nullptr) return FALSE;
  item->SendMessage(BM_SETCHECK, check);
  return TRUE;
}

// A missing control gives 0, the same as an unchecked one.
UINT CDialog::IsDlgButtonChecked(int id) const {
  CWnd* item = GetDlgItem(id);
  return item == nullptr ? 0 : static_cast<UINT>(item->SendMessage(BM_GETCHECK));
}

void CDialog::MapDialogRect(LPRECT rect) const {
  WindowRecord* w = Find(m_hWnd);
  // Without a window there is no font to measure with, and the rectangle is left unchanged.
  if (w == nullptr || rect == nullptr) return;
  *rect = DialogUnitsToPixels(w->font, rect->left, rect->top, rect->right - rect->left,
                              rect->bottom - rect->top);
}

// ---- the host's dialogs ----

IMPLEMENT_DYNAMIC(CZdUiBaseDialog, CDialog)
IMPLEMENT_DYNAMIC(CZdUiDialog, CZdUiBaseDialog)

CZdUiDialog::~CZdUiDialog() {
  // RunModalLoop calls each dialog on this list, so a destroyed one must not remain there.
  auto& list = SteppedAside();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void CZdUiDialog::BeginEditorCommand() {
  if (editorActive_) return;
  editorActive_ = true;
  // Remembered before the window is hidden, since hiding may move the focus.
  focusBefore_ = FocusWindow();
  SteppedAside().push_back(this);
  if (CWnd* top = GetTopLevelParent()) top->ShowWindow(SW_HIDE);
}

// Does nothing unless BeginEditorCommand came first. It removes the dialog from the list, which is
// why RunModalLoop walks a copy. With FALSE the state is cleared but the window stays hidden.
void CZdUiDialog::CompleteEditorCommand(BOOL restoreDialogs) {
  if (!editorActive_) return;
  editorActive_ = false;
  auto& list = SteppedAside();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (restoreDialogs && m_hWnd != nullptr) {
    if (CWnd* top = GetTopLevelParent()) top->ShowWindow(SW_SHOW);
    if (IsWindow(focusBefore_) && IsWindowVisible()) SetFocusTo(focusBefore_);
  }
}

void CZdUiDialog::CancelEditorCommand() {
  if (!editorActive_) return;
  // Completing first clears the stepped-aside state; EndDialog then hides the dialog again and
  // records the cancel.
  CompleteEditorCommand(TRUE);
  EndDialog(IDCANCEL);
}

namespace zcwin {

// The innermost open modal dialog, or null when there is none.
CDialog* ActiveModalDialog() {
  auto& stack = ModalStack();
  return stack.empty() ? nullptr : stack.back();
}

}  // namespace zcwin
