// UI_DataGrid: a report list whose cells marked as text or numeric cells open
// an in-place editor when pressed, with a small "*" button kept on its last
// row to add rows.
//
// Each row carries one record per column (GridCell), made with the row for
// the columns that exist then and owned by the row. The current cell
// (editRow, editColumn) is the cell of the last press in the grid, also the
// cell the open editor writes to; rows inserted or deleted above it move it
// with its row.
//
// The editor ends by its own notice: Enter or loss of focus commits it
// (an empty numeric cell commits as "0.000"), Escape restores the cell.
#ifndef RIRUDIR_UI_DATA_GRID_H_
#define RIRUDIR_UI_DATA_GRID_H_

#include <string>
#include <vector>

#include "platform/window/zdui.h"

class UI_Edit;
class UI_DG_B_InsertRow;

// The record of one cell.
struct GridCell {
  int isText = 0;     // 1: a press on the cell opens a text editor
  int isNumeric = 0;  // 1 (with isText): the numeric editor; an empty result is "0.000"
  // The exact value a program gave the cell, which its text shows rounded;
  // kept until the user commits another text.
  double value = 0;
  bool hasValue = false;
};

class UI_DataGrid : public CListCtrl {
 public:
  UI_DataGrid() = default;
  // Destroys the window (and with it the editor, the button and the row
  // records) when it still exists.
  ~UI_DataGrid() override;

  // Inserts a row at `index` (past the end: at the end) with `marker` in
  // column 0 and its cell records, then places the insert button on the
  // last row, creating it first when there is none. Returns the new row's
  // index, or -1 for a negative index.
  int InsertRow(int index, const std::string& marker);
  // Removes the row (nothing for a row that does not exist) and places the
  // insert button on the last row.
  virtual void DeleteRow(int row);
  // Mark a cell; nothing for a row or column beyond the grid's counts. A
  // numeric cell is a text cell too.
  void MakeTextCell(int row, int column);
  void MakeNumericCell(int row, int column);
  // Caption of column i = list item i, for as many columns as both have.
  void SetColumnCaptions(const CStringArray& list);
  // The editor rectangle of a cell in client pixels. With `scroll` a column
  // whose left edge lies left of the client area or beyond its right edge is
  // scrolled to the left edge first.
  CRect CellRect(int row, int column, bool scroll);
  // Commits any open editor, then opens one on a text cell. Returns whether
  // an editor opened; false for row -1, a row without records and a cell that
  // is no text cell.
  bool StartCellEdit(int row, int column);
  // Commits the open editor, if any.
  void FinishCellEdits();
  // The record of a cell, or nullptr.
  GridCell* Cell(int row, int column);
  const GridCell* Cell(int row, int column) const;
  // A press on the insert button: a row before the last one, no editor.
  virtual void InsertButtonPressed();
  // " current=ROW,COLUMN" in dumps.
  void AppendDumpState(std::string& out) const override;

  // The notices of the editor; each answers 0.
  LRESULT OnEditKillFocus(WPARAM, LPARAM);
  LRESULT OnEditEscape(WPARAM, LPARAM);

  std::string savedText;                     // the cell text when the editor opened
  UI_Edit* textEditor = nullptr;             // owned
  UI_DG_B_InsertRow* insertButton = nullptr;  // owned
  int editRow = -1, editColumn = -1;

 protected:
  // Binding to a template control turns on grid lines.
  void PreSubclassWindow() override;
  void OnLButtonDown(UINT flags, CPoint point);
  void OnDestroy();
  BOOL OnDeleteItem(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  int ColumnCount();
  // InsertRow without placing the insert button, for adding many rows at
  // once and placing it after the last.
  int AddRow(int index, const std::string& marker);
  // Moves the insert button onto the last row, creating it first when there
  // is none; with no rows it stays where it is.
  void PlaceInsertButton();
  // Frees the records of every row.
  void ReleaseRowRecords();
  // Destroys the editor without writing to its cell.
  void DropEditor();
  // The records of a row's cells, or nullptr for a row without them.
  std::vector<GridCell>* CellsOf(int row) const;

 private:
  struct Row {
    std::vector<GridCell> cells;
  };
  Row* RowOf(int row) const;
  void OpenEditor(int row, int column, bool numeric);
};

#endif  // RIRUDIR_UI_DATA_GRID_H_
