#include "model/chart_definition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// A model with every field away from its default, so that a field the
// codec forgets shows.
void FillChart(UIGraph& g) {
  g.logScale = 1;
  g.drawAxisZ = 0;
  g.drawAxisNameY = 0;
  g.rangeModeX = 2;
  g.rangeMin = ZcGePoint3d(-1, -2, -3);
  g.rangeMax = ZcGePoint3d(4, 5, 6);
  g.axisColorY = 3;
  g.auxGridColorZ = 256;
  g.axisLayerX = "osie";
  g.mainGridLayerZ = "siatka Z";
  g.auxGridLayerZ = "pomocnicza Z";
  g.drawAuxGridX = 1;
  g.drawLegend = 0;
  g.mainUnitX = 0.1;
  g.auxUnitY = 2.5;
  g.precisionY = 5;
  g.mainGridLinetypeY = "DASHED";
  g.columnSeparator = '\t';
  g.decimalSeparator = '.';
  g.axisNames.SetAt(0, "Odkształcenie [%]");
  g.axisNames.Add("W");
  g.scaleX = 20;
  g.autoScaleY = 1;
  g.chartTextHeight = 2.5;
  g.autoAuxUnitY = 1;
  g.autoPrecisionZ = 1;
  g.axisTitleY = "σ [MPa]";
  g.seriesNames.SetAt(1, "Próba B");
  g.seriesLayers.SetAt(2, "WYKRES");
  g.seriesColors[0] = 5;
  g.seriesPoints[0].append(ZcGePoint3d(1.5, 2, 0));
  g.seriesPoints[0].append(ZcGePoint3d(1e-300, -7, 3));
  g.seriesLabels[0].Add("pierwszy");
  g.seriesLabels[0].Add("");
  g.seriesPoints[2].append(ZcGePoint3d(100, 200, 300));
}

// Ids of a drawing are not needed to test the codec: the values only carry
// them. Null ids stand in for entities.
ChartPlacement Placement() {
  ChartPlacement p;
  p.insertion = ZcGePoint3d(10, 20, 0);
  // Two entries make the entity count 2 and put group 331 into the list, which the negative count
  // case searches for.
  p.entities.append(ZcDbObjectId());
  p.entities.append(ZcDbObjectId());
  return p;
}

TEST(ChartDefinitionTest, ADecodedDefinitionEncodesToTheSameValues) {
  UIGraph g;
  FillChart(g);
  const ZcDbTypedValueList values = EncodeChartDefinition(g, Placement());
  UIGraph back;
  ChartPlacement where;
  std::string error;
  ASSERT_TRUE(DecodeChartDefinition(values, back, where, error)) << error;
  EXPECT_EQ(EncodeChartDefinition(back, where), values);
  EXPECT_EQ(back.axisNames.GetSize(), 4);
  EXPECT_EQ(back.axisNames[0], "Odkształcenie [%]");
  EXPECT_EQ(back.columnSeparator, '\t');
  EXPECT_EQ(back.mainGridLayerZ, "siatka Z");
  EXPECT_EQ(back.seriesPoints[0].length(), 2);
  EXPECT_EQ(back.seriesPoints[0][1].x, 1e-300);
  EXPECT_EQ(back.seriesLabels[0].GetSize(), 2);
  EXPECT_EQ(back.seriesNames[1], "Próba B");
  EXPECT_EQ(back.seriesLayers[2], "WYKRES");
  EXPECT_EQ(back.autoScaleY, 1);
  EXPECT_EQ(back.chartTextHeight, 2.5);
  EXPECT_EQ(back.autoAuxUnitY, 1);
  EXPECT_EQ(back.autoMainUnitY + back.autoMainUnitX + back.autoPrecisionX, 0);
  EXPECT_EQ(back.autoPrecisionZ, 1);
  EXPECT_EQ(back.axisTitleY, "σ [MPa]");
  EXPECT_EQ(where.insertion, ZcGePoint3d(10, 20, 0));
  EXPECT_EQ(where.entities.length(), 2);
}

TEST(ChartDefinitionTest, TakingTheSeriesOverGivesTheSameValuesAndEmptiesOnlyThePoints) {
  UIGraph g;
  FillChart(g);
  // Makes both overloads pass through the replacement of non-finite values, not just the plain
  // copy.
  g.seriesPoints[1].append(ZcGePoint3d(INFINITY, 1, 2));
  const ZcDbTypedValueList copied = EncodeChartDefinition(g, Placement());
  EXPECT_EQ(EncodeChartDefinition(std::move(g), Placement()), copied);
  // `g` may still be read after std::move, because the overload takes a reference and releases
  // only the point lists.
  for (const PointList& points : g.seriesPoints) EXPECT_TRUE(points.isEmpty());
  EXPECT_EQ(g.seriesLabels[0].GetSize(), 2);
  EXPECT_EQ(g.seriesNames[1], "Próba B");
}

