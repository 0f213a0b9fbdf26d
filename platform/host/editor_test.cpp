/*
 * Checks the editor's prompts, selection sets, picking, coordinate conversion, system variables
 * and result buffers through their public calls. A test queues answer lines with Script, adds
 * entities to the drawing, makes the call, then compares the status, the output values and
 * sometimes transcript_, which collects the prompts and echoes. Answers are consumed in order, so
 * the position of a line in a script decides which prompt reads it. Filters and non-empty
 * selection sets are held by the test and released by it, while a call that fails or is cancelled
 * leaves no set to release.
 */
#include "platform/host/editor.h"

#include <cmath>

#include "platform/host/host_fixture.h"

namespace {

const double kPi = 3.14159265358979323846;

using EditorTest = HostTest;

struct PromptCase {
  const char* answer;
  int status;
  double x, y, z;  // the result for RTNORM
};

TEST_F(EditorTest, PointPromptStatusesFollowTheScript) {
  const PromptCase cases[] = {
      {"1,2", RTNORM, 1, 2, 0}, {" 3.5, -4 ,7 ", RTNORM, 3.5, -4, 7},
      {"", RTNONE, 0, 0, 0},    {"ESC", RTCAN, 0, 0, 0},
      {"esc", RTCAN, 0, 0, 0},  {"@1,1", RTNORM, 11, 21, 0},
  };
  // Only the relative answer uses the base: "@1,1" gives 10+1, 20+1 = 11,21, while "1,2" stays
  // 1,2.
  ads_point base = {10, 20, 0};
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.answer);
    Script({c.answer});
    // The -1 is a marker no case expects as a result, so a write on Enter or Escape would show.
    ads_point result = {-1, -1, -1};
    EXPECT_EQ(zcedGetPoint(base, "\nPoint: ", result), c.status);
    if (c.status == RTNORM) {
      EXPECT_DOUBLE_EQ(result[X], c.x);
      EXPECT_DOUBLE_EQ(result[Y], c.y);
      EXPECT_DOUBLE_EQ(result[Z], c.z);
    } else {
      EXPECT_EQ(result[X], -1);  // untouched
    }
  }
  // Having read the last queued answer is not exhaustion; the flag rises only when a prompt asks
  // and finds no line, which then reads as a cancel.
  EXPECT_FALSE(zchost::InputExhausted());
  ads_point result;
  EXPECT_EQ(zcedGetPoint(nullptr, "\nPoint: ", result), RTCAN);
  EXPECT_TRUE(zchost::InputExhausted());
}

TEST_F(EditorTest, UnreadableAnswersAreAskedAgainThenGiveUp) {
  // "1,nan" has the form of a point but is refused because coordinates must be finite, so the
  // first prompt uses up all three answers.
  Script({"abc", "1,nan", "2,3"});
  ads_point p;
  EXPECT_EQ(zcedGetPoint(nullptr, "\nPoint: ", p), RTNORM);
  EXPECT_EQ(p[X], 2);
  EXPECT_NE(transcript_.find("Invalid point."), std::string::npos);
  Script(std::vector<std::string>(10, "x"));
  EXPECT_EQ(zcedGetPoint(nullptr, "\nPoint: ", p), RTERROR);
  // The prompt stops at kMaxPromptTries, 5, and leaves the other 5 of the 10 answers unread for
  // whatever asks next.
  EXPECT_EQ(input_.Remaining(), 5u);
}

TEST_F(EditorTest, AnswersAreEchoedAfterTheirPrompts) {
  Script({"1,2", ""});
  ads_point p;
  zcedGetPoint(nullptr, "\nFirst: ", p);
  zcedGetPoint(nullptr, "\nSecond: ", p);
  zcutPrintf("done");
  // One line break follows each echoed answer whether the next output brings its own, as
  // "\nSecond: " does, or not, as "done" does. The empty answer echoes as nothing but still ends
  // its line.
  EXPECT_EQ(transcript_, "\nFirst: 1,2\nSecond: \ndone");
}

// A terminal already shows what was typed, so nothing is echoed, and the
// person's Enter has started the next line.
class TerminalInput : public zchost::ScriptInput {
 public:
  using zchost::ScriptInput::ScriptInput;
  // The answers still come from the scripted list; this override alone makes the editor treat the
  // source as a keyboard.
  bool IsInteractive() const override { return true; }
};

