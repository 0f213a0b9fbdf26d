#include "dialogs/tabs_data_dlg.h"

#include <algorithm>

#include "cad/input.h"
#include "cad/text.h"
#include "cad/view.h"
#include "dialogs/grafon_dlg.h"
#include "dialogs/grafon_edit.h"
#include "dialogs/message_edit_dlg.h"
#include "model/uigraph.h"
#include "render/chart_record.h"
#include "render/grid_question.h"
#include "resources/resource.h"

namespace {
// The widest line of the log-scale tip, in pixels.
constexpr int kTipWidth = 300;
}  // namespace

IMPLEMENT_DYNAMIC(TabsData_dlg, CZdUiDialog)

BEGIN_MESSAGE_MAP(TabsData_dlg, CZdUiDialog)
ON_BN_CLICKED(IDC_TABS_DRAW_ALL, DrawWholeChart)
ON_BN_CLICKED(IDC_TABS_DRAW_SERIES, DrawCurrentSeries)
ON_BN_CLICKED(IDC_TABS_LOG_SCALE, ToggleLogScale)
END_MESSAGE_MAP()

TabsData_dlg::TabsData_dlg(CWnd* parent) : CZdUiDialog(IDD, parent) {}

TabsData_dlg::~TabsData_dlg() = default;

void TabsData_dlg::DoDataExchange(CDataExchange* dx) {
  CZdUiDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_TABS_SERIES, seriesTabs);
  DDX_Check(dx, IDC_TABS_LOG_SCALE, logScale);
}

BOOL TabsData_dlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
    msg->wParam = 0;
  }
  return CZdUiDialog::PreTranslateMessage(msg);
}

BOOL TabsData_dlg::OnInitDialog() {
  CZdUiDialog::OnInitDialog();
  seriesTabs.Initialize();
  SetDlgItemText(IDC_TABS_DRAW_ALL, LoadResString(IDS_DRAW_WHOLE_CHART));
  SetDlgItemText(IDC_TABS_DRAW_SERIES, LoadResString(IDS_DRAW_FUNCTION));
  SetDlgItemText(IDC_TABS_LOG_SCALE, LoadResString(IDS_LOG_SCALE));
  toolTip = std::make_unique<CToolTipCtrl>();
  if (toolTip->Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON)) {
    toolTip->AddTool(GetDlgItem(IDC_TABS_LOG_SCALE), LoadResString(IDS_LOG_SCALE_WARNING).c_str());
    // The warning's two lines show as two, wrapped inside the dialog.
    toolTip->SetMaxTipWidth(kTipWidth);
    toolTip->SendMessage(TTM_SETDELAYTIME, 10, 1);
    toolTip->Activate(TRUE);
    toolTip->ShowWindow(SW_SHOW);
  }
  return TRUE;
}

void TabsData_dlg::ToggleLogScale() {
  UpdateData(TRUE);
  // The object exists even when Create failed in OnInitDialog, so its window is tested as well as
  // the pointer.
  if (!toolTip || toolTip->GetSafeHwnd() == nullptr) return;
  if (logScale == 0) {
    toolTip->Activate(FALSE);
  } else {
    toolTip->Activate(TRUE);
    toolTip->ShowWindow(SW_SHOW);
  }
}

CWnd* TabsData_dlg::MainDialog() const {
  return GetParent() != nullptr ? GetParent()->GetParent() : nullptr;
}

void TabsData_dlg::DrawWholeChart() {
  if (busy) return;
  busy = true;
  // Cleared on every way out, an error raised while drawing included, so
  // that the button never stays dead.
  struct BusyGuard {
    bool& flag;
    ~BusyGuard() { flag = false; }
  } guard{busy};
  UpdateData(TRUE);
  UIGraph chart;
  CWnd* main = MainDialog();
  ZcDbObjectId edited;
  if (auto* dialog = dynamic_cast<Grafon_dlg*>(main)) {
    dialog->GatherModel(chart);
    edited = dialog->editedChart;
  }
  chart.logScale = logScale;
  // Nothing to draw: said, and neither a point asked for nor the drawing,
  // its user system or its view touched, as "-Grafon" does.
  const bool anyPoints = std::any_of(chart.seriesPoints.begin(), chart.seriesPoints.end(),
                                     [](const PointList& p) { return !p.isEmpty(); });
  if (!anyPoints) {
    PrintMessage(LoadResString(IDS_CLI_NO_DATA));
    return;
  }
  BeginEditorCommand();
  if (main != nullptr) main->ShowWindow(SW_HIDE);
  ZcGePoint3d insertion;
  if (!edited.isNull()) {
    ScopedGridUnitQuestion question(AskValueInMessageEditDlg);
    RedrawChartFromDialog(chart, edited);
  } else if (GetPointByPromptId(insertion, IDS_PROMPT_INSERTION_POINT) == RTNORM) {
    ScopedGridUnitQuestion question(AskValueInMessageEditDlg);
    DrawRecordedChartAt(chart, insertion);
  }
  if (main != nullptr) main->ShowWindow(SW_SHOW);
  UpdateData(FALSE);
  CompleteEditorCommand(TRUE);
}

void TabsData_dlg::DrawCurrentSeries() {
  UpdateData(TRUE);
  UIGraph chart;
  const int s = seriesTabs.current;
  TabData& page = seriesTabs.Page(s);
  chart.seriesLabels[0].RemoveAll();
  // The current series goes into slot 0 whichever tab it comes from, so the fresh chart draws it
  // as its first series.
  page.points.GetSeries(chart.seriesPoints[0], chart.seriesLabels[0]);
  chart.seriesColors[0] = page.GetColor();
  chart.seriesNames[0] = seriesTabs.GetTabCaption(s);
  chart.logScale = logScale;
  chart.DrawAllSeries();
  const EntityIdList drawn = chart.entityIds;
  if (!drawn.isEmpty()) {
    // The vector is the user origin in world coordinates: an origin at (100, 200, 0) shifts each
    // drawn entity by (100, 200, 0), which takes the series' own zero point there.
    MoveEntities(drawn, UcsToWcs(ZcGePoint3d::kOrigin) - ZcGePoint3d::kOrigin);
  }
  Regenerate();
}
