#include "ui/points_grid.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>

#include "render/chart_scales.h"
#include "ui/series_lines.h"

namespace {

constexpr int kDescriptionColumn = 4;
constexpr unsigned kDescriptionCaption = 7086;  // "Opis"

// "%.4f" in the C locale.
std::string Format4(double value) {
  char buffer[400];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::fixed, 4);
  if (error != std::errc()) return std::string();
  return std::string(buffer, end);
}

// A coordinate cell's value: false when the text reads as a number that is
// not finite ("1e999", "inf", "nan"), so that no such point comes out.
bool ReadCoordinate(const std::string& text, const GridCell* cell, double* value) {
  size_t i = text.find_first_not_of(" \t");
  if (i != std::string::npos && (text[i] == '+' || text[i] == '-')) ++i;
  if (i != std::string::npos && i + 3 <= text.size()) {
    std::string word = text.substr(i, 3);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word == "inf" || word == "nan") return false;
  }
  const double read = ParseLeadingNumber(text);
  if (!std::isfinite(read)) return false;
  *value = read;
  // The exact value given to the cell, when its text still shows that value.
  if (cell != nullptr && cell->hasValue && std::isfinite(cell->value) &&
      std::fabs(read - cell->value) <= 5e-5 + std::fabs(cell->value) * 1e-15) {
    *value = cell->value;
  }
  return true;
}

