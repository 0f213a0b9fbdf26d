#include "dialogs/grafon_prop_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/settings_page_test.h"

namespace {

// Profile bytes written field by field, independent of the module's own
// writer: little-endian numbers and strings with a one-byte length.
struct ProfileBytes {
  std::string bytes;
  ProfileBytes& Int(std::int32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return *this;
  }
  ProfileBytes& Real(double v) {
    std::uint64_t u;
    static_assert(sizeof u == sizeof v);
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>((u >> (8 * i)) & 0xFF);
    return *this;
  }
  ProfileBytes& Str(const std::string& s) {
    bytes += static_cast<char>(s.size());
    bytes += s;
    return *this;
  }
};

// The profile of the given values; every other field has its default.
struct ProfileValues {
  std::int32_t draw[6] = {1, 1, 1, 1, 1, 1};  // axes X Y Z, then names X Y Z
  std::int32_t colours[9] = {0, 0, 0, 252, 252, 252, 252, 252, 252};
  std::string layers[9] = {"0", "0", "0", "0", "0", "0", "0", "0", "0"};
  std::int32_t grids[6] = {0, 1, 0, 1, 0, 1};
  double units[6] = {10, 2, 10, 2, 10, 2};
  std::string linetypes[6] = {"DOT", "HIDDEN", "DOT", "HIDDEN", "DOT", "HIDDEN"};
  std::int32_t precisions[3] = {0, 0, 0};

  std::string Bytes() const {
    ProfileBytes w;
    for (std::int32_t v : draw) w.Int(v);
    for (int i = 0; i < 3; ++i) w.Int(0);
    for (int i = 0; i < 6; ++i) w.Real(0.0);
    for (std::int32_t v : colours) w.Int(v);
    for (const std::string& s : layers) w.Str(s);
    for (std::int32_t v : grids) w.Int(v);
    for (double v : units) w.Real(v);
    for (const std::string& s : linetypes) w.Str(s);
    w.bytes += ";,";
    for (std::int32_t v : precisions) w.Int(v);
    return w.bytes;
  }
};

class ProfilesTest : public SettingsPageTest {
 protected:
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (int i = 0; i < page_->profileList.GetItemCount(); ++i)
      out.push_back(page_->profileList.GetItemText(i, 0));
    return out;
  }
  // Selects the listed profile `name` as a click does and presses "Wczytaj".
  void LoadListed(const std::string& name) {
    const std::vector<std::string> rows = Rows();
    const auto at = std::find(rows.begin(), rows.end(), name);
    ASSERT_NE(at, rows.end()) << name;
    Act({"cell 8004 " + std::to_string(at - rows.begin()) + " 0", "click 8014"});
  }
  std::string AllItems() {
    std::string out;
    for (int g = 0; g < 9; ++g)
      for (int i = 0; i < 5; ++i) out += Text(g, i) + "\n";
    return out;
  }
};

TEST_F(ProfilesTest, DefaultTreeSavesTheDefaultLayoutIntoTheProfileFolder) {
  // A different current chart: the file still holds default ranges and
  // separators, and the tree's values.
  dialog_.model.rangeMax = ZcGePoint3d(5, 6, 7);
  dialog_.model.columnSeparator = '\t';
  Open();
  EXPECT_EQ(page_->profileList.GetColumnWidth(0), 162 - 5);
  Answer({"moj"});
  Act({"click 8011"});
  EXPECT_NE(shown_.find("Wskaż plik: Plik konfiguracji grafonów (*.swc) (*.swc) [in " + install_ +
                        "\\Profile]"),
            std::string::npos)
      << shown_;
  const std::string saved = ReadBytes(ProfilePath("moj.swc"));
  EXPECT_EQ(saved.size(), 257u);
  EXPECT_EQ(saved, ProfileValues().Bytes());
  EXPECT_EQ(Rows(), std::vector<std::string>{"moj.swc"});
  EXPECT_FALSE(std::filesystem::exists(ProfilePath("moj.swc.tmp")));

  // Saving over it asks first and leaves one row.
  Answer({"moj", "YES"});
  Act({"click 8011"});
  EXPECT_NE(shown_.find("już istnieje"), std::string::npos) << shown_;
  EXPECT_EQ(Rows(), std::vector<std::string>{"moj.swc"});
}

