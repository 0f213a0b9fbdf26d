#include "platform/window/resource_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Fixed-width upper-case hex, so that two style words line up digit by digit in a failure message.
// The text takes 10 characters and a terminator, which fits the 16 bytes.
std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

// One line for the dialog, then one line per control.
std::string Dump(const DialogTemplate& d) {
  // The layout of this text is the contract of the dialog tests: adding, reordering or
  // reformatting a field here means changing their expected strings as well. Line numbers and the
  // font weight are left out, so tests check those separately.
  std::string out = "DIALOG" + std::string(d.extended ? "EX " : " ") + std::to_string(d.id) + " " +
                    std::to_string(d.x) + "," + std::to_string(d.y) + "," + std::to_string(d.cx) +
                    "," + std::to_string(d.cy) + " style=" + Hex(d.style) +
                    " ex=" + Hex(d.exStyle) + " caption=\"" + d.caption +
                    "\" font=" + std::to_string(d.fontSize) + ",\"" + d.fontName + "\"\n";
  for (const DialogControl& c : d.controls) {
    out += "  " + c.kindKeyword + " " + c.className + " " + std::to_string(c.id) + " \"" + c.text +
           "\" " + std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.cx) +
           "," + std::to_string(c.cy) + " style=" + Hex(c.style) + " ex=" + Hex(c.exStyle) + "\n";
  }
  return out;
}

// Parses rc (and header) and fails the test with the reader's message when
// it refuses the script.
ResourceScript MustParse(const std::string& rc, const std::string& header = "") {
  ResourceScript script;
  std::string error;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void. After
  // a failure the caller still gets a script object, which is why the tests check look-up results
  // for null before they dereference them.
  EXPECT_TRUE(script.Parse(rc, header, &error, "test.rc")) << error;
  return script;
}

// The reverse of MustParse: the script has to be refused, and the message is handed back for
// comparison. If it is accepted after all, the failure prints the script itself, since there is no
// message to show.
std::string ParseError(const std::string& rc, const std::string& header = "") {
  ResourceScript script;
  std::string error;
  EXPECT_FALSE(script.Parse(rc, header, &error, "test.rc")) << rc;
  return error;
}

// The values are written in different forms on purpose: decimal, hex, an expression over another
// name, an L suffix and a negative number behind #ifndef. IDC_PREFIX is 0x1F89 = 8073, so
// IDC_LABEL is 8074; the expected dumps contain these decimal results.
constexpr char kHeader[] = R"(// ids of the test dialog
#define IDD_SAMPLE        8006
#define IDC_PREFIX        0x1F89
#define IDC_LABEL         (IDC_PREFIX + 1)
#define IDC_LIST          8004L
#ifndef IDC_STATIC
#define IDC_STATIC        (-1)
#endif
#define IDS_HELLO         7010
)";

