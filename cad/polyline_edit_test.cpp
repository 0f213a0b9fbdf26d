#include "cad/polyline_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cad/geometry_helpers.h"
#include "platform/host/zcad.h"

namespace {

// The bulge given with a point belongs to the segment that starts there, so the last vertex of an
// open path has no use for one and gets 0. Both widths are -1, the defaults of PolylineVertex.
PolylineVertices Path(std::initializer_list<std::pair<ZcGePoint2d, double>> vertices) {
  PolylineVertices path;
  for (const auto& [point, bulge] : vertices) path.push_back({point, bulge, -1.0, -1.0});
  return path;
}

// One vertex per line: "x,y b=bulge", rounded to 1e-6 so that rounding noise
// does not show.
std::string Dump(const PolylineVertices& path) {
  // Widths are not printed, so comparisons made through this text cover points and bulges only.
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(6);
  for (const PolylineVertex& v : path) {
    // Without this a tiny negative such as -1e-17 would print as "-0.000000" and differ from the
    // expected "0.000000". The limit 5e-7 is half of the last printed digit, so only values that
    // would round to zero anyway are changed.
    auto clean = [](double d) { return std::fabs(d) < 5e-7 ? 0.0 : d; };
    out << clean(v.point.x) << "," << clean(v.point.y) << " b=" << clean(v.bulge) << "\n";
  }
  return out.str();
}

TEST(PlaceOnSegment, StartCountsEndDoesNotArcOnlyItself) {
  // A bulge is the tangent of a quarter of the arc's sweep, positive for counter-clockwise. A
  // quarter circle sweeps pi/2, which gives tan(pi/8), about 0.4142; a half circle gives tan(pi/4)
  // = 1.
  const double quarter = std::tan(Pi() / 8);  // counter-clockwise quarter circle
  const PolylineVertices path = Path({{{0, 0}, 0.0}, {{10, 0}, 0.0}, {{11, 1}, 0.0}});
  const PolylineVertices arc = Path({{{1, 0}, quarter}, {{0, 1}, 0.0}});
  // An arc through the angle 0: from (0,-1) counter-clockwise to (0,1).
  const PolylineVertices arcThroughZero = Path({{{0, -1}, 1.0}, {{0, 1}, 0.0}});
  // The expected param is the segment number plus the fraction covered: x = 4 on a segment of
  // length 10 gives 0.4, and 45 of 90 degrees gives 0.5. The vertex (10,0) is refused by segment 0
  // and accepted by segment 1 with param 1.0, so a shared vertex has one place and not two. Where
  // `on` is false, param is not looked at.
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
    // This has to be an ASSERT: the lines below read through `place`, which holds nothing when the
    // point is off the segment.
    ASSERT_EQ(place.has_value(), c.on);
    if (c.on) {
      EXPECT_NEAR(place->param, c.param, 1e-9);
      EXPECT_EQ(place->segment, c.segment);
    }
  }
}

