#include "commands/approximation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "cad/entities.h"
#include "cad/geometry_helpers.h"
#include "cad/symbol_tables.h"
#include "cad/text.h"
#include "platform/host/zcad.h"
#include "platform/window/resources.h"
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

PointList SelectPointEntities(const std::string& prompt) {
  PointList points;
  PrintMessage(prompt);
  resbuf* filter = zcutBuildList(RTDXF0, "POINT", RTNONE);
  ads_name set = {0, 0};
  const int status = zcedSSGet(nullptr, nullptr, nullptr, filter, set);
  zcutRelRb(filter);
  if (status != RTNORM) return points;

  std::int32_t length = 0;
  if (zcedSSLength(set, &length) != RTNORM) length = 0;
  points.reserve(length);
  for (std::int32_t i = 0; i < length; ++i) {
    ads_name name = {0, 0};
    ZcDbObjectId id;
    ZcDbPoint* point = nullptr;
    if (zcedSSName(set, i, name) != RTNORM || zcdbGetObjectId(id, name) != Zcad::eOk ||
        zcdbOpenObject(point, id, ZcDb::kForRead) != Zcad::eOk) {
      continue;
    }
    points.append(point->position());
    point->close();
  }
  zcedSSFree(set);
  return points;
}

namespace {

// A multiline text made at `at` with the middle-centre attachment, then
// turned by `angle` and given `attachment`, closed.
void PlaceText(const std::string& contents, const ZcGePoint3d& at, double angle, int attachment) {
  ZcDbMText* text = CreateMText(contents, at, GetTextSize(), kMiddleCenter);
  if (text == nullptr) return;
  text->setRotation(angle);
  text->setAttachment(static_cast<ZcDbMText::AttachmentPoint>(attachment));
  text->close();
}

}  // namespace

void DrawRegressionLine(const Box& extents, const LineFit& fit) {
  const ZcGePoint3d& lo = extents.minPoint();
  const ZcGePoint3d& hi = extents.maxPoint();
  const ZcGePoint3d p1(lo.x, fit.a * lo.x + fit.b, 0);
  const ZcGePoint3d p2(hi.x, fit.a * hi.x + fit.b, 0);
  const ZcGePoint3d a = PerpendicularFoot(lo, p1, p2);
  const ZcGePoint3d b = PerpendicularFoot(hi, p1, p2);
  const double angle = PlanarAngle(a, b);
  CreateLine(a, b);
  const ZcGePoint3d middle = PointAlong(a, b, p1.distanceTo(p2) / 2);

  char equation[128];
  std::snprintf(equation, sizeof equation, "Y = %s * X + %s", FormatFitValue(fit.a).c_str(),
                FormatFitValue(fit.b).c_str());
  PlaceText(equation, middle, angle, kBottomCenter);

  const std::string statistics = LoadResString(IDS_CORRELATION) + ": " + FormatFitValue(fit.r) +
                                 "\n" + LoadResString(IDS_STANDARD_DEVIATION) + ": " +
                                 FormatFitValue(fit.s);
  PlaceText(statistics, middle, angle, kTopCenter);
}

void CommandAproksymacja() {
  const PointList points = SelectPointEntities(LoadResString(IDS_PROMPT_SELECT_POINTS));
  if (points.length() < 2) return;
  const LineFit fit = FitLine(points);
  if (std::isnan(fit.a)) {
    // Every point has the same x: no line y = a * x + b passes them.
    PrintMessage(
        "\nWszystkie punkty mają tę samą współrzędną X: prostej Y = a * X + b nie można "
        "wyznaczyć.");
    return;
  }
  DrawRegressionLine(PointListExtents(points), fit);
}