TEST(ResourceScript, ReadsDialogTemplateWithEveryControlKind) {
  const char* rc = R"(#include <windows.h>
#include "res\resource.h"
#pragma code_page(65001)
LANGUAGE LANG_POLISH, SUBLANG_DEFAULT

IDD_SAMPLE DIALOGEX 0, 0, 142, 116
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
EXSTYLE WS_EX_CONTROLPARENT
CAPTION "Oznacz punkty"
FONT 8, "MS Shell Dlg", 400, 0, 0x1
BEGIN
    DEFPUSHBUTTON   "OK",IDOK,7,95,50,14
    PUSHBUTTON      "Zamknij",IDCANCEL,85,95,50,14
    EDITTEXT        IDC_PREFIX,95,7,40,14,ES_AUTOHSCROLL
    LTEXT           "Przedrostek",IDC_LABEL,7,9,80,8
    RTEXT           "r",IDC_STATIC,7,20,10,8
    CTEXT           "c",IDC_STATIC,7,30,10,8,NOT WS_GROUP
    AUTOCHECKBOX    "Włącz numerację",8079,7,39,97,10
    CHECKBOX        "plain",8090,7,50,40,10
    GROUPBOX        "Grupa",8049,1,1,140,90
    COMBOBOX        8080,93,71,42,78,CBS_DROPDOWN | CBS_SORT | WS_VSCROLL
    LISTBOX         8091,1,1,20,20
    CONTROL         "",IDC_LIST,"SysListView32",LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,9,7,223,250
    CONTROL         "Tree",8081,"SysTreeView32",TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,0,19,176,269,WS_EX_CLIENTEDGE
    CONTROL         "btn",8097,BUTTON,BS_OWNERDRAW | NOT WS_VISIBLE,294,15,32,14
END
)";
  ResourceScript script = MustParse(rc, kHeader);
  // The pointer refers to data held by script, so script has to outlive it.
  const DialogTemplate* d = script.FindDialog(8006);
  ASSERT_NE(d, nullptr);
  // The style words combine defaults with what the statement says. For EDITTEXT, child and visible
  // 0x50000000, tab stop 0x00010000, border 0x00800000 and ES_AUTOHSCROLL 0x80 give 0x50810080.
  // CTEXT loses its default 0x00020000 through NOT WS_GROUP, and the owner-drawn button loses
  // 0x10000000 through NOT WS_VISIBLE. The tree's trailing WS_EX_CLIENTEDGE lands in ex, not in
  // style.
  EXPECT_EQ(Dump(*d),
            "DIALOGEX 8006 0,0,142,116 style=0x80C800C0 ex=0x00010000 caption=\"Oznacz punkty\" "
            "font=8,\"MS Shell Dlg\"\n"
            "  DEFPUSHBUTTON BUTTON 1 \"OK\" 7,95,50,14 style=0x50010001 ex=0x00000000\n"
            "  PUSHBUTTON BUTTON 2 \"Zamknij\" 85,95,50,14 style=0x50010000 ex=0x00000000\n"
            "  EDITTEXT EDIT 8073 \"\" 95,7,40,14 style=0x50810080 ex=0x00000000\n"
            "  LTEXT STATIC 8074 \"Przedrostek\" 7,9,80,8 style=0x50020000 ex=0x00000000\n"
            "  RTEXT STATIC -1 \"r\" 7,20,10,8 style=0x50020002 ex=0x00000000\n"
            "  CTEXT STATIC -1 \"c\" 7,30,10,8 style=0x50000001 ex=0x00000000\n"
            "  AUTOCHECKBOX BUTTON 8079 \"Włącz numerację\" 7,39,97,10 style=0x50010003 "
            "ex=0x00000000\n"
            "  CHECKBOX BUTTON 8090 \"plain\" 7,50,40,10 style=0x50010002 ex=0x00000000\n"
            "  GROUPBOX BUTTON 8049 \"Grupa\" 1,1,140,90 style=0x50000007 ex=0x00000000\n"
            "  COMBOBOX COMBOBOX 8080 \"\" 93,71,42,78 style=0x50210102 ex=0x00000000\n"
            "  LISTBOX LISTBOX 8091 \"\" 1,1,20,20 style=0x50800001 ex=0x00000000\n"
            "  CONTROL SysListView32 8004 \"\" 9,7,223,250 style=0x50810009 ex=0x00000000\n"
            "  CONTROL SysTreeView32 8081 \"Tree\" 0,19,176,269 style=0x50000007 ex=0x00000200\n"
            "  CONTROL BUTTON 8097 \"btn\" 294,15,32,14 style=0x4000000B ex=0x00000000\n");
  // The weight comes from the third FONT argument, which Dump does not print.
  EXPECT_EQ(d->fontWeight, 400);
  ASSERT_NE(d->FindControl(8080), nullptr);
  EXPECT_EQ(d->FindControl(8080)->kindKeyword, "COMBOBOX");
  EXPECT_EQ(d->FindControl(12345), nullptr);
  // Controls remember the script line of their statement, counted in the script and not in the
  // header it includes.
  EXPECT_EQ(d->FindControl(8074)->line, 15);
}

