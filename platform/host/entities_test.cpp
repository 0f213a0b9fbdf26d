#include "platform/host/entities.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/host/host_fixture.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The three checks are non-fatal, so one call can report a miss in each coordinate. A tolerance of
// 0 demands exact equality.
void ExpectPoint(const ZcGePoint3d& actual, const ZcGePoint3d& expected, double tol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// Works on a copy and orders by x, then by y where x is exactly equal; z takes no part. Tables of
// expected intersections must be listed in this same order.
std::vector<ZcGePoint3d> Sorted(const ZcGePoint3dArray& points) {
  std::vector<ZcGePoint3d> v(points.begin(), points.end());
  std::sort(v.begin(), v.end(), [](const ZcGePoint3d& a, const ZcGePoint3d& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
  });
  return v;
}

using EntitiesTest = HostTest;

// (0,0) - (10,0), a half circle bulging right to (10,10) (centre (10,5),
// radius 5), then (10,10) - (0,10).
ZcDbPolyline* Hook() {
  // The third number of a vertex is the bulge of the segment that starts there: the tangent of a
  // quarter of the arc's angle, positive for counter-clockwise. Bulge 1 is thus tan(45 degrees), a
  // half circle, and going up from (10,0) it lies to the right of the chord. The caller owns the
  // result.
  return HostTest::Poly({{0, 0, 0}, {10, 0, 1}, {10, 10, 0}, {0, 10, 0}}, false);
}

// One query point and the nearest point it must give; extend says whether the end segments may be
// prolonged past the polyline's ends.
struct ClosestCase {
  const char* name;
  ZcGePoint3d given;
  bool extend;
  ZcGePoint3d expected;
};

TEST_F(EntitiesTest, ClosestPointOnPolylineWithArcSegment) {
  const double r2 = std::sqrt(0.5);
  // Points near the arc are projected along the radius from its centre (10,5): (12,5) is 2 from
  // the centre and moves out to (15,5), 3 away, while both straight segments are 5 away. Without
  // extension a point past an end snaps to the end vertex; with it, the end segment acts as an
  // endless line, so (-3,-4) drops to (-3,0). The query's height of 7 is not carried into the
  // result, which stays in the polyline's plane.
  const ClosestCase cases[] = {
      {"on the first segment", {5, -3, 0}, false, {5, 0, 0}},
      {"on the arc's far point", {20, 5, 0}, false, {15, 5, 0}},
      {"inside the arc", {12, 5, 0}, false, {15, 5, 0}},
      {"on the arc at 45 degrees",
       {10 + 10 * r2, 5 + 10 * r2, 0},
       false,
       {10 + 5 * r2, 5 + 5 * r2, 0}},
      {"beyond the start", {-5, 0, 0}, false, {0, 0, 0}},
      {"beyond the start, extended", {-5, 0, 0}, true, {-5, 0, 0}},
      {"beyond the end", {-4, 10, 0}, false, {0, 10, 0}},
      {"beyond the end, extended", {-4, 10, 0}, true, {-4, 10, 0}},
      {"below the start, extended", {-3, -4, 0}, true, {-3, 0, 0}},
      {"above the plane", {5, -3, 7}, false, {5, 0, 0}},
  };
  std::unique_ptr<ZcDbPolyline> p(Hook());
  for (const ClosestCase& c : cases) {
    SCOPED_TRACE(c.name);
    ZcGePoint3d found;
    ASSERT_EQ(p->getClosestPointTo(c.given, found, c.extend), Zcad::eOk);
    ExpectPoint(found, c.expected, 1e-9);
  }
}

// A lightweight polyline measures its distance without building its path;
// the result is the one the path pieces give, to the last bit, for points
// near straight and bulged segments, far away, and on the closing segment.
TEST_F(EntitiesTest, PolylineDistanceIsThePathPiecesDistance) {
  std::unique_ptr<ZcDbPolyline> open(Hook());
  // This one has a closing segment from (0,8) to (0,0), and its bulge of -1 runs clockwise, so
  // that half circle dips into the square down to (4,4).
  std::unique_ptr<ZcDbPolyline> closed(Poly({{0, 0, 0.5}, {8, 0, 0}, {8, 8, -1}, {0, 8, 0}}, true));
  std::unique_ptr<ZcDbPolyline> single(Poly({{3, 4, 0}}, false));
  // The first two vertices coincide although the bulge is 1, which gives an arc segment with a
  // chord of length zero; the distance must still come out the same both ways.
  std::unique_ptr<ZcDbPolyline> repeated(Poly({{1, 1, 1}, {1, 1, 0}, {5, 1, 0}}, false));
  const ZcGePoint3d queries[] = {{5, -1, 0}, {16, 5, 0}, {14.9, 5.2, 0}, {5, 5, 0},   {-3, 12, 0},
                                 {-1, 4, 0}, {4, 9, 0},  {1e6, -1e6, 0}, {10, 10, 0}, {3, 4, 0}};
  for (const ZcDbPolyline* poly : {open.get(), closed.get(), single.get(), repeated.get()}) {
    for (const ZcGePoint3d& q : queries) {
      SCOPED_TRACE(testing::Message() << poly->numVerts() << " vertices, " << q.x << "," << q.y);
      // The qualified call bypasses virtual dispatch and runs the base class's general computation
      // on the same object. EXPECT_EQ allows no rounding difference, so a change in the order of
      // arithmetic in either one can break this.
      EXPECT_EQ(poly->distanceTo2d(q), poly->ZcDbEntity::distanceTo2d(q));
    }
  }
  // The point is 6 from the arc's centre (10,5) and the radius is 5, which leaves 1. This pins the
  // value itself, since the loop above would also pass if both computations were wrong in the same
  // way.
  EXPECT_NEAR(open->distanceTo2d({16, 5, 0}), 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(single->distanceTo2d({0, 0, 0}), 5.0);
}

TEST_F(EntitiesTest, ExtendedArcEndSegmentBecomesItsCircle) {
  // One half circle below (0,0) - (10,0): centre (5,0), radius 5.
  std::unique_ptr<ZcDbPolyline> p(Poly({{0, 0, 1}, {10, 0, 0}}, false));
  ZcGePoint3d found;
  // The point lies above the chord and the arc below it, so the radial projection misses the arc
  // and the nearer end wins: (10,0) is about 8.94 away, (0,0) is 10.
  ASSERT_EQ(p->getClosestPointTo({6, 8, 0}, found, false), Zcad::eOk);
  ExpectPoint(found, {10, 0, 0}, 1e-12);
  ASSERT_EQ(p->getClosestPointTo({6, 8, 0}, found, true), Zcad::eOk);
  // Once extended, the arc counts as its full circle. From the centre (5,0) the query is offset by
  // (1,8), of length sqrt(65), so the answer is the centre plus 5/sqrt(65) times that offset.
  ExpectPoint(found, {5 + 5 / std::sqrt(65.0), 40 / std::sqrt(65.0), 0}, 1e-9);
}

TEST_F(EntitiesTest, QuarterArcSegmentUsesItsTrueCentre) {
  // (10,0) to (0,10) counter-clockwise about the origin, then back down.
  const double r2 = std::sqrt(0.5);
  // A quarter circle turns 90 degrees, so its bulge is tan(22.5 degrees), that is tan(pi/8).
  // Unlike a half circle, its centre isn't the middle of the chord, so this catches a centre
  // computed from the chord alone.
  std::unique_ptr<ZcDbPolyline> p(Poly({{10, 0, std::tan(kPi / 8)}, {0, 10, 0}, {0, 0, 0}}, false));
  ZcGePoint3d found;
  ASSERT_EQ(p->getClosestPointTo({10, 10, 0}, found), Zcad::eOk);
  ExpectPoint(found, {10 * r2, 10 * r2, 0}, 1e-9);
  // From (1,1) the arc is about 8.6 away, while the straight piece from (0,10) to (0,0) is 1 away,
  // so the straight piece wins.
  ASSERT_EQ(p->getClosestPointTo({1, 1, 0}, found), Zcad::eOk);
  ExpectPoint(found, {0, 1, 0}, 1e-9);
  ZcDbLine diagonal({0, 0, 0}, {1, 1, 0});
  ZcGePoint3dArray points;
  // The extended diagonal meets the last vertex at the origin and the arc at 45 degrees. It would
  // also cross the full circle at 225 degrees, but that point is outside the quarter, hence two
  // points and not three.
  ASSERT_EQ(p->intersectWith(&diagonal, ZcDb::kExtendArg, points), Zcad::eOk);
  std::vector<ZcGePoint3d> got = Sorted(points);
  ASSERT_EQ(got.size(), 2u);
  ExpectPoint(got[0], {0, 0, 0}, 1e-9);
  ExpectPoint(got[1], {10 * r2, 10 * r2, 0}, 1e-9);
}

// The polyline is the object called and the line is the argument, so kExtendThis prolongs the
// polyline and kExtendArg prolongs the line.
struct IntersectCase {
  const char* name;
  ZcGePoint3d lineStart, lineEnd;
  ZcDb::Intersect mode;
  std::vector<ZcGePoint3d> expected;  // sorted by x, then y
};

TEST_F(EntitiesTest, BulgedPolylineMeetsLineExtendedToInfinity) {
  // The lower half of the circle of radius 5 about the origin.
  std::unique_ptr<ZcDbPolyline> arc(Poly({{-5, 0, 1}, {5, 0, 0}}, false));
  // At y = -3 and y = 3 the circle of radius 5 has x = -4 and 4, since 3-4-5 is a right triangle.
  // The points at y = 3 need both extensions: the line must grow to reach them, and the arc must
  // become a full circle to contain them. A tangent line touches at one point, which must not be
  // listed twice.
  const IntersectCase cases[] = {
      {"short vertical line, not extended", {0, -10, 0}, {0, -8, 0}, ZcDb::kOnBothOperands, {}},
      {"short vertical line, extended", {0, -10, 0}, {0, -8, 0}, ZcDb::kExtendArg, {{0, -5, 0}}},
      {"horizontal chord below",
       {-10, -3, 0},
       {-9, -3, 0},
       ZcDb::kExtendArg,
       {{-4, -3, 0}, {4, -3, 0}}},
      {"above: the upper half is no part", {-10, 3, 0}, {-9, 3, 0}, ZcDb::kExtendArg, {}},
      {"extending the polyline instead", {-10, 3, 0}, {-9, 3, 0}, ZcDb::kExtendThis, {}},
      {"both extended", {-10, 3, 0}, {-9, 3, 0}, ZcDb::kExtendBoth, {{-4, 3, 0}, {4, 3, 0}}},
      {"tangent at the bottom", {-1, -5, 0}, {1, -5, 0}, ZcDb::kOnBothOperands, {{0, -5, 0}}},
  };
  for (const IntersectCase& c : cases) {
    SCOPED_TRACE(c.name);
    ZcDbLine line(c.lineStart, c.lineEnd);
    ZcGePoint3dArray points;
    ASSERT_EQ(arc->intersectWith(&line, c.mode, points), Zcad::eOk);
    std::vector<ZcGePoint3d> got = Sorted(points);
    // A fatal check, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) ExpectPoint(got[i], c.expected[i], 1e-7);
  }
}

// Extending a polyline of straight segments extends its first segment
// back before its start and its last one on past its end, and no segment
// between.
TEST_F(EntitiesTest, AStraightPolylineExtendsOnlyAtItsEnds) {
  // (0,0) - (10,0) - (10,10) - (20,10).
  std::unique_ptr<ZcDbPolyline> p(Poly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}}, false));
  const IntersectCase cases[] = {
      {"past the end, not extended", {25, 9, 0}, {25, 11, 0}, ZcDb::kOnBothOperands, {}},
      {"past the end, extended", {25, 9, 0}, {25, 11, 0}, ZcDb::kExtendThis, {{25, 10, 0}}},
      {"before the start, extended", {-5, -1, 0}, {-5, 1, 0}, ZcDb::kExtendThis, {{-5, 0, 0}}},
      // The middle segment's line, x = 10, extended would be met at y = 20.
      {"beyond a middle segment", {9, 20, 0}, {11, 20, 0}, ZcDb::kExtendThis, {}},
  };
  for (const IntersectCase& c : cases) {
    SCOPED_TRACE(c.name);
    ZcDbLine line(c.lineStart, c.lineEnd);
    ZcGePoint3dArray points;
    ASSERT_EQ(p->intersectWith(&line, c.mode, points), Zcad::eOk);
    std::vector<ZcGePoint3d> got = Sorted(points);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) ExpectPoint(got[i], c.expected[i], 1e-9);
  }
}

