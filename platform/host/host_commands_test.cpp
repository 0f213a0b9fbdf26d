/*
 * Runs host commands through zcedCommand and ExecuteCommandLine, then checks the returned status,
 * the session state and the transcript. Answers come from the call's own arguments first and then
 * from the lines queued with Script. Steps within a test build on each other: a later expectation
 * often relies on the view, UCS or variable value an earlier command left, so reordering them
 * changes the results.
 */
#include <filesystem>
#include <fstream>

#include "platform/host/host_fixture.h"

namespace {

class HostCommandsTest : public HostTest {
 protected:
  // Unloads menu groups a test left behind, since a group still loaded would make a later MENULOAD
  // of that name return RTERROR. This goes before the base TearDown, which removes the input
  // source and transcript sink the command uses.
  void TearDown() override {
    for (const zchost::MenuGroup& m : zchost::LoadedMenuGroups())
      zcedCommand(RTSTR, "MENUUNLOAD", RTSTR, m.name.c_str(), RTNONE);
    HostTest::TearDown();
  }
  // A menu file in a folder whose name has a space.
  std::string WriteMenu(const std::string& group) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "menu dir";
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / (group + ".mnu");
    // Line endings are mixed on purpose of coverage: the MENUGROUP line ends in CRLF, so the group
    // name matches only if the carriage return is stripped.
    std::ofstream(file) << "//\n//  test menu\n//\r\n***MENUGROUP=" << group << "\r\n***POP1\n";
    return file.string();
  }
};

TEST_F(HostCommandsTest, ZoomWindowSetsTheView) {
  ASSERT_EQ(zcedCommand(RTSTR, "Zoom", RTSTR, "_W", RTSTR, "0.000000,0.000000", RTSTR,
                        "100.000000,50.000000", RTNONE),
            RTNORM);
  zchost::View v = zchost::CurrentView();
  EXPECT_EQ(v.min.x, 0);
  EXPECT_EQ(v.min.y, 0);
  EXPECT_EQ(v.max.x, 100);
  EXPECT_EQ(v.max.y, 50);
  EXPECT_NEAR(zchost::PickBoxSize(), 0.3, 1e-12);
  // A degenerate window and a bad option change nothing.
  EXPECT_EQ(zcedCommand(RTSTR, "ZOOM", RTSTR, "_W", RTSTR, "5,5", RTSTR, "5,5", RTNONE), RTERROR);
  // Q is neither a keyword nor a point, so it reaches the final refusal in Zoom.
  EXPECT_EQ(zcedCommand(RTSTR, "ZOOM", RTSTR, "_Q", RTNONE), RTERROR);
  EXPECT_EQ(zchost::CurrentView().max.x, 100);
  // Zoom extents fits the drawing; an empty drawing keeps the view.
  Add(new ZcDbLine({-10, -10, 0}, {30, 20, 0}));
  ASSERT_EQ(zcedCommand(RTSTR, "ZOOM", RTSTR, "_E", RTNONE), RTNORM);
  EXPECT_EQ(zchost::CurrentView().min.x, -10);
  EXPECT_EQ(zchost::CurrentView().max.y, 20);
}

TEST_F(HostCommandsTest, UcsOriginIsReadInTheCurrentUcsAndWorldResets) {
  ASSERT_EQ(zcedCommand(RTSTR, "UCS", RTSTR, "_O", RTSTR, "10.000000,0.000000", RTNONE), RTNORM);
  // Read in the UCS whose origin is 10,0, so 0,5 becomes world 10,5. Previous then goes back to
  // 10,0.
  ASSERT_EQ(zcedCommand(RTSTR, "UCS", RTSTR, "_O", RTSTR, "0,5", RTNONE), RTNORM);
  EXPECT_EQ(zchost::CurrentUcs().origin, ZcGePoint3d(10, 5, 0));
  ASSERT_EQ(zcedCommand(RTSTR, "UCS", RTSTR, "_P", RTNONE), RTNORM);
  EXPECT_EQ(zchost::CurrentUcs().origin, ZcGePoint3d(10, 0, 0));
  ASSERT_EQ(zcedCommand(RTSTR, "UCS", RTSTR, "World", RTNONE), RTNORM);
  EXPECT_TRUE(zchost::CurrentUcs().isWorld());
  // A missing answer is read from the input; its end cancels.
  Script({"3,4"});
  // The UCS is World again here, so the scripted 3,4 is also the world origin. The next call finds
  // the queue empty.
  ASSERT_EQ(zcedCommand(RTSTR, "UCS", RTSTR, "_O", RTNONE), RTNORM);
  EXPECT_EQ(zchost::CurrentUcs().origin, ZcGePoint3d(3, 4, 0));
  EXPECT_EQ(zcedCommand(RTSTR, "UCS", RTSTR, "_O", RTNONE), RTCAN);
}

