#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "platform/window/resource_script.h"
#include "resources/embedded.h"

namespace {

// Window style bits as Windows defines them. kCaption covers two bits, so a test for it has to
// compare the masked value with the whole constant; a nonzero result could come from one of the
// bits alone.
constexpr uint32_t kVisible = 0x10000000, kDisabled = 0x08000000, kChild = 0x40000000,
                   kPopup = 0x80000000, kCaption = 0x00C00000, kSysMenu = 0x00080000;

// Opens in binary mode so that line ends arrive untranslated, which the byte comparison needs. A
// file that cannot be opened gives an empty string rather than an error, and the mismatch then
// appears in the calling test. RIRUDIR_SOURCE_DIR has to be supplied by the build.
std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(RIRUDIR_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ModuleResources : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal assertion here keeps the test body from running, so no test looks things up in a
    // script that failed to parse. The parser's own message is printed with the failure.
    ASSERT_TRUE(
        script_.Parse(RirudirResourceScript(), RirudirResourceHeader(), &error, "rirudir.rc"))
        << error;
  }
  // Never hands back a null reference: an unknown number records a non-fatal failure and yields a
  // shared empty template, so the caller's loop goes on to its remaining rows. The reference
  // otherwise points into script_ and is valid only while the fixture lives.
  const DialogTemplate& Dialog(int id) {
    const DialogTemplate* d = script_.FindDialog(id);
    if (!d) ADD_FAILURE() << "no dialog " << id;
    static const DialogTemplate kNone;
    return d ? *d : kNone;
  }
  ResourceScript script_;
};

// The embedded copies are the files of the source tree, byte for byte, so a
// change of either file reaches the module.
TEST(EmbeddedResources, AreTheSourceFiles) {
  // The right-hand std::string makes this a comparison of contents, not of pointers. The embedded
  // side ends at its first zero byte, while the file side keeps everything read.
  EXPECT_EQ(RirudirResourceScript(), ReadSource("resources/rirudir.rc"));
  EXPECT_EQ(RirudirResourceHeader(), ReadSource("resources/resource.h"));
}

TEST_F(ModuleResources, DialogFrames) {
  struct Case {
    int id;
    int x, y, cx, cy;
    bool child;  // a page inside a tab control, else a modal pop-up
    // Compared byte by byte with the parsed caption, so the Polish letters below rely on the
    // compiler storing narrow literals as UTF-8.
    const char* caption;
  };
  const Case cases[] = {
      {8000, 0, 0, 367, 355, false, "Rirudir - grafony inżynierskie"},
      {8002, 1, 13, 357, 314, true, ""},
      {8004, 1, 13, 358, 311, true, ""},
      {8006, 0, 0, 142, 116, false, "Rirudir - grafony inżynierskie"},
      {8007, 1, 13, 358, 311, true, ""},
      {8009, 0, 0, 131, 69, false, ""},
      {101, 0, 0, 344, 263, true, ""},
  };
  // The numbers in the table are all different and each is looked up below, so an equal count
  // means the script has no further dialog.
  EXPECT_EQ(script_.dialogs().size(), std::size(cases));
  for (const Case& c : cases) {
    const DialogTemplate& d = Dialog(c.id);
    SCOPED_TRACE(c.id);
    EXPECT_EQ(d.x, c.x);
    EXPECT_EQ(d.y, c.y);
    EXPECT_EQ(d.cx, c.cx);
    EXPECT_EQ(d.cy, c.cy);
    EXPECT_EQ(d.caption, c.caption);
    EXPECT_EQ(d.fontName, "MS Shell Dlg");
    EXPECT_EQ(d.fontSize, 8);
    // Pages must have kChild and none of the other three bits. kVisible is in this mask, so a page
    // template marked visible fails; the pop-up branch leaves visibility unchecked.
    if (c.child) {
      EXPECT_EQ(d.style & (kChild | kPopup | kCaption | kVisible), kChild);
    } else {
      EXPECT_EQ(d.style & (kChild | kPopup | kCaption | kSysMenu), kPopup | kCaption | kSysMenu);
    }
  }
  EXPECT_EQ(*script_.FindString(1000), Dialog(8000).caption);
}