TEST(ResourceScript, DialogDefaultsAndBraces) {
  // No STYLE: a pop-up with border and system menu; CAPTION adds the title
  // bar, FONT adds DS_SETFONT. Braces stand for BEGIN and END.
  ResourceScript script = MustParse(R"(
100 DIALOG 1, 2, 30, 40
CAPTION ""
{
  PUSHBUTTON "a", 1, 0, 0, 10, 10
}
101 DIALOG DISCARDABLE 0, 0, 50, 60
STYLE WS_CHILD
FONT 8, "MS Shell Dlg"
BEGIN
END
)");
  ASSERT_NE(script.FindDialog(100), nullptr);
  ASSERT_NE(script.FindDialog(101), nullptr);
  // Without STYLE the default is 0x80880000 (pop-up, border, system menu). The CAPTION statement
  // then ors in 0x00C00000 even though its text is empty, giving 0x80C80000.
  EXPECT_EQ(Dump(*script.FindDialog(100)),
            "DIALOG 100 1,2,30,40 style=0x80C80000 ex=0x00000000 caption=\"\" font=0,\"\"\n"
            "  PUSHBUTTON BUTTON 1 \"a\" 0,0,10,10 style=0x50010000 ex=0x00000000\n");
  // A STYLE statement replaces the default instead of adding to it: only WS_CHILD, 0x40000000, and
  // the 0x40 from FONT remain.
  EXPECT_EQ(Dump(*script.FindDialog(101)),
            "DIALOG 101 0,0,50,60 style=0x40000040 ex=0x00000000 caption=\"\" "
            "font=8,\"MS Shell Dlg\"\n");
  EXPECT_EQ(script.FindDialog(102), nullptr);
}

// The expression is evaluated on top of the statement's default style, from left to right, so NOT
// can clear bits that were never named in the script. PUSHBUTTON serves as the base because its
// default, 0x50010000, has several bits to clear.
TEST(ResourceScript, StyleExpressions) {
  struct Case {
    const char* style;  // appended to a PUSHBUTTON statement
    uint32_t expected;
  };
  // Worked cases: NOT (WS_VISIBLE | WS_TABSTOP) removes 0x10010000 from 0x50010000 and leaves
  // 0x40000000. BS_LEFT + BS_TOP is 0x100 + 0x400 = 0x500. In the last case the comma ends the
  // style, so the extended style must not leak into the word: only WS_DISABLED, 0x08000000, is
  // added.
  const Case cases[] = {
      {"", 0x50010000},                            // WS_CHILD|WS_VISIBLE|WS_TABSTOP
      {",NOT WS_TABSTOP", 0x50000000},             // NOT clears a default bit
      {",NOT WS_TABSTOP | WS_GROUP", 0x50020000},  // terms apply in order
      {",WS_GROUP | NOT WS_GROUP", 0x50010000},    // a later NOT wins
      {",0x8000 | 0x10", 0x50018010},              // hex numbers
      {",(BS_FLAT | BS_MULTILINE)", 0x5001A000},   // parentheses group
      {",BS_LEFT + BS_TOP", 0x50010500},           // sums of names
      {",NOT (WS_VISIBLE | WS_TABSTOP)", 0x40000000},
      {",WS_DISABLED, WS_EX_STATICEDGE", 0x58010000},
  };
  for (const Case& c : cases) {
    std::string rc =
        std::string("1 DIALOG 0,0,10,10 BEGIN PUSHBUTTON \"x\",5,0,0,1,1") + c.style + "\nEND\n";
    ResourceScript script = MustParse(rc);
    ASSERT_NE(script.FindDialog(1), nullptr) << c.style;
    // at(0) throws when the control is missing, which fails the test instead of reading past an
    // empty vector. Comparing the Hex texts makes a mismatch print in hex.
    EXPECT_EQ(Hex(script.FindDialog(1)->controls.at(0).style), Hex(c.expected)) << c.style;
  }
}

