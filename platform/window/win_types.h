// The value types, message numbers, styles and notification records of the
// window layer: handles, points and rectangles, window messages, key codes,
// control styles and the structures that controls hand to their parents.
//
// Numbers have their usual Windows values, so that style bits read from a
// resource script and the constants used in code mean the same thing.
#ifndef RIRUDIR_PLATFORM_WINDOW_WIN_TYPES_H_
#define RIRUDIR_PLATFORM_WINDOW_WIN_TYPES_H_

#include <algorithm>
#include <cstdint>

#include "platform/win32/wintypes.h"

// Supplies the vocabulary that windows, controls and their callers exchange. Window, font and
// device handles point to distinct structs that are declared without a body, so one kind cannot be
// passed for another. A message packs its arguments into wParam and lParam with the MAKE helpers,
// and the receiver takes them apart with LOWORD, HIWORD or the GET pair. A notification record
// starts with an NMHDR, whose code tells the receiver which larger struct surrounds it.
struct HWND__;
using HWND = HWND__*;  // a window handle; nullptr is no window
struct HFONT__;
using HFONT = HFONT__*;
struct HDC__;
using HDC = HDC__*;
using HINSTANCE = void*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using COLORREF = DWORD;
using LPCTSTR = const char*;
using LPTSTR = char*;

// Red sits in the lowest byte and blue in the third: RGB(255, 128, 0) is 0x80FF. Components are
// cut to eight bits, not clamped, so 256 becomes 0.
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) {
  return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(COLORREF c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
// The mask drops the byte above blue, which RGB leaves at 0.
constexpr int GetBValue(COLORREF c) {
  return static_cast<int>((c >> 16) & 0xFF);
}

// The result is unsigned, so it suits ids and codes; signed coordinates need GET_X_LPARAM.
constexpr WORD LOWORD(std::uintptr_t v) {
  return static_cast<WORD>(v & 0xFFFF);
}
// The mask also removes bits above 31 where the value is 64 bits wide: 0x00050003 gives 5.
constexpr WORD HIWORD(std::uintptr_t v) {
  return static_cast<WORD>((v >> 16) & 0xFFFF);
}
// For WM_COMMAND the control id goes low and the notification code high: MAKEWPARAM(7, EN_CHANGE)
// is 0x03000007.
constexpr WPARAM MAKEWPARAM(unsigned lo, unsigned hi) {
  return static_cast<WPARAM>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}
// Mouse points travel in LPARAM as two signed 16-bit client coordinates.
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  // The step through an unsigned 32-bit value stops the sign from spreading: with a 64-bit LPARAM,
  // (-1, -1) packs to 0xFFFFFFFF and not to -1.
  return static_cast<LPARAM>(static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
// The 16-bit cast brings the sign back: 0xFFFE becomes -2, where LOWORD would give 65534. Points
// left of or above the client area occur while the mouse is captured.
constexpr int GET_X_LPARAM(LPARAM l) {
  return static_cast<std::int16_t>(l & 0xFFFF);
}
constexpr int GET_Y_LPARAM(LPARAM l) {
  return static_cast<std::int16_t>((l >> 16) & 0xFFFF);
}

struct POINT {
  LONG x = 0, y = 0;
};
struct SIZE {
  LONG cx = 0, cy = 0;
};
struct RECT {
  LONG left = 0, top = 0, right = 0, bottom = 0;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// Adds functions but no data, so copying it into a plain POINT loses nothing.
class CPoint : public POINT {
 public:
  CPoint() = default;
  CPoint(int x0, int y0) {
    x = x0;
    y = y0;
  }
  // Left implicit so that a plain POINT can be passed where a CPoint is expected.
  CPoint(POINT p) : POINT(p) {}
  // Explicit, so that an ordinary integer is not taken for a packed point by accident. The GET
  // pair keeps negative coordinates intact.
  explicit CPoint(LPARAM l) : CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)) {}
  void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
};

class CSize : public SIZE {
 public:
  CSize() = default;
  CSize(int w, int h) {
    cx = w;
    cy = h;
  }
};

// Like CPoint it adds no data to its base. Edges are stored as given and not put in order, so a
// rectangle can be inverted.
class CRect : public RECT {
 public:
  CRect() = default;
  CRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  CRect(const RECT& r) : RECT(r) {}
  // A point (10, 20) with size (30, 40) gives the edges 10, 20, 40, 60.
  CRect(CPoint p, CSize s) : CRect(p.x, p.y, p.x + s.cx, p.y + s.cy) {}

  // Needs no + 1 because the right edge is exclusive. Swapped edges give a negative width.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Division rounds toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  // Inverted edges count as empty, just as zero width or height does.
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  // Right and bottom edges are outside the rectangle.
  bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  // Moves both opposite edges, so the size changes by twice the amount: a width of 10 inflated by
  // 3 becomes 16.
  void InflateRect(int dx, int dy) {
    left -= dx;
    right += dx;
    top -= dy;
    bottom += dy;
  }
  // There is no lower limit: a width of 4 deflated by 3 becomes -2, which IsRectEmpty reports as
  // empty.
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  // The result is built as a temporary before it is assigned, so a or b may be this very
  // rectangle. Rectangles that merely touch, such as 0 to 10 and 10 to 20, do not intersect.
  bool IntersectRect(const RECT& a, const RECT& b) {
    *this = CRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom));
    // An empty result is reset to zeros, so that inverted edges do not reach the caller.
    if (IsRectEmpty()) {
      *this = CRect();
      return false;
    }
    return true;
  }
  // Lets a CRect be passed for a RECT pointer without taking its address. The callee writes into
  // this object, and the pointer is good only as long as the object lives.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }
  // Compares edges, so two empty rectangles at different places are not equal.
  bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// One message as the input path carries it.
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  POINT pt;  // screen position of the mouse for mouse messages
};
using LPMSG = MSG*;

