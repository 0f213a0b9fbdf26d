/*
 * Keeps the table of live windows and carries messages to them, with CWnd as the object face of
 * that table. Calls such as SetWindowText or SendMessage go through Dispatch, which hands the
 * message to the window's permanent object or, without one, to its class procedure;
 * CWnd::WindowProc tries the message maps first and falls back to the same class procedure. All
 * state sits in one Registry: windows, focus, capture, the stack of messages in progress and the
 * posted queue. Handlers may destroy windows at almost every step, so code looks handles up again
 * after sending, and destroyed records wait in a graveyard until no dispatch is running.
 */
#include "platform/window/wnd.h"

#include <cmath>
#include <deque>
#include <map>
#include <unordered_map>

#include "platform/host/input.h"
#include "platform/window/boxes.h"
#include "platform/window/window_impl.h"

namespace zcwin::internal {
namespace {

// The state shared by the whole window layer. It has no lock, so windows are to be used from one
// thread.
struct Registry {
  // Records are held by pointer, so a WindowRecord* stays good when the table grows and rehashes.
  std::unordered_map<HWND, std::unique_ptr<WindowRecord>> windows;
  std::vector<HWND> topLevel;  // creation order
  // Records out of the table but perhaps still in use by a frame further up the stack; see
  // CollectGarbage.
  std::vector<std::unique_ptr<WindowRecord>> graveyard;
  // Only ever grows, by 4 for each window, so the first handle is 0x10004 and a stale handle
  // cannot come to mean a newer window.
  std::uintptr_t nextHandle = 0x10000;
  HWND focus = nullptr;
  HWND capture = nullptr;
  // DestroyWindowRecord raises it too, to keep the graveyard from being emptied while it works.
  int depth = 0;  // nesting of Dispatch
  struct Current {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // One entry for each Dispatch in progress, innermost last; CWnd::Default reads its message from
  // here.
  std::vector<Current> current;
  std::deque<MSG> posted;
  bool shift = false, control = false;
  // Set once the "nested too deep" line is written, so a runaway chain writes it once and not for
  // each dropped message.
  bool depthReported = false;
  struct Found {
    HWND hwnd = nullptr;
    WindowRecord* record = nullptr;
  };
  Found found[2];  // Find's last live windows
};

// The registry is created on first use and never deleted, so CWnd objects with static lifetime can
// still look up their windows while the program exits.
Registry& R() {
  static Registry* registry = new Registry;
  return *registry;
}

// Records of destroyed windows are freed only when no message is being
// dispatched, so a handler whose window goes away under it never touches
// freed memory.
void CollectGarbage() {
  // Clearing at a greater depth would free records that callers of the current handler still hold
  // by pointer or reference.
  if (R().depth == 0) R().graveyard.clear();
}

}  // namespace

// One hidden ancestor is enough to hide a window whose own WS_VISIBLE bit is set.
bool WindowRecord::shown() const {
  for (const WindowRecord* w = this; w != nullptr; w = w->parent) {
    if (!w->visible()) return false;
  }
  return true;
}

// Each rect is relative to the parent, so the offsets add up: a control at (10, 20) in a dialog at
// (100, 50) has its origin at (110, 70).
CPoint WindowRecord::origin() const {
  CPoint p(rect.left, rect.top);
  for (const WindowRecord* w = parent; w != nullptr; w = w->parent)
    p.Offset(w->rect.left, w->rect.top);
  return p;
}

WindowRecord* Find(HWND hwnd) {
  // Calls on one control come in runs (a list filled row by row, notifying
  // its dialog), so the last two windows found are kept; a window leaving
  // the table leaves them.
  Registry& r = R();
  if (hwnd == nullptr) return nullptr;
  // These slots are trusted without a look at the table or at `destroyed`, which is why
  // DestroyRecord must empty them.
  for (const Registry::Found& f : r.found) {
    if (f.hwnd == hwnd) return f.record;
  }
  auto it = r.windows.find(hwnd);
  if (it == r.windows.end() || it->second->destroyed) return nullptr;
  // The newest find takes slot 0 and pushes the former one to slot 1. A hit above leaves the order
  // alone, so a control and its dialog can alternate without a table search.
  r.found[1] = r.found[0];
  r.found[0] = {hwnd, it->second.get()};
  return it->second.get();
}

WindowRecord& Get(HWND hwnd) {
  return *Find(hwnd);
}

// The caller sends WM_CREATE and binds an object; until then the window has only its class's
// behaviour.
WindowRecord* NewWindow(const std::string& className, const std::string& text, DWORD style,
                        DWORD exStyle, const CRect& rect, HWND parent, int id) {
  WindowRecord* parentRecord = nullptr;
  // The WS_CHILD bit decides, not whether a parent was passed. Without the bit `parent` is only
  // noted as the owner, and it need not be live.
  if ((style & WS_CHILD) != 0) {
    parentRecord = Find(parent);
    if (parentRecord == nullptr) return nullptr;
  }
  auto record = std::make_unique<WindowRecord>();
  R().nextHandle += 4;
  record->handle = reinterpret_cast<HWND>(R().nextHandle);
  record->className = className;
  record->text = text;
  record->style = style;
  record->exStyle = exStyle;
  record->rect = rect;
  record->id = id;
  // The style is read here once; a later ModifyStyle does not make a new class procedure.
  record->proc = MakeClassProc(className, style);
  if (parentRecord != nullptr) {
    record->parent = parentRecord;
    record->font = parentRecord->font;
    // A new child goes to the end of the list, behind the siblings already there. The parent holds
    // plain pointers; the table owns the records.
    parentRecord->children.push_back(record.get());
  } else {
    record->owner = parent;
    record->font = DefaultFont();
    R().topLevel.push_back(record->handle);
  }
  WindowRecord* raw = record.get();
  // The raw pointer is taken before the move, since `record` is empty afterwards.
  R().windows.emplace(raw->handle, std::move(record));
  return raw;
}

std::vector<WindowRecord*> TopLevelWindows() {
  std::vector<WindowRecord*> out;
  // The list is in creation order, so walking it backwards gives the newest first.
  for (auto it = R().topLevel.rbegin(); it != R().topLevel.rend(); ++it) {
    if (WindowRecord* w = Find(*it)) out.push_back(w);
  }
  return out;
}

// Runs the message to its end before returning, with any messages its handlers send nested inside.
// A handle that names no live window answers 0. The record `w` stays readable even if a handler
// destroys the window, because the raised depth keeps the graveyard from being emptied.
LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* w = Find(hwnd);
  if (w == nullptr) return 0;
  // Handlers that answer a message by sending one that comes back to them
  // would recurse without end; past this depth messages are dropped.
  constexpr int kMaxDepth = 400;
  // The 400 counts nesting over all windows together, so two windows that keep answering each
  // other are stopped as well.
  if (R().depth >= kMaxDepth) {
    if (!R().depthReported)
      zchost::WriteTranscript("window layer: messages nested too deep, dropped\n");
    R().depthReported = true;
    return 0;
  }
  ++R().depth;
  R().current.push_back({hwnd, message, wParam, lParam});
  LRESULT result = 0;
  try {
    // The object comes first; its WindowProc passes on to the class procedure what it does not
    // handle.
    if (w->object != nullptr) {
      result = w->object->WindowProc(message, wParam, lParam);
    } else {
      // Reaching the class procedure with WM_PAINT means the class's own picture counts;
      // RedrawWindow cleared the flag beforehand.
      if (message == WM_PAINT) w->classPaints = true;
      result = w->proc->Proc(*w, message, wParam, lParam);
    }
  } catch (CException& e) {
    // The box is shown while the message still counts as in progress, so the records of the failed
    // handler's windows are not freed under it.
    ShowErrorBox(e);
    result = 0;
  } catch (...) {
    // Other exceptions pass through, but the stack and the depth must be put back first, or the
    // depth would never reach 0 again and the graveyard would never be emptied.
    R().current.pop_back();
    --R().depth;
    throw;
  }
  R().current.pop_back();
  // Back at the outermost message, the next runaway chain may be reported again.
  if (--R().depth == 0) R().depthReported = false;
  CollectGarbage();
  return result;
}

// The parent gets the id in the low word and the code in the high word: id 1001 (0x3E9) with code
// 0x300 gives wParam 0x030003E9. The control's handle in lParam lets OnCommand offer the notice
// back to the control.
void NotifyCommand(WindowRecord& control, UINT code) {
  if (control.parent == nullptr) return;
  Dispatch(control.parent->handle, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(control.id), code),
           reinterpret_cast<LPARAM>(control.handle));
}

