#include "cad/symbol_tables.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cad/cad_test_fixture.h"

namespace {

// Copies the list into a vector so that one EXPECT_EQ compares length, order and contents
// together; an empty list gives an empty vector.
std::vector<std::string> Items(const CStringArray& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.GetSize(); ++i) items.push_back(list.GetAt(i));
  return items;
}

class SymbolTablesTest : public CadTest {
 protected:
  // Erases the record `name` of the symbol table `tableId`.
  static void EraseRecord(const ZcDbObjectId& tableId, const std::string& name) {
    // A failed ASSERT returns from this helper only: the failure is recorded, but the calling test
    // goes on with its next statement.
    ZcDbSymbolTable* table = nullptr;
    ASSERT_EQ(zcdbOpenObject(table, tableId, ZcDb::kForRead), Zcad::eOk);
    ZcDbSymbolTableRecord* record = nullptr;
    // The status is kept and tested after table->close(), because an ASSERT here would return with
    // the table still open. The record is opened for write since it is erased next.
    const Zcad::ErrorStatus found = table->getAt(name, record, ZcDb::kForWrite);
    table->close();
    ASSERT_EQ(found, Zcad::eOk) << name;
    record->erase();
    record->close();
  }
};

TEST_F(SymbolTablesTest, ListingAppendsInTableOrderWithoutClearing) {
  ASSERT_EQ(zchost::AddLayer("Osie", 1, ""), Zcad::eOk);
  ASSERT_EQ(zchost::AddLayer("Siatka", 3, ""), Zcad::eOk);
  ASSERT_EQ(zchost::AddLayer("Usunięta", 5, ""), Zcad::eOk);
  // An erased record is not listed.
  EraseRecord(zcdbHostApplicationServices()->workingDatabase()->layerTableId(), "Usunięta");

  CStringArray layers;
  // The preset entry shows that nothing is cleared and the second call that nothing is merged: 1
  // preset name plus 3 layers listed twice gives 7 entries.
  layers.Add("kept");
  ListLayerNames(layers);
  ListLayerNames(layers);
  EXPECT_EQ(Items(layers),
            (std::vector<std::string>{"kept", "0", "Osie", "Siatka", "0", "Osie", "Siatka"}));

  // The first three names expected below are in the drawing without being added here; the new
  // linetype comes after them.
  ASSERT_EQ(zchost::AddLinetype("KRESKA", "kreska", {1.0, -0.5}), Zcad::eOk);
  CStringArray linetypes;
  ListLinetypeNames(linetypes);
  EXPECT_EQ(Items(linetypes),
            (std::vector<std::string>{"ByBlock", "ByLayer", "Continuous", "KRESKA"}));
}

TEST_F(SymbolTablesTest, OpenLayerAndTextStyleRecords) {
  ASSERT_EQ(zchost::AddLayer("Zamknięta", 2, "", true), Zcad::eOk);
  ZcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(OpenLayerRecord("Zamknięta", layer), Zcad::eOk);
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->isLocked());
  EXPECT_TRUE(layer->isReadEnabled());
  layer->close();

  // A non-null marker that is compared but not followed here. Had the pointer started as null, the
  // check below would also pass if a failed lookup left it untouched.
  layer = reinterpret_cast<ZcDbLayerTableRecord*>(this);
  EXPECT_NE(OpenLayerRecord("Brak", layer), Zcad::eOk);
  EXPECT_EQ(layer, nullptr);

  // The style comes back open, so a non-null result has to be closed by its receiver.
  ZcDbTextStyleTableRecord* style = OpenTextStyleRecord("Standard");
  ASSERT_NE(style, nullptr);
  style->close();
  EXPECT_EQ(OpenTextStyleRecord("Brak"), nullptr);
}