TEST_F(HostCommandsTest, MenuGroupComesFromTheFileAndPathsKeepTheirSpaces) {
  std::string path = WriteMenu("Rirudir1_1");
  // The backslash form must load the same file, and the stored path must equal the original, which
  // shows both the separator conversion and the space surviving.
  std::string windowsStyle = path;
  for (char& c : windowsStyle)
    if (c == '/') c = '\\';
  ASSERT_EQ(zcedCommand(RTSTR, "MENULOAD", RTSTR, windowsStyle.c_str(), RTNONE), RTNORM);
  // Asked in lower case to show that the group name is matched without regard to case.
  EXPECT_TRUE(zcedIsMenuGroupLoaded("rirudir1_1"));
  ASSERT_EQ(zchost::LoadedMenuGroups().size(), 1u);
  EXPECT_EQ(zchost::LoadedMenuGroups()[0].path, path);
  // The path differs in style but the file holds the same group, so the load is refused and the
  // list stays at one.
  EXPECT_EQ(zcedCommand(RTSTR, "MENULOAD", RTSTR, path.c_str(), RTNONE), RTERROR);
  EXPECT_EQ(zchost::LoadedMenuGroups().size(), 1u);
  ASSERT_EQ(zcedCommand(RTSTR, "MENUUNLOAD", RTSTR, "Rirudir1_1", RTNONE), RTNORM);
  EXPECT_FALSE(zcedIsMenuGroupLoaded("Rirudir1_1"));
  EXPECT_EQ(zcedCommand(RTSTR, "MENUUNLOAD", RTSTR, "Rirudir1_1", RTNONE), RTERROR);
  EXPECT_EQ(zcedCommand(RTSTR, "MENULOAD", RTSTR, "/no/such/menu.mnu", RTNONE), RTERROR);
  EXPECT_NE(transcript_.find("Unable to open menu file"), std::string::npos);
}

TEST_F(HostCommandsTest, TypedLineGivesTheFirstAnswers) {
  EXPECT_EQ(zchost::ExecuteCommandLine("zoom w 0,0 40,30"), zchost::CommandResult::kHost);
  EXPECT_EQ(zchost::CurrentView().max.x, 40);
  // The opposite corner is missing and nothing is scripted, so the read runs into the end of
  // input. That counts as a cancel, not a failure, hence the empty CommandFailure.
  EXPECT_EQ(zchost::ExecuteCommandLine("zoom w 0,0"), zchost::CommandResult::kCancelled);
  EXPECT_TRUE(zchost::InputExhausted());
  EXPECT_EQ(zchost::CommandFailure(), "");
}

TEST_F(HostCommandsTest, TranscriptReadsLikeACommandLineSession) {
  zcedRegCmds->addCommand("TESTGROUP", "Hello", "Hello", ZCRX_CMD_MODAL, [] { zcutPrintf("Hi."); });
  Script({"2,3"});
  zchost::ExecuteCommandLine("UCS _O");
  zchost::ExecuteCommandLine("hello");
  // Removes the test's command again so that it does not stay registered for other tests.
  zcedRegCmds->removeGroup("TESTGROUP");
  // "_O" comes from the typed line and "2,3" from the script, yet both are echoed after their
  // prompts in the same way. "Hi." has no newline of its own; one is inserted because the echoed
  // "hello" left its line open.
  EXPECT_EQ(transcript_,
            "\nCommand: UCS _O"
            "\nSpecify origin of UCS or [Previous/World/Origin] <World>: _O"
            "\nSpecify new origin point <0,0,0>: 2,3"
            "\nCommand: hello\nHi.");
}

TEST_F(HostCommandsTest, EmptyDrawingIsHarmless) {
  ads_name ss;
  // Selecting from an empty drawing gives RTERROR, not an empty set.
  EXPECT_EQ(zcedSSGet("X", nullptr, nullptr, nullptr, ss), RTERROR);
  EXPECT_EQ(zcedCommand(RTSTR, "ZOOM", RTSTR, "_E", RTNONE), RTNORM);
  EXPECT_EQ(zcedCommand(RTSTR, "REGEN", RTNONE), RTNORM);
  resbuf ext;
  EXPECT_EQ(zcedGetVar("EXTMIN", &ext), RTNORM);
  EXPECT_TRUE(zchost::ModelSpaceEntities().empty());
}

}  // namespace