// The extended line y = 5 just touches the peak at (5,5), which is the end of one segment and the
// start of the next. Both segments find the point, and the duplicate must be merged.
TEST_F(EntitiesTest, IntersectionAtASharedVertexIsReportedOnce) {
  std::unique_ptr<ZcDbPolyline> p(Poly({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}, false));
  ZcDbLine line({0, 5, 0}, {1, 5, 0});
  ZcGePoint3dArray points;
  ASSERT_EQ(p->intersectWith(&line, ZcDb::kExtendArg, points), Zcad::eOk);
  ASSERT_EQ(points.length(), 1);
  ExpectPoint(points[0], {5, 5, 0}, 1e-12);
}

// Each vertex is x, y and the bulge of the segment that leaves it.
struct AreaCase {
  const char* name;
  std::vector<std::array<double, 3>> vertices;
  bool closed;
  double expected;
};

TEST_F(EntitiesTest, AreaOfClosedPolylinesWithBulges) {
  const double quarter = std::tan(kPi / 8);
  // The area is positive whichever way the outline runs, but the sign of a bulge still matters
  // relative to that direction. On the counter-clockwise square, bulge 1 on the bottom side adds a
  // half disc of radius 5, area 12.5 pi, and bulge -1 removes it. An open polyline is measured as
  // if a straight chord joined its ends: 4 * 3 / 2 = 6.
  const AreaCase cases[] = {
      {"circle of two half circles", {{3, 0, 1}, {-3, 0, 1}}, true, 9 * kPi},
      {"same circle run clockwise", {{3, 0, -1}, {-3, 0, -1}}, true, 9 * kPi},
      {"square", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true, 100},
      {"square with a half disc outside",
       {{0, 0, 1}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
       true,
       100 + 12.5 * kPi},
      {"square with a half disc cut out",
       {{0, 0, -1}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
       true,
       100 - 12.5 * kPi},
      {"quarter disc", {{0, 0, 0}, {10, 0, quarter}, {0, 10, 0}}, true, 25 * kPi},
      {"open polyline closed by its chord", {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, false, 6},
      {"a single vertex", {{1, 1, 0}}, true, 0},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ZcDbPolyline> p(Poly(c.vertices, c.closed));
    // Starts at a value no area can have, so the single-vertex case shows that 0 was really
    // written.
    double area = -1;
    ASSERT_EQ(p->getArea(area), Zcad::eOk);
    EXPECT_NEAR(area, c.expected, 1e-9);
  }
}

TEST_F(EntitiesTest, BulgedExtentsIncludeTheArcsFarPoints) {
  std::unique_ptr<ZcDbPolyline> p(Hook());
  ZcDbExtents box;
  ASSERT_EQ(p->getGeomExtents(box), Zcad::eOk);
  ExpectPoint(box.minPoint(), {0, 0, 0}, 1e-12);
  // The vertices reach x = 10 at most; the 15 comes from the arc's point (15,5), where its tangent
  // is vertical.
  ExpectPoint(box.maxPoint(), {15, 10, 0}, 1e-12);
  ZcDbArc arc({0, 0, 0}, 2, kPi / 4, 3 * kPi / 4);  // passes the top at (0,2)
  // The box still holds the polyline's extents here, so the call must replace them and not merge
  // with them, or the maximum x would stay 15. The arc's ends are at height sqrt(2), and its top
  // at 90 degrees raises the maximum y to 2.
  ASSERT_EQ(arc.getGeomExtents(box), Zcad::eOk);
  ExpectPoint(box.minPoint(), {-std::sqrt(2.0), std::sqrt(2.0), 0}, 1e-12);
  ExpectPoint(box.maxPoint(), {std::sqrt(2.0), 2, 0}, 1e-12);
}

// The location is where the attachment corner or centre of the text block sits; the rotation is in
// radians about that point.
struct MTextCase {
  const char* contents;
  double height, rotation;
  ZcDbMText::AttachmentPoint attachment;
  ZcGePoint3d location, min, max;
};

TEST_F(EntitiesTest, RotatedMTextExtentsFollowTheMetricModel) {
  // "ABCD" at height 2 is 4 * 0.6 * 2 = 4.8 wide and 2 high.
  const double c45 = std::sqrt(0.5);
  // Each character is 0.6 of the height wide, and each further line adds 5/3 of the height. At 90
  // degrees text runs up the page and its lines stack towards +x, so a top-left block at (10,20)
  // covers x 10 to 12 and y 20 to 24.8. Width counts characters, not bytes: the six-byte string is
  // three characters, 1.8 wide. In the "H2x" case AB takes 2.4, and C and the %%d symbol 0.6 each,
  // 3.6 in all, while the line height stays 1. Empty text still has the height of one line.
  const MTextCase cases[] = {
      {"ABCD", 2, kPi / 2, ZcDbMText::kTopLeft, {10, 20, 0}, {10, 20, 0}, {12, 24.8, 0}},
      {"ABCD", 2, kPi / 2, ZcDbMText::kMiddleCenter, {10, 20, 0}, {9, 17.6, 0}, {11, 22.4, 0}},
      {"ABCD", 2, kPi / 2, ZcDbMText::kBottomRight, {10, 20, 0}, {8, 15.2, 0}, {10, 20, 0}},
      {"AB\nCDEF", 1, 0, ZcDbMText::kBottomLeft, {0, 0, 0}, {0, 0, 0}, {2.4, 1 + 5.0 / 3, 0}},
      {"AB",
       1,
       kPi / 4,
       ZcDbMText::kTopLeft,
       {0, 0, 0},
       {0, -c45, 0},
       {1.2 * c45 + c45, 1.2 * c45, 0}},
      {"\xc5\x81\xc3\xb3\xc5\xbc", 1, 0, ZcDbMText::kTopLeft, {0, 0, 0}, {0, -1, 0}, {1.8, 0, 0}},
      // "\P" and a line feed both break a line, carriage returns have no
      // width, a break at the end still adds a line; the widest line wins.
      {"ABC\\PD\r\nEFGHI\n",
       1,
       0,
       ZcDbMText::kBottomLeft,
       {0, 0, 0},
       {0, 0, 0},
       {3, 1 + 3 * 5.0 / 3, 0}},
      {"\\", 1, 0, ZcDbMText::kBottomLeft, {0, 0, 0}, {0, 0, 0}, {0.6, 1, 0}},
      // Formatting codes take no room; what they format takes its own.
      {"{\\H2x;AB}C%%d", 1, 0, ZcDbMText::kBottomLeft, {0, 0, 0}, {0, 0, 0}, {3.6, 1, 0}},
      // A decade label of a logarithmic axis: "10" and a raised "3" at
      // 0.7 of 0.7 of the height.
      {"{\\A1;10{\\H0.7x;\\S3^;}}",
       1,
       0,
       ZcDbMText::kBottomLeft,
       {0, 0, 0},
       {0, 0, 0},
       {1.2 + 0.6 * 0.49, 1, 0}},
      {"", 1, 0, ZcDbMText::kBottomLeft, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}},
  };
  for (const MTextCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.contents << " attachment " << c.attachment);
    ZcDbMText text;
    text.setContents(c.contents);
    text.setTextHeight(c.height);
    text.setRotation(c.rotation);
    text.setAttachment(c.attachment);
    text.setLocation(c.location);
    ZcDbExtents box;
    ASSERT_EQ(text.getGeomExtents(box), Zcad::eOk);
    ExpectPoint(box.minPoint(), c.min, 1e-9);
    ExpectPoint(box.maxPoint(), c.max, 1e-9);
  }
}

// A single-line text stands where its alignment puts it: "ABCD" 2 high is
// 4.8 long (0.6 of the height a character); an aligned text is as high as
// its length makes it, a fitted one keeps its height.
TEST_F(EntitiesTest, SingleLineTextStandsWhereItsAlignmentPutsIt) {
  const struct {
    ZcDbText::TextHorzMode horizontal;
    ZcDbText::TextVertMode vertical;
    ZcGePoint3d start;
    double length, height;
  } cases[] = {
      {ZcDbText::kTextLeft, ZcDbText::kTextBase, {1, 1, 0}, 4.8, 2},
      {ZcDbText::kTextCenter, ZcDbText::kTextBase, {7.6, 20, 0}, 4.8, 2},
      {ZcDbText::kTextRight, ZcDbText::kTextTop, {5.2, 18, 0}, 4.8, 2},
      {ZcDbText::kTextMid, ZcDbText::kTextBase, {7.6, 19, 0}, 4.8, 2},
      {ZcDbText::kTextLeft, ZcDbText::kTextVertMid, {10, 19, 0}, 4.8, 2},
      {ZcDbText::kTextAlign, ZcDbText::kTextBase, {1, 1, 0}, 9, 3.75},
      {ZcDbText::kTextFit, ZcDbText::kTextBase, {1, 1, 0}, 9, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.horizontal * 10 + c.vertical);
    ZcDbText text;
    ASSERT_EQ(text.setTextString("ABCD"), Zcad::eOk);
    text.setHeight(2);
    text.setPosition(ZcGePoint3d(1, 1, 0));
    // An aligned or fitted text runs to its second point; the others stand
    // on it.
    const bool between = c.horizontal == ZcDbText::kTextAlign || c.horizontal == ZcDbText::kTextFit;
    text.setAlignmentPoint(ZcGePoint3d(10, between ? 1 : 20, 0));
    text.setHorizontalMode(c.horizontal);
    text.setVerticalMode(c.vertical);
    EXPECT_NEAR(text.baselineStart().x, c.start.x, 1e-12);
    EXPECT_NEAR(text.baselineStart().y, c.start.y, 1e-12);
    EXPECT_NEAR(text.length(), c.length, 1e-12);
    EXPECT_NEAR(text.drawnHeight(), c.height, 1e-12);
    ZcDbExtents box;
    ASSERT_EQ(text.getGeomExtents(box), Zcad::eOk);
    EXPECT_NEAR(box.maxPoint().x - box.minPoint().x, c.length, 1e-12);
    EXPECT_NEAR(box.maxPoint().y - box.minPoint().y, c.height, 1e-12);
  }
  // Turned a quarter about the origin, both points and the angle follow.
  ZcDbText text;
  text.setTextString("AB");
  text.setPosition(ZcGePoint3d(2, 0, 0));
  text.setAlignmentPoint(ZcGePoint3d(4, 0, 0));
  text.setHorizontalMode(ZcDbText::kTextCenter);
  ASSERT_EQ(text.transformBy(
                ZcGeMatrix3d::rotation(M_PI / 2, ZcGeVector3d::kZAxis, ZcGePoint3d::kOrigin)),
            Zcad::eOk);
  EXPECT_NEAR(text.alignmentPoint().y, 4, 1e-12);
  EXPECT_NEAR(text.rotation(), M_PI / 2, 1e-12);
  EXPECT_NEAR(text.direction().y, 1, 1e-12);
  // What no text can hold is refused.
  EXPECT_EQ(text.setHeight(0), Zcad::eInvalidInput);
  EXPECT_EQ(text.setWidthFactor(-1), Zcad::eInvalidInput);
  EXPECT_EQ(text.setOblique(M_PI / 2), Zcad::eInvalidInput);
  EXPECT_EQ(text.setHorizontalMode(static_cast<ZcDbText::TextHorzMode>(9)), Zcad::eInvalidInput);
}

TEST_F(EntitiesTest, MTextTakesTheDrawingTextSize) {
  resbuf size;
  // The type tag must match the union member filled on the next line, as it tells the reader which
  // member is valid.
  size.restype = RTREAL;
  size.resval.rreal = 7.5;
  ASSERT_EQ(zcedSetVar("TEXTSIZE", &size), RTNORM);
  ZcDbMText text;
  EXPECT_DOUBLE_EQ(text.textHeight(), 7.5);
  // A height of zero is refused and the earlier value stays in place.
  EXPECT_EQ(text.setTextHeight(0), Zcad::eInvalidInput);
  EXPECT_DOUBLE_EQ(text.textHeight(), 7.5);
}

TEST_F(EntitiesTest, HatchTakesTheDrawingPatternScale) {
  resbuf scale;
  scale.restype = RTREAL;
  scale.resval.rreal = 0.25;
  ASSERT_EQ(zcedSetVar("HPSCALE", &scale), RTNORM);
  ZcDbHatch hatch;
  // Unlike the text height above, the drawing's scale is not picked up on construction; a new
  // hatch has 1.0 until setDatabaseDefaults is called.
  EXPECT_DOUBLE_EQ(hatch.patternScale(), 1.0);
  hatch.setDatabaseDefaults();
  EXPECT_DOUBLE_EQ(hatch.patternScale(), 0.25);
}

struct LeaderCase {
  const char* name;
  ZcGeMatrix3d matrix;
  std::vector<ZcGePoint3d> before, after;
};

TEST_F(EntitiesTest, LeaderTransformsEveryVertex) {
  // A positive angle turns counter-clockwise when seen from the tip of the axis. About -Y that
  // sends X to Z and Z to -X, so (1,2,3) becomes (-3,2,1). In the second case the centre (10,0,0)
  // stays put, and (11,0,0), one unit to its right, ends one unit above it.
  const LeaderCase cases[] = {
      {"90 degrees about (0,-1,0): X turns into Z",
       ZcGeMatrix3d::rotation(kPi / 2, ZcGeVector3d(0, -1, 0)),
       {{5, 0, 0}, {0, 0, 0}, {1, 2, 3}},
       {{0, 0, 5}, {0, 0, 0}, {-3, 2, 1}}},
      {"90 degrees about Z through (10,0,0)",
       ZcGeMatrix3d::rotation(kPi / 2, ZcGeVector3d::kZAxis, ZcGePoint3d(10, 0, 0)),
       {{11, 0, 0}, {10, 0, 0}},
       {{10, 1, 0}, {10, 0, 0}}},
      {"translation",
       ZcGeMatrix3d::translation({1, 2, 3}),
       {{0, 0, 0}, {1, 1, 1}},
       {{1, 2, 3}, {2, 3, 4}}},
  };
  for (const LeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ZcDbLeader leader;
    for (const ZcGePoint3d& p : c.before) leader.appendVertex(p);
    ASSERT_EQ(leader.transformBy(c.matrix), Zcad::eOk);
    // Must be fatal: the loop below reads the expected points by the leader's own vertex count.
    ASSERT_EQ(leader.numVertices(), static_cast<int>(c.after.size()));
    for (int i = 0; i < leader.numVertices(); ++i)
      ExpectPoint(leader.vertexAt(i), c.after[static_cast<std::size_t>(i)], 1e-12);
  }
}

TEST_F(EntitiesTest, PlanarEntitiesFollowRotationAboutZ) {
  ZcGeMatrix3d quarter = ZcGeMatrix3d::rotation(kPi / 2, ZcGeVector3d::kZAxis);
  ZcDbArc arc({2, 0, 0}, 1, 0, kPi / 2);
  ASSERT_EQ(arc.transformBy(quarter), Zcad::eOk);
  ExpectPoint(arc.center(), {0, 2, 0}, 1e-12);
  // The arc stores its angles from a fixed direction, so a quarter turn has to be added to both of
  // them as well as moving the centre.
  EXPECT_NEAR(arc.startAngle(), kPi / 2, 1e-12);
  EXPECT_NEAR(arc.endAngle(), kPi, 1e-12);
  ZcDbMText text;
  text.setLocation({1, 0, 0});
  ASSERT_EQ(text.transformBy(quarter), Zcad::eOk);
  ExpectPoint(text.location(), {0, 1, 0}, 1e-12);
  EXPECT_NEAR(text.rotation(), kPi / 2, 1e-12);
  // A tilt out of the XY plane has no meaning for a planar entity here.
  std::unique_ptr<ZcDbPolyline> p(Hook());
  EXPECT_EQ(p->transformBy(ZcGeMatrix3d::rotation(kPi / 2, ZcGeVector3d::kXAxis)),
            Zcad::eNotApplicable);
}

// Turning a planar entity over (half a turn about an axis in the XY plane)
// makes it face -Z; its world geometry follows the turn as for any mirror.
// A plain mirror in the plane keeps the normal.
TEST_F(EntitiesTest, TurningOverFlipsTheNormal) {
  // Half a turn about Y maps x to -x and z to -z, so in the plane it looks like a mirror, and the
  // sign of the normal is what tells the two apart.
  ZcGeMatrix3d over = ZcGeMatrix3d::rotation(kPi, ZcGeVector3d::kYAxis);
  ZcDbCircle circle({4, 3, 0}, ZcGeVector3d::kZAxis, 1);
  ASSERT_EQ(circle.transformBy(over), Zcad::eOk);
  ExpectPoint(circle.center(), {-4, 3, 0}, 1e-12);
  EXPECT_EQ(circle.normal(), ZcGeVector3d(0, 0, -1));
  // A second turn must restore +Z, which shows that the flip is relative to the current normal and
  // not simply set to -Z.
  ASSERT_EQ(circle.transformBy(over), Zcad::eOk);
  EXPECT_EQ(circle.normal(), ZcGeVector3d(0, 0, 1));

  ZcDbArc arc({0, 0, 0}, 1, 0, kPi / 2);
  ASSERT_EQ(arc.transformBy(over), Zcad::eOk);
  EXPECT_EQ(arc.normal().z, -1.0);
  ZcGePoint3d start, end;
  arc.getStartPoint(start);
  arc.getEndPoint(end);
  // The original ran from (1,0) to (0,1), whose images are (-1,0) and (0,1). Start and end have
  // changed places, so the arc still runs counter-clockwise in world coordinates, from 90 to 180
  // degrees.
  ExpectPoint(start, {0, 1, 0}, 1e-12);
  ExpectPoint(end, {-1, 0, 0}, 1e-12);

  std::unique_ptr<ZcDbPolyline> p(Hook());
  ASSERT_EQ(p->transformBy(over), Zcad::eOk);
  EXPECT_EQ(p->normal().z, -1.0);
  ZcDbHatch hatch;
  ASSERT_EQ(hatch.transformBy(over), Zcad::eOk);
  EXPECT_EQ(hatch.normal().z, -1.0);
  ZcDbCircle mirrored({4, 3, 0}, ZcGeVector3d::kZAxis, 1);
  ZcGeMatrix3d mirror;
  // Negating the x scale alone leaves z untouched, so the circle moves to the same place as under
  // the turn but its normal stays +Z.
  mirror.entry[0][0] = -1;
  ASSERT_EQ(mirrored.transformBy(mirror), Zcad::eOk);
  ExpectPoint(mirrored.center(), {-4, 3, 0}, 0);
  EXPECT_EQ(mirrored.normal().z, 1.0);

  // A planar entity accepts a normal along Z in either direction, and its length is reduced to 1:
  // (0,0,-2) is stored as -1.
  EXPECT_EQ(circle.setNormal(ZcGeVector3d(0, 1, 0)), Zcad::eInvalidInput);
  EXPECT_EQ(circle.setNormal(ZcGeVector3d(0, 0, -2)), Zcad::eOk);
  EXPECT_EQ(circle.normal().z, -1.0);
}

// A text seen from behind reads mirrored: its block lies to the right of
// its direction, and turned over it faces -Z along the image of its
// direction.
TEST_F(EntitiesTest, ATextSeenFromBehindLiesRightOfItsDirection) {
  ZcDbMText text;
  text.setContents("ab");
  text.setTextHeight(1);
  text.setAttachment(ZcDbMText::kBottomLeft);
  ASSERT_EQ(text.setNormal(ZcGeVector3d(0, 0, -1)), Zcad::eOk);
  ZcDbExtents box;
  ASSERT_EQ(text.getGeomExtents(box), Zcad::eOk);
  // The upward direction of the text is its normal crossed with its reading direction. With normal
  // -Z and direction +X that is -Y, so the block hangs from y = 0 down to -1.
  ExpectPoint(box.minPoint(), {0, -1, 0}, 1e-12);
  ExpectPoint(box.maxPoint(), {1.2, 0, 0}, 1e-12);

  ZcDbMText upright;
  upright.setContents("ab");
  upright.setTextHeight(1);
  upright.setAttachment(ZcDbMText::kBottomLeft);
  upright.setLocation({1, 0, 0});
  ASSERT_EQ(upright.transformBy(ZcGeMatrix3d::rotation(kPi, ZcGeVector3d::kYAxis)), Zcad::eOk);
  EXPECT_EQ(upright.normal().z, -1.0);
  // Here the direction has turned to -X as well, and -Z crossed with -X gives +Y, so both flips
  // together keep the block above its base line.
  EXPECT_NEAR(upright.rotation(), kPi, 1e-12);
  ASSERT_EQ(upright.getGeomExtents(box), Zcad::eOk);
  // The block still stands above its base line: from -2.2 to -1 in x.
  ExpectPoint(box.minPoint(), {-2.2, 0, 0}, 1e-12);
  ExpectPoint(box.maxPoint(), {-1, 1, 0}, 1e-12);
}

TEST_F(EntitiesTest, NonFiniteCoordinatesAreRefused) {
  ZcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(zcdbOpenObject(ms, Db()->modelSpaceId(), ZcDb::kForWrite), Zcad::eOk);
  // The constructors take the bad values without complaint; the refusal comes when the entity is
  // appended to model space.
  std::unique_ptr<ZcDbLine> line(new ZcDbLine({0, 0, 0}, {kNaN, 0, 0}));
  std::unique_ptr<ZcDbPoint> point(new ZcDbPoint({kInf, 0, 0}));
  std::unique_ptr<ZcDbCircle> circle(new ZcDbCircle({0, 0, 0}, ZcGeVector3d::kZAxis, kInf));
  ZcGePoint3dArray vertices{{0, 0, 0}, {1, kNaN, 0}};
  std::unique_ptr<ZcDb3dPolyline> poly3d(new ZcDb3dPolyline(ZcDb::k3dSimplePoly, vertices));
  // Passes get() and not release(), because a refused entity isn't taken over by the record and
  // still has to be freed here.
  EXPECT_EQ(ms->appendZcDbEntity(line.get()), Zcad::eInvalidInput);
  EXPECT_EQ(ms->appendZcDbEntity(point.get()), Zcad::eInvalidInput);
  EXPECT_EQ(ms->appendZcDbEntity(circle.get()), Zcad::eInvalidInput);
  EXPECT_EQ(ms->appendZcDbEntity(poly3d.get()), Zcad::eInvalidInput);
  ms->close();
  EXPECT_TRUE(zchost::ModelSpaceEntities().empty());

  ZcDbPolyline p;
  EXPECT_EQ(p.addVertexAt(0, ZcGePoint2d(kNaN, 0)), Zcad::eInvalidInput);
  // The point is finite here, so this shows that the bulge is checked too; neither refused call
  // may leave a vertex behind.
  EXPECT_EQ(p.addVertexAt(0, ZcGePoint2d(0, 0), kInf), Zcad::eInvalidInput);
  EXPECT_EQ(p.numVerts(), 0u);
  ZcDbMText text;
  EXPECT_EQ(text.setLocation({0, kNaN, 0}), Zcad::eInvalidInput);
  ZcDbLeader leader;
  EXPECT_EQ(leader.appendVertex({kInf, 0, 0}), Zcad::eInvalidInput);
  ZcDbLine ok({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(ok.transformBy(ZcGeMatrix3d::scaling(kInf)), Zcad::eInvalidInput);
  // The transform is refused as a whole, leaving the line as it was and not half scaled.
  EXPECT_EQ(ok.endPoint(), ZcGePoint3d(1, 0, 0));
}

TEST_F(EntitiesTest, CloneIsAnIndependentCopyOutsideTheDrawing) {
  // The polyline now belongs to the drawing, so it is reached through its id and closed, never
  // deleted, while the clone below is owned by a unique_ptr.
  ZcDbObjectId id = Add(Hook());
  ASSERT_EQ(zchost::AddLayer("Curves", 3, ""), Zcad::eOk);
  ZcDbPolyline* p = nullptr;
  ASSERT_EQ(zcdbOpenObject(p, id, ZcDb::kForWrite), Zcad::eOk);
  // Layer names match without regard to case, and the entity reports the spelling held in the
  // layer table.
  ASSERT_EQ(p->setLayer("curves"), Zcad::eOk);
  EXPECT_EQ(p->layer(), "Curves");
  p->setColorIndex(5);
  std::unique_ptr<ZcDbPolyline> copy(ZcDbPolyline::cast(p->clone()));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isNewObject());
  EXPECT_EQ(copy->layer(), "Curves");
  EXPECT_EQ(copy->colorIndex(), 5);
  EXPECT_EQ(copy->numVerts(), 4u);
  double bulge = 0;
  copy->getBulgeAt(1, bulge);
  EXPECT_EQ(bulge, 1.0);
  // Shortening the copy must not touch the source, which shows that the vertex lists are not
  // shared.
  copy->removeVertexAt(0);
  EXPECT_EQ(p->numVerts(), 4u);
  p->close();
}

TEST_F(EntitiesTest, PropertySettersCheckTheTables) {
  ZcDbObjectId id = Add(new ZcDbLine({0, 0, 0}, {1, 0, 0}));
  ZcDbEntity* e = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(e, id, ZcDb::kForWrite), Zcad::eOk);
  EXPECT_EQ(e->setLayer("NoSuchLayer"), Zcad::eKeyNotFound);
  EXPECT_EQ(e->setLinetype("DASHED"), Zcad::eUndefinedLineType);
  EXPECT_EQ(e->setLinetype("continuous"), Zcad::eOk);
  EXPECT_EQ(e->linetype(), "Continuous");
  // 256 is the highest colour index accepted, so 257 is the first one past the range.
  EXPECT_EQ(e->setColorIndex(257), Zcad::eOutOfRange);
  EXPECT_EQ(e->setLinetypeScale(0), Zcad::eInvalidInput);
  // The refused layer and colour must have left the entity's starting values unchanged.
  EXPECT_EQ(e->layer(), "0");
  EXPECT_EQ(e->colorIndex(), 256);
  e->close();
}

TEST_F(EntitiesTest, ThreeDimensionalPolylineVerticesOpenById) {
  ZcGePoint3dArray points{{0, 0, 0}, {1, 2, 3}, {4, 5, 6}};
  ZcDbObjectId id = Add(new ZcDb3dPolyline(ZcDb::k3dSimplePoly, points));
  ZcDb3dPolyline* poly = nullptr;
  ASSERT_EQ(zcdbOpenObject(poly, id, ZcDb::kForRead), Zcad::eOk);
  std::unique_ptr<ZcDbObjectIterator> it(poly->vertexIterator());
  std::vector<ZcGePoint3d> seen;
  for (it->start(); !it->done(); it->step()) {
    ZcDb3dPolylineVertex* v = nullptr;
    ASSERT_EQ(zcdbOpenObject(v, it->objectId(), ZcDb::kForRead), Zcad::eOk);
    // Each vertex is an object with its own id, and its owner is the polyline and not the model
    // space record.
    EXPECT_EQ(v->ownerId(), id);
    seen.push_back(v->position());
    v->close();
  }
  poly->close();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2], ZcGePoint3d(4, 5, 6));
  // Only the polyline is a model-space entity.
  EXPECT_EQ(zchost::ModelSpaceEntities().size(), 1u);
}

