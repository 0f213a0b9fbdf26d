#include "model/uigraph.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/profile_file.h"
#include "platform/host/zcad.h"
#include "platform/window/resources.h"
#include "resources/embedded.h"
#include "resources/resource.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Builds expected profile bytes field by field, little-endian.
class ByteWriter {
 public:
  // The writers copy the value's memory as it stands, so the bytes come out little-endian only on
  // a little-endian machine. Each returns the writer itself, so calls can be chained.
  ByteWriter& Int(std::int32_t v) { return Raw(&v, 4); }
  ByteWriter& Real(double v) { return Raw(&v, 8); }
  ByteWriter& Byte(unsigned char v) { return Raw(&v, 1); }
  // A short string: one length byte, then the characters.
  ByteWriter& Str(const std::string& s) {
    // One byte holds the length, so this form suits only short strings. A length of 255 would
    // collide with the 0xFF that opens the longer prefixes used in the tests below.
    Byte(static_cast<unsigned char>(s.size()));
    return Raw(s.data(), s.size());
  }
  ByteWriter& Raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    bytes.insert(bytes.end(), b, b + n);
    return *this;
  }
  Bytes bytes;
};

// The profile of a default model, written out by hand group by group.
Bytes DefaultProfile() {
  // The groups add up to 36 + 48 + 36 + 18 + 24 + 48 + 33 + 2 + 12 = 257 bytes. Other tests rely
  // on that total and on the group order, so a change here moves their offsets as well.
  ByteWriter w;
  for (int v : {1, 1, 1, 1, 1, 1, 0, 0, 0}) w.Int(v);              // axes, names, range modes
  for (int i = 0; i < 6; ++i) w.Real(0.0);                         // range bounds
  for (int v : {0, 0, 0, 252, 252, 252, 252, 252, 252}) w.Int(v);  // colours
  for (int i = 0; i < 9; ++i) w.Str("0");                          // layers
  for (int v : {0, 1, 0, 1, 0, 1}) w.Int(v);                       // grid switches
  for (double v : {10.0, 2.0, 10.0, 2.0, 10.0, 2.0}) w.Real(v);    // units
  // Each pair takes 4 + 7 = 11 bytes: a length byte and "DOT", then a length byte and "HIDDEN".
  for (int i = 0; i < 3; ++i) w.Str("DOT").Str("HIDDEN");          // linetypes
  w.Byte(';').Byte(',');                                           // separators
  for (int i = 0; i < 3; ++i) w.Int(0);                            // precisions
  return w.bytes;
}

// Offsets of the groups in a profile whose strings are those of the defaults.
constexpr std::size_t kGroup4 = 36 + 48 + 36;
constexpr std::size_t kGroup6 = kGroup4 + 18 + 24;

