#include "ui/data_grid.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "ui/edit.h"
#include "ui/insert_row_button.h"
#include "ui/notices.h"
#include "ui/numeric_edit.h"

BEGIN_MESSAGE_MAP(UI_DataGrid, CListCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_DESTROY()
ON_NOTIFY_REFLECT_EX(LVN_DELETEITEM, OnDeleteItem)
ON_NOTIFY_REFLECT_EX(LVN_DELETEALLITEMS, OnDeleteAllItems)
ON_NOTIFY_REFLECT_EX(LVN_ENDSCROLL, OnEndScroll)
ON_REGISTERED_MESSAGE(WM_UI_EDIT_KILL_FOCUS, OnEditKillFocus)
ON_REGISTERED_MESSAGE(WM_UI_EDIT_VK_ESCAPE, OnEditEscape)
END_MESSAGE_MAP()

UI_DataGrid::~UI_DataGrid() {
  // Destroyed while the object is still a UI_DataGrid, so that OnDestroy is reached; in a base
  // class destructor this class's message map would no longer apply.
  if (::IsWindow(m_hWnd)) DestroyWindow();
  // A grid whose window was taken away before it could clean up.
  DropEditor();
  rowStore.Clear();
  delete insertButton;
  insertButton = nullptr;
}

void UI_DataGrid::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES);
}

int UI_DataGrid::ColumnCount() {
  CHeaderCtrl* header = GetHeaderCtrl();
  return header == nullptr ? 0 : header->GetItemCount();
}

// Null for a row out of range, and also for an existing row whose item data is 0.
UI_DataGrid::Row* UI_DataGrid::RowOf(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return reinterpret_cast<Row*>(GetItemData(row));
}

// Tells whether the list and the records stand as they did at the last MarkUntouched. Methods that
// change the grid themselves ask first and mark again afterwards only if the answer was true;
// marking regardless would hide a change made from outside.
bool UI_DataGrid::Untouched() const {
  return ownState.valid && ownState.listChanges == GetChangeCount() &&
         ownState.recordChanges == recordChanges;
}

void UI_DataGrid::MarkUntouched() {
  ownState.valid = true;
  ownState.listChanges = GetChangeCount();
  ownState.recordChanges = recordChanges;
}

// A reused record still holds its former row's cells, so all are cleared. Columns from kInPlace on
// live in `more`, where column kInPlace is more[0].
void UI_DataGrid::Row::Reset(int columns) {
  count = std::max(0, columns);
  givenTexts = false;
  for (GridCell& cell : inPlace) cell = GridCell();
  if (count > kInPlace) {
    more = std::make_unique<GridCell[]>(static_cast<size_t>(count - kInPlace));
  } else {
    more.reset();
  }
}

UI_DataGrid::Row* UI_DataGrid::RowStore::New(int columns) {
  Row* row;
  if (!free_.empty()) {
    row = free_.back();
    free_.pop_back();
  } else {
    // Also true for an empty store, where both are 0. Block sizes run 16, 32, 64 and so on up to
    // 4096, reached with the ninth block. Earlier blocks stay where they are, so Row pointers held
    // in item data remain valid.
    if (used_ == blockSize_) {
      // Blocks grow with the grid, so that a short grid stays small and a
      // long one needs few blocks.
      blockSize_ = std::min<size_t>(std::max<size_t>(16, blockSize_ * 2), 4096);
      blocks_.push_back(std::make_unique<Row[]>(blockSize_));
      used_ = 0;
    }
    row = &blocks_.back()[used_++];
  }
  row->Reset(columns);
  return row;
}

// The memory stays with the store for New to reuse. A record must be freed once only, or New would
// give the same one to two rows.
void UI_DataGrid::RowStore::Free(Row* row) {
  if (row != nullptr) free_.push_back(row);
}

void UI_DataGrid::RowStore::Clear() {
  blocks_.clear();
  free_.clear();
  blockSize_ = 0;
  used_ = 0;
}

GridCell* UI_DataGrid::Row::At(int column) {
  if (column < 0 || column >= count) return nullptr;
  return column < kInPlace ? &inPlace[column] : &more[static_cast<size_t>(column - kInPlace)];
}

