#include "model/chart_definition.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/auto_settings.h"

namespace {

// The layout of a version 1 record, in order:
//   1 marker, 90 version,
//   90 x kIntFields, 40 x kRealFields, 10 x kPointFields, 1 x kStringFields,
//   90 column separator, 90 decimal separator,
//   90 axis name count, 1 per name,
//   (version 2) 90 x 9 Auto switches (units main/aux X, Y, Z, precisions
//     X, Y, Z), 1 x 3 axis titles,
//   90 series count (the model's), then per series: 1 name, 8 layer,
//     90 colour, 90 point count, 10 per point, 90 label count, 1 per label,
//   10 insertion point, 90 entity count, 331 per entity.
constexpr std::int64_t kVersion = 2;
// Records of version 1 (without the automatic layout) still read.
constexpr std::int64_t kOldestVersion = 1;
// The decoder sees only these codes and the order, never a field name. Two neighbouring values
// with the same code can therefore be swapped without any error.
constexpr int kStringCode = 1;
constexpr int kLayerCode = 8;
constexpr int kIntCode = 90;
constexpr int kRealCode = 40;
constexpr int kPointCode = 10;
constexpr int kEntityCode = 331;

using IntField = std::int32_t UIGraph::*;
using RealField = double UIGraph::*;
using PointField = ZcGePoint3d UIGraph::*;
using StringField = std::string UIGraph::*;

// The order of this table is the record format. With the marker and version in front, entry 0 is
// value 3 of the record and entry 31 is value 34. Inserting or moving an entry makes existing
// version 1 records load into the wrong fields, so such a change needs a new kVersion.
constexpr IntField kIntFields[] = {
    &UIGraph::logScale,       &UIGraph::drawAxisX,      &UIGraph::drawAxisY,
    &UIGraph::drawAxisZ,      &UIGraph::drawAxisNameX,  &UIGraph::drawAxisNameY,
    &UIGraph::drawAxisNameZ,  &UIGraph::rangeModeX,     &UIGraph::rangeModeY,
    &UIGraph::rangeModeZ,     &UIGraph::axisColorX,     &UIGraph::axisColorY,
    &UIGraph::axisColorZ,     &UIGraph::mainGridColorX, &UIGraph::auxGridColorX,
    &UIGraph::mainGridColorY, &UIGraph::auxGridColorY,  &UIGraph::mainGridColorZ,
    &UIGraph::auxGridColorZ,  &UIGraph::drawAuxGridX,   &UIGraph::drawMainGridX,
    &UIGraph::drawAuxGridY,   &UIGraph::drawMainGridY,  &UIGraph::drawAuxGridZ,
    &UIGraph::drawMainGridZ,  &UIGraph::drawLegend,     &UIGraph::precisionX,
    &UIGraph::precisionY,     &UIGraph::precisionZ,     &UIGraph::autoScaleX,
    &UIGraph::autoScaleY,     &UIGraph::autoScaleZ,
};
// Values 35 to 44 of the record, straight after the integers.
constexpr RealField kRealFields[] = {
    &UIGraph::mainUnitX, &UIGraph::auxUnitX,        &UIGraph::mainUnitY, &UIGraph::auxUnitY,
    &UIGraph::mainUnitZ, &UIGraph::auxUnitZ,        &UIGraph::scaleX,    &UIGraph::scaleY,
    &UIGraph::scaleZ,    &UIGraph::chartTextHeight,
};
constexpr PointField kPointFields[] = {&UIGraph::rangeMin, &UIGraph::rangeMax};
// Values 47 to 61. The order is not regular: for Z the auxiliary grid layer comes before the main
// one, while for X and Y it comes after.
constexpr StringField kStringFields[] = {
    &UIGraph::axisLayerX,        &UIGraph::axisLayerY,        &UIGraph::axisLayerZ,
    &UIGraph::mainGridLayerX,    &UIGraph::auxGridLayerX,     &UIGraph::mainGridLayerY,
    &UIGraph::auxGridLayerY,     &UIGraph::auxGridLayerZ,     &UIGraph::mainGridLayerZ,
    &UIGraph::auxGridLinetypeX,  &UIGraph::mainGridLinetypeX, &UIGraph::auxGridLinetypeY,
    &UIGraph::mainGridLinetypeY, &UIGraph::auxGridLinetypeZ,  &UIGraph::mainGridLinetypeZ,
};

// Colour fields take a host colour index; the label precision 0 to 5.
bool IsColorField(IntField f) {
  // Decides which integers ReadSettings limits to 0 to 256. A colour added to kIntFields but not
  // here would be accepted with any 32-bit value.
  return f == &UIGraph::axisColorX || f == &UIGraph::axisColorY || f == &UIGraph::axisColorZ ||
         f == &UIGraph::mainGridColorX || f == &UIGraph::auxGridColorX ||
         f == &UIGraph::mainGridColorY || f == &UIGraph::auxGridColorY ||
         f == &UIGraph::mainGridColorZ || f == &UIGraph::auxGridColorZ;
}
bool IsPrecisionField(IntField f) {
  return f == &UIGraph::precisionX || f == &UIGraph::precisionY || f == &UIGraph::precisionZ;
}
// Used when encoding series colours. The decoder has the same bounds as literals in its IntIn
// calls, so both places must agree.
bool IsColorIndex(std::int64_t v) {
  return v >= 0 && v <= 256;
}

double Finite(double v) {
  return std::isfinite(v) ? v : 0.0;
}
// Works on each coordinate by itself, so (infinity, 1, 2) becomes (0, 1, 2) and the usable
// coordinates survive.
ZcGePoint3d Finite(const ZcGePoint3d& p) {
  return ZcGePoint3d(Finite(p.x), Finite(p.y), Finite(p.z));
}

// Writes the count before the texts, the form that Reader::Strings expects.
void PutStrings(ZcDbTypedValueList& out, const CStringArray& texts) {
  out.push_back(ZcDbTypedValue::Int(kIntCode, texts.GetSize()));
  std::vector<std::string> strings;
  strings.reserve(static_cast<std::size_t>(texts.GetSize()));
  for (int i = 0; i < texts.GetSize(); ++i) strings.push_back(texts[i]);
  out.AppendStrings(kStringCode, std::move(strings));
}

// Reads the values in order, each checked for its group code; the first
// fault is kept and every later read fails.
class Reader {
 public:
  // Keeps a reference and an iterator into `values`, so the list must outlive the reader.
  explicit Reader(const ZcDbTypedValueList& values) : values_(values) {}

