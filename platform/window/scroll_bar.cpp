#include "platform/window/scroll_bar.h"

#include <algorithm>

namespace zcwin::internal {

VScrollBar::VScrollBar(const CRect& area, int pos, int count, int page)
    : bar_(area.right - kScrollBarWidth, area.top, area.right, area.bottom),
      pos_(pos),
      maxPos_(std::max(0, count - page)),
      page_(std::max(1, page)) {
  // Too short for its two arrows the bar is left out.
  if (bar_.Height() < 2 * kScrollBarWidth + 4) maxPos_ = 0;
}

CRect VScrollBar::Thumb() const {
  const int track = TrackBottom() - TrackTop();
  const int count = maxPos_ + page_;
  const int height = std::clamp(track * page_ / std::max(1, count), std::min(8, track), track);
  const int top = TrackTop() + (track - height) * pos_ / std::max(1, maxPos_);
  return CRect(bar_.left + 1, top, bar_.right - 1, top + height);
}

int VScrollBar::PressAt(CPoint p, bool* onThumb, int* grip) const {
  *onThumb = false;
  int to = pos_;
  const CRect thumb = Thumb();
  if (p.y < TrackTop()) {
    to = pos_ - 1;
  } else if (p.y >= TrackBottom()) {
    to = pos_ + 1;
  } else if (p.y < thumb.top) {
    to = pos_ - page_;
  } else if (p.y >= thumb.bottom) {
    to = pos_ + page_;
  } else {
    *onThumb = true;
    *grip = static_cast<int>(p.y) - thumb.top;
  }
  return std::clamp(to, 0, maxPos_);
}

int VScrollBar::DragTo(int y, int grip) const {
  const CRect thumb = Thumb();
  const int travel = TrackBottom() - TrackTop() - thumb.Height();
  if (travel <= 0) return pos_;
  const int top = std::clamp(y - grip - TrackTop(), 0, travel);
  return std::clamp((top * maxPos_ + travel / 2) / travel, 0, maxPos_);
}

void VScrollBar::Draw(Svg& svg, int ox, int oy) const {
  if (!Shown()) return;
  CRect bar = bar_;
  bar.OffsetRect(ox, oy);
  svg.Rect(bar, "#f0f0f0", "#d0d0d0");
  const int mid = bar.left + kScrollBarWidth / 2;
  CRect up(bar.left, bar.top, bar.right, bar.top + kScrollBarWidth);
  CRect down(bar.left, bar.bottom - kScrollBarWidth, bar.right, bar.bottom);
  for (const CRect& arrow : {up, down}) svg.Rect(arrow, "#e6e6e6", "#b0b0b0");
  // Each arrow as a small triangle of lines, pointing away from the track.
  for (int i = 0; i < 4; ++i) {
    const int yu = up.top + 6 + i, yd = down.bottom - 7 - i;
    svg.Line(mid - i, yu, mid + i + 1, yu, "#404040");
    svg.Line(mid - i, yd, mid + i + 1, yd, "#404040");
  }
  CRect thumb = Thumb();
  thumb.OffsetRect(ox, oy);
  svg.Rect(thumb, "#c2c2c2", "#a0a0a0");
}

bool ScrollBarInput::Handle(const VScrollBar& bar, HWND control, UINT message, WPARAM wParam,
                            LPARAM lParam, int* top, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      bool onThumb = false;
      int grip = 0;
      *top = bar.PressAt(CPoint(lParam), &onThumb, &grip);
      if (onThumb) {
        grip_ = grip;
        SetCaptureTo(control);
      }
      return true;
    }
    case WM_MOUSEMOVE:
      if (grip_ >= 0 && CaptureWindow() == control) *top = bar.DragTo(CPoint(lParam).y, grip_);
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