// Counts as a record change at once, even if there is no such cell, because the caller may write
// through the pointer. The const overload counts nothing.
GridCell* UI_DataGrid::Cell(int row, int column) {
  ++recordChanges;
  Row* r = RowOf(row);
  return r == nullptr ? nullptr : r->At(column);
}

const GridCell* UI_DataGrid::Cell(int row, int column) const {
  Row* r = RowOf(row);
  return r == nullptr ? nullptr : r->At(column);
}

int UI_DataGrid::InsertRow(int index, const std::string& marker) {
  const bool untouched = Untouched();
  const int at = AddRow(index, marker);
  if (untouched) MarkUntouched();
  if (at < 0) return -1;
  PlaceInsertButton();
  return at;
}

int UI_DataGrid::AddRow(int index, const std::string& marker) {
  int at = -1;
  AddRecordRow(index, marker, GetItemCount(), ColumnCount(), &at);
  return at;
}

// `rows` must be the current item count: it caps the index, so 9 in a list of 5 appends at 5, and
// it decides whether the edited row moves.
UI_DataGrid::Row* UI_DataGrid::AddRecordRow(int index, const std::string& marker, int rows,
                                            int columns, int* at) {
  *at = -1;
  if (index < 0 || m_hWnd == nullptr) return nullptr;
  const int before = rows;
  Row* record = rowStore.New(columns);
  // The row comes with its records, so that its insert notice carries them.
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = std::min(index, before);
  item.pszText = const_cast<char*>(marker.c_str());
  item.lParam = reinterpret_cast<LPARAM>(record);
  *at = InsertItem(&item);
  if (*at < 0) {
    rowStore.Free(record);
    return nullptr;
  }
  // With 5 rows and editRow 3, a row inserted at 2 pushes the edited one to 4; one inserted at 4
  // leaves it at 3.
  if (editRow >= *at && editRow < before) ++editRow;
  return record;
}

int UI_DataGrid::AddRecordRows(int index, int count, const std::string& marker, RowSource& source) {
  if (index < 0 || count < 0 || m_hWnd == nullptr) return -1;
  // The rows come with their records, as AddRow's do.
  class Items : public CListCtrl::ItemSource {
   public:
    Items(RowStore& store, int columns, const std::string& marker, RowSource& source)
        : store_(store), columns_(columns), marker_(marker), source_(source) {}
    DWORD_PTR Item(int i, ItemTexts& texts) override {
      Row* record = store_.New(columns_);
      texts.Set(0, marker_);
      source_.Fill(i, texts, *record);
      return reinterpret_cast<DWORD_PTR>(record);
    }

   private:
    RowStore& store_;
    const int columns_;
    const std::string& marker_;
    RowSource& source_;
  };
  const int before = GetItemCount();
  const bool untouched = Untouched();
  Items items(rowStore, ColumnCount(), marker, source);
  const int at = InsertItems(index, count, items);
  if (untouched) MarkUntouched();
  if (at < 0) return -1;
  if (editRow >= at && editRow < before) editRow += count;
  return at;
}

void UI_DataGrid::PlaceInsertButton() {
  if (insertButton == nullptr) {
    auto button = std::make_unique<UI_DG_B_InsertRow>();
    if (button->Create("*", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_FLAT, CellRect(0, 0, true),
                       this, 99)) {
      insertButton = button.release();
    }
  }
  if (insertButton == nullptr || GetItemCount() == 0) return;
  // The button stands over the last row's marker wherever the list is
  // scrolled, and is hidden while that row is out of view.
  const int last = GetItemCount() - 1;
  const CRect r = CellRect(last, 0, false);
  insertButton->MoveTo(r.left, r.top, r.right, r.bottom);
  insertButton->ShowWindow(RowInView(last) ? SW_SHOW : SW_HIDE);
}

bool UI_DataGrid::RowInView(int row) const {
  const int top = GetTopIndex();
  return row >= top && row < top + GetCountPerPage();
}