  bool Int(std::int64_t& v) {
    const ZcDbTypedValue* t = Next(kIntCode);
    // `v` is written only when the read succeeds; on a failure the caller's initial value stays.
    if (t != nullptr) v = t->intValue;
    return t != nullptr;
  }
  // An integer in [lo, hi].
  bool IntIn(std::int64_t lo, std::int64_t hi, std::int64_t& v) {
    if (!Int(v)) return false;
    if (v >= lo && v <= hi) return true;
    return Fail("value " + std::to_string(v) + " out of range");
  }
  // A count of items that each take `width` values still to come.
  bool Count(int width, int& count) {
    std::int64_t v = 0;
    if (!Int(v)) return false;
    // Counts what is left after the count itself has been read. Callers reserve or resize by the
    // result, so a damaged count such as 1 << 30 in a short record is refused before any memory is
    // asked for.
    const std::int64_t left = static_cast<std::int64_t>(values_.size() - pos_);
    if (v < 0 || v * width > left) return Fail("count " + std::to_string(v) + " past the end");
    count = static_cast<int>(v);
    return true;
  }
  bool Real(double& v) {
    const ZcDbTypedValue* t = Next(kRealCode);
    if (t != nullptr) v = t->realValue;
    // Fail returns false, so it can end a condition: a good value skips it, and a bad one records
    // the message and makes the whole expression false.
    return t != nullptr && (std::isfinite(v) || Fail("real not finite"));
  }
  bool Point(ZcGePoint3d& p) {
    const ZcDbTypedValue* t = Next(kPointCode);
    if (t != nullptr) p = t->pointValue;
    return t != nullptr && (p.isFinite() || Fail("point not finite"));
  }
  bool String(int code, std::string& s) {
    const ZcDbTypedValue* t = Next(code);
    if (t != nullptr) s = t->stringValue;
    return t != nullptr;
  }
  bool Id(ZcDbObjectId& id) {
    const ZcDbTypedValue* t = Next(kEntityCode);
    if (t != nullptr) id = t->idValue;
    return t != nullptr;
  }
  bool Strings(CStringArray& texts) {
    int n = 0;
    if (!Count(1, n)) return false;
    // Sizes the array to the record's count, so earlier contents do not add to the result. Count
    // has already limited `n` to the values left.
    texts.SetSize(n);
    for (int i = 0; i < n; ++i)
      if (!String(kStringCode, texts.ElementAt(i))) return false;
    return true;
  }
  bool AtEnd() { return pos_ == values_.size() || Fail("values after the end of the definition"); }
  bool Fail(const std::string& what) {
    // `pos_` is the number of values taken so far, which is also the 1-based number of the one
    // just read. An empty list fails at 0 and is reported as value 1.
    if (error_.empty()) error_ = "value " + std::to_string(pos_ == 0 ? 1 : pos_) + ": " + what;
    return false;
  }
  const std::string& error() const { return error_; }