// Every control the dialogs use, at the place the layout gives, of the kind
// the code expects: {dialog, control, class, x, y, cx, cy, bits set, bits clear}.
// The controls whose texts did not fit the dialog face are a little wider
// (and the decimal separator's label a line taller, the buttons below it
// moved down).
TEST_F(ModuleResources, ControlsOfEveryTemplate) {
  struct Case {
    int dialog, id;
    const char* className;
    int x, y, cx, cy;
    uint32_t set, clear;
  };
  const Case cases[] = {
      // Main chart dialog: buttons 1 (default) and 3 hidden and disabled.
      {8000, 1, "BUTTON", 100, 336, 81, 14, 0x1 | kDisabled, kVisible},
      {8000, 2, "BUTTON", 313, 336, 50, 14, kVisible, 0xF | kDisabled},
      {8000, 3, "BUTTON", 2, 336, 88, 14, kDisabled, kVisible | 0xF},
      {8000, 8000, "SysTabControl32", 2, 7, 361, 327, kVisible, 0},
      // Functions page: drop-down kinds, drop-down list of series, hidden
      // parameter edits.
      {8002, 8067, "COMBOBOX", 7, 7, 93, 75, 0x2, 0x1 | 0x100},
      {8002, 8069, "BUTTON", 119, 7, 73, 14, kVisible, 0xF},
      {8002, 8087, "COMBOBOX", 207, 7, 70, 30, 0x3, 0},
      {8002, 8079, "STATIC", 7, 25, 49, 8, kVisible, 0},
      {8002, 8080, "EDIT", 60, 22, 40, 14, kVisible, 0x2000},
      {8002, 8070, "STATIC", 7, 41, 49, 8, 0, 0},
      {8002, 8068, "EDIT", 60, 38, 40, 14, 0, kVisible},
      {8002, 8071, "STATIC", 7, 56, 49, 8, 0, 0},
      {8002, 8072, "EDIT", 60, 53, 40, 14, 0, kVisible},
      {8002, 8076, "STATIC", 7, 72, 49, 8, 0, 0},
      {8002, 8073, "EDIT", 60, 69, 40, 14, 0, kVisible},
      {8002, 8077, "STATIC", 7, 89, 49, 8, 0, 0},
      {8002, 8074, "EDIT", 60, 86, 40, 14, 0, kVisible},
      {8002, 8078, "STATIC", 7, 105, 49, 8, 0, 0},
      {8002, 8075, "EDIT", 60, 102, 40, 14, 0, kVisible},
      {8002, 8055, "STATIC", 119, 41, 103, 8, 0, 0},
      {8002, 8053, "STATIC", 119, 56, 103, 8, 0, 0},
      {8002, 8054, "STATIC", 119, 72, 103, 8, 0, 0},
      {8002, 8082, "STATIC", 119, 98, 47, 8, 0, 0},
      {8002, 8081, "EDIT", 167, 95, 25, 14, kVisible, 0},
      {8002, 8083, "EDIT", 197, 95, 25, 14, kVisible, 0},
      {8002, 8085, "STATIC", 119, 113, 47, 8, 0, 0},
      {8002, 8084, "EDIT", 167, 110, 25, 14, kVisible, 0},
      {8002, 8086, "EDIT", 197, 110, 25, 14, kVisible, 0},
      // Settings page: tree with lines, buttons and lines at the root; a
      // report list.
      {8004, 8012, "BUTTON", 2, 3, 62, 14, 0, 0xF},
      {8004, 8013, "BUTTON", 68, 3, 68, 14, 0, 0xF},
      {8004, 8081, "SysTreeView32", 0, 19, 176, 269, 0x1 | 0x2 | 0x4, 0},
      {8004, 8004, "SysListView32", 185, 4, 108, 134, 0x1, 0x4000},
      {8004, 8011, "BUTTON", 185, 144, 50, 14, 0, 0xF},
      {8004, 8014, "BUTTON", 243, 144, 50, 14, 0, 0xF},
      // Point marking dialog: button 1 is the default; editable sorted combo.
      {8006, 1, "BUTTON", 7, 95, 50, 14, 0x1, 0},
      {8006, 2, "BUTTON", 85, 95, 50, 14, 0, 0xF},
      {8006, 8073, "EDIT", 95, 7, 40, 14, 0, 0x2000},
      {8006, 8074, "STATIC", 7, 9, 84, 8, 0, 0},
      {8006, 8075, "EDIT", 95, 23, 40, 14, 0, 0},
      {8006, 8076, "STATIC", 7, 26, 84, 8, 0, 0},
      {8006, 8079, "BUTTON", 7, 39, 97, 10, 0x3, 0xC},
      {8006, 8077, "EDIT", 95, 52, 40, 14, 0, 0x2000},
      {8006, 8078, "STATIC", 7, 54, 84, 8, 0, 0},
      {8006, 8080, "COMBOBOX", 93, 71, 42, 78, 0x2 | 0x100, 0x1},
      {8006, 8081, "STATIC", 7, 73, 82, 8, 0, 0},
      // Data page.
      {8007, 8085, "SysTabControl32", 2, 9, 353, 282, kVisible, 0},
      {8007, 8090, "BUTTON", 100, 295, 80, 14, 0, 0xF},
      {8007, 8098, "BUTTON", 6, 295, 88, 14, 0, 0xF},
      {8007, 8100, "BUTTON", 188, 297, 90, 10, 0x3, 0xC},
      // Text edit dialog: read-only multi-line message, digits-only value.
      {8009, 8102, "EDIT", 6, 7, 118, 23, 0x4 | 0x800 | 0x80, 0x2000},
      {8009, 8101, "EDIT", 6, 33, 118, 14, 0x2000 | 0x80, 0x4 | 0x800},
      {8009, 1, "BUTTON", 6, 48, 44, 14, 0x1, 0},
      {8009, 2, "BUTTON", 80, 48, 44, 14, 0, 0xF},
      // Series page: report grid with several rows selectable, owner-drawn
      // colour button, sorted list of layers, sorted editable separators.
      {101, 8004, "SysListView32", 9, 7, 223, 250, 0x1 | 0x8, 0x4},
      {101, 8049, "BUTTON", 237, 53, 97, 46, 0x7, 0},
      {101, 8047, "BUTTON", 241, 65, 85, 14, 0, 0xF},
      {101, 8097, "BUTTON", 294, 15, 32, 14, 0xB, 0},
      {101, 8099, "COMBOBOX", 239, 31, 87, 73, 0x3 | 0x100, 0},
      {101, 8059, "BUTTON", 242, 82, 84, 14, 0, 0xF},
      {101, 8056, "BUTTON", 237, 102, 95, 86, 0x7, 0},
      {101, 8042, "STATIC", 242, 113, 45, 21, 0, 0},
      {101, 8039, "COMBOBOX", 297, 112, 33, 74, 0x2 | 0x100, 0x1},
      {101, 8044, "STATIC", 242, 130, 53, 25, 0, 0},
      {101, 8040, "COMBOBOX", 297, 130, 33, 62, 0x2 | 0x100, 0x1},
      {101, 8043, "BUTTON", 242, 155, 88, 14, 0, 0xF},
      {101, 8055, "BUTTON", 242, 171, 88, 14, 0, 0xF},
      {101, 8052, "BUTTON", 237, 191, 95, 51, 0x7, 0},
      {101, 8046, "BUTTON", 242, 202, 88, 14, 0, 0xF},
      {101, 8045, "BUTTON", 242, 222, 88, 14, 0, 0xF},
  };
  std::map<int, size_t> perDialog;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dialog) + "/" + std::to_string(c.id));
    ++perDialog[c.dialog];
    const DialogControl* control = Dialog(c.dialog).FindControl(c.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->className, c.className);
    EXPECT_EQ(control->x, c.x);
    EXPECT_EQ(control->y, c.y);
    EXPECT_EQ(control->cx, c.cx);
    EXPECT_EQ(control->cy, c.cy);
    EXPECT_EQ(control->style & c.set, c.set);
    EXPECT_EQ(control->style & c.clear, 0u);
    EXPECT_EQ(control->style & kChild, kChild);
  }
  // No template holds a control the table does not know.
  for (const auto& [id, count] : perDialog) {
    EXPECT_EQ(Dialog(id).controls.size(), count) << id;
  }
}

