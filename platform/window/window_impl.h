// Inside the window layer: the window records, the class procedures that give
// each window class its behaviour, and the helpers the layer's files share.
// Not for use outside platform/window.
#ifndef RIRUDIR_PLATFORM_WINDOW_WINDOW_IMPL_H_
#define RIRUDIR_PLATFORM_WINDOW_WINDOW_IMPL_H_

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/window/resource_script.h"
#include "platform/window/wnd.h"

namespace zcwin {
// The font of a template's FONT statement (the default font for 8 points or none).
HFONT FontForTemplate(const std::string& face, int pointSize);
}  // namespace zcwin

namespace zcwin::internal {

struct WindowRecord;

// The size in pixels of the text drawn on a line `lineHeight` pixels high.
inline int TextPixels(int lineHeight) {
  return lineHeight * 17 / 20;
}

// SVG output of a snapshot, in screen pixels.
class Svg {
 public:
  void Rect(const CRect& r, const char* fill, const char* stroke, int strokeWidth = 1);
  void Line(int x1, int y1, int x2, int y2, const char* stroke);
  // Text with its top-left corner at (x, y); anchor "start", "middle" or "end".
  void Text(int x, int y, std::string_view text, int fontHeight, const char* anchor = "start",
            const char* fill = "#000000");
  // What is drawn until the matching EndClip shows only inside `r`.
  void BeginClip(const CRect& r);
  void EndClip();
  std::string Finish(int width, int height) const;
  static std::string Colour(COLORREF c);

 private:
  std::string body_;
  int clips_ = 0;
};

// The behaviour of one window class. A window's record owns one instance,
// which also holds the class's state for that window.
class ClassProc {
 public:
  virtual ~ClassProc() = default;
  // Handles a message the window's object did not take.
  virtual LRESULT Proc(WindowRecord& w, UINT message, WPARAM wParam, LPARAM lParam);
  // The kind named in dumps: "button", "edit", ...
  virtual std::string Kind(const WindowRecord& w) const;
  // Whether a mouse event at `local` (client pixels) belongs to this window;
  // false lets it fall through to the windows below.
  virtual bool HitTestable(const WindowRecord& w, CPoint local) const;
  // Whether a client point lies on the window's own scroll bar: a press
  // there comes as WM_NCLBUTTONDOWN (client coordinates in lParam), so that
  // a control's message map takes it for no press on its content.
  virtual bool InScrollBar(const WindowRecord&, CPoint) const { return false; }
  // Whether the window's own text fits inside it as drawn (wrapped where
  // the class wraps); a snapshot names the windows whose text does not.
  virtual bool TextFits(const WindowRecord&) const { return true; }
  // Appends the class's state to a dump line.
  virtual void Describe(const WindowRecord& w, std::string& out) const;
  // Draws the window at screen offset (ox, oy), before its children.
  virtual void Draw(const WindowRecord& w, Svg& svg, int ox, int oy) const;
  // Draws what lies above every window (an open drop-down list), after the
  // whole tree; the base draws nothing.
  virtual void DrawOverlay(const WindowRecord& w, Svg& svg, int ox, int oy) const;
};

struct WindowRecord {
  HWND handle = nullptr;
  std::string className;
  WindowRecord* parent = nullptr;  // nullptr for a top-level window
  HWND owner = nullptr;
  std::vector<WindowRecord*> children;  // z-order: front first
  int id = 0;
  CRect rect;  // parent's client pixels (screen pixels at the top level)
  DWORD style = 0, exStyle = 0;
  std::string text;
  HFONT font = nullptr;
  CWnd* object = nullptr;           // the permanent object, if any
  std::unique_ptr<CWnd> temporary;  // made by FromHandle
  std::unique_ptr<ClassProc> proc;
  bool destroyed = false;
  std::vector<PaintOp> paint;  // the window's last recorded painting
  int redraws = 0;             // times the window was redrawn at once
  // Whether the last WM_PAINT reached the class's own painting. A window
  // whose object answers WM_PAINT itself (a colour swatch) shows only what
  // it recorded, never the class's picture (a button face).
  bool classPaints = true;
  const DialogTemplate* dialogTemplate = nullptr;  // dialogs made from a template
  int defaultId = 0;                               // dialogs: DM_SETDEFID's id, 0 = none