TEST_F(EditorTest, TerminalAnswersAreNotEchoed) {
  TerminalInput terminal({"4,5"});
  zchost::SetInputSource(&terminal);
  ads_point p;
  EXPECT_EQ(zcedGetPoint(nullptr, "\nPoint: ", p), RTNORM);
  zcutPrintf("\nnext");
  // The leading line break of "\nnext" is dropped, because the typed Enter has already moved to a
  // new line and a second break would leave a blank one.
  EXPECT_EQ(transcript_, "\nPoint: next");
  // The fixture's source goes back before `terminal` leaves scope, or the host would keep a
  // pointer to a destroyed object.
  zchost::SetInputSource(&input_);
}

TEST_F(EditorTest, NumberPromptsCheckTheirAnswers) {
  // One script feeds five prompts: 2.5 for the first; x, 1e400 and -7 for the second; the empty
  // line for the third; 40000 and 12 for the fourth; ESC for the last. A prompt that took one
  // answer too many or too few would shift all that follow.
  Script({"2.5", "x", "1e400", "-7", "", "40000", "12", "ESC"});
  double real = 0;
  EXPECT_EQ(zcedGetReal("\nReal: ", &real), RTNORM);
  EXPECT_EQ(real, 2.5);
  EXPECT_EQ(zcedGetReal("\nReal: ", &real), RTNORM);  // after "x" and the overflow
  EXPECT_EQ(real, -7);
  int value = 0;
  EXPECT_EQ(zcedGetInt("\nInt: ", &value), RTNONE);
  EXPECT_EQ(zcedGetInt("\nInt: ", &value), RTNORM);  // 40000 is out of range
  EXPECT_EQ(value, 12);
  char text[8];
  EXPECT_EQ(zcedGetString(0, "\nText: ", text, sizeof text), RTCAN);
}

// Type and layer filters are comma-separated wildcard lists matched in
// either case: each case counts the entities of a point, a line and a text
// on layers "0", "0" and "Opisy" that pass.
TEST_F(EditorTest, SelectionFiltersMatchWildcardLists) {
  AddLayer("Opisy");
  Add(new ZcDbPoint({1, 1, 0}));
  Add(new ZcDbLine({1, 1, 0}, {2, 2, 0}));
  auto* text = new ZcDbMText;
  text->setContents("a");
  ASSERT_EQ(text->setLayer("Opisy"), Zcad::eOk);
  Add(text);
  struct FilterCase {
    int code;
    const char* list;
    int expected;  // entities kept, 0 for none (an error and no set)
  };
  // A pattern must cover the whole name, so "POIN" misses POINT and "*TEXT" finds MTEXT. An empty
  // item matches nothing: the empty list keeps no entity, and ",POINT" or "LINE," keeps just what
  // its other item names.
  const FilterCase cases[] = {
      {RTDXF0, "POINT", 1},
      {RTDXF0, "point", 1},
      {RTDXF0, "POINT,LINE", 2},
      {RTDXF0, "LINE,MTEXT", 2},
      {RTDXF0, "*TEXT", 1},
      {RTDXF0, "?INE", 1},
      {RTDXF0, "*", 3},
      {RTDXF0, "POIN", 0},
      {RTDXF0, "", 0},
      {RTDXF0, ",POINT", 1},
      {RTDXF0, "LINE,", 1},
      {8, "opisy", 1},
      {8, "0", 2},
      {8, "O*", 1},
      {8, "0,Opisy", 3},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " '" << c.list << "'");
    resbuf* filter = zcutBuildList(c.code, c.list, RTNONE);
    ASSERT_NE(filter, nullptr);
    ads_name ss;
    int status = zcedSSGet("X", nullptr, nullptr, filter, ss);
    // Freed before the status is looked at, so that neither the early continue nor a failed
    // assertion leaks it; the finished set no longer needs the filter.
    zcutRelRb(filter);
    if (c.expected == 0) {
      EXPECT_EQ(status, RTERROR);
      continue;
    }
    ASSERT_EQ(status, RTNORM);
    std::int32_t n = 0;
    ASSERT_EQ(zcedSSLength(ss, &n), RTNORM);
    EXPECT_EQ(n, c.expected);
    zcedSSFree(ss);
  }
}