// Gives every test its own directory, made before the test body and removed with its contents
// afterwards.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time in separate processes
    // from writing to the same file.
    dir_ = std::filesystem::temp_directory_path() /
           ("uigraph_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path() const { return (dir_ / "profile.swc").string(); }

  // The file stays on disk after the call, so a test may drop the returned bytes and read the same
  // file back through Path().
  Bytes Save(UIGraph& model) {
    SaveProfileFile(Path(), model);
    std::ifstream in(Path(), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  std::unique_ptr<UIGraph> Load(const Bytes& bytes) {
    {
      // The inner block closes the stream before the file is parsed. Without it, buffered bytes
      // might not have reached the disk and the loader would see a short file.
      std::ofstream out(Path(), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    return LoadProfileFile(Path());
  }

  std::filesystem::path dir_;
};

TEST(UIGraphTest, NewModelHasTheDefaults) {
  // Being const, the model also proves that the accessors used here can be called on a const
  // object.
  const UIGraph m;
  EXPECT_STREQ(m.GetRuntimeClass()->m_lpszClassName, "UIGraph");
  EXPECT_EQ(m.GetRuntimeClass()->m_wSchema, 1u);
  EXPECT_EQ(m.seriesCount, 3);
  // The sizes are asserted rather than expected, because the loop below indexes these lists and
  // must not run on shorter ones.
  ASSERT_EQ(m.seriesPoints.size(), 3u);
  ASSERT_EQ(m.seriesLabels.size(), 3u);
  EXPECT_EQ(m.seriesColors, (std::vector<std::int32_t>{1, 1, 1}));
  ASSERT_EQ(m.seriesNames.GetSize(), 3);
  ASSERT_EQ(m.seriesLayers.GetSize(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(m.seriesPoints[i].isEmpty());
    EXPECT_TRUE(m.seriesLabels[i].IsEmpty());
    EXPECT_EQ(m.seriesNames[i], std::to_string(i));
    EXPECT_EQ(m.seriesLayers[i], "");
  }
  ASSERT_EQ(m.axisNames.GetSize(), 3);
  // Joining the three names checks both their values and their order in one comparison.
  EXPECT_EQ(m.axisNames[0] + m.axisNames[1] + m.axisNames[2], "XYZ");
  EXPECT_TRUE(m.entityIds.isEmpty() && m.legendIds.isEmpty() && m.seriesIds.isEmpty());
  EXPECT_TRUE(m.extents.isEmpty());
  EXPECT_EQ(m.logScale, 0);
  EXPECT_EQ(m.drawLegend, 1);
  EXPECT_EQ(m.columnSeparator, ';');
  EXPECT_EQ(m.decimalSeparator, ',');
  // Listed as main then auxiliary for each axis, while the grid switches further down go auxiliary
  // then main. The expected lists depend on these orders.
  const double units[] = {m.mainUnitX, m.auxUnitX,  m.mainUnitY,
                          m.auxUnitY,  m.mainUnitZ, m.auxUnitZ};
  EXPECT_EQ(std::vector<double>(std::begin(units), std::end(units)),
            (std::vector<double>{10, 2, 10, 2, 10, 2}));
  const int grids[] = {m.drawAuxGridX,  m.drawMainGridX, m.drawAuxGridY,
                       m.drawMainGridY, m.drawAuxGridZ,  m.drawMainGridZ};
  EXPECT_EQ(std::vector<int>(std::begin(grids), std::end(grids)),
            (std::vector<int>{0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(m.mainGridLayerZ, "0");
  EXPECT_EQ(m.auxGridLinetypeZ + m.mainGridLinetypeZ, "DOTHIDDEN");
}

// The settings fields CopyFrom copies, by name, for checks that cover every
// one of them (the series count, the series lists and the range points are
// checked apart).
template <typename T>
struct Field {
  // Printed in failure messages, and also used by FillEverything to build a distinct value for
  // each string field.
  const char* name;
  // A pointer to member, so one loop can read the same field in the source, the target and a
  // default model.
  T UIGraph::*member;
};
// A new integer setting that CopyFrom should carry has to be added here, or neither FillEverything
// nor ExpectCopied will touch it. The position in the table also decides the fill value.
const Field<std::int32_t> kIntFields[] = {
    {"logScale", &UIGraph::logScale},           {"drawAxisX", &UIGraph::drawAxisX},
    {"drawAxisY", &UIGraph::drawAxisY},         {"drawAxisZ", &UIGraph::drawAxisZ},
    {"drawAxisNameX", &UIGraph::drawAxisNameX}, {"drawAxisNameY", &UIGraph::drawAxisNameY},
    {"drawAxisNameZ", &UIGraph::drawAxisNameZ}, {"rangeModeX", &UIGraph::rangeModeX},
    {"rangeModeY", &UIGraph::rangeModeY},       {"rangeModeZ", &UIGraph::rangeModeZ},
    {"axisColorX", &UIGraph::axisColorX},       {"axisColorY", &UIGraph::axisColorY},
    {"axisColorZ", &UIGraph::axisColorZ},       {"mainGridColorX", &UIGraph::mainGridColorX},
    {"auxGridColorX", &UIGraph::auxGridColorX}, {"mainGridColorY", &UIGraph::mainGridColorY},
    {"auxGridColorY", &UIGraph::auxGridColorY}, {"mainGridColorZ", &UIGraph::mainGridColorZ},
    {"auxGridColorZ", &UIGraph::auxGridColorZ}, {"drawAuxGridX", &UIGraph::drawAuxGridX},
    {"drawMainGridX", &UIGraph::drawMainGridX}, {"drawAuxGridY", &UIGraph::drawAuxGridY},
    {"drawMainGridY", &UIGraph::drawMainGridY}, {"drawAuxGridZ", &UIGraph::drawAuxGridZ},
    {"drawMainGridZ", &UIGraph::drawMainGridZ}, {"drawLegend", &UIGraph::drawLegend},
    {"precisionX", &UIGraph::precisionX},       {"precisionY", &UIGraph::precisionY},
    {"precisionZ", &UIGraph::precisionZ},
};
const Field<double> kDoubleFields[] = {
    {"mainUnitX", &UIGraph::mainUnitX}, {"auxUnitX", &UIGraph::auxUnitX},
    {"mainUnitY", &UIGraph::mainUnitY}, {"auxUnitY", &UIGraph::auxUnitY},
    {"mainUnitZ", &UIGraph::mainUnitZ}, {"auxUnitZ", &UIGraph::auxUnitZ},
};
const Field<std::string> kStringFields[] = {
    {"axisLayerX", &UIGraph::axisLayerX},
    {"axisLayerY", &UIGraph::axisLayerY},
    {"axisLayerZ", &UIGraph::axisLayerZ},
    {"mainGridLayerX", &UIGraph::mainGridLayerX},
    {"auxGridLayerX", &UIGraph::auxGridLayerX},
    {"mainGridLayerY", &UIGraph::mainGridLayerY},
    {"auxGridLayerY", &UIGraph::auxGridLayerY},
    {"auxGridLayerZ", &UIGraph::auxGridLayerZ},
    {"mainGridLayerZ", &UIGraph::mainGridLayerZ},
    {"auxGridLinetypeX", &UIGraph::auxGridLinetypeX},
    {"mainGridLinetypeX", &UIGraph::mainGridLinetypeX},
    {"auxGridLinetypeY", &UIGraph::auxGridLinetypeY},
    {"mainGridLinetypeY", &UIGraph::mainGridLinetypeY},
    {"auxGridLinetypeZ", &UIGraph::auxGridLinetypeZ},
    {"mainGridLinetypeZ", &UIGraph::mainGridLinetypeZ},
};

// A model that differs from the defaults in every field: a few chosen
// values that the profile tests read back, then a value of its own for
// every other settings field.
void FillEverything(UIGraph& m) {
  // The chosen values must be set before the loops, which replace only what still equals the
  // default.
  m.logScale = 1;
  m.drawAxisY = 0;
  m.drawAxisNameZ = 0;
  m.rangeModeX = 2;
  m.rangeMin = ZcGePoint3d(-1, -2, -3);
  m.rangeMax = ZcGePoint3d(4, 5, 6);
  m.axisColorZ = 5;
  m.auxGridColorY = 7;
  m.axisLayerX = "osie";
  m.mainGridLayerZ = "siatkaZ";
  m.auxGridLayerZ = "pomZ";
  m.drawAuxGridX = 1;
  m.drawLegend = 0;
  m.mainUnitY = 25.5;
  m.precisionZ = 3;
  m.mainGridLinetypeX = "DASHED";
  const UIGraph defaults;
  // Runs on through both numeric tables, and counts fields that are skipped too, so no two filled
  // fields share a value and a mix-up between two of them shows. For example, drawAxisX is the
  // second integer and gets 102; mainUnitX follows 29 integers and gets 100.25 + 30 = 130.25.
  int k = 0;
  for (const auto& f : kIntFields) {
    ++k;
    if (m.*f.member == defaults.*f.member) m.*f.member = 100 + k;
  }
  for (const auto& f : kDoubleFields) {
    ++k;
    if (m.*f.member == defaults.*f.member) m.*f.member = 100.25 + k;
  }
  for (const auto& f : kStringFields) {
    if (m.*f.member == defaults.*f.member) m.*f.member = std::string("w_") + f.name;
  }
  m.columnSeparator = '\t';
  m.decimalSeparator = '.';
  m.seriesPoints[1].append(ZcGePoint3d(1, 2, 3));
  m.seriesPoints[1].append(ZcGePoint3d(4, 5, 6));
  m.seriesLabels[1].Add("a");
  m.seriesColors[2] = 9;
  m.seriesNames.SetAt(0, "pomiar");
  // Makes four names against three series, so a copy limited to the series count would be noticed.
  m.seriesNames.Add("extra");
  m.seriesLayers.SetAt(2, "seria");
  m.axisNames.SetAt(0, "czas");
  m.extents.set(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 1, 1));
}

// Every settings field differs from the defaults in the source and arrives
// in the copy: a field dropped from CopyFrom fails here by name.
template <typename T, std::size_t N>
void ExpectCopied(const Field<T> (&fields)[N], const UIGraph& source, const UIGraph& target) {
  // Comparing the source with the defaults first keeps the second check meaningful: a field left
  // at its default would look copied even if CopyFrom ignored it.
  const UIGraph defaults;
  for (const Field<T>& f : fields) {
    EXPECT_NE(source.*f.member, defaults.*f.member) << f.name << " is not set by the fixture";
    EXPECT_EQ(target.*f.member, source.*f.member) << f.name << " is not copied";
  }
}

TEST(UIGraphTest, CopyFromCopiesValuesButNotSeparatorsAxisNamesOrEntityLists) {
  UIGraph source;
  FillEverything(source);
  // FillEverything leaves the three id lists empty, so one id is added to each here. Otherwise the
  // checks for empty lists at the end would prove nothing.
  source.entityIds.Append(ZcDbObjectId());
  source.legendIds.Append(ZcDbObjectId());
  source.seriesIds.Append(ZcDbObjectId());
  UIGraph target;
  target.CopyFrom(source);
  ExpectCopied(kIntFields, source, target);
  ExpectCopied(kDoubleFields, source, target);
  ExpectCopied(kStringFields, source, target);
  EXPECT_TRUE(target.rangeMin.isEqualTo(ZcGePoint3d(-1, -2, -3)));
  EXPECT_TRUE(target.rangeMax.isEqualTo(ZcGePoint3d(4, 5, 6)));
  EXPECT_FALSE(target.extents.isEmpty());

  // Changing the source afterwards does not reach the copy.
  source.seriesPoints[1][0] = ZcGePoint3d(9, 9, 9);
  source.seriesLabels[1].SetAt(0, "changed");
  source.seriesNames.SetAt(0, "changed");

  // Asserted before indexing. The old values found below show that the target holds its own
  // points, labels and names instead of sharing the source's.
  ASSERT_EQ(target.seriesPoints[1].length(), 2);
  EXPECT_TRUE(target.seriesPoints[1][0].isEqualTo(ZcGePoint3d(1, 2, 3)));
  EXPECT_EQ(target.seriesLabels[1].GetAt(0), "a");
  EXPECT_EQ(target.seriesColors[2], 9);
  EXPECT_EQ(target.seriesNames.GetSize(), 4);
  EXPECT_EQ(target.seriesNames[0], "pomiar");
  EXPECT_EQ(target.seriesLayers[2], "seria");

  EXPECT_EQ(target.columnSeparator, ';');
  EXPECT_EQ(target.decimalSeparator, ',');
  EXPECT_EQ(target.axisNames[0], "X");
  EXPECT_TRUE(target.entityIds.isEmpty());
  EXPECT_TRUE(target.legendIds.isEmpty());
  EXPECT_TRUE(target.seriesIds.isEmpty());
}

TEST_F(ProfileTest, DefaultProfileIsExactlyTheListedBytes) {
  UIGraph model;
  const Bytes expected = DefaultProfile();
  // Checks the hand-written list itself first, so a slip in it isn't mistaken for a fault in the
  // saver.
  ASSERT_EQ(expected.size(), 257u);
  EXPECT_EQ(Save(model), expected);
}

TEST_F(ProfileTest, StoredFieldsRoundTripAndOnlyThey) {
  UIGraph source;
  FillEverything(source);
  // Called for the file it leaves behind; the bytes it returns aren't needed.
  Save(source);
  const std::unique_ptr<UIGraph> read = LoadProfileFile(Path());
  ASSERT_NE(read, nullptr);
  // Stored: settings and separators.
  EXPECT_EQ(read->drawAxisY, 0);
  EXPECT_EQ(read->drawAxisNameZ, 0);
  EXPECT_EQ(read->rangeModeX, 2);
  EXPECT_TRUE(read->rangeMin.isEqualTo(ZcGePoint3d(-1, -2, -3)));
  EXPECT_TRUE(read->rangeMax.isEqualTo(ZcGePoint3d(4, 5, 6)));
  EXPECT_EQ(read->axisColorZ, 5);
  EXPECT_EQ(read->auxGridColorY, 7);
  EXPECT_EQ(read->axisLayerX, "osie");
  EXPECT_EQ(read->drawAuxGridX, 1);
  EXPECT_EQ(read->mainUnitY, 25.5);
  EXPECT_EQ(read->precisionZ, 3);
  EXPECT_EQ(read->mainGridLinetypeX, "DASHED");
  EXPECT_EQ(read->columnSeparator, '\t');
  EXPECT_EQ(read->decimalSeparator, '.');
  // The ninth layer string is the Z auxiliary layer again: the main Z layer
  // is not in the file and keeps the new model's default.
  EXPECT_EQ(read->auxGridLayerZ, "pomZ");
  EXPECT_EQ(read->mainGridLayerZ, "0");
  // Not stored.
  EXPECT_EQ(read->logScale, 0);
  // The source had 0 here, so the 1 comes from the new model's default and not from the file.
  EXPECT_EQ(read->drawLegend, 1);
  EXPECT_TRUE(read->seriesPoints[1].isEmpty());
  EXPECT_EQ(read->seriesNames[0], "0");
  EXPECT_EQ(read->seriesColors[2], 1);
  EXPECT_EQ(read->axisNames[0], "X");
}

TEST_F(ProfileTest, LongLayerNameHasTheSixteenBitPrefix) {
  UIGraph model;
  // The different last character would reveal a string cut one short.
  model.axisLayerX = std::string(299, 'w') + "!";
  const Bytes bytes = Save(model);
  // The short form of "0" took 2 bytes; the long one takes a 3-byte prefix and 300 characters, 558
  // bytes in total. The prefix is 0xFF and then the length as 16 bits, low byte first: 0x012C =
  // 300.
  ASSERT_EQ(bytes.size(), 257u - 2 + 3 + 300);
  EXPECT_EQ(Bytes(bytes.begin() + kGroup4, bytes.begin() + kGroup4 + 3), (Bytes{0xFF, 0x2C, 0x01}));
  EXPECT_EQ(std::string(bytes.begin() + kGroup4 + 3, bytes.begin() + kGroup4 + 303),
            model.axisLayerX);
  const std::unique_ptr<UIGraph> read = Load(bytes);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->axisLayerX, model.axisLayerX);
  EXPECT_EQ(read->precisionZ, 0);
}

TEST_F(ProfileTest, WideLayerNameReadsBackInTheEightBitCodePage) {
  Bytes bytes = DefaultProfile();
  // Replace the first layer ("0") by the wide form of "Oś".
  const Bytes wide = {0xFF, 0xFE, 0xFF, 0x02, 'O', 0x00, 0x5B, 0x01};
  // Removes both the length byte and the "0". The new prefix is FF FE FF, then a count of 2, which
  // counts 16-bit units and not bytes.
  bytes.erase(bytes.begin() + kGroup4, bytes.begin() + kGroup4 + 2);
  bytes.insert(bytes.begin() + kGroup4, wide.begin(), wide.end());
  const std::unique_ptr<UIGraph> read = Load(bytes);
  ASSERT_NE(read, nullptr);
  // The unit 0x015B becomes the two bytes C5 9B, its UTF-8 form, so the string grows from two
  // units to three bytes.
  EXPECT_EQ(read->axisLayerX, "O\xC5\x9B");
  // The next string is intact only if the reader consumed exactly two bytes per unit.
  EXPECT_EQ(read->axisLayerY, "0");
  EXPECT_EQ(read->mainUnitX, 10.0);
}

// Names go in the system code page (1250), as profiles of the Windows
// program hold them; a name the code page cannot hold goes in the wide
// form. An 8-bit name reads as UTF-8 when it is (profiles this program
// wrote before), else in the code page.
TEST_F(ProfileTest, NamesAreWrittenInTheCodePageAndReadInEitherForm) {
  struct Case {
    const char* name;
    Bytes stored;
  };
  const Case cases[] = {
      {"\xC5\x9A"
       "ciany",
       {6, 0x8C, 'c', 'i', 'a', 'n', 'y'}},  // Ściany
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       {4, 0xA3, 0xF3, 'd', 0x9F}},                         // Łódź
      {"\xE6\x97\xA5", {0xFF, 0xFE, 0xFF, 1, 0xE5, 0x65}},  // 日, in no 8-bit page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIGraph model;
    model.axisLayerX = c.name;
    const Bytes bytes = Save(model);
    EXPECT_EQ(Bytes(bytes.begin() + kGroup4,
                    bytes.begin() + kGroup4 + static_cast<long>(c.stored.size())),
              c.stored);
    const std::unique_ptr<UIGraph> read = Load(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->axisLayerX, c.name);
  }
  // Written as UTF-8 by an earlier version: read as it is.
  Bytes bytes = DefaultProfile();
  const Bytes utf8 = {3, 'O', 0xC5, 0x9B};
  bytes.erase(bytes.begin() + kGroup4, bytes.begin() + kGroup4 + 2);
  bytes.insert(bytes.begin() + kGroup4, utf8.begin(), utf8.end());
  const std::unique_ptr<UIGraph> read = Load(bytes);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->axisLayerX, "O\xC5\x9B");
}

TEST_F(ProfileTest, ShortFilesFailWithEndOfFile) {
  const Bytes full = DefaultProfile();
  // Cut after group 3, inside a string, inside a number, before the last field.
  const std::size_t cuts[] = {kGroup4, kGroup4 + 1, 10, 256, 0};
  // 121 keeps a length byte without its character, 10 ends halfway through the third integer, 256
  // lacks just the final byte, and 0 is an empty file, which throws as well instead of giving
  // null.
  for (std::size_t cut : cuts) {
    SCOPED_TRACE(cut);
    try {
      Load(Bytes(full.begin(), full.begin() + static_cast<long>(cut)));
      ADD_FAILURE() << "a cut file was read";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
      EXPECT_EQ(e.m_strFileName, Path());
    }
  }
  // Bytes after the last field are not read.
  Bytes longer = full;
  longer.push_back(0x7F);
  EXPECT_NE(Load(longer), nullptr);
}

TEST_F(ProfileTest, HostileStringLengthFailsAtOnce) {
  Bytes bytes = DefaultProfile();
  // Group 4's first string claims 2^32 - 2 bytes in a 257-byte file.
  const Bytes claim = {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF};
  // Only the length byte goes; the "0" and all later fields remain. The claim widens in steps: FF,
  // then FFFF, then the 32-bit length FFFFFFFE. The expected cause is end of file, not a failed
  // allocation.
  bytes.erase(bytes.begin() + kGroup4, bytes.begin() + kGroup4 + 1);
  bytes.insert(bytes.begin() + kGroup4, claim.begin(), claim.end());
  try {
    Load(bytes);
    ADD_FAILURE() << "no error";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
  }
}

TEST_F(ProfileTest, FailedSaveKeepsTheExistingProfile) {
  UIGraph model;
  const Bytes before = Save(model);
  // The temporary file cannot be made: a folder holds its name.
  std::filesystem::create_directories(Path() + ".tmp");
  model.mainUnitX = 5;
  try {
    SaveProfileFile(Path(), model);
    ADD_FAILURE() << "no error";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_strFileName, Path());
  }
  std::ifstream in(Path(), std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), before);
  // A successful save replaces the profile and leaves no temporary file.
  std::filesystem::remove(Path() + ".tmp");
  EXPECT_NE(Save(model), before);
  EXPECT_FALSE(std::filesystem::exists(Path() + ".tmp"));
}

TEST_F(ProfileTest, MissingFileIsNoProfile) {
  // A file that doesn't exist gives null, while a damaged one throws, so callers have to handle
  // both.
  EXPECT_EQ(LoadProfileFile((dir_ / "none.swc").string()), nullptr);
  UIGraph model;
  // Saving doesn't create missing parent directories: "no" was never made, so opening the file
  // throws.
  EXPECT_THROW(SaveProfileFile((dir_ / "no" / "dir.swc").string(), model), CFileException);
}

// Profiles with the tail of the drawing scales and the text height. The
// module's strings are registered and the command line is recorded, so that
// each ignored tail can be seen to be reported.
class ProfileTailTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    std::string err;
    resources_ = zcwin::RegisterResources(RirudirResourceScript(), RirudirResourceHeader(), &err,
                                          "rirudir.rc");
    ASSERT_NE(resources_, 0) << err;
    zchost::SetTranscriptSink([this](std::string_view text) { transcript_ += text; });
  }
  void TearDown() override {
    zchost::SetTranscriptSink({});
    zcwin::ReleaseResources(resources_);
    ProfileTest::TearDown();
  }

  // The fixed layout of a default model but for the main Y unit 25.5, from
  // the test's own byte writer.
  static Bytes FixedPart() {
    Bytes bytes = DefaultProfile();
    const double unit = 25.5;
    std::memcpy(&bytes[kGroup6 + 16], &unit, 8);
    return bytes;
  }
  static Bytes Tail(std::uint32_t length, const std::vector<double>& values,
                    const std::vector<std::int32_t>& autos) {
    ByteWriter w;
    w.Raw("SKAL", 4).Raw(&length, 4);
    for (double v : values) w.Real(v);
    for (std::int32_t a : autos) w.Int(a);
    return w.bytes;
  }
  static Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  int resources_ = 0;
  std::string transcript_;
};

