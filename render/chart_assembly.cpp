#include "render/chart_assembly.h"

#include <set>
#include <string>
#include <vector>

#include "cad/entities.h"
#include "cad/symbol_tables.h"
#include "cad/text.h"
#include "cad/view.h"
#include "platform/window/resources.h"
#include "render/chart_layout.h"
#include "resources/resource.h"

namespace {

// Keeps the series boxes of `chart` for as long as it lives: nothing changes
// the series entities between drawing them and measuring the whole chart.
class KeptSeriesBoxes {
 public:
  explicit KeptSeriesBoxes(UIGraph& chart) : chart_(chart) { chart_.KeepSeriesBoxes(true); }
  ~KeptSeriesBoxes() { chart_.KeepSeriesBoxes(false); }
  KeptSeriesBoxes(const KeptSeriesBoxes&) = delete;
  KeptSeriesBoxes& operator=(const KeptSeriesBoxes&) = delete;

 private:
  UIGraph& chart_;
};

// The gap between the chart and its legend: one auxiliary X unit at the
// chart's X scale, as long as that is between half a text height and two;
// otherwise (a logarithmic chart, whose X unit is no length of its frame,
// a large scale or a tiny unit) one text height.
double LegendGap(const UIGraph& chart) {
  const double h = ChartTextSize(chart);
  const double gap = chart.auxUnitX * chart.scaleX;
  if (chart.logScale || !(gap >= h / 2 && gap <= 2 * h)) return h;
  return gap;
}

// The layers the chart names that the drawing lacks are made, so that its
// entities land where the user asked; a name the host refuses is said, and
// its entities stay on the layer the host gives them.
void EnsureChartLayers(const UIGraph& chart) {
  std::vector<std::string> names = {
      chart.axisLayerX,     chart.axisLayerY,     chart.axisLayerZ,
      chart.mainGridLayerX, chart.mainGridLayerY, chart.mainGridLayerZ,
      chart.auxGridLayerX,  chart.auxGridLayerY,  chart.auxGridLayerZ};
  for (int i = 0; i < chart.seriesLayers.GetSize(); ++i) names.push_back(chart.seriesLayers[i]);
  std::set<std::string> seen;
  for (const std::string& name : names) {
    if (name.empty() || !seen.insert(name).second) continue;
    const LayerEnsured ensured = EnsureLayer(name);
    if (ensured == LayerEnsured::kPresent) continue;
    PrintMessage(
        LoadResString(ensured == LayerEnsured::kMade ? IDS_LAYER_MADE : IDS_LAYER_REFUSED) + name);
  }
}

}  // namespace

bool DrawWholeChartAt(UIGraph& chart, const ZcGePoint3d& insertion) {
  chart.drawLegend = 1;
  EnsureChartLayers(chart);
  Box e;
  {
    const KeptSeriesBoxes kept(chart);
    chart.DrawAllSeries();
    if (!chart.CheckGridDensity()) {
      EraseEntities(chart.entityIds);
      return false;
    }
    chart.DrawChartFrame();
    chart.GetChartExtents(e);
  }
  const ZcGePoint3d lo = e.isEmpty() ? ZcGePoint3d::kOrigin : e.minPoint();
  const ZcGePoint3d hi = e.isEmpty() ? ZcGePoint3d::kOrigin : e.maxPoint();
  const ZcGeVector3d d = insertion - lo;
  MoveEntities(chart.entityIds, d);
  // The legend entities are in both lists: after the whole chart's move they
  // go on to the right of the chart, starting at half its height. Both moves
  // use the extents measured before the first.
  // A non-finite aux unit (from a profile) would carry the legend to
  // infinity; it then stays where it was drawn.
  const ZcGePoint3d legendShift(hi.x + LegendGap(chart), lo.y + (hi.y - lo.y) / 2, 0);
  if (legendShift.isFinite()) MoveEntities(chart.legendIds, legendShift - ZcGePoint3d::kOrigin);
  SetUcsOrigin(ZcGePoint3d::kOrigin + d);
  // The box from before the move, read in the new user system, frames the
  // moved chart.
  ZoomToExtents(e);
  Regenerate();
  return true;
}