// cx and cy are a width and a height, not the right and bottom edges. The two texts are borrowed
// pointers whose storage must outlive the use of the struct; they default to empty strings, so
// they can be read without a null test.
struct CREATESTRUCT {
  HWND hwndParent = nullptr;
  int id = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  DWORD style = 0, dwExStyle = 0;
  const char* lpszName = "";
  const char* lpszClass = "";
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct WINDOWPLACEMENT {
  // Filled in with the struct's own size, which Win32 callers otherwise have to set by hand.
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  // The default has the value of SW_SHOWNORMAL.
  UINT showCmd = 1;
  POINT ptMinPosition, ptMaxPosition;
  RECT rcNormalPosition;
};

// ---- window messages ----
inline constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003,
                      WM_SIZE = 0x0005, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008,
                      WM_ENABLE = 0x000A, WM_SETREDRAW = 0x000B, WM_SETTEXT = 0x000C,
                      WM_GETTEXT = 0x000D, WM_GETTEXTLENGTH = 0x000E, WM_PAINT = 0x000F,
                      WM_CLOSE = 0x0010, WM_ERASEBKGND = 0x0014, WM_SHOWWINDOW = 0x0018,
                      WM_SETFONT = 0x0030, WM_GETFONT = 0x0031, WM_DRAWITEM = 0x002B,
                      WM_NOTIFY = 0x004E, WM_NCDESTROY = 0x0082, WM_GETDLGCODE = 0x0087,
                      WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102,
                      WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105, WM_KEYFIRST = 0x0100,
                      WM_KEYLAST = 0x0109, WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111,
                      WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115, WM_MOUSEMOVE = 0x0200,
                      WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203,
                      WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206,
                      WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MBUTTONDBLCLK = 0x0209,
                      WM_MOUSEFIRST = 0x0200, WM_MOUSELAST = 0x0209, WM_MOUSEWHEEL = 0x020A,
                      WM_NCLBUTTONDOWN = 0x00A1, WM_NCLBUTTONDBLCLK = 0x00A3,
                      WM_CAPTURECHANGED = 0x0215, WM_USER = 0x0400, WM_APP = 0x8000;
// The wheel delta of one notch (high word of WM_MOUSEWHEEL's wParam).
inline constexpr int WHEEL_DELTA = 120;
// Messages sent back to the control that raised a notification.
inline constexpr UINT WM_REFLECT_BASE = 0xBC00;

// Key and button state flags carried by mouse messages.
inline constexpr UINT MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004,
                      MK_CONTROL = 0x0008, MK_MBUTTON = 0x0010;

// ---- virtual key codes ----
inline constexpr UINT VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
                      VK_CONTROL = 0x11, VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
                      VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
                      VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
                      VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D,
                      VK_F1 = 0x70, VK_F2 = 0x71, VK_F4 = 0x73, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB,
                      VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE,
                      VK_OEM_2 = 0xBF, VK_PACKET = 0xE7;

// ---- window styles ----
inline constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
                       WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000,
                       WS_CLIPSIBLINGS = 0x04000000, WS_CLIPCHILDREN = 0x02000000,
                       WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_DLGFRAME = 0x00400000,
                       WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000, WS_SYSMENU = 0x00080000,
                       WS_THICKFRAME = 0x00040000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000;
// These belong in the separate extended style word. WS_EX_CONTROLPARENT has the same value as
// WS_TABSTOP, so mixing the two words changes the meaning.
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200, WS_EX_STATICEDGE = 0x00020000,
                       WS_EX_CONTROLPARENT = 0x00010000;
// The low 16 bits mean something different for each window class: DS_SETFONT here and
// ES_AUTOVSCROLL for an edit are both 0x40.
inline constexpr DWORD DS_SETFONT = 0x0040, DS_MODALFRAME = 0x0080, DS_CONTROL = 0x0400,
                       DS_CENTER = 0x0800;

// ES_LEFT is 0 and cannot be tested with a bitwise and; left alignment means that neither
// ES_CENTER nor ES_RIGHT is set.
inline constexpr DWORD ES_LEFT = 0x0000, ES_CENTER = 0x0001, ES_RIGHT = 0x0002,
                       ES_MULTILINE = 0x0004, ES_UPPERCASE = 0x0008, ES_LOWERCASE = 0x0010,
                       ES_PASSWORD = 0x0020, ES_AUTOVSCROLL = 0x0040, ES_AUTOHSCROLL = 0x0080,
                       ES_NOHIDESEL = 0x0100, ES_READONLY = 0x0800, ES_WANTRETURN = 0x1000,
                       ES_NUMBER = 0x2000;

// The low four bits are a number, not flags, so mask with BS_TYPEMASK and compare.
// BS_AUTORADIOBUTTON is 0x9 and would pass a bit test for BS_DEFPUSHBUTTON.
inline constexpr DWORD BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2,
                       BS_AUTOCHECKBOX = 0x3, BS_RADIOBUTTON = 0x4, BS_3STATE = 0x5,
                       BS_AUTO3STATE = 0x6, BS_GROUPBOX = 0x7, BS_AUTORADIOBUTTON = 0x9,
                       BS_OWNERDRAW = 0xB, BS_TYPEMASK = 0xF, BS_LEFTTEXT = 0x20, BS_FLAT = 0x8000;
inline constexpr int BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2;

inline constexpr DWORD SS_LEFT = 0x0, SS_CENTER = 0x1, SS_RIGHT = 0x2, SS_NOTIFY = 0x100;

// CBS_DROPDOWNLIST has the bits of both other types, so a test for CBS_DROPDOWN matches it too
// unless the value is masked with CBS_TYPEMASK and compared.
inline constexpr DWORD CBS_SIMPLE = 0x1, CBS_DROPDOWN = 0x2, CBS_DROPDOWNLIST = 0x3,
                       CBS_TYPEMASK = 0x3, CBS_OWNERDRAWFIXED = 0x10, CBS_AUTOHSCROLL = 0x40,
                       CBS_SORT = 0x100, CBS_HASSTRINGS = 0x200, CBS_NOINTEGRALHEIGHT = 0x400;

// The view is a number in the low two bits. LVS_ICON is 0, so it can be recognised only by
// comparing after LVS_TYPEMASK.
inline constexpr DWORD LVS_ICON = 0x0, LVS_REPORT = 0x1, LVS_SMALLICON = 0x2, LVS_LIST = 0x3,
                       LVS_TYPEMASK = 0x3, LVS_SINGLESEL = 0x4, LVS_SHOWSELALWAYS = 0x8,
                       LVS_NOCOLUMNHEADER = 0x4000, LVS_NOSORTHEADER = 0x8000;
// A separate set from the styles above: LVS_EX_GRIDLINES has the value of LVS_REPORT.
inline constexpr DWORD LVS_EX_GRIDLINES = 0x1, LVS_EX_FULLROWSELECT = 0x20;

// The tree shows buttons on top-level items when TVS_HASBUTTONS and TVS_LINESATROOT are both set,
// which is 0x5.
inline constexpr DWORD TVS_HASBUTTONS = 0x1, TVS_HASLINES = 0x2, TVS_LINESATROOT = 0x4,
                       TVS_EDITLABELS = 0x8, TVS_SHOWSELALWAYS = 0x20, TVS_FULLROWSELECT = 0x1000;

inline constexpr DWORD TCS_BUTTONS = 0x100, TCS_MULTILINE = 0x200, TCS_FOCUSONBUTTONDOWN = 0x1000;

inline constexpr DWORD TTS_ALWAYSTIP = 0x1, TTS_NOPREFIX = 0x2, TTS_BALLOON = 0x40;

// ---- ShowWindow, SetWindowPos and RedrawWindow ----
inline constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_NORMAL = 1, SW_SHOWNOACTIVATE = 4,
                     SW_SHOW = 5, SW_SHOWNA = 8;
// The NO flags switch parts of the call off, so a value of 0 asks for a move, a resize and a new
// stacking order together.
inline constexpr UINT SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_NOREDRAW = 0x8,
                      SWP_NOACTIVATE = 0x10, SWP_SHOWWINDOW = 0x40, SWP_HIDEWINDOW = 0x80;
// Several flags come as opposites, such as RDW_INVALIDATE with RDW_VALIDATE and RDW_ERASE with
// RDW_NOERASE.
inline constexpr UINT RDW_INVALIDATE = 0x1, RDW_INTERNALPAINT = 0x2, RDW_ERASE = 0x4,
                      RDW_VALIDATE = 0x8, RDW_NOERASE = 0x20, RDW_ALLCHILDREN = 0x80,
                      RDW_UPDATENOW = 0x100, RDW_ERASENOW = 0x200, RDW_FRAME = 0x400;

// ---- dialog results and message boxes ----
inline constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6,
                     IDNO = 7;
// Buttons, icon and default button each take one hex digit. MB_YESNO, MB_ICONQUESTION and
// MB_DEFBUTTON2 combine to 0x124, and the three masks recover 0x4, 0x20 and 0x100. Compare after
// masking: MB_ICONWARNING, 0x30, contains the bits of both MB_ICONERROR and MB_ICONQUESTION.
inline constexpr UINT MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2,
                      MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF,
                      MB_ICONHAND = 0x10, MB_ICONERROR = 0x10, MB_ICONSTOP = 0x10,
                      MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = 0x30,
                      MB_ICONINFORMATION = 0x40, MB_ICONMASK = 0xF0, MB_DEFBUTTON1 = 0x000,
                      MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xF00;

// ---- dialog codes and the default button ----
inline constexpr UINT DM_GETDEFID = WM_USER + 0, DM_SETDEFID = WM_USER + 1;
// Stands in the high word of the answer to DM_GETDEFID, with the id in the low word, so that a
// default button can be told from none.
inline constexpr WORD DC_HASDEFID = 0x534B;
// Bits of the answer to WM_GETDLGCODE, which may be combined; the tree answers 0x81 for arrows and
// characters.
inline constexpr UINT DLGC_WANTARROWS = 0x1, DLGC_WANTTAB = 0x2, DLGC_WANTALLKEYS = 0x4,
                      DLGC_HASSETSEL = 0x8, DLGC_DEFPUSHBUTTON = 0x10, DLGC_UNDEFPUSHBUTTON = 0x20,
                      DLGC_RADIOBUTTON = 0x40, DLGC_WANTCHARS = 0x80, DLGC_STATIC = 0x100,
                      DLGC_BUTTON = 0x2000;

// ---- notifications carried by WM_COMMAND (high word of wParam) ----
inline constexpr UINT BN_CLICKED = 0, BN_DOUBLECLICKED = 5, BN_SETFOCUS = 6, BN_KILLFOCUS = 7;
inline constexpr UINT EN_SETFOCUS = 0x100, EN_KILLFOCUS = 0x200, EN_CHANGE = 0x300,
                      EN_UPDATE = 0x400, EN_MAXTEXT = 0x501;
// Codes overlap between control classes: CBN_DROPDOWN and BN_KILLFOCUS are both 7. The receiver
// has to know which control sent the message.
inline constexpr UINT CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4,
                      CBN_EDITCHANGE = 5, CBN_EDITUPDATE = 6, CBN_DROPDOWN = 7, CBN_CLOSEUP = 8,
                      CBN_SELENDOK = 9, CBN_SELENDCANCEL = 10;
// Negative because 0 is a valid index, so the result must be kept in a signed type.
inline constexpr int CB_ERR = -1;
inline constexpr int LB_ERR = -1;

// ---- control messages a caller may send ----
inline constexpr UINT BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_GETSTATE = 0x00F2,
                      BM_SETSTATE = 0x00F3, BM_SETSTYLE = 0x00F4, BM_CLICK = 0x00F5;
inline constexpr UINT EM_GETSEL = 0x00B0, EM_SETSEL = 0x00B1, EM_REPLACESEL = 0x00C2,
                      EM_SETREADONLY = 0x00CF, EM_LIMITTEXT = 0x00C5;
inline constexpr UINT TTM_ACTIVATE = WM_USER + 1, TTM_SETDELAYTIME = WM_USER + 3,
                      TTM_SETMAXTIPWIDTH = WM_USER + 24, TTM_POP = WM_USER + 28;
inline constexpr UINT TTDT_AUTOMATIC = 0, TTDT_RESHOW = 1, TTDT_AUTOPOP = 2, TTDT_INITIAL = 3;

// ---- WM_NOTIFY ----
struct NMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};
using LPNMHDR = NMHDR*;

