// A drawn chart's definition as a list of typed values, the contents of the
// chart's record in the drawing (render/chart_record.h keeps the records).
//
// The definition is everything the chart was drawn from: every setting of
// the model (all that a profile holds, the drawing scales and the text
// height, the axis names, the legend and logarithmic flags), the series
// (points, descriptions, names, colours, layers), the insertion point and
// the ids of the chart's entities. A record read from a drawing is outside
// input: decoding checks every code, count and value and refuses the whole
// record at the first fault, so that a damaged record never half-fills a
// model.
#ifndef RIRUDIR_MODEL_CHART_DEFINITION_H_
#define RIRUDIR_MODEL_CHART_DEFINITION_H_

#include <string>

#include "cad/types.h"
#include "model/uigraph.h"
#include "platform/host/xrecord.h"

// The first value of every chart record (group code 1).
inline constexpr char kChartRecordMarker[] = "RIRUDIR_GRAFON";

// Where and of what a chart was drawn.
struct ChartPlacement {
  ZcGePoint3d insertion;
  EntityIdList entities;
};

// Copies the whole definition part of `from` into `to`: CopyFrom, and the
// separators and axis names that CopyFrom leaves as they were.
void CopyDefinition(const UIGraph& from, UIGraph& to);

// The values of `chart`'s definition with `placement`. Non-finite reals and
// points are written as 0 (a record cannot hold them); the chart drawn from
// such values drew nothing for them either.
ZcDbTypedValueList EncodeChartDefinition(const UIGraph& chart, const ChartPlacement& placement);
// The same, taking the series' points over without a copy: `chart`'s point
// lists are left empty, its other fields as they were.
ZcDbTypedValueList EncodeChartDefinition(UIGraph&& chart, const ChartPlacement& placement);

// Fills `chart` (which should be fresh: every field the definition holds is
// set, the entity lists are not touched) and `placement` from `values`.
// True on success. False, with `error` saying where and what ("value 12:
// expected group 90, got 1"), for a list that is not a chart definition of
// this version or holds a value out of range; `chart` and `placement` are
// then unchanged.
bool DecodeChartDefinition(const ZcDbTypedValueList& values, UIGraph& chart,
                           ChartPlacement& placement, std::string& error);

#endif  // RIRUDIR_MODEL_CHART_DEFINITION_H_
