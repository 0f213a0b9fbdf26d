#include "app/cadhost/dxf/dxf_text.h"
#include "app/cadhost/dxf/dxf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/cadhost/dxf/dxf_output.h"
#include "platform/host/zcad.h"
#include "platform/win32/scratch_dir_testing.h"

namespace cadhost {
namespace {

// The ENTITIES section of `path` as "code value" lines, handles shown as H.
std::string EntitySection(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string code, value, out;
  bool inside = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    int gc = std::stoi(code);
    if (gc == 2 && value == "ENTITIES") {
      inside = true;
      continue;
    }
    if (!inside) continue;
    if (gc == 0 && value == "ENDSEC") break;
    out += std::to_string(gc) + " " + (gc == 5 ? "H" : value) + "\n";
  }
  return out;
}

// The files the working drawing is saved as on one core and on four, as
// written to `name` in the test's folder.
std::pair<std::string, std::string> SavedOnOneAndOnSeveralCores(const std::string& name) {
  ZcDbDatabase& db = *zcdbHostApplicationServices()->workingDatabase();
  std::string texts[2];
  for (unsigned threads : {1u, 4u}) {
    SetDxfWriterThreads(threads);
    std::string path = ::testing::TempDir() + "/" + name;
    std::string error, warning;
    EXPECT_TRUE(WriteDxf(db, path, &error, &warning)) << error;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    texts[threads == 1 ? 0 : 1] = text.str();
    std::remove(path.c_str());
  }
  SetDxfWriterThreads(0);
  return {texts[0], texts[1]};
}

TEST(DxfWriter, EntitiesNameOnlyThePropertiesThatAreNotTheDefaults) {
  zchost::NewDrawing();
  zchost::AppendEntity(new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1.5, 2, 0)));
  auto* styled = new ZcDbLine(ZcGePoint3d(0.1, -3, 1e-20), ZcGePoint3d(1e21, 4, 5));
  styled->setColorIndex(1);
  styled->setLinetypeScale(2.5);
  styled->setLineWeight(ZcDb::kLnWt050);
  zchost::AppendEntity(styled);
  auto* point = new ZcDbPoint(ZcGePoint3d(7, 8, 9));
  ZcCmColor orange;
  orange.setRGB(255, 128, 0);
  point->setColor(orange);
  zchost::AppendEntity(point);

  zcwin32::testing::ScratchDir scratch("dxf");
  std::string path = scratch.Path("dxf_writer_test.dxf");
  std::string error, warning;
  ASSERT_TRUE(WriteDxf(*zcdbHostApplicationServices()->workingDatabase(), path, &error, &warning))
      << error;
  EXPECT_EQ(warning, "");
  EXPECT_EQ(EntitySection(path),
            "0 LINE\n5 H\n100 AcDbEntity\n8 0\n6 ByLayer\n100 AcDbLine\n"
            "10 0.0\n20 0.0\n30 0.0\n11 1.5\n21 2.0\n31 0.0\n"
            "0 LINE\n5 H\n100 AcDbEntity\n8 0\n62 1\n6 ByLayer\n48 2.5\n370 50\n100 AcDbLine\n"
            "10 0.1\n20 -3.0\n30 1e-20\n11 1e+21\n21 4.0\n31 5.0\n"
            "0 POINT\n5 H\n100 AcDbEntity\n8 0\n62 " +
                std::to_string(orange.colorIndex()) +
                "\n420 16744448\n6 ByLayer\n100 AcDbPoint\n10 7.0\n20 8.0\n30 9.0\n");
  std::remove(path.c_str());
}