// Each statement's class and default style; a style naming a type of its own
// (CBS_DROPDOWN on a COMBOBOX) replaces the default type, flags are or-ed in.
TEST(ResourceScript, DefaultStylesOfEachStatement) {
  struct Case {
    const char* statement;
    const char* className;
    uint32_t style;
  };
  // The numbers are chosen to tell replacing from or-ing. RADIOBUTTON (4) with BS_AUTORADIOBUTTON
  // (9) must give 9, where or-ing would give 0xD; RTEXT (2) with SS_ETCHEDHORZ (0x10) must give
  // 0x10, not 0x12. Flags keep the type: CHECKBOX (2) with BS_LEFTTEXT (0x20) gives 0x22, and
  // COMBOBOX (1) with CBS_SORT (0x100) gives 0x101. The CONTROL rows show that known class names
  // are folded to upper case, quoted or not, while SysTabControl32 keeps its spelling, and that
  // CONTROL gets no tab stop by default.
  const Case cases[] = {
      {"LTEXT \"t\",1,0,0,1,1", "STATIC", 0x50020000},
      {"RTEXT \"t\",1,0,0,1,1", "STATIC", 0x50020002},
      {"CTEXT \"t\",1,0,0,1,1", "STATIC", 0x50020001},
      {"ICON 7,1,0,0", "STATIC", 0x50000003},
      {"PUSHBUTTON \"t\",1,0,0,1,1", "BUTTON", 0x50010000},
      {"DEFPUSHBUTTON \"t\",1,0,0,1,1", "BUTTON", 0x50010001},
      {"CHECKBOX \"t\",1,0,0,1,1", "BUTTON", 0x50010002},
      {"AUTOCHECKBOX \"t\",1,0,0,1,1", "BUTTON", 0x50010003},
      {"RADIOBUTTON \"t\",1,0,0,1,1", "BUTTON", 0x50010004},
      {"STATE3 \"t\",1,0,0,1,1", "BUTTON", 0x50010005},
      {"AUTO3STATE \"t\",1,0,0,1,1", "BUTTON", 0x50010006},
      {"GROUPBOX \"t\",1,0,0,1,1", "BUTTON", 0x50000007},
      {"AUTORADIOBUTTON \"t\",1,0,0,1,1", "BUTTON", 0x50010009},
      {"PUSHBOX \"t\",1,0,0,1,1", "BUTTON", 0x5001000A},
      {"EDITTEXT 1,0,0,1,1", "EDIT", 0x50810000},
      {"COMBOBOX 1,0,0,1,1", "COMBOBOX", 0x50010001},
      {"LISTBOX 1,0,0,1,1", "LISTBOX", 0x50800001},
      {"SCROLLBAR 1,0,0,1,1", "SCROLLBAR", 0x50000000},
      {"CONTROL \"t\",1,\"SysTabControl32\",0,0,0,1,1", "SysTabControl32", 0x50000000},
      {"CONTROL \"t\",1,\"Button\",BS_AUTOCHECKBOX,0,0,1,1", "BUTTON", 0x50000003},
      {"CONTROL \"t\",1,edit,0,0,0,1,1", "EDIT", 0x50000000},
      {"COMBOBOX 1,0,0,1,1,CBS_DROPDOWN | CBS_SORT", "COMBOBOX", 0x50010102},
      {"COMBOBOX 1,0,0,1,1,CBS_DROPDOWNLIST", "COMBOBOX", 0x50010003},
      {"COMBOBOX 1,0,0,1,1,CBS_SORT", "COMBOBOX", 0x50010101},
      {"RADIOBUTTON \"t\",1,0,0,1,1,BS_AUTORADIOBUTTON", "BUTTON", 0x50010009},
      {"DEFPUSHBUTTON \"t\",1,0,0,1,1,BS_OWNERDRAW", "BUTTON", 0x5001000B},
      {"CHECKBOX \"t\",1,0,0,1,1,BS_LEFTTEXT", "BUTTON", 0x50010022},
      {"RTEXT \"t\",1,0,0,1,1,SS_ETCHEDHORZ", "STATIC", 0x50020010},
      {"RTEXT \"t\",1,0,0,1,1,SS_NOTIFY", "STATIC", 0x50020102},
      {"EDITTEXT 1,0,0,1,1,ES_RIGHT | ES_NUMBER", "EDIT", 0x50812002},
      {"LISTBOX 1,0,0,1,1,LBS_SORT", "LISTBOX", 0x50800003},
  };
  for (const Case& c : cases) {
    ResourceScript script =
        MustParse(std::string("1 DIALOGEX 0,0,10,10\nBEGIN\n") + c.statement + "\nEND\n");
    ASSERT_NE(script.FindDialog(1), nullptr) << c.statement;
    const DialogControl& control = script.FindDialog(1)->controls.at(0);
    EXPECT_EQ(control.className, c.className) << c.statement;
    EXPECT_EQ(Hex(control.style), Hex(c.style)) << c.statement;
  }
}

