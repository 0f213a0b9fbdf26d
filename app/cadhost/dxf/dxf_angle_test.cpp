#include "app/cadhost/dxf/dxf_angle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace cadhost {
namespace {

// Any angle read from a file is written back as degrees that read as the
// same radians, so a drawing saved twice has the same angles (and extents).
TEST(DxfAngle, DegreesWrittenForAnAngleReadReadBackAsThatAngle) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> spread(-1e6, 1e6);
  int plain_would_drift = 0;
  for (int i = 0; i < 100000; ++i) {
    const double read =
        RadiansOfDxf(i < 3 ? (double[]){177838.13853924698, 30.0, 1e-300}[i] : spread(random));
    const double written = DxfDegreesOf(read);
    ASSERT_EQ(RadiansOfDxf(written), read) << written;
    if (RadiansOfDxf(read * 180.0 / 3.141592653589793) != read) ++plain_would_drift;
  }
  // The plain product alone does not do it.
  EXPECT_GT(plain_would_drift, 0);
}

// An angle computed in the drawing is written the same before and after a
// save and an opening.
TEST(DxfAngle, AComputedAngleIsWrittenTheSameAfterASaveAndAnOpening) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> spread(-1e4, 1e4);
  for (int i = 0; i < 100000; ++i) {
    const double computed = std::atan2(spread(random), spread(random)) * (1 + i % 7);
    const double saved = DxfDegreesOf(computed);
    ASSERT_EQ(DxfDegreesOf(RadiansOfDxf(saved)), saved) << computed;
  }
}

// The degrees a file gave come back as it gave them, not as another text
// that reads the same (15, not 14.999999999999998).
TEST(DxfAngle, WholeDegreesComeBackWhole) {
  for (double degrees : {15.0, 30.0, 45.0, 90.0, 135.0, 270.0, 359.0, -15.0, 0.1}) {
    EXPECT_EQ(DxfDegreesOf(RadiansOfDxf(degrees)), degrees);
  }
}

TEST(DxfAngle, NonFiniteValuesPassThrough) {
  EXPECT_TRUE(std::isnan(DxfDegreesOf(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(DxfDegreesOf(-std::numeric_limits<double>::infinity()),
            -std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace cadhost