 private:
  const ZcDbTypedValue* Next(int code) {
    if (!error_.empty()) return nullptr;
    if (pos_ >= values_.size()) {
      Fail("the definition ends early");
      return nullptr;
    }
    // The value is copied into a member and a pointer to that is returned, so the pointer is good
    // only until the next read. The position moves before the code is checked, so that the message
    // names the offending value: a wrong code at index 5 is reported as value 6.
    current_ = *next_;
    ++next_;
    ++pos_;
    if (current_.code != code) {
      Fail("expected group " + std::to_string(code) + ", got " + std::to_string(current_.code));
      return nullptr;
    }
    return &current_;
  }

  const ZcDbTypedValueList& values_;
  // Initialised from `values_`, which must stay declared before it.
  ZcDbTypedValueList::const_iterator next_ = values_.begin();
  ZcDbTypedValue current_;
  std::size_t pos_ = 0;
  std::string error_;
};

bool ReadSettings(Reader& in, UIGraph& chart, std::int64_t version) {
  for (IntField f : kIntFields) {
    std::int64_t v = 0;
    const bool ok = IsColorField(f)       ? in.IntIn(0, 256, v)
                    : IsPrecisionField(f) ? in.IntIn(0, 5, v)
                                          : in.IntIn(INT32_MIN, INT32_MAX, v);
    if (!ok) return false;
    chart.*f = static_cast<std::int32_t>(v);
  }
  for (RealField f : kRealFields)
    if (!in.Real(chart.*f)) return false;
  for (PointField f : kPointFields)
    if (!in.Point(chart.*f)) return false;
  for (StringField f : kStringFields)
    if (!in.String(kStringCode, chart.*f)) return false;
  std::int64_t column = 0, decimal = 0;
  if (!in.IntIn(-128, 255, column) || !in.IntIn(-128, 255, decimal)) return false;
  chart.columnSeparator = static_cast<char>(column);
  chart.decimalSeparator = static_cast<char>(decimal);
  if (!in.Strings(chart.axisNames)) return false;
  if (version < 2) return true;
  for (int axis = 0; axis < 3; ++axis) {
    for (std::int32_t* f : {&AutoUnitOf(chart, axis, false), &AutoUnitOf(chart, axis, true)}) {
      std::int64_t v = 0;
      if (!in.IntIn(0, 1, v)) return false;
      *f = static_cast<std::int32_t>(v);
    }
  }
  for (int axis = 0; axis < 3; ++axis) {
    std::int64_t v = 0;
    if (!in.IntIn(0, 1, v)) return false;
    AutoPrecisionOf(chart, axis) = static_cast<std::int32_t>(v);
  }
  for (int axis = 0; axis < 3; ++axis)
    if (!in.String(kStringCode, AxisTitleOf(chart, axis))) return false;
  return true;
}

// Reads series `i` into slots the model already has; `i` must be below its seriesCount.
bool ReadSeries(Reader& in, UIGraph& chart, int i) {
  const std::size_t s = static_cast<std::size_t>(i);
  std::int64_t color = 0;
  int points = 0;
  if (!in.String(kStringCode, chart.seriesNames.ElementAt(i)) ||
      !in.String(kLayerCode, chart.seriesLayers.ElementAt(i)) || !in.IntIn(0, 256, color) ||
      !in.Count(1, points))
    return false;
  chart.seriesColors[s] = static_cast<std::int32_t>(color);
  PointList& list = chart.seriesPoints[s];
  list.removeAll();
  list.reserve(points);
  for (int k = 0; k < points; ++k) {
    ZcGePoint3d p;
    if (!in.Point(p)) return false;
    list.append(p);
  }
  chart.seriesLabels[s].RemoveAll();
  return in.Strings(chart.seriesLabels[s]);
}

}  // namespace

void CopyDefinition(const UIGraph& from, UIGraph& to) {
  to.CopyFrom(from);
  to.columnSeparator = from.columnSeparator;
  to.decimalSeparator = from.decimalSeparator;
  to.axisNames = from.axisNames;
}

