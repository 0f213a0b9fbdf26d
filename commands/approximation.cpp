#include "commands/approximation.h"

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

// Relative size below which n * Sxx - Sx^2 (n times the sum of squared
// deviations) counts as zero: the values are all equal and only rounding of
// the sums is left.
constexpr double kDegenerate = 1e-12;

bool IsDegenerate(double spread, double n, double sumOfSquares) {
  return !(spread > kDegenerate * n * sumOfSquares);
}

constexpr int kMiddleCenter = 5;
constexpr int kTopCenter = 2;
constexpr int kBottomCenter = 8;

}  // namespace

LineFit FitLine(const PointList& points) {
  const double n = points.length();
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (const ZcGePoint3d& p : points) {
    sx += p.x;
    sy += p.y;
    sxx += p.x * p.x;
    syy += p.y * p.y;
    sxy += p.x * p.y;
  }
  const double dxx = n * sxx - sx * sx;
  const double dyy = n * syy - sy * sy;
  const bool xDegenerate = IsDegenerate(dxx, n, sxx);
  const bool yDegenerate = IsDegenerate(dyy, n, syy);

  LineFit fit;
  if (xDegenerate) {
    fit.a = fit.b = fit.r = fit.s = kUndefined;
    return fit;
  }
  fit.a = (n * sxy - sx * sy) / dxx;
  fit.b = (sy * sxx - sx * sxy) / dxx;
  fit.r = yDegenerate ? kUndefined : (n * sxy - sx * sy) / (std::sqrt(dxx) * std::sqrt(dyy));
  if (points.length() <= 2) {
    fit.s = kUndefined;
  } else {
    double residuals = 0;
    for (const ZcGePoint3d& p : points) {
      const double e = p.y - fit.b - fit.a * p.x;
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
