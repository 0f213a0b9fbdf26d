/*
 * Fills each combo box at the moment it is attached, so layers made later do not appear in it.
 */
#include "ui/combo_boxes.h"

#include "cad/symbol_tables.h"

void UI_Combo_Layer::PreSubclassWindow() {
  CStringArray names;
  ListLayerNames(names);
  for (int i = 0; i < names.GetSize(); ++i) AddString(names[i]);
  SetCurSel(0);
  CComboBox::PreSubclassWindow();
}

void UI_Combo_Precision::PreSubclassWindow() {
  // Sized by kPrecisionCount: raising the count without adding a text leaves a null entry.
  static const char* const kPrecisions[kPrecisionCount] = {"0",     "0.0",    "0.00",
                                                           "0.000", "0.0000", "0.00000"};
  for (const char* text : kPrecisions) AddString(text);
  SetCurSel(0);
  CComboBox::PreSubclassWindow();
}