// Controls lie inside their dialog and do not cover one another, apart from
// group boxes and tab controls, which frame others. A combo box counts with
// its selection field only, not its drop-down list.
TEST_F(ModuleResources, ControlsFitAndDoNotOverlap) {
  // A group box has the same class name as a push button, BUTTON, so only the script keyword tells
  // them apart.
  auto isFrame = [](const DialogControl& c) {
    return c.kindKeyword == "GROUPBOX" || c.className == "SysTabControl32";
  };
  // A combo box's height includes its opened list. Control 8080 of dialog 8006 starts at 71 with
  // height 78, which would end at 149, below the dialog's 116; cut to 14 it ends at 85 and fits.
  auto bottom = [](const DialogControl& c) {
    return c.y + (c.className == "COMBOBOX" ? std::min(c.cy, 14) : c.cy);
  };
  // The series page's two separator labels are given overlapping by four units.
  const std::pair<int, int> allowed = {8042, 8044};
  for (const auto& [id, d] : script_.dialogs()) {
    for (size_t i = 0; i < d.controls.size(); ++i) {
      const DialogControl& a = d.controls[i];
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.cx <= d.cx && bottom(a) <= d.cy)
          << id << "/" << a.id;
      // Starting at i + 1 visits each pair once, in script order. The exempt pair is ordered as
      // well, so it matches only while 8042 stands before 8044 in the template.
      for (size_t j = i + 1; j < d.controls.size(); ++j) {
        const DialogControl& b = d.controls[j];
        if (isFrame(a) || isFrame(b) || std::pair(a.id, b.id) == allowed) continue;
        // Two rectangles are apart if one ends at or before the start of the other on either axis,
        // so touching edges pass. On the functions page, edit 8084 ends at 167 + 25 = 192 and its
        // neighbour 8086 starts at 197.
        bool apart = a.x + a.cx <= b.x || b.x + b.cx <= a.x || bottom(a) <= b.y || bottom(b) <= a.y;
        EXPECT_TRUE(apart) << id << ": " << a.id << " overlaps " << b.id;
      }
    }
  }
}