LRESULT NotifyParent(WindowRecord& control, UINT code, NMHDR* header) {
  NMHDR local;
  // A notice without data of its own still needs a header, as the parent reads the code from it. A
  // local one is enough because Dispatch returns before it goes out of scope.
  if (header == nullptr) header = &local;
  header->hwndFrom = control.handle;
  header->idFrom = static_cast<UINT_PTR>(control.id);
  header->code = code;
  if (control.parent == nullptr) return 0;
  return Dispatch(control.parent->handle, WM_NOTIFY, static_cast<WPARAM>(control.id),
                  reinterpret_cast<LPARAM>(header));
}

// Looks where CWnd::OnNotify would look, without running anything. Only message maps are
// consulted, so a class that catches notices by overriding a virtual method is not counted.
bool NoticeHasHandler(const WindowRecord& control, UINT code) {
  // A parent without an object has only its class's behaviour, which takes
  // no notice, and it reflects nothing to the control.
  const WindowRecord* parent = control.parent;
  if (parent == nullptr || parent->object == nullptr) return false;
  if (parent->object->HasMapEntry(WM_NOTIFY, code, static_cast<UINT>(control.id))) return true;
  // Reflected entries are matched by code alone, so the id passed here does not matter.
  return control.object != nullptr &&
         control.object->HasMapEntry(WM_REFLECT_BASE + WM_NOTIFY, code, 0);
}

