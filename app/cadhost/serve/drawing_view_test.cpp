#include "app/cadhost/serve/drawing_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "app/cadhost/dxf/dxf.h"
#include "platform/host/host_fixture.h"
#include "platform/host/store.h"

namespace cadhost::serve {
namespace {

class DrawingViewTest : public HostTest {
 protected:
  static std::vector<std::string> Update(DrawingView& view, bool full) {
    std::vector<std::string> messages;
    // Messages are gathered in the order they are sent, which the tests on the first and last
    // piece rely on.
    view.Update(*Db(), full, [&](std::string m) { messages.push_back(std::move(m)); });
    return messages;
  }
  static std::string Handle(const ZcDbObjectId& id) { return id.handle().asString(); }
  static std::size_t Count(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
      ++n;
    return n;
  }
};

TEST_F(DrawingViewTest, SendsEverythingFirstThenOnlyWhatChanged) {
  DrawingView view;
  ZcDbObjectId a = Add(new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(10, 5, 0)));
  ZcDbObjectId b = Add(new ZcDbPoint(ZcGePoint3d(3, 4, 0)));

  std::vector<std::string> first = Update(view, true);
  ASSERT_EQ(first.size(), 1u);
  const std::string& m = first[0];
  EXPECT_NE(m.find("\"reset\":true"), std::string::npos) << m;
  EXPECT_NE(m.find("\"last\":true"), std::string::npos) << m;
  // The extents keep the drawing's own y, 5 at the top, while the SVG below has it negated as -5.
  // The point at (3,4) lies inside the line's box and adds nothing.
  EXPECT_NE(m.find("\"ext\":[0,0,10,5]"), std::string::npos) << m;
  // Drawing units with y negated; a hairline carries no width of its own,
  // a point is a dot of class "pt".
  EXPECT_NE(m.find("[\"" + Handle(a) + "\",\"<line data-h=\\\"" + Handle(a) +
                   "\\\" x1=\\\"0\\\" y1=\\\"0\\\" x2=\\\"10\\\" y2=\\\"-5\\\""),
            std::string::npos)
      << m;
  EXPECT_EQ(m.find("stroke-width"), std::string::npos) << m;
  EXPECT_NE(m.find("[\"" + Handle(b) + "\",\"<path data-h=\\\"" + Handle(b) +
                   "\\\" class=\\\"pt\\\" d=\\\"M3,-4 h0\\\""),
            std::string::npos)
      << m;
  EXPECT_EQ(view.size(), 2u);

  // Nothing was touched since the full update, so not even an empty message may come.
  EXPECT_TRUE(Update(view, false).empty());

  // One entity changed, one erased, one added.
  ZcDbLine* line = nullptr;
  ASSERT_EQ(zcdbOpenObject(line, a, ZcDb::kForWrite), Zcad::eOk);
  line->setEndPoint(ZcGePoint3d(20, 5, 0));
  line->close();
  ZcDbEntity* point = nullptr;
  ASSERT_EQ(zcdbOpenObject(point, b, ZcDb::kForWrite), Zcad::eOk);
  point->erase();
  point->close();
  // The new circle makes up for the erased point, so the view again holds two entities at the end:
  // the line and the circle.
  ZcDbObjectId c = Add(new ZcDbCircle(ZcGePoint3d(0, 0, 0), ZcGeVector3d::kZAxis, 2.0));