inline constexpr UINT NM_FIRST = 0u - 0u, NM_CLICK = 0u - 2u, NM_DBLCLK = 0u - 3u,
                      NM_RETURN = 0u - 4u, NM_RCLICK = 0u - 5u, NM_SETFOCUS = 0u - 7u,
                      NM_KILLFOCUS = 0u - 8u;
inline constexpr UINT LVN_ITEMCHANGING = 0u - 100u, LVN_ITEMCHANGED = 0u - 101u,
                      LVN_INSERTITEM = 0u - 102u, LVN_DELETEITEM = 0u - 103u,
                      LVN_DELETEALLITEMS = 0u - 104u, LVN_COLUMNCLICK = 0u - 108u,
                      LVN_KEYDOWN = 0u - 155u, LVN_ENDSCROLL = 0u - 181u;
// The tree treats TVN_SELCHANGING and TVN_ITEMEXPANDING as questions that a non-zero answer
// refuses. For TVN_SELCHANGED, TVN_ITEMEXPANDED and TVN_DELETEITEM it ignores the answer.
inline constexpr UINT TVN_SELCHANGING = 0u - 401u, TVN_SELCHANGED = 0u - 402u,
                      TVN_ITEMEXPANDING = 0u - 405u, TVN_ITEMEXPANDED = 0u - 406u,
                      TVN_DELETEITEM = 0u - 409u, TVN_KEYDOWN = 0u - 412u;