void ShowErrorBox(const CException& e) {
  std::string message;
  // An exception that gives no text of its own, or an empty one, is shown by its what() text.
  if (!e.GetErrorMessage(&message) || message.empty()) message = e.what();
  AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

bool ShiftDown() {
  return R().shift;
}
bool ControlDown() {
  return R().control;
}
void SetModifiers(bool shift, bool control) {
  R().shift = shift;
  R().control = control;
}

namespace {

// Takes a window down step by step: focus, capture, WM_DESTROY, children, WM_NCDESTROY, then the
// table. Each message can run a handler that destroys this same window, so `h` is looked up again
// after the messages and the work stops if it is gone. REQUIRES: a raised dispatch depth, so that
// `w` stays readable in that case.
void DestroyRecord(WindowRecord* w) {
  HWND h = w->handle;
  if (R().focus == h) {
    // The focus leaves first, so a control that reports the loss of focus
    // still can while it is alive.
    HWND to = w->parent != nullptr ? w->parent->handle : nullptr;
    // The focus moves before the messages are sent, so handlers that ask for it already see the
    // parent.
    R().focus = to;
    Dispatch(h, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
    // The WM_KILLFOCUS handler may have destroyed the parent or moved the focus elsewhere; the
    // parent is told only if it still holds it.
    if (to != nullptr && Find(to) != nullptr && R().focus == to) {
      Dispatch(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(h), 0);
    }
  }
  if (Find(h) == nullptr) return;
  if (R().capture == h) {
    // Cleared before the message, so the handler no longer finds this window holding the capture.
    R().capture = nullptr;
    Dispatch(h, WM_CAPTURECHANGED, 0, 0);
  }
  if (Find(h) == nullptr) return;
  Dispatch(h, WM_DESTROY, 0, 0);
  // Handles are copied because each child erases itself from w->children, and a child's handler
  // may destroy a sibling; Find then skips the one already gone.
  std::vector<HWND> children;
  for (WindowRecord* c : w->children) children.push_back(c->handle);
  for (HWND c : children) {
    if (WindowRecord* cr = Find(c)) DestroyRecord(cr);
  }
  if (Find(h) == nullptr) return;
  // Sent once the children are gone; it is the last message this window gets.
  Dispatch(h, WM_NCDESTROY, 0, 0);
  w->destroyed = true;
  // Find answers from these slots before it looks at the table, so a slot left here would bring
  // the dead window back.
  for (Registry::Found& f : R().found) {
    if (f.hwnd == h) f = Registry::Found();
  }
  // A handler run during the teardown may have given the focus or the capture back to this window.
  if (R().focus == h) R().focus = nullptr;
  if (R().capture == h) R().capture = nullptr;
  if (w->parent != nullptr) {
    auto& siblings = w->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
  } else {
    // A run that opens many dialogs one after another keeps only the live
    // ones in the list the input path and the actions walk.
    auto& top = R().topLevel;
    top.erase(std::remove(top.begin(), top.end(), h), top.end());
  }
  CWnd* object = w->object;
  // The tie is cut from both sides: the record forgets its object here, and the objects lose their
  // handle below, so their destructors do not try to destroy the window again.
  w->object = nullptr;
  if (w->temporary) w->temporary->m_hWnd = nullptr;
  auto it = R().windows.find(h);
  // Moved, not freed: Dispatch frames up the stack may still be using this record.
  R().graveyard.push_back(std::move(it->second));
  R().windows.erase(it);
  if (object != nullptr) {
    object->m_hWnd = nullptr;
    // Comes last because an override may delete the object, the usual way for a window object to
    // free itself; nothing here touches it afterwards.
    object->PostNcDestroy();
  }
}

}  // namespace

void DestroyWindowRecord(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (w == nullptr) return;
  // Without the extra level, the first nested Dispatch to return would bring the depth to 0 and
  // free records that DestroyRecord is still working on.
  ++R().depth;
  DestroyRecord(w);
  --R().depth;
  CollectGarbage();
}

// Returns the previous holder. A handle that is neither null nor live changes nothing, and null
// takes the focus away from every window.
HWND SetFocusTo(HWND hwnd) {
  HWND old = R().focus;
  if (hwnd != nullptr && Find(hwnd) == nullptr) return old;
  if (old == hwnd) return old;
  // Set before any message, so both handlers see the new holder.
  R().focus = hwnd;
  if (old != nullptr && Find(old) != nullptr) {
    Dispatch(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  }
  // The window losing the focus may have moved it again or destroyed the new holder; a WM_SETFOCUS
  // would then be untrue.
  if (hwnd != nullptr && Find(hwnd) != nullptr && R().focus == hwnd) {
    Dispatch(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
  return old;
}

HWND FocusWindow() {
  // A handle whose window has gone is dropped on asking, so callers get a live window or null.
  if (R().focus != nullptr && Find(R().focus) == nullptr) R().focus = nullptr;
  return R().focus;
}

HWND CaptureWindow() {
  if (R().capture != nullptr && Find(R().capture) == nullptr) R().capture = nullptr;
  return R().capture;
}

HWND SetCaptureTo(HWND hwnd) {
  HWND old = CaptureWindow();
  if (old == hwnd) return old;
  R().capture = hwnd;
  // Only the window losing the capture is told; lParam names the new holder, null on release.
  if (old != nullptr) Dispatch(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

// Searches from the innermost message outwards and skips those for other windows. A dialog whose
// WM_COMMAND handler has sent something to an edit field still finds its own WM_COMMAND. On false
// the outputs are untouched.
bool CurrentMessage(HWND hwnd, UINT* message, WPARAM* wParam, LPARAM* lParam) {
  for (auto it = R().current.rbegin(); it != R().current.rend(); ++it) {
    if (it->hwnd == hwnd) {
      *message = it->message;
      *wParam = it->wParam;
      *lParam = it->lParam;
      return true;
    }
  }
  return false;
}

void Post(const MSG& msg) {
  R().posted.push_back(msg);
}

bool TakePosted(MSG* msg) {
  // Messages leave in the order they were posted.
  if (R().posted.empty()) return false;
  *msg = R().posted.front();
  R().posted.pop_front();
  return true;
}

int LiveWindowCount() {
  // Destroyed windows waiting in the graveyard are out of the table and so are not counted.
  return static_cast<int>(R().windows.size());
}

}  // namespace zcwin::internal

using namespace zcwin::internal;

// ---- message maps ----

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // A row with a null handler ends an entry list, and a null base function in the map ends the
  // chain; FindMapEntry relies on both.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
  return GetThisMessageMap();
}

namespace {

// The first entry of the maps from `map` down its bases that takes `message`
// (with `code` and `id` for notifications), or nullptr.
const AFX_MSGMAP_ENTRY* FindMapEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
  const bool withCode = message == WM_COMMAND || message == WM_NOTIFY ||
                        message == WM_REFLECT_BASE + WM_COMMAND ||
                        message == WM_REFLECT_BASE + WM_NOTIFY;
  // Reflected messages are not matched by id: they have already reached the control they concern.
  const bool withId = message == WM_COMMAND || message == WM_NOTIFY;
  // The most derived map is searched first, so its entry hides one for the same message in a base
  // class.
  for (; map != nullptr; map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->handler != nullptr; ++e) {
      if (e->registered != nullptr) {
        // The number of a registered message is known only at run time, so the entry points to it.
        // The value 0 is what RegisterWindowMessageA returns on failure, and it matches nothing.
        if (*e->registered == 0 || *e->registered != message) continue;
      } else {
        if (e->message != message) continue;
        if (withCode && e->code != code) continue;
        // The range includes both ends: an entry from 1001 to 1003 takes 1003 but not 1004.
        if (withId && (id < e->id || id > e->lastId)) continue;
      }
      return e;
    }
  }
  return nullptr;
}

}  // namespace

// Returns false when no entry fits, leaving *result alone, and also when the handler itself
// declines. A declined message is not offered to a base class's entry; the caller goes on to its
// own fallback.
bool CCmdTarget::DispatchMapEntry(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam,
                                  LRESULT* result) {
  const AFX_MSGMAP_ENTRY* e = FindMapEntry(GetMessageMap(), message, code, id);
  if (e == nullptr) return false;
  LRESULT r = 0;
  bool handled = e->handler(this, wParam, lParam, &r);
  if (result != nullptr) *result = r;
  return handled;
}

bool CCmdTarget::HasMapEntry(UINT message, UINT code, UINT id) const {
  return FindMapEntry(GetMessageMap(), message, code, id) != nullptr;
}

// The sender's handle is not known here, so the handler gets lParam 0, and its result is dropped.
BOOL CCmdTarget::OnCmdMsg(UINT id, int code) {
  LRESULT r = 0;
  return DispatchMapEntry(WM_COMMAND, static_cast<UINT>(code), id,
                          MAKEWPARAM(id, static_cast<unsigned>(code)), 0, &r);
}

// ---- CWnd ----

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

const CWnd CWnd::wndTop;
// wndTop and wndBottom never have a window; SetWindowPos recognises them by their addresses.
const CWnd CWnd::wndBottom;

// Has no entries of its own but links to CCmdTarget's map, so walks from derived classes pass
// through here to the end of the chain.
const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const {
  return GetThisMessageMap();
}

// A permanent object takes its window with it. By now the derived part of the object is gone, so
// the messages sent meanwhile reach CWnd's own methods and not a derived class's handlers.
CWnd::~CWnd() {
  if (m_hWnd != nullptr && Find(m_hWnd) != nullptr) {
    WindowRecord& w = Get(m_hWnd);
    if (w.object == this) {
      DestroyWindowRecord(m_hWnd);
    } else if (w.temporary.get() == this) {
      // The record gives up its pointer, since this object is already being deleted; otherwise the
      // record would delete it a second time.
      w.temporary.release();
    }
  }
  m_hWnd = nullptr;
}

// Makes no temporary object, so null can also mean a live window without an object of its own.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  return w == nullptr ? nullptr : w->object;
}

// Prefers the permanent object. Otherwise one temporary object is made for each window and kept in
// its record, so repeated calls give the same pointer. The record owns it; callers must not delete
// it, nor keep it beyond the window's life.
CWnd* CWnd::FromHandle(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (w == nullptr) return nullptr;
  if (w->object != nullptr) return w->object;
  if (!w->temporary) {
    w->temporary = MakeTemporaryObject(w->className);
    w->temporary->m_hWnd = hwnd;
  }
  return w->temporary.get();
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id) {
  return CreateEx(0, className, windowName, style, rect, parent, id);
}

// Makes the record, binds this object to it and then sends WM_SETTEXT and WM_CREATE. FALSE when
// the object already has a window, PreCreateWindow refuses, a child's parent is not live, or the
// window does not survive its creation.
BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id) {
  if (m_hWnd != nullptr) return FALSE;
  CREATESTRUCT cs;
  cs.hwndParent = parent != nullptr ? parent->m_hWnd : nullptr;
  cs.id = static_cast<int>(id);
  cs.x = rect.left;
  cs.y = rect.top;
  // The structure carries sizes, not edges: a rect of (10, 10, 90, 24) becomes cx 80 and cy 14,
  // and is turned back into edges for NewWindow.
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.style = style;
  cs.dwExStyle = exStyle;
  cs.lpszName = windowName != nullptr ? windowName : "";
  cs.lpszClass = className != nullptr ? className : "";
  // The last chance to change class, style or place: everything below reads `cs`, not the
  // arguments.
  if (!PreCreateWindow(cs)) return FALSE;
  WindowRecord* w = NewWindow(cs.lpszClass, cs.lpszName, cs.style, cs.dwExStyle,
                              CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy), cs.hwndParent, cs.id);
  if (w == nullptr) return FALSE;
  if ((cs.style & WS_CHILD) == 0 && parent != nullptr) w->owner = parent->m_hWnd;
  HWND h = w->handle;
  // Bound before the first message, so that the object's own handlers see WM_SETTEXT and
  // WM_CREATE.
  m_hWnd = h;
  w->object = this;
  PreSubclassWindow();
  // PreSubclassWindow can be overridden and may destroy the window.
  if (Find(h) == nullptr) return FALSE;
  Dispatch(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(cs.lpszName));
  // A WM_CREATE handler that answers -1 refuses the window.
  if (Dispatch(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindowRecord(h);
    m_hWnd = nullptr;
    return FALSE;
  }
  return Find(h) != nullptr;
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr || Find(m_hWnd) == nullptr) return FALSE;
  DestroyWindowRecord(m_hWnd);
  return TRUE;
}