  std::vector<std::string> next = Update(view, false);
  ASSERT_EQ(next.size(), 1u);
  const std::string& d = next[0];
  EXPECT_NE(d.find("\"reset\":false"), std::string::npos) << d;
  EXPECT_NE(d.find("[\"" + Handle(a) + "\",\"<line data-h"), std::string::npos) << d;
  EXPECT_NE(d.find("x2=\\\"20\\\""), std::string::npos) << d;
  EXPECT_NE(d.find("[\"" + Handle(c) + "\",\"<circle data-h"), std::string::npos) << d;
  EXPECT_NE(d.find("\"del\":[\"" + Handle(b) + "\"]"), std::string::npos) << d;
  EXPECT_EQ(view.size(), 2u);
}

// What may change the picture counts as a write: an object opened for
// write (and closed), a system variable set. Reading counts nothing, so an
// update after reads looks at nothing; one after a change brings it.
TEST_F(DrawingViewTest, OnlyWritesMakeAnUpdateLookAtTheDrawing) {
  DrawingView view;
  ZcDbObjectId a = Add(new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(10, 0, 0)));
  ASSERT_FALSE(Update(view, true).empty());
  const std::uint64_t before = zchost::DrawingWrites();
  ZcDbLine* line = nullptr;
  ASSERT_EQ(zcdbOpenObject(line, a, ZcDb::kForRead), Zcad::eOk);
  line->close();
  resbuf rb;
  ASSERT_EQ(zcedGetVar("LTSCALE", &rb), RTNORM);
  EXPECT_EQ(zchost::DrawingWrites(), before);
  EXPECT_TRUE(Update(view, false).empty());
  ASSERT_EQ(zcdbOpenObject(line, a, ZcDb::kForWrite), Zcad::eOk);
  EXPECT_GT(zchost::DrawingWrites(), before);
  line->close();
  EXPECT_TRUE(Update(view, false).empty()) << "opened for write, nothing changed";
  const std::uint64_t opened = zchost::DrawingWrites();
  rb.restype = RTREAL;
  rb.resval.rreal = 4.0;
  ASSERT_EQ(zcedSetVar("LTSCALE", &rb), RTNORM);
  EXPECT_GT(zchost::DrawingWrites(), opened);
  // A change made under a write is sent.
  ASSERT_EQ(zcdbOpenObject(line, a, ZcDb::kForWrite), Zcad::eOk);
  line->setEndPoint(ZcGePoint3d(30, 0, 0));
  line->close();
  const std::vector<std::string> moved = Update(view, false);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_NE(moved[0].find("x2=\\\"30\\\""), std::string::npos) << moved[0];
}

// After a command only the entities it wrote are drawn again (here an
// entity changed behind the open protocol is not seen), unless something
// that every entity's picture depends on changed: a layer (turned off, its
// entities go) or a system variable.
TEST_F(DrawingViewTest, OnlyWhatWasWrittenIsDrawnAgainUnlessALayerOrVariableChanged) {
  DrawingView view;
  ASSERT_EQ(zchost::AddLayer("Osie", 1, "Continuous", false, false), Zcad::eOk);
  ZcDbObjectId a = Add(new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(10, 0, 0)));
  ZcDbObjectId b = Add(new ZcDbLine(ZcGePoint3d(0, 1, 0), ZcGePoint3d(10, 1, 0)));
  ZcDbEntity* e = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(e, b, ZcDb::kForWrite), Zcad::eOk);
  e->setLayer("Osie");
  e->close();
  ASSERT_FALSE(Update(view, true).empty());
  zchost::detail::PeekAs<ZcDbLine>(b)->setEndPoint(ZcGePoint3d(40, 1, 0));  // unseen
  ZcDbLine* line = nullptr;
  ASSERT_EQ(zcdbOpenObject(line, a, ZcDb::kForWrite), Zcad::eOk);
  line->setEndPoint(ZcGePoint3d(20, 0, 0));
  line->close();
  std::vector<std::string> after = Update(view, false);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NE(after[0].find("x2=\\\"20\\\""), std::string::npos) << after[0];
  EXPECT_EQ(after[0].find(Handle(b)), std::string::npos) << after[0];
  EXPECT_NE(after[0].find("\"ext\":[0,0,20,1]"), std::string::npos) << after[0];
  // The layer turned off: every entity is looked at, the one on it goes.
  ZcDbLayerTableRecord* layer = nullptr;
  ZcDbLayerTable* table = nullptr;
  ASSERT_EQ(Db()->getLayerTable(table, ZcDb::kForRead), Zcad::eOk);
  ASSERT_EQ(table->getAt("Osie", layer, ZcDb::kForWrite), Zcad::eOk);
  table->close();
  layer->setIsOff(true);
  layer->close();
  after = Update(view, false);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NE(after[0].find("\"del\":[\"" + Handle(b) + "\"]"), std::string::npos) << after[0];
  EXPECT_EQ(view.size(), 1u);
}

