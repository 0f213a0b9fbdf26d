// UI_Button: the common base of the library's buttons (the grid's insert
// button, the tree's in-place check box and the colour button).
#ifndef RIRUDIR_UI_BUTTON_H_
#define RIRUDIR_UI_BUTTON_H_

#include "platform/window/zdui.h"

class UI_Button : public CButton {
 public:
  // Sets the window's normal-position rectangle (pixels of the parent's
  // client area) and redraws the window at once, background included.
  void MoveTo(int left, int top, int right, int bottom);
};

#endif  // RIRUDIR_UI_BUTTON_H_
