// Windows, messages and message maps.
//
// A window is a record kept by the layer (its handle, class, parent, owner,
// children, control id, rectangle in pixels of its parent's client area,
// style bits, text, font and the state of its class: an edit's caret, a
// list's rows...). A CWnd object is a C++ view of one window: it is either
// the window's permanent object (created with Create, or bound to an
// existing window with SubclassWindow) or a temporary one that FromHandle
// makes and the layer owns until the window goes. Messages sent to a window
// reach its permanent object's WindowProc, which looks them up in the
// object's message map (derived class first, then its bases) and otherwise
// passes them to DefWindowProc: the built-in behaviour of the window's class.
//
// Notifications of a control (WM_COMMAND and WM_NOTIFY sent to its parent)
// are first reflected to the control's own object; when its map handles them
// (ON_CONTROL_REFLECT, ON_NOTIFY_REFLECT) the parent does not see them.
//
// Errors raised in a handler: a CException escaping a handler is caught by
// the dispatch, shown in the standard error box (its message text, OK), and
// the message answers 0. The rest of the handler is skipped.
//
// Messages nested more than 400 deep (a handler whose answer sends a message
// that comes back to it) are dropped with one note on the transcript, so no
// pair of handlers can recurse without end.
//
// Only one thread may use the layer.
#ifndef RIRUDIR_PLATFORM_WINDOW_WND_H_
#define RIRUDIR_PLATFORM_WINDOW_WND_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/window/afx_core.h"
#include "platform/window/win_types.h"

class CCmdTarget;
class CWnd;
class CDC;

// ---- message maps ----

struct AFX_MSGMAP_ENTRY {
  UINT message;            // window message; WM_COMMAND / WM_NOTIFY with `code`; a reflected
                           // message is WM_REFLECT_BASE + WM_COMMAND / WM_NOTIFY
  UINT code;               // notification code (WM_COMMAND, WM_NOTIFY and their reflections)
  UINT id, lastId;         // control ids (WM_COMMAND, WM_NOTIFY)
  const UINT* registered;  // for a registered message: the variable holding its number
  // Runs the handler. Returns false when the handler declines the message
  // (ON_NOTIFY_REFLECT_EX handlers returning FALSE); *result is its answer.
  bool (*handler)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;  // ended by an entry whose handler is null
};

// Message handlers are declared with `afx_msg` by custom; it means nothing.
#define afx_msg

#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)        \
  const AFX_MSGMAP* theClass::GetMessageMap() const { \
    return GetThisMessageMap();                       \
  }                                                   \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {   \
    using ThisClass [[maybe_unused]] = theClass;      \
    using TheBaseClass = baseClass;                   \
    static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                        \
  { 0, 0, 0, 0, nullptr, nullptr }                                               \
  }                                                                              \
  ;                                                                              \
  static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
  return &map;                                                                   \
  }

#define AFX_MSG_ENTRY(msg, code, id, lastId, reg, body)                                      \
  {msg,                                                                                      \
   code,                                                                                     \
   id,                                                                                       \
   lastId,                                                                                   \
   reg,                                                                                      \
   [](CCmdTarget* afxTarget, [[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam, \
      [[maybe_unused]] LRESULT* afxResult) -> bool {                                         \
     [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(afxTarget);                  \
     body                                                                                    \
   }},

// Commands and control notifications sent as WM_COMMAND: void fn().
#define ON_COMMAND(id, fn) AFX_MSG_ENTRY(WM_COMMAND, 0, id, id, nullptr, self->fn(); return true;)
#define ON_CONTROL(code, id, fn) \
  AFX_MSG_ENTRY(WM_COMMAND, code, id, id, nullptr, self->fn(); return true;)
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
// A notification reflected to the control that sent it: void fn().
#define ON_CONTROL_REFLECT(code, fn) \
  AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, nullptr, self->fn(); return true;)
// WM_NOTIFY from control id: void fn(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, fn)                                        \
  AFX_MSG_ENTRY(WM_NOTIFY, code, id, id, nullptr,                      \
                self->fn(reinterpret_cast<NMHDR*>(lParam), afxResult); \
                return true;)
#define ON_NOTIFY_REFLECT(code, fn)                                    \
  AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, nullptr,      \
                self->fn(reinterpret_cast<NMHDR*>(lParam), afxResult); \
                return true;)
// As ON_NOTIFY_REFLECT with BOOL fn(NMHDR*, LRESULT*): FALSE lets the parent
// see the notification too.
#define ON_NOTIFY_REFLECT_EX(code, fn)                            \
  AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, nullptr, \
                return self->fn(reinterpret_cast<NMHDR*>(lParam), afxResult) != 0;)
