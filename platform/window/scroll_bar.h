// The scroll bars a report list or a tree shows while its content does not
// fit: a vertical bar along the right edge while its rows do not all show,
// a horizontal bar along the bottom while its content is wider than the
// view; each an arrow at both ends and a thumb in the track between them,
// sized to the share of the content in view.
// Not for use outside platform/window.
#ifndef RIRUDIR_PLATFORM_WINDOW_SCROLL_BAR_H_
#define RIRUDIR_PLATFORM_WINDOW_SCROLL_BAR_H_

#include "platform/window/window_impl.h"

namespace zcwin::internal {

inline constexpr int kScrollBarWidth = 16;
// Rows one notch of the mouse wheel moves, as Windows' default.
inline constexpr int kWheelRows = 3;
// Pixels a click on an arrow of a horizontal bar moves.
inline constexpr int kScrollLinePixels = 16;

class ScrollBar {
 public:
  ScrollBar() = default;
  // A bar at `bar` (client pixels); `pos` the first unit in view, `count`
  // the units, `page` the units in view, `line` the units an arrow moves.
  ScrollBar(const CRect& bar, bool horizontal, int pos, int count, int page, int line);

  bool Shown() const { return maxPos_ > 0; }
  bool Contains(CPoint p) const { return Shown() && bar_.PtInRect(p); }
  const CRect& Rect() const { return bar_; }
  // The first unit in view after a press at `p` in the bar: a line for an
  // arrow, a page for the track; on the thumb it stays and *onThumb is set,
  // with the distance from the thumb's start kept for dragging.
  int PressAt(CPoint p, bool* onThumb, int* grip) const;
  // The first unit in view with the thumb dragged so that its start lies
  // `grip` pixels before `p`.
  int DragTo(CPoint p, int grip) const;
  void Draw(Svg& svg, int ox, int oy) const;

 private:
  CRect Thumb() const;
  int Along(CPoint p) const { return static_cast<int>(horizontal_ ? p.x : p.y); }
  int TrackStart() const { return (horizontal_ ? bar_.left : bar_.top) + kScrollBarWidth; }
  int TrackEnd() const { return (horizontal_ ? bar_.right : bar_.bottom) - kScrollBarWidth; }

  CRect bar_;
  bool horizontal_ = false;
  int pos_ = 0, maxPos_ = 0, page_ = 1, line_ = 1;
};

// The bars of a content of `rows` rows `rowHeight` pixels high and `width`
// pixels wide shown in `area` from row `top` and pixel `left`: each bar
// takes room from the other's view, so a horizontal bar can make the
// vertical one needed and the other way round.
struct ScrollBars {
  ScrollBars(const CRect& area, int top, int rows, int rowHeight, int left, int width);
  ScrollBar vertical, horizontal;
  int rowsInView = 1;   // whole rows above the horizontal bar
  int widthInView = 0;  // pixels beside the vertical bar
  // `client` without the bars that show: where the content may be drawn.
  CRect View(const CRect& client) const;
};

// Draws the bars that show, and the corner between them when both do.
void DrawScrollBars(const ScrollBars& bars, Svg& svg, int ox, int oy);

// The mouse on a control's scroll bars and the wheel over it: a press on a
// bar (WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK), the thumb dragged while the
// control holds the mouse (WM_MOUSEMOVE, WM_LBUTTONUP) and WM_MOUSEWHEEL.
class ScrollBarInput {
 public:
  // True when `message` is one of those; then *top and *left are the first
  // row and pixel in view it asks for (the control keeps them inside its
  // content) and *result the message's answer.
  bool Handle(const ScrollBars& bars, HWND control, UINT message, WPARAM wParam, LPARAM lParam,
              int* top, int* left, LRESULT* result);

 private:
  int grip_ = -1;  // while a thumb is dragged: where it was taken
  bool horizontal_ = false;
};

}  // namespace zcwin::internal

#endif  // RIRUDIR_PLATFORM_WINDOW_SCROLL_BAR_H_
