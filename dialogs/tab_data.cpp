#include "dialogs/tab_data.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "cad/input.h"
#include "cad/text.h"
#include "dialogs/grafon_serie.h"
#include "dialogs/series_file.h"
#include "platform/host/zcad.h"
#include "render/chart_series.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(TabData, CZdUiDialog)

BEGIN_MESSAGE_MAP(TabData, CZdUiDialog)
ON_BN_CLICKED(IDC_TABDATA_LOAD_FILE, LoadFromFile)
ON_BN_CLICKED(IDC_TABDATA_CLEAR, ClearData)
ON_BN_CLICKED(IDC_TABDATA_DELETE_ROWS, DeleteSelectedRows)
ON_BN_CLICKED(IDC_TABDATA_RANDOM, FillRandomPoints)
ON_BN_CLICKED(IDC_TABDATA_SAVE_FILE, SaveToFile)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_TABDATA_POINTS, OnPointsItemChanged)
ON_BN_CLICKED(IDC_TABDATA_FROM_DRAWING, LoadFromDrawing)
END_MESSAGE_MAP()

namespace {

// A label and its pattern parted by a bar; the double bar ends the list, as the common file dialog
// filter format needs.
constexpr char kDataFileFilter[] = "Dane (*.csv)|*.csv||";
constexpr char kDataFileExtension[] = "csv";

// The control texts that come from the string table.
struct ControlText {
  int id;
  unsigned text;
};
// OnInitDialog walks this table, so a control added here gets its text without further code.
constexpr ControlText kControlTexts[] = {
    {IDC_TABDATA_POINTS_GROUP, IDS_POINT_COORDINATES},
    {IDC_TABDATA_RANDOM, IDS_RANDOM_POINTS},
    {IDC_TABDATA_FILE_GROUP, IDS_FILE_OPERATIONS},
    {IDC_TABDATA_COLUMN_SEPARATOR_LABEL, IDS_COLUMN_SEPARATOR},
    {IDC_TABDATA_DECIMAL_SEPARATOR_LABEL, IDS_DECIMAL_SEPARATOR},
    {IDC_TABDATA_LOAD_FILE, IDS_LOAD_DATA_FILE},
    {IDC_TABDATA_SAVE_FILE, IDS_SAVE_DATA_FILE},
    {IDC_TABDATA_DELETE_GROUP, IDS_DELETING_DATA},
    {IDC_TABDATA_DELETE_ROWS, IDS_DELETE_ROW},
    {IDC_TABDATA_CLEAR, IDS_CLEAR_DATA},
    {IDC_TABDATA_FROM_DRAWING, IDS_LOAD_FROM_DRAWING},
};

// The path is joined directly behind the string-table text, so any separator between them has to
// be part of that text.
void ShowFileMessage(unsigned textId, const std::string& path) {
  AfxMessageBox(LoadResString(textId) + path, MB_OK | MB_ICONEXCLAMATION);
}

// The points of a picked curve, as the series page takes them over.
PointList CurvePoints(const ZcDbEntity* entity) {
  PointList points;
  if (const ZcDbPolyline* polyline = ZcDbPolyline::cast(entity)) {
    for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
      ZcGePoint3d vertex;
      // A vertex that cannot be read is left out, so the list may be shorter than numVerts().
      if (polyline->getPointAt(i, vertex) == Zcad::eOk) points.append(WcsToUcs(vertex));
    }
  } else if (const ZcDbLine* line = ZcDbLine::cast(entity)) {
    points.append(line->startPoint());
    points.append(line->endPoint());
  } else if (const ZcDb3dPolyline* polyline3d = ZcDb3dPolyline::cast(entity)) {
    // The iterator belongs to the caller, hence the unique_ptr; the loop also copes with a null
    // iterator.
    std::unique_ptr<ZcDbObjectIterator> vertices(polyline3d->vertexIterator());
    for (; vertices != nullptr && !vertices->done(); vertices->step()) {
      ZcDbEntity* vertex = nullptr;
      // Nothing was opened on failure, so skipping the vertex leaves no close() owing.
      if (zcdbOpenZcDbEntity(vertex, vertices->objectId(), ZcDb::kForRead) != Zcad::eOk) continue;
      if (const auto* v = ZcDb3dPolylineVertex::cast(vertex)) {
        points.append(WcsToUcs(v->position()));
      }
      // Each vertex opened above is closed here, whether or not the cast succeeded; one left open
      // would block later write access to it.
      vertex->close();
    }
  }
  return points;
}

}  // namespace

