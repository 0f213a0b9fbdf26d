// The page of one data series (template 101) inside the series tab control
// of the chart dialog's data page; there are three of them. The points and
// their descriptions live in the points grid, the colour in the colour
// button and the layer in the layer combo: the page keeps no data of its
// own. It loads and saves the grid as a data file with the separators of its
// two separator combos, clears the grid, deletes its selected rows, fills it
// with sample points and reads the points of a curve picked in the drawing.
// Neither Return nor Escape typed on the page reaches the main dialog.
#ifndef RIRUDIR_DIALOGS_TAB_DATA_H_
#define RIRUDIR_DIALOGS_TAB_DATA_H_

#include <string>

#include "platform/window/zdui.h"
#include "ui/colour_button.h"
#include "ui/combo_boxes.h"
#include "ui/points_grid.h"

class TabData : public CZdUiDialog {
  DECLARE_DYNAMIC(TabData)

 public:
  enum { IDD = 101 };

  // A page without parent; the series tab control creates its window.
  TabData();
  ~TabData() override;

  // The series colour: the colour index the colour button holds.
  int GetColor() const;
  void SetColor(int color);
  // The series layer: the layer combo's text ("" while no layer is chosen).
  std::string GetLayer() const;
  // Selects the layer named `layer`: the entry of that exact name, else the
  // first entry beginning with it (case-insensitive, searched after the
  // first entry and wrapping round); the selection stays when none matches.
  // An empty name leaves no layer chosen, so that it comes back empty.
  void SelectLayer(const std::string& layer);
  // The separators as the combos give them: the column separator characters
  // ("[SPACE]" and "[TAB]" stand for a blank and a tab) and the decimal text.
  std::string ColumnSeparator() const;
  std::string DecimalSeparator() const;

  // "Wyczyść dane": every row removed, the empty new-row row left.
  void ClearData();
  // "Usuń wiersz": removes every selected row.
  void DeleteSelectedRows();
  // "Losuj punkty": 25 sample rows, x from -20 to 100 in steps of 5, y a
  // pseudo-random integer from -50 to 49, z = 0.8 x, descriptions
  // "Przykład x" where x is a multiple of 3.
  void FillRandomPoints();
  // "Wczytaj z grafonu": asks for an entity with the main dialog hidden; a
  // lightweight polyline gives its vertices in user coordinates, a line its
  // two end points in world coordinates, a 3D polyline its vertices in user
  // coordinates, any other entity no points. A pick replaces the grid; no
  // pick leaves it as it was.
  void LoadFromDrawing();
  // "Zapisz dane do pliku": the grid exported to a data file chosen in the
  // save dialog. A file that cannot be written is named in a message and an
  // existing file stays as it was.
  void SaveToFile();
  // "Wczytaj dane z pliku": the grid cleared, then filled from a data file
  // chosen in the open dialog: line 1 gives the column captions, every
  // further line with three fields or more a row. A file that cannot be read
  // is named in a message; the grid stays cleared.
  void LoadFromFile();

  CComboBox columnSeparatorCombo;
  CComboBox decimalSeparatorCombo;
  UI_PtsList points;
  UI_ColSel_btn colorButton;
  CButton loadFromDrawingButton;
  UI_Combo_Layer layerCombo;
  // The last data file loaded held texts in the system code page (a file
  // from a Windows program): "Zapisz dane do pliku" writes back so.
  bool fileInCodePage_ = false;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Return and Escape key-downs lose their key code.
  BOOL PreTranslateMessage(MSG* msg) override;
  // The texts from the string table and the separator choices.
  BOOL OnInitDialog() override;
  // A grid row became selected: the page writes its fields to its controls.
  void OnPointsItemChanged(NMHDR* notify, LRESULT* result);

  DECLARE_MESSAGE_MAP()
};

#endif  // RIRUDIR_DIALOGS_TAB_DATA_H_