// Any message: LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(msg, fn) \
  AFX_MSG_ENTRY(msg, 0, 0, 0, nullptr, *afxResult = self->fn(wParam, lParam); return true;)
#define ON_REGISTERED_MESSAGE(var, fn) \
  AFX_MSG_ENTRY(0, 0, 0, 0, &(var), *afxResult = self->fn(wParam, lParam); return true;)

#define ON_WM_CREATE()                                                                 \
  AFX_MSG_ENTRY(WM_CREATE, 0, 0, 0, nullptr,                                           \
                *afxResult = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); \
                return true;)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, 0, 0, 0, nullptr, self->OnDestroy(); return true;)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, 0, 0, 0, nullptr, self->OnClose(); return true;)
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, 0, 0, 0, nullptr, self->OnPaint(); return true;)
#define ON_WM_ERASEBKGND()                                                                       \
  AFX_MSG_ENTRY(WM_ERASEBKGND, 0, 0, 0, nullptr,                                                 \
                *afxResult = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam))); \
                return true;)
#define ON_WM_SETFOCUS()                                                            \
  AFX_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, nullptr,                                      \
                self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); \
                return true;)
#define ON_WM_KILLFOCUS()                                                            \
  AFX_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, nullptr,                                      \
                self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); \
                return true;)
#define AFX_MOUSE_ENTRY(msg, fn)                                                            \
  AFX_MSG_ENTRY(msg, 0, 0, 0, nullptr, self->fn(static_cast<UINT>(wParam), CPoint(lParam)); \
                return true;)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_ENTRY(WM_MBUTTONDOWN, OnMButtonDown)
#define AFX_KEY_ENTRY(msg, fn)                                                          \
  AFX_MSG_ENTRY(msg, 0, 0, 0, nullptr,                                                  \
                self->fn(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF), \
                         static_cast<UINT>((lParam >> 16) & 0xFFFF));                   \
                return true;)
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ENTRY(WM_CHAR, OnChar)
#define ON_WM_SIZE()                                                                       \
  AFX_MSG_ENTRY(                                                                           \
      WM_SIZE, 0, 0, 0, nullptr,                                                           \
      self->OnSize(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); \
      return true;)

// The root of objects that take messages.
class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // Runs the map entry for command `id` with notification `code`; returns
  // true when one handled it.
  virtual BOOL OnCmdMsg(UINT id, int code);
  // Whether the maps of this object's class and its bases hold an entry for
  // `message` (with `code` and `id` for notifications): whether
  // DispatchMapEntry would run a handler for it.
  bool HasMapEntry(UINT message, UINT code, UINT id) const;

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
  // Looks `message` (with `code` and `id` for notifications) up in the maps
  // of this object's class and its bases and runs the first entry found.
  bool DispatchMapEntry(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam,
                        LRESULT* result);
};

// ---- fonts and drawing ----

// A font. The layer has one metric model for every font: a text's height in
// pixels is round(pointSize * 13 / 8) and every character (code point)
// advances round(pointSize * 6 / 8) pixels, so the default dialog font
// "MS Shell Dlg" at 8 points is 13 pixels high and 6 pixels per character.
class CFont : public CObject {
 public:
  CFont() = default;
  ~CFont() override;
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;
  BOOL CreatePointFont(int pointSizeTenths, LPCTSTR faceName, CDC* dc = nullptr);
  HFONT GetSafeHandle() const { return handle_; }
  operator HFONT() const { return handle_; }
  static CFont* FromHandle(HFONT font);

 private:
  HFONT handle_ = nullptr;
};

// The layer's font records, for callers that need metrics.
namespace zcwin {
struct FontInfo {
  std::string face;
  int pointSize = 8;
  int height = 13;    // pixels of one text line
  int charWidth = 6;  // average character width: dialog units and edit columns
};
// The default dialog font, always valid.
HFONT DefaultFont();
// The font record of `font`; the default font's for nullptr or an unknown handle.
const FontInfo& GetFontInfo(HFONT font);
// Width in pixels of `text` in `font` as a snapshot draws it: the sum of the
// characters' advances in the snapshot's face at the font's text size.
int TextWidth(HFONT font, std::string_view text);
// Number of characters (code points) of a UTF-8 text.
int CharCount(std::string_view text);
}  // namespace zcwin