// A drawing large enough to be written in parts on several cores gives
// the bytes it gives on one: lines, 3D polylines, texts and an associative
// hatch whose boundary lies parts before it.
TEST(DxfWriter, ALargeDrawingWrittenOnSeveralCoresIsTheSameFile) {
  zchost::NewDrawing();
  auto* square = new ZcDbPolyline();
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
    square->addVertexAt(square->numVerts(), ZcGePoint2d(x, y));
  square->setClosed(true);
  ZcDbObjectId square_id = zchost::AppendEntity(square);
  for (int i = 0; i < 90000; ++i) {
    double x = i * 0.1;
    if (i >= 20000 && i < 20005) {
      auto* text = new ZcDbMText();
      text->setContents("T" + std::to_string(i));
      zchost::AppendEntity(text);
    } else if (i % 101 == 0) {
      ZcGePoint3dArray points;
      for (int k = 0; k < 3; ++k) points.append(ZcGePoint3d(x, k, k));
      zchost::AppendEntity(new ZcDb3dPolyline(ZcDb::k3dSimplePoly, points));
    } else {
      zchost::AppendEntity(new ZcDbLine(ZcGePoint3d(x, 0, 0), ZcGePoint3d(x, 1, 0)));
    }
  }
  auto* hatch = new ZcDbHatch();
  hatch->setPattern(ZcDbHatch::kPreDefined, "SOLID");
  hatch->setAssociative(true);
  ASSERT_EQ(hatch->appendLoop(ZcDbHatch::kExternal, ZcDbObjectIdArray{square_id}), Zcad::eOk);
  zchost::AppendEntity(hatch);
  const auto [one, several] = SavedOnOneAndOnSeveralCores("dxf_writer_cores.dxf");
  EXPECT_GT(one.size(), 90000u * 100);
  EXPECT_NE(one.find("\n 71\n1\n"), std::string::npos);  // the hatch stays associative
  EXPECT_TRUE(one == several);
}

// The texts of a labelled chart are written on several cores, as the same
// file: each linked by a reactor to a record that names it by handle, in a
// style of their own or in one that was erased (written as Standard), after
// a 3D polyline long enough to be formatted in parts of its own.
TEST(DxfWriter, LinkedTextsWrittenOnSeveralCoresAreTheSameFile) {
  zchost::NewDrawing();
  ZcDbDatabase& db = *zcdbHostApplicationServices()->workingDatabase();
  ZcDbObjectId styles[2];
  for (int i = 0; i < 2; ++i) {
    ZcDbTextStyleTable* table = nullptr;
    ASSERT_EQ(db.getTextStyleTable(table, ZcDb::kForWrite), Zcad::eOk);
    auto* style = new ZcDbTextStyleTableRecord();
    style->setName(i == 0 ? "Opis" : "Skasowany");
    ASSERT_EQ(table->add(styles[i], style), Zcad::eOk);
    style->close();
    table->close();
  }
  ZcDbDictionary* nod = nullptr;
  ASSERT_EQ(db.getNamedObjectsDictionary(nod, ZcDb::kForWrite), Zcad::eOk);
  auto* xrecord = new ZcDbXrecord;
  ZcDbObjectId record;
  ASSERT_EQ(nod->setAt("CHART", xrecord, record), Zcad::eOk);
  xrecord->close();
  nod->close();

  ZcGePoint3dArray points;
  for (int k = 0; k < 40000; ++k) points.append(ZcGePoint3d(k, k % 7, 0));
  ZcDbTypedValueList values;
  values.push_back(ZcDbTypedValue::Handle(330, zchost::AppendEntity(new ZcDb3dPolyline(
                                                   ZcDb::k3dSimplePoly, points))));
  for (int i = 0; i < 20000; ++i) {
    auto* text = new ZcDbMText();
    text->setContents("p" + std::to_string(i));
    text->setLocation(ZcGePoint3d(i, 1, 0));
    // A few texts are in the style that is erased: their part is written
    // on the calling thread, which opens their style's record.
    if (i % 2 != 0) text->setTextStyle(styles[i < 5 ? 1 : 0]);
    ZcDbObjectId id = zchost::AppendEntity(text);
    ZcDbEntity* entity = nullptr;
    ASSERT_EQ(zcdbOpenZcDbEntity(entity, id, ZcDb::kForWrite), Zcad::eOk);
    entity->addPersistentReactor(record);
    entity->close();
    values.push_back(ZcDbTypedValue::Handle(330, id));
  }
  // Long runs of texts and points in a record are formatted in parts on
  // several cores.
  for (int i = 0; i < 20000; ++i)
    values.push_back(ZcDbTypedValue::String(1, i % 7 == 0 ? "ł" + std::to_string(i) : "p"));
  std::vector<ZcGePoint3d> many;
  for (int k = 0; k < 70000; ++k) many.push_back(ZcGePoint3d(k / 3.0, -k, 0.25));
  values.AppendPoints(10, std::move(many));
  ASSERT_EQ(zcdbOpenObject(xrecord, record, ZcDb::kForWrite), Zcad::eOk);
  ASSERT_EQ(xrecord->setValues(values), Zcad::eOk);
  xrecord->close();
  ZcDbObject* erased = nullptr;
  ASSERT_EQ(zcdbOpenObject(erased, styles[1], ZcDb::kForWrite), Zcad::eOk);
  erased->erase();
  erased->close();

  const auto [file, several] = SavedOnOneAndOnSeveralCores("dxf_writer_linked.dxf");
  EXPECT_NE(file.find("\n  7\nOpis\n"), std::string::npos);
  EXPECT_EQ(file.find("\n  7\nSkasowany\n"), std::string::npos);
  EXPECT_NE(file.find("\n 10\n23333.0\n 20\n-69999.0\n 30\n0.25\n  0\n"), std::string::npos);
  EXPECT_NE(file.find("\n  1\n" + EncodeDxfText("ł19992") + "\n  1\np\n"), std::string::npos);
  EXPECT_NE(file.find("\n102\n{ACAD_REACTORS\n330\n"), std::string::npos);
  // The record names every entity by the handle it was written with: the
  // last text's.
  const std::string mtext = "\n  0\nMTEXT\n  5\n";
  std::size_t last = file.rfind(mtext);
  ASSERT_NE(last, std::string::npos);
  last += mtext.size();
  std::string handle = file.substr(last, file.find('\n', last) - last);
  EXPECT_NE(file.find("\n330\n" + handle + "\n", file.find("\nXRECORD\n")), std::string::npos)
      << handle;
  EXPECT_TRUE(file == several);
}

