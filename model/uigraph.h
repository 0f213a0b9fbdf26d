// UIGraph: the in-memory description of one chart.
//
// A model holds the chart settings (axes, names, grids, units, layers,
// colours, linetypes, label precision), the data of its series and the
// entity lists of the last drawing made from it. The plug-in keeps one for
// as long as it is loaded, the chart dialog works on its own copy, and each
// drawing request draws a fresh one. Serialize writes and reads the settings
// part as a profile file; its byte layout is fixed so that profiles move
// between installations unchanged.
#ifndef RIRUDIR_MODEL_UIGRAPH_H_
#define RIRUDIR_MODEL_UIGRAPH_H_

#include <cstdint>
#include <string>
#include <vector>

#include "cad/types.h"
#include "platform/host/geometry.h"
#include "platform/window/afx_core.h"

class UIGraph : public CObject {
  DECLARE_SERIAL(UIGraph)

 public:
  // A model with every default: three empty series named "0", "1", "2" with
  // colour 1 and no layer, axis names "X", "Y", "Z", main units 10 and
  // auxiliary units 2, main grids on and auxiliary grids off.
  UIGraph();
  ~UIGraph() override;
  UIGraph(const UIGraph&) = delete;
  UIGraph& operator=(const UIGraph&) = delete;

  // Takes over everything of `other` except the two separators, the axis
  // names and the three entity lists, which keep their values here. The
  // drawing scales, the text height, the Auto switches of the units and
  // precisions and the axis titles are taken over too. Points
  // and labels are copied: later changes to `other` do not reach this model.
  // REQUIRES: both models have the same seriesCount.
  void CopyFrom(const UIGraph& other);

  // Storing: writes the profile fields. Loading: reads them into this model
  // field by field, raising CArchiveException(endOfFile) when the data ends
  // early; the fields read before the failure are then already changed, so
  // callers read into a fresh model and drop it on failure. The ninth layer
  // string of the file is the Z auxiliary grid layer again; reading leaves
  // mainGridLayerZ as it was. After the fixed layout comes the optional tail
  // of the drawing scales and the text height and of the automatic layout
  // (model/profile_file.h): written only where a value differs from its
  // default, and read when present; a
  // tail that is cut, oversized or unknown is reported and ignored.
  void Serialize(CArchive& ar) override;

  // Drawing (defined in render/)
  // The drawing members are declared in this block, up to its end mark.
  // Every created entity's id is appended to entityIds in creation order.
  // Positions, units and boxes are computed in data units and drawn at the
  // model's drawing scales (render/chart_layout.h); texts take the chart's
  // text height when it is set. Auto scales are worked out, printed and
  // fixed in this model by the first drawing member that needs them.

  // Draws series 0, 1 and 2 with their legend rows (one row per text height).
  void DrawAllSeries();
  // Draws one series: a 3D polyline through its points (X in decades when
  // logScale is on), its non-empty point labels (only when there are at least
  // as many labels as points), and, when drawLegend is on, a legend line and
  // text at y = -2 * row. Points with a non-finite coordinate are left out
  // together with their labels. An empty series draws nothing.
  void DrawSeries(const PointList& points, const CStringArray& labels, const std::string& name,
                  double row, int color, const std::string& layer);
  // The union of the extents of seriesIds (the series box) and of entityIds.
  void GetSeriesExtents(Box& box) const;
  void GetChartExtents(Box& box) const;
  // While on, DrawSeries keeps the box of each series it draws (its polyline
  // and labels, measured as they are made), and the two extents queries
  // take those boxes for the seriesIds they cover instead of measuring every
  // entity again; the result is the same as measuring. For the assembly of
  // a whole chart, which changes no series entity once it is drawn: the
  // caller turns it on before the series are drawn and off at the end.
  // Turning it on or off forgets the kept boxes.
  void KeepSeriesBoxes(bool on);

  // Asks for coarser units, through the grid unit question (render/
  // grid_question.h), wherever a grid that is on would get 100 or more
  // intervals over the series box, and likewise for the axis ticks of an axis
  // whose main grid is off. False when the user cancelled a question; the
  // accepted units are stored in this model.
  bool CheckGridDensity();
  // The question for one unit: 1.0 when span / unit is below limit; else the
  // accepted positive value (also stored in `unit`), or -1.0 on cancel.
  // Values that are not positive and finite are asked for again.
  double AskGridUnit(double span, double& unit, double limit, unsigned messageId);
  // X mapped to decades (render/chart_scales.h); x = 0 is left out.
  PointList LogTransform(const PointList& points) const;

  // The axes, ticks, labels, names and grids around the drawn series; hands
  // over to DrawLogChartFrame when logScale is on.
  void DrawChartFrame();
  // The boxes below are given by their corners as computed (lo, hi), not as
  // extents boxes: a box whose lo lies above its hi (an inward snap of a
  // chart narrower than one unit) must draw nothing rather than be re-ordered.