TEST(ChartDefinitionTest, NonFiniteValuesAreStoredAsZero) {
  UIGraph g;
  g.mainUnitX = NAN;
  g.seriesPoints[1].append(ZcGePoint3d(INFINITY, 1, 2));
  UIGraph back;
  ChartPlacement where;
  std::string error;
  ASSERT_TRUE(DecodeChartDefinition(EncodeChartDefinition(g, Placement()), back, where, error));
  // A NaN left in the record would have made the decoder refuse it, so success above already shows
  // that it was replaced.
  EXPECT_EQ(back.mainUnitX, 0.0);
  EXPECT_EQ(back.seriesPoints[1][0], ZcGePoint3d(0, 1, 2));
}

// A record's values as a list to change value by value.
using Values = std::vector<ZcDbTypedValue>;

// Index of the first value with `code` at or after `from`.
std::size_t IndexOf(const Values& v, int code, std::size_t from = 0) {
  // Gives v.size() when the code is absent. The damage cases index with the result unchecked, so
  // the record must contain the code they look for.
  for (std::size_t i = from; i < v.size(); ++i)
    if (v[i].code == code) return i;
  return v.size();
}

// Index of the first string value `text`.
std::size_t IndexOfText(const Values& v, const std::string& text) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i].code == 1 && v[i].stringValue == text) return i;
  return v.size();
}

struct DamageCase {
  const char* name;
  std::function<void(Values&)> damage;
  // Part of the expected message, not all of it; some cases leave out the value number.
  const char* error;
};

TEST(ChartDefinitionTest, ARecordOfTheFirstVersionReadsWithoutTheAutomaticLayout) {
  UIGraph g;
  FillChart(g);
  std::vector<ZcDbTypedValue> v = EncodeChartDefinition(g, Placement()).ToVector();
  // Version 1 has no Auto switches nor titles: nine integers and three
  // strings after the axis names (four of them in FillChart).
  v[1].intValue = 1;
  const std::size_t lastName = IndexOfText(v, "W");
  ASSERT_LT(lastName, v.size());
  const auto afterNames = v.begin() + static_cast<std::ptrdiff_t>(lastName + 1);
  v.erase(afterNames, afterNames + 12);
  UIGraph back;
  ChartPlacement where;
  std::string error;
  ASSERT_TRUE(DecodeChartDefinition(ZcDbTypedValueList(v), back, where, error)) << error;
  EXPECT_EQ(back.autoAuxUnitY + back.autoPrecisionZ, 0);
  EXPECT_EQ(back.axisTitleY, "");
  EXPECT_EQ(back.chartTextHeight, 2.5);
  EXPECT_EQ(back.seriesNames[1], "Próba B");
}

TEST(ChartDefinitionTest, ADamagedRecordIsRefusedWholeAndSaysWhere) {
  UIGraph g;
  FillChart(g);
  const ZcDbTypedValueList good = EncodeChartDefinition(g, Placement());
  // The values of the settings: marker, version, then 32 integers.
  const std::size_t firstColor = 2 + 10;
  const std::size_t precisionX = 2 + 26;
  const DamageCase cases[] = {
      {"empty", [](Values& v) { v.clear(); }, "value 1: the definition ends early"},
      {"another record", [](Values& v) { v[0].stringValue = "OTHER"; },
       "value 1: not a chart definition"},
      {"later version", [](Values& v) { v[1].intValue = 3; }, "value 2: value 3 out of range"},
      {"auto switch 2", [](Values& v) { v[IndexOfText(v, "W") + 1].intValue = 2; },
       "out of range"},
      {"cut in the last series", [](Values& v) { v.resize(v.size() - 5); }, "ends early"},
      {"wrong group", [](Values& v) { v[5] = ZcDbTypedValue::Real(40, 1); },
       "value 6: expected group 90, got 40"},
      {"colour out of range", [&](Values& v) { v[firstColor].intValue = 257; }, "out of range"},
      {"precision 6", [&](Values& v) { v[precisionX].intValue = 6; }, "out of range"},
      {"point count past the end",
       [](Values& v) {
         const std::size_t series = IndexOf(v, 8);
         v[series + 2].intValue = 1 << 30;
       },
       "past the end"},
      {"negative entity count", [](Values& v) { v[IndexOf(v, 331) - 1].intValue = -1; },
       "past the end"},
      {"trailing value", [](Values& v) { v.push_back(ZcDbTypedValue::Int(90, 0)); },
       "values after the end"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Values damaged = good.ToVector();
    c.damage(damaged);
    const ZcDbTypedValueList v(damaged);
    UIGraph target;
    target.mainUnitX = 42;
    ChartPlacement where;
    where.insertion = ZcGePoint3d(7, 7, 7);
    std::string error;
    EXPECT_FALSE(DecodeChartDefinition(v, target, where, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(target.mainUnitX, 42);
    EXPECT_TRUE(target.seriesPoints[0].isEmpty());
    EXPECT_EQ(where.insertion, ZcGePoint3d(7, 7, 7));
  }
}

}  // namespace
