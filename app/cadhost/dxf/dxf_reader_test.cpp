#include "app/cadhost/dxf/dxf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>

#include "platform/host/zcad.h"
#include "platform/win32/scratch_dir_testing.h"

namespace cadhost {
namespace {

std::string Num(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// One line per model-space entity: class, layer, colour, linetype and the
// geometry that tells it apart.
std::string Dump() {
  std::string out;
  zchost::ForEachModelSpaceEntity([&](const ZcDbEntity& e) {
    std::string line = std::string(e.isA()->name()) + " " + e.layer() + " " +
                       std::to_string(e.colorIndex()) + " " + e.linetype();
    if (auto* l = ZcDbLine::cast(&e)) {
      line += " " + Num(l->startPoint().x) + "," + Num(l->startPoint().y) + " " +
              Num(l->endPoint().x) + "," + Num(l->endPoint().y);
    } else if (auto* t = ZcDbMText::cast(&e)) {
      line += " " + t->contents();
    } else if (auto* t = ZcDbText::cast(&e)) {
      line += " " + t->textString();
    } else if (auto* p = ZcDb3dPolyline::cast(&e)) {
      for (const ZcGePoint3d& v : p->vertexPositions())
        line += " " + Num(v.x) + "," + Num(v.y) + "," + Num(v.z);
    } else if (auto* p = ZcDbPoint::cast(&e)) {
      line += " " + Num(p->position().x) + " rgb=" + std::to_string(e.color().red()) + "," +
              std::to_string(e.color().green()) + "," + std::to_string(e.color().blue());
    } else if (auto* p = ZcDbPolyline::cast(&e)) {
      line += " closed=" + std::to_string(p->isClosed()) + " elev=" + Num(p->elevation());
      for (unsigned i = 0; i < p->numVerts(); ++i) {
        ZcGePoint2d v;
        double bulge = 0, s = 0, w = 0;
        p->getPointAt(i, v);
        p->getBulgeAt(i, bulge);
        p->getWidthsAt(i, s, w);
        line += " " + Num(v.x) + "," + Num(v.y) + "/" + Num(bulge) + "/" + Num(s) + "-" + Num(w);
      }
    }
    out += line + "\n";
  });
  return out;
}

// Entities the scan reads itself and entities the library reads come back
// in the order of the file, each with its properties.
TEST(DxfReader, SimpleAndLibraryEntitiesKeepTheFileOrder) {
  const char kFile[] =
      "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
      "  0\nLAYER\n  2\nOsie\n 70\n0\n 62\n1\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nLINE\n  8\nOsie\n 10\n1\n 20\n2\n 30\n0\n 11\n3\n 21\n4\n 31\n0\n"
      "  0\nMTEXT\n  8\n0\n 62\n3\n 10\n0\n 20\n0\n 40\n2\n  1\npierwszy\n"
      "  0\nCIRCLE\n 67\n1\n 10\n0\n 20\n0\n 40\n5\n"
      "  0\nPOLYLINE\n  8\nNowa\n 66\n1\n 70\n8\n"
      "  0\nVERTEX\n  8\nNowa\n 10\n0\n 20\n0\n 30\n1\n 70\n32\n"
      "  0\nVERTEX\n  8\nNowa\n 10\n1\n 20\n1\n 30\n2\n 70\n32\n"
      "  0\nSEQEND\n  8\nNowa\n"
      "  0\nPOINT\n  8\nNowa\n 62\n5\n420\n65280\n 10\n9\n 20\n0\n 30\n0\n"
      "  0\nLWPOLYLINE\n  6\nCONTINUOUS\n 62\n2\n 90\n2\n 70\n1\n 38\n4\n"
      " 10\n0\n 20\n0\n 42\n1\n 10\n5\n 20\n0\n 40\n0.5\n 41\n1\n"
      "  0\nMTEXT\n 10\n0\n 20\n0\n 40\n2\n  1\nostatni\n"
      "  0\nENDSEC\n  0\nEOF\n";
  zcwin32::testing::ScratchDir scratch("dxf");
  std::string path = scratch.Path("dxf_reader_test.dxf");
  { std::ofstream(path, std::ios::binary) << kFile; }
  zchost::NewDrawing();
  std::string error, warning;
  ASSERT_TRUE(ReadDxf(path, &error, &warning)) << error;
  std::remove(path.c_str());
  EXPECT_EQ(warning, path + ": kept untouched: 1 CIRCLE");
  EXPECT_EQ(Dump(),
            "ZcDbLine Osie 256 ByLayer 1,2 3,4\n"
            "ZcDbMText 0 3 ByLayer pierwszy\n"
            "ZcDb3dPolyline Nowa 256 ByLayer 0,0,1 1,1,2\n"
            "ZcDbPoint Nowa 3 ByLayer 9 rgb=0,255,0\n"
            "ZcDbPolyline 0 2 Continuous closed=1 elev=4 0,0/1/0-0 5,0/0/0.5-1\n"
            "ZcDbMText 0 256 ByLayer ostatni\n");
}

// Plain vertices are read without the library, every other vertex by it:
// both ways give the same drawing and the same warnings.
TEST(DxfReader, VerticesReadDirectlyGiveWhatTheLibraryGives) {
  const std::string polyline2d = "  0\nPOLYLINE\n  8\nA\n 66\n1\n 70\n1\n 40\n0.25\n 41\n0.5\n";
  const std::string polyline3d = "  0\nPOLYLINE\n  8\nB\n 66\n1\n 70\n8\n";
  const std::string seqend = "  0\nSEQEND\n  8\nA\n";
  const std::string vertices[] = {
      "  0\nVERTEX\n  5\n2A\n100\nAcDbEntity\n  8\nA\n 62\n1\n  6\nByLayer\n100\nAcDbVertex\n"
      " 10\n1.5\n 20\n-2\n 30\n0.125\n 42\n0.5\n 40\n1\n 41\n2\n 70\n0\n",
      "  0\nVERTEX\n 10\n3\n 20\n4\n",
      "  0\nVERTEX\n 20\n7e-3\n 70\n32\n",
      "  0\nVERTEX\n 10\n1\n 20\n1\n 70\n16\n",
      "  0\nVERTEX\n 10\n2\n 20\n2\n 70\n128\n 71\n1\n",
      "  0\nVERTEX\n 10\n5\n 10\n6\n 20\n1\n",
      "  0\nVERTEX\n 10\n8\n 20\n9\n1001\nAPP\n1000\nx\n",
      "  0\nVERTEX\n 10\n1e-310\n 20\n+4.5\n 42\n-1\n 91\n3\n",
      "  0\nVERTEX\n 10\nabc\n 20\n1\n",
  };
  std::string entities;
  for (const std::string& head : {polyline2d, polyline3d}) {
    entities += head;
    for (const std::string& v : vertices) entities += v;
    entities += seqend;
  }
  const std::string file = "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
  zcwin32::testing::ScratchDir scratch("dxf");
  const std::string path = scratch.Path("vertices.dxf");
  { std::ofstream(path, std::ios::binary) << file; }
  auto read = [&](bool library) {
    SetDxfLibraryVertices(library);
    zchost::NewDrawing();
    std::string error, warning;
    EXPECT_TRUE(ReadDxf(path, &error, &warning)) << error;
    SetDxfLibraryVertices(false);
    return Dump() + warning;
  };
  const std::string direct = read(false);
  EXPECT_EQ(direct, read(true));
  EXPECT_NE(
      direct.find("ZcDbPolyline A 256 ByLayer closed=1 elev=0.125 1.5,-2/0.5/1-2 3,4/0/0.25-0.5"),
      std::string::npos)
      << direct;
  EXPECT_NE(direct.find("ZcDb3dPolyline B 256 ByLayer 1.5,-2,0.125 3,4,0 0,0.007,0"),
            std::string::npos)
      << direct;
}

// A stray ENDSEC is stepped over and an entity holding a number that does
// not fit its group is refused, each with a warning; the rest is read.
TEST(DxfReader, SlipsAndNumbersThatDoNotFitAreReportedAndTheRestRead) {
  const char kFile[] =
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nLINE\n 62\n1e10\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n"
      "  0\nLINE\n 62\n3\n 10\n5\n 20\n5\n 11\n6\n 21\nnan\n"
      "  0\nMTEXT\n 71\n99999\n 10\n0\n 20\n0\n 40\n2\n  1\nbad\n"
      "  0\nLINE\n 10\n2\n 20\n2\n 11\n3\n 21\n3\n"
      "  0\nENDSEC\n  0\nENDSEC\n  0\nEOF\n";
  std::string path = ::testing::TempDir() + "/dxf_reader_slips.dxf";
  { std::ofstream(path, std::ios::binary) << kFile; }
  zchost::NewDrawing();
  std::string error, warning;
  ASSERT_TRUE(ReadDxf(path, &error, &warning)) << error;
  std::remove(path.c_str());
  EXPECT_EQ(Dump(), "ZcDbLine 0 256 ByLayer 2,2 3,3\n");
  EXPECT_EQ(warning, path +
                         ": line 7: group 62 holds '1e10', which does not fit it; refused; "
                         "line 27: group 21 holds 'nan', which does not fit it; refused; "
                         "line 31: group 71 holds '99999', which does not fit it; refused; "
                         "line 53: ENDSEC without a section stepped over; "
                         "3 entities with numbers that do not fit their groups left out");
}

// Of many warnings, those of the first lines are listed, whether the
// thread that reads the simple entities or the one that builds the rest
// found them.
TEST(DxfReader, TheWarningsOfTheFirstLinesAreListed) {
  std::string file = "  0\nSECTION\n  2\nENTITIES\n";
  for (int i = 0; i < 30; ++i) {
    file += "  0\nMTEXT\n 71\n99999\n 10\n0\n 20\n0\n  1\nbad\n";
    file += "  0\nLINE\n 62\n1e10\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n";
  }
  file += "  0\nENDSEC\n  0\nEOF\n";
  std::string path = ::testing::TempDir() + "/dxf_reader_many_warnings.dxf";
  { std::ofstream(path, std::ios::binary) << file; }
  std::string expected = path + ": ";
  for (int i = 0; i < 10; ++i) {
    int line = 7 + 22 * i;
    expected += "line " + std::to_string(line) +
                ": group 71 holds '99999', which does not fit "
                "it; refused; line " +
                std::to_string(line + 10) +
                ": group 62 holds '1e10', which does not fit it; refused; ";
  }
  expected += "40 more warnings; 60 entities with numbers that do not fit their groups left out";
  for (int run = 0; run < 3; ++run) {
    zchost::NewDrawing();
    std::string error, warning;
    ASSERT_TRUE(ReadDxf(path, &error, &warning)) << error;
    EXPECT_EQ(warning, expected);
  }
  std::remove(path.c_str());
}

// Simple entities that name a layer or linetype in another case, or give
// the default colour, linetype scale and lineweight, get what the first of
// them got.
TEST(DxfReader, SimpleEntitiesOfOneLayerAllGetItsProperties) {
  std::string file =
      "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
      "  0\nLAYER\n  2\nOsie\n 70\n0\n 62\n1\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n";
  const char* colors[] = {"256", "1", "256", "0"};
  const char* weights[] = {"-1", "25", "-1", "-3"};
  for (int i = 0; i < 8; ++i) {
    file += std::string("  0\nLINE\n  8\n") + (i % 2 ? "osie" : "OSIE") + "\n  6\n" +
            (i % 3 ? "continuous" : "BYLAYER") + "\n 62\n" + colors[i % 4] + "\n370\n" +
            weights[i % 4] + "\n 48\n" + (i % 2 ? "2" : "1") + "\n 10\n" + std::to_string(i) +
            "\n 20\n0\n 11\n1\n 21\n1\n";
  }
  file += "  0\nENDSEC\n  0\nEOF\n";
  std::string path = ::testing::TempDir() + "/dxf_reader_simple_properties.dxf";
  { std::ofstream(path, std::ios::binary) << file; }
  zchost::NewDrawing();
  std::string error, warning;
  ASSERT_TRUE(ReadDxf(path, &error, &warning)) << error;
  std::remove(path.c_str());
  std::string dump;
  zchost::ForEachModelSpaceEntity([&](const ZcDbEntity& e) {
    dump += e.layer() + " " + std::to_string(e.colorIndex()) + " " + e.linetype() + " " +
            Num(e.linetypeScale()) + " " + std::to_string(static_cast<int>(e.lineWeight())) + "\n";
  });
  EXPECT_EQ(dump,
            "Osie 256 ByLayer 1 -1\n"
            "Osie 1 Continuous 2 25\n"
            "Osie 256 Continuous 1 -1\n"
            "Osie 0 ByLayer 2 -3\n"
            "Osie 256 Continuous 1 -1\n"
            "Osie 1 Continuous 2 25\n"
            "Osie 256 ByLayer 1 -1\n"
            "Osie 0 Continuous 2 -3\n");
}

// A light polyline linked by reactors (to a hatch, a group) reads as one
// without: its elevation and each vertex's widths are kept, so that saving
// it twice gives the same file (the reactors once sent it through a reader
// that dropped the elevation and gave every vertex the first one's widths).
TEST(DxfReader, APolylineWithReactorsKeepsItsElevationAndWidths) {
  auto file = [](bool reactors) {
    return std::string("  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  5\n2F\n") +
           (reactors ? "102\n{ACAD_REACTORS\n330\n1F\n102\n}\n" : "") +
           "100\nAcDbEntity\n  8\n0\n100\nAcDbPolyline\n 90\n3\n 70\n0\n 38\n12.5\n"
           " 10\n0\n 20\n0\n 40\n1\n 41\n2\n 10\n10\n 20\n0\n 10\n10\n 20\n10\n 40\n3\n"
           " 41\n4\n  0\nENDSEC\n  0\nEOF\n";
  };
  const std::string dir = ::testing::TempDir();
  auto read = [&](const std::string& text) {
    const std::string path = dir + "/dxf_reader_reactors.dxf";
    { std::ofstream(path, std::ios::binary) << text; }
    zchost::NewDrawing();
    std::string error, warning;
    EXPECT_TRUE(ReadDxf(path, &error, &warning)) << error;
    std::remove(path.c_str());
    return Dump();
  };
  auto save = [&] {
    const std::string path = dir + "/dxf_reader_reactors_out.dxf";
    std::string error, warning;
    EXPECT_TRUE(WriteDxf(*zcdbHostApplicationServices()->workingDatabase(), path, &error, &warning))
        << error;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());
    return text.str();
  };
  const std::string plain = read(file(false));
  EXPECT_EQ(plain,
            "ZcDbPolyline 0 256 ByLayer closed=0 elev=12.5 0,0/0/1-2 10,0/0/0-0 10,10/0/3-4\n");
  EXPECT_EQ(read(file(true)), plain);
  const std::string once = save();
  read(once);
  EXPECT_EQ(save(), once);
}

// Widths come back vertex by vertex: one width on every vertex is the
// polyline's constant width, but a start width other than the end width,
// even the same on every vertex, is no constant width.
TEST(DxfReader, PolylineWidthsSurviveSavingAndOpening) {
  const std::string dir = ::testing::TempDir();
  struct Case {
    double start, end;
  };
  for (const Case& c : {Case{1.5, 1.5}, Case{1, 2}, Case{0, 3}}) {
    SCOPED_TRACE(Num(c.start) + "-" + Num(c.end));
    zchost::NewDrawing();
    auto* poly = new ZcDbPolyline;
    for (unsigned i = 0; i < 3; ++i)
      poly->addVertexAt(i, ZcGePoint2d(10.0 * i, i % 2), 0, c.start, c.end);
    ASSERT_FALSE(zchost::AppendEntity(poly).isNull());
    const std::string before = Dump();
    const std::string path = dir + "/dxf_reader_widths.dxf";
    std::string error, warning;
    ASSERT_TRUE(WriteDxf(*zcdbHostApplicationServices()->workingDatabase(), path, &error, &warning))
        << error;
    zchost::NewDrawing();
    ASSERT_TRUE(ReadDxf(path, &error, &warning)) << error;
    std::remove(path.c_str());
    EXPECT_EQ(Dump(), before);
  }
}

// A polygon mesh (POLYLINE flag 16) and a polyface mesh (64) have no host
// kind: they are kept as read, vertices and all, not read as polylines.
TEST(DxfReader, MeshPolylinesAreKeptAsRead) {
  const std::string dir = ::testing::TempDir();
  for (const char* flags : {"16", "64"}) {
    SCOPED_TRACE(flags);
    const std::string mesh = std::string("  0\nPOLYLINE\n  8\n0\n 66\n1\n 70\n") + flags +
                             "\n 71\n2\n 72\n2\n"
                             "  0\nVERTEX\n  8\n0\n 10\n0\n 20\n0\n 30\n1\n 70\n64\n"
                             "  0\nVERTEX\n  8\n0\n 10\n5\n 20\n0\n 30\n2\n 70\n64\n"
                             "  0\nVERTEX\n  8\n0\n 10\n0\n 20\n5\n 30\n3\n 70\n64\n"
                             "  0\nVERTEX\n  8\n0\n 10\n5\n 20\n5\n 30\n4\n 70\n64\n"
                             "  0\nSEQEND\n  8\n0\n";
    const std::string path = dir + "/dxf_reader_mesh.dxf", out = dir + "/dxf_reader_mesh_out.dxf";
    {
      std::ofstream(path, std::ios::binary) << "  0\nSECTION\n  2\nENTITIES\n"
                                            << mesh << "  0\nENDSEC\n  0\nEOF\n";
    }
    zchost::NewDrawing();
    std::string error, warning;
    ASSERT_TRUE(ReadDxf(path, &error, &warning)) << error;
    EXPECT_EQ(Dump(), "");
    ASSERT_TRUE(WriteDxf(*zcdbHostApplicationServices()->workingDatabase(), out, &error, &warning))
        << error;
    std::ifstream in(out, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());
    std::remove(out.c_str());
    EXPECT_NE(text.str().find(std::string(" 70\n") + flags + "\n 71\n2\n"), std::string::npos);
    EXPECT_NE(text.str().find(" 10\n5\n 20\n5\n 30\n4\n"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("LWPOLYLINE"), std::string::npos);
  }
}

// A hatch without loops of its own does not take the loops of the hatch
// before it (the library reports them again).
TEST(DxfReader, AHatchWithoutLoopsStaysWithoutLoops) {
  const char kFile[] =
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nHATCH\n 10\n0\n 20\n0\n 30\n0\n  2\nSOLID\n 70\n1\n 71\n0\n 91\n1\n"
      " 92\n3\n 72\n0\n 73\n1\n 93\n3\n 10\n0\n 20\n0\n 10\n4\n 20\n0\n 10\n4\n 20\n4\n"
      " 97\n0\n 75\n0\n 76\n1\n 98\n0\n"
      "  0\nHATCH\n 10\n0\n 20\n0\n 30\n0\n  2\nSOLID\n 70\n1\n 71\n0\n 91\n0\n"
      " 75\n0\n 76\n1\n 98\n0\n"
      "  0\nENDSEC\n  0\nEOF\n";
  std::string path = ::testing::TempDir() + "/dxf_reader_hatches.dxf";
  { std::ofstream(path, std::ios::binary) << kFile; }
  zchost::NewDrawing();
  std::string error, warning;
  ASSERT_TRUE(ReadDxf(path, &error, &warning)) << error;
  std::remove(path.c_str());
  std::string loops;
  zchost::ForEachModelSpaceEntity([&](const ZcDbEntity& e) {
    if (auto* h = ZcDbHatch::cast(&e)) loops += std::to_string(h->numLoops()) + " ";
  });
  EXPECT_EQ(loops, "1 0 ");
}

// Values longer than the library's line buffer: a single-line and a
// multiline text come back whole, and so does a linetype with a name of
// that length; nothing stalls.
TEST(DxfReader, ValuesLongerThanALibraryLineAreReadWhole) {
  const std::string long_text(1500, 'x'), long_name(1200, 'n');
  const std::string file =
      "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLTYPE\n"
      "  0\nLTYPE\n  2\n" +
      long_name +
      "\n 70\n0\n  3\n\n 72\n65\n 73\n0\n 40\n0.0\n"
      "  0\nENDTAB\n  0\nENDSEC\n"
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nTEXT\n  8\n0\n  6\n" +
      long_name +
      "\n 10\n0\n 20\n0\n 30\n0\n 40\n2.5\n"
      "  1\n" +
      long_text +
      "\n"
      "  0\nMTEXT\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n2.5\n  1\n" +
      long_text +
      "y\n"
      "  0\nENDSEC\n  0\nEOF\n";
  zcwin32::testing::ScratchDir scratch("dxf_reader_long_values");
  const std::string path = scratch.Path("long.dxf");
  { std::ofstream(path, std::ios::binary) << file; }
  zchost::NewDrawing();
  std::string error, warning;
  ASSERT_TRUE(ReadDxf(path, &error, &warning)) << error;
  EXPECT_EQ(Dump(), "ZcDbText 0 256 " + long_name + " " + long_text + "\n" +
                        "ZcDbMText 0 256 ByLayer " + long_text + "y\n");
  EXPECT_EQ(warning.find("not defined"), std::string::npos) << warning;
}

// The points and bulges of each loop of each hatch in model space.
std::string HatchLoops() {
  std::string out;
  zchost::ForEachModelSpaceEntity([&](const ZcDbEntity& e) {
    auto* h = ZcDbHatch::cast(&e);
    if (h == nullptr) return;
    for (int i = 0; i < h->numLoops(); ++i) {
      int type = 0;
      ZcGePoint2dArray points;
      ZcGeDoubleArray bulges;
      if (h->getLoopAt(i, type, points, bulges) != Zcad::eOk) return;
      out += "loop " + std::to_string(points.length()) + ":";
      for (int k = 0; k < points.length(); ++k) {
        out += " " + Num(points[k].x) + "," + Num(points[k].y) + "/" +
               Num(k < bulges.length() ? bulges[k] : 0.0);
      }
      out += "\n";
    }
  });
  return out;
}

// Fills the stack below the caller with `byte`: the frames of what the
// caller calls next start from that memory.
[[gnu::noinline]] void PaintStack(unsigned char byte) {
  volatile unsigned char area[256 * 1024];
  for (std::size_t i = 0; i < sizeof area; ++i) area[i] = byte;
}

// Hatch edges that leave groups out read those fields as zero, whatever was
// read before them and whatever memory the reader starts from: the same file
// gives the same drawing on a first read and after a file whose edges give
// every group with other values.
TEST(DxfReader, HatchEdgesThatLeaveGroupsOutReadTheSameAfterAnyFile) {
  // An elliptic arc edge without either parameter (50, 51): a full turn; an
  // arc edge without its start angle (50); a line edge.
  const char kSparse[] =
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nHATCH\n 10\n0\n 20\n0\n 30\n0\n  2\nSOLID\n 70\n1\n 71\n0\n 91\n1\n"
      " 92\n1\n 93\n3\n"
      " 72\n3\n 10\n5\n 20\n10\n 11\n5\n 21\n0\n 40\n0.5\n 73\n1\n"
      " 72\n2\n 10\n10\n 20\n5\n 40\n5\n 51\n90\n 73\n1\n"
      " 72\n1\n 10\n0\n 20\n0\n 11\n15\n 21\n5\n"
      " 97\n0\n 75\n0\n 76\n1\n 98\n0\n"
      "  0\nENDSEC\n  0\nEOF\n";
  // The same kinds of edge with every group given.
  const char kFull[] =
      "  0\nSECTION\n  2\nENTITIES\n"
      "  0\nHATCH\n 10\n0\n 20\n0\n 30\n0\n  2\nSOLID\n 70\n1\n 71\n0\n 91\n1\n"
      " 92\n1\n 93\n3\n"
      " 72\n1\n 10\n77\n 20\n88\n 11\n99\n 21\n11\n"
      " 72\n2\n 10\n77\n 20\n88\n 40\n3\n 50\n33\n 51\n66\n 73\n0\n"
      " 72\n3\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n 40\n0.25\n 50\n45\n 51\n135\n 73\n0\n"
      " 97\n0\n 75\n0\n 76\n1\n 98\n0\n"
      "  0\nENDSEC\n  0\nEOF\n";
  zcwin32::testing::ScratchDir scratch("dxf");
  std::string sparse = scratch.Path("sparse_edges.dxf"), full = scratch.Path("full_edges.dxf");
  { std::ofstream(sparse, std::ios::binary) << kSparse; }
  { std::ofstream(full, std::ios::binary) << kFull; }
  auto read = [](const std::string& path, unsigned char memory = 0) {
    zchost::NewDrawing();
    PaintStack(memory);
    std::string error, warning;
    EXPECT_TRUE(ReadDxf(path, &error, &warning)) << error;
    return HatchLoops();
  };
  std::string first = read(sparse);
  std::string other = read(full);
  std::string again = read(sparse);
  std::string painted = read(sparse, 0x5a);
  EXPECT_NE(other, first);
  EXPECT_EQ(again, first);
  EXPECT_EQ(painted, first);
  // The ellipse from its major axis end, 64 points the full turn: a loop
  // of its own, as it closes; then the arc's start at angle 0 with a
  // quarter turn and the line's start.
  double t = 2.0 * std::numbers::pi / 64.0;
  ASSERT_EQ(first.rfind("loop 64: 10,10/0 " + Num(5.0 + 5.0 * std::cos(t)) + "," +
                            Num(10.0 + 2.5 * std::sin(t)) + "/0 ",
                        0),
            0u)
      << first;
  EXPECT_NE(first.find("\nloop 2: 15,5/0.414214 0,0/0\n"), std::string::npos) << first;
}

// Hatch boundaries read as they are drawn: a seed point after the loops is
// no vertex; an arc edge of a full turn, whichever way its angles give it,
// is a circle; line edges given either way round and several loops in one
// path of edges come out as the loops they draw.
TEST(DxfReader, HatchBoundariesReadAsTheyAreDrawn) {
  const std::string head =
      "  0\nSECTION\n  2\nENTITIES\n  0\nHATCH\n 10\n0\n 20\n0\n 30\n0\n  2\nSOLID\n"
      " 70\n1\n 71\n0\n 91\n1\n";
  const std::string tail = " 97\n0\n 75\n0\n 76\n1\n";
  auto circle = [](const char* from, const char* to, const char* ccw) {
    return std::string(" 92\n1\n 93\n1\n 72\n2\n 10\n5\n 20\n5\n 40\n2\n 50\n") + from +
           "\n 51\n" + to + "\n 73\n" + ccw + "\n";
  };
  const auto line = [](const char* a, const char* b, const char* c, const char* d) {
    return std::string(" 72\n1\n 10\n") + a + "\n 20\n" + b + "\n 11\n" + c + "\n 21\n" + d +
           "\n";
  };
  const struct {
    std::string path, seeds, loops;
  } cases[] = {
      {" 92\n2\n 72\n0\n 73\n1\n 93\n4\n 10\n0\n 20\n0\n 10\n4\n 20\n0\n 10\n4\n 20\n3\n"
       " 10\n0\n 20\n3\n",
       " 98\n1\n 10\n1\n 20\n1\n", "loop 4: 0,0/0 4,0/0 4,3/0 0,3/0\n"},
      {circle("0", "360", "1"), "", "loop 2: 7,5/1 3,5/1\n"},
      {circle("0", "360", "0"), "", "loop 2: 7,5/-1 3,5/-1\n"},
      {circle("-180", "180", "1"), "", "loop 2: 3,5/1 7,5/1\n"},
      {circle("90", "450", "1"), "", "loop 2: 5,7/1 5,3/1\n"},
      {" 92\n1\n 93\n4\n" + line("0", "0", "4", "0") + line("4", "3", "4", "0") +
           line("4", "3", "0", "3") + line("0", "0", "0", "3"),
       "", "loop 4: 0,0/0 4,0/0 4,3/0 0,3/0\n"},
      {" 92\n1\n 93\n6\n" + line("0", "0", "1", "0") + line("1", "0", "0", "1") +
           line("0", "1", "0", "0") + line("5", "5", "6", "5") + line("6", "5", "5", "6") +
           line("5", "6", "5", "5"),
       "", "loop 3: 0,0/0 1,0/0 0,1/0\nloop 3: 5,5/0 6,5/0 5,6/0\n"},
  };
  zcwin32::testing::ScratchDir scratch("dxf");
  const std::string path = scratch.Path("hatch_boundaries.dxf");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + c.seeds);
    { std::ofstream(path, std::ios::binary) << head << c.path << tail << c.seeds << "  0\nENDSEC\n  0\nEOF\n"; }
    zchost::NewDrawing();
    std::string error, warning;
    ASSERT_TRUE(ReadDxf(path, &error, &warning)) << error;
    EXPECT_EQ(HatchLoops(), c.loops);
  }
}

// A saved associative hatch opens with its one loop still tied to its
// boundary, and a leader with its dimension scale and arrow size.
TEST(DxfReader, HatchLoopsAndLeaderScalesSurviveSavingAndOpening) {
  zchost::NewDrawing();
  auto* square = new ZcDbPolyline();
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
    square->addVertexAt(square->numVerts(), ZcGePoint2d(x, y));
  square->setClosed(true);
  ZcDbObjectId square_id = zchost::AppendEntity(square);
  auto* hatch = new ZcDbHatch();
  hatch->setPattern(ZcDbHatch::kPreDefined, "ANSI31");
  hatch->setAssociative(true);
  ASSERT_EQ(hatch->appendLoop(ZcDbHatch::kExternal, ZcDbObjectIdArray{square_id}), Zcad::eOk);
  hatch->evaluateHatch();
  zchost::AppendEntity(hatch);
  for (double scale : {2.0, 0.5}) {
    auto* leader = new ZcDbLeader();
    leader->appendVertex(ZcGePoint3d(0, 0, 0));
    leader->appendVertex(ZcGePoint3d(5, 5, 0));
    leader->setDimscale(scale);
    leader->setDimasz(scale * 3);
    zchost::AppendEntity(leader);
  }
  zcwin32::testing::ScratchDir scratch("dxf");
  std::string path = scratch.Path("dxf_reader_round_trip.dxf");
  std::string error, warning;
  ASSERT_TRUE(WriteDxf(*zcdbHostApplicationServices()->workingDatabase(), path, &error, &warning))
      << error;

  zchost::NewDrawing();
  ASSERT_TRUE(ReadDxf(path, &error, &warning)) << error;
  std::remove(path.c_str());
  EXPECT_EQ(warning, "");
  std::string found;
  zchost::ForEachModelSpaceEntity([&](const ZcDbEntity& e) {
    if (auto* h = ZcDbHatch::cast(&e)) {
      found += "hatch loops=" + std::to_string(h->numLoops()) +
               " associative=" + std::to_string(h->associative()) + "\n";
    } else if (auto* l = ZcDbLeader::cast(&e)) {
      found += "leader " + Num(l->dimscale()) + " " + Num(l->dimasz()) + "\n";
    }
  });
  EXPECT_EQ(found, "hatch loops=1 associative=1\nleader 2 6\nleader 0.5 1.5\n");
}

}  // namespace
}  // namespace cadhost