// The type test is answered once per class; entities of one class still
// pass or fail by their own layer.
TEST_F(EditorTest, ATypeAndLayerFilterJudgesEachEntityOfAClass) {
  AddLayer("Pomiary");
  std::vector<ZcDbObjectId> measured;
  for (int i = 0; i < 6; ++i) {
    auto* point = new ZcDbPoint({double(i), 0, 0});
    // Points 0 and 3 go on the layer and the other four stay on "0", as do all six lines. The
    // first point passes the layer test and the second fails it, so a verdict remembered for the
    // whole class would give 6 instead of 2.
    if (i % 3 == 0) {
      ASSERT_EQ(point->setLayer("Pomiary"), Zcad::eOk);
    }
    const ZcDbObjectId id = Add(point);
    if (i % 3 == 0) measured.push_back(id);
    Add(new ZcDbLine({0, 0, 0}, {double(i), 1, 0}));
  }
  struct Case {
    resbuf* filter;
    int expected;
  };
  // The third case names the layer first and lets lines through by type, yet still expects 2,
  // since pairs are combined with "and" in whatever order they come. The filters are built here
  // and released one by one in the loop.
  const Case cases[] = {
      {zcutBuildList(RTDXF0, "POINT", RTNONE), 6},
      {zcutBuildList(RTDXF0, "POINT", 8, "Pomiary", RTNONE), 2},
      {zcutBuildList(8, "Pomiary", RTDXF0, "LINE,POINT", RTNONE), 2},
      {zcutBuildList(RTDXF0, "LINE", 8, "0", RTNONE), 6},
  };
  for (const Case& c : cases) {
    ads_name ss;
    ASSERT_EQ(zcedSSGet("X", nullptr, nullptr, c.filter, ss), RTNORM);
    zcutRelRb(c.filter);
    std::int32_t n = 0;
    ASSERT_EQ(zcedSSLength(ss, &n), RTNORM);
    EXPECT_EQ(n, c.expected);
    // A count of 2 marks the cases filtered by layer. Their members are compared by index, so the
    // set must also keep the order in which the entities were created.
    if (c.expected == 2) {
      for (std::int32_t i = 0; i < n; ++i) {
        ads_name name;
        ZcDbObjectId id;
        ASSERT_EQ(zcedSSName(ss, i, name), RTNORM);
        ASSERT_EQ(zcdbGetObjectId(id, name), Zcad::eOk);
        EXPECT_EQ(id, measured[static_cast<std::size_t>(i)]);
      }
    }
    zcedSSFree(ss);
  }
}

TEST_F(EditorTest, WindowSelectionFilteredToPoints) {
  Add(new ZcDbPoint({1, 1, 0}));
  Add(new ZcDbLine({1, 1, 0}, {2, 2, 0}));
  ZcDbObjectId inner = Add(new ZcDbPoint({2, 3, 0}));
  Add(new ZcDbPoint({20, 20, 0}));
  // This point lies inside the window and has the right type, so only its erased state can keep it
  // out.
  ZcDbObjectId erased = Add(new ZcDbPoint({3, 3, 0}));
  ZcDbEntity* e = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(e, erased, ZcDb::kForWrite), Zcad::eOk);
  e->erase();
  e->close();

  resbuf* filter = zcutBuildList(RTDXF0, "POINT", RTNONE);
  ASSERT_NE(filter, nullptr);
  ads_point a = {0, 0, 0}, b = {5, 5, 0};
  ads_name ss;
  ASSERT_EQ(zcedSSGet("_W", a, b, filter, ss), RTNORM);
  std::int32_t n = 0;
  ASSERT_EQ(zcedSSLength(ss, &n), RTNORM);
  // Of the five entities, the line fails the type filter, 20,20 is outside the window and 3,3 is
  // erased, which leaves 1,1 and 2,3. Valid indices are therefore 0 and 1, and index 2 must fail.
  ASSERT_EQ(n, 2);
  ads_name second;
  ASSERT_EQ(zcedSSName(ss, 1, second), RTNORM);
  ZcDbObjectId id;
  ASSERT_EQ(zcdbGetObjectId(id, second), Zcad::eOk);
  EXPECT_EQ(id, inner);
  EXPECT_EQ(zcedSSName(ss, 2, second), RTERROR);
  EXPECT_EQ(zcedSSFree(ss), RTNORM);
  EXPECT_EQ(zcedSSFree(ss), RTERROR);

  // The same through the prompt: a window, a crossing and Enter.
  Script({"W 0,0 5,5", "C 1.5,1.5 1.6,1.7", ""});
  // The window takes both points and the line. The small crossing box touches only the line,
  // between 1.5,1.5 and 1.6,1.6, which is already in the set, so the count stays 3.
  ASSERT_EQ(zcedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
  ASSERT_EQ(zcedSSLength(ss, &n), RTNORM);
  EXPECT_EQ(n, 3);  // two points and the line, once each
  zcedSSFree(ss);
  Script({"W 0,0 5,5", "ESC"});
  // Escape drops what the window had already gathered, so there is no set to free here.
  EXPECT_EQ(zcedSSGet(nullptr, nullptr, nullptr, filter, ss), RTCAN);
  // Nothing matching gives an error and no set.
  resbuf* texts = zcutBuildList(RTDXF0, "MTEXT", RTNONE);
  EXPECT_EQ(zcedSSGet("X", nullptr, nullptr, texts, ss), RTERROR);
  zcutRelRb(texts);
  zcutRelRb(filter);
}