TEST_F(ProfilesTest, ListIsSortedWithoutRegardToCase) {
  for (const char* name : {"beta.swc", "Alfa.swc", "gamma.swc", "ALFA2.swc", "notes.txt"})
    WriteBytes(ProfilePath(name), ProfileValues().Bytes());
  Open();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Alfa.swc", "ALFA2.swc", "beta.swc", "gamma.swc"}));
  // Load with nothing selected does nothing.
  Act({"click 8014"});
  EXPECT_EQ(Text(0, 0), "Rysuj:Tak");
}

TEST_F(ProfilesTest, MissingProfileFolderGivesAnEmptyList) {
  std::filesystem::remove_all(install_ + "/Profile");
  Open();
  EXPECT_TRUE(Rows().empty());
}

TEST_F(ProfilesTest, ProfileOfTheIndependentWriterLoadsAndShowsItsValues) {
  ProfileValues v;
  v.draw[0] = 0;
  v.draw[4] = 0;
  v.colours[0] = 3;
  v.colours[5] = 11;
  v.layers[1] = "Osie Y";
  v.grids[1] = 0;
  v.grids[2] = 1;
  v.units[0] = 5;
  v.units[3] = 0.5;
  v.linetypes[1] = "DASHED";
  v.precisions[1] = 2;
  WriteBytes(ProfilePath("inny.swc"), v.Bytes());
  Open();
  LoadListed("inny.swc");
  EXPECT_EQ(AllItems(),
            "Rysuj:Nie\nEtykieta:Tak\nWarstwa:0\nKolor:3\nDokładność:0\n"
            "Rysuj:Tak\nEtykieta:Nie\nWarstwa:Osie Y\nKolor:0\nDokładność:0.00\n"
            "Rysuj:Tak\nEtykieta:Tak\nWarstwa:0\nKolor:0\nDokładność:0\n"
            "Jednostka X:5.000000\nRysuj linie siatki:Nie\nTyp linii:DASHED\nWarstwa:0\nKolor:252\n"
            "Jednostka Y:10.000000\nRysuj linie siatki:Tak\nTyp linii:HIDDEN\nWarstwa:0\n"
            "Kolor:11\n"
            "Jednostka Z:10.000000\nRysuj linie siatki:Tak\nTyp linii:HIDDEN\nWarstwa:0\nKolor:252\n"
            "Jednostka X:2.000000\nRysuj linie siatki:Nie\nTyp linii:DOT\nWarstwa:0\nKolor:252\n"
            "Jednostka Y:0.500000\nRysuj linie siatki:Tak\nTyp linii:DOT\nWarstwa:0\nKolor:252\n"
            "Jednostka Z:2.000000\nRysuj linie siatki:Nie\nTyp linii:DOT\nWarstwa:0\nKolor:252\n");
  // Every group shows expanded after a load.
  for (int g = 0; g < 9; ++g) EXPECT_NE(Tree().GetItemState(Item(g), TVIS_EXPANDED), 0u) << g;
  // The values reach the chart when the main dialog gathers its pages.
  UIGraph gathered;
  dialog_.GatherModel(gathered);
  EXPECT_EQ(gathered.drawAxisX, 0);
  EXPECT_EQ(gathered.mainUnitX, 5.0);
  EXPECT_EQ(gathered.auxUnitY, 0.5);
  EXPECT_EQ(gathered.mainGridLinetypeX, "DASHED");
  EXPECT_EQ(gathered.precisionY, 2);
}

