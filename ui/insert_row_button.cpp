/*
 * Passes a click on to the parent, and ignores it when that is no UI_DataGrid.
 */
#include "ui/insert_row_button.h"

#include "ui/data_grid.h"

BEGIN_MESSAGE_MAP(UI_DG_B_InsertRow, UI_Button)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void UI_DG_B_InsertRow::OnClicked() {
  if (auto* grid = dynamic_cast<UI_DataGrid*>(GetParent())) grid->InsertButtonPressed();
}