TEST_F(ProfileTailTest, DefaultScalesWriteNoTailAndOthersOneThatReadsBack) {
  UIGraph plain;
  plain.mainUnitY = 25.5;
  EXPECT_EQ(Save(plain), FixedPart());  // 257 bytes, no tail

  UIGraph scaled;
  scaled.mainUnitY = 25.5;
  scaled.scaleX = 10;
  scaled.scaleY = 0.5;
  scaled.autoScaleZ = 1;
  scaled.chartTextHeight = 3.5;
  const Bytes bytes = Save(scaled);
  EXPECT_EQ(bytes, Join(FixedPart(), Tail(44, {10, 0.5, 1, 3.5}, {0, 0, 1})));
  const std::unique_ptr<UIGraph> read = Load(bytes);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->mainUnitY, 25.5);
  EXPECT_EQ(read->scaleX, 10);
  EXPECT_EQ(read->scaleY, 0.5);
  EXPECT_EQ(read->scaleZ, 1);
  EXPECT_EQ(read->autoScaleX + read->autoScaleY, 0);
  EXPECT_EQ(read->autoScaleZ, 1);
  EXPECT_EQ(read->chartTextHeight, 3.5);
  EXPECT_EQ(transcript_, "");
}

TEST_F(ProfileTailTest, FixedLayoutAloneLoadsWithTheDefaultScales) {
  const std::unique_ptr<UIGraph> read = Load(FixedPart());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->mainUnitY, 25.5);
  EXPECT_EQ(read->scaleX, 1);
  EXPECT_EQ(read->scaleY, 1);
  EXPECT_EQ(read->scaleZ, 1);
  EXPECT_EQ(read->autoScaleX + read->autoScaleY + read->autoScaleZ, 0);
  EXPECT_EQ(read->chartTextHeight, 0);
  EXPECT_EQ(transcript_, "");
}

