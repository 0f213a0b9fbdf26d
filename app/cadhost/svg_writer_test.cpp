#include "app/cadhost/svg_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "platform/host/zcad.h"

namespace cadhost {
namespace {

// Each drawing holds two points at (0,0) and (100,100) besides the entity
// under test, so the picture spans -5..105 in both directions: 1000 pixels
// for 110 units, y running down.
constexpr double kScale = 1000.0 / 110.0;

std::string Px(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}
std::string X(double x) {
  return Px((x + 5) * kScale);
}
std::string Y(double y) {
  return Px((105 - y) * kScale);
}

class SvgWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zchost::NewDrawing();
    zchost::AppendEntity(new ZcDbPoint(ZcGePoint3d(0, 0, 0)));
    zchost::AppendEntity(new ZcDbPoint(ZcGePoint3d(100, 100, 0)));
  }
  std::string Picture() { return SvgPicture(*zcdbHostApplicationServices()->workingDatabase()); }
};

TEST_F(SvgWriterTest, LinesTakeTheLayerColourAndTheScaledDashPattern) {
  ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
  ASSERT_EQ(db->loadLineTypeFile("DASHED", "zwcad.lin"), Zcad::eOk);
  ASSERT_EQ(zchost::AddLayer("Osie", 1, "DASHED"), Zcad::eOk);
  auto* line = new ZcDbLine(ZcGePoint3d(10, 20, 0), ZcGePoint3d(30, 20, 0));
  line->setLayer("Osie");
  line->setLinetypeScale(0.5);
  zchost::AppendEntity(line);
  // DASHED is 12.7 on, 6.35 off; at half scale.
  std::string expected = "<line x1=\"" + X(10) + "\" y1=\"" + Y(20) + "\" x2=\"" + X(30) +
                         "\" y2=\"" + Y(20) + "\" stroke=\"#ff0000\" stroke-dasharray=\"" +
                         Px(6.35 * kScale) + "," + Px(3.175 * kScale) + "\"/>";
  EXPECT_NE(Picture().find(expected), std::string::npos) << expected << "\n" << Picture();
}

TEST_F(SvgWriterTest, ArcsTurnCounterClockwiseOnTheSheet) {
  auto* arc = new ZcDbArc(ZcGePoint3d(50, 50, 0), 10, 0, std::numbers::pi / 2);
  arc->setColorIndex(7);
  zchost::AppendEntity(arc);
  // y runs down in the picture, so the counter-clockwise arc has sweep flag 0.
  std::string expected = "<path d=\"M" + X(60) + "," + Y(50) + " A" + Px(10 * kScale) + "," +
                         Px(10 * kScale) + " 0 0,0 " + X(50) + "," + Y(60) +
                         "\" stroke=\"#000000\"/>";
  EXPECT_NE(Picture().find(expected), std::string::npos) << expected << "\n" << Picture();
}

TEST_F(SvgWriterTest, LeadersEndInAFilledArrowAtTheirFirstVertex) {
  auto* leader = new ZcDbLeader();
  leader->appendVertex(ZcGePoint3d(20, 20, 0));
  leader->appendVertex(ZcGePoint3d(50, 20, 0));
  leader->setDimasz(3.0);
  leader->setDimscale(2.0);
  leader->setColorIndex(3);
  zchost::AppendEntity(leader);
  // Six units long (3 x 2) along the first segment, one unit to each side.
  std::string arrow = "<path d=\"M" + X(20) + "," + Y(20) + " L" + X(26) + "," + Y(21) + " L" +
                      X(26) + "," + Y(19) + " Z\" fill=\"#00ff00\"/>";
  EXPECT_NE(Picture().find(arrow), std::string::npos) << arrow << "\n" << Picture();
}

