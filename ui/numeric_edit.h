// UI_DG_E_Numeric: the grid's editor of numeric cells. It behaves as UI_Edit
// and filters no characters; the grid applies the numeric rule (an empty
// text commits as "0.000") and reading a cell keeps only what forms a
// number.
#ifndef RIRUDIR_UI_NUMERIC_EDIT_H_
#define RIRUDIR_UI_NUMERIC_EDIT_H_

#include "ui/edit.h"

class UI_DG_E_Numeric : public UI_Edit {
 public:
  using UI_Edit::UI_Edit;
};

#endif  // RIRUDIR_UI_NUMERIC_EDIT_H_
