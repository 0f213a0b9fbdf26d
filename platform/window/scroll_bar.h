// The vertical scroll bar a report list or a tree shows along the right edge
// of its client area while its rows do not all fit: an arrow at each end and
// a thumb in the track between them, sized to the share of rows in view.
// Not for use outside platform/window.
#ifndef RIRUDIR_PLATFORM_WINDOW_SCROLL_BAR_H_
#define RIRUDIR_PLATFORM_WINDOW_SCROLL_BAR_H_

#include "platform/window/window_impl.h"

namespace zcwin::internal {

inline constexpr int kScrollBarWidth = 16;
// Rows one notch of the mouse wheel moves, as Windows' default.
inline constexpr int kWheelRows = 3;

class VScrollBar {
 public:
  // `area` is the part of the client area the rows use (below a header);
  // `pos` the first row in view, `count` the rows, `page` the rows in view.
  VScrollBar(const CRect& area, int pos, int count, int page);

  bool Shown() const { return maxPos_ > 0; }
  const CRect& Rect() const { return bar_; }
  bool Contains(CPoint p) const { return Shown() && bar_.PtInRect(p); }
  // The first row in view after a press at `p` in the bar: one row for an
  // arrow, a page for the track; on the thumb it stays and *onThumb is set,
  // with the distance from the thumb's top kept for dragging.
  int PressAt(CPoint p, bool* onThumb, int* grip) const;
  // The first row in view with the thumb dragged so that its top lies
  // `grip` pixels above `y`.
  int DragTo(int y, int grip) const;
  void Draw(Svg& svg, int ox, int oy) const;

 private:
  CRect Thumb() const;
  int TrackTop() const { return bar_.top + kScrollBarWidth; }
  int TrackBottom() const { return bar_.bottom - kScrollBarWidth; }

  CRect bar_;
  int pos_, maxPos_, page_;
};

// The mouse on a control's scroll bar and the wheel over it: a press on the
// bar (WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK), the thumb dragged while the
// control holds the mouse (WM_MOUSEMOVE, WM_LBUTTONUP) and WM_MOUSEWHEEL.
class ScrollBarInput {
 public:
  // True when `message` is one of those; then *top is the first row in view
  // it asks for (the control keeps it inside its rows) and *result the
  // message's answer.
  bool Handle(const VScrollBar& bar, HWND control, UINT message, WPARAM wParam, LPARAM lParam,
              int* top, LRESULT* result);

 private:
  int grip_ = -1;  // while the thumb is dragged: where it was taken
};

}  // namespace zcwin::internal

#endif  // RIRUDIR_PLATFORM_WINDOW_SCROLL_BAR_H_