  // A leader along one axis of the box (factors 1 for the axis, 0
  // otherwise), arrowhead at the hi end; a null id when the host made none.
  ZcDbObjectId DrawAxisArrow(const ZcGePoint3d& lo, const ZcGePoint3d& hi, int fx, int fy, int fz);
  // Lines at step intervals along one axis of the box, each spanning the box
  // in the other axes whose span flags are on; optionally with tick labels.
  void DrawXLines(const ZcGePoint3d& lo, const ZcGePoint3d& hi, EntityIdList& ids, double step,
                  double skip, bool labels, int decimals, double textHeight, bool spanY,
                  bool spanZ);
  void DrawYLines(const ZcGePoint3d& lo, const ZcGePoint3d& hi, EntityIdList& ids, double step,
                  double skip, bool labels, int decimals, double textHeight, bool spanX,
                  bool spanZ);
  void DrawZLines(const ZcGePoint3d& lo, const ZcGePoint3d& hi, EntityIdList& ids, double step,
                  double skip, bool labels, int decimals, double textHeight, bool spanX,
                  bool spanY);

  // The frame of a chart whose X is in decades.
  void DrawLogChartFrame();
  // Decade lines (and labels) from the decade walk of series 0 into `decades`,
  // minor lines into `minors` when `minor` is on.
  void DrawLogXLines(const ZcGePoint3d& lo, const ZcGePoint3d& hi, EntityIdList& decades,
                     bool minor, EntityIdList& minors, bool spanY, bool spanZ, bool decadeLabels);
  // End of the drawing members.

  // Working state of one drawing, never copied nor stored, set by the first
  // drawing member (render/chart_layout.h). When an Auto unit or scale lays
  // the chart out from its data, layoutFromData is set and dataBox is the
  // box of the points as drawn, in data units (X in decades on a
  // logarithmic chart); the frame is then built around it instead of
  // around the series' entities, so that point labels and the legend do
  // not stretch the chart.
  bool layoutResolved = false;
  bool layoutFromData = false;
  Box dataBox;
  int autoScaleAxes = 0;  // bit `axis` set for each scale that was Auto

  std::int32_t logScale;
  std::int32_t seriesCount;
  std::int32_t drawAxisX, drawAxisY, drawAxisZ;
  std::int32_t drawAxisNameX, drawAxisNameY, drawAxisNameZ;
  std::int32_t rangeModeX, rangeModeY, rangeModeZ;
  ZcGePoint3d rangeMin;
  ZcGePoint3d rangeMax;
  std::int32_t axisColorX, axisColorY, axisColorZ;
  std::int32_t mainGridColorX, auxGridColorX, mainGridColorY, auxGridColorY, mainGridColorZ,
      auxGridColorZ;
  std::string axisLayerX, axisLayerY, axisLayerZ;
  std::string mainGridLayerX, auxGridLayerX, mainGridLayerY, auxGridLayerY, auxGridLayerZ,
      mainGridLayerZ;
  std::int32_t drawAuxGridX, drawMainGridX, drawAuxGridY, drawMainGridY, drawAuxGridZ,
      drawMainGridZ;
  std::int32_t drawLegend;
  double mainUnitX, auxUnitX, mainUnitY, auxUnitY, mainUnitZ, auxUnitZ;
  std::int32_t precisionX, precisionY, precisionZ;
  std::string auxGridLinetypeX, mainGridLinetypeX, auxGridLinetypeY, mainGridLinetypeY,
      auxGridLinetypeZ, mainGridLinetypeZ;
  char columnSeparator;
  char decimalSeparator;
  std::vector<std::int32_t> seriesColors;  // seriesCount entries
  EntityIdList entityIds;
  EntityIdList legendIds;
  EntityIdList seriesIds;
  Box extents;
  std::vector<PointList> seriesPoints;     // seriesCount entries
  std::vector<CStringArray> seriesLabels;  // seriesCount entries
  CStringArray axisNames;
  CStringArray seriesNames;   // seriesCount entries
  CStringArray seriesLayers;  // seriesCount entries

  // How the chart is laid out on the sheet (model/drawing_scale.h): the
  // drawing units per data unit of each axis (on a logarithmic X axis the
  // width of one decade), each either fixed or worked out when the chart is
  // drawn (Auto), and the chart's own text height, 0 for the host's text
  // size. With the defaults a chart is drawn one drawing unit per data unit
  // with the host's text size. Profiles keep them in an optional tail after
  // the fixed layout (model/profile_file.h).
  double scaleX, scaleY, scaleZ;
  std::int32_t autoScaleX, autoScaleY, autoScaleZ;
  double chartTextHeight;

  // The automatic layout (model/auto_settings.h): each grid unit and each
  // label precision may be Auto, worked out from the data when the chart is
  // drawn (the unit and precision fields then keep the value used when Auto
  // is turned off again). The axis titles of the user's own replace the
  // axis names "X", "Y", "Z" when not empty ("σ [MPa]"). All off and empty
  // by default; profiles keep them in the tail too.
  std::int32_t autoMainUnitX, autoAuxUnitX, autoMainUnitY, autoAuxUnitY, autoMainUnitZ,
      autoAuxUnitZ;
  std::int32_t autoPrecisionX, autoPrecisionY, autoPrecisionZ;
  std::string axisTitleX, axisTitleY, axisTitleZ;

 private:
  // One series as DrawSeries drew it while boxes are kept: `count` entries
  // of seriesIds from `first`, and the union of their extents in that order.
  struct SeriesBox {
    int first;
    int count;
    Box box;
  };
  // The kept boxes when they cover seriesIds from its start to its end in
  // order, else null.
  const std::vector<SeriesBox>* KeptSeriesBoxes() const;

  bool keepSeriesBoxes_ = false;
  std::vector<SeriesBox> seriesBoxes_;
};

#endif  // RIRUDIR_MODEL_UIGRAPH_H_