std::string Replaced(const std::string& text, char from, const std::string& to) {
  if (to.size() == 1 && to[0] == from) return text;
  std::string out;
  out.reserve(text.size() + 4);
  for (char c : text) {
    if (c == from) {
      out += to;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

UI_PtsList::UI_PtsList() {
  editRow = 0;
  editColumn = 0;
}

void UI_PtsList::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  CRect r;
  GetWindowRect(&r);
  InsertColumn(0, " ", LVCFMT_LEFT, 20);
  InsertColumn(1, "X", LVCFMT_LEFT, 70);
  InsertColumn(2, "Y", LVCFMT_LEFT, 70);
  InsertColumn(3, "Z", LVCFMT_LEFT, 70);
  InsertColumn(kDescriptionColumn, LoadResString(kDescriptionCaption).c_str(), LVCFMT_LEFT,
               std::max(0, r.Width() - 260));
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES);
  InsertRow(0, "->");
  for (int c = 1; c <= kDescriptionColumn; ++c) SetItemText(0, c, "");
}

void UI_PtsList::SetRow(int row, const ZcGePoint3d& point, const std::string& description) {
  AddDataRow(row, point, description);
  PlaceInsertButton();
}

void UI_PtsList::AddDataRow(int row, const ZcGePoint3d& point, const std::string& description) {
  if (GetItemCount() > 0) row = std::min(row, GetItemCount() - 1);
  const int at = AddRow(row, "->");
  if (at < 0) return;
  // The last column first, so that the row's texts are sized once.
  SetItemText(at, kDescriptionColumn, description);
  const double values[3] = {point.x, point.y, point.z};
  for (int c = 1; c <= 3; ++c) SetItemText(at, c, Format4(values[c - 1]));
  std::vector<GridCell>* cells = CellsOf(at);
  if (cells == nullptr || static_cast<int>(cells->size()) <= kDescriptionColumn) return;
  (*cells)[kDescriptionColumn].isText = 1;
  for (int c = 1; c <= 3; ++c) {
    GridCell& cell = (*cells)[static_cast<size_t>(c)];
    cell.isText = 1;
    cell.isNumeric = 1;
    cell.value = values[c - 1];
    cell.hasValue = true;
  }
}

void UI_PtsList::LoadPoints(const PointList& points) {
  // Inserting at the top from the last point up leaves them in list order
  // and moves none of the rows already there.
  for (int i = points.length() - 1; i >= 0; --i) AddDataRow(0, points[i], std::string());
  PlaceInsertButton();
}

PointList UI_PtsList::GetPoints() const {
  PointList out;
  const int rows = GetItemCount();
  out.reserve(rows);
  for (int row = 0; row < rows; ++row) {
    const std::vector<GridCell>* cells = CellsOf(row);
    double v[3];
    bool ok = true;
    for (int c = 1; c <= 3 && ok; ++c) {
      const std::string text = GetItemText(row, c);
      const GridCell* cell = cells != nullptr && static_cast<int>(cells->size()) > c
                                 ? &(*cells)[static_cast<size_t>(c)]
                                 : nullptr;
      ok = !text.empty() && ReadCoordinate(text, cell, &v[c - 1]);
    }
    if (ok) out.append(ZcGePoint3d(v[0], v[1], v[2]));
  }
  return out;
}

void UI_PtsList::GetDescriptions(CStringArray& out) const {
  for (int row = 0; row < GetItemCount(); ++row) out.Add(GetItemText(row, kDescriptionColumn));
}

void UI_PtsList::SetDescriptions(const CStringArray& list) {
  const int n = std::min(GetItemCount(), list.GetSize());
  for (int i = 0; i < n; ++i) SetItemText(i, kDescriptionColumn, list[i]);
}

void UI_PtsList::ClearRows() {
  DropEditor();
  ReleaseRowRecords();
  DeleteAllItems();
  editRow = 0;
  editColumn = 0;
  InsertRow(0, "->");
  PlaceInsertButton();
}

void UI_PtsList::ExportRows(const std::string& decimalSeparator,
                            const std::string& columnSeparator,
                            std::vector<std::string>& lines) const {
  const std::string separator = ColumnSeparatorText(columnSeparator);
  auto* self = const_cast<UI_PtsList*>(this);
  std::string header;
  const int columns = self->ColumnCount();
  for (int c = 1; c < columns; ++c) {
    char caption[256] = "";
    LVCOLUMN column;
    column.mask = LVCF_TEXT;
    column.pszText = caption;
    column.cchTextMax = sizeof caption;
    GetColumn(c, &column);
    if (c > 1) header += separator;
    header += caption;
  }
  const int rows = GetItemCount();
  lines.reserve(lines.size() + static_cast<size_t>(std::max(rows, 1)));
  lines.push_back(std::move(header));
  for (int row = 0; row + 1 < rows; ++row) {
    std::string line;
    for (int c = 1; c <= 3; ++c) {
      line += Replaced(GetItemText(row, c), '.', decimalSeparator);
      line += separator;
    }
    line += GetItemText(row, kDescriptionColumn);
    lines.push_back(std::move(line));
  }
}

void UI_PtsList::ImportRows(const std::vector<std::string>& lines,
                            const std::string& columnSeparator,
                            const std::string& decimalSeparator) {
  if (lines.empty()) return;
  const std::string separator = ColumnSeparatorText(columnSeparator);
  SeriesTable table = ParseSeriesLines(lines, separator, decimalSeparator);
  CStringArray captions;
  captions.Add(std::string());
  captions.Append(table.captions);
  SetColumnCaptions(captions);
  // The accepted lines take rows 0, 1, 2, ... in file order: inserted at the
  // top from the last one up, so the rows already there are not moved once
  // per line.
  for (auto it = table.rows.rbegin(); it != table.rows.rend(); ++it)
    AddDataRow(0, it->point, it->description);
  PlaceInsertButton();
}

void UI_PtsList::DeleteRow(int row) {
  if (row < 0 || row >= GetItemCount() - 1) return;
  UI_DataGrid::DeleteRow(row);
}

void UI_PtsList::InsertButtonPressed() {
  SetRow(GetItemCount() - 1, ZcGePoint3d(0, 0, 0), std::string());
}

void UI_PtsList::MoveTo(int row, int column) {
  if (row > GetItemCount() - 2) SetRow(GetItemCount() - 1, ZcGePoint3d(0, 0, 0), std::string());
  EnsureVisible(row, FALSE);
  const CPoint centre = CellRect(row, column, true).CenterPoint();
  SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
}

BOOL UI_PtsList::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    const int rows = GetItemCount(), columns = ColumnCount();
    const int r = editRow, c = editColumn;
    // After Delete (or a press beside the rows) there is no current cell and
    // a move goes nowhere.
    const bool current = r >= 0 && r < rows && c >= 0 && c < columns;
    switch (msg->wParam) {
      case VK_TAB:
      case VK_RIGHT:
        if (current) c + 1 < columns ? MoveTo(r, c + 1) : MoveTo(r + 1, 1);
        break;
      case VK_RETURN:
      case VK_ESCAPE:
      case VK_DOWN:
        if (current) MoveTo(r + 1, c);
        break;
      case VK_LEFT:
        if (current && c > 0) {
          MoveTo(r, c - 1);
        } else if (current && r > 0) {
          MoveTo(r - 1, columns - 1);
        }
        break;
      case VK_UP:
        if (current && r > 0) MoveTo(r - 1, c);
        break;
      case VK_DELETE:
        // The new-row row stays: Delete on it removes nothing.
        if (current && r < rows - 1) {
          DeleteRow(r);
          editRow = -1;
          editColumn = -1;
        }
        break;
      default:
        break;
    }
  }
  // Tab never moves the focus out of the grid. Only key messages count, so
  // a press with Control held (whose flags are also 9) goes on.
  if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_CHAR) &&
      msg->wParam == VK_TAB)
    return TRUE;
  return UI_DataGrid::PreTranslateMessage(msg);
}
