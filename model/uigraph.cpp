#include "model/uigraph.h"

#include "model/profile_file.h"

IMPLEMENT_SERIAL(UIGraph, CObject, 1)

UIGraph::UIGraph()
    : logScale(0),
      seriesCount(3),
      drawAxisX(1),
      drawAxisY(1),
      drawAxisZ(1),
      drawAxisNameX(1),
      drawAxisNameY(1),
      drawAxisNameZ(1),
      rangeModeX(0),
      rangeModeY(0),
      rangeModeZ(0),
      rangeMin(0, 0, 0),
      rangeMax(0, 0, 0),
      axisColorX(0),
      axisColorY(0),
      axisColorZ(0),
      mainGridColorX(252),
      auxGridColorX(252),
      mainGridColorY(252),
      auxGridColorY(252),
      mainGridColorZ(252),
      auxGridColorZ(252),
      axisLayerX("0"),
      axisLayerY("0"),
      axisLayerZ("0"),
      mainGridLayerX("0"),
      auxGridLayerX("0"),
      mainGridLayerY("0"),
      auxGridLayerY("0"),
      auxGridLayerZ("0"),
      mainGridLayerZ("0"),
      drawAuxGridX(0),
      drawMainGridX(1),
      drawAuxGridY(0),
      drawMainGridY(1),
      drawAuxGridZ(0),
      drawMainGridZ(1),
      drawLegend(1),
      mainUnitX(10.0),
      auxUnitX(2.0),
      mainUnitY(10.0),
      auxUnitY(2.0),
      mainUnitZ(10.0),
      auxUnitZ(2.0),
      precisionX(0),
      precisionY(0),
      precisionZ(0),
      auxGridLinetypeX("DOT"),
      mainGridLinetypeX("HIDDEN"),
      auxGridLinetypeY("DOT"),
      mainGridLinetypeY("HIDDEN"),
      auxGridLinetypeZ("DOT"),
      mainGridLinetypeZ("HIDDEN"),
      columnSeparator(';'),
      decimalSeparator(','),
      scaleX(1.0),
      scaleY(1.0),
      scaleZ(1.0),
      autoScaleX(0),
      autoScaleY(0),
      autoScaleZ(0),
      chartTextHeight(0.0),
      autoMainUnitX(0),
      autoAuxUnitX(0),
      autoMainUnitY(0),
      autoAuxUnitY(0),
      autoMainUnitZ(0),
      autoAuxUnitZ(0),
      autoPrecisionX(0),
      autoPrecisionY(0),
      autoPrecisionZ(0) {
  axisNames.Add("X");
  axisNames.Add("Y");
  axisNames.Add("Z");
  const auto count = static_cast<std::size_t>(seriesCount);
  seriesPoints.resize(count);
  seriesLabels.resize(count);
  seriesNames.SetSize(seriesCount);
  const char* const names[] = {"0", "1", "2"};
  for (int i = 0; i < 3; ++i) {
    if (i < seriesNames.GetSize()) seriesNames.SetAt(i, names[i]);
  }
  seriesColors.assign(count, 1);
  seriesLayers.SetSize(seriesCount);
}

UIGraph::~UIGraph() = default;

void UIGraph::CopyFrom(const UIGraph& other) {
  seriesCount = other.seriesCount;
  for (std::size_t i = 0; i < static_cast<std::size_t>(seriesCount); ++i) {
    seriesPoints.at(i) = other.seriesPoints.at(i);
    seriesLabels.at(i) = other.seriesLabels.at(i);
    seriesColors.at(i) = other.seriesColors.at(i);
  }
  extents = other.extents;

  drawAxisX = other.drawAxisX;
  drawAxisY = other.drawAxisY;
  drawAxisZ = other.drawAxisZ;
  drawAxisNameX = other.drawAxisNameX;
  drawAxisNameY = other.drawAxisNameY;
  drawAxisNameZ = other.drawAxisNameZ;
  rangeModeX = other.rangeModeX;
  rangeModeY = other.rangeModeY;
  rangeModeZ = other.rangeModeZ;
  rangeMin = other.rangeMin;
  rangeMax = other.rangeMax;
  drawAuxGridX = other.drawAuxGridX;
  drawMainGridX = other.drawMainGridX;
  drawAuxGridY = other.drawAuxGridY;
  drawMainGridY = other.drawMainGridY;
  drawAuxGridZ = other.drawAuxGridZ;
  drawMainGridZ = other.drawMainGridZ;
  mainUnitX = other.mainUnitX;
  auxUnitX = other.auxUnitX;
  mainUnitY = other.mainUnitY;
  auxUnitY = other.auxUnitY;
  mainUnitZ = other.mainUnitZ;
  auxUnitZ = other.auxUnitZ;
  axisLayerX = other.axisLayerX;
  axisLayerY = other.axisLayerY;
  axisLayerZ = other.axisLayerZ;
  mainGridLayerX = other.mainGridLayerX;
  auxGridLayerX = other.auxGridLayerX;
  mainGridLayerY = other.mainGridLayerY;
  auxGridLayerY = other.auxGridLayerY;
  auxGridLayerZ = other.auxGridLayerZ;
  mainGridLayerZ = other.mainGridLayerZ;
  auxGridLinetypeX = other.auxGridLinetypeX;
  mainGridLinetypeX = other.mainGridLinetypeX;
  auxGridLinetypeY = other.auxGridLinetypeY;
  mainGridLinetypeY = other.mainGridLinetypeY;
  auxGridLinetypeZ = other.auxGridLinetypeZ;
  mainGridLinetypeZ = other.mainGridLinetypeZ;
  axisColorX = other.axisColorX;
  axisColorY = other.axisColorY;
  axisColorZ = other.axisColorZ;
  mainGridColorX = other.mainGridColorX;
  auxGridColorX = other.auxGridColorX;
  mainGridColorY = other.mainGridColorY;
  auxGridColorY = other.auxGridColorY;
  mainGridColorZ = other.mainGridColorZ;
  auxGridColorZ = other.auxGridColorZ;
  precisionX = other.precisionX;
  precisionY = other.precisionY;
  precisionZ = other.precisionZ;
  drawLegend = other.drawLegend;

  seriesNames = other.seriesNames;
  seriesLayers = other.seriesLayers;
  logScale = other.logScale;
  scaleX = other.scaleX;
  scaleY = other.scaleY;
  scaleZ = other.scaleZ;
  autoScaleX = other.autoScaleX;
  autoScaleY = other.autoScaleY;
  autoScaleZ = other.autoScaleZ;
  chartTextHeight = other.chartTextHeight;
  autoMainUnitX = other.autoMainUnitX;
  autoAuxUnitX = other.autoAuxUnitX;
  autoMainUnitY = other.autoMainUnitY;
  autoAuxUnitY = other.autoAuxUnitY;
  autoMainUnitZ = other.autoMainUnitZ;
  autoAuxUnitZ = other.autoAuxUnitZ;
  autoPrecisionX = other.autoPrecisionX;
  autoPrecisionY = other.autoPrecisionY;
  autoPrecisionZ = other.autoPrecisionZ;
  axisTitleX = other.axisTitleX;
  axisTitleY = other.axisTitleY;
  axisTitleZ = other.axisTitleZ;
}

