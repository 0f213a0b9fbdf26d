#include "app/cadhost/dxf/kept_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>

#include "app/cadhost/dxf/dxf.h"
#include "app/cadhost/svg_writer.h"

namespace cadhost {
namespace {

DxfKept::Entity Kept(const std::string& text) {
  DxfKept::Entity e;
  e.text = text;
  return e;
}

// An ellipse of centre (50,50), major axis 30 along x and half as long a
// minor one; a cubic spline from (0,0) to (100,50) on two inner control
// points; the same spline in paper space; a spline given by fit points only.
const char kEllipse[] =
    "  0\nELLIPSE\n  8\nOsie\n 62\n1\n 10\n50\n 20\n50\n 11\n30\n 21\n0\n 40\n0.5\n 41\n0\n"
    " 42\n6.283185307179586\n";
const char kSpline[] =
    "  0\nSPLINE\n  8\n0\n 70\n8\n 71\n3\n 40\n0\n 40\n0\n 40\n0\n 40\n0\n 40\n1\n 40\n1\n 40\n1\n"
    " 40\n1\n 10\n0\n 20\n0\n 10\n30\n 20\n80\n 10\n70\n 20\n-20\n 10\n100\n 20\n50\n";

TEST(KeptShapes, EllipsesAndSplinesOfModelSpaceGiveTheirCurves) {
  DxfKept kept;
  kept.entities = {Kept(kEllipse), Kept(kSpline), Kept(std::string(kSpline) + " 67\n1\n"),
                   Kept("  0\nSPLINE\n  8\n0\n 71\n3\n 11\n1\n 21\n2\n 11\n3\n 21\n4\n"),
                   Kept("  0\nCIRCLE\n  8\n0\n 10\n0\n 20\n0\n 40\n5\n")};
  const std::vector<KeptShape> shapes = KeptShapes(kept);
  ASSERT_EQ(shapes.size(), 3u);
  const KeptShape& ellipse = shapes[0];
  EXPECT_EQ(ellipse.layer, "Osie");
  EXPECT_EQ(ellipse.color, 1);
  ASSERT_EQ(ellipse.points.size(), 97u);
  EXPECT_NEAR(ellipse.points[0].x, 80, 1e-9);   // centre + major axis
  EXPECT_NEAR(ellipse.points[24].y, 65, 1e-9);  // a quarter on: centre + minor axis
  EXPECT_NEAR(ellipse.points[48].x, 20, 1e-9);
  const KeptShape& spline = shapes[1];
  ASSERT_EQ(spline.points.size(), 65u);
  EXPECT_NEAR(spline.points.front().x, 0, 1e-9);
  EXPECT_NEAR(spline.points.back().x, 100, 1e-9);
  EXPECT_NEAR(spline.points.back().y, 50, 1e-9);
  // Halfway the cubic is (P0 + 3 P1 + 3 P2 + P3) / 8.
  EXPECT_NEAR(spline.points[32].x, 50, 1e-9);
  EXPECT_NEAR(spline.points[32].y, 28.75, 1e-9);
  // Seen from below (normal -Z) the half from parameter 0 to pi runs
  // below the major axis.
  DxfKept below;
  below.entities = {Kept(std::string(kEllipse) + "230\n-1\n")};
  EXPECT_NEAR(KeptShapes(below)[0].points[24].y, 35, 1e-9);
  const KeptShape& fit = shapes[2];
  ASSERT_EQ(fit.points.size(), 2u);
  EXPECT_EQ(fit.points[1], ZcGePoint2d(3, 4));
}

// A block with a line and a text on layer 0 coloured by block, a block
// inside it and one that refers to itself; a dimension's block.
const char kBlocks[] =
    "  0\nBLOCK\n  2\nZNAK\n 10\n1\n 20\n1\n"
    "  0\nLINE\n  8\n0\n 62\n0\n 10\n1\n 20\n1\n 11\n2\n 21\n1\n"
    "  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n3\n 40\n0.5\n  1\nZ\n 72\n1\n"
    "  0\nINSERT\n  8\n0\n  2\nKROPKA\n 10\n1\n 20\n1\n"
    "  0\nENDBLK\n"
    "  0\nBLOCK\n  2\nKROPKA\n 10\n0\n 20\n0\n"
    "  0\nCIRCLE\n  8\n0\n 10\n0\n 20\n0\n 40\n0.25\n"
    "  0\nENDBLK\n"
    "  0\nBLOCK\n  2\nSAM\n 10\n0\n 20\n0\n"
    "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n"
    "  0\nINSERT\n  8\n0\n  2\nSAM\n 10\n1\n 20\n0\n"
    "  0\nENDBLK\n"
    "  0\nBLOCK\n  2\n*D1\n 10\n0\n 20\n0\n"
    "  0\nLINE\n  8\n0\n 10\n0\n 20\n-5\n 11\n10\n 21\n-5\n"
    "  0\nENDBLK\n";

TEST(KeptShapes, BlockReferencesDimensionsAndImagesDrawWhatTheyPlace) {
  DxfKept kept;
  kept.blocks = kBlocks;
  // ZNAK at (10,20), twice as large, a quarter turn, with an attribute; the
  // same in an array of three columns 5 apart; a dimension; an image of
  // 100 by 50 pixels of 0.1 units.
  kept.entities = {
      Kept("  0\nINSERT\n  8\nSymbole\n 62\n3\n 66\n1\n  2\nznak\n 10\n10\n 20\n20\n"
           " 41\n2\n 42\n2\n 50\n90\n"
           "  0\nATTRIB\n  8\n0\n 10\n12\n 20\n22\n 40\n1\n  1\n7\n  2\nNR\n 70\n0\n"
           "  0\nSEQEND\n  8\n0\n"),
      Kept("  0\nINSERT\n  8\n0\n  2\nZNAK\n 10\n0\n 20\n0\n 70\n3\n 71\n1\n 44\n5\n"),
      Kept("  0\nDIMENSION\n  8\nWymiary\n  2\n*D1\n"),
      Kept("  0\nIMAGE\n  8\n0\n 10\n0\n 20\n0\n 11\n0.1\n 21\n0\n 12\n0\n 22\n0.1\n"
           " 13\n100\n 23\n50\n"),
      Kept("  0\nINSERT\n  8\n0\n  2\nSAM\n 10\n0\n 20\n100\n"),
  };
  const std::vector<KeptShape> shapes = KeptShapes(kept);
  // The first reference: its line, text and nested circle, then the
  // attribute.
  ASSERT_GE(shapes.size(), 4u);
  const KeptShape& line = shapes[0];
  EXPECT_EQ(line.layer, "Symbole");
  EXPECT_EQ(line.color, 3);
  ASSERT_EQ(line.points.size(), 2u);
  EXPECT_NEAR(line.points[0].x, 10, 1e-9);
  EXPECT_NEAR(line.points[0].y, 20, 1e-9);
  EXPECT_NEAR(line.points[1].x, 10, 1e-9);
  EXPECT_NEAR(line.points[1].y, 22, 1e-9);
  const KeptShape& text = shapes[1];
  EXPECT_EQ(text.text, "Z");
  EXPECT_EQ(text.align, 1);
  EXPECT_NEAR(text.at.x, 6, 1e-9);  // (1,3) from the base, doubled and turned
  EXPECT_NEAR(text.at.y, 20, 1e-9);
  EXPECT_NEAR(text.height, 1, 1e-9);
  EXPECT_NEAR(text.angle, std::numbers::pi / 2, 1e-9);
  const KeptShape& dot = shapes[2];
  EXPECT_EQ(dot.layer, "Symbole");  // on layer 0 twice down
  double far = 0;
  for (const ZcGePoint2d& p : dot.points) far = std::max(far, std::hypot(p.x - 10, p.y - 20));
  EXPECT_NEAR(far, 0.5, 1e-9);
  EXPECT_EQ(shapes[3].text, "7");
  EXPECT_EQ(shapes[3].at, ZcGePoint2d(12, 22));
  // Three copies of the block's three shapes, the dimension's line, the
  // image's frame...
  auto count = [&](auto pred) { return std::count_if(shapes.begin(), shapes.end(), pred); };
  EXPECT_EQ(count([](const KeptShape& s) { return s.text == "Z"; }), 4);
  EXPECT_EQ(count([](const KeptShape& s) {
              return s.points.size() == 2 && s.points[0].y == -5 && s.points[1].x == 10;
            }),
            1);
  EXPECT_EQ(count([](const KeptShape& s) {
              return s.closed && s.points.size() == 4 && s.points[2] == ZcGePoint2d(10, 5);
            }),
            1);
  // ...and the block that holds itself, as deep as blocks may nest.
  EXPECT_EQ(count([](const KeptShape& s) { return s.points.size() == 2 && s.points[0].y == 100; }),
            16);
}

// The picture of a drawing that keeps them draws them, in their colours,
// and its extents hold them.
TEST(KeptShapes, ThePictureDrawsThem) {
  const std::string path = ::testing::TempDir() + "/kept_shapes.dxf";
  {
    std::ofstream out(path, std::ios::binary);
    out << "  0\nSECTION\n  2\nENTITIES\n"
        << kEllipse << kSpline
        << "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n  0\nENDSEC\n  0\nEOF\n";
  }
  zchost::NewDrawing();
  std::string error, warning;
  ASSERT_TRUE(ReadDxf(path, &error, &warning)) << error;
  std::remove(path.c_str());
  const std::string svg = SvgPicture(*zcdbHostApplicationServices()->workingDatabase());
  EXPECT_NE(svg.find("stroke=\"#ff0000\"/>"), std::string::npos) << svg.substr(0, 2000);
  EXPECT_GT(std::count(svg.begin(), svg.end(), 'L'), 150);  // both curves as fine paths
  // The plan view's top left corner lies above the ellipse's top (y 65).
  double x = 0, y = 0, scale = 0;
  const std::size_t at = svg.find("<!-- plan view: ");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(std::sscanf(svg.c_str() + at, "<!-- plan view: top left %lf %lf, pixels per unit %lf",
                        &x, &y, &scale),
            3);
  EXPECT_GT(y, 65);
}

}  // namespace
}  // namespace cadhost