  bool visible() const { return (style & WS_VISIBLE) != 0; }
  bool enabled() const { return (style & WS_DISABLED) == 0; }
  // Visible with all its parents.
  bool shown() const;
  CRect client() const { return CRect(0, 0, rect.Width(), rect.Height()); }
  // Screen position of the client area's origin.
  CPoint origin() const;
  const FontInfo& fontInfo() const { return GetFontInfo(font); }
};

WindowRecord* Find(HWND hwnd);  // nullptr for no live window
WindowRecord& Get(HWND hwnd);   // REQUIRES: a live window
// The class procedure of a live window when it is a P, else nullptr.
template <typename P>
P* ProcOf(HWND hwnd) {
  WindowRecord* w = Find(hwnd);
  if (w == nullptr) return nullptr;
  // The exact class is the common case and needs no walk of the bases; its
  // type record is one object within this library, so comparing addresses
  // settles it without comparing names.
  ClassProc* proc = w->proc.get();
  if (&typeid(*proc) == &typeid(P)) return static_cast<P*>(proc);
  return dynamic_cast<P*>(proc);
}
// Creates a window record and its class procedure; nullptr when the parent
// is not a live window. No message is sent.
WindowRecord* NewWindow(const std::string& className, const std::string& text, DWORD style,
                        DWORD exStyle, const CRect& rect, HWND parent, int id);
std::unique_ptr<ClassProc> MakeClassProc(const std::string& className, DWORD style);
// The temporary object of a window's class (CEdit for "EDIT", ...).
std::unique_ptr<CWnd> MakeTemporaryObject(const std::string& className);
std::vector<WindowRecord*> TopLevelWindows();  // most recent first

// Sends the message to the window: its object's WindowProc, else its class
// procedure. A CException raised by a handler is shown in the standard
// error box and the message answers 0.
LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Destroys the window as CWnd::DestroyWindow does.
void DestroyWindowRecord(HWND hwnd);
// Focus and capture: the windows holding them (nullptr for none), and
// changes that send WM_KILLFOCUS / WM_SETFOCUS / WM_CAPTURECHANGED.
HWND FocusWindow();
HWND SetFocusTo(HWND hwnd);
HWND CaptureWindow();
HWND SetCaptureTo(HWND hwnd);
// The message being dispatched to hwnd (innermost), for CWnd::Default.
bool CurrentMessage(HWND hwnd, UINT* message, WPARAM* wParam, LPARAM* lParam);
// The queue of posted messages.
void Post(const MSG& msg);
bool TakePosted(MSG* msg);
// Delivers a posted message: input messages through the input path, others
// straight to the window.
void DeliverPosted(const MSG& msg);
int LiveWindowCount();
// Moves the focus to the next (previous) tab stop of a top-level dialog.
void MoveDialogFocus(WindowRecord* dialog, bool backwards);
// Offers a mouse message to every tool tip.
void RelayToToolTips(const MSG& msg);

// Notifications from a control to its parent.
void NotifyCommand(WindowRecord& control, UINT code);
LRESULT NotifyParent(WindowRecord& control, UINT code, NMHDR* header);
// Whether notice `code` of the control would reach a handler: an entry of
// the parent's message map for it, or a reflected entry of the control's
// own map. Bulk operations send their per-item notices only then.
bool NoticeHasHandler(const WindowRecord& control, UINT code);
void ShowErrorBox(const CException& e);

// The deepest window under the screen point, starting at `root`; nullptr
// when the point is outside root.
WindowRecord* WindowFromPoint(WindowRecord* root, CPoint screen);
// Draws the window and its visible children.
void DrawTree(const WindowRecord& w, Svg& svg);
// Appends the dump lines of the window and its children.
void DumpTree(const WindowRecord& w, int depth, std::string& out);

// Shift and Control as the input path holds them.
bool ShiftDown();
bool ControlDown();
void SetModifiers(bool shift, bool control);

// UTF-8 helpers: the byte index of the character before / after `pos`.
// The lines a text shows in `width` pixels: line breaks ("\n" or "\r\n")
// start new lines and words that would pass the right edge go to the next
// line; a word wider than the width stands alone on its line.
std::vector<std::string> WrapText(std::string_view text, HFONT font, int width);
// The advance of the character that starts at byte `pos`, in 1/2048 of the
// text size, and the pixels a sum of advances takes in `font` (rounded up).
int AdvanceAt(std::string_view text, size_t pos);
int UnitsToPixels(HFONT font, long long units);
// The byte offset of the character boundary nearest to `x` pixels from byte
// `from`, stopping at a line break or the end.
int OffsetAtPixel(HFONT font, std::string_view text, int from, int x);
int PrevChar(std::string_view s, int pos);
int NextChar(std::string_view s, int pos);
std::string EncodeUtf8(unsigned codePoint);
// Case-insensitive comparison of ASCII letters (other bytes compared as they are).
int CompareNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
std::string Quote(std::string_view text);  // "text" with \" \\ \r \n escaped

// Layout metrics of the controls (see controls.h).
inline int ComboFieldHeight(const FontInfo& f) {
  return f.height + 8;
}
inline int ComboItemHeight(const FontInfo& f) {
  return f.height + 3;
}
inline int ListHeaderHeight(const FontInfo& f) {
  return f.height + 8;
}
inline int ListRowHeight(const FontInfo& f) {
  return f.height + 4;
}
inline int TreeRowHeight(const FontInfo& f) {
  return f.height + 4;
}
inline constexpr int kTreeIndent = 19;
inline int TabHeight(const FontInfo& f) {
  return f.height + 8;
}

}  // namespace zcwin::internal

#endif  // RIRUDIR_PLATFORM_WINDOW_WINDOW_IMPL_H_
