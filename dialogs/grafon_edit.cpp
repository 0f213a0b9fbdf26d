/*
 * Leads from a picked entity to its chart's record, from the record to a chart model, and from an
 * edited model to a redraw in the old place. The dialog command edits a copy of the definition and
 * leaves the record's id with the dialog, for its redraw button. Callers get only a null id or
 * false, since the messages are printed here.
 */
#include "dialogs/grafon_edit.h"

#include <string>

#include "cad/text.h"
#include "dialogs/grafon_dlg.h"
#include "platform/host/zcad.h"
#include "platform/window/resources.h"
#include "render/chart_record.h"
#include "resources/resource.h"

ZcDbObjectId PickChartRecord() {
  const std::string prompt = LoadResString(IDS_EDIT_PICK_CHART);
  for (;;) {
    ads_name name = {0, 0};
    ads_point picked = {0.0, 0.0, 0.0};
    const int status = zcedEntSel(prompt.c_str(), name, picked);
    // A pick on empty space asks again; Enter and Escape end the command.
    if (status == RTERROR) continue;
    if (status != RTNORM) return ZcDbObjectId();
    ZcDbObjectId entity;
    if (zcdbGetObjectId(entity, name) != Zcad::eOk) return ZcDbObjectId();
    const ZcDbObjectId record = FindChartRecord(entity);
    if (record.isNull()) PrintMessage(LoadResString(IDS_EDIT_NOT_A_CHART));
    return record;
  }
}

bool LoadChartDefinition(const ZcDbObjectId& record, UIGraph& chart) {
  ChartPlacement placement;
  std::string error;
  if (ReadChartRecord(record, chart, placement, error)) return true;
  PrintMessage(LoadResString(IDS_EDIT_RECORD_DAMAGED) + error);
  return false;
}

bool RedrawEditedChart(UIGraph& chart, const ZcDbObjectId& record) {
  std::string error;
  if (RedrawRecordedChart(chart, record, error)) {
    PrintMessage(LoadResString(IDS_EDIT_REDRAWN));
    return true;
  }
  // An empty text marks the user's own refusal, which needs no message.
  if (!error.empty()) PrintMessage(LoadResString(IDS_EDIT_RECORD_DAMAGED) + error);
  return false;
}

bool RedrawChartFromDialog(UIGraph& chart, const ZcDbObjectId& record) {
  UIGraph definition;
  // Read again at each click, so a record damaged while the dialog was open stops the redraw.
  if (!LoadChartDefinition(record, definition)) return false;
  chart.axisNames = definition.axisNames;
  chart.columnSeparator = definition.columnSeparator;
  chart.decimalSeparator = definition.decimalSeparator;
  return RedrawEditedChart(chart, record);
}

void CommandGrafonEdytuj() {
  const ZcDbObjectId record = PickChartRecord();
  if (record.isNull()) return;
  UIGraph definition;
  if (!LoadChartDefinition(record, definition)) return;
  Grafon_dlg dialog(nullptr);
  // Must precede DoModal, which hands the model to the pages as the dialog opens.
  CopyDefinition(definition, dialog.model);
  dialog.editedChart = record;
  // The result is unused: closing gathers into dialog.model, which ends with this function.
  dialog.DoModal();
}
