// Charts that stay editable: each whole chart drawn through DrawRecordedChartAt
// gets a record of its definition (model/chart_definition.h) in the drawing's
// dictionary "RIRUDIR_GRAFON" under the named objects dictionary, one record
// per chart, and every entity of the chart is linked back to its record by a
// persistent reactor. The edit commands find a chart's record from any of its
// entities, read the definition and redraw the chart in its place.
//
// A chart's entities are the entities of model space linked to its record;
// the ids listed in the record are what was drawn, kept for readers of the
// drawing. Entities the user erased are simply no longer there. Charts drawn
// without a record are ordinary entities and stay so.
#ifndef RIRUDIR_RENDER_CHART_RECORD_H_
#define RIRUDIR_RENDER_CHART_RECORD_H_

#include <string>

#include "model/chart_definition.h"
#include "model/uigraph.h"

// The dictionary of chart records under the named objects dictionary.
inline constexpr char kChartDictionaryName[] = "RIRUDIR_GRAFON";

// What DrawRecordedChartAt leaves of the model's series: kKept leaves them
// as they were; kGivenToRecord hands the series' points over to the record
// without a copy, leaving the model's point lists empty (for a caller that
// is done with the model).
enum class ChartSeries { kKept, kGivenToRecord };

// Draws the working model `chart` at `insertion` as DrawWholeChartAt does
// and, when the chart was drawn, records its definition: the settings as
// they were asked for (Auto scales stay Auto, so an edit works them out
// anew), with the grid units the density check accepted. Returns
// DrawWholeChartAt's result; a chart whose record could not be made is still
// drawn, as an ordinary chart.
bool DrawRecordedChartAt(UIGraph& chart, const ZcGePoint3d& insertion,
                         ChartSeries series = ChartSeries::kKept);

// The record of the chart `entity` belongs to, or a null id when it belongs
// to none (an erased record counts as none).
ZcDbObjectId FindChartRecord(const ZcDbObjectId& entity);

// Reads the definition of `record` into `chart` (a fresh model) and
// `placement`. False, with `error` saying why, when the record does not open
// or does not hold a chart definition; `chart` is then unchanged.
bool ReadChartRecord(const ZcDbObjectId& record, UIGraph& chart, ChartPlacement& placement,
                     std::string& error);

// The entities of model space linked to `record`, in drawing order.
EntityIdList ChartEntities(const ZcDbObjectId& record);

// Replaces the chart of `record` by the working model `chart` drawn at the
// record's insertion point, in one step: the new chart is drawn first; only
// when it was drawn are what is left of the old chart's entities erased and
// the record rewritten with the new definition and entities. When the
// density check is refused, or the record cannot be read or rewritten (then
// `error` says why and the new chart is erased again), the drawing keeps the
// old chart as it was and the result is false.
bool RedrawRecordedChart(UIGraph& chart, const ZcDbObjectId& record, std::string& error);

#endif  // RIRUDIR_RENDER_CHART_RECORD_H_