TEST(ClosestPointOnPath, StraightAndArcSegments) {
  // (0,0)-(10,0), then a counter-clockwise half circle up to (10,10) about
  // (10,5), then straight to (0,10).
  const PolylineVertices path =
      Path({{{0, 0}, 0.0}, {{10, 0}, 1.0}, {{10, 10}, 0.0}, {{0, 10}, 0.0}});
  // The arc has its centre at (10,5) and radius 5, and covers only the right half of its circle.
  // From (18,5) and from (12,5) the nearest point is therefore (15,5), reached from outside and
  // from inside. For (6,4) the nearest point of the full circle would lie on its left half, which
  // is not part of the path, so the first segment wins at distance 4 against 6 for the last one.
  struct Case {
    const char* name;
    ZcGePoint2d p, closest;
  } cases[] = {
      {"above the first segment", {4, 2}, {4, 0}},
      {"behind the start", {-3, -1}, {0, 0}},
      {"beside the arc", {18, 5}, {15, 5}},
      {"inside the arc's circle", {12, 5}, {15, 5}},
      {"on the arc's side away from it", {6, 4}, {6, 0}},
      {"the last segment", {3, 11}, {3, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ZcGePoint2d got = ClosestPointOnPath(c.p, path);
    EXPECT_NEAR(got.x, c.closest.x, 1e-12);
    EXPECT_NEAR(got.y, c.closest.y, 1e-12);
  }
}

TEST(SplitBulge, ArcsOfTheSameCircle) {
  // Bulges do not divide in proportion to the sweep: a half circle has bulge 1, but each of its
  // halves has 0.4142, not 0.5. In the three-quarter case the sweep of 270 degrees is cut after
  // 90, leaving a quarter with tan(pi/8) and a half circle with tan(pi/4) = 1. With a positive
  // bulge the arc from (0,0) to (2,0) runs below its chord through (1,-1), with a negative one
  // above it through (1,1).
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
  // The place is found on the same path that is cut below. A place holds a segment number, so it
  // has meaning only together with the path it was computed for.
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
  // The circle has its centre at (1,0) and radius 1. This point lies 45 degrees into the 180
  // degree sweep and the lowest point 90 degrees in, so the arc between them sweeps pi/4 and has
  // bulge tan(pi/16), about 0.1989.
  const auto early = FirstPlaceOnPath({1 - std::sqrt(0.5), -std::sqrt(0.5)}, half);
  ASSERT_TRUE(bottom && early);
  // std::to_string writes a double with six decimals, the same format as Dump, so these strings
  // can be pasted into the expected text.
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
  // Starts with the whole path as piece 0. That entry stays at index 0 through every cut, standing
  // for the polyline's own id.
  std::vector<PolylineVertices> pieces{path};
  for (const ZcGePoint2d& p : points) {
    // The size is read again on each pass, so a head appended for p is itself tested against p
    // before the next point is taken, as the rule of cutting every piece of the growing list
    // demands.
    for (std::size_t j = 0; j < pieces.size(); ++j) {
      // A copy is needed: pieces[j] is overwritten with the tail before the head is cut from the
      // old vertices, and push_back may move the vector's storage.
      const PolylineVertices piece = pieces[j];
      const auto place = FirstPlaceOnPath(p, piece);
      // The distances run straight from the place to the piece's two ends, not along the path. The
      // ends are those of the current piece, so a point where an earlier cut was made no longer
      // cuts.
      if (!place || place->point.distanceTo(piece.front().point) <= kCutEndTolerance ||
          place->point.distanceTo(piece.back().point) <= kCutEndTolerance) {
        continue;
      }
      // The tail replaces the piece in its slot and the head goes to the end of the list. Swapping
      // the two would give the own id the wrong part and change the order in which later points
      // meet the pieces.
      pieces[j] = PathBetween(piece, place, std::nullopt);
      pieces.push_back(PathBetween(piece, std::nullopt, place));
    }
  }
  return pieces;
}

std::vector<std::string> Planned(const PolylineVertices& path,
                                 const std::vector<ZcGePoint2d>& points) {
  // A planned piece holds only places on the original path, so its vertices are made here with
  // PathBetween. There is one path, so every source is that path.
  std::vector<std::string> out;
  for (const PlannedPiece& piece : PlanCuts({path}, points)) {
    out.push_back(Dump(PathBetween(path, piece.from, piece.to)));
  }
  return out;
}

std::vector<std::string> Literal(const PolylineVertices& path,
                                 const std::vector<ZcGePoint2d>& points) {
  // Comparing rounded text lets the two methods differ in the last bits, since this one cuts arcs
  // out of arcs already cut while the plan always cuts the original path.
  std::vector<std::string> out;
  for (const PolylineVertices& piece : CutOneByOne(path, points)) out.push_back(Dump(piece));
  return out;
}

TEST(PlanCuts, SameResultAsCuttingOneByOne) {
  // A sampled sine over two periods with arcs in between, and its axis
  // crossings in an order that is not the path's.
  PolylineVertices wave;
  // Forty steps of 0.1 pi reach 4 pi, two full periods. Every seventh segment, starting with
  // segment 3, is an arc with bulge 0.2, so pieces contain both kinds of segment.
  for (int i = 0; i <= 40; ++i) {
    const double x = i * 0.1 * Pi();
    wave.push_back({{x, 2 * std::sin(x)}, i % 7 == 3 ? 0.2 : 0.0, -1.0, -1.0});
  }
  std::vector<ZcGePoint2d> crossings;
  for (int i = 0; i + 1 < static_cast<int>(wave.size()); ++i) {
    const ZcGePoint2d a = wave[i].point, b = wave[i + 1].point;
    // The interpolation below holds only on straight segments, so arcs are left out. Taking just a
    // sign change with a nonzero start height also skips the path's start, which is added by hand
    // later.
    if (wave[i].bulge == 0.0 && (a.y < 0) != (b.y < 0) && a.y != 0) {
      // The fraction of the segment before the axis: heights 1 and -3 give t = 1 / 4, so the
      // crossing lies a quarter of the way from a to b.
      const double t = a.y / (a.y - b.y);
      crossings.push_back({a.x + t * (b.x - a.x), 0.0});
    }
  }
  crossings.push_back({Pi(), 0.0});  // a vertex on the axis
  crossings.push_back({0.0, 0.0});   // the start: no cut
  crossings.push_back({3.0, 5.0});   // on no piece: no cut
  // The loop collects crossings in path order; swapping the first two makes a later cut come
  // before an earlier one. The three points added above guarantee that two elements exist.
  std::reverse(crossings.begin(), crossings.begin() + 2);
  // Three points were added by hand, so four or more means that the loop found at least one
  // crossing of its own.
  ASSERT_GE(crossings.size(), 4u);

  const auto planned = Planned(wave, crossings);
  EXPECT_EQ(planned, Literal(wave, crossings));
  // Every point cuts once except the start and the point off the curve.
  EXPECT_EQ(planned.size(), 1 + crossings.size() - 2);
}

TEST(PlanCuts, PointsOffThePieceAndNearTheEndsDoNotCut) {
  const PolylineVertices path = Path({{{0, 0}, 0.0}, {{10, 0}, 0.0}});
  // In the case of two cuts, (7,0) leaves 7 to 10 at index 0 and appends 0 to 7. Then (3,0) cuts
  // that appended piece: 3 to 7 stays at index 1 and 0 to 3 is appended. When (5,0) is given
  // twice, the second one meets only ends of pieces and cuts nothing. The near-end points lie
  // 0.0009 and 0.0005 from an end, both under kCutEndTolerance.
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
    // The reference is held to the same written results, so agreement between the two methods in
    // the wave test cannot come from a shared mistake in these cases.
    EXPECT_EQ(Literal(path, c.points), c.pieces);
  }
}

TEST(PlanCuts, ClosedOutlineOpensAtVertexZero) {
  // A circle as two half arcs from its rightmost point.
  const PolylineVertices circle = Path({{{1, 0}, 1.0}, {{-1, 0}, 1.0}});
  const PolylineVertices outline = OpenOutline(circle);
  // Two vertices become three because vertex 0 is repeated at the end, which turns the closing
  // segment into an ordinary one that can be cut.
  ASSERT_EQ(outline.size(), 3u);
  // The point lies in the middle of the second half circle. The own piece is the last quarter,
  // from there to (1,0); the new piece is the first half circle plus a quarter.
  const auto pieces = Planned(outline, {{0, -1}});
  ASSERT_EQ(pieces.size(), 2u);
  const std::string q = std::to_string(std::tan(Pi() / 8));
  EXPECT_EQ(pieces[0], "0.000000,-1.000000 b=" + q + "\n1.000000,0.000000 b=0.000000\n");
  EXPECT_EQ(pieces[1], "1.000000,0.000000 b=1.000000\n-1.000000,0.000000 b=" + q +
                           "\n0.000000,-1.000000 b=0.000000\n");
}

}  // namespace