void UIGraph::Serialize(CArchive& ar) {
  // The profile layout, group by group. It is fixed: profiles are exchanged
  // as files, so neither the order nor the repeated Z auxiliary layer in the
  // layer group may change.
  if (ar.IsStoring()) {
    // With the defaults the fixed groups take 36 + 48 + 36 + 18 + 24 + 48 + 33 + 2 + 12 = 257
    // bytes: 4 per integer, 8 per double, 1 per separator, and for a short string one length byte
    // plus its characters, so "DOT" takes 4.
    ar << drawAxisX << drawAxisY << drawAxisZ << drawAxisNameX << drawAxisNameY << drawAxisNameZ
       << rangeModeX << rangeModeY << rangeModeZ;
    ar << rangeMin.x << rangeMin.y << rangeMin.z << rangeMax.x << rangeMax.y << rangeMax.z;
    ar << axisColorX << axisColorY << axisColorZ << mainGridColorX << auxGridColorX
       << mainGridColorY << auxGridColorY << mainGridColorZ << auxGridColorZ;
    ar << axisLayerX << axisLayerY << axisLayerZ << mainGridLayerX << auxGridLayerX
       << mainGridLayerY << auxGridLayerY << auxGridLayerZ << auxGridLayerZ;
    ar << drawAuxGridX << drawMainGridX << drawAuxGridY << drawMainGridY << drawAuxGridZ
       << drawMainGridZ;
    ar << mainUnitX << auxUnitX << mainUnitY << auxUnitY << mainUnitZ << auxUnitZ;
    ar << auxGridLinetypeX << mainGridLinetypeX << auxGridLinetypeY << mainGridLinetypeY
       << auxGridLinetypeZ << mainGridLinetypeZ;
    ar << columnSeparator << decimalSeparator;
    ar << precisionX << precisionY << precisionZ;
    StoreProfileTail(ar, *this);
  } else {
    // Reads change this model at once: if the data ends at rangeMin.y, these nine integers and
    // rangeMin.x are already new.
    ar >> drawAxisX >> drawAxisY >> drawAxisZ >> drawAxisNameX >> drawAxisNameY >> drawAxisNameZ >>
        rangeModeX >> rangeModeY >> rangeModeZ;
    ar >> rangeMin.x >> rangeMin.y >> rangeMin.z >> rangeMax.x >> rangeMax.y >> rangeMax.z;
    ar >> axisColorX >> axisColorY >> axisColorZ >> mainGridColorX >> auxGridColorX >>
        mainGridColorY >> auxGridColorY >> mainGridColorZ >> auxGridColorZ;
    // The ninth string overwrites the eighth, so a file holding "A" and then "B" there gives
    // auxGridLayerZ "B".
    ar >> axisLayerX >> axisLayerY >> axisLayerZ >> mainGridLayerX >> auxGridLayerX >>
        mainGridLayerY >> auxGridLayerY >> auxGridLayerZ >> auxGridLayerZ;
    ar >> drawAuxGridX >> drawMainGridX >> drawAuxGridY >> drawMainGridY >> drawAuxGridZ >>
        drawMainGridZ;
    ar >> mainUnitX >> auxUnitX >> mainUnitY >> auxUnitY >> mainUnitZ >> auxUnitZ;
    ar >> auxGridLinetypeX >> mainGridLinetypeX >> auxGridLinetypeY >> mainGridLinetypeY >>
        auxGridLinetypeZ >> mainGridLinetypeZ;
    // CopyFrom skips these two, so separators loaded from a profile do not reach a model that is
    // filled from this one.
    ar >> columnSeparator >> decimalSeparator;
    ar >> precisionX >> precisionY >> precisionZ;
    // Reached only once the whole fixed part has been read, since a short read above raises an
    // exception first.
    LoadProfileTail(ar, *this);
  }
}