TEST_F(ModuleResources, StringsKeepTheirExactBytes) {
  struct Case {
    unsigned id;
    std::string bytes;
  };
  // UTF-8 bytes are written as hex escapes, and such an escape swallows every hex digit after it.
  // Where the next letter is one of a to f, the literal is split: "\x99" followed by "dzie" in one
  // piece would read the d as part of the escape.
  const Case cases[] = {
      {1001, "\n Wska\xC5\xBC obiekty"},
      {1009, "\nWska\xC5\xBC punkt"},
      {7039, "\nWska\xC5\xBC punkt wstawienia"},
      {1006, "Rysuj pe\xC5\x82ny grafon"},
      {7010, "O\xC5\x9B X"},
      {7033, "Separator miejsc dziesi\xC4\x99tnych"},
      {7036, "Usu\xC5\x84 wiersz"},
      {7037, "Wyczy\xC5\x9B\xC4\x87 dane"},
      {7042, "Okr\xC4\x85g"},
      {7048, "Plik konfiguracji grafon\xC3\xB3w (*.swc)|*.swc||"},
      {7075, "Zwi\xC5\x84 wszystko"},
      {7078,
       "Pole pod grafonem b\xC4\x99"
       "dzie dzia\xC5\x82"
       "a\xC5\x82"
       "a b\xC5\x82\xC4\x99"
       "dnie "
       "\r\n dla grafonu w skali logarytmicznej"},
      {7079, "Siatka X zbyt g\xC4\x99sta. \r\nMinimalna odleg\xC5\x82o\xC5\x9B\xC4\x87 wynosi:"},
      {7082,
       "Siatka dodatkowa X zbyt g\xC4\x99sta. \r\n Minimalna odleg\xC5\x82o\xC5\x9B\xC4\x87 "
       "wynosi:"},
      {7088, "Odcylenie standardowe"},
      {1013, "Tak"},
      {1014, "Nie"},
  };
  for (const Case& c : cases) {
    const std::string* text = script_.FindString(c.id);
    ASSERT_NE(text, nullptr) << c.id;
    EXPECT_EQ(*text, c.bytes) << c.id;
  }
}