TabData::TabData() : CZdUiDialog(IDD, nullptr) {}

TabData::~TabData() = default;

int TabData::GetColor() const {
  return colorButton.colour;
}

void TabData::SetColor(int color) {
  colorButton.colour = color;
  // The colour may be set before the page has a window; there is nothing to repaint then, and the
  // button paints the stored colour later.
  if (colorButton.GetSafeHwnd() != nullptr) colorButton.Invalidate();
}

std::string TabData::GetLayer() const {
  return layerCombo.GetWindowText();
}

void TabData::SelectLayer(const std::string& layer) {
  if (layer.empty()) {
    // Index -1 removes the selection, which makes GetLayer return an empty text.
    layerCombo.SetCurSel(-1);
    return;
  }
  int index = layerCombo.FindStringExact(-1, layer.c_str());
  // The search starts behind entry 0 and reaches that entry last: with the entries "A1" and "A2",
  // the name "A" selects "A2".
  if (index == CB_ERR) index = layerCombo.FindString(0, layer.c_str());
  if (index != CB_ERR) layerCombo.SetCurSel(index);
}

std::string TabData::ColumnSeparator() const {
  // The combo shows names such as "[TAB]"; the conversion yields the characters that the file
  // functions work with.
  return ColumnSeparatorText(columnSeparatorCombo.GetWindowText());
}

std::string TabData::DecimalSeparator() const {
  return decimalSeparatorCombo.GetWindowText();
}

void TabData::DoDataExchange(CDataExchange* dx) {
  CZdUiDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_TABDATA_COLUMN_SEPARATOR, columnSeparatorCombo);
  DDX_Control(dx, IDC_TABDATA_DECIMAL_SEPARATOR, decimalSeparatorCombo);
  DDX_Control(dx, IDC_TABDATA_POINTS, points);
  DDX_Control(dx, IDC_TABDATA_FROM_DRAWING, loadFromDrawingButton);
  DDX_Control(dx, IDC_TABDATA_COLOR, colorButton);
  DDX_Control(dx, IDC_TABDATA_LAYER, layerCombo);
}

BOOL TabData::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
    // The key code is zeroed instead of the message being swallowed: the base class still sees a
    // key-down, but one that it can no longer take for OK or Cancel.
    msg->wParam = 0;
  }
  return CZdUiDialog::PreTranslateMessage(msg);
}

BOOL TabData::OnInitDialog() {
  // The base call comes first because it runs the data exchange that attaches the combo members;
  // AddString needs their windows.
  CZdUiDialog::OnInitDialog();
  for (const ControlText& c : kControlTexts) SetDlgItemText(c.id, LoadResString(c.text));
  for (const char* separator : {";", "[SPACE]", "[TAB]"}) columnSeparatorCombo.AddString(separator);
  // Entry 0 of both combos is the default, so an untouched page uses a semicolon between columns
  // and a comma in numbers.
  columnSeparatorCombo.SetCurSel(0);
  for (const char* separator : {",", "."}) decimalSeparatorCombo.AddString(separator);
  decimalSeparatorCombo.SetCurSel(0);
  return TRUE;
}

void TabData::OnPointsItemChanged(NMHDR* notify, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notify);
  // One row change can send several notifications. Only a state change whose new state has the
  // selected bit counts; a deselection lacks that bit and is passed over.
  if ((change->uChanged & LVIF_STATE) != 0 && (change->uNewState & LVIS_SELECTED) != 0) {
    UpdateData(FALSE);
  }
  *result = 0;
}

void TabData::ClearData() {
  points.ClearRows();
}

void TabData::DeleteSelectedRows() {
  // The search restarts from the top after each removal because the later rows move up. With rows
  // 0, 2 and 4 selected, removing row 0 puts the old row 2 at 1, and removing that puts the old
  // row 4 at 2.
  for (POSITION at = points.GetFirstSelectedItemPosition(); at != nullptr;
       at = points.GetFirstSelectedItemPosition()) {
    const int before = points.GetItemCount();
    points.DeleteRow(points.GetNextSelectedItem(at));
    // A row the grid keeps (its new-row row) stays selected: stop rather
    // than ask again for ever.
    if (points.GetItemCount() >= before) break;
  }
}