TEST_F(EditorTest, EntityPickTakesTheNearestWithinThePickBox) {
  ZcDbObjectId far = Add(new ZcDbLine({0, 0, 0}, {100, 0, 0}));
  ZcDbObjectId near = Add(new ZcDbLine({0, 0.5, 0}, {100, 0.5, 0}));
  // The default view is 420 wide and PICKBOX 3: a pick box of 1.26.
  EXPECT_NEAR(zchost::PickBoxSize(), 1.26, 1e-12);
  // At 50,0.4 the lines are 0.1 and 0.4 away, both within the box, and the nearer wins. At 50,-0.2
  // the distances are 0.7 and 0.2, so the older line wins: creation order matters only for a tie.
  // At 50,30 the closest line is 29.5 away, far outside the box.
  struct {
    const char* answer;
    int status;
    ZcDbObjectId id;
  } cases[] = {{"50,0.4", RTNORM, near},
               {"50,-0.2", RTNORM, far},
               {"50,30", RTERROR, {}},
               {"", RTNONE, {}},
               {"ESC", RTCAN, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Script({c.answer});
    ads_name name;
    ads_point pick;
    ASSERT_EQ(zcedEntSel("\nSelect: ", name, pick), c.status);
    // The name and pick point are filled only on RTNORM, so the other cases must not read them.
    if (c.status != RTNORM) continue;
    ZcDbObjectId id;
    ASSERT_EQ(zcdbGetObjectId(id, name), Zcad::eOk);
    EXPECT_EQ(id, c.id);
  }
}

TEST_F(EditorTest, NamesFromAnEarlierDrawingAreRefused) {
  ads_name name;
  ASSERT_EQ(zcdbGetAdsName(name, Add(new ZcDbPoint({1, 1, 0}))), Zcad::eOk);
  zchost::NewDrawing();
  // The new drawing gets a point as well, so that the old name has an entity it could wrongly
  // resolve to.
  Add(new ZcDbPoint({2, 2, 0}));
  ZcDbObjectId id;
  EXPECT_EQ(zcdbGetObjectId(id, name), Zcad::eInvalidInput);
  EXPECT_TRUE(id.isNull());
}

TEST_F(EditorTest, TransRoundTripsThroughMovedAndRotatedUcs) {
  // A system moved to 10,5 and turned by 30 degrees, so a mistake in either the shift or the
  // rotation changes the results.
  zchost::Ucs ucs;
  ucs.origin = {10, 5, 0};
  ucs.xAxis = {std::cos(kPi / 6), std::sin(kPi / 6), 0};
  ucs.yAxis = {-std::sin(kPi / 6), std::cos(kPi / 6), 0};
  ASSERT_TRUE(zchost::SetCurrentUcs(ucs));
  resbuf world, user;
  world.restype = user.restype = RTSHORT;
  world.resval.rint = 0;
  user.resval.rint = 1;
  struct {
    ads_point in;
    int fromUser, disp;
    // The user point 0,2,3 lies two units along the turned Y axis: 10-2*0.5 = 9 and 5+2*0.866 =
    // 6.732, with Z kept at 3. The fourth case is a displacement, so the origin is not added and
    // only the rotation remains.
    ads_point expected;
  } cases[] = {
      {{0, 0, 0}, 1, 0, {10, 5, 0}},
      {{1, 0, 0}, 1, 0, {10 + std::cos(kPi / 6), 5 + std::sin(kPi / 6), 0}},
      {{0, 2, 3}, 1, 0, {10 - 2 * std::sin(kPi / 6), 5 + 2 * std::cos(kPi / 6), 3}},
      {{1, 0, 0}, 1, 1, {std::cos(kPi / 6), std::sin(kPi / 6), 0}},
      {{10, 5, 0}, 0, 0, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    ads_point out, back;
    const resbuf* from = c.fromUser ? &user : &world;
    const resbuf* to = c.fromUser ? &world : &user;
    ASSERT_EQ(zcedTrans(c.in, from, to, c.disp, out), RTNORM);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-12);
    // Swapping the two systems must undo the conversion, for vectors too, so the displacement flag
    // stays the same both ways.
    ASSERT_EQ(zcedTrans(out, to, from, c.disp, back), RTNORM);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], c.in[i], 1e-12);
  }
  resbuf bad;
  bad.restype = RTSHORT;
  bad.resval.rint = 7;
  ads_point out;
  EXPECT_EQ(zcedTrans(cases[0].in, &bad, &world, 0, out), RTERROR);
}

