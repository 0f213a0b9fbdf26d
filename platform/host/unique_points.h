// Host internals: the list of points an intersection reports, each point
// kept only when no point already in the list lies within a tolerance of it
// (the first one found wins). The decision is the one a scan of the whole
// list makes, found through an ordered index instead, so that a curve with
// many crossings costs about points * log points rather than points squared.
#ifndef RIRUDIR_PLATFORM_HOST_UNIQUE_POINTS_H_
#define RIRUDIR_PLATFORM_HOST_UNIQUE_POINTS_H_

#include <set>
#include <tuple>

#include "platform/host/dbcore.h"

namespace zchost::detail {

class UniquePoints {
 public:
  // Appends to `points`, which must outlive this object and change only
  // through it; the points already there count as found.
  UniquePoints(ZcGePoint3dArray& points, double tolerance);
  // Appends `p` unless a listed point is within the tolerance of it. A point
  // with a non-finite coordinate is never within any distance, so it is
  // always appended.
  void Add(const ZcGePoint3d& p);

 private:
  bool HasNear(const ZcGePoint3d& p) const;
  void Index(int i);

  // Below this many points a plain scan is cheaper than the index.
  static constexpr int kScanLimit = 16;
  ZcGePoint3dArray& points_;
  double tolerance_;
  bool indexed_ = false;
  // (x, y, index into points_) of every finite point, once indexed_.
  std::set<std::tuple<double, double, int>> index_;
};

}  // namespace zchost::detail

#endif  // RIRUDIR_PLATFORM_HOST_UNIQUE_POINTS_H_