class CGdiObject : public CObject {
 public:
  COLORREF color() const { return color_; }
  bool isNull() const { return null_; }

 protected:
  COLORREF color_ = 0;
  bool null_ = false;
};
class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF c) { color_ = c; }
  BOOL CreateSolidBrush(COLORREF c) {
    color_ = c;
    return TRUE;
  }
};
class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF c) : width_(width) {
    color_ = c;
    null_ = style == 5;
  }
  int width() const { return width_; }

 private:
  int width_ = 1;
};
inline constexpr int PS_SOLID = 0, PS_NULL = 5;
inline constexpr int NULL_BRUSH = 5, WHITE_BRUSH = 0, BLACK_PEN = 7, NULL_PEN = 8;

// One drawing operation a device context recorded, in the window's client
// coordinates.
struct PaintOp {
  enum Kind { kFill, kFrame, kRectangle, kText } kind = kFill;
  CRect rect;
  COLORREF fill = 0;  // kFill, kRectangle (unless hollow)
  COLORREF line = 0;  // kFrame, kRectangle, kText
  bool hollow = false;
  std::string text;
};

// A device context of one window. Nothing is rasterised: the operations are
// recorded on the window, from its last redraw on (RedrawWindow starts the
// record afresh), so that a snapshot can draw them.
class CDC : public CObject {
 public:
  explicit CDC(HWND window = nullptr);
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC GetSafeHdc() const { return handle_; }
  operator HDC() const { return handle_; }
  static CDC* FromHandle(HDC dc);
  HWND window() const { return window_; }

  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FillRect(LPCRECT rect, CBrush* brush);
  void FrameRect(LPCRECT rect, CBrush* brush);
  // Outline with the selected pen, filled with the selected brush unless it
  // is the null brush.
  BOOL Rectangle(int l, int t, int r, int b);
  BOOL Rectangle(LPCRECT rect) {
    return Rectangle(rect->left, rect->top, rect->right, rect->bottom);
  }
  BOOL TextOut(int x, int y, const std::string& text);
  CGdiObject* SelectStockObject(int index);
  CBrush* SelectObject(CBrush* brush);
  CPen* SelectObject(CPen* pen);
  CFont* SelectObject(CFont* font);
  COLORREF SetBkColor(COLORREF c);
  COLORREF SetTextColor(COLORREF c);

 private:
  void Record(PaintOp op);

  HDC handle_ = nullptr;
  HWND window_ = nullptr;
  CBrush brush_{RGB(255, 255, 255)};
  CPen pen_{PS_SOLID, 1, RGB(0, 0, 0)};
  bool nullBrush_ = false;
  COLORREF textColor_ = 0, bkColor_ = RGB(255, 255, 255);
};
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
};
// The context of a WM_PAINT answer.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
};