// A vertex belongs to one polyline: a second polyline refuses it (two
// owners would free it twice), and the first one keeps it.
TEST_F(EntitiesTest, ThreeDimensionalPolylineVertexHasOneOwner) {
  ZcDb3dPolyline first, second;
  // The first polyline to accept the vertex takes ownership, so the raw pointer stays usable as
  // long as that polyline lives and must not be deleted here.
  auto* vertex = new ZcDb3dPolylineVertex({1, 2, 3});
  ASSERT_EQ(first.appendVertex(vertex), Zcad::eOk);
  EXPECT_EQ(second.appendVertex(vertex), Zcad::eAlreadyInDb);
  // Appending again to the same owner is refused as well, so the point is not listed twice.
  EXPECT_EQ(first.appendVertex(vertex), Zcad::eAlreadyInDb);
  EXPECT_EQ(first.vertexPositions(), (std::vector<ZcGePoint3d>{{1, 2, 3}}));
  EXPECT_TRUE(second.vertexPositions().empty());
  // A free polyline's vertex still moves its polyline's point.
  EXPECT_EQ(vertex->setPosition({4, 5, 6}), Zcad::eOk);
  EXPECT_EQ(first.vertexPositions(), (std::vector<ZcGePoint3d>{{4, 5, 6}}));
}