TEST_F(EditorTest, PointsAreReadInTheCurrentUcs) {
  ASSERT_EQ(zcedCommand(RTSTR, "_.UCS", RTSTR, "_O", RTSTR, "10,0", RTNONE), RTNORM);
  // With the origin moved to 10,0 this answer means world 10,0, where the point is. Read as world
  // coordinates it would be 10 units off, beyond the pick box, and the pick would fail.
  Script({"0,0"});
  ads_name name;
  ads_point pick;
  ZcDbObjectId id = Add(new ZcDbPoint({10, 0, 0}));
  ASSERT_EQ(zcedEntSel(nullptr, name, pick), RTNORM);
  ZcDbObjectId picked;
  zcdbGetObjectId(picked, name);
  EXPECT_EQ(picked, id);
  resbuf org;
  ASSERT_EQ(zcedGetVar("UCSORG", &org), RTNORM);
  EXPECT_EQ(org.resval.rpoint[X], 10);
  ASSERT_EQ(zcedCommand(RTSTR, "UCS", RTSTR, "_W", RTNONE), RTNORM);
  EXPECT_TRUE(zchost::CurrentUcs().isWorld());
}

TEST_F(EditorTest, SystemVariablesHaveDefaultsAndCheckedValues) {
  struct {
    const char* name;
    short type;
    // Holds the expected number for RTSHORT variables as well as RTREAL ones; for texts it is
    // unused and `text` applies.
    double real;
    const char* text;
  } defaults[] = {{"TEXTSIZE", RTREAL, 2.5, nullptr}, {"textstyle", RTSTR, 0, "Standard"},
                  {"DIMSCALE", RTREAL, 1.0, nullptr}, {"DIMASZ", RTREAL, 2.5, nullptr},
                  {"CLAYER", RTSTR, 0, "0"},          {"CECOLOR", RTSTR, 0, "BYLAYER"},
                  {"CELTYPE", RTSTR, 0, "BYLAYER"},   {"PDMODE", RTSHORT, 0, nullptr},
                  {"PICKBOX", RTSHORT, 3, nullptr}};
  for (const auto& d : defaults) {
    SCOPED_TRACE(d.name);
    resbuf rb;
    ASSERT_EQ(zcedGetVar(d.name, &rb), RTNORM);
    ASSERT_EQ(rb.restype, d.type);
    if (d.type == RTREAL) {
      EXPECT_EQ(rb.resval.rreal, d.real);
    } else if (d.type == RTSHORT) {
      EXPECT_EQ(rb.resval.rint, d.real);
    }
    if (d.type == RTSTR) {
      EXPECT_STREQ(rb.resval.rstring, d.text);
      // Each read of a text variable hands over a new string, and this buffer is a local that
      // zcutRelRb must not free, so the string is deleted by hand.
      delete[] rb.resval.rstring;
    }
  }
  resbuf rb;
  EXPECT_EQ(zcedGetVar("NOSUCHVAR", &rb), RTERROR);
  resbuf* layer = zcutBuildList(RTSTR, "Missing", RTNONE);
  EXPECT_EQ(zcedSetVar("CLAYER", layer), RTERROR);
  zcutRelRb(layer);
  // The buffer is filled by hand: restype says which union member is live, so it has to change
  // together with the value.
  rb.restype = RTREAL;
  rb.resval.rreal = std::nan("");
  EXPECT_EQ(zcedSetVar("TEXTSIZE", &rb), RTERROR);
  rb.restype = RTSHORT;
  rb.resval.rint = 500;
  EXPECT_EQ(zcedSetVar("PICKBOX", &rb), RTERROR);
}