TEST(ResourceScript, StringTableEscapesAndBytes) {
  struct Case {
    const char* literal;  // as written in the script
    std::string expected;
  };
  // The script side uses raw literals, so backslashes and doubled quotes reach the parser
  // untouched, while the expected side is an ordinary C++ literal holding the decoded bytes. For
  // example \101 is octal 65, 'A', and \x42 is 'B'. A double slash inside quotes must survive the
  // removal of comments.
  const Case cases[] = {
      {R"("\nWskaż punkt wstawienia")", "\nWskaż punkt wstawienia"},
      {R"("a \r\n b")", "a \r\n b"},
      {R"("tab\there")", "tab\there"},
      {R"("say ""hi"" \"twice\"")", "say \"hi\" \"twice\""},
      {R"("back\\slash")", "back\\slash"},
      {R"("oct\101 hex\x42")", "octA hexB"},
      {R"("")", ""},
      {R"(L"wide")", "wide"},
      {R"("Plik (*.swc)|*.swc||")", "Plik (*.swc)|*.swc||"},
      {R"("// not a comment")", "// not a comment"},
  };
  for (const Case& c : cases) {
    ResourceScript script =
        MustParse(std::string("STRINGTABLE\nBEGIN\n  42 ") + c.literal + "\nEND\n");
    // Also holds for the empty literal: an entry with no text is still found, which sets it apart
    // from an id that is absent.
    ASSERT_NE(script.FindString(42), nullptr) << c.literal;
    EXPECT_EQ(*script.FindString(42), c.expected) << c.literal;
  }
}

// The comma after an id is optional, and the id may be an expression: IDS_HELLO + 1 is 7011 and
// ends where the quoted text begins. DISCARDABLE and LANGUAGE may stand between the keyword and
// the body, and entries of both tables end up in one collection.
TEST(ResourceScript, StringTableIdsFromHeaderAndSeveralTables) {
  ResourceScript script = MustParse(R"(#include "resource.h"
STRINGTABLE DISCARDABLE
LANGUAGE LANG_POLISH, SUBLANG_DEFAULT
{
  IDS_HELLO, "Oś X"
  IDS_HELLO + 1 "Oś Y"
}
STRINGTABLE
BEGIN
  0x10 "hex"
END
)",
                                    kHeader);
  EXPECT_EQ(script.strings().size(), 3u);
  ASSERT_NE(script.FindString(7010), nullptr);
  // Spelled as bytes to pin the stored encoding: C5 9B is the UTF-8 form of the accented letter,
  // whatever this source is compiled as.
  EXPECT_EQ(*script.FindString(7010), "O\xC5\x9B X");
  ASSERT_NE(script.FindString(7011), nullptr);
  EXPECT_EQ(*script.FindString(7011), "Oś Y");
  ASSERT_NE(script.FindString(16), nullptr);
  EXPECT_EQ(*script.FindString(16), "hex");
  EXPECT_EQ(script.FindString(7012), nullptr);
}