// The drawing commands read their points in the current UCS and create world
// geometry on the current layer; Escape in PLINE draws nothing.
TEST_F(HostCommandsTest, PointLineAndPlineDrawInTheCurrentUcs) {
  ASSERT_EQ(zcedCommand(RTSTR, "UCS", RTSTR, "_O", RTSTR, "10,0", RTNONE), RTNORM);
  ASSERT_EQ(zcedCommand(RTSTR, "POINT", RTSTR, "1,2", RTNONE), RTNORM);
  // The empty string acts as Enter and ends LINE; without it the command would go on to read from
  // the input.
  ASSERT_EQ(zcedCommand(RTSTR, "LINE", RTSTR, "0,0", RTSTR, "1,0", RTSTR, "1,1", RTSTR, "", RTNONE),
            RTNORM);
  ASSERT_EQ(
      zcedCommand(RTSTR, "PLINE", RTSTR, "0,0", RTSTR, "2,0", RTSTR, "2,2", RTSTR, "C", RTNONE),
      RTNORM);
  Script({"0,0", "5,5", "ESC"});
  EXPECT_EQ(zcedCommand(RTSTR, "PLINE", RTNONE), RTCAN);

  std::vector<ZcDbObjectId> ids = zchost::ModelSpaceEntities();
  // One point, two lines and one closed polyline; the escaped PLINE adds nothing.
  ASSERT_EQ(ids.size(), 4u);
  ZcDbEntity* e = nullptr;
  ASSERT_EQ(zcdbOpenZcDbEntity(e, ids[0], ZcDb::kForRead), Zcad::eOk);
  // The UCS origin is 10,0, so the answer 1,2 lies at world 11,2.
  EXPECT_EQ(ZcDbPoint::cast(e)->position(), ZcGePoint3d(11, 2, 0));
  e->close();
  ASSERT_EQ(zcdbOpenZcDbEntity(e, ids[2], ZcDb::kForRead), Zcad::eOk);
  // The second line ran from 1,0 to 1,1, which is 11,0 to 11,1 in the world.
  EXPECT_EQ(ZcDbLine::cast(e)->startPoint(), ZcGePoint3d(11, 0, 0));
  EXPECT_EQ(ZcDbLine::cast(e)->endPoint(), ZcGePoint3d(11, 1, 0));
  e->close();
  ASSERT_EQ(zcdbOpenZcDbEntity(e, ids[3], ZcDb::kForRead), Zcad::eOk);
  ZcDbPolyline* pline = ZcDbPolyline::cast(e);
  ASSERT_NE(pline, nullptr);
  EXPECT_EQ(pline->numVerts(), 3u);
  EXPECT_TRUE(pline->isClosed());
  ZcGePoint2d v;
  pline->getPointAt(2, v);
  EXPECT_EQ(v, ZcGePoint2d(12, 2));
  e->close();
}

// A system variable's name sets it; Enter keeps the value; a refused value
// changes nothing.
TEST_F(HostCommandsTest, VariableNameAsCommandSetsTheVariable) {
  struct Case {
    const char* name;
    const char* answer;
    int status;
    double expected;
  } cases[] = {
      {"TEXTSIZE", "1.25", RTNORM, 1.25}, {"textsize", "", RTNORM, 1.25},
      {"TEXTSIZE", "-1", RTERROR, 1.25},  {"TEXTSIZE", "abc", RTERROR, 1.25},
      {"PDMODE", "3", RTNORM, 3},         {"PDMODE", "99999999", RTERROR, 3},
  };
  // The rows run in order on one drawing, so a refused or empty answer expects the value set by an
  // earlier row: TEXTSIZE stays 1.25 and PDMODE stays 3.
  for (const Case& c : cases) {
    EXPECT_EQ(zcedCommand(RTSTR, c.name, RTSTR, c.answer, RTNONE), c.status) << c.name << c.answer;
    resbuf rb{};
    ASSERT_EQ(zcedGetVar(c.name, &rb), RTNORM);
    // restype tells which member of resval is valid; an integer is widened to double for the
    // comparison.
    EXPECT_EQ(rb.restype == RTREAL ? rb.resval.rreal : rb.resval.rint, c.expected) << c.name;
  }
}