TEST_F(SvgWriterTest, TextsStandInTheirBlockByTheMetricModel) {
  auto* text = new ZcDbMText();
  text->setContents("ab\\Pc&d");
  text->setLocation(ZcGePoint3d(50, 50, 0));
  text->setTextHeight(2.0);
  text->setAttachment(ZcDbMText::kBottomRight);
  zchost::AppendEntity(text);
  std::string picture = Picture();
  // The block is 3 characters of 1.2 wide by 2 * (1 + 5/3) high, its bottom
  // right corner at the location; lines are right-aligned in it.
  double width = 3 * 1.2, height = 2.0 * (1 + 5.0 / 3.0);
  std::string group =
      "<g transform=\"translate(" + X(50 - width) + "," + Y(50 + height) + ") rotate(0)\"";
  EXPECT_NE(picture.find(group), std::string::npos) << group << "\n" << picture;
  std::string first = "<text x=\"" + Px(1.2 * kScale) + "\" y=\"" + Px(2 * kScale) +
                      "\" font-size=\"" + Px(2 * kScale) + "\" textLength=\"" + Px(2.4 * kScale);
  EXPECT_NE(picture.find(first), std::string::npos) << first << "\n" << picture;
  EXPECT_NE(picture.find(">c&amp;d</text>"), std::string::npos) << picture;
}

// A text seen from behind (normal -Z, as a mirrored drawing holds it) is
// drawn mirrored: its block lies right of its direction, which runs to -X.
TEST_F(SvgWriterTest, ATextSeenFromBehindIsDrawnMirrored) {
  auto* text = new ZcDbMText();
  text->setContents("ab");
  text->setLocation(ZcGePoint3d(50, 50, 0));
  text->setTextHeight(2.0);
  text->setAttachment(ZcDbMText::kBottomLeft);
  text->setRotation(std::numbers::pi);
  text->setNormal(ZcGeVector3d(0, 0, -1));
  zchost::AppendEntity(text);
  std::string picture = Picture();
  // Its top left corner is 2 above the location; the block runs from there
  // to the left, with its lines below the turned and flipped baseline.
  std::string group =
      "<g transform=\"translate(" + X(50) + "," + Y(52) + ") rotate(-180) scale(1,-1)\"";
  EXPECT_NE(picture.find(group), std::string::npos) << group << "\n" << picture;
}

// A drawing spread over the whole range of doubles still makes a picture
// of finite, sane sizes: no "nan" or "inf", nothing beyond the sheet but
// the radius of a nearly straight arc, and that bounded too.
TEST(SvgSizes, StayFiniteForDrawingsSpreadOverTheRangeOfDoubles) {
  for (double far : {1e200, 1e308, std::numeric_limits<double>::max()}) {
    SCOPED_TRACE(far);
    zchost::NewDrawing();
    zchost::AppendEntity(new ZcDbLine(ZcGePoint3d(-far, -far, 0), ZcGePoint3d(far, far, 0)));
    zchost::AppendEntity(new ZcDbCircle(ZcGePoint3d(0, 0, 0), ZcGeVector3d(0, 0, 1), 1.0));
    auto* pline = new ZcDbPolyline();
    pline->addVertexAt(0, ZcGePoint2d(0, 0), 1e-300);
    pline->addVertexAt(1, ZcGePoint2d(far / 2, 0));
    zchost::AppendEntity(pline);
    const std::string picture = SvgPicture(*zcdbHostApplicationServices()->workingDatabase());
    EXPECT_NE(picture.find("width=\"1000\" height=\"1000\""), std::string::npos) << picture;
    EXPECT_EQ(picture.find("nan"), std::string::npos) << picture;
    EXPECT_EQ(picture.find("inf"), std::string::npos) << picture;
    // Every number: the longest has at most ten digits before the point.
    std::size_t run = 0, longest = 0;
    for (char c : picture) {
      if (c >= '0' && c <= '9') {
        ++run;
      } else {
        longest = std::max(longest, run);
        run = 0;
      }
    }
    EXPECT_LE(longest, 10u) << picture;
  }
}

TEST(XmlText, EscapesMarkupAndRepairsBytes) {
  struct Case {
    std::string text, xml;
  };
  const Case cases[] = {
      {"a<b>&\"c\"", "a&lt;b&gt;&amp;&quot;c&quot;"},
      {"Wsp\xC3\xB3\xC5\x82", "Wsp\xC3\xB3\xC5\x82"},
      {"x\xFFy", "x\xEF\xBF\xBDy"},
      {"\xC5", "\xEF\xBF\xBD"},
      {"tab\there\x01", "tab\there"},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlText(c.text), c.xml) << c.text;
}

}  // namespace
}  // namespace cadhost