inline constexpr UINT TCN_KEYDOWN = 0u - 550u, TCN_SELCHANGE = 0u - 551u,
                      TCN_SELCHANGING = 0u - 552u;

// ---- report list ----
inline constexpr UINT LVIS_FOCUSED = 0x1, LVIS_SELECTED = 0x2, LVIS_CUT = 0x4,
                      LVIS_DROPHILITED = 0x8;
// Name the LVITEM members that count in a call, so an item can be changed in part.
inline constexpr UINT LVIF_TEXT = 0x1, LVIF_IMAGE = 0x2, LVIF_PARAM = 0x4, LVIF_STATE = 0x8;
inline constexpr UINT LVCF_FMT = 0x1, LVCF_WIDTH = 0x2, LVCF_TEXT = 0x4, LVCF_SUBITEM = 0x8;
inline constexpr int LVCFMT_LEFT = 0, LVCFMT_RIGHT = 1, LVCFMT_CENTER = 2;
inline constexpr int LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2, LVIR_SELECTBOUNDS = 3;
// LVHT_ONITEM is the union of the three item zones. LVHT_ABOVE shares 0x8 with
// LVHT_ONITEMSTATEICON, so that bit alone does not tell them apart.
inline constexpr UINT LVHT_NOWHERE = 0x1, LVHT_ONITEMICON = 0x2, LVHT_ONITEMLABEL = 0x4,
                      LVHT_ONITEMSTATEICON = 0x8, LVHT_ONITEM = 0xE, LVHT_ABOVE = 0x8,
                      LVHT_BELOW = 0x10, LVHT_TORIGHT = 0x20, LVHT_TOLEFT = 0x40;