void TabData::FillRandomPoints() {
  ClearData();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  char description[32];
  for (int x = -20; x <= 100; x += 5) {
    // The remainder runs from 0 to 99, which gives whole numbers from -50 to 49.
    const double y = std::rand() % 100 - 50;
    // Emptied on each pass; otherwise the text written for x = -15 would also go to the row of x =
    // -10.
    description[0] = '\0';
    if (x % 3 == 0) std::snprintf(description, sizeof description, "Przykład %d", x);
    // The last row is the empty new-row row that ClearData leaves. Each pass writes into it, and
    // the grid ends with a fresh one behind the 25 points.
    points.SetRow(points.GetItemCount() - 1, ZcGePoint3d(x, y, 0.8 * x), description);
  }
}

void TabData::LoadFromDrawing() {
  // The main dialog is the fourth parent up: series tab control, data
  // page, main tab control, main dialog.
  CWnd* mainDialog = this;
  for (int up = 0; up < 4 && mainDialog != nullptr; ++up) mainDialog = mainDialog->GetParent();
  BeginEditorCommand();
  if (mainDialog != nullptr) mainDialog->ShowWindow(SW_HIDE);
  ZcDbEntity* entity = nullptr;
  ZcGePoint3d pick;
  const bool picked = SelectEntity(entity, pick, ZcDb::kForRead);
  if (mainDialog != nullptr) mainDialog->ShowWindow(SW_SHOWNORMAL);
  CompleteEditorCommand(TRUE);
  if (!picked) return;
  const ZcDbObjectId id = entity->objectId();
  const PointList curve = CurvePoints(entity);
  entity->close();
  points.ClearRows();
  // A series of a chart in the drawing gives back its data, with their
  // descriptions, rather than the drawn coordinates.
  if (const std::unique_ptr<ChartSeriesMatch> series = FindChartSeries(id)) {
    points.LoadSeries(series->data, series->labels);
    return;
  }
  points.LoadPoints(curve);
}

void TabData::SaveToFile() {
  UpdateData(TRUE);
  const std::string title = LoadResString(IDS_SAVE_DATA_TITLE);
  const std::string columns = ColumnSeparator();
  const std::string decimal = DecimalSeparator();
  std::string path;
  if (!PromptFileName(kDataFileExtension, title, false, kDataFileFilter, path)) return;
  std::vector<std::string> lines;
  points.ExportRows(decimal, columns, lines);
  if (!WriteLines(lines, path, fileInCodePage_)) ShowFileMessage(IDS_DATA_FILE_CANNOT_WRITE, path);
}

void TabData::LoadFromFile() {
  const std::string columns = ColumnSeparator();
  const std::string decimal = DecimalSeparator();
  const std::string title = LoadResString(IDS_LOAD_DATA_TITLE);
  points.ClearRows();
  std::string path;
  if (!PromptFileName(kDataFileExtension, title, true, kDataFileFilter, path)) return;
  // The file's lines go to the grid as ImportRows takes them, read by the
  // reader the "-Grafon" command uses, without a list of the lines between.
  class Table : public SeriesTableSink {
   public:
    void Captions(CStringArray captions) override {
      header = true;
      SeriesTableSink::Captions(std::move(captions));
    }
    bool header = false;  // the file has a first line
  } table;
  SeriesReadReport report;
  if (!ReadSeriesRows(path, columns, decimal, table, false, &report)) {
    ShowFileMessage(IDS_DATA_FILE_CANNOT_READ, path + "\n(" + report.problem + ")");
    return;
  }
  if (report.outOfRangeRows > 0) PrintMessage(OutOfRangeMessage(report));
  fileInCodePage_ = report.codePage;
  if (table.header) points.ImportTable(table.table);
  if (table.table.rows.empty()) {
    PrintMessage(NoRowsMessage(table.table.captions, columns));
    return;
  }
  // A series still under its first name takes the file's, as "-Grafon"
  // names its series.
  if (auto* tabs = dynamic_cast<Grafon_Serie*>(GetParent())) {
    for (int i = 0; i < tabs->count; ++i) {
      if (&tabs->Page(i) == this && tabs->GetTabCaption(i) == std::to_string(i))
        tabs->SetTabCaption(i, SeriesNameOfFile(path));
    }
  }
}