TEST_F(SymbolTablesTest, EnsureLayerMakesAMissingLayerAndLeavesAnExistingOneAlone) {
  ASSERT_EQ(zchost::AddLayer("Osie", 3, ""), Zcad::eOk);
  struct Case {
    std::string name;
    LayerEnsured ensured;
    bool there;
    int color;  // of the layer afterwards
  };
  const std::vector<Case> cases = {
      {"Nowa", LayerEnsured::kMade, true, 7},           // made, white
      {"Nowa", LayerEnsured::kPresent, true, 7},        // present now: made once
      {"Osie", LayerEnsured::kPresent, true, 3},        // existing: its colour stays
      {"zła;nazwa", LayerEnsured::kRefused, false, 0},  // a name the host refuses
      {"", LayerEnsured::kRefused, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EnsureLayer(c.name), c.ensured) << c.name;
    ZcDbLayerTableRecord* layer = nullptr;
    EXPECT_EQ(OpenLayerRecord(c.name, layer) == Zcad::eOk, c.there) << c.name;
    if (layer == nullptr) continue;
    EXPECT_EQ(layer->color().colorIndex(), c.color) << c.name;
    ZcDbLinetypeTableRecord* linetype = nullptr;
    ASSERT_EQ(zcdbOpenObject(linetype, layer->linetypeObjectId(), ZcDb::kForRead), Zcad::eOk);
    std::string linetypeName;
    linetype->getName(linetypeName);
    EXPECT_EQ(linetypeName, "Continuous") << c.name;
    linetype->close();
    layer->close();
  }
}

TEST_F(SymbolTablesTest, SystemVariables) {
  SetVar("DIMSCALE", 2.5);
  EXPECT_EQ(GetSysVarReal("Dimscale"), 2.5);
  // An unknown name gives 0.0 or an empty text, so a caller cannot tell it from a variable that
  // really holds that value.
  EXPECT_EQ(GetSysVarReal("NoSuchVariable"), 0.0);
  EXPECT_EQ(GetSysVarString("Clayer"), "0");
  EXPECT_EQ(GetSysVarString("NoSuchVariable"), "");
  // A variable of another type is no text, and a text is no real.
  EXPECT_EQ(GetSysVarString("Dimscale"), "");
  EXPECT_EQ(GetSysVarReal("Clayer"), 0.0);
}

TEST_F(SymbolTablesTest, TextSizeFromFixedStyleHeightOrTextSize) {
  // A positive height in the current style wins over TEXTSIZE (2.5 over 0.2). A height of 0 or a
  // style that cannot be found falls back to TEXTSIZE.
  struct Case {
    std::string name;
    double styleHeight;  // < 0: the current style does not exist
    double textSize;
    double expected;
  };
  const std::vector<Case> cases = {
      {"fixed height", 2.5, 0.2, 2.5},
      {"no fixed height", 0, 0.2, 0.2},
      {"style missing", -1, 0.7, 0.7},
  };
  for (const Case& c : cases) {
    // Each case starts from a new drawing, so the style "Opisy" of the case before is gone and can
    // be added again with another height.
    zchost::NewDrawing();
    SetVar("TEXTSIZE", c.textSize);
    if (c.styleHeight >= 0) {
      ASSERT_EQ(zchost::AddTextStyle("Opisy", c.styleHeight), Zcad::eOk);
      SetVar("TEXTSTYLE", "Opisy");
    } else {
      // The style the variable names is erased after being made current.
      ASSERT_EQ(zchost::AddTextStyle("Opisy", 5.0), Zcad::eOk);
      SetVar("TEXTSTYLE", "Opisy");
      // The erased style had height 5.0 while 0.7 is expected, so a height taken from the erased
      // record would show up as a mismatch.
      EraseRecord(zcdbHostApplicationServices()->workingDatabase()->textStyleTableId(), "Opisy");
    }
    EXPECT_DOUBLE_EQ(GetTextSize(), c.expected) << c.name;
  }
}