TEST(ResourceScript, PreprocessorConditionsAndSymbols) {
  // LATER names C_LATE before that is defined, so definitions have to be resolved when used, not
  // when read. JOINED continues over a line end and is 10 + 2 = 12. The #undef takes away a name
  // that is predefined, not one from this header.
  const char* header = R"(#define A 1
#define B (A + 2) /* a comment */
#define LATER C_LATE
#define C_LATE 0x20
#define FLAG
#define JOINED 10 + \
  2
#undef WS_GROUP
)";
  // Within the #if 0 part the nested #if 1 and its #endif must still be counted; otherwise the
  // #else would be taken for the inner condition's. The text there is not valid script and must
  // not be parsed, just as the #error in a branch not taken must not fire.
  ResourceScript script = MustParse(R"(#include "resource.h"
#ifdef FLAG
STRINGTABLE BEGIN 1 "flag" END
#else
STRINGTABLE BEGIN 1 "no flag" END
#endif
#ifndef FLAG
#error must not be reached
#elif defined(A) && B == 3
STRINGTABLE BEGIN 2 "elif" END
#endif
#if 0
this is not a script at all
#if 1
#endif
#else
STRINGTABLE BEGIN 3 "else" END
#endif
#if !defined WS_GROUP && defined(WS_TABSTOP)
STRINGTABLE BEGIN 4 "standard names are defined until undefined" END
#endif
STRINGTABLE BEGIN LATER "later" JOINED "joined" END
)",
                                    header);
  struct Case {
    unsigned id;
    const char* text;
  };
  const Case cases[] = {{1, "flag"},     {2, "elif"},
                        {3, "else"},     {4, "standard names are defined until undefined"},
                        {0x20, "later"}, {12, "joined"}};
  for (const Case& c : cases) {
    ASSERT_NE(script.FindString(c.id), nullptr) << c.id;
    EXPECT_EQ(*script.FindString(c.id), c.text);
  }
  // The exact count shows that no skipped branch added a string; the look-ups alone would not
  // notice an extra one.
  EXPECT_EQ(script.strings().size(), 6u);
  EXPECT_EQ(script.FindSymbol("B"), 3);
  EXPECT_EQ(script.FindSymbol("LATER"), 0x20);
  // FLAG satisfies #ifdef but has no value, so the result is the same as for a name that does not
  // exist.
  EXPECT_EQ(script.FindSymbol("FLAG"), std::nullopt);
  // Predefined window style names are visible to FindSymbol as well, without any header.
  EXPECT_EQ(script.FindSymbol("WS_CHILD"), 0x40000000L);
  EXPECT_EQ(script.FindSymbol("NO_SUCH_NAME"), std::nullopt);
}

TEST(ResourceScript, NumericExpressions) {
  struct Case {
    const char* expr;
    long value;
  };
  // Several cases would change value under a wrong precedence or grouping. 17 / 5 % 2 is 3 % 2 =
  // 1, but 17 if grouped from the right; 1 << 4 | 1 is 17, but 32 if the or came first; 0xF0 >> 4
  // & 0x3 is 3, but 240 if the and came first. In the last case each factor ends in the byte 0xFF,
  // which is -1 modulo 256, so the fourth power ends in 1.
  const Case cases[] = {
      {"0x1F89", 8073},
      {"010", 8},  // octal, as in C
      {"8004L", 8004},
      {"7u", 7},
      {"(-1)", -1},
      {"-(-5)", 5},
      {"2 + 3 * 4", 14},
      {"(2 + 3) * 4", 20},
      {"17 / 5 % 2", 1},
      {"1 << 4 | 1", 17},
      {"0xF0 >> 4 & 0x3", 3},
      {"~0 & 0xFF", 255},
      {"6 ^ 3", 5},
      {"WS_CHILD | WS_VISIBLE", 0x50000000L},
      {"0x80000000", 0x80000000L},
      {"-7 / -1", 7},
      {"-7 % -1", 0},
      // Products wrap instead of overflowing; the low bits are what counts.
      {"(0x7FFFFFFF * 0x7FFFFFFF * 0x7FFFFFFF * 0x7FFFFFFF) & 0xFF", 1},
  };
  for (const Case& c : cases) {
    // A script holding nothing but a definition is valid, so the expression can be tested through
    // FindSymbol without a resource around it.
    ResourceScript script = MustParse(std::string("#define V ") + c.expr + "\n");
    EXPECT_EQ(script.FindSymbol("V"), c.value) << c.expr;
  }
}

