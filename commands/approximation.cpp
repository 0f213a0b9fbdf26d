#include "commands/approximation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cad/entities.h"
#include "cad/geometry_helpers.h"
#include "cad/symbol_tables.h"
#include "cad/text.h"
#include "platform/host/zcad.h"
#include "platform/window/resources.h"
#include "render/chart_layout.h"
#include "render/chart_series.h"
#include "resources/resource.h"

namespace {

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

// A spread of values no larger than this many units of the last place of
// the largest value is rounding only: the values are one value.
constexpr double kRoundingUlps = 8;

// True when values whose widest deviation from their mean is
// `widestDeviation` cannot be told apart from one value of size `largest`:
// all deviations zero, or none beyond the rounding of the values themselves.
bool IsDegenerate(double widestDeviation, double largest) {
  return !(widestDeviation > kRoundingUlps * std::numeric_limits<double>::epsilon() * largest);
}

constexpr int kMiddleCenter = 5;
constexpr int kTopCenter = 2;
constexpr int kBottomCenter = 8;

}  // namespace

// The formulas of the least-squares line, evaluated about the mean of the
// points: n·Sxx − Sx² is n·Σ(x − x̄)², n·Sxy − Sx·Sy is n·Σ(x − x̄)(y − ȳ),
// and b = ȳ − a·x̄. Summing squares of raw coordinates far from the origin
// (survey lines at x ≈ 5.5·10^6) cancels away all the digits of the
// spread; deviations keep them. The points are first taken relative to the
// first one, which is exact for points near each other, so that a set of one
// x gives deviations of exactly 0.
LineFit FitLine(const PointList& points) {
  const double n = points.length();
  const ZcGePoint3d origin = points.isEmpty() ? ZcGePoint3d() : points[0];
  double sx = 0, sy = 0, largestX = 0, largestY = 0;
  for (const ZcGePoint3d& p : points) {
    sx += p.x - origin.x;
    sy += p.y - origin.y;
    largestX = std::max(largestX, std::fabs(p.x));
    largestY = std::max(largestY, std::fabs(p.y));
  }
  const double mx = sx / n, my = sy / n;  // the means, relative to the origin
  double dxx = 0, dyy = 0, dxy = 0, widestX = 0, widestY = 0;
  for (const ZcGePoint3d& p : points) {
    const double dx = (p.x - origin.x) - mx, dy = (p.y - origin.y) - my;
    dxx += dx * dx;
    dyy += dy * dy;
    dxy += dx * dy;
    widestX = std::max(widestX, std::fabs(dx));
    widestY = std::max(widestY, std::fabs(dy));
  }

  LineFit fit;
  if (IsDegenerate(widestX, largestX)) {
    fit.a = fit.b = fit.r = fit.s = kUndefined;
    return fit;
  }
  fit.a = dxy / dxx;
  fit.b = (origin.y + my) - fit.a * (origin.x + mx);
  fit.r = IsDegenerate(widestY, largestY) ? kUndefined : dxy / (std::sqrt(dxx) * std::sqrt(dyy));
  if (points.length() <= 2) {
    fit.s = kUndefined;
  } else {
    double residuals = 0;
    for (const ZcGePoint3d& p : points) {
      const double e = ((p.y - origin.y) - my) - fit.a * ((p.x - origin.x) - mx);
      residuals += e * e;
    }
    fit.s = std::sqrt((1.0 / (n - 2)) * residuals);
  }
  return fit;
}

std::string FormatFitValue(double value) {
  if (std::isnan(value)) return "nieokreślone";
  return FormatReal(value);
}

namespace {

// The ids of the entities the user selects after `prompt`, of the DXF
// types `types` (a comma list); none for a cancelled selection. The
// selection set is released.
std::vector<ZcDbObjectId> SelectIds(const std::string& prompt, const char* types) {
  std::vector<ZcDbObjectId> ids;
  PrintMessage(prompt);
  resbuf* filter = zcutBuildList(RTDXF0, types, RTNONE);
  ads_name set = {0, 0};
  const int status = zcedSSGet(nullptr, nullptr, nullptr, filter, set);
  zcutRelRb(filter);
  if (status != RTNORM) return ids;
  std::int32_t length = 0;
  if (zcedSSLength(set, &length) != RTNORM) length = 0;
  ids.reserve(static_cast<std::size_t>(length));
  for (std::int32_t i = 0; i < length; ++i) {
    ads_name name = {0, 0};
    ZcDbObjectId id;
    if (zcedSSName(set, i, name) == RTNORM && zcdbGetObjectId(id, name) == Zcad::eOk)
      ids.push_back(id);
  }
  zcedSSFree(set);
  return ids;
}

// The position of the point entity `id`; false for anything else.
bool PointPosition(const ZcDbObjectId& id, ZcGePoint3d& position) {
  ZcDbPoint* point = nullptr;
  if (zcdbOpenObject(point, id, ZcDb::kForRead) != Zcad::eOk) return false;
  position = point->position();
  point->close();
  return true;
}

}  // namespace

PointList SelectPointEntities(const std::string& prompt) {
  PointList points;
  for (const ZcDbObjectId& id : SelectIds(prompt, "POINT")) {
    ZcGePoint3d p;
    if (PointPosition(id, p)) points.append(p);
  }
  return points;
}

