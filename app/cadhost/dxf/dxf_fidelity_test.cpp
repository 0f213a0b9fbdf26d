// A drawing opened and saved comes back as it went in: every entity no
// command changed is written back group for group, whatever the host's
// model holds of it; one a command changed is written from the model.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cadhost/dxf/dxf.h"
#include "app/cadhost/dxf/dxf_kept.h"
#include "platform/host/zcad.h"
#include "platform/win32/scratch_dir_testing.h"

namespace cadhost {
namespace {

// Entities whose groups the host's model does not hold whole, and a plain
// line as the writer writes one.
const char kEntities[] =
    // A thickness and an owner (model space's record).
    "  0\nLINE\n  5\n100\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 39\n2.5\n"
    " 10\n0\n 20\n0\n 30\n0\n 11\n10\n 21\n0\n 31\n0\n"
    // A radius of 0, which the host cannot draw.
    "  0\nARC\n  5\n101\n100\nAcDbEntity\n  8\n0\n100\nAcDbCircle\n 10\n1\n 20\n1\n 30\n0\n"
    " 40\n0\n100\nAcDbArc\n 50\n0\n 51\n90\n"
    // A point's angle.
    "  0\nPOINT\n  5\n102\n100\nAcDbEntity\n  8\n0\n100\nAcDbPoint\n 10\n1\n 20\n2\n 30\n0\n"
    " 50\n30\n"
    // Linetype generation and vertex ids.
    "  0\nLWPOLYLINE\n  5\n103\n100\nAcDbEntity\n  8\n0\n100\nAcDbPolyline\n 90\n2\n 70\n128\n"
    " 10\n0\n 20\n0\n 91\n1\n 10\n5\n 20\n5\n 91\n2\n"
    // A fitted single-line text with a width factor, obliquing and mirroring.
    "  0\nTEXT\n  5\n104\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n1\n 20\n1\n 30\n0\n"
    " 40\n2\n  1\nNapis\n 50\n15\n 41\n0.8\n 51\n10\n 71\n2\n 72\n5\n 11\n9\n 21\n1\n 31\n0\n"
    "100\nAcDbText\n 73\n0\n"
    // Line spacing and a background fill.
    "  0\nMTEXT\n  5\n105\n100\nAcDbEntity\n  8\n0\n100\nAcDbMText\n 10\n1\n 20\n2\n 30\n0\n"
    " 40\n2.5\n 41\n0\n 71\n1\n 72\n5\n  1\nTekst\n 73\n2\n 44\n1.5\n 90\n1\n 63\n2\n 45\n1.2\n"
    // A seed point after the boundary.
    "  0\nHATCH\n  5\n106\n100\nAcDbEntity\n  8\n0\n 62\n3\n100\nAcDbHatch\n 10\n0\n 20\n0\n"
    " 30\n0\n210\n0\n220\n0\n230\n1\n  2\nSOLID\n 70\n1\n 71\n0\n 91\n1\n 92\n2\n 72\n0\n 73\n1\n"
    " 93\n3\n 10\n0\n 20\n0\n 10\n4\n 20\n0\n 10\n4\n 20\n3\n 97\n0\n 75\n0\n 76\n1\n 98\n1\n"
    " 10\n1\n 20\n1\n"
    // A 2D polyline at a height.
    "  0\nPOLYLINE\n  5\n107\n100\nAcDbEntity\n  8\n0\n100\nAcDb2dPolyline\n 66\n1\n 10\n0\n"
    " 20\n0\n 30\n5\n 70\n0\n"
    "  0\nVERTEX\n  5\n108\n100\nAcDbEntity\n  8\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n"
    " 10\n0\n 20\n0\n 30\n5\n"
    "  0\nVERTEX\n  5\n109\n100\nAcDbEntity\n  8\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n"
    " 10\n3\n 20\n4\n 30\n5\n"
    "  0\nSEQEND\n  5\n10A\n100\nAcDbEntity\n  8\n0\n"
    // What the writer writes for a line: nothing to keep.
    "  0\nLINE\n  5\n10B\n100\nAcDbEntity\n  8\n0\n  6\nByLayer\n100\nAcDbLine\n"
    " 10\n0\n 20\n1\n 30\n0\n 11\n2\n 21\n3\n 31\n0\n";

std::string Drawing() {
  return std::string(
             "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nBLOCK_RECORD\n  5\n1\n 70\n1\n"
             "  0\nBLOCK_RECORD\n  5\n1F\n100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord\n"
             "  2\n*Model_Space\n  0\nENDTAB\n  0\nENDSEC\n"
             "  0\nSECTION\n  2\nENTITIES\n") +
         kEntities + "  0\nENDSEC\n  0\nEOF\n";
}

// The entity records of a file's ENTITIES section (a polyline's vertices
// and end marker each a record of their own).
std::vector<std::string> EntityRecords(const std::string& file) {
  std::size_t from = file.find("ENTITIES\n"), to = file.find("  0\nENDSEC\n", from);
  std::string section = file.substr(from + 9, to - from - 9);
  std::vector<std::string> records;
  std::istringstream lines(section);
  std::string code, value;
  while (std::getline(lines, code) && std::getline(lines, value)) {
    if (code == "  0") records.emplace_back();
    records.back() += code + "\n" + value + "\n";
  }
  return records;
}

class DxfFidelityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zchost::NewDrawing();
    std::ofstream(in_, std::ios::binary) << Drawing();
    std::string error, warning;
    ASSERT_TRUE(ReadDxf(in_, &error, &warning)) << error;
  }
  std::string Save() {
    std::string error, warning;
    EXPECT_TRUE(WriteDxf(*Db(), out_, &error, &warning)) << error;
    std::ifstream file(out_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  static ZcDbDatabase* Db() { return zcdbHostApplicationServices()->workingDatabase(); }
  zcwin32::testing::ScratchDir scratch_{"dxf_fidelity"};
  std::string in_ = scratch_.Path("in.dxf"), out_ = scratch_.Path("out.dxf");
};

TEST_F(DxfFidelityTest, WhatNoCommandChangedComesBackGroupForGroup) {
  const std::vector<std::string> read = EntityRecords(Drawing()), written = EntityRecords(Save());
  ASSERT_EQ(written.size(), read.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_TRUE(SameGroups(written[i], read[i])) << "written:\n"
                                                 << written[i] << "read:\n"
                                                 << read[i];
  }
  // Every record keeps its handle, the vertices' too, and the owner
  // names the writer's model space record by the file's handle.
  for (std::size_t i = 0; i < read.size(); ++i) {
    const std::size_t at = read[i].find("\n  5\n") + 5;
    const std::string handle = read[i].substr(at, read[i].find('\n', at) - at);
    EXPECT_NE(written[i].find("\n  5\n" + handle + "\n"), std::string::npos) << written[i];
  }
  EXPECT_NE(written[0].find("330\n1F\n"), std::string::npos) << written[0];
  // Only what the model does not hold whole is kept beside it: not the
  // plain line, nor the arc the host could not draw (kept as an entity
  // of its own).
  EXPECT_EQ(FindKept(*Db())->records.size(), 7u);
}

// A new entity takes a handle above every handle of the file, and the
// header's seed follows; saved again, nothing changes.
TEST_F(DxfFidelityTest, NewEntitiesTakeHandlesAboveTheFilesAndASecondSaveIsTheFirst) {
  zchost::AppendEntity(new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 1, 0)));
  const std::string first = Save();
  const std::vector<std::string> written = EntityRecords(first);
  ASSERT_EQ(written.size(), 13u);
  const std::string& added = written.back();
  const std::size_t at = added.find("\n  5\n") + 5;
  const unsigned long handle = std::stoul(added.substr(at, added.find('\n', at) - at), nullptr, 16);
  EXPECT_GT(handle, 0x10Bul) << added;
  const std::size_t seed_at = first.find("$HANDSEED\n  5\n") + 14;
  EXPECT_GT(std::stoul(first.substr(seed_at, first.find('\n', seed_at) - seed_at), nullptr, 16),
            handle);
  zchost::NewDrawing();
  std::string error, warning;
  ASSERT_TRUE(ReadDxf(out_, &error, &warning)) << error;
  EXPECT_EQ(Save(), first);
}

