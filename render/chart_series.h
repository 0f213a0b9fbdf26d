// A drawn chart's series found from its polyline in the drawing, and the
// way back from drawing coordinates to the series' data: the chart's scale,
// its place in the drawing and a logarithmic X undone.
//
// The polyline is matched against the series of the chart's record (render/
// chart_record.h): its vertices must be the series' drawn points, in order,
// at one scale per axis and one offset. Scale and offset are read off the
// polyline itself, so an Auto scale, a chart moved or scaled as a whole in
// the drawing, and the user coordinate system at any place all map back.
#ifndef RIRUDIR_RENDER_CHART_SERIES_H_
#define RIRUDIR_RENDER_CHART_SERIES_H_

#include <memory>
#include <string>
#include <vector>

#include "cad/types.h"
#include "model/uigraph.h"

struct ChartSeriesMatch {
  std::unique_ptr<UIGraph> chart;  // the chart's definition
  ZcDbObjectId record;             // its record (render/chart_record.h)
  int series = -1;                 // the index of the matched series
  // The series' points as drawn (finite, x = 0 left out on a logarithmic
  // chart), in data units, and the polyline's vertices (world coordinates)
  // they became, one for one.
  PointList data;
  PointList drawn;
  CStringArray labels;  // the descriptions of `data`, one each (may be empty)
  double scale[3] = {1, 1, 1};
  ZcGeVector3d offset;  // drawn = transformed data * scale + offset
  // The logarithmic transform of the series (render/chart_scales.h): X
  // drawn = log10 x - shift for x > 0, shift - log10 |x| for x < 0.
  bool log = false;
  double shift = 0;
  bool mixed = false;     // data on both sides of x = 0
  bool negative = false;  // all data below x = 0

  // The data point at a drawn position, linear between the transformed
  // points in X (a decade fraction on a logarithmic chart).
  ZcGePoint3d ToData(const ZcGePoint3d& drawnPoint) const;
  // The data x of a transformed X (the inverse of the logarithm).
  double DataX(double transformed) const;
};

// The series of a recorded chart that the 3D polyline `id` draws; null when
// `id` is no such polyline, belongs to no chart, its record does not read or
// none of its series matches (then it is an ordinary curve).
std::unique_ptr<ChartSeriesMatch> FindChartSeries(const ZcDbObjectId& id);

#endif  // RIRUDIR_RENDER_CHART_SERIES_H_
