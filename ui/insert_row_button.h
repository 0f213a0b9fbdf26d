// UI_DG_B_InsertRow: the flat "*" button a data grid keeps on its last row.
// A press asks its parent grid for a new row (UI_DataGrid::
// InsertButtonPressed); it keeps no state of its own.
#ifndef RIRUDIR_UI_INSERT_ROW_BUTTON_H_
#define RIRUDIR_UI_INSERT_ROW_BUTTON_H_

#include "ui/button.h"

class UI_DG_B_InsertRow : public UI_Button {
 protected:
  void OnClicked();
  DECLARE_MESSAGE_MAP()
};

#endif  // RIRUDIR_UI_INSERT_ROW_BUTTON_H_