// Records every open of one file through inotify.
class FileOpenWatch {
 public:
  // IN_NONBLOCK lets Opens() return when no event is waiting; a blocking descriptor would hang the
  // test whenever the file is left alone. The path must exist already, as inotify attaches to an
  // existing file.
  explicit FileOpenWatch(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK)) {
    if (fd_ >= 0) inotify_add_watch(fd_, path.c_str(), IN_OPEN);
  }
  ~FileOpenWatch() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  // Number of opens since the last call.
  int Opens() {
    int opens = 0;
    // The bytes are read in place as inotify_event, so the buffer needs that type's alignment.
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    // Reads until the queue is empty, when read returns -1. This also discards the events counted,
    // so the next call starts from zero.
    while ((n = read(fd_, buffer, sizeof buffer)) > 0) {
      for (char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if (event->mask & IN_OPEN) ++opens;
        // Events vary in size: a fixed header is followed by len bytes of name, so a step of the
        // header size alone could land inside a name.
        p += sizeof(inotify_event) + event->len;
      }
    }
    return opens;
  }

 private:
  // Owned descriptor, closed by the destructor; negative when inotify could not be started.
  int fd_;
};

TEST_F(SymbolTablesTest, EnsureLinetypeLoadedReadsTheFileOnlyForAMissingName) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("cad_lin_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "zwcad.lin").string();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file. The watch is created later, so this open is not counted.
  std::ofstream(file) << "*DASHED,Dashed __ __ __\nA,.5,-.25\n*HIDDEN,Hidden _ _ _\nA,.25,-.125\n";
  const std::vector<std::string> savedPath = zchost::SupportPath();
  zchost::SetSupportPath({folder.string()});
  FileOpenWatch watch(file);
  ASSERT_TRUE(watch.ok());

  struct Case {
    std::string name;
    bool opensFile;
    bool presentAfter;
  };
  const std::vector<Case> cases = {
      {"DASHED", true, true},       // missing: loaded from the file
      {"DASHED", false, true},      // present now: the file is left alone
      {"continuous", false, true},  // a standard linetype, any case
      {"NIEZNANA", true, false},    // missing from the file too: stays missing
  };
  // The cases share one drawing and depend on their order: the second "DASHED" finds the linetype
  // that the first one loaded.
  for (const Case& c : cases) {
    EnsureLinetypeLoaded(c.name);
    // Opens() drains the queue, so each case sees just its own opens. The test asks whether there
    // was any open, not how many.
    EXPECT_EQ(watch.Opens() > 0, c.opensFile) << c.name;
    ZcDbLinetypeTable* table = nullptr;
    ASSERT_EQ(
        zcdbHostApplicationServices()->workingDatabase()->getLinetypeTable(table, ZcDb::kForRead),
        Zcad::eOk);
    EXPECT_EQ(table->has(c.name), c.presentAfter) << c.name;
    table->close();
  }
  zchost::SetSupportPath(savedPath);
  std::filesystem::remove_all(folder);
}

TEST_F(SymbolTablesTest, PickColorIndex) {
  struct Case {
    int current;
    std::string answer;
    int expected;
  };
  // Escape gives back the current index, even the negative one, and a number typed as the answer
  // replaces it.
  const std::vector<Case> cases = {
      {-3, "ESC", -3}, {-3, "5", 5}, {7, "ESC", 7}, {7, "250", 250}, {0, "1", 1},
  };
  for (const Case& c : cases) {
    Answer({c.answer});
    EXPECT_EQ(PickColorIndex(c.current), c.expected) << c.current << " " << c.answer;
  }
}

TEST_F(SymbolTablesTest, ColorIndexToRgb) {
  struct Case {
    int index;
    std::uint32_t rgb;
  };
  // Red sits in the lowest byte and blue in the third: index 1 (red) is 0x0000FF, index 5 (blue)
  // is 0xFF0000, and index 2 (yellow) sets the two lower bytes.
  for (const Case& c : std::vector<Case>{
           {1, 0x0000FF}, {2, 0x00FFFF}, {3, 0x00FF00}, {5, 0xFF0000}, {7, 0xFFFFFF}}) {
    EXPECT_EQ(ColorIndexToRgb(c.index), c.rgb) << c.index;
  }
}

}  // namespace