TEST_F(DxfFidelityTest, WhatACommandChangedIsWrittenFromTheModel) {
  // The text and the 2D polyline, opened for write by a command.
  int changed = 0;
  for (const ZcDbObjectId& id : zchost::ModelSpaceEntities()) {
    ZcDbEntity* e = nullptr;
    ASSERT_EQ(zcdbOpenZcDbEntity(e, id, ZcDb::kForRead), Zcad::eOk);
    const bool text = ZcDbText::cast(e) != nullptr && ZcDbText::cast(e)->textString() == "Napis";
    const bool polyline =
        ZcDbPolyline::cast(e) != nullptr && ZcDbPolyline::cast(e)->elevation() != 0;
    const bool thick = id == zchost::ModelSpaceEntities().front();  // the line with a thickness
    const bool point = ZcDbPoint::cast(e) != nullptr;
    e->close();
    if (!text && !polyline && !thick && !point) continue;
    ASSERT_EQ(zcdbOpenZcDbEntity(e, id, ZcDb::kForWrite), Zcad::eOk);
    e->setColorIndex(1);
    e->close();
    ++changed;
  }
  ASSERT_EQ(changed, 4);
  const std::vector<std::string> written = EntityRecords(Save());
  // The text is still a single-line text, fitted between its points with
  // its width factor, obliquing and mirroring, in its new colour; the
  // polyline is a lightweight one at its height (the vertices and the end
  // marker are gone).
  ASSERT_EQ(written.size(), 9u);
  EXPECT_EQ(written[4].rfind("  0\nTEXT\n", 0), 0u) << written[4];
  for (const char* group :
       {" 62\n1\n", "  1\nNapis\n", " 10\n1.0\n 20\n1.0\n", " 41\n0.8\n", " 50\n15.0\n",
        " 51\n10.0\n", " 71\n2\n", " 72\n5\n", " 11\n9.0\n 21\n1.0\n"}) {
    EXPECT_NE(written[4].find(group), std::string::npos) << group << written[4];
  }
  EXPECT_EQ(written[7].rfind("  0\nLWPOLYLINE\n", 0), 0u) << written[7];
  EXPECT_NE(written[7].find(" 38\n5.0\n"), std::string::npos) << written[7];
  // What the model does not hold is carried over, in its place: the line's
  // owner and thickness, the point's angle.
  EXPECT_EQ(written[0].rfind("  0\nLINE\n  5\n100\n330\n1F\n100\nAcDbEntity\n  8\n0\n 62\n1\n", 0),
            0u)
      << written[0];
  EXPECT_NE(written[0].find("100\nAcDbLine\n 39\n2.5\n 10\n0.0\n"), std::string::npos)
      << written[0];
  EXPECT_NE(written[2].find(" 30\n0.0\n 50\n30\n"), std::string::npos) << written[2];
  EXPECT_NE(written[2].find(" 62\n1\n"), std::string::npos) << written[2];
  // The rest is as read.
  EXPECT_EQ(written[6].rfind("  0\nHATCH\n", 0), 0u);
  EXPECT_NE(written[6].find(" 98\n1\n"), std::string::npos) << written[6];
}

}  // namespace
}  // namespace cadhost