BOOL UI_DataGrid::OnEndScroll(NMHDR*, LRESULT*) {
  // While rows are being removed the editor's row number is not yet
  // brought up to date; the removal places the button itself afterwards.
  if (rowsChanging) return FALSE;
  PlaceInsertButton();
  // An open editor moves with its cell; once its row scrolls out of view it
  // is committed, as leaving the cell any other way commits it, rather than
  // left floating over another row.
  if (textEditor != nullptr && ::IsWindow(textEditor->m_hWnd)) {
    if (RowInView(editRow)) {
      const CRect r = CellRect(editRow, editColumn, false);
      textEditor->MoveWindow(&r);
    } else {
      FinishCellEdits();
    }
  }
  return FALSE;
}

void UI_DataGrid::DeleteRow(int row) {
  Row* record = RowOf(row);
  if (record == nullptr && (row < 0 || row >= GetItemCount())) return;
  if (row == editRow && textEditor != nullptr) DropEditor();
  const bool untouched = Untouched();
  SetItemData(row, 0);
  rowStore.Free(record);
  {
    const RowsChanging changing(rowsChanging);
    DeleteItem(row);
  }
  if (untouched) MarkUntouched();
  if (editRow > row) --editRow;
  PlaceInsertButton();
}

void UI_DataGrid::MakeTextCell(int row, int column) {
  if (GridCell* c = Cell(row, column)) c->isText = 1;
}

void UI_DataGrid::MakeNumericCell(int row, int column) {
  if (GridCell* c = Cell(row, column)) {
    // StartCellEdit opens an editor only for cells with isText, so a numeric cell needs both
    // flags.
    c->isText = 1;
    c->isNumeric = 1;
  }
}

void UI_DataGrid::SetColumnCaptions(const CStringArray& list) {
  // Surplus captions are ignored, and columns without one keep theirs.
  const int n = std::min(ColumnCount(), list.GetSize());
  for (int i = 0; i < n; ++i) {
    std::string text = list[i];
    LVCOLUMN column;
    column.mask = LVCF_TEXT;
    column.pszText = text.data();
    SetColumn(i, &column);
  }
}

// Gives the area for an editor or button inside a cell. With column widths 20, 70 and 70 and no
// scrolling, column 2 starts at 90, so the result runs from 92 to 158. With `scroll`, a cell whose
// left edge is out of view is brought in first.
CRect UI_DataGrid::CellRect(int row, int column, bool scroll) {
  CRect r;
  if (!GetItemRect(row, &r, LVIR_BOUNDS)) r = CRect(0, 0, 0, 0);
  int offset = 0;
  for (int i = 0; i < column; ++i) offset += GetColumnWidth(i);
  if (scroll) {
    CRect client;
    GetClientRect(&client);
    const int left = offset + r.left;
    if (left < 0 || left > client.right) {
      // The list may not scroll as far as asked at either end of its
      // content; the rectangle follows the distance it really moved.
      const int before = GetScrollPos(SB_HORZ);
      Scroll(CSize(left, 0));
      // If the cell starts at 250 but the list can move only 120, r.left drops by 120 and the cell
      // is placed from 130.
      r.left -= GetScrollPos(SB_HORZ) - before;
    }
  }
  r.bottom += 1;
  r.left += offset + 2;
  r.right = r.left + GetColumnWidth(column) - 4;
  return r;
}

bool UI_DataGrid::StartCellEdit(int row, int column) {
  if (row < 0) {
    FinishCellEdits();
    return false;
  }
  if (RowOf(row) == nullptr) return false;
  const GridCell* cell = Cell(row, column);
  // The commit has to come before OpenEditor, which overwrites the savedText, editRow and
  // editColumn it works with.
  FinishCellEdits();
  if (cell == nullptr || cell->isText == 0) return false;
  OpenEditor(row, column, cell->isNumeric != 0);
  return textEditor != nullptr;
}

void UI_DataGrid::OpenEditor(int row, int column, bool numeric) {
  // A person sees the cell being edited: a row out of view is scrolled in.
  EnsureVisible(row, FALSE);
  const CRect r = CellRect(row, column, true);
  // Kept for two uses: Escape puts it back, and the commit compares against it to see whether
  // anything changed.
  savedText = GetItemText(row, column);
  std::unique_ptr<UI_Edit> editor = numeric ? std::make_unique<UI_DG_E_Numeric>(this, savedText)
                                            : std::make_unique<UI_Edit>(this, savedText);
  editRow = row;
  editColumn = column;
  if (!editor->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r, this, 99)) return;
  textEditor = editor.release();
  textEditor->SetFocus();
}