namespace {

// A multiline text made at `at` with the middle-centre attachment, then
// turned by `angle` and given `attachment`, closed; `height` 0 for the
// host's text size, `layer` empty for the current layer.
ZcDbObjectId PlaceText(const std::string& contents, const ZcGePoint3d& at, double angle,
                       int attachment, double height = 0, const std::string& layer = "") {
  ZcDbMText* text = CreateMText(contents, at, height > 0 ? height : GetTextSize(), kMiddleCenter);
  if (text == nullptr) return ZcDbObjectId();
  text->setRotation(angle);
  text->setAttachment(static_cast<ZcDbMText::AttachmentPoint>(attachment));
  if (!layer.empty()) text->setLayer(layer);
  const ZcDbObjectId id = text->objectId();
  text->close();
  return id;
}

// How a fit is drawn: the texts' height (0: the host's) and, for a fit in
// data units, the line said under the statistics.
struct FitTexts {
  double height = 0;
  std::string dataLine;
  std::string layer;
};

void DrawFit(const Box& extents, const LineFit& fit, const FitTexts& texts);

}  // namespace

std::string FitEquation(const LineFit& fit, bool logX) {
  char equation[160];
  std::snprintf(equation, sizeof equation, logX ? "Y = %s * log10(X) + %s" : "Y = %s * X + %s",
                FormatFitValue(fit.a).c_str(), FormatFitValue(fit.b).c_str());
  return equation;
}

namespace {

std::string FitStatistics(const LineFit& fit) {
  return LoadResString(IDS_CORRELATION) + ": " + FormatFitValue(fit.r) + "\n" +
         LoadResString(IDS_STANDARD_DEVIATION) + ": " + FormatFitValue(fit.s);
}

void DrawFit(const Box& extents, const LineFit& fit, const FitTexts& texts) {
  const ZcGePoint3d& lo = extents.minPoint();
  const ZcGePoint3d& hi = extents.maxPoint();
  const ZcGePoint3d p1(lo.x, fit.a * lo.x + fit.b, 0);
  const ZcGePoint3d p2(hi.x, fit.a * hi.x + fit.b, 0);
  const ZcGePoint3d a = PerpendicularFoot(lo, p1, p2);
  const ZcGePoint3d b = PerpendicularFoot(hi, p1, p2);
  const double angle = PlanarAngle(a, b);
  CreateLine(a, b);
  const ZcGePoint3d middle = PointAlong(a, b, p1.distanceTo(p2) / 2);
  PlaceText(FitEquation(fit, false), middle, angle, kBottomCenter, texts.height);
  const ZcDbObjectId statistics =
      PlaceText(FitStatistics(fit), middle, angle, kTopCenter, texts.height);
  if (texts.dataLine.empty() || statistics.isNull()) return;
  // The line in data units hangs under the statistics, turned with them.
  const double h = texts.height > 0 ? texts.height : GetTextSize();
  double below = 3 * h;
  ZcDbMText* text = nullptr;
  if (zcdbOpenObject(text, statistics, ZcDb::kForRead) == Zcad::eOk) {
    below = text->actualHeight() + h / 2;
    text->close();
  }
  const ZcGeVector3d down(std::sin(angle) * below, -std::cos(angle) * below, 0);
  PlaceText(texts.dataLine, middle + down, angle, kTopCenter, texts.height, texts.layer);
}

// Prints the fit at the command line: the equation, then r and s.
void PrintFit(const LineFit& fit, bool logX, const std::string& caption) {
  PrintMessage("\n" + caption + FitEquation(fit, logX));
  PrintMessage("\n" + LoadResString(IDS_CORRELATION) + ": " + FormatFitValue(fit.r));
  PrintMessage("\n" + LoadResString(IDS_STANDARD_DEVIATION) + ": " + FormatFitValue(fit.s));
}

}  // namespace

void DrawRegressionLine(const Box& extents, const LineFit& fit) {
  DrawFit(extents, fit, FitTexts());
}

FitResult FitSelectedPoints() {
  FitResult result;
  PointList points;
  // The chart whose series were selected, while they all belong to one.
  std::unique_ptr<ChartSeriesMatch> chart;
  PointList data;
  bool oneChart = true;
  for (const ZcDbObjectId& id :
       SelectIds(LoadResString(IDS_PROMPT_SELECT_POINTS), "POINT,POLYLINE")) {
    ZcGePoint3d p;
    if (PointPosition(id, p)) {
      points.append(p);
      oneChart = false;
      continue;
    }
    std::unique_ptr<ChartSeriesMatch> series = FindChartSeries(id);
    if (!series) continue;  // a polyline of no chart: not a set of points
    for (const ZcGePoint3d& v : series->drawn) points.append(v);
    if (chart && chart->record != series->record) oneChart = false;
    for (const ZcGePoint3d& d : series->data) {
      data.append(series->log ? ZcGePoint3d(std::log10(std::fabs(d.x)), d.y, d.z) : d);
    }
    if (!chart) chart = std::move(series);
  }
  if (points.length() < 2) return result;
  const LineFit fit = FitLine(points);
  if (std::isnan(fit.a)) {
    // Every point has the same x: no line y = a * x + b passes them.
    PrintMessage(
        "\nWszystkie punkty mają tę samą współrzędną X: prostej Y = a * X + b nie można "
        "wyznaczyć.");
    return result;
  }
  result.fitted = true;
  result.drawn = fit;
  FitTexts texts;
  if (chart && oneChart && data.length() >= 2) {
    result.inData = true;
    result.logX = chart->log;
    result.data = FitLine(data);
    texts.height = ChartTextSize(*chart->chart);
    texts.layer = chart->chart->seriesLayers[chart->series];
    texts.dataLine =
        LoadResString(IDS_FIT_IN_DATA).substr(1) + FitEquation(result.data, result.logX);
  }
  DrawFit(PointListExtents(points), fit, texts);
  PrintFit(fit, false, "");
  if (result.inData) PrintFit(result.data, result.logX, LoadResString(IDS_FIT_IN_DATA).substr(1));
  return result;
}

void CommandAproksymacja() {
  FitSelectedPoints();
}