inline constexpr UINT LVNI_ALL = 0x0, LVNI_FOCUSED = 0x1, LVNI_SELECTED = 0x2;

struct LVCOLUMN {
  UINT mask = 0;
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  LPTSTR pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
};
struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  LPTSTR pszText = nullptr;
  int cchTextMax = 0;
  LPARAM lParam = 0;
};
struct LVHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  // Starts at -1 because 0 is the first row.
  int iItem = -1;
  int iSubItem = 0;
};
struct NMLISTVIEW {
  // Must stay the first member, since a receiver gets a pointer to the NMHDR and casts it to the
  // whole record.
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;
struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0, uOldState = 0, uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
  UINT uKeyFlags = 0;
};
// LVN_ENDSCROLL: how far the list moved, in pixels.
struct NMLVSCROLL {
  NMHDR hdr;
  int dx = 0;
  int dy = 0;
};

struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

// ---- tree ----
struct _TREEITEM;
using HTREEITEM = _TREEITEM*;
// A marker to compare with, not to dereference. It is const and not constexpr because a constant
// expression may not contain a reinterpret_cast. The tree's own handles count up from 0x1004, far
// from these values.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
// This one, TVI_LAST and TVI_SORT name a place among siblings and go into hInsertAfter, whereas
// TVI_ROOT goes into hParent.
inline HTREEITEM const TVI_FIRST =
    reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));
