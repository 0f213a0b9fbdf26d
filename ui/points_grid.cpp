#include "ui/points_grid.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "render/chart_scales.h"
#include "ui/fixed4.h"
#include "ui/series_lines.h"

namespace {

constexpr int kDescriptionColumn = 4;
constexpr unsigned kDescriptionCaption = 7086;  // "Opis"

std::string Format4(double value) {
  std::string out;
  FormatFixed4(value, out);
  return out;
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

// Appends `text` to `out` with every `from` replaced by `to`.
void AppendReplaced(std::string& out, std::string_view text, char from, const std::string& to) {
  if (to.size() == 1 && to[0] == from) {
    out += text;
    return;
  }
  for (char c : text) {
    if (c == from) {
      out += to;
    } else {
      out += c;
    }
  }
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
  MarkUntouched();
}

void UI_PtsList::SetRow(int row, const ZcGePoint3d& point, const std::string& description) {
  class One : public DataRowSource {
   public:
    One(const ZcGePoint3d& point, const std::string& description)
        : point_(point), description_(description) {}
    void Data(int, ZcGePoint3d& point, std::string_view& description) override {
      point = point_;
      description = description_;
    }

   private:
    const ZcGePoint3d& point_;
    const std::string& description_;
  } one(point, description);
  AddDataRows(row, 1, one);
  PlaceInsertButton();
}

void UI_PtsList::AddDataRows(int row, int count, DataRowSource& source) {
  class Cells : public RowSource {
   public:
    explicit Cells(DataRowSource& source) : source_(source) {}
    void Fill(int i, CListCtrl::ItemTexts& texts, Row& record) override {
      ZcGePoint3d point;
      std::string_view description;
      source_.Data(i, point, description);
      const double values[3] = {point.x, point.y, point.z};
      Fixed4Buffer buffer;
      for (int c = 1; c <= 3; ++c) texts.Set(c, FormatFixed4(values[c - 1], buffer));
      // A cell takes a text as a C string, up to a zero byte, as SetItemText
      // does.
      texts.Set(kDescriptionColumn, description.substr(0, description.find('\0')));
      if (record.count <= kDescriptionColumn) return;
      record.At(kDescriptionColumn)->isText = 1;
      for (int c = 1; c <= 3; ++c) {
        GridCell& cell = *record.At(c);
        cell.isText = 1;
        cell.isNumeric = 1;
        cell.value = values[c - 1];
      }
      record.givenTexts = true;
    }

   private:
    DataRowSource& source_;
  };
  const int rows = GetItemCount();
  if (rows > 0) row = std::min(row, rows - 1);
  Cells cells(source);
  AddRecordRows(row, count, "->", cells);
}

void UI_PtsList::LoadPoints(const PointList& points) {
  LoadSeries(points, CStringArray());
}

void UI_PtsList::LoadSeries(const PointList& points, const CStringArray& descriptions) {
  // The new rows go in front in one step, so that the rows already there
  // move once, not once per point.
  class Points : public DataRowSource {
   public:
    Points(const PointList& points, const CStringArray& descriptions)
        : points_(points), descriptions_(descriptions) {}
    void Data(int i, ZcGePoint3d& point, std::string_view& description) override {
      point = points_[i];
      if (i < descriptions_.GetSize()) description = descriptions_[i];
    }

   private:
    const PointList& points_;
    const CStringArray& descriptions_;
  } source(points, descriptions);
  const int n = points.length();
  const bool untouched = Untouched();
  AddDataRows(0, n, source);
  // The rows that were there take the descriptions after the points'.
  const int last = std::min(GetItemCount(), descriptions.GetSize());
  for (int i = n; i < last; ++i) SetItemText(i, kDescriptionColumn, descriptions[i]);
  if (untouched) MarkUntouched();
  PlaceInsertButton();
}

bool UI_PtsList::ReadPoint(int row, const Row* record, bool untouched, ZcGePoint3d* point) const {
  double v[3];
  if (untouched && record != nullptr && record->givenTexts) {
    // Each text is the "%.4f" of its cell's value, which reads back as a
    // number within the tolerance of ShowsExactValue for every finite
    // value, and as no number for an infinite or NaN one.
    for (int c = 1; c <= 3; ++c) {
      v[c - 1] = record->At(c)->value;
      if (!std::isfinite(v[c - 1])) return false;
    }
    *point = ZcGePoint3d(v[0], v[1], v[2]);
    return true;
  }
  for (int c = 1; c <= 3; ++c) {
    const std::string_view text = GetItemTextView(row, c);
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
  const bool untouched = Untouched();
  for (int row = 0; row < rows; ++row) {
    if (ReadPoint(row, reinterpret_cast<const Row*>(GetItemData(row)), untouched, &point))
      out.append(point);
  }
  return out;
}

void UI_PtsList::GetSeries(PointList& points, CStringArray& descriptions) const {
  // Emptied in place, so that a list gathered into again keeps its room.
  points.removeAll();
  const int rows = GetItemCount();
  points.reserve(rows);
  const int base = descriptions.GetSize();
  descriptions.SetSize(base + rows);
  int n = base;
  ZcGePoint3d point;
  const bool untouched = Untouched();
  for (int row = 0; row < rows; ++row) {
    // The new-row row gives no point but keeps its place at the end.
    const bool last = row == rows - 1;
    if (ReadPoint(row, reinterpret_cast<const Row*>(GetItemData(row)), untouched, &point)) {
      points.append(point);
    } else if (!last) {
      continue;
    }
    descriptions.ElementAt(n++).assign(GetItemTextView(row, kDescriptionColumn));
  }
  descriptions.SetSize(n);
}

void UI_PtsList::GetDescriptions(CStringArray& out) const {
  // Sized once, so that a long list is not copied as it grows.
  const int base = out.GetSize(), rows = GetItemCount();
  out.SetSize(base + rows);
  for (int row = 0; row < rows; ++row)
    out.ElementAt(base + row).assign(GetItemTextView(row, kDescriptionColumn));
}

void UI_PtsList::SetDescriptions(const CStringArray& list) {
  const int n = std::min(GetItemCount(), list.GetSize());
  const bool untouched = Untouched();
  for (int i = 0; i < n; ++i) SetItemText(i, kDescriptionColumn, list[i]);
  if (untouched) MarkUntouched();
}

void UI_PtsList::ClearRows() {
  DropEditor();
  ReleaseRows();
  editRow = 0;
  editColumn = 0;
  InsertRow(0, "->");
  PlaceInsertButton();
  MarkUntouched();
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
      std::string_view text = GetItemTextView(row, c);
      std::string exact;
      const GridCell* cell = record != nullptr ? record->At(c) : nullptr;
      if (!text.empty()) {
        const double read = ParseLeadingNumber(text);
        if (ShowsExactValue(read, cell) && read != cell->value) {
          exact = ShortestText(cell->value);
          text = exact;
        }
      }
      AppendReplaced(line, text, '.', decimalSeparator);
      line += separator;
    }
    line += GetItemTextView(row, kDescriptionColumn);
    lines.push_back(std::move(line));
  }
}

void UI_PtsList::ImportRows(const std::vector<std::string>& lines,
                            const std::string& columnSeparator,
                            const std::string& decimalSeparator) {
  if (lines.empty()) return;
  const std::string separator = ColumnSeparatorText(columnSeparator);
  // The file's reader parses each line once, as the list asks for its row:
  // no table of the rows is built in between.
  class Rows : public DataRowSource, public SeriesRowSink {
   public:
    Rows(const std::vector<std::string>& lines, const std::string& separator,
         const std::string& decimalSeparator)
        : lines_(lines), parser_(separator, decimalSeparator, *this) {}
    void Captions(CStringArray captions) override { captions_ = std::move(captions); }
    void Row(const ZcGePoint3d& point, std::string_view description) override {
      point_ = point;
      description_.assign(description);
      got_ = true;
    }
    void Data(int, ZcGePoint3d& point, std::string_view& description) override {
      got_ = false;
      while (!got_ && next_ < lines_.size()) parser_.Add(lines_[next_++]);
      point = point_;
      description = description_;
    }
    // Line 1: the captions, column 0's empty.
    CStringArray Header() {
      parser_.Add(lines_[next_++]);
      CStringArray captions;
      captions.Add(std::string());
      captions.Append(captions_);
      return captions;
    }

   private:
    const std::vector<std::string>& lines_;
    SeriesLineParser parser_;
    size_t next_ = 0;
    CStringArray captions_;
    ZcGePoint3d point_;
    std::string description_;
    bool got_ = false;
  } rows(lines, separator, decimalSeparator);
  SetColumnCaptions(rows.Header());
  // The accepted lines take rows 0, 1, 2, ... in file order, in front of
  // the rows already there, in one step.
  AddDataRows(0, static_cast<int>(CountSeriesRows(lines, separator, decimalSeparator)), rows);
  PlaceInsertButton();
}

void UI_PtsList::ImportTable(const SeriesTable& table) {
  CStringArray captions;
  captions.Add(std::string());
  captions.Append(table.captions);
  SetColumnCaptions(captions);
  class Rows : public DataRowSource {
   public:
    explicit Rows(const std::vector<SeriesRow>& rows) : rows_(rows) {}
    void Data(int i, ZcGePoint3d& point, std::string_view& description) override {
      const SeriesRow& row = rows_[static_cast<size_t>(i)];
      point = row.point;
      description = row.description;
    }

   private:
    const std::vector<SeriesRow>& rows_;
  } rows(table.rows);
  AddDataRows(0, static_cast<int>(table.rows.size()), rows);
  PlaceInsertButton();
}

void UI_PtsList::DeleteRow(int row) {
  if (row < 0 || row >= GetItemCount() - 1) return;
  UI_DataGrid::DeleteRow(row);
}

void UI_PtsList::InsertButtonPressed() {
  SetRow(GetItemCount() - 1, ZcGePoint3d(0, 0, 0), std::string());
  // The new row and the button below it stay in view for the next press.
  EnsureVisible(GetItemCount() - 1, FALSE);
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
