// The input path: mouse and key events to their windows, through the
// pre-translation of the window and its parents and the dialog manager.
#include <algorithm>

#include "platform/win32/unicode.h"
#include "platform/window/dialog.h"
#include "platform/window/window_impl.h"

namespace zcwin::internal {
namespace {

// The window a mouse event at the screen point belongs to, under `w` whose
// client origin is at `origin`.
WindowRecord* ChildAt(WindowRecord* w, CPoint local) {
  for (WindowRecord* c : w->children) {
    if (!c->visible() || !c->rect.PtInRect(local)) continue;
    CPoint inner(local.x - c->rect.left, local.y - c->rect.top);
    if (WindowRecord* deeper = ChildAt(c, inner)) return deeper;
    if (c->proc->HitTestable(*c, inner)) return c;
  }
  return nullptr;
}

bool IsDialog(const WindowRecord* w) {
  return w != nullptr && w->className == "#32770";
}

WindowRecord* TopLevel(WindowRecord* w) {
  while (w != nullptr && w->parent != nullptr) w = w->parent;
  return w;
}

// Offers the message to the permanent objects of its window and of every
// parent up to the top level; true when one swallowed it.
bool PreTranslate(MSG& msg) {
  std::vector<HWND> chain;
  for (WindowRecord* w = Find(msg.hwnd); w != nullptr; w = w->parent) chain.push_back(w->handle);
  for (HWND h : chain) {
    WindowRecord* w = Find(h);
    if (w == nullptr) continue;
    if (w->object != nullptr && w->object->PreTranslateMessage(&msg)) return true;
  }
  return false;
}

void Descendants(WindowRecord* w, std::vector<WindowRecord*>& out) {
  for (WindowRecord* c : w->children) {
    out.push_back(c);
    Descendants(c, out);
  }
}

// The tab stops of a dialog, in tab order: every shown, enabled window with
// WS_TABSTOP among its descendants, child pages included.
std::vector<WindowRecord*> TabStops(WindowRecord* dialog) {
  std::vector<WindowRecord*> all, stops;
  Descendants(dialog, all);
  // Visible within the dialog: the dialog itself may not be shown yet, as
  // when its first control takes the focus before it opens.
  for (WindowRecord* w : all) {
    if ((w->style & WS_TABSTOP) != 0 && w->visible() && w->enabled()) {
      bool chain = true;
      for (WindowRecord* p = w->parent; p != nullptr && p != dialog; p = p->parent)
        chain = chain && p->enabled() && p->visible();
      for (WindowRecord* p = dialog; p != nullptr; p = p->parent) chain = chain && p->enabled();
      if (chain) stops.push_back(w);
    }
  }
  return stops;
}

}  // namespace

void MoveDialogFocus(WindowRecord* dialog, bool backwards) {
  auto stops = TabStops(dialog);
  if (stops.empty()) return;
  WindowRecord* focus = Find(FocusWindow());
  auto it = std::find(stops.begin(), stops.end(), focus);
  size_t n = stops.size();
  size_t next = 0;
  if (it == stops.end()) {
    next = backwards ? n - 1 : 0;
  } else {
    size_t i = static_cast<size_t>(it - stops.begin());
    next = backwards ? (i + n - 1) % n : (i + 1) % n;
  }
  HWND target = stops[next]->handle;
  SetFocusTo(target);
  if (Find(target) != nullptr && (Dispatch(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
    Dispatch(target, EM_SETSEL, 0, -1);
  }
}

namespace {

WindowRecord* ChildWithId(WindowRecord* dialog, int id) {
  std::vector<WindowRecord*> all;
  Descendants(dialog, all);
  for (WindowRecord* w : all) {
    if (w->id == id && w->parent == dialog) return w;
  }
  for (WindowRecord* w : all) {
    if (w->id == id && IsDialog(w->parent)) return w;
  }
  return nullptr;
}

void PressButton(WindowRecord* dialog, int id) {
  WindowRecord* control = ChildWithId(dialog, id);
  if (control != nullptr && !control->enabled()) return;
  HWND target =
      control != nullptr && control->parent != nullptr ? control->parent->handle : dialog->handle;
  Dispatch(target, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED),
           reinterpret_cast<LPARAM>(control != nullptr ? control->handle : nullptr));
}

// Enter, Escape and Tab of a dialog. True when the key was taken.
bool DialogManager(const MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  WindowRecord* target = Find(msg.hwnd);
  WindowRecord* dialog = TopLevel(target);
  if (!IsDialog(dialog)) return false;
  UINT key = static_cast<UINT>(msg.wParam);
  if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE) return false;
  LRESULT code = target != dialog ? Dispatch(msg.hwnd, WM_GETDLGCODE, msg.wParam, 0) : 0;
  if ((code & DLGC_WANTALLKEYS) != 0) return false;
  if (key == VK_TAB) {
    if ((code & DLGC_WANTTAB) != 0) return false;
    MoveDialogFocus(dialog, ShiftDown());
    return true;
  }
  if (key == VK_ESCAPE) {
    PressButton(dialog, IDCANCEL);
    return true;
  }
  // Enter: a focused push button, else the dialog's default button.
  if (target != dialog && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
    if (target->enabled()) PressButton(dialog, target->id);
    return true;
  }
  LRESULT def = Dispatch(dialog->handle, DM_GETDEFID, 0, 0);
  int id = HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID
               ? LOWORD(static_cast<std::uintptr_t>(def))
               : IDOK;
  PressButton(dialog, id);
  return true;
}

// The character a key makes, 0 for none.
unsigned KeyChar(UINT vk) {
  switch (vk) {
    case VK_RETURN:
      return '\r';
    case VK_ESCAPE:
      return 0x1B;
    case VK_TAB:
      return '\t';
    case VK_BACK:
      return 8;
    case VK_SPACE:
      return ' ';
    default:
      return 0;
  }
}

WindowRecord* InputRoot() {
  if (CDialog* d = zcwin::ActiveModalDialog()) {
    if (WindowRecord* w = Find(d->m_hWnd)) return w;
  }
  for (WindowRecord* w : TopLevelWindows()) {
    if (w->visible() && w->className != "tooltips_class32") return w;
  }
  return nullptr;
}

HWND KeyTarget() {
  HWND focus = FocusWindow();
  if (focus != nullptr) return focus;
  WindowRecord* root = InputRoot();
  return root == nullptr ? nullptr : root->handle;
}

// Sends a key message through the input path; returns the message as it
// was finally dispatched (wParam 0 when swallowed).
MSG RouteKey(UINT message, WPARAM wParam) {
  MSG msg;
  msg.hwnd = KeyTarget();
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = 1;
  if (msg.hwnd == nullptr) return msg;
  if (PreTranslate(msg)) {
    msg.wParam = 0;
    return msg;
  }
  if (DialogManager(msg)) {
    msg.wParam = 0;
    return msg;
  }
  Dispatch(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  return msg;
}

// A key's virtual code for a character typed: letters and digits are their
// capitals, a few punctuation keys have their own codes.
UINT VirtualKeyOf(unsigned ch) {
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
  if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return ch;
  switch (ch) {
    case ' ':
      return VK_SPACE;
    case '.':
      return VK_OEM_PERIOD;
    case ',':
      return VK_OEM_COMMA;
    case '-':
      return VK_OEM_MINUS;
    case '+':
    case '=':
      return VK_OEM_PLUS;
    case ';':
      return VK_OEM_1;
    case '/':
      return VK_OEM_2;
    default:
      return VK_PACKET;
  }
}

}  // namespace

WindowRecord* WindowFromPoint(WindowRecord* root, CPoint screen) {
  if (root == nullptr || !root->visible() || !root->rect.PtInRect(screen)) return nullptr;
  CPoint local(screen.x - root->rect.left, screen.y - root->rect.top);
  if (WindowRecord* c = ChildAt(root, local)) return c;
  return root;
}

void DeliverPosted(const MSG& msg) {
  MSG m = msg;
  bool input = (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ||
               (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST);
  if (input && (PreTranslate(m) || DialogManager(m))) return;
  Dispatch(m.hwnd, m.message, m.wParam, m.lParam);
}

// ---- text helpers ----

int PrevChar(std::string_view s, int pos) {
  if (pos <= 0) return 0;
  --pos;
  while (pos > 0 && (static_cast<unsigned char>(s[static_cast<size_t>(pos)]) & 0xC0) == 0x80) --pos;
  return pos;
}

int NextChar(std::string_view s, int pos) {
  int n = static_cast<int>(s.size());
  if (pos >= n) return n;
  ++pos;
  while (pos < n && (static_cast<unsigned char>(s[static_cast<size_t>(pos)]) & 0xC0) == 0x80) ++pos;
  return pos;
}

std::string EncodeUtf8(unsigned cp) {
  std::string out;
  zcwin32::AppendUtf8(out, cp);
  return out;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = std::tolower(static_cast<unsigned char>(a[i]));
    int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

}  // namespace zcwin::internal

using namespace zcwin::internal;

namespace zcwin {

void InputMouse(UINT message, CPoint screen, UINT keyFlags) {
  HWND target = CaptureWindow();
  if (target == nullptr) {
    WindowRecord* w = WindowFromPoint(InputRoot(), screen);
    if (w == nullptr) return;
    target = w->handle;
  } else if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
             message == WM_LBUTTONDBLCLK) {
    // An edit keeps the mouse it captured only for presses on itself; a
    // press elsewhere releases it and goes to the window under the point,
    // so that clicking beside an in-place editor reaches what was clicked.
    WindowRecord* c = Find(target);
    CPoint o = c->origin();
    CRect own(o.x, o.y, o.x + c->rect.Width(), o.y + c->rect.Height());
    if (c->className == "EDIT" && !own.PtInRect(screen)) {
      SetCaptureTo(nullptr);
      WindowRecord* w = WindowFromPoint(InputRoot(), screen);
      if (w == nullptr) return;
      target = w->handle;
    }
  }
  WindowRecord* w = Find(target);
  if (w == nullptr) return;
  // A disabled window (or one inside a disabled parent) takes no mouse input.
  for (WindowRecord* p = w; p != nullptr; p = p->parent) {
    if (!p->enabled() && message != WM_MOUSEMOVE) return;
  }
  CPoint o = w->origin();
  MSG msg;
  msg.hwnd = target;
  msg.message = message;
  if ((message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) && w->proc != nullptr &&
      w->proc->InScrollBar(*w, CPoint(screen.x - o.x, screen.y - o.y))) {
    msg.message = message == WM_LBUTTONDOWN ? WM_NCLBUTTONDOWN : WM_NCLBUTTONDBLCLK;
  }
  UINT button = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ? MK_LBUTTON
                : message == WM_RBUTTONDOWN                              ? MK_RBUTTON
                : message == WM_MBUTTONDOWN                              ? MK_MBUTTON
                                                                         : 0;
  msg.wParam = keyFlags | button | (ShiftDown() ? MK_SHIFT : 0) | (ControlDown() ? MK_CONTROL : 0);
  msg.lParam = MAKELPARAM(static_cast<int>(screen.x - o.x), static_cast<int>(screen.y - o.y));
  msg.pt = screen;
  RelayToToolTips(msg);
  // Shift and Control given with the event are held while it is handled.
  bool shift = ShiftDown(), control = ControlDown();
  SetModifiers(shift || (keyFlags & MK_SHIFT) != 0, control || (keyFlags & MK_CONTROL) != 0);
  if (!PreTranslate(msg) && !DialogManager(msg))
    Dispatch(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  SetModifiers(shift, control);
}

void InputWheel(CPoint screen, int notches) {
  WindowRecord* w = WindowFromPoint(InputRoot(), screen);
  if (w == nullptr || notches == 0) return;
  for (WindowRecord* p = w; p != nullptr; p = p->parent) {
    if (!p->enabled()) return;
  }
  const int delta = std::clamp(notches, -100, 100) * WHEEL_DELTA;
  const WPARAM wParam = MAKEWPARAM((ShiftDown() ? MK_SHIFT : 0) | (ControlDown() ? MK_CONTROL : 0),
                                   static_cast<WORD>(static_cast<short>(delta)));
  const LPARAM lParam = MAKELPARAM(static_cast<int>(screen.x), static_cast<int>(screen.y));
  // A window that takes the wheel answers TRUE; the others pass it up.
  for (HWND h = w->handle; h != nullptr;) {
    if (Dispatch(h, WM_MOUSEWHEEL, wParam, lParam) != 0) return;
    WindowRecord* r = Find(h);
    if (r == nullptr || r->parent == nullptr) return;
    h = r->parent->handle;
  }
}

void InputKey(UINT vk) {
  MSG down = RouteKey(WM_KEYDOWN, vk);
  unsigned ch = down.wParam == vk ? KeyChar(vk) : 0;
  if (ch != 0) RouteKey(WM_CHAR, ch);
  RouteKey(WM_KEYUP, vk);
}

void InputChar(unsigned codePoint) {
  UINT vk = VirtualKeyOf(codePoint);
  MSG down = RouteKey(WM_KEYDOWN, vk);
  if (down.wParam == vk) RouteKey(WM_CHAR, codePoint);
  RouteKey(WM_KEYUP, vk);
}

}  // namespace zcwin
