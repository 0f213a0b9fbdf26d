/*
 * Checks the geometry types against results worked out by hand. A table of matrices is applied to
 * one point each, and the remaining tests cover growing an empty box, the range of angles and unit
 * vectors. The cases also pin down conventions that other code relies on, such as the order of
 * matrix products and the sense of rotation.
 */
#include "platform/host/geometry.h"

#include <gtest/gtest.h>

namespace {

const double kPi = 3.14159265358979323846;

struct MatrixCase {
  const char* name;
  ZcGeMatrix3d matrix;
  ZcGePoint3d in, out;
};

TEST(GeometryTest, MatricesMovePointsAsDocumented) {
  const MatrixCase cases[] = {
      {"translation", ZcGeMatrix3d::translation({1, -2, 3}), {1, 1, 1}, {2, -1, 4}},
      {"quarter turn about Z",
       ZcGeMatrix3d::rotation(kPi / 2, ZcGeVector3d::kZAxis),
       {1, 0, 0},
       {0, 1, 0}},
      {"quarter turn about Z through (1,1,0)",
       ZcGeMatrix3d::rotation(kPi / 2, ZcGeVector3d::kZAxis, {1, 1, 0}),
       {2, 1, 0},
       {1, 2, 0}},
      {"quarter turn about -Y: X becomes Z",
       ZcGeMatrix3d::rotation(kPi / 2, {0, -1, 0}),
       {1, 0, 0},
       {0, 0, 1}},
      {"an unnormalised axis", ZcGeMatrix3d::rotation(kPi, {0, 0, 5}), {1, 2, 3}, {-1, -2, 3}},
      {"scaling about a centre", ZcGeMatrix3d::scaling(2, {1, 1, 1}), {2, 3, 1}, {3, 5, 1}},
      {"product applies the right factor first",
       ZcGeMatrix3d::translation({10, 0, 0}) *
           ZcGeMatrix3d::rotation(kPi / 2, ZcGeVector3d::kZAxis),
       {1, 0, 0},
       {10, 1, 0}},
  };
  for (const MatrixCase& c : cases) {
    SCOPED_TRACE(c.name);
    ZcGePoint3d p = c.matrix.apply(c.in);
    // The cosine of kPi / 2 is a tiny non-zero number in doubles, so the turned points are
    // compared with a tolerance.
    EXPECT_NEAR(p.x, c.out.x, 1e-12);
    EXPECT_NEAR(p.y, c.out.y, 1e-12);
    EXPECT_NEAR(p.z, c.out.z, 1e-12);
  }
  // Vectors ignore the translation.
  ZcGeVector3d v = ZcGeMatrix3d::translation({5, 5, 5}).apply(ZcGeVector3d(1, 0, 0));
  EXPECT_EQ(v, ZcGeVector3d(1, 0, 0));
}

TEST(GeometryTest, EmptyExtentsTakeWhateverIsAdded) {
  ZcDbExtents box;
  EXPECT_TRUE(box.isEmpty());
  box.addExt(ZcDbExtents());
  EXPECT_TRUE(box.isEmpty());
  box.addPoint({3, -1, 2});
  EXPECT_FALSE(box.isEmpty());
  EXPECT_EQ(box.minPoint(), ZcGePoint3d(3, -1, 2));
  EXPECT_EQ(box.maxPoint(), ZcGePoint3d(3, -1, 2));
  // The corners arrive in mixed order: set sorts them per axis into (-2,4,0) and (0,5,1) before
  // the union with (3,-1,2).
  box.addExt(ZcDbExtents({0, 5, 0}, {-2, 4, 1}));
  EXPECT_EQ(box.minPoint(), ZcGePoint3d(-2, -1, 0));
  EXPECT_EQ(box.maxPoint(), ZcGePoint3d(3, 5, 2));
}

TEST(GeometryTest, AnglesAndNormals) {
  EXPECT_DOUBLE_EQ(ZcGeVector2d(0, -1).angle(), 3 * kPi / 2);
  EXPECT_DOUBLE_EQ(ZcGeVector2d(-1, 0).angle(), kPi);
  // A zero vector has no direction, and must come back as zero rather than as NaN from a division
  // by its length.
  EXPECT_EQ(ZcGeVector3d().normal(), ZcGeVector3d());
  EXPECT_DOUBLE_EQ(ZcGeVector3d(3, 4, 0).normal().x, 0.6);
}

}  // namespace