TEST_F(ProfilesTest, CutOrHostileProfilesAreRefusedAndTheTreeStays) {
  const std::string good = ProfileValues().Bytes();
  // Cut after group 3, and a layer name whose 64-bit length runs far past
  // the end of the file.
  std::string hostile = good.substr(0, 120);
  hostile += std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 7);
  hostile += std::string("\x00\x00\x00\x00\x00\x00\x00\x40", 8);
  hostile += "abc";
  WriteBytes(ProfilePath("cut.swc"), good.substr(0, 120));
  WriteBytes(ProfilePath("hostile.swc"), hostile);
  dialog_.model.mainUnitX = 4;
  Open();
  const std::string before = AllItems();
  for (const char* name : {"cut.swc", "hostile.swc"}) {
    SCOPED_TRACE(name);
    shown_.clear();
    Answer({"OK"});
    LoadListed(name);
    EXPECT_NE(shown_.find(std::string("Nie można wczytać profilu ") + name), std::string::npos)
        << shown_;
    EXPECT_EQ(AllItems(), before);
  }
}

TEST_F(ProfilesTest, PrecisionOutsideTheChoicesIsShownAndSavedAsTheNearest) {
  ProfileValues v;
  v.precisions[0] = 17;
  WriteBytes(ProfilePath("zla.swc"), v.Bytes());
  Open();
  Answer({"OK"});
  LoadListed("zla.swc");
  EXPECT_NE(shown_.find("Profil zla.swc zawiera dokładność spoza listy"), std::string::npos)
      << shown_;
  EXPECT_EQ(Text(0, 4), "Dokładność:0.00000");
  Answer({"poprawiony"});
  Act({"click 8011"});
  ProfileValues fixed;
  fixed.precisions[0] = 5;
  EXPECT_EQ(ReadBytes(ProfilePath("poprawiony.swc")), fixed.Bytes());
}

TEST_F(ProfilesTest, FailedSaveShowsTheFileMessageAndKeepsTheList) {
  WriteBytes(ProfilePath("stary.swc"), ProfileValues().Bytes());
  // A folder holds the name of the temporary file: nothing can be written.
  std::filesystem::create_directories(ProfilePath("zajety.swc.tmp"));
  Open();
  Answer({"zajety", "OK"});
  Act({"click 8011"});
  EXPECT_NE(shown_.find("zajety.swc: "), std::string::npos) << shown_;
  EXPECT_EQ(Rows(), std::vector<std::string>{"stary.swc"});
  // A cancelled dialog saves nothing.
  Answer({"ESC"});
  Act({"click 8011"});
  EXPECT_EQ(Rows(), std::vector<std::string>{"stary.swc"});
}

// The "Skala" group through a profile: scales typed into the tree are saved
// in the profile's tail after the 257 bytes of the fixed layout, and a
// profile loaded shows them again.
TEST_F(ProfilesTest, ScalesTypedIntoTheTreeAreSavedInTheTailAndLoadedBack) {
  Open();
  Act({"click 8013"});
  Act({Click(9, 0), "type 10", "key ENTER"});
  Act({Click(9, 1), "type Auto", "key ENTER"});
  Act({Click(9, 3), "type 2,5", "key ENTER"});
  Answer({"skala"});
  Act({"click 8011"});
  const std::string saved = ReadBytes(ProfilePath("skala.swc"));
  ASSERT_EQ(saved.size(), 257u + 52u);
  EXPECT_EQ(saved.substr(0, 257), ProfileValues().Bytes()) << "the fixed layout as before";
  EXPECT_EQ(saved.substr(257, 4), "SKAL");
  // A profile without scales loaded over it resets the group, the first one
  // brings the scales back.
  WriteBytes(ProfilePath("zwykly.swc"), ProfileValues().Bytes());
  page_->profileList.DeleteAllItems();
  page_->ListProfiles();
  LoadListed("zwykly.swc");
  EXPECT_EQ(Text(9, 0), "Skala X:1.000000");
  LoadListed("skala.swc");
  EXPECT_EQ(Text(9, 0), "Skala X:10.000000");
  EXPECT_EQ(Text(9, 1), "Skala Y:Auto");
  EXPECT_EQ(Text(9, 3), "Wysokość tekstu:2.500000");
  UIGraph gathered;
  dialog_.GatherModel(gathered);
  EXPECT_EQ(gathered.scaleX, 10);
  EXPECT_EQ(gathered.autoScaleY, 1);
  EXPECT_EQ(gathered.chartTextHeight, 2.5);
}

}  // namespace