// Binds this object to a window that already exists, such as a dialog's control. Fails if the
// object has a window or the window has another permanent object; a temporary one is no obstacle.
// WM_CREATE is long past by then, so set-up work belongs in PreSubclassWindow.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (w == nullptr || m_hWnd != nullptr || (w->object != nullptr && w->object != this)) {
    return FALSE;
  }
  m_hWnd = hwnd;
  w->object = this;
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (parent == nullptr) return FALSE;
  CWnd* item = parent->GetDlgItem(static_cast<int>(id));
  return item != nullptr && SubclassWindow(item->m_hWnd);
}

HWND CWnd::UnsubclassWindow() {
  return Detach();
}

// Unlike SubclassWindow, does not call PreSubclassWindow.
BOOL CWnd::Attach(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (w == nullptr || m_hWnd != nullptr || w->object != nullptr) return FALSE;
  m_hWnd = hwnd;
  w->object = this;
  return TRUE;
}

// The window lives on without an object, and its messages then go straight to its class procedure.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (WindowRecord* w = Find(h); w != nullptr && w->object == this) w->object = nullptr;
  m_hWnd = nullptr;
  return h;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return Dispatch(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The leading :: picks the free function; without it the method would call itself.
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
  return FALSE;
}

// Commands and notices go through OnCommand and OnNotify, where the control concerned gets the
// first say; other messages go to the map. Whatever stays unhandled falls to the class procedure.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  bool handled = false;
  if (message == WM_COMMAND) {
    handled = OnCommand(wParam, lParam) != 0;
  } else if (message == WM_NOTIFY) {
    handled = OnNotify(wParam, lParam, &result) != 0;
  } else if (message == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    CWnd* child = dis != nullptr ? FromHandlePermanent(dis->hwndItem) : nullptr;
    // An owner-drawn control with its own object may draw itself. The base OnChildNotify declines
    // this message, so it takes an override.
    handled = child != nullptr && child->OnChildNotify(message, wParam, lParam, &result);
    if (!handled) handled = DispatchMapEntry(message, 0, 0, wParam, lParam, &result);
  } else {
    handled = DispatchMapEntry(message, 0, 0, wParam, lParam, &result);
  }
  // The handler may have destroyed or detached the window, leaving nothing for the class to act
  // on.
  if (!handled && m_hWnd != nullptr && Find(m_hWnd) != nullptr) {
    result = DefWindowProc(message, wParam, lParam);
  }
  return result;
}