namespace {

// ---- The operations on a drawing ----

ZcDbObjectId AddPolyline(const PolylineVertices& vertices, bool closed = false) {
  // The tests never close this polyline themselves, so they rely on AppendEntity leaving it
  // closed; otherwise the teardown check would fail. Each vertex is added at index numVerts(),
  // which is the end, to keep the order.
  auto* polyline = new ZcDbPolyline;
  for (const PolylineVertex& v : vertices) {
    polyline->addVertexAt(polyline->numVerts(), v.point, v.bulge, v.startWidth, v.endWidth);
  }
  polyline->setClosed(closed);
  return zchost::AppendEntity(polyline);
}

// The polyline's vertices as Dump shows them, "closed" added when it is;
// "-" for an id that does not open as a polyline (erased, or another kind).
std::string Shape(const ZcDbObjectId& id) {
  ZcDbPolyline* polyline = nullptr;
  // On failure there is nothing to close, so returning at once is correct.
  if (zcdbOpenObject(polyline, id, ZcDb::kForRead) != Zcad::eOk) return "-";
  PolylineVertices vertices(polyline->numVerts());
  for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
    polyline->getPointAt(i, vertices[i].point);
    polyline->getBulgeAt(i, vertices[i].bulge);
  }
  // Read while the polyline is still open; after close() the pointer must not be used, and the
  // text is built from copied values only.
  const bool closed = polyline->isClosed();
  polyline->close();
  return Dump(vertices) + (closed ? "closed\n" : "");
}