// Each IDS_ and IDD_ name of resource.h has its string or template, and the
// string table holds nothing without a name.
TEST_F(ModuleResources, EveryNamedResourceExists) {
  // The named copy must outlive the loop, since the regex iterators point into it.
  const std::string header = RirudirResourceHeader();
  // Takes IDS_ and IDD_ names with a decimal value and single spaces, and skips the IDC_ controls.
  // "#define IDS_YES 1013" yields IDS, YES and 1013. A definition spaced differently is not
  // counted, which makes the totals at the end disagree.
  const std::regex define(R"(#define (ID[SD])_(\w+) (\d+))");
  size_t strings = 0, dialogs = 0;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), define);
       it != std::sregex_iterator(); ++it) {
    int value = std::stoi((*it)[3]);
    std::string name = (*it)[1].str() + "_" + (*it)[2].str();
    // Checks that the parser took the same value from the header as the pattern did.
    EXPECT_EQ(script_.FindSymbol(name), value);
    if ((*it)[1] == "IDS") {
      ++strings;
      EXPECT_NE(script_.FindString(value), nullptr) << name;
    } else {
      ++dialogs;
      EXPECT_NE(script_.FindDialog(value), nullptr) << name;
    }
  }
  // Every name was looked up above, so equal totals leave no entry without a name. The counters
  // rise per name, so two names sharing one entry also break the match.
  EXPECT_EQ(script_.strings().size(), strings);
  EXPECT_EQ(script_.dialogs().size(), dialogs);
}

// Every numbered text the dialogs, prompts and messages load.
TEST_F(ModuleResources, StringTableHoldsEveryNumberedText) {
  // Plain numbers guard against a change made in the header alone: the script takes its numbers
  // from there, so the name-based test would still pass after a renumbering. The 7500 and 7700
  // ranges and caption 1000 are not listed here.
  const unsigned ids[] = {
      1001, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1013, 1014, 1015, 1021, 7010, 7011, 7012,
      7013, 7014, 7015, 7016, 7021, 7022, 7025, 7026, 7027, 7028, 7029, 7030, 7032, 7033, 7034,
      7035, 7036, 7037, 7039, 7040, 7042, 7043, 7044, 7045, 7046, 7047, 7048, 7049, 7051, 7052,
      7054, 7055, 7056, 7057, 7058, 7059, 7061, 7062, 7064, 7065, 7066, 7067, 7070, 7071, 7072,
      7073, 7074, 7075, 7076, 7078, 7079, 7080, 7081, 7082, 7085, 7086, 7087, 7088};
  // Guards the list itself, so that a number dropped by accident is noticed.
  EXPECT_EQ(std::size(ids), 73u);
  for (unsigned id : ids) {
    const std::string* text = script_.FindString(id);
    ASSERT_NE(text, nullptr) << id;
    // A string that exists but is empty passes the name-based test and is caught only here.
    EXPECT_FALSE(text->empty()) << id;
  }
}

}  // namespace