// Goes to the class procedure and past WindowProc, so a handler can call it for its own message
// without coming back to itself.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr) return 0;
  if (message == WM_PAINT) w->classPaints = true;
  return w->proc->Proc(*w, message, wParam, lParam);
}

// Passes on the message as it was dispatched, so changes a handler makes to its own parameters
// have no effect here. Outside any message to this window it answers 0.
LRESULT CWnd::Default() {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  if (!CurrentMessage(m_hWnd, &message, &wParam, &lParam)) return 0;
  return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  auto control = reinterpret_cast<HWND>(lParam);
  // With a null lParam there is no control to reflect to, and the command goes straight to
  // OnCmdMsg.
  if (control != nullptr) {
    CWnd* child = FromHandlePermanent(control);
    LRESULT r = 0;
    if (child != nullptr && child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) {
      return TRUE;
    }
  }
  return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

// The control's own object is asked first, through a reflected entry. The parent's map sees the
// notice only if the control declines, so a control that handles it hides it from the dialog.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header == nullptr) return FALSE;
  CWnd* child = FromHandlePermanent(header->hwndFrom);
  if (child != nullptr && child != this &&
      child->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) {
    return TRUE;
  }
  return DispatchMapEntry(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom), wParam,
                          lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  UINT code = 0;
  if (message == WM_COMMAND) {
    code = HIWORD(wParam);
  } else if (message == WM_NOTIFY) {
    code = reinterpret_cast<NMHDR*>(lParam)->code;
  } else {
    return FALSE;
  }
  // The shift by WM_REFLECT_BASE keeps a control's entries for its own notices apart from those
  // for notices of its children.
  return DispatchMapEntry(WM_REFLECT_BASE + message, code, 0, wParam, lParam, result);
}

// An override that returns FALSE stops CreateEx before any record exists.
BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
  return TRUE;
}
// Called by CreateEx and SubclassWindow once the handle is set, so an override can already use the
// window.
void CWnd::PreSubclassWindow() {}
void CWnd::AppendDumpState(std::string&) const {}
void CWnd::PostNcDestroy() {}

