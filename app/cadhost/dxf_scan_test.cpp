#include "app/cadhost/dxf_scan.h"

#include <gtest/gtest.h>

namespace cadhost {
namespace {

TEST(DxfScan, ReadsVersionAndCodePage) {
  struct Case {
    std::string text;
    std::string version;
    DxfCodePage page;
  };
  const Case cases[] = {
      {"  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_1250\n"
       "  0\nENDSEC\n  0\nEOF\n",
       "AC1015", DxfCodePage::kWindows1250},
      {"0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1027\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n",
       "AC1027", DxfCodePage::kUtf8},
      {"\xEF\xBB\xBF  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n", "",
       DxfCodePage::kWindows1252},
  };
  for (const Case& c : cases) {
    DxfFacts facts;
    std::string error;
    ASSERT_TRUE(ScanDxf(c.text, "a.dxf", &facts, &error)) << error;
    EXPECT_EQ(facts.version, c.version);
    EXPECT_EQ(facts.code_page, c.page);
  }
}

TEST(DxfScan, RefusesWhatIsNotDxf) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "a.dxf:1: the file is empty, not a DXF drawing"},
      {"hello world\n", "a.dxf:1: not a DXF drawing (no group code on the first line)"},
      {"AutoCAD Binary DXF\r\n\x1a",
       "a.dxf:1: binary DXF is not supported; save the drawing as ASCII DXF"},
      {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  x\n1\n", "a.dxf:7: group code expected, got 'x'"},
      {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n", "a.dxf:7: file ends after group code 10"},
      {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n", "a.dxf:6: file ends inside a section"},
      {"  0\nSECTION\n  0\nENDSEC\n", "a.dxf:4: file ends without the end of file group (0 EOF)"},
      {"  0\nLINE\n", "a.dxf:1: 'LINE' outside any section"},
      {"  0\nSECTION\n  0\nSECTION\n", "a.dxf:3: section opened inside a section"},
      {"  0\nSECTION\n  0\nENDSEC\n  0\nEOF\n  0\nLINE\n",
       "a.dxf:7: data after the end of file group (0 EOF)"},
      {"999\ncomment\n", "a.dxf:2: not a DXF drawing (no section)"},
  };
  for (const Case& c : cases) {
    DxfFacts facts;
    std::string error;
    EXPECT_FALSE(ScanDxf(c.text, "a.dxf", &facts, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

// The simple entities are read by the scan and cut out of the library's
// text; the others stay in it, and each simple entity knows how many of
// them come before it.
TEST(DxfScan, ReadsSimpleEntitiesAndLeavesTheRestToTheLibrary) {
  const std::string head = "  0\nSECTION\n  2\nENTITIES\n";
  const std::string mtext = "  0\nMTEXT\n  5\n2B\n  1\nabc\n";
  const std::string tail = "  0\nENDSEC\n  0\nEOF\n";
  const std::string text =
      head +
      "  0\nLINE\n  5\n2A\n  8\nOsie\n 62\n1\n  6\nDASHED\n 48\n0.5\n370\n50\n"
      " 10\n1.5\n 20\n+2\n 30\n-3e2\n 11\n4\n 21\n5\n 31\n6\n" +
      mtext +
      "  0\nARC\n 67\n1\n420\n16711680\n 10\n1\n 20\n2\n 40\n3\n 50\n30\n 51\n60\n"
      "  0\nLWPOLYLINE\n  8\nOsie\n 90\n2\n 70\n1\n 38\n7\n 43\n0.25\n"
      " 10\n0\n 20\n1\n 42\n0.5\n 10\n2\n 20\n3\n 40\n0.1\n 41\n0.2\n" +
      tail;
  DxfFacts facts;
  std::string error;
  ASSERT_TRUE(ScanDxf(text, "a.dxf", &facts, &error)) << error;
  EXPECT_EQ(facts.library_text, head + mtext + tail);
  ASSERT_EQ(facts.entities.size(), 1u);
  EXPECT_EQ(facts.entities[0].handle, "2B");
  EXPECT_EQ(facts.entity_counts, (std::map<std::string, int, std::less<>>{
                                     {"ARC", 1}, {"LINE", 1}, {"LWPOLYLINE", 1}, {"MTEXT", 1}}));
  ASSERT_EQ(facts.simple.size(), 3u);

  const DxfFacts::Simple& line = facts.simple[0];
  EXPECT_EQ(line.kind, DxfFacts::Simple::kLine);
  EXPECT_EQ(line.before, 0u);
  EXPECT_EQ(line.handle, "2A");
  EXPECT_EQ(facts.names[line.layer], "Osie");
  EXPECT_EQ(facts.names[line.linetype], "DASHED");
  EXPECT_EQ(line.color, 1);
  EXPECT_EQ(line.color24, -1);
  EXPECT_EQ(line.lineweight, 50);
  EXPECT_EQ(line.linetype_scale, 0.5);
  EXPECT_FALSE(line.paper_space);
  const double line_values[] = {1.5, 2.0, -300.0, 4.0, 5.0, 6.0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(line.values[i], line_values[i]) << i;

  const DxfFacts::Simple& arc = facts.simple[1];
  EXPECT_EQ(arc.kind, DxfFacts::Simple::kArc);
  EXPECT_EQ(arc.before, 1u);
  EXPECT_TRUE(arc.paper_space);
  EXPECT_EQ(arc.color24, 0xFF0000);
  EXPECT_EQ(facts.names[arc.layer], "");
  EXPECT_EQ(arc.color, 256);
  EXPECT_EQ(arc.lineweight, -1);
  EXPECT_EQ(arc.linetype_scale, 1.0);
  const double arc_values[] = {1.0, 2.0, 0.0, 3.0, 30.0, 60.0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(arc.values[i], arc_values[i]) << i;

  const DxfFacts::Simple& poly = facts.simple[2];
  EXPECT_EQ(poly.kind, DxfFacts::Simple::kLightPolyline);
  EXPECT_EQ(poly.layer, line.layer);
  EXPECT_EQ(poly.flags, 1);
  EXPECT_EQ(poly.elevation, 7.0);
  ASSERT_EQ(poly.vertices.size(), 2u);
  struct Expected {
    double x, y, start, end, bulge;
  };
  const Expected vertices[] = {{0, 1, 0.25, 0.25, 0.5}, {2, 3, 0.1, 0.2, 0}};
  for (std::size_t i = 0; i < 2; ++i) {
    const DxfFacts::Vertex& v = poly.vertices[i];
    EXPECT_EQ(v.x, vertices[i].x) << i;
    EXPECT_EQ(v.y, vertices[i].y) << i;
    EXPECT_EQ(v.start_width, vertices[i].start) << i;
    EXPECT_EQ(v.end_width, vertices[i].end) << i;
    EXPECT_EQ(v.bulge, vertices[i].bulge) << i;
  }
}

}  // namespace
}  // namespace cadhost
