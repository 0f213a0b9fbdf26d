#include "ui/points_grid.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "render/chart_scales.h"
#include "ui/series_lines.h"

namespace {

constexpr int kDescriptionColumn = 4;
constexpr unsigned kDescriptionCaption = 7086;  // "Opis"

// "%.4f" in the C locale.
std::string Format4(double value) {
  char buffer[400];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  if (error != std::errc()) return std::string();
  return std::string(buffer, end);
}

// Whether a cell's text still shows the exact value a program gave it.
bool ShowsExactValue(double read, const GridCell* cell) {
  return cell != nullptr && std::isfinite(cell->value) &&
         std::fabs(read - cell->value) <= 5e-5 + std::fabs(cell->value) * 1e-15;
}

// The shortest text that reads back as `value`.
std::string ShortestText(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return Format4(value);
  return std::string(buffer, end);
}

// A coordinate cell's value: false when the text reads as a number that is
// not finite ("1e999", "inf", "nan"), so that no such point comes out.
bool ReadCoordinate(std::string_view text, const GridCell* cell, double* value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Only a text whose number part starts with a letter can be a word; the
  // letters are compared without regard to case (A to Z only).
  const char first = i < text.size() ? static_cast<char>(text[i] | 0x20) : '\0';
  if (i + 3 <= text.size() && first >= 'a' && first <= 'z') {
    char word[3];
    for (int k = 0; k < 3; ++k) {
      const char c = text[i + static_cast<size_t>(k)];
      word[k] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const std::string_view w(word, 3);
    if (w == "inf" || w == "nan") return false;
  }
  const double read = ParseLeadingNumber(text);
  if (!std::isfinite(read)) return false;
  *value = read;
  // The exact value given to the cell, when its text still shows that value.
  if (ShowsExactValue(read, cell)) *value = cell->value;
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
  AddDataRow(row, point, description, GetItemCount(), ColumnCount());
  PlaceInsertButton();
}

bool UI_PtsList::AddDataRow(int row, const ZcGePoint3d& point, const std::string& description,
                            int rows, int columns) {
  if (rows > 0) row = std::min(row, rows - 1);
  int at = -1;
  Row* record = AddRecordRow(row, "->", rows, columns, &at);
  if (record == nullptr) return false;
  const double values[3] = {point.x, point.y, point.z};
  for (int c = 1; c <= 3; ++c) SetItemText(at, c, Format4(values[c - 1]));
  SetItemText(at, kDescriptionColumn, description);
  if (record->count <= kDescriptionColumn) return true;
  record->At(kDescriptionColumn)->isText = 1;
  for (int c = 1; c <= 3; ++c) {
    GridCell& cell = *record->At(c);
    cell.isText = 1;
    cell.isNumeric = 1;
    cell.value = values[c - 1];
  }
  return true;
}

void UI_PtsList::LoadPoints(const PointList& points) {
  // Inserting at the top from the last point up leaves them in list order
  // and moves none of the rows already there.
  int rows = GetItemCount();
  const int columns = ColumnCount();
  const std::string none;
  for (int i = points.length() - 1; i >= 0; --i)
    rows += AddDataRow(0, points[i], none, rows, columns);
  PlaceInsertButton();
}

bool UI_PtsList::ReadPoint(int row, const Row* record, ZcGePoint3d* point) const {
  double v[3];
  for (int c = 1; c <= 3; ++c) {
    // A number's text is short: it is read into a buffer on the stack, and
    // only a text that fills the buffer is fetched whole.
    char buffer[64];
    const int n = GetItemText(row, c, buffer, sizeof buffer);
    std::string whole;
    std::string_view text(buffer, static_cast<size_t>(n));
    if (n == static_cast<int>(sizeof buffer) - 1) {
      whole = GetItemText(row, c);
      text = whole;
    }
    const GridCell* cell = record != nullptr ? record->At(c) : nullptr;
    if (text.empty() || !ReadCoordinate(text, cell, &v[c - 1])) return false;
  }
  *point = ZcGePoint3d(v[0], v[1], v[2]);
  return true;
}

PointList UI_PtsList::GetPoints() const {
  PointList out;
  const int rows = GetItemCount();
  out.reserve(rows);
  ZcGePoint3d point;
  for (int row = 0; row < rows; ++row) {
    if (ReadPoint(row, reinterpret_cast<const Row*>(GetItemData(row)), &point)) out.append(point);
  }
  return out;
}

void UI_PtsList::GetSeries(PointList& points, CStringArray& descriptions) const {
  points = PointList();
  const int rows = GetItemCount();
  points.reserve(rows);
  const int base = descriptions.GetSize();
  descriptions.SetSize(base + rows);
  int n = base;
  ZcGePoint3d point;
  for (int row = 0; row < rows; ++row) {
    // The new-row row gives no point but keeps its place at the end.
    const bool last = row == rows - 1;
    if (ReadPoint(row, reinterpret_cast<const Row*>(GetItemData(row)), &point)) {
      points.append(point);
    } else if (!last) {
      continue;
    }
    descriptions.ElementAt(n++) = GetItemText(row, kDescriptionColumn);
  }
  descriptions.SetSize(n);
}

void UI_PtsList::GetDescriptions(CStringArray& out) const {
  // Sized once, so that a long list is not copied as it grows.
  const int base = out.GetSize(), rows = GetItemCount();
  out.SetSize(base + rows);
  for (int row = 0; row < rows; ++row)
    out.ElementAt(base + row) = GetItemText(row, kDescriptionColumn);
}

void UI_PtsList::SetDescriptions(const CStringArray& list) {
  const int n = std::min(GetItemCount(), list.GetSize());
  for (int i = 0; i < n; ++i) SetItemText(i, kDescriptionColumn, list[i]);
}

void UI_PtsList::ClearRows() {
  DropEditor();
  ReleaseRows();
  editRow = 0;
  editColumn = 0;
  InsertRow(0, "->");
  PlaceInsertButton();
}

void UI_PtsList::ExportRows(const std::string& decimalSeparator, const std::string& columnSeparator,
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
    Row* record = RowOf(row);
    std::string line;
    for (int c = 1; c <= 3; ++c) {
      // A cell the user has not changed is written with its exact value, so
      // that the file reads back unchanged: its shown text when that reads
      // back as the value already, otherwise the shortest text that does.
      std::string text = GetItemText(row, c);
      const GridCell* cell = record != nullptr ? record->At(c) : nullptr;
      if (!text.empty()) {
        const double read = ParseLeadingNumber(text);
        if (ShowsExactValue(read, cell) && read != cell->value) text = ShortestText(cell->value);
      }
      line += Replaced(text, '.', decimalSeparator);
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
  int rows = GetItemCount();
  const int columns = ColumnCount();
  for (auto it = table.rows.rbegin(); it != table.rows.rend(); ++it)
    rows += AddDataRow(0, it->point, it->description, rows, columns);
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
