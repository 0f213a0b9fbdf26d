// UI_PtsList: the points grid of a series page. Columns: the row marker
// (" ", 20 pixels), "X", "Y", "Z" (70 pixels each) and the description
// ("Opis", the rest of the list's width less 260), made when the grid is
// bound to its template control. Its rows are data rows followed by exactly
// one new-row row: the last row, with empty cells that open no editor and
// the "*" button over its marker. In a data row X, Y and Z are numeric cells
// shown with "%.4f" and the description is a text cell.
//
// The keyboard moves the editor from cell to cell (Tab and Right, Left,
// Up, Down, Enter, Escape), adding a zero row when it moves past the last
// data row; Delete removes the current data row.
#ifndef RIRUDIR_UI_POINTS_GRID_H_
#define RIRUDIR_UI_POINTS_GRID_H_

#include <string>
#include <vector>

#include "cad/types.h"
#include "ui/data_grid.h"
#include "ui/series_lines.h"

class UI_PtsList : public UI_DataGrid {
 public:
  UI_PtsList();

  // A data row at `row` with the point and the description. A row past the
  // data rows goes in front of the new-row row, which stays last.
  void SetRow(int row, const ZcGePoint3d& point, const std::string& description);
  // The points as data rows 0, 1, ... in list order, in front of the rows
  // already there; the time taken grows with the points alone.
  void LoadPoints(const PointList& points);
  // LoadPoints(points), then SetDescriptions(descriptions), in one pass.
  void LoadSeries(const PointList& points, const CStringArray& descriptions);
  // One point per row whose X, Y and Z cells are all non-empty and read as
  // finite numbers, in row order. A cell reads as a decimal number from its
  // start (0 when no number leads); a cell the user has not changed gives
  // back exactly the value it was given. A row with a cell that reads as a
  // number out of range, "inf" or "nan" gives no point.
  PointList GetPoints() const;
  // Appends the description of every row, the new-row row included.
  void GetDescriptions(CStringArray& out) const;
  // The points of GetPoints, and appended to `descriptions` the description
  // of each point's own row in the same order, then the new-row row's: a
  // row that gives no point gives no description either, so that points
  // and descriptions stay paired.
  void GetSeries(PointList& points, CStringArray& descriptions) const;
  // The description of row i becomes item i, for i below both counts.
  void SetDescriptions(const CStringArray& list);
  // Removes every row and leaves one new-row row; any open editor is closed
  // without writing.
  void ClearRows();
  // Appends the header (the captions of columns 1 to 4) and one line per
  // data row: the X, Y and Z texts with every "." replaced by
  // `decimalSeparator` and the description, joined by the column
  // separator ("[SPACE]" and "[TAB]" stand for a blank and a tab). A
  // coordinate cell the user has not changed is written with its exact
  // value: its shown "%.4f" text when that reads back as the value, else
  // the shortest text that does ("1.2e-05"), so that ImportRows gives the
  // same values back.
  void ExportRows(const std::string& decimalSeparator, const std::string& columnSeparator,
                  std::vector<std::string>& lines) const;
  // The fields of line 1 become the captions of columns 1, 2, ... (column
  // 0's becomes empty); every later line with at least three fields becomes
  // a data row, in file order at rows 0, 1, 2, ... in front of the rows
  // already there. Separators as for ExportRows (a run of column separators
  // counts as one).
  void ImportRows(const std::vector<std::string>& lines, const std::string& columnSeparator,
                  const std::string& decimalSeparator);
  // What ImportRows gives for lines of which ParseSeriesLines gives `table`
  // (at least a first line).
  void ImportTable(const SeriesTable& table);
  // Removes a data row; the new-row row is never removed.
  void DeleteRow(int row) override;
  void InsertButtonPressed() override;

  // Key-downs aimed at the grid or passed on by its editor move the editor
  // (see the header comment); Tab never leaves the grid.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void PreSubclassWindow() override;

 private:
  // Gives the data rows of AddDataRows.
  class DataRowSource {
   public:
    virtual ~DataRowSource() = default;
    // The point and the description (empty on entry) of new row `i` (0 for
    // the first); the description's bytes stay valid until the next call.
    virtual void Data(int i, ZcGePoint3d& point, std::string_view& description) = 0;
  };
  // `count` data rows in one step, as SetRow at `row`, `row` + 1, ... would
  // give them, without placing the insert button.
  void AddDataRows(int row, int count, DataRowSource& source);
  // The point of a row with the records `record`; false when the row gives
  // none (see GetPoints).
  // `untouched`: Untouched() of the grid.
  bool ReadPoint(int row, const Row* record, bool untouched, ZcGePoint3d* point) const;
  void MoveTo(int row, int column);
};

#endif  // RIRUDIR_UI_POINTS_GRID_H_