TEST_F(ProfileTailTest, BadTailsAreIgnoredWithAMessageAndTheFixedPartLoads) {
  const Bytes good = Tail(44, {10, 0.5, 2, 3.5}, {1, 0, 0});
  struct Case {
    const char* name;
    Bytes tail;
    unsigned message;
  };
  const Case cases[] = {
      {"cut in the tag", Bytes(good.begin(), good.begin() + 3), IDS_PROFILE_TAIL_CUT},
      {"cut in the length", Bytes(good.begin(), good.begin() + 6), IDS_PROFILE_TAIL_CUT},
      {"cut in the payload", Bytes(good.begin(), good.end() - 5), IDS_PROFILE_TAIL_CUT},
      {"short length", Tail(40, {10, 0.5, 2, 3.5}, {1, 0, 0}), IDS_PROFILE_TAIL_CUT},
      {"oversized length", Tail(0xFFFFFFF0u, {10, 0.5, 2, 3.5}, {1, 0, 0}),
       IDS_PROFILE_TAIL_OVERSIZED},
      {"bytes after the payload", Join(good, {0}), IDS_PROFILE_TAIL_OVERSIZED},
      {"unknown tag", Bytes{'X', 'Y', 'Z', 'W', 44, 0, 0, 0}, IDS_PROFILE_TAIL_UNKNOWN},
      {"one stray byte", Bytes{0x7F}, IDS_PROFILE_TAIL_UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    transcript_.clear();
    const std::unique_ptr<UIGraph> read = Load(Join(FixedPart(), c.tail));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->mainUnitY, 25.5);
    EXPECT_EQ(read->precisionZ, 0);  // the last field of the fixed part
    EXPECT_EQ(read->scaleX, 1);
    EXPECT_EQ(read->autoScaleX, 0);
    EXPECT_EQ(read->chartTextHeight, 0);
    EXPECT_EQ(transcript_, LoadResString(c.message) + Path());
  }
}