// The dimension style names its text style by the handle that style's
// record has in the same file.
TEST(DxfWriter, TheDimensionStyleNamesTheStandardTextStyle) {
  zchost::NewDrawing();
  zcwin32::testing::ScratchDir scratch("dxf");
  std::string path = scratch.Path("dxf_writer_dimstyle.dxf");
  std::string error, warning;
  ASSERT_TRUE(WriteDxf(*zcdbHostApplicationServices()->workingDatabase(), path, &error, &warning))
      << error;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::pair<int, std::string>> groups;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value))
    groups.emplace_back(std::stoi(code), value);
  std::remove(path.c_str());
  std::string style_handle, text_style;
  std::string record;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    auto [gc, v] = groups[i];
    if (gc == 0) record = v;
    if (record == "STYLE" && gc == 2 && v == "Standard") {
      for (std::size_t k = i; k-- > 0 && groups[k].first != 0;) {
        if (groups[k].first == 5) style_handle = groups[k].second;
      }
    }
    if (record == "DIMSTYLE" && gc == 340) text_style = v;
  }
  EXPECT_FALSE(style_handle.empty());
  EXPECT_EQ(text_style, style_handle);
}

}  // namespace
}  // namespace cadhost

namespace cadhost {
namespace {

// The records of a DXF file's ENTITIES section as (code, value) pairs.
std::vector<std::pair<int, std::string>> EntityGroups(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string code, value;
  std::vector<std::pair<int, std::string>> out;
  bool inside = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    const int gc = std::stoi(code);
    if (gc == 2 && value == "ENTITIES") {
      inside = true;
      continue;
    }
    if (!inside) continue;
    if (gc == 0 && value == "ENDSEC") break;
    out.emplace_back(gc, value);
  }
  return out;
}

// A polyline long enough to be written in parts on several cores gets the
// records one thread would write: every vertex in order with the next
// handle, the polyline's properties, and the end marker after them; erased
// vertices are left out.
TEST(DxfWriter, ALongPolylineWrittenInPartsKeepsItsVerticesAndHandlesInOrder) {
  for (bool eraseSome : {false, true}) {
    SCOPED_TRACE(eraseSome ? "with erased vertices" : "every vertex");
    zchost::NewDrawing();
    ZcGePoint3dArray points;
    constexpr int kCount = 300000;  // past the count written on several cores
    for (int i = 0; i < kCount; ++i) points.append(ZcGePoint3d(i, i % 7 - 3.5, 0));
    auto* poly = new ZcDb3dPolyline(ZcDb::k3dSimplePoly, points);
    poly->setColorIndex(3);
    const ZcDbObjectId id = zchost::AppendEntity(poly);
    std::vector<int> kept;
    for (int i = 0; i < kCount; ++i) kept.push_back(i);
    if (eraseSome) {
      ZcDb3dPolyline* open = nullptr;
      ASSERT_EQ(zcdbOpenObject(open, id, ZcDb::kForRead), Zcad::eOk);
      std::unique_ptr<ZcDbObjectIterator> it(open->vertexIterator());
      open->close();
      for (int k = 0; !it->done(); it->step(), ++k) {
        if (k != 5 && k != 270000) continue;
        ZcDbObject* vertex = nullptr;
        ASSERT_EQ(zcdbOpenObject(vertex, it->objectId(), ZcDb::kForWrite), Zcad::eOk);
        vertex->erase();
        vertex->close();
      }
      kept.erase(kept.begin() + 270000);
      kept.erase(kept.begin() + 5);
    }

    const std::string path = ::testing::TempDir() + "/dxf_writer_parts_test.dxf";
    std::string error, warning;
    ASSERT_TRUE(WriteDxf(*zcdbHostApplicationServices()->workingDatabase(), path, &error,
                         &warning))
        << error;
    const auto groups = EntityGroups(path);
    std::remove(path.c_str());
    ASSERT_GE(groups.size(), 2u);
    ASSERT_EQ(groups[0], std::make_pair(0, std::string("POLYLINE")));
    unsigned long handle = std::stoul(groups[1].second, nullptr, 16);
    std::size_t at = 2;
    while (at < groups.size() && groups[at].first != 0) ++at;
    for (int i : kept) {
      ++handle;
      std::ostringstream hex;
      hex << std::uppercase << std::hex << handle;
      const std::vector<std::pair<int, std::string>> want = {
          {0, "VERTEX"},          {5, hex.str()},
          {100, "AcDbEntity"},    {8, "0"},
          {62, "3"},              {6, "ByLayer"},
          {100, "AcDbVertex"},    {100, "AcDb3dPolylineVertex"},
          {10, ""},  // x and y, compared as numbers below
          {20, ""},
          {30, "0.0"},            {70, "32"}};
      ASSERT_LE(at + want.size(), groups.size()) << "vertex " << i;
      for (std::size_t k = 0; k < want.size(); ++k) {
        if (want[k].first == 10 || want[k].first == 20) continue;
        ASSERT_EQ(groups[at + k], want[k]) << "vertex " << i << " group " << k;
      }
      ASSERT_EQ(std::stod(groups[at + 8].second), i) << "vertex " << i;
      ASSERT_EQ(std::stod(groups[at + 9].second), i % 7 - 3.5) << "vertex " << i;
      at += want.size();
    }
    ASSERT_LT(at + 1, groups.size());
    EXPECT_EQ(groups[at], std::make_pair(0, std::string("SEQEND")));
    std::ostringstream next;
    next << std::uppercase << std::hex << handle + 1;
    EXPECT_EQ(groups[at + 1].second, next.str());
  }
}

}  // namespace
}  // namespace cadhost