std::vector<std::string> Shapes(const EntityIdList& ids) {
  std::vector<std::string> out;
  for (const ZcDbObjectId& id : ids) out.push_back(Shape(id));
  return out;
}

// Gives each test an empty drawing and fails it when an object is still open at the end. The check
// runs before ForceCloseAll, which would otherwise hide the forgotten object, and is an EXPECT so
// that the forced closing still happens after a failure.
class PolylineEditing : public ::testing::Test {
 protected:
  void SetUp() override { zchost::NewDrawing(); }
  void TearDown() override {
    EXPECT_TRUE(zchost::CheckOpenObjects(true).empty());
    zchost::ForceCloseAll();
  }
};

const PolylineVertices kStraight = Path({{{0, 0}, 0.0}, {{10, 0}, 0.0}});
// Covers the same line as kStraight with one extra vertex at (5,0), so a difference in results
// between the two comes from that vertex.
const PolylineVertices kBent = Path({{{0, 0}, 0.0}, {{5, 0}, 0.0}, {{10, 0}, 0.0}});

TEST_F(PolylineEditing, BreakPolylineAtCases) {
  // The tolerance is measured from the closest point on the polyline, not from the given one:
  // (0.0008, 0.3) is far from the start, but its closest point (0.0008, 0) is within 0.001 of it,
  // so nothing is cut. A point beyond the end, such as x = 10.0005, has the end itself as its
  // closest point.
  struct Case {
    const char* name;
    PolylineVertices vertices;
    ZcGePoint3d point;
    std::vector<std::string> pieces;  // the list: own id first, then the copy
  } cases[] = {
      {"near the start", kStraight, {0.0008, 0.3, 0}, {Dump(kStraight)}},
      {"near the end", kStraight, {10.0005, 0, 0}, {Dump(kStraight)}},
      {"straight cut at (4,0)",
       kStraight,
       {4, 0, 0},
       {"4.000000,0.000000 b=0.000000\n10.000000,0.000000 b=0.000000\n",
        "0.000000,0.000000 b=0.000000\n4.000000,0.000000 b=0.000000\n"}},
      {"closest point of a point beside the polyline",
       kStraight,
       {6, 2, 0},
       {"6.000000,0.000000 b=0.000000\n10.000000,0.000000 b=0.000000\n",
        "0.000000,0.000000 b=0.000000\n6.000000,0.000000 b=0.000000\n"}},
      {"at the inner vertex",
       kBent,
       {5, 0, 0},
       {"5.000000,0.000000 b=0.000000\n10.000000,0.000000 b=0.000000\n",
        "0.000000,0.000000 b=0.000000\n5.000000,0.000000 b=0.000000\n"
        "5.000000,0.000000 b=0.000000\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ZcDbObjectId id = AddPolyline(c.vertices);
    const EntityIdList pieces = BreakPolylineAt(id, c.point);
    // Stops the test before pieces[0] is read from an empty list.
    ASSERT_FALSE(pieces.isEmpty());
    EXPECT_EQ(pieces[0], id);
    EXPECT_EQ(Shapes(pieces), c.pieces);
  }
  EXPECT_TRUE(BreakPolylineAt(ZcDbObjectId::kNull, {1, 0, 0}).isEmpty());
}

TEST_F(PolylineEditing, RemoveVerticesFromKeepsTheFirstK) {
  const ZcDbObjectId id = AddPolyline(kBent);
  ZcDbPolyline* polyline = nullptr;
  ASSERT_EQ(zcdbOpenObject(polyline, id, ZcDb::kForWrite), Zcad::eOk);
  // Vertices 1 and 2 go and vertex 0 stays, so k is also the number of vertices left when there
  // were more.
  RemoveVerticesFrom(polyline, 1);
  EXPECT_EQ(polyline->numVerts(), 1u);
  RemoveVerticesFrom(polyline, 5);  // fewer vertices than that: nothing to do
  EXPECT_EQ(polyline->numVerts(), 1u);
  polyline->close();
}

TEST_F(PolylineEditing, ConvertToPolylineByClass) {
  zchost::AddLayer("KRZYWE", 3, "");
  // Sets a layer other than "0" before the entity is added, so that a copied layer can be told
  // from the default one further down.
  auto onLayer = [](ZcDbEntity* e) {
    e->setLayer("KRZYWE");
    e->setColorIndex(5);
    return zchost::AppendEntity(e);
  };
  // This line, the circle and the 3D polyline lie at nonzero heights, so the elevation check below
  // shows that the height is really dropped.
  const ZcDbObjectId line = onLayer(new ZcDbLine({1, 2, 3}, {4, 6, 3}));
  const ZcDbObjectId arc = onLayer(new ZcDbArc({0, 0, 0}, 1, 0, Pi() / 2));
  const ZcDbObjectId circle = onLayer(new ZcDbCircle({2, 1, 7}, ZcGeVector3d::kZAxis, 3));
  const ZcDbObjectId poly3d = zchost::AppendEntity(
      new ZcDb3dPolyline(ZcDb::k3dSimplePoly, {{0, 0, 1}, {2, 3, 4}, {5, 1, 9}}));
  const ZcDbObjectId point = zchost::AppendEntity(new ZcDbPoint({1, 1, 0}));
  const ZcDbObjectId own = AddPolyline(kStraight);

  const std::string quarter = std::to_string(std::tan(Pi() / 8));
  struct Case {
    const char* name;
    ZcDbObjectId source;
    std::string shape;
    bool sourceKept;
  } cases[] = {
      {"line", line, "1.000000,2.000000 b=0.000000\n4.000000,6.000000 b=0.000000\n", false},
      {"counter-clockwise quarter arc", arc,
       "1.000000,0.000000 b=" + quarter + "\n0.000000,1.000000 b=0.000000\n", false},
      {"circle: two half circles from its rightmost point", circle,
       "5.000000,1.000000 b=1.000000\n-1.000000,1.000000 b=1.000000\nclosed\n", false},
      {"3D polyline: its plan, the 3D polyline kept", poly3d,
       "0.000000,0.000000 b=0.000000\n2.000000,3.000000 b=0.000000\n5.000000,1.000000 "
       "b=0.000000\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ZcDbObjectId made = ConvertToPolyline(c.source);
    ASSERT_FALSE(made.isNull());
    EXPECT_NE(made, c.source);
    EXPECT_EQ(Shape(made), c.shape);
    // A line, arc or circle is replaced and must be erased; the 3D polyline must survive next to
    // its plan.
    EXPECT_EQ(c.source.isErased(), !c.sourceKept);
    ZcDbPolyline* polyline = nullptr;
    ASSERT_EQ(zcdbOpenObject(polyline, made, ZcDb::kForRead), Zcad::eOk);
    EXPECT_EQ(polyline->elevation(), 0.0);
    // Properties come from a replaced source; a 3D polyline's plan takes the
    // drawing's current ones.
    EXPECT_EQ(polyline->layer(), c.sourceKept ? "0" : "KRZYWE");
    polyline->close();
  }
  EXPECT_EQ(ConvertToPolyline(own), own);
  // A point is no curve that can be converted: the result is null and the source must remain in
  // the drawing.
  EXPECT_TRUE(ConvertToPolyline(point).isNull());
  EXPECT_FALSE(point.isErased());
}

TEST_F(PolylineEditing, ExtractPolylineSectionCases) {
  // Both points are first moved to the polyline: (2,1) and (7,-1) become (2,0) and (7,0), and the
  // vertex at (5,0) between them is kept. Points beyond the ends become the ends. In the last case
  // (3,0) and (3,0.5) both become (3,0), so there is no section and the polyline must stay whole.
  struct Case {
    const char* name;
    PolylineVertices vertices;
    ZcGePoint3d a, b;
    std::string section;  // "" for none
    int entitiesLeft;
  } cases[] = {
      {"between two points",
       kBent,
       {2, 1, 0},
       {7, -1, 0},
       "2.000000,0.000000 b=0.000000\n5.000000,0.000000 b=0.000000\n7.000000,0.000000 b=0.000000\n",
       1},
      {"points given in reverse",
       kBent,
       {7, -1, 0},
       {2, 1, 0},
       "2.000000,0.000000 b=0.000000\n5.000000,0.000000 b=0.000000\n7.000000,0.000000 b=0.000000\n",
       1},
      {"beyond both ends: the whole polyline",
       kStraight,
       {-3, 0, 0},
       {12, 1, 0},
       Dump(kStraight),
       1},
      {"one end and a point inside",
       kStraight,
       {-3, 0, 0},
       {6, 0, 0},
       "0.000000,0.000000 b=0.000000\n6.000000,0.000000 b=0.000000\n",
       1},
      {"the same point twice: nothing changes", kStraight, {3, 0, 0}, {3, 0.5, 0}, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh drawing for each case makes entitiesLeft count only what this case leaves behind; a
    // cut-off piece that was not erased would raise it above 1.
    zchost::NewDrawing();
    const ZcDbObjectId id = AddPolyline(c.vertices);
    const ZcDbObjectId section = ExtractPolylineSection(id, c.a, c.b);
    // A null result is written as "", while Shape gives "-" for an id that does not open, so a
    // returned but erased piece cannot pass for no section.
    EXPECT_EQ(section.isNull() ? "" : Shape(section), c.section);
    EXPECT_EQ(static_cast<int>(zchost::ModelSpaceEntities().size()), c.entitiesLeft);
    if (section.isNull()) {
      EXPECT_EQ(Shape(id), Dump(c.vertices));
    }
  }
}

// The widths of a polyline's vertices, one "start-end" each.
std::string Widths(const ZcDbObjectId& id) {
  ZcDbPolyline* polyline = nullptr;
  if (zcdbOpenObject(polyline, id, ZcDb::kForRead) != Zcad::eOk) return "-";
  std::ostringstream out;
  for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
    double start = 0, end = 0;
    polyline->getWidthsAt(i, start, end);
    out << start << "-" << end << " ";
  }
  polyline->close();
  return out.str();
}

// A break and a section keep each vertex's widths: the pieces' vertices
// that were the polyline's have theirs, and a new vertex where a segment
// is cut starts with the widths of the segment it cuts.
TEST_F(PolylineEditing, BreaksAndSectionsKeepTheVerticesWidths) {
  PolylineVertices widened = kBent;
  widened[0].startWidth = 1;
  widened[0].endWidth = 2;
  widened[1].startWidth = 3;
  widened[1].endWidth = 4;
  widened[2].startWidth = 5;
  widened[2].endWidth = 6;
  const ZcDbObjectId id = AddPolyline(widened);
  const EntityIdList pieces = BreakPolylineAt(id, {5, 0, 0});
  ASSERT_EQ(pieces.length(), 2);
  EXPECT_EQ(Widths(pieces[0]), "3-4 5-6 ");
  EXPECT_EQ(Widths(pieces[1]), "1-2 3-4 3-4 ");
  zchost::NewDrawing();
  const ZcDbObjectId whole = AddPolyline(widened);
  const ZcDbObjectId section = ExtractPolylineSection(whole, {2, 1, 0}, {7, -1, 0});
  ASSERT_FALSE(section.isNull());
  EXPECT_EQ(Widths(section), "1-2 3-4 3-4 ");
}

TEST_F(PolylineEditing, IntersectWithXAxisOfWorldAndUcs) {
  // From (0,1) to (2,-1) the axis is crossed at x = 1. From (2,-1) to (4,3) the slope is 2, so the
  // crossing is at x = 2.5.
  const ZcDbObjectId wave = AddPolyline(Path({{{0, 1}, 0.0}, {{2, -1}, 0.0}, {{4, 3}, 0.0}}));
  const ZcDbObjectId above = AddPolyline(Path({{{0, 1}, 0.0}, {{4, 2}, 0.0}}));
  const std::size_t entities = zchost::ModelSpaceEntities().size();

  PointList world = IntersectWithXAxis(wave, false);
  ASSERT_EQ(world.length(), 2);
  EXPECT_NEAR(world[0].x, 1.0, 1e-9);
  EXPECT_NEAR(world[1].x, 2.5, 1e-9);
  EXPECT_TRUE(IntersectWithXAxis(above, true).isEmpty());
  EXPECT_TRUE(IntersectWithXAxis(ZcDbObjectId::kNull, false).isEmpty());

  zchost::Ucs ucs;
  // Raises the user X axis to y = 1.5. The line `above` follows y = 1 + x / 4 and meets it at x =
  // 2; the expected y of 1.5 shows that the result is in world coordinates.
  ucs.origin = {0, 1.5, 0};
  ASSERT_TRUE(zchost::SetCurrentUcs(ucs));
  const PointList moved = IntersectWithXAxis(above, true);
  ASSERT_EQ(moved.length(), 1);
  EXPECT_NEAR(moved[0].x, 2.0, 1e-9);
  EXPECT_NEAR(moved[0].y, 1.5, 1e-9);
  // The temporary axis line is gone again.
  EXPECT_EQ(zchost::ModelSpaceEntities().size(), entities);
}

TEST_F(PolylineEditing, BreakPolylinesAtPointsCutsOnlyWherePointsLie) {
  // Two pieces side by side: the point (3,0) lies on the first only; the
  // second would be cut at its nearest point if every point were applied to
  // every piece.
  const ZcDbObjectId first = AddPolyline(Path({{{0, 0}, 0.0}, {{6, 0}, 0.0}}));
  const ZcDbObjectId second = AddPolyline(Path({{{0, 1}, 0.0}, {{6, 1}, 0.0}}));
  EntityIdList list;
  list.Append(second);
  // `first` is not in the list yet and is appended after `second`. The point (3,0) cuts it, while
  // (0,0) is its start and cuts nothing, so one new piece comes last.
  BreakPolylinesAtPoints(first, {{3, 0, 0}, {0, 0, 0}}, list);
  ASSERT_EQ(list.length(), 3);
  EXPECT_EQ(list[0], second);
  EXPECT_EQ(list[1], first);
  EXPECT_EQ(Shapes(list), (std::vector<std::string>{
                              "0.000000,1.000000 b=0.000000\n6.000000,1.000000 b=0.000000\n",
                              "3.000000,0.000000 b=0.000000\n6.000000,0.000000 b=0.000000\n",
                              "0.000000,0.000000 b=0.000000\n3.000000,0.000000 b=0.000000\n"}));
}

TEST_F(PolylineEditing, EndpointsMatchAndMergeIdLists) {
  const ZcDbObjectId id = AddPolyline(kStraight);
  ZcDbCurve* curve = nullptr;
  // The tolerance is 0.0001, so an offset of 0.00005 passes and 0.0002 does not. Giving the same
  // end twice must fail, because the curve's other end is then unmatched.
  ASSERT_EQ(zcdbOpenObject(curve, id, ZcDb::kForRead), Zcad::eOk);
  EXPECT_TRUE(EndpointsMatch(curve, {0, 0, 0}, {10, 0, 0}));
  EXPECT_TRUE(EndpointsMatch(curve, {10, 0.00005, 0}, {0, 0, 0}));
  EXPECT_FALSE(EndpointsMatch(curve, {0, 0, 0}, {10, 0.0002, 0}));
  EXPECT_FALSE(EndpointsMatch(curve, {0, 0, 0}, {0, 0, 0}));
  curve->close();

  const ZcDbObjectId other = AddPolyline(kBent);
  // The second list repeats an id of the first and one of its own; each must appear once, in the
  // order first met.
  const EntityIdList merged = MergeIdLists({id}, {other, id, other});
  EXPECT_EQ(merged, (EntityIdList{id, other}));
}

}  // namespace
