#include "platform/host/unique_points.h"

#include <climits>
#include <limits>

namespace zchost::detail {

UniquePoints::UniquePoints(ZcGePoint3dArray& points, double tolerance)
    : points_(points), tolerance_(tolerance) {}

void UniquePoints::Index(int i) {
  const ZcGePoint3d& p = points_[i];
  if (p.isFinite()) index_.emplace(p.x, p.y, i);
}

void UniquePoints::Add(const ZcGePoint3d& p) {
  if (!indexed_ && points_.length() >= kScanLimit) {
    for (int i = 0; i < points_.length(); ++i) Index(i);
    indexed_ = true;
  }
  if (HasNear(p)) return;
  const int i = points_.append(p);
  if (indexed_) Index(i);
}

bool UniquePoints::HasNear(const ZcGePoint3d& p) const {
  if (!indexed_) {
    for (const ZcGePoint3d& q : points_)
      if (q.isEqualTo(p, tolerance_)) return true;
    return false;
  }
  if (!p.isFinite()) return false;
  // Every point within the tolerance has x and y within it too. The bounds
  // are widened to twice the tolerance so that their rounding cannot leave
  // such a point out; where the spacing of doubles exceeds the tolerance,
  // only equal coordinates qualify, and the bounds still hold them.
  const double reach = 2 * tolerance_;
  const double x1 = p.x + reach, y0 = p.y - reach, y1 = p.y + reach;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  auto it = index_.lower_bound({p.x - reach, -kInf, INT_MIN});
  while (it != index_.end() && std::get<0>(*it) <= x1) {
    // Within one x, only the y range is visited, so that many points on one
    // vertical line do not make every query scan them all.
    const double x = std::get<0>(*it);
    for (it = index_.lower_bound({x, y0, INT_MIN});
         it != index_.end() && std::get<0>(*it) == x && std::get<1>(*it) <= y1; ++it) {
      if (points_[std::get<2>(*it)].isEqualTo(p, tolerance_)) return true;
    }
    it = index_.upper_bound({x, kInf, INT_MAX});
  }
  return false;
}

}  // namespace zchost::detail