// What a drawing opened from a file keeps as read and the picture shows (an
// ellipse here) is drawn too, under the key "kept", inside the extents.
TEST_F(DrawingViewTest, WhatTheDrawingKeepsAsReadIsShown) {
  const std::string path = ::testing::TempDir() + "/drawing_view_kept.dxf";
  std::ofstream(path, std::ios::binary)
      << "  0\nSECTION\n  2\nENTITIES\n"
         "  0\nELLIPSE\n  8\n0\n 10\n50\n 20\n50\n 11\n30\n 21\n0\n 40\n0.5\n"
         "  0\nLINE\n  8\n0\n 10\n40\n 20\n50\n 11\n60\n 21\n50\n  0\nENDSEC\n  0\nEOF\n";
  std::string error, warning;
  ASSERT_TRUE(ReadDxf(path, &error, &warning)) << error;
  std::remove(path.c_str());
  DrawingView view;
  const std::vector<std::string> first = Update(view, true);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NE(first[0].find("[\"kept\",\"<g data-h=\\\"kept\\\"><path d=\\\"M80,-50"),
            std::string::npos)
      << first[0];
  EXPECT_NE(first[0].find("\"ext\":[20,35,80,65]"), std::string::npos) << first[0];
  EXPECT_TRUE(Update(view, false).empty());
}

TEST(KeyedFragmentTest, OneElementTakesTheKeyAndSeveralGetAGroup) {
  struct Case {
    // The nested text element sits at depth 1, so the outer group is still the only top-level
    // element and takes the key itself. Two paths side by side need a wrapper, and so does an
    // empty fragment, which has no element to carry the key.
    std::string svg, keyed;
  } cases[] = {
      {"<line x1=\"0\"/>\n", "<line data-h=\"2A\" x1=\"0\"/>\n"},
      {"<g transform=\"t\">\n<text x=\"0\">a &lt; b</text>\n</g>\n",
       "<g data-h=\"2A\" transform=\"t\">\n<text x=\"0\">a &lt; b</text>\n</g>\n"},
      {"<path d=\"M0,0\"/>\n<path d=\"M1,1\" fill=\"#000\"/>\n",
       "<g data-h=\"2A\"><path d=\"M0,0\"/>\n<path d=\"M1,1\" fill=\"#000\"/>\n</g>"},
      {"", "<g data-h=\"2A\"></g>"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyedFragment("2A", c.svg), c.keyed) << c.svg;
}

TEST_F(DrawingViewTest, ALargeDrawingGoesInPiecesWithTheResetFirstAndTheEndLast) {
  // One piece holds about 1048576 bytes, so 20000 lines need more than 52 bytes each to fill it;
  // the handle given twice, the four coordinates and the markup exceed that.
  for (int i = 0; i < 20000; ++i)
    Add(new ZcDbLine(ZcGePoint3d(i, 0, 0), ZcGePoint3d(i, 1000.123456, 0)));
  DrawingView view;
  std::vector<std::string> messages = Update(view, true);
  ASSERT_GT(messages.size(), 1u);
  std::size_t lines = 0;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const std::string& m = messages[i];
    // A piece is sent only after an entity has taken it to the limit, so it may pass the limit by
    // that entity and the text around the list; 4096 leaves room for both.
    EXPECT_LT(m.size(), DrawingView::kChunkBytes + 4096);
    EXPECT_EQ(m.find("\"reset\":true") != std::string::npos, i == 0);
    EXPECT_EQ(m.find("\"last\":true") != std::string::npos, i + 1 == messages.size());
    lines += Count(m, "<line ");
  }
  // The sum over all pieces shows that no line is lost or repeated where one piece ends and the
  // next begins.
  EXPECT_EQ(lines, 20000u);
  EXPECT_EQ(view.size(), 20000u);
}

}  // namespace
}  // namespace cadhost::serve