// To be compared as numbers: TVE_TOGGLE has the bits of both other codes.
inline constexpr UINT TVE_COLLAPSE = 0x1, TVE_EXPAND = 0x2, TVE_TOGGLE = 0x3;
inline constexpr UINT TVIS_SELECTED = 0x2, TVIS_EXPANDED = 0x20, TVIS_BOLD = 0x10;
inline constexpr UINT TVGN_ROOT = 0x0, TVGN_NEXT = 0x1, TVGN_PREVIOUS = 0x2, TVGN_PARENT = 0x3,
                      TVGN_CHILD = 0x4, TVGN_FIRSTVISIBLE = 0x5, TVGN_NEXTVISIBLE = 0x6,
                      TVGN_PREVIOUSVISIBLE = 0x7, TVGN_CARET = 0x9;
// TVHT_ONITEM joins the icon, label and state icon, 0x2, 0x4 and 0x40. The button, the indent and
// the space to the right are outside it.
inline constexpr UINT TVHT_NOWHERE = 0x1, TVHT_ONITEMICON = 0x2, TVHT_ONITEMLABEL = 0x4,
                      TVHT_ONITEM = 0x46, TVHT_ONITEMINDENT = 0x8, TVHT_ONITEMBUTTON = 0x10,
                      TVHT_ONITEMRIGHT = 0x20, TVHT_ONITEMSTATEICON = 0x40;