TEST_F(ProfileTailTest, AutoUnitsPrecisionsAndTitlesTravelInTheirOwnChunk) {
  // An independent writer of the chunk: nine switches, then three titles.
  auto autoChunk = [](const std::vector<std::int32_t>& flags,
                      const std::vector<std::string>& titles) {
    ByteWriter payload;
    for (std::int32_t f : flags) payload.Int(f);
    for (const std::string& t : titles) payload.Str(t);
    ByteWriter w;
    const auto length = static_cast<std::uint32_t>(payload.bytes.size());
    w.Raw("AUTO", 4).Raw(&length, 4).Raw(payload.bytes.data(), payload.bytes.size());
    return w.bytes;
  };
  UIGraph model;
  model.mainUnitY = 25.5;
  model.autoMainUnitX = 1;
  model.autoAuxUnitZ = 1;
  model.autoPrecisionY = 1;
  model.axisTitleY = "σ [MPa]";
  const Bytes expected =
      Join(FixedPart(), autoChunk({1, 0, 0, 0, 0, 1, 0, 1, 0}, {"", "σ [MPa]", ""}));
  const Bytes bytes = Save(model);
  EXPECT_EQ(bytes, expected);
  std::unique_ptr<UIGraph> read = Load(bytes);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->autoMainUnitX + read->autoAuxUnitZ + read->autoPrecisionY, 3);
  EXPECT_EQ(read->autoAuxUnitX + read->autoMainUnitY + read->autoPrecisionX, 0);
  EXPECT_EQ(read->axisTitleY, "σ [MPa]");
  EXPECT_EQ(read->scaleX, 1);

  // Both chunks: the scales first, as a reader that knows only them expects.
  model.autoScaleX = 1;
  const Bytes both = Save(model);
  EXPECT_EQ(both, Join(Join(FixedPart(), Tail(44, {1, 1, 1, 0}, {1, 0, 0})),
                       autoChunk({1, 0, 0, 0, 0, 1, 0, 1, 0}, {"", "σ [MPa]", ""})));
  read = Load(both);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->autoScaleX, 1);
  EXPECT_EQ(read->axisTitleY, "σ [MPa]");
  EXPECT_EQ(transcript_, "");

  // A title that runs past its chunk, and an auto chunk before the scales,
  // are refused whole.
  Bytes cut = autoChunk({1, 0, 0, 0, 0, 0, 0, 0, 0}, {"", "", ""});
  cut[cut.size() - 1] = 9;
  read = Load(Join(FixedPart(), cut));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->autoMainUnitX, 0);
  EXPECT_EQ(transcript_, LoadResString(IDS_PROFILE_TAIL_CUT) + Path());
  transcript_.clear();
  read = Load(Join(Join(FixedPart(), autoChunk({1, 0, 0, 0, 0, 0, 0, 0, 0}, {"", "", ""})),
                   Tail(44, {2, 1, 1, 0}, {0, 0, 0})));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->autoMainUnitX, 0);
  EXPECT_EQ(read->scaleX, 1);
  EXPECT_EQ(transcript_, LoadResString(IDS_PROFILE_TAIL_OVERSIZED) + Path());
}