void UI_DataGrid::FinishCellEdits() {
  OnEditKillFocus(0, 0);
}

LRESULT UI_DataGrid::OnEditKillFocus(WPARAM, LPARAM) {
  // The editor is let go before it is destroyed: the notice its loss of
  // focus sends from inside this commit then finds nothing left to commit.
  std::unique_ptr<UI_Edit> editor(textEditor);
  textEditor = nullptr;
  if (!editor) return 0;
  std::string text = editor->GetWindowText();
  // A numeric cell that was blank therefore becomes "0.000" on commit even if nothing was typed,
  // and counts as changed.
  if (text.empty() && dynamic_cast<UI_DG_E_Numeric*>(editor.get()) != nullptr) text = "0.000";
  editor->DestroyWindow();
  editor.reset();
  const bool untouched = Untouched();
  // An unchanged text leaves the stored number alone, so decimals the text does not show survive
  // opening and closing the editor. After a change the number becomes NaN, since the text no
  // longer comes from it.
  if (text != savedText) {
    if (GridCell* c = Cell(editRow, editColumn))
      c->value = std::numeric_limits<double>::quiet_NaN();
  }
  if (Row* r = RowOf(editRow)) r->givenTexts = false;
  SetItemText(editRow, editColumn, text);
  if (untouched) MarkUntouched();
  return 0;
}

LRESULT UI_DataGrid::OnEditEscape(WPARAM, LPARAM) {
  DropEditor();
  const bool untouched = Untouched();
  if (Row* r = RowOf(editRow)) r->givenTexts = false;
  SetItemText(editRow, editColumn, savedText);
  if (untouched) MarkUntouched();
  return 0;
}

// Closes the editor without using its text. textEditor is cleared first, so a focus notice sent
// during the destruction finds nothing to commit.
void UI_DataGrid::DropEditor() {
  std::unique_ptr<UI_Edit> editor(textEditor);
  textEditor = nullptr;
  if (editor) editor->DestroyWindow();
}

void UI_DataGrid::InsertButtonPressed() {
  InsertRow(std::max(0, GetItemCount() - 1), "");
  // The new row and the button below it stay in view for the next press.
  EnsureVisible(GetItemCount() - 1, FALSE);
}

void UI_DataGrid::AppendDumpState(std::string& out) const {
  out += " current=" + std::to_string(editRow) + "," + std::to_string(editColumn);
}

void UI_DataGrid::OnLButtonDown(UINT flags, CPoint point) {
  LVHITTESTINFO hit;
  hit.pt = point;
  SubItemHitTest(&hit);
  const int row = hit.iItem, column = hit.iSubItem;
  SetSelectionMark(row);
  // A click outside the rows gives row -1, which just commits the open editor. editRow and
  // editColumn are set after this call because that commit still needs the old cell.
  const bool opened = StartCellEdit(row, column);
  editRow = row;
  editColumn = column;
  if (!opened) CListCtrl::OnLButtonDown(flags, point);
}

BOOL UI_DataGrid::OnDeleteItem(NMHDR* header, LRESULT*) {
  // Rows removed by the list's own calls free their records here.
  auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
  if (Row* record = RowOf(nm->iItem)) {
    SetItemData(nm->iItem, 0);
    rowStore.Free(record);
  }
  // FALSE lets the parent see the notice too, whereas OnDeleteAllItems keeps its own from the
  // parent.
  return FALSE;
}

BOOL UI_DataGrid::OnDeleteAllItems(NMHDR*, LRESULT* result) {
  // Every row goes: the records go with them at once, and the list is told
  // to send no notice per row.
  rowStore.Clear();
  *result = TRUE;
  return TRUE;
}

void UI_DataGrid::ReleaseRows() {
  const RowsChanging changing(rowsChanging);
  DeleteAllItems();
}

void UI_DataGrid::OnDestroy() {
  // Editor, button and rows go while the list's window can still handle messages, before the base
  // class finishes.
  DropEditor();
  delete insertButton;
  insertButton = nullptr;
  ReleaseRows();
  CListCtrl::OnDestroy();
}