// A vertex changed or erased through its own id is what the polyline's
// geometry, copies and moves see; a vertex appended later opens by id too.
TEST_F(EntitiesTest, ThreeDimensionalPolylineGeometryFollowsItsVertexObjects) {
  ZcGePoint3dArray points{{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  ZcDbObjectId id = Add(new ZcDb3dPolyline(ZcDb::k3dSimplePoly, points));
  ZcDb3dPolyline* poly = nullptr;
  ASSERT_EQ(zcdbOpenObject(poly, id, ZcDb::kForWrite), Zcad::eOk);
  std::vector<ZcDbObjectId> ids;
  std::unique_ptr<ZcDbObjectIterator> it(poly->vertexIterator());
  // The ids are gathered before anything is erased, so that index 0 and index 3 still name the
  // first and last of the original vertices.
  for (it->start(); !it->done(); it->step()) ids.push_back(it->objectId());
  ASSERT_EQ(ids.size(), 4u);
  for (std::size_t k : {std::size_t{0}, std::size_t{3}}) {
    ZcDb3dPolylineVertex* v = nullptr;
    ASSERT_EQ(zcdbOpenObject(v, ids[k], ZcDb::kForWrite), Zcad::eOk);
    EXPECT_EQ(v->erase(), Zcad::eOk);
    v->close();
  }
  ZcDb3dPolylineVertex* middle = nullptr;
  ASSERT_EQ(zcdbOpenObject(middle, ids[1], ZcDb::kForWrite), Zcad::eOk);
  EXPECT_EQ(middle->setPosition({-1, 2, 3}), Zcad::eOk);
  middle->close();
  auto* added = new ZcDb3dPolylineVertex({10, 20, 30});
  ASSERT_EQ(poly->appendVertex(added), Zcad::eOk);
  // The polyline is already in the drawing, so the new vertex gets its id during the append,
  // without waiting for the polyline to close.
  ZcDbObjectId addedId = added->objectId();
  EXPECT_FALSE(addedId.isNull());

  EXPECT_EQ(poly->vertexPositions(),
            (std::vector<ZcGePoint3d>{{-1, 2, 3}, {4, 5, 6}, {10, 20, 30}}));
  ZcGePoint3d start, end;
  ASSERT_EQ(poly->getStartPoint(start), Zcad::eOk);
  ASSERT_EQ(poly->getEndPoint(end), Zcad::eOk);
  EXPECT_EQ(start, ZcGePoint3d(-1, 2, 3));
  EXPECT_EQ(end, ZcGePoint3d(10, 20, 30));
  ZcDbExtents box;
  ASSERT_EQ(poly->getGeomExtents(box), Zcad::eOk);
  // The erased vertex at the origin must not count, or the minimum y and z would fall to 0.
  EXPECT_EQ(box.minPoint(), ZcGePoint3d(-1, 2, 3));
  EXPECT_EQ(box.maxPoint(), ZcGePoint3d(10, 20, 30));
  std::unique_ptr<ZcDb3dPolyline> copy(static_cast<ZcDb3dPolyline*>(poly->clone()));
  EXPECT_EQ(copy->vertexPositions(), poly->vertexPositions());
  // The copy is outside the drawing and its vertices have no ids to hand out, so the iterator is
  // finished at once although the positions are there.
  std::unique_ptr<ZcDbObjectIterator> none(copy->vertexIterator());
  EXPECT_TRUE(none->done());

  // Moving the polyline moves every vertex, the erased ones included, and
  // leaves each vertex as open as it was.
  ASSERT_EQ(poly->transformBy(ZcGeMatrix3d::translation({1, 0, 0})), Zcad::eOk);
  EXPECT_EQ(poly->vertexPositions(),
            (std::vector<ZcGePoint3d>{{0, 2, 3}, {5, 5, 6}, {11, 20, 30}}));
  poly->close();
  ZcDbObject* erased = nullptr;
  // The last argument allows an erased object to be opened. Its position has gone from (0,0,0) to
  // (1,0,0), so it took part in the move.
  ASSERT_EQ(zcdbOpenObject(erased, ids[0], ZcDb::kForRead, true), Zcad::eOk);
  EXPECT_EQ(static_cast<ZcDb3dPolylineVertex*>(erased)->position(), ZcGePoint3d(1, 0, 0));
  EXPECT_FALSE(erased->isWriteEnabled());
  erased->close();
  ZcDb3dPolylineVertex* last = nullptr;
  // Opening for write also shows that the move did not leave the appended vertex open.
  ASSERT_EQ(zcdbOpenObject(last, addedId, ZcDb::kForWrite), Zcad::eOk);
  EXPECT_EQ(last->ownerId(), id);
  last->close();
}

}  // namespace