// For a top-level window the owner stands in for the parent; null if there is none or it is gone.
CWnd* CWnd::GetParent() const {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr) return nullptr;
  if (w->parent != nullptr) return FromHandle(w->parent->handle);
  return FromHandle(w->owner);
}

CWnd* CWnd::GetOwner() const {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr) return nullptr;
  // The other way round from GetParent: a live owner wins, and the parent is the fallback.
  if (w->owner != nullptr && Find(w->owner) != nullptr) return FromHandle(w->owner);
  return w->parent != nullptr ? FromHandle(w->parent->handle) : nullptr;
}

void CWnd::SetOwner(CWnd* owner) {
  if (WindowRecord* w = Find(m_hWnd)) w->owner = owner != nullptr ? owner->m_hWnd : nullptr;
}

// Looks at direct children only. When several share an id, the frontmost is returned.
CWnd* CWnd::GetDlgItem(int id) const {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr) return nullptr;
  for (WindowRecord* c : w->children) {
    if (c->id == id) return FromHandle(c->handle);
  }
  return nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr) return nullptr;
  while (w->parent != nullptr) w = w->parent;
  return FromHandle(w->handle);
}

// The list runs front to back, so "next" is the sibling just behind this one. Top-level windows
// have no sibling list and get null for the sibling commands.
CWnd* CWnd::GetWindow(UINT cmd) const {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr) return nullptr;
  if (cmd == GW_CHILD)
    return w->children.empty() ? nullptr : FromHandle(w->children.front()->handle);
  if (cmd == GW_OWNER) return FromHandle(w->owner);
  if (w->parent == nullptr) return nullptr;
  auto& s = w->parent->children;
  auto it = std::find(s.begin(), s.end(), w);
  switch (cmd) {
    case GW_HWNDFIRST:
      return FromHandle(s.front()->handle);
    case GW_HWNDLAST:
      return FromHandle(s.back()->handle);
    case GW_HWNDNEXT:
      return it + 1 == s.end() ? nullptr : FromHandle((*(it + 1))->handle);
    case GW_HWNDPREV:
      return it == s.begin() ? nullptr : FromHandle((*(it - 1))->handle);
    default:
      return nullptr;
  }
}

int CWnd::GetDlgCtrlID() const {
  WindowRecord* w = Find(m_hWnd);
  return w == nullptr ? 0 : w->id;
}

// Later notices carry the new id, so the parent's map entries must match it.
int CWnd::SetDlgCtrlID(int id) {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr) return 0;
  int old = w->id;
  w->id = id;
  return old;
}

// Counts descendants at any depth. The walk starts at the parent, so a window is not its own
// child.
BOOL CWnd::IsChild(const CWnd* wnd) const {
  if (wnd == nullptr) return FALSE;
  WindowRecord* c = Find(wnd->m_hWnd);
  for (WindowRecord* p = c != nullptr ? c->parent : nullptr; p != nullptr; p = p->parent) {
    if (p->handle == m_hWnd) return TRUE;
  }
  return FALSE;
}

