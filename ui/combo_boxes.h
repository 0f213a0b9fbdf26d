// Combo boxes that fill themselves when bound to a combo box of a dialog
// template (the attach hook PreSubclassWindow), so that the dialogs using
// them need no code to populate them. The dialogs read the selection
// themselves.
#ifndef RIRUDIR_UI_COMBO_BOXES_H_
#define RIRUDIR_UI_COMBO_BOXES_H_

#include "platform/window/zdui.h"

// The drawing's layers, in layer table order, the first one selected.
class UI_Combo_Layer : public CComboBox {
 protected:
  void PreSubclassWindow() override;
};

// The label precisions "0", "0.0" .. "0.00000": the index of an entry is its
// number of decimals. The first entry is selected.
class UI_Combo_Precision : public CComboBox {
 protected:
  void PreSubclassWindow() override;
};

// The number of entries of UI_Combo_Precision: decimals 0 .. kPrecisionCount - 1.
constexpr int kPrecisionCount = 6;

#endif  // RIRUDIR_UI_COMBO_BOXES_H_