TEST_F(ProfileTailTest, InsaneValuesInATailAreIgnoredOneByOne) {
  const double nan = std::nan("");
  const std::unique_ptr<UIGraph> read =
      Load(Join(FixedPart(), Tail(44, {0, 1e7, 2, nan}, {0, 0, 1})));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->scaleX, 1);  // 0 refused
  EXPECT_EQ(read->scaleY, 1);  // beyond 1e6 refused
  EXPECT_EQ(read->scaleZ, 2);
  EXPECT_EQ(read->autoScaleZ, 1);
  EXPECT_EQ(read->chartTextHeight, 0);  // NaN refused
  EXPECT_EQ(transcript_, LoadResString(IDS_PROFILE_TAIL_VALUE) + Path());
}

TEST(UIGraphTest, CopyFromTakesTheScalesAndTheTextHeight) {
  UIGraph source;
  source.scaleX = 10;
  source.scaleY = 0.5;
  source.scaleZ = 2;
  source.autoScaleX = 1;
  source.autoScaleZ = 1;
  source.chartTextHeight = 3.5;
  UIGraph target;
  target.CopyFrom(source);
  EXPECT_EQ(target.scaleX, 10);
  EXPECT_EQ(target.scaleY, 0.5);
  EXPECT_EQ(target.scaleZ, 2);
  EXPECT_EQ(target.autoScaleX, 1);
  EXPECT_EQ(target.autoScaleY, 0);
  EXPECT_EQ(target.autoScaleZ, 1);
  EXPECT_EQ(target.chartTextHeight, 3.5);
}

}  // namespace