// Sent as a message so that the object or the class can react to the new text.
void CWnd::SetWindowText(LPCTSTR text) {
  Dispatch(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

std::string CWnd::GetWindowText() const {
  WindowRecord* w = Find(m_hWnd);
  // Read from the record; no message is sent.
  return w == nullptr ? std::string() : w->text;
}

int CWnd::GetWindowText(LPTSTR buffer, int size) const {
  if (buffer == nullptr || size <= 0) return 0;
  std::string text = GetWindowText();
  // `size` includes the closing zero: "Etykieta" (8 bytes) into a buffer of 5 copies "Etyk" and
  // returns 4.
  int n = std::min(static_cast<int>(text.size()), size - 1);
  std::copy(text.begin(), text.begin() + n, buffer);
  buffer[n] = '\0';
  return n;
}

int CWnd::GetWindowTextLength() const {
  return static_cast<int>(GetWindowText().size());
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
  if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

std::string CWnd::GetDlgItemText(int id) const {
  CWnd* item = GetDlgItem(id);
  return item == nullptr ? std::string() : item->GetWindowText();
}

int CWnd::GetDlgItemText(int id, std::string& text) const {
  text = GetDlgItemText(id);
  return static_cast<int>(text.size());
}

// Unsigned output reinterprets the bits, so -1 is written as 4294967295.
void CWnd::SetDlgItemInt(int id, int value, BOOL isSigned) {
  std::string text =
      isSigned ? std::to_string(value) : std::to_string(static_cast<unsigned>(value));
  SetDlgItemText(id, text);
}

// Every command except SW_HIDE shows the window. Returns whether it was visible before; if nothing
// changes, no message is sent.
BOOL CWnd::ShowWindow(int cmd) {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr) return FALSE;
  BOOL was = w->visible();
  bool show = cmd != SW_HIDE;
  if (show == static_cast<bool>(was)) return was;
  if (show) {
    w->style |= WS_VISIBLE;
  } else {
    w->style &= ~WS_VISIBLE;
    // A hidden window cannot keep the focus.
    HWND focus = FocusWindow();
    WindowRecord* f = Find(focus);
    // The focus may be in a control deep inside the hidden window, so the walk goes up from the
    // focused window to see whether it passes this one.
    for (WindowRecord* p = f; p != nullptr; p = p->parent) {
      if (p == w) {
        SetFocusTo(w->parent != nullptr ? w->parent->handle : nullptr);
        break;
      }
    }
  }
  Dispatch(m_hWnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
  return was;
}

BOOL CWnd::IsWindowVisible() const {
  WindowRecord* w = Find(m_hWnd);
  return w != nullptr && w->shown();
}

// Returns whether the window was disabled before. WM_ENABLE is sent even if the state stays the
// same.
BOOL CWnd::EnableWindow(BOOL enable) {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr) return FALSE;
  BOOL wasDisabled = !w->enabled();
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    if (FocusWindow() == m_hWnd) SetFocusTo(nullptr);
  }
  Dispatch(m_hWnd, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
  WindowRecord* w = Find(m_hWnd);
  // Looks at the window's own flag; a disabled parent does not count.
  return w != nullptr && w->enabled();
}

DWORD CWnd::GetStyle() const {
  WindowRecord* w = Find(m_hWnd);
  return w == nullptr ? 0 : w->style;
}

DWORD CWnd::GetExStyle() const {
  WindowRecord* w = Find(m_hWnd);
  return w == nullptr ? 0 : w->exStyle;
}

// Changes the bits in the record and sends no message. Removal comes first, so a bit named in both
// masks ends up set. Returns whether anything changed.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr) return FALSE;
  DWORD old = w->style;
  w->style = (w->style & ~remove) | add;
  return old != w->style;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr) return FALSE;
  DWORD old = w->exStyle;
  w->exStyle = (w->exStyle & ~remove) | add;
  return old != w->exStyle;
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
  Dispatch(m_hWnd, WM_SETFONT,
           reinterpret_cast<WPARAM>(font != nullptr ? font->GetSafeHandle() : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
  WindowRecord* w = Find(m_hWnd);
  return w == nullptr ? nullptr : CFont::FromHandle(w->font);
}

// Returns the window that had the focus before, or null if there was none.
CWnd* CWnd::SetFocus() {
  return FromHandle(SetFocusTo(m_hWnd));
}
CWnd* CWnd::GetFocus() {
  return FromHandle(FocusWindow());
}
CWnd* CWnd::SetCapture() {
  return FromHandle(SetCaptureTo(m_hWnd));
}
CWnd* CWnd::GetCapture() {
  return FromHandle(CaptureWindow());
}

// Leaves `rect` untouched if the window is gone, so callers should give it a value first.
void CWnd::GetWindowRect(LPRECT rect) const {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr || rect == nullptr) return;
  CPoint o = w->origin();
  *rect = CRect(o.x, o.y, o.x + w->rect.Width(), o.y + w->rect.Height());
}

void CWnd::GetClientRect(LPRECT rect) const {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr || rect == nullptr) return;
  *rect = w->client();
}

void CWnd::ClientToScreen(POINT* point) const {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr || point == nullptr) return;
  CPoint o = w->origin();
  point->x += o.x;
  point->y += o.y;
}

void CWnd::ClientToScreen(RECT* rect) const {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr || rect == nullptr) return;
  CPoint o = w->origin();
  static_cast<CRect*>(rect)->OffsetRect(o.x, o.y);
}

// The reverse of ClientToScreen: with the origin at (110, 70), the screen point (115, 75) becomes
// (5, 5).
void CWnd::ScreenToClient(POINT* point) const {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr || point == nullptr) return;
  CPoint o = w->origin();
  point->x -= o.x;
  point->y -= o.y;
}

void CWnd::ScreenToClient(RECT* rect) const {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr || rect == nullptr) return;
  CPoint o = w->origin();
  static_cast<CRect*>(rect)->OffsetRect(-o.x, -o.y);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr) return;
  // WM_SIZE is sent only for a new size; a plain move stays silent. The rect is stored first, so
  // the handler already reads the new one.
  bool resized = w->rect.Width() != width || w->rect.Height() != height;
  w->rect = CRect(x, y, x + width, y + height);
  if (resized) Dispatch(m_hWnd, WM_SIZE, 0, MAKELPARAM(width, height));
  if (repaint) RedrawWindow();
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  // REQUIRES: a rect that is not null.
  MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr) return FALSE;
  CRect r = w->rect;
  // The flags say what to leave alone. From (10, 10, 90, 24), a move to (20, 30) gives (20, 30,
  // 100, 44), and then a size of 60 by 20 gives (20, 30, 80, 50).
  if ((flags & SWP_NOMOVE) == 0) r = CRect(x, y, x + r.Width(), y + r.Height());
  if ((flags & SWP_NOSIZE) == 0) r = CRect(r.left, r.top, r.left + cx, r.top + cy);
  bool resized = r.Width() != w->rect.Width() || r.Height() != w->rect.Height();
  w->rect = r;
  if ((flags & SWP_NOZORDER) == 0 && after != nullptr && w->parent != nullptr) {
    auto& s = w->parent->children;
    s.erase(std::remove(s.begin(), s.end(), w), s.end());
    // Compared by address, as neither marker has a handle to compare.
    if (after == &wndTop) {
      s.insert(s.begin(), w);
    } else if (after == &wndBottom) {
      s.push_back(w);
    } else {
      auto it = std::find_if(s.begin(), s.end(),
                             [&](WindowRecord* c) { return c->handle == after->m_hWnd; });
      // Placed just behind `after`; if that is not a sibling, the window goes to the back.
      s.insert(it == s.end() ? s.end() : it + 1, w);
    }
  }
  if (resized) Dispatch(m_hWnd, WM_SIZE, 0, MAKELPARAM(r.Width(), r.Height()));
  if ((flags & SWP_SHOWWINDOW) != 0) ShowWindow(SW_SHOWNA);
  if ((flags & SWP_HIDEWINDOW) != 0) ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr || placement == nullptr) return FALSE;
  placement->showCmd = w->visible() ? SW_SHOWNORMAL : SW_HIDE;
  placement->rcNormalPosition = w->rect;
  return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr || placement == nullptr) return FALSE;
  const RECT& r = placement->rcNormalPosition;
  // Goes through MoveWindow, so a changed size still sends WM_SIZE, but nothing is repainted.
  MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
  if (placement->showCmd == SW_HIDE) ShowWindow(SW_HIDE);
  return TRUE;
}