// The skipped blocks contain nested BEGIN and END pairs, so a skip that stopped at the first END
// would trip over the rest of the menu. The dialog comes last to prove that reading resumes at the
// right place. IDI_APP and IDR_MENU are undefined here and accepted, unlike an undefined name in
// front of DIALOG.
TEST(ResourceScript, SkipsOtherResources) {
  ResourceScript script = MustParse(R"(
IDI_APP ICON "app.ico"
1 24 "manifest.xml"
IDR_MENU MENU
BEGIN
  POPUP "&Plik"
  BEGIN
    MENUITEM "Zamknij", 100
  END
END
VS_VERSION_INFO VERSIONINFO
 FILEVERSION 1,1,0,0
BEGIN
  BLOCK "StringFileInfo" BEGIN VALUE "FileVersion", "1.1" END
END
1 TEXTINCLUDE
BEGIN
    "resource.h\0"
END
5 DIALOG 0,0,1,1 BEGIN END
)");
  EXPECT_EQ(script.dialogs().size(), 1u);
  EXPECT_NE(script.FindDialog(5), nullptr);
  EXPECT_TRUE(script.strings().empty());
}

// Messages have the form "file:line: what" and are compared whole, so rewording one in the reader
// means changing it here.
TEST(ResourceScript, ErrorsNameFileAndLine) {
  struct Case {
    // An owning string, because the nesting cases are put together at run time from 300 repeated
    // characters.
    std::string rc;
    const char* header;
    const char* error;
  };
  const Case cases[] = {
      {"1 DIALOG 0,0,1,1\nBEGIN\n  PUSHBUTTON \"x\",1,0,0,1\nEND\n", "",
       "test.rc:4: expected ',', got 'END'"},
      {"1 DIALOG 0,0,1,1\nBEGIN\n  BUTTONX \"x\",1,0,0,1,1\nEND\n", "",
       "test.rc:3: unknown control 'BUTTONX'"},
      {"STRINGTABLE\nBEGIN\n  1 \"open\n END\n", "", "test.rc:3: string is not closed"},
      {"STRINGTABLE\nBEGIN\n  1 \"bad \\q\"\nEND\n", "",
       "test.rc:3: unknown escape '\\q' in string"},
      {"STRINGTABLE\nBEGIN\n  IDS_NONE \"x\"\nEND\n", "", "test.rc:3: unknown name 'IDS_NONE'"},
      {"STRINGTABLE BEGIN 1 \"a\" END\nSTRINGTABLE BEGIN 1 \"b\" END\n", "",
       "test.rc:2: string 1 is defined twice"},
      {"1 DIALOG 0,0,1,1 BEGIN END\n1 DIALOG 0,0,1,1 BEGIN END\n", "",
       "test.rc:2: dialog 1 is defined twice"},
      {"#include \"resource.h\"\n", "#define A 1\n#if A\n", "resource.h:2: #if without #endif"},
      {"#include \"resource.h\"\nSTRINGTABLE BEGIN A \"x\" END\n", "#define A B\n#define B A\n",
       "resource.h:1: definition of 'A' refers to itself"},
      {"#endif\n", "", "test.rc:1: #endif without #if"},
      // A header that closes the #if around its own #include.
      {"#ifndef X\n#include \"resource.h\"\n#endif\n", "#define X 1\n#endif\n",
       "resource.h:2: #endif without #if"},
      {"#if 1\n#include \"resource.h\"\n#endif\n", "#else\n", "resource.h:1: #else without #if"},
      {"#frobnicate\n", "", "test.rc:1: unknown directive '#frobnicate'"},
      {"/* open\n\n", "", "test.rc:1: comment is not closed"},
      {"1 DIALOG 0,0,1,1\nBEGIN\n", "", "test.rc:2: dialog 1 has no END"},
      {"STRINGTABLE\nBEGIN\n  1 \"a\"\n", "", "test.rc:3: STRINGTABLE without END"},
      {"IDD_X DIALOG 0,0,1,1 BEGIN END\n", "", "test.rc:1: unknown resource id 'IDD_X'"},
      {"STRINGTABEL BEGIN 1 \"x\" END\n", "",
       "test.rc:1: unknown resource type 'BEGIN' after 'STRINGTABEL'"},
      {"1 DIALOG 0,0,1,1 BEGIN CONTROL \"\",1,42,0,0,0,1,1 END\n", "",
       "test.rc:1: expected the control's class, got '42'"},
      {"STRINGTABLE BEGIN 1 / 0 \"x\" END\n", "", "test.rc:1: division by zero"},
      {"STRINGTABLE BEGIN 70000 \"x\" END\n", "", "test.rc:1: string id 70000 is out of range"},
      {"STRINGTABLE BEGIN 1 $ END\n", "", "test.rc:1: unexpected character '$'"},
      {"#include \"resource.h\"\n", "#include \"resource.h\"\n",
       "resource.h:1: #include nests too deep"},
      {"STRINGTABLE BEGIN " + std::string(300, '(') + "1" + std::string(300, ')') + " \"x\" END",
       "", "test.rc:1: expression nests too deep"},
      {"STRINGTABLE BEGIN " + std::string(300, '-') + "1 \"x\" END", "",
       "test.rc:1: expression nests too deep"},
      {"1 DIALOG 0,0,1,1 BEGIN\nLTEXT \"x\",5,0,0,-1,1\nEND", "",
       "test.rc:2: control 5 has a negative size"},
      {"1 DIALOG 0,0,-4,1 BEGIN END", "", "test.rc:1: dialog 1 has a negative size"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseError(c.rc, c.header), c.error) << c.rc;
  }
}

