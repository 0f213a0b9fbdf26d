#include "platform/host/unique_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using zchost::detail::UniquePoints;

// The rule the index must reproduce: a point is kept when no point kept
// before it is within the tolerance.
ZcGePoint3dArray ScanReference(const ZcGePoint3dArray& start, const std::vector<ZcGePoint3d>& in,
                               double tol) {
  ZcGePoint3dArray out = start;
  for (const ZcGePoint3d& p : in) {
    bool near = false;
    for (const ZcGePoint3d& q : out) near = near || q.isEqualTo(p, tol);
    if (!near) out.append(p);
  }
  return out;
}

// Clusters of points closer and farther than the tolerance, on a vertical
// line, far from the origin (where doubles are spaced wider than the
// tolerance), and with non-finite coordinates; each starts from a list that
// already holds points.
TEST(UniquePointsTest, KeepsWhatAScanOfTheWholeListKeeps) {
  constexpr double kTol = 1e-9;
  const double kNan = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  struct Case {
    const char* name;
    double scale;  // where the clusters sit
    bool vertical;
  };
  for (const Case& c : {Case{"near the origin", 1.0, false}, Case{"vertical line", 1.0, true},
                        Case{"far away", 1e17, false}, Case{"middle", 3e6, false}}) {
    SCOPED_TRACE(c.name);
    ZcGePoint3dArray start{{c.scale, 0, 0}, {kNan, 0, 0}};
    std::vector<ZcGePoint3d> in;
    for (int cluster = 0; cluster < 300; ++cluster) {
      const ZcGePoint3d centre(c.vertical ? c.scale : c.scale + cluster * 1e-6 * unit(random),
                               cluster % 7 * 1e-8, 0);
      for (int k = 0; k < 5; ++k)
        in.push_back({centre.x + (c.vertical ? 0 : 1.5e-9 * unit(random)),
                      centre.y + 1.5e-9 * unit(random), (k % 2) * 0.6e-9});
    }
    in.push_back({kNan, 0, 0});
    in.push_back({kInf, 0, 0});
    in.push_back({kInf, 0, 0});
    in.push_back(start[0]);
    ZcGePoint3dArray got = start;
    UniquePoints unique(got, kTol);
    for (const ZcGePoint3d& p : in) unique.Add(p);
    const ZcGePoint3dArray want = ScanReference(start, in, kTol);
    ASSERT_EQ(got.length(), want.length());
    for (int i = 0; i < want.length(); ++i) {
      // Bitwise, so that NaN entries compare too.
      EXPECT_EQ(std::memcmp(&got[i], &want[i], sizeof(ZcGePoint3d)), 0) << i;
    }
    // Far away many clusters fall on the same doubles; enough remain to matter.
    EXPECT_GT(want.length(), 20);
  }
}

}  // namespace