void CWnd::Invalidate(BOOL) {}

void CWnd::UpdateWindow() {
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW);
}

// Repaints the whole window before returning; the rectangle and region are ignored.
BOOL CWnd::RedrawWindow(LPCRECT, void*, UINT flags) {
  WindowRecord* w = Find(m_hWnd);
  if (w == nullptr) return FALSE;
  ++w->redraws;
  // Painting happens at once: the background is erased (recording what the
  // window's handlers draw) and the window is asked to paint.
  HWND h = m_hWnd;
  CDC dc(h);
  if ((flags & (RDW_ERASE | RDW_ERASENOW)) != 0 || (flags & RDW_UPDATENOW) != 0) {
    // The old recording is dropped, or the new painting would be added to it.
    if (Find(h) != nullptr) Find(h)->paint.clear();
    Dispatch(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  }
  if (WindowRecord* painted = Find(h)) {
    // Turned back on only when WM_PAINT reaches the class procedure. An object that paints by
    // itself leaves it false, and then only its recorded painting counts.
    painted->classPaints = false;
    Dispatch(h, WM_PAINT, 0, 0);
  }
  return TRUE;
}

CDC* CWnd::GetDC() {
  // The caller must give it back through ReleaseDC, which deletes it.
  return new CClientDC(this);
}

int CWnd::ReleaseDC(CDC* dc) {
  delete dc;
  return 1;
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
  return ::MessageBoxA(m_hWnd, text, caption, type);
}

// This and the handlers below only call Default, which takes the message from the dispatch stack,
// so their parameters go unused. An override that calls its base version thereby gets the class's
// behaviour. Here the result matters, as -1 makes CreateEx fail.
int CWnd::OnCreate(LPCREATESTRUCT) {
  return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
  Default();
}
void CWnd::OnClose() {
  Default();
}
void CWnd::OnPaint() {
  Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
  // The class's answer is passed back as the result of WM_ERASEBKGND.
  return static_cast<BOOL>(Default());
}
void CWnd::OnSetFocus(CWnd*) {
  Default();
}
void CWnd::OnKillFocus(CWnd*) {
  Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
  Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
  Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
  Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
  Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
  Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
  Default();
}
void CWnd::OnSize(UINT, int, int) {
  Default();
}

// ---- free functions ----

UINT RegisterWindowMessageA(LPCTSTR name) {
  static std::map<std::string, UINT>* names = new std::map<std::string, UINT>;
  if (name == nullptr || *name == '\0') return 0;
  auto it = names->find(name);
  if (it != names->end()) return it->second;
  // Numbers run from 0xC000 to 0xFFFF, which leaves room for 0x4000 names. The first name gets
  // 0xC000, the next 0xC001, and a repeated name gets its old number.
  if (names->size() >= 0x4000) return 0;
  UINT number = 0xC000 + static_cast<UINT>(names->size());
  names->emplace(name, number);
  return number;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return Dispatch(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The check holds only for the moment of posting; PumpMessages looks again before delivery.
  if (Find(hwnd) == nullptr) return FALSE;
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  Post(msg);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  return Find(hwnd) != nullptr;
}
HWND GetFocus() {
  return FocusWindow();
}
HWND SetFocus(HWND hwnd) {
  return SetFocusTo(hwnd);
}
HWND GetCapture() {
  return CaptureWindow();
}
HWND SetCapture(HWND hwnd) {
  return SetCaptureTo(hwnd);
}
BOOL ReleaseCapture() {
  // The window that held the capture gets WM_CAPTURECHANGED.
  SetCaptureTo(nullptr);
  return TRUE;
}

short GetKeyState(int key) {
  // Only Shift and Control are tracked; other keys always read as up.
  bool down = (key == static_cast<int>(VK_SHIFT) && ShiftDown()) ||
              (key == static_cast<int>(VK_CONTROL) && ControlDown());
  // -32768 is the short with just its top bit set, so callers can test for a negative value or for
  // 0x8000.
  return down ? static_cast<short>(-32768) : 0;
}

namespace zcwin {

// Delivers posted messages until the queue is empty, including those posted by handlers on the
// way. Returns how many were taken, counting those whose window had gone.
int PumpMessages() {
  int n = 0;
  MSG msg;
  // A bound keeps a window that posts to itself on every message from
  // holding the loop for ever.
  while (n < 100000 && TakePosted(&msg)) {
    ++n;
    // The window may have been destroyed while its message waited in the queue.
    if (Find(msg.hwnd) == nullptr) continue;
    DeliverPosted(msg);
  }
  return n;
}

int WindowCount() {
  return LiveWindowCount();
}

}  // namespace zcwin
