/*
 * Moves a button by rewriting only the normal rectangle of its window placement, then repaints it
 * immediately.
 */
#include "ui/button.h"

void UI_Button::MoveTo(int left, int top, int right, int bottom) {
  WINDOWPLACEMENT placement;
  if (!GetWindowPlacement(&placement)) return;
  placement.rcNormalPosition = CRect(left, top, right, bottom);
  SetWindowPlacement(&placement);
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}