// ---- windows ----

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd() = default;
  // Destroys the window when the object still owns one.
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // The permanent object of `hwnd`, else a temporary object of the class
  // that fits the window (CEdit for an edit, CListCtrl for a report list...),
  // owned by the layer and valid until the window is destroyed. nullptr for
  // no window.
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd);

  // Creation. `className` is one of "BUTTON", "EDIT", "STATIC", "COMBOBOX",
  // "SysListView32", "SysTreeView32", "SysTabControl32", "tooltips_class32",
  // "#32770" (dialog) or any other name (a plain window). The rectangle is in
  // pixels of the parent's client area (of the screen for a window without
  // WS_CHILD). The new window becomes this object's, PreSubclassWindow runs,
  // the window takes its parent's font and WM_CREATE is sent (a result of -1
  // destroys the window and fails the creation). Children go to the bottom
  // of their siblings' z-order. Returns false when the object already has a
  // window or the parent is not a window.
  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                      CWnd* parent, UINT id);
  virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style,
                        const RECT& rect, CWnd* parent, UINT id);
  // Destroys the window and its children. The focus and the capture leave
  // it first (WM_KILLFOCUS, WM_CAPTURECHANGED); then WM_DESTROY goes to it
  // and to its children, and every object bound to them is detached.
  virtual BOOL DestroyWindow();
  // Binds this object to an existing window (as DDX_Control does): the
  // window's messages now reach this object; PreSubclassWindow runs first.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();
  BOOL Attach(HWND hwnd);
  HWND Detach();

  // Messages.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Called by the input path for every keyboard and mouse message aimed at
  // this window or one of its descendants, before it is dispatched; true
  // swallows the message. The message may be changed in place.
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The built-in handling of the message being dispatched to this window.
  LRESULT Default();
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A notification of this control, reflected by its parent.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PreSubclassWindow();
  virtual void PostNcDestroy();
  // Appends what the object holds beyond its window's state to the window's
  // line in a dump of the open dialogs (" colour=5"); the base adds nothing.
  virtual void AppendDumpState(std::string& out) const;

  // Tree.
  CWnd* GetParent() const;
  CWnd* GetOwner() const;  // the owner, else the parent
  void SetOwner(CWnd* owner);
  CWnd* GetDlgItem(int id) const;
  CWnd* GetTopLevelParent() const;
  CWnd* GetWindow(UINT cmd) const;  // GW_CHILD, GW_HWNDNEXT, GW_HWNDPREV, GW_OWNER
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  BOOL IsChild(const CWnd* wnd) const;

  // Text.
  void SetWindowText(LPCTSTR text);
  void SetWindowText(const std::string& text) { SetWindowText(text.c_str()); }
  std::string GetWindowText() const;
  void GetWindowText(std::string& text) const { text = GetWindowText(); }
  int GetWindowText(LPTSTR buffer, int size) const;
  int GetWindowTextLength() const;
  void SetDlgItemText(int id, LPCTSTR text);
  void SetDlgItemText(int id, const std::string& text) { SetDlgItemText(id, text.c_str()); }
  std::string GetDlgItemText(int id) const;
  int GetDlgItemText(int id, std::string& text) const;
  void SetDlgItemInt(int id, int value, BOOL isSigned = TRUE);

  // State.
  BOOL ShowWindow(int cmd);
  BOOL IsWindowVisible() const;  // this window and all its parents are visible
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  static CWnd* GetCapture();

  // Geometry. Window rectangles are in screen pixels, client rectangles
  // start at (0, 0).
  void GetWindowRect(LPRECT rect) const;
  void GetClientRect(LPRECT rect) const;
  void ClientToScreen(POINT* point) const;
  void ClientToScreen(RECT* rect) const;
  void ScreenToClient(POINT* point) const;
  void ScreenToClient(RECT* rect) const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  // `after` is &CWnd::wndTop, &CWnd::wndBottom or a sibling to go behind.
  BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
  BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
  static const CWnd wndTop;
  static const CWnd wndBottom;

  // Painting: the window keeps the operations of its last paint. A window
  // whose object answers WM_PAINT without handing it to the class's own
  // painting (Default) is drawn from those operations alone, so a control
  // that paints itself never shows its class's picture beneath.
  void Invalidate(BOOL erase = TRUE);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT update = nullptr, void* region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_ERASE);
  CDC* GetDC();
  int ReleaseDC(CDC* dc);

  int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

 protected:
  // Default handlers: each hands the message to Default().
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnClose();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnMButtonDown(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnSize(UINT type, int cx, int cy);

  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;
};

inline constexpr UINT GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3,
                      GW_OWNER = 4, GW_CHILD = 5;

// ---- free functions of the window layer ----

// A message number unique to `name` for the run: the same name always gets
// the same number, different names different numbers, all in 0xC000..0xFFFF.
// Returns 0 for an empty or null name.
UINT RegisterWindowMessageA(LPCTSTR name);
#define RegisterWindowMessage RegisterWindowMessageA

// Runs the window's handler at once and returns its result; 0 for no window.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Queues the message; the modal loop (or PumpMessages) delivers it later.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindow(HWND hwnd);
HWND GetFocus();
HWND SetFocus(HWND hwnd);
HWND GetCapture();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
// The high bit is set while the key (VK_SHIFT, VK_CONTROL) is held by the input path.
short GetKeyState(int key);

namespace zcwin {
// Delivers every posted message; returns how many were delivered.
int PumpMessages();
// The number of windows that exist; for tests of destruction.
int WindowCount();
}  // namespace zcwin

#endif  // RIRUDIR_PLATFORM_WINDOW_WND_H_