TEST_F(EditorTest, ColorDialogReadsAnIndexOrEscape) {
  struct {
    const char* answer;
    bool meta;
    int result, color;
  } cases[] = {{"3", false, 1, 3},
               {"ESC", false, 0, 1},
               {"256", true, 1, 256},
               {"bylayer", true, 1, 256},
               {"0", true, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Script({c.answer});
    // Starts at 1, a value no confirmed case returns, so the cancelled case can show that the
    // colour was left alone.
    int color = 1;
    EXPECT_EQ(zcedSetColorDialog(color, c.meta, 7), c.result);
    EXPECT_EQ(color, c.color);
  }
  Script({"256", "999"});  // out of range without meta colours, asked again
  int color = 1;
  // Both answers are refused and the third read meets the end of input, which counts as
  // cancelling.
  EXPECT_EQ(zcedSetColorDialog(color, false, 7), 0);
  EXPECT_EQ(color, 1);
}

TEST_F(EditorTest, PaletteMapsIndicesToRgb) {
  struct {
    int index;
    // Red is in the lowest byte and blue in the highest: index 1 is red, 0x0000FF, and index 5 is
    // blue, 0xFF0000.
    std::uint32_t rgb;
  } cases[] = {{1, 0x0000FF}, {2, 0x00FFFF}, {3, 0x00FF00},  {5, 0xFF0000},
               {7, 0xFFFFFF}, {8, 0x808080}, {10, 0x0000FF}, {250, 0x333333}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(ZcCmEntityColor::lookUpRGB(static_cast<std::uint8_t>(c.index)), c.rgb);
    ZcCmColor color;
    ASSERT_TRUE(color.setColorIndex(static_cast<std::uint16_t>(c.index)));
    // Packs the channels in the same order as the table, for example 255 | 255 << 8 = 0x00FFFF for
    // index 2, so both ways of looking up a colour must agree.
    EXPECT_EQ(color.red() | color.green() << 8 | color.blue() << 16, static_cast<int>(c.rgb));
  }
}

TEST_F(EditorTest, AngleAndResultBuffers) {
  ads_point o = {1, 1, 0}, up = {1, 3, 0}, back = {0, 1, 0}, down = {1, 0, 0};
  EXPECT_DOUBLE_EQ(zcutAngle(o, up), kPi / 2);
  EXPECT_DOUBLE_EQ(zcutAngle(o, back), kPi);
  // Straight down is 3*pi/2 and not -pi/2, because angles are kept in [0, 2*pi).
  EXPECT_DOUBLE_EQ(zcutAngle(o, down), 3 * kPi / 2);
  // The arguments are variadic, so each value must have the exact type its code calls for: 2.5 is
  // a double, and an integer in its place would be misread. RTNONE ends the list without adding a
  // buffer, so the third one has no successor.
  resbuf* list = zcutBuildList(RTSTR, "a", RTREAL, 2.5, RTSHORT, 3, RTNONE);
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->resval.rstring, "a");
  EXPECT_EQ(list->rbnext->resval.rreal, 2.5);
  EXPECT_EQ(list->rbnext->rbnext->resval.rint, 3);
  EXPECT_EQ(list->rbnext->rbnext->rbnext, nullptr);
  EXPECT_EQ(zcutRelRb(list), RTNORM);
}

}  // namespace