namespace {

// The definition of `chart` with `placement`; `points(i)` gives the array of
// series i's points (taken over or copied), which is made finite here.
template <typename SeriesPoints>
ZcDbTypedValueList Encode(const UIGraph& chart, const ChartPlacement& placement,
                          SeriesPoints points) {
  ZcDbTypedValueList out;
  out.push_back(ZcDbTypedValue::String(kStringCode, kChartRecordMarker));
  out.push_back(ZcDbTypedValue::Int(kIntCode, kVersion));
  for (IntField f : kIntFields) out.push_back(ZcDbTypedValue::Int(kIntCode, chart.*f));
  for (RealField f : kRealFields) out.push_back(ZcDbTypedValue::Real(kRealCode, Finite(chart.*f)));
  for (PointField f : kPointFields)
    out.push_back(ZcDbTypedValue::Point(kPointCode, Finite(chart.*f)));
  for (StringField f : kStringFields) out.push_back(ZcDbTypedValue::String(kStringCode, chart.*f));
  out.push_back(ZcDbTypedValue::Int(kIntCode, chart.columnSeparator));
  out.push_back(ZcDbTypedValue::Int(kIntCode, chart.decimalSeparator));
  PutStrings(out, chart.axisNames);
  for (int axis = 0; axis < 3; ++axis) {
    out.push_back(ZcDbTypedValue::Int(kIntCode, AutoUnitOf(chart, axis, false) != 0));
    out.push_back(ZcDbTypedValue::Int(kIntCode, AutoUnitOf(chart, axis, true) != 0));
  }
  for (int axis = 0; axis < 3; ++axis)
    out.push_back(ZcDbTypedValue::Int(kIntCode, AutoPrecisionOf(chart, axis) != 0));
  for (int axis = 0; axis < 3; ++axis)
    out.push_back(ZcDbTypedValue::String(kStringCode, AxisTitleOf(chart, axis)));
  out.push_back(ZcDbTypedValue::Int(kIntCode, chart.seriesCount));
  for (int i = 0; i < chart.seriesCount; ++i) {
    const std::size_t s = static_cast<std::size_t>(i);
    out.push_back(ZcDbTypedValue::String(kStringCode, chart.seriesNames[i]));
    out.push_back(ZcDbTypedValue::String(kLayerCode, chart.seriesLayers[i]));
    const std::int32_t color = chart.seriesColors[s];
    out.push_back(ZcDbTypedValue::Int(kIntCode, IsColorIndex(color) ? color : 256));
    std::vector<ZcGePoint3d> series = points(s);
    for (ZcGePoint3d& p : series) p = Finite(p);
    out.push_back(ZcDbTypedValue::Int(kIntCode, static_cast<std::int64_t>(series.size())));
    out.AppendPoints(kPointCode, std::move(series));
    PutStrings(out, chart.seriesLabels[s]);
  }
  out.push_back(ZcDbTypedValue::Point(kPointCode, Finite(placement.insertion)));
  out.push_back(ZcDbTypedValue::Int(kIntCode, placement.entities.length()));
  out.AppendHandles(
      kEntityCode, std::vector<ZcDbObjectId>(placement.entities.begin(), placement.entities.end()));
  return out;
}

}  // namespace

ZcDbTypedValueList EncodeChartDefinition(const UIGraph& chart, const ChartPlacement& placement) {
  return Encode(chart, placement, [&chart](std::size_t s) {
    const PointList& p = chart.seriesPoints[s];
    return std::vector<ZcGePoint3d>(p.begin(), p.end());
  });
}

ZcDbTypedValueList EncodeChartDefinition(UIGraph&& chart, const ChartPlacement& placement) {
  // `chart` is a named reference here and binds to Encode's const parameter, so only the lambda
  // changes it, by releasing the point lists one at a time.
  return Encode(chart, placement,
                [&chart](std::size_t s) { return chart.seriesPoints[s].release(); });
}

bool DecodeChartDefinition(const ZcDbTypedValueList& values, UIGraph& chart,
                           ChartPlacement& placement, std::string& error) {
  Reader in(values);
  std::string marker;
  std::int64_t version = 0;
  UIGraph read;
  ChartPlacement where;
  bool ok = in.String(kStringCode, marker) &&
            (marker == kChartRecordMarker || in.Fail("not a chart definition")) &&
            in.IntIn(kOldestVersion, kVersion, version) && ReadSettings(in, read, version);
  std::int64_t series = 0;
  ok = ok && in.IntIn(read.seriesCount, read.seriesCount, series);
  for (int i = 0; ok && i < read.seriesCount; ++i) ok = ReadSeries(in, read, i);
  int entities = 0;
  ok = ok && in.Point(where.insertion) && in.Count(1, entities);
  where.entities.reserve(entities);
  for (int k = 0; ok && k < entities; ++k) {
    ZcDbObjectId id;
    ok = in.Id(id);
    where.entities.append(id);
  }
  ok = ok && in.AtEnd();
  if (!ok) {
    error = in.error();
    return false;
  }
  CopyDefinition(read, chart);
  placement = std::move(where);
  return true;
}
