// The command "Powierzchnia": the signed area between a picked chart curve
// and the X axis of the current user coordinate system, between two picked
// points. The section is closed down to the axis, split at the axis, every
// piece hatched and labelled with its signed area, and the total labelled
// below. Areas above the axis count positive, below it negative.
#ifndef RIRUDIR_COMMANDS_AREA_H_
#define RIRUDIR_COMMANDS_AREA_H_

#include <vector>

#include "cad/types.h"
#include "resources/resource.h"

// The enclosed area of entity `id` and its geometric extents. Returns false
// and leaves the outputs untouched when the entity cannot be opened or does
// not answer the area or extents query.
bool ReadAreaAndExtents(const ZcDbObjectId& id, double& area, ZcGePoint3d& minPoint,
                        ZcGePoint3d& maxPoint);

// What a run of the command measured: the signed area of each piece in
// drawing units, from left to right, and their total; on a series
// of a recorded chart (render/chart_series.h) also the same in the chart's
// data units: the signed area of the series' data between the picked
// points (linear between the data points, a logarithmic X undone), split
// where the data cross y = 0.
struct AreaResult {
  bool measured = false;                         // false: cancelled, or nothing to measure
  bool cancelled = false;                        // a point prompt was not answered
  unsigned failure = IDS_AREA_NOTHING_MEASURED;  // why nothing was measured
  std::vector<double> areas;
  double total = 0;
  bool inData = false;
  std::vector<double> dataAreas;
  double dataTotal = 0;
};

// The command body: see the file comment. Besides the drawn labels, every
// area and the total are printed at the command line; on a chart each
// piece's label and the total get one more line, "Pole (dane): ...", and
// every text takes the chart's text height. Returns what was measured.
AreaResult MeasureAreaUnderChart();

// The registered command "Powierzchnia": MeasureAreaUnderChart.
void CommandPowierzchnia();

#endif  // RIRUDIR_COMMANDS_AREA_H_