inline constexpr UINT TVIF_TEXT = 0x1, TVIF_PARAM = 0x4, TVIF_STATE = 0x8, TVIF_HANDLE = 0x10,
                      TVIF_CHILDREN = 0x40;
// Travels in NMTREEVIEW::action to tell the parent what caused a change of selection.
inline constexpr UINT TVC_UNKNOWN = 0x0, TVC_BYMOUSE = 0x1, TVC_BYKEYBOARD = 0x2;

// In the tree's notifications hItem and lParam are filled but mask stays 0 and pszText null, so a
// handler that needs the text has to ask for it by handle.
struct TVITEM {
  UINT mask = 0;
  HTREEITEM hItem = nullptr;
  UINT state = 0;
  UINT stateMask = 0;
  LPTSTR pszText = nullptr;
  int cchTextMax = 0;
  LPARAM lParam = 0;
};
// With both handles left null the tree adds the item at the end of the top level.
struct TVINSERTSTRUCT {
  HTREEITEM hParent = nullptr;
  HTREEITEM hInsertAfter = nullptr;
  TVITEM item;
};
// The caller sets pt in client coordinates; the hit test writes flags and hItem.
struct TVHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  HTREEITEM hItem = nullptr;
};
// The tree fills both items for a selection change, itemOld alone for a deletion and itemNew alone
// for an expansion. The other item then has a null handle.
struct NMTREEVIEW {
  NMHDR hdr;
  UINT action = 0;
  TVITEM itemOld;
  TVITEM itemNew;
  POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;

// ---- tab control ----
inline constexpr UINT TCIF_TEXT = 0x1, TCIF_PARAM = 0x8, TCIF_STATE = 0x10;
// TCHT_ONITEM is the union of icon and label, so test it with a bitwise and instead of comparing.
inline constexpr UINT TCHT_NOWHERE = 0x1, TCHT_ONITEMICON = 0x2, TCHT_ONITEMLABEL = 0x4,
                      TCHT_ONITEM = 0x6;
struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0, dwStateMask = 0;
  LPTSTR pszText = nullptr;
  int cchTextMax = 0;
  // Starts at -1 because 0 is a valid image index.
  int iImage = -1;
  LPARAM lParam = 0;
};
struct TCHITTESTINFO {
  POINT pt;
  UINT flags = 0;
};

// ---- owner drawing ----
inline constexpr UINT ODT_BUTTON = 4;
// ODA_ values go into itemAction and ODS_ values into itemState; ODA_DRAWENTIRE and ODS_SELECTED
// are both 0x1, so the member decides the meaning.
inline constexpr UINT ODA_DRAWENTIRE = 0x1, ODS_SELECTED = 0x1, ODS_FOCUS = 0x10,
                      ODS_DISABLED = 0x4;
// itemAction tells why drawing is needed and itemState how the item should look. rcItem bounds the
// drawing on hDC.
struct DRAWITEMSTRUCT {
  UINT CtlType = 0, CtlID = 0, itemID = 0, itemAction = 0, itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  RECT rcItem;
  DWORD_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// An opaque position in a list (the selected items of a report list).
struct __POSITION;
using POSITION = __POSITION*;

#endif  // RIRUDIR_PLATFORM_WINDOW_WIN_TYPES_H_
