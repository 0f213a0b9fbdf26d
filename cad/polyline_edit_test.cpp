#include "cad/polyline_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cad/geometry_helpers.h"

namespace {

PolylineVertices Path(std::initializer_list<std::pair<ZcGePoint2d, double>> vertices) {
  PolylineVertices path;
  for (const auto& [point, bulge] : vertices) path.push_back({point, bulge, -1.0, -1.0});
  return path;
}

// One vertex per line: "x,y b=bulge", rounded to 1e-6 so that rounding noise
// does not show.
std::string Dump(const PolylineVertices& path) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(6);
  for (const PolylineVertex& v : path) {
    auto clean = [](double d) { return std::fabs(d) < 5e-7 ? 0.0 : d; };
    out << clean(v.point.x) << "," << clean(v.point.y) << " b=" << clean(v.bulge) << "\n";
  }
  return out.str();
}

TEST(PlaceOnSegment, StartCountsEndDoesNotArcOnlyItself) {
  const double quarter = std::tan(Pi() / 8);  // counter-clockwise quarter circle
  const PolylineVertices path = Path({{{0, 0}, 0.0}, {{10, 0}, 0.0}, {{11, 1}, 0.0}});
  const PolylineVertices arc = Path({{{1, 0}, quarter}, {{0, 1}, 0.0}});
  // An arc through the angle 0: from (0,-1) counter-clockwise to (0,1).
  const PolylineVertices arcThroughZero = Path({{{0, -1}, 1.0}, {{0, 1}, 0.0}});
  struct Case {
    const char* name;
    const PolylineVertices* path;
    int segment;
    ZcGePoint2d p;
    bool on;
    double param;
  } cases[] = {
      {"start of a straight segment", &path, 0, {0, 0}, true, 0.0},
      {"inside, off by less than 0.0001", &path, 0, {4, 0.00005}, true, 0.4},
      {"end of a straight segment", &path, 0, {10, 0}, false, 0},
      {"beside a straight segment", &path, 0, {4, 0.001}, false, 0},
      {"beyond the end", &path, 0, {10.5, 0}, false, 0},
      {"start of the next segment", &path, 1, {10, 0}, true, 1.0},
      {"middle of an arc", &arc, 0, {std::sqrt(0.5), std::sqrt(0.5)}, true, 0.5},
      {"circle point outside the arc", &arc, 0, {0, -1}, false, 0},
      {"end of an arc", &arc, 0, {0, 1}, false, 0},
      {"arc through angle 0, at angle 0", &arcThroughZero, 0, {1, 0}, true, 0.5},
      {"arc through angle 0, outside", &arcThroughZero, 0, {-1, 0}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto place = PlaceOnSegment(c.p, *c.path, c.segment);
    ASSERT_EQ(place.has_value(), c.on);
    if (c.on) {
      EXPECT_NEAR(place->param, c.param, 1e-9);
      EXPECT_EQ(place->segment, c.segment);
    }
  }
}

TEST(SplitBulge, ArcsOfTheSameCircle) {
  struct Case {
    const char* name;
    ZcGePoint2d s, e;
    double bulge;
    ZcGePoint2d c;
    double first, second;
  } cases[] = {
      {"straight", {0, 0}, {2, 0}, 0.0, {1, 0}, 0.0, 0.0},
      {"half circle counter-clockwise at its middle",
       {0, 0},
       {2, 0},
       1.0,
       {1, -1},
       std::tan(Pi() / 8),
       std::tan(Pi() / 8)},
      {"half circle clockwise at its middle",
       {0, 0},
       {2, 0},
       -1.0,
       {1, 1},
       -std::tan(Pi() / 8),
       -std::tan(Pi() / 8)},
      {"three quarters, cut after one quarter",
       {1, 0},
       {0, -1},
       std::tan(3 * Pi() / 8),
       {0, 1},
       std::tan(Pi() / 8),
       std::tan(Pi() / 4)},
      {"at the start: zero part gets bulge 0", {0, 0}, {2, 0}, 1.0, {0, 0}, 0.0, 1.0},
      {"at the end", {0, 0}, {2, 0}, 1.0, {2, 0}, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [first, second] = SplitBulge(c.s, c.e, c.bulge, c.c);
    EXPECT_NEAR(first, c.first, 1e-12);
    EXPECT_NEAR(second, c.second, 1e-12);
  }
}

TEST(PathBetween, CutsStraightAtInnerVertexAndOnArcs) {
  const PolylineVertices straight = Path({{{0, 0}, 0.0}, {{10, 0}, 0.0}});
  const auto at4 = FirstPlaceOnPath({4, 0}, straight);
  ASSERT_TRUE(at4);
  EXPECT_EQ(Dump(PathBetween(straight, std::nullopt, at4)),
            "0.000000,0.000000 b=0.000000\n4.000000,0.000000 b=0.000000\n");
  EXPECT_EQ(Dump(PathBetween(straight, at4, std::nullopt)),
            "4.000000,0.000000 b=0.000000\n10.000000,0.000000 b=0.000000\n");

  // A cut exactly at the inner vertex falls on the segment that starts there:
  // the head ends in a zero-length segment.
  const PolylineVertices bent = Path({{{0, 0}, 0.0}, {{5, 0}, 0.0}, {{10, 0}, 0.0}});
  const auto at5 = FirstPlaceOnPath({5, 0}, bent);
  ASSERT_TRUE(at5);
  EXPECT_EQ(at5->segment, 1);
  EXPECT_EQ(Dump(PathBetween(bent, std::nullopt, at5)),
            "0.000000,0.000000 b=0.000000\n5.000000,0.000000 b=0.000000\n"
            "5.000000,0.000000 b=0.000000\n");
  EXPECT_EQ(Dump(PathBetween(bent, at5, std::nullopt)),
            "5.000000,0.000000 b=0.000000\n10.000000,0.000000 b=0.000000\n");

  // Half circle from (0,0) to (2,0) below the chord, cut at its lowest point
  // and between two places of the same segment.
  const PolylineVertices half = Path({{{0, 0}, 1.0}, {{2, 0}, 0.0}});
  const auto bottom = FirstPlaceOnPath({1, -1}, half);
  const auto early = FirstPlaceOnPath({1 - std::sqrt(0.5), -std::sqrt(0.5)}, half);
  ASSERT_TRUE(bottom && early);
  const std::string q = std::to_string(std::tan(Pi() / 8));
  const std::string e = std::to_string(std::tan(Pi() / 16));
  EXPECT_EQ(Dump(PathBetween(half, bottom, std::nullopt)),
            "1.000000,-1.000000 b=" + q + "\n2.000000,0.000000 b=0.000000\n");
  EXPECT_EQ(Dump(PathBetween(half, early, bottom)),
            "0.292893,-0.707107 b=" + e + "\n1.000000,-1.000000 b=0.000000\n");
}

// The cutting rule applied literally: for every point in order, every piece
// of the growing list in order is cut at the point's first place on it.
std::vector<PolylineVertices> CutOneByOne(const PolylineVertices& path,
                                          const std::vector<ZcGePoint2d>& points) {
  std::vector<PolylineVertices> pieces{path};
  for (const ZcGePoint2d& p : points) {
    for (std::size_t j = 0; j < pieces.size(); ++j) {
      const PolylineVertices piece = pieces[j];
      const auto place = FirstPlaceOnPath(p, piece);
      if (!place || place->point.distanceTo(piece.front().point) <= kCutEndTolerance ||
          place->point.distanceTo(piece.back().point) <= kCutEndTolerance) {
        continue;
      }
      pieces[j] = PathBetween(piece, place, std::nullopt);
      pieces.push_back(PathBetween(piece, std::nullopt, place));
    }
  }
  return pieces;
}

std::vector<std::string> Planned(const PolylineVertices& path,
                                 const std::vector<ZcGePoint2d>& points) {
  std::vector<std::string> out;
  for (const PlannedPiece& piece : PlanCuts({path}, points)) {
    out.push_back(Dump(PathBetween(path, piece.from, piece.to)));
  }
  return out;
}

std::vector<std::string> Literal(const PolylineVertices& path,
                                 const std::vector<ZcGePoint2d>& points) {
  std::vector<std::string> out;
  for (const PolylineVertices& piece : CutOneByOne(path, points)) out.push_back(Dump(piece));
  return out;
}

TEST(PlanCuts, SameResultAsCuttingOneByOne) {
  // A sampled sine over two periods with arcs in between, and its axis
  // crossings in an order that is not the path's.
  PolylineVertices wave;
  for (int i = 0; i <= 40; ++i) {
    const double x = i * 0.1 * Pi();
    wave.push_back({{x, 2 * std::sin(x)}, i % 7 == 3 ? 0.2 : 0.0, -1.0, -1.0});
  }
  std::vector<ZcGePoint2d> crossings;
  for (int i = 0; i + 1 < static_cast<int>(wave.size()); ++i) {
    const ZcGePoint2d a = wave[i].point, b = wave[i + 1].point;
    if (wave[i].bulge == 0.0 && (a.y < 0) != (b.y < 0) && a.y != 0) {
      const double t = a.y / (a.y - b.y);
      crossings.push_back({a.x + t * (b.x - a.x), 0.0});
    }
  }
  crossings.push_back({Pi(), 0.0});  // a vertex on the axis
  crossings.push_back({0.0, 0.0});   // the start: no cut
  crossings.push_back({3.0, 5.0});   // on no piece: no cut
  std::reverse(crossings.begin(), crossings.begin() + 2);
  ASSERT_GE(crossings.size(), 4u);

  const auto planned = Planned(wave, crossings);
  EXPECT_EQ(planned, Literal(wave, crossings));
  // Every point cuts once except the start and the point off the curve.
  EXPECT_EQ(planned.size(), 1 + crossings.size() - 2);
}

TEST(PlanCuts, PointsOffThePieceAndNearTheEndsDoNotCut) {
  const PolylineVertices path = Path({{{0, 0}, 0.0}, {{10, 0}, 0.0}});
  struct Case {
    const char* name;
    std::vector<ZcGePoint2d> points;
    std::vector<std::string> pieces;
  } cases[] = {
      {"near the start", {{0.0009, 0}}, {Dump(path)}},
      {"near the end", {{9.9995, 0}}, {Dump(path)}},
      {"beside the line", {{5, 1}}, {Dump(path)}},
      {"beyond the end", {{12, 0}}, {Dump(path)}},
      {"two cuts, later one first",
       {{7, 0}, {3, 0}},
       {"7.000000,0.000000 b=0.000000\n10.000000,0.000000 b=0.000000\n",
        "3.000000,0.000000 b=0.000000\n7.000000,0.000000 b=0.000000\n",
        "0.000000,0.000000 b=0.000000\n3.000000,0.000000 b=0.000000\n"}},
      {"the same point twice",
       {{5, 0}, {5, 0}},
       {"5.000000,0.000000 b=0.000000\n10.000000,0.000000 b=0.000000\n",
        "0.000000,0.000000 b=0.000000\n5.000000,0.000000 b=0.000000\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Planned(path, c.points), c.pieces);
    EXPECT_EQ(Literal(path, c.points), c.pieces);
  }
}

TEST(PlanCuts, ClosedOutlineOpensAtVertexZero) {
  // A circle as two half arcs from its rightmost point.
  const PolylineVertices circle = Path({{{1, 0}, 1.0}, {{-1, 0}, 1.0}});
  const PolylineVertices outline = OpenOutline(circle);
  ASSERT_EQ(outline.size(), 3u);
  const auto pieces = Planned(outline, {{0, -1}});
  ASSERT_EQ(pieces.size(), 2u);
  const std::string q = std::to_string(std::tan(Pi() / 8));
  EXPECT_EQ(pieces[0], "0.000000,-1.000000 b=" + q + "\n1.000000,0.000000 b=0.000000\n");
  EXPECT_EQ(pieces[1], "1.000000,0.000000 b=1.000000\n-1.000000,0.000000 b=" + q +
                           "\n0.000000,-1.000000 b=0.000000\n");
}

}  // namespace
