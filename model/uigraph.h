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
  // names and the three entity lists, which keep their values here. Points
  // and labels are copied: later changes to `other` do not reach this model.
  // REQUIRES: both models have the same seriesCount.
  void CopyFrom(const UIGraph& other);

  // Storing: writes the profile fields. Loading: reads them into this model
  // field by field, raising CArchiveException(endOfFile) when the data ends
  // early; the fields read before the failure are then already changed, so
  // callers read into a fresh model and drop it on failure. The ninth layer
  // string of the file is the Z auxiliary grid layer again; reading leaves
  // mainGridLayerZ as it was.
  void Serialize(CArchive& ar) override;

  // Drawing (defined in render/)
  // The drawing members are declared in this block, up to its end mark.
  // End of the drawing members.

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
};

#endif  // RIRUDIR_MODEL_UIGRAPH_H_
