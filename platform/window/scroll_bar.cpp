#include "platform/window/scroll_bar.h"

#include <algorithm>

namespace zcwin::internal {

ScrollBar::ScrollBar(const CRect& bar, bool horizontal, int pos, int count, int page, int line)
    : bar_(bar),
      horizontal_(horizontal),
      pos_(pos),
      maxPos_(std::max(0, count - page)),
      page_(std::max(1, page)),
      line_(std::max(1, line)) {
  // Too short for its two arrows the bar is left out.
  if ((horizontal ? bar_.Width() : bar_.Height()) < 2 * kScrollBarWidth + 4) maxPos_ = 0;
}

CRect ScrollBar::Thumb() const {
  const int track = TrackEnd() - TrackStart();
  const int count = maxPos_ + page_;
  const int length =
      std::clamp(static_cast<int>(static_cast<long long>(track) * page_ / std::max(1, count)),
                 std::min(8, track), track);
  const int start = TrackStart() + static_cast<int>(static_cast<long long>(track - length) * pos_ /
                                                    std::max(1, maxPos_));
  return horizontal_ ? CRect(start, bar_.top + 1, start + length, bar_.bottom - 1)
                     : CRect(bar_.left + 1, start, bar_.right - 1, start + length);
}

int ScrollBar::PressAt(CPoint p, bool* onThumb, int* grip) const {
  *onThumb = false;
  int to = pos_;
  const CRect thumb = Thumb();
  const int at = Along(p);
  const int thumbStart = horizontal_ ? thumb.left : thumb.top;
  const int thumbEnd = horizontal_ ? thumb.right : thumb.bottom;
  if (at < TrackStart()) {
    to = pos_ - line_;
  } else if (at >= TrackEnd()) {
    to = pos_ + line_;
  } else if (at < thumbStart) {
    to = pos_ - page_;
  } else if (at >= thumbEnd) {
    to = pos_ + page_;
  } else {
    *onThumb = true;
    *grip = at - thumbStart;
  }
  return std::clamp(to, 0, maxPos_);
}

int ScrollBar::DragTo(CPoint p, int grip) const {
  const CRect thumb = Thumb();
  const int travel = TrackEnd() - TrackStart() - (horizontal_ ? thumb.Width() : thumb.Height());
  if (travel <= 0) return pos_;
  const long long start = std::clamp(Along(p) - grip - TrackStart(), 0, travel);
  return std::clamp(static_cast<int>((start * maxPos_ + travel / 2) / travel), 0, maxPos_);
}

void ScrollBar::Draw(Svg& svg, int ox, int oy) const {
  if (!Shown()) return;
  CRect bar = bar_;
  bar.OffsetRect(ox, oy);
  svg.Rect(bar, "#f0f0f0", "#d0d0d0");
  CRect first = horizontal_ ? CRect(bar.left, bar.top, bar.left + kScrollBarWidth, bar.bottom)
                            : CRect(bar.left, bar.top, bar.right, bar.top + kScrollBarWidth);
  CRect last = horizontal_ ? CRect(bar.right - kScrollBarWidth, bar.top, bar.right, bar.bottom)
                           : CRect(bar.left, bar.bottom - kScrollBarWidth, bar.right, bar.bottom);
  for (const CRect& arrow : {first, last}) svg.Rect(arrow, "#e6e6e6", "#b0b0b0");
  // Each arrow as a small triangle of lines, pointing away from the track.
  const int mid = (horizontal_ ? bar.top : bar.left) + kScrollBarWidth / 2;
  for (int i = 0; i < 4; ++i) {
    if (horizontal_) {
      const int xl = first.left + 6 + i, xr = last.right - 7 - i;
      svg.Line(xl, mid - i, xl, mid + i + 1, "#404040");
      svg.Line(xr, mid - i, xr, mid + i + 1, "#404040");
    } else {
      const int yu = first.top + 6 + i, yd = last.bottom - 7 - i;
      svg.Line(mid - i, yu, mid + i + 1, yu, "#404040");
      svg.Line(mid - i, yd, mid + i + 1, yd, "#404040");
    }
  }
  CRect thumb = Thumb();
  thumb.OffsetRect(ox, oy);
  svg.Rect(thumb, "#c2c2c2", "#a0a0a0");
}

ScrollBars::ScrollBars(const CRect& area, int top, int rows, int rowHeight, int left, int width) {
  const int h = std::max(1, rowHeight);
  bool needV = false, needH = false;
  // Twice round: the second pass sees the room the first pass's bars take.
  for (int pass = 0; pass < 2; ++pass) {
    const int height = area.Height() - (needH ? kScrollBarWidth : 0);
    const int across = area.Width() - (needV ? kScrollBarWidth : 0);
    needV = rows > std::max(1, height / h);
    needH = width > across;
  }
  rowsInView = std::max(1, (area.Height() - (needH ? kScrollBarWidth : 0)) / h);
  widthInView = std::max(0, area.Width() - (needV ? kScrollBarWidth : 0));
  if (needV) {
    vertical = ScrollBar(CRect(area.right - kScrollBarWidth, area.top, area.right,
                               area.bottom - (needH ? kScrollBarWidth : 0)),
                         false, top, rows, rowsInView, 1);
  }
  if (needH) {
    horizontal = ScrollBar(CRect(area.left, area.bottom - kScrollBarWidth,
                                 area.right - (needV ? kScrollBarWidth : 0), area.bottom),
                           true, left, width, widthInView, kScrollLinePixels);
  }
}

CRect ScrollBars::View(const CRect& client) const {
  CRect view = client;
  if (vertical.Shown()) view.right -= kScrollBarWidth;
  if (horizontal.Shown()) view.bottom -= kScrollBarWidth;
  return view;
}

void DrawScrollBars(const ScrollBars& bars, Svg& svg, int ox, int oy) {
  bars.vertical.Draw(svg, ox, oy);
  bars.horizontal.Draw(svg, ox, oy);
  if (bars.vertical.Shown() && bars.horizontal.Shown()) {
    CRect corner(bars.vertical.Rect().left, bars.horizontal.Rect().top, bars.vertical.Rect().right,
                 bars.horizontal.Rect().bottom);
    corner.OffsetRect(ox, oy);
    svg.Rect(corner, "#f0f0f0", "none", 0);
  }
}

bool ScrollBarInput::Handle(const ScrollBars& bars, HWND control, UINT message, WPARAM wParam,
                            LPARAM lParam, int* top, int* left, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      const CPoint p(lParam);
      const bool horizontal = bars.horizontal.Contains(p);
      if (!horizontal && !bars.vertical.Contains(p)) return true;
      bool onThumb = false;
      int grip = 0;
      int* pos = horizontal ? left : top;
      *pos = (horizontal ? bars.horizontal : bars.vertical).PressAt(p, &onThumb, &grip);
      if (onThumb) {
        grip_ = grip;
        horizontal_ = horizontal;
        SetCaptureTo(control);
      }
      return true;
    }
    case WM_MOUSEMOVE:
      if (grip_ >= 0 && CaptureWindow() == control) {
        const CPoint p(lParam);
        if (horizontal_) {
          *left = bars.horizontal.DragTo(p, grip_);
        } else {
          *top = bars.vertical.DragTo(p, grip_);
        }
      }
      return true;
    case WM_LBUTTONUP:
      if (grip_ >= 0) {
        grip_ = -1;
        if (CaptureWindow() == control) SetCaptureTo(nullptr);
      }
      return true;
    case WM_MOUSEWHEEL:
      // WHEEL_DELTA a notch, positive away from the user: up.
      *top -= static_cast<short>(HIWORD(wParam)) * kWheelRows / WHEEL_DELTA;
      *result = TRUE;
      return true;
    default:
      return false;
  }
}

}  // namespace zcwin::internal