// The limits on definitions hold over every definition an expression goes
// through: a name met again within its own chain refers to itself, however
// deep in parentheses; a long chain of different names is too deep, not a
// self-reference; parentheses spread over many definitions count as one
// expression (each definition's own limit once let them nest 32 times 256
// deep and exhaust the stack).
TEST(ResourceScript, DefinitionsWithinDefinitionsShareOneLimit) {
  auto chain = [](int n, int parens) {
    std::string h;
    for (int i = 0; i < n; ++i) {
      h += "#define D" + std::to_string(i) + " " + std::string(static_cast<size_t>(parens), '(') +
           "D" + std::to_string(i + 1) + std::string(static_cast<size_t>(parens), ')') + "\n";
    }
    return h + "#define D" + std::to_string(n) + " 7\n";
  };
  const std::string rc = "#include \"resource.h\"\nSTRINGTABLE BEGIN D0 \"x\" END\n";
  const std::string selfInParens =
      "#define A " + std::string(200, '(') + "B" + std::string(200, ')') + "\n#define B A\n";
  EXPECT_EQ(
      ParseError("#include \"resource.h\"\nSTRINGTABLE BEGIN A \"x\" END\n", selfInParens.c_str()),
      "resource.h:1: definition of 'A' refers to itself");
  EXPECT_EQ(ParseError(rc, chain(70, 0).c_str()),
            "resource.h:65: definition of 'D64' nests too deep: more than 64 definitions within "
            "each other");
  EXPECT_EQ(ParseError(rc, chain(30, 20).c_str()), "resource.h:13: expression nests too deep");
  ResourceScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(rc, chain(33, 1), &error)) << error;
  EXPECT_NE(script.FindString(7), nullptr);
}

// One object takes several scripts in turn. Parse either adds everything or changes nothing, and
// names, strings and dialogs of successful calls stay for the next ones.
TEST(ResourceScript, FailedParseKeepsEarlierResources) {
  ResourceScript script;
  std::string error;
  ASSERT_TRUE(
      script.Parse("#define IDS_A 5\nSTRINGTABLE BEGIN IDS_A \"first\" END\n"
                   "7 DIALOG 0,0,1,1 BEGIN END\n",
                   "", &error));
  // A failing script leaves nothing behind, not even its first strings.
  EXPECT_FALSE(script.Parse("STRINGTABLE BEGIN 6 \"new\" END\nSTRINGTABLE BEGIN", "", &error));
  // String 6 stood in a complete table before the broken one, so finding it would mean that
  // results are stored before the whole script has been accepted.
  EXPECT_EQ(script.FindString(6), nullptr);
  EXPECT_EQ(*script.FindString(5), "first");
  // A later script sees the earlier names and replaces an earlier string.
  ASSERT_TRUE(script.Parse("STRINGTABLE BEGIN IDS_A \"second\" END\n", "", &error)) << error;
  // Redefining a string is an error within one script, but across calls the later text wins.
  EXPECT_EQ(*script.FindString(5), "second");
  EXPECT_NE(script.FindDialog(7), nullptr);
  // The error pointer may be null.
  EXPECT_FALSE(script.Parse("STRINGTABLE", "", nullptr));
}

}  // namespace
