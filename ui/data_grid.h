// UI_DataGrid: a report list whose cells marked as text or numeric cells open
// an in-place editor when pressed, with a small "*" button kept on its last
// row to add rows.
//
// Each row carries one record per column (GridCell), made with the row for
// the columns that exist then and freed with it; the grid keeps them in
// blocks of its own (the row's item data points at them). The current cell
// (editRow, editColumn) is the cell of the last press in the grid, also the
// cell the open editor writes to; rows inserted or deleted above it move it
// with its row.
//
// The editor ends by its own notice: Enter or loss of focus commits it
// (an empty numeric cell commits as "0.000"), Escape restores the cell.
#ifndef RIRUDIR_UI_DATA_GRID_H_
#define RIRUDIR_UI_DATA_GRID_H_

#include <cstdint>
#include <limits>
#include <memory>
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
  // kept until the user commits another text. NaN: none.
  double value = std::numeric_limits<double>::quiet_NaN();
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
  // The record of a cell, or nullptr. Taking a record to change counts as a
  // change of the grid (recordChanges).
  GridCell* Cell(int row, int column);
  const GridCell* Cell(int row, int column) const;
  // A press on the insert button: a row before the last one, no editor.
  virtual void InsertButtonPressed();
  // " current=ROW,COLUMN" in dumps.
  void AppendDumpState(std::string& out) const override;

  // The notices of the editor; each answers 0.
  LRESULT OnEditKillFocus(WPARAM, LPARAM);
  LRESULT OnEditEscape(WPARAM, LPARAM);

  std::string savedText;                      // the cell text when the editor opened
  UI_Edit* textEditor = nullptr;              // owned
  UI_DG_B_InsertRow* insertButton = nullptr;  // owned
  int editRow = -1, editColumn = -1;
  // How often a cell record was taken to be changed; with the list's own
  // change count it tells a reader whether what it read still holds.
  std::uint64_t recordChanges = 0;

 protected:
  // Binding to a template control turns on grid lines.
  void PreSubclassWindow() override;
  void OnLButtonDown(UINT flags, CPoint point);
  void OnDestroy();
  BOOL OnDeleteItem(NMHDR* header, LRESULT* result);
  BOOL OnDeleteAllItems(NMHDR* header, LRESULT* result);
  // The list scrolled: the insert button and an open editor follow it.
  BOOL OnEndScroll(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  int ColumnCount();
  // InsertRow without placing the insert button, for adding many rows at
  // once and placing it after the last.
  int AddRow(int index, const std::string& marker);
  // Moves the insert button onto the last row, creating it first when there
  // is none; with no rows it stays where it is.
  void PlaceInsertButton();
  // Whether the row lies in the list's rows on screen.
  bool RowInView(int row) const;
  // Set while rows are removed, so that the scrolling their removal causes
  // does not commit an editor into a row whose number is about to change.
  bool rowsChanging = false;
  struct RowsChanging {
    explicit RowsChanging(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~RowsChanging() { flag_ = was_; }
    RowsChanging(const RowsChanging&) = delete;
    RowsChanging& operator=(const RowsChanging&) = delete;
    bool& flag_;
    bool was_;
  };
  // Frees the records of every row and removes the rows.
  void ReleaseRows();
  // Destroys the editor without writing to its cell.
  void DropEditor();
  // The records of one row's cells; the first few are held in place, so
  // that a row of up to five columns needs no allocation of its own.
  struct Row {
    static constexpr int kInPlace = 5;
    // Fresh records for `columns` columns.
    void Reset(int columns);
    // The record of a column, or nullptr beyond the row's columns.
    GridCell* At(int column);
    const GridCell* At(int column) const { return const_cast<Row*>(this)->At(column); }
    int count = 0;
    // The row's texts are still those its program gave it, each made from
    // its cell record's value (a points grid's "%.4f"): reading a value back
    // needs no parsing. Holds only while the grid is untouched (below).
    bool givenTexts = false;
    GridCell inPlace[kInPlace];
    std::unique_ptr<GridCell[]> more;  // the records past kInPlace, if any
  };
  // The records of a row, or nullptr for a row without them.
  Row* RowOf(int row) const;
  // AddRow for a caller that knows the grid's counts of rows and columns
  // (a run of insertions asks the list once): the new row's records, or
  // nullptr when nothing was inserted. *at is the row's index.
  Row* AddRecordRow(int index, const std::string& marker, int rows, int columns, int* at);
  // Gives the cells of the rows of AddRecordRows.
  class RowSource {
   public:
    virtual ~RowSource() = default;
    // The new row at offset `i` (0 for the first): its texts, column 0's
    // marker already set, and its fresh records.
    virtual void Fill(int i, CListCtrl::ItemTexts& texts, Row& record) = 0;
  };
  // `count` rows at `index` (past the end: at the end) in one step, as
  // many AddRow calls in index order would, each with `marker` in column 0
  // and its records; `source` gives the rest of each row. Returns the first
  // new row's index, or -1 when nothing was inserted.
  int AddRecordRows(int index, int count, const std::string& marker, RowSource& source);

  // The row records, made in blocks and handed out again once their rows
  // are gone: adding a row costs no allocation of its own, and clearing or
  // destroying the grid frees a block at a time.
  class RowStore {
   public:
    Row* New(int columns);
    void Free(Row* row);
    void Clear();

   private:
    std::vector<std::unique_ptr<Row[]>> blocks_;
    size_t blockSize_ = 0;  // of the last block
    size_t used_ = 0;       // rows handed out of the last block
    std::vector<Row*> free_;
  };
  RowStore rowStore;

  // Whether nothing but the grid's own operations has changed its rows,
  // texts or cell records since the grid last marked them (MarkUntouched):
  // then every row's givenTexts holds. An operation of the grid that
  // changes rows keeps the mark when it was there before, and clears
  // givenTexts of a row whose texts it changes otherwise.
  bool Untouched() const;
  void MarkUntouched();
  struct OwnState {
    bool valid = false;
    std::uint64_t listChanges = 0, recordChanges = 0;
  } ownState;

 private:
  void OpenEditor(int row, int column, bool numeric);
};

#endif  // RIRUDIR_UI_DATA_GRID_H_
