// Editing a drawn chart: "GrafonEdytuj" asks for any entity of a chart drawn
// with its definition kept in the drawing (render/chart_record.h), opens the
// chart dialog filled with that definition, and the dialog's whole-chart
// button then redraws the chart in its place. The persistent model is
// neither read nor changed: the chart's own definition is what is edited.
#ifndef RIRUDIR_DIALOGS_GRAFON_EDIT_H_
#define RIRUDIR_DIALOGS_GRAFON_EDIT_H_

#include "model/uigraph.h"

// "GrafonEdytuj": the pick, then the chart dialog on the chart's definition.
// A pick on an entity of no chart, or on a chart whose record is damaged,
// says so and opens nothing.
void CommandGrafonEdytuj();

// Asks for an entity of a chart (again after a pick on empty space) and
// returns its chart's record. A null id when the user cancelled or the
// entity belongs to no chart (which is then said at the command line).
ZcDbObjectId PickChartRecord();

// Reads the definition of `record` into the fresh model `chart`; false,
// with the reason printed at the command line, for a damaged record.
bool LoadChartDefinition(const ZcDbObjectId& record, UIGraph& chart);

// Redraws the chart of `record` from the working model `chart` in its place
// (RedrawRecordedChart); a failure other than a refused density check is
// printed. True when the chart was redrawn.
bool RedrawEditedChart(UIGraph& chart, const ZcDbObjectId& record);

// The whole-chart button of a dialog that edits `record`: RedrawEditedChart
// of the model gathered from the dialog, which first takes from the record
// what the dialog does not hold (the axis names and the data-file
// separators), so that an edit keeps them.
bool RedrawChartFromDialog(UIGraph& chart, const ZcDbObjectId& record);

#endif  // RIRUDIR_DIALOGS_GRAFON_EDIT_H_
