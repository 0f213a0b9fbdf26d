/*
 * Exercises point input, entity selection and the conversions between world and user system with
 * scripted answers. A test queues the lines a user would type, calls the function, then checks the
 * status, the point in world coordinates and the text collected in transcript_. The user system
 * set by MoveUcs stays in force for later calls in the same test, so the expected points depend on
 * the last call to it.
 */
#include "cad/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/cad_test_fixture.h"

namespace {

class InputTest : public CadTest {
 protected:
  // Each call builds the whole system anew, so shifts do not add up, and an origin of (0, 0, 0)
  // with the default axes brings back the world system.
  static void MoveUcs(const ZcGePoint3d& origin, const ZcGeVector3d& xAxis = {1, 0, 0},
                      const ZcGeVector3d& yAxis = {0, 1, 0}) {
    zchost::Ucs ucs;
    ucs.origin = origin;
    ucs.xAxis = xAxis;
    ucs.yAxis = yAxis;
    ASSERT_TRUE(zchost::SetCurrentUcs(ucs));
  }
};

TEST_F(InputTest, PointStatusAndWorldResult) {
  struct Case {
    std::string name;
    std::vector<std::string> answers;  // none: the input ends (Escape)
    int status;
    ZcGePoint3d point;  // the untouched start value when not picked
  };
  // Differs from the picked points and from the origin, so a failed pick that zeroed the point
  // would be noticed.
  const ZcGePoint3d start(-7, -7, -7);
  const std::vector<Case> cases = {
      {"picked", {"3,4"}, RTNORM, {3, 4, 0}}, {"picked in 3D", {"3,4,5"}, RTNORM, {3, 4, 5}},
      {"escape", {"ESC"}, RTERROR, start},    {"enter", {""}, RTERROR, start},
      {"end of input", {}, RTERROR, start},
  };
  for (const Case& c : cases) {
    // The lines are added one by one, so a row without answers queues nothing and the call meets
    // the end of the input.
    for (const std::string& line : c.answers) input_.Add(line);
    ZcGePoint3d point = start;
    EXPECT_EQ(GetPointWithPrompt(point, "\nPunkt"), c.status) << c.name;
    EXPECT_EQ(point, c.point) << c.name;
    zchost::ResetInputExhausted();
  }
}

TEST_F(InputTest, UserSystemToWorld) {
  const double h = std::sqrt(0.5);
  struct Case {
    std::string name;
    ZcGePoint3d origin;
    ZcGeVector3d xAxis, yAxis;
    std::string answer;
    ZcGePoint3d world;
  };
  // The world point is origin + x * xAxis + y * yAxis. With origin (10, 5, 1) the answer "1,2"
  // gives (11, 7, 1); in the last row (1, 1) + 2 * (h, h) is about (2.414, 2.414).
  const std::vector<Case> cases = {
      {"world", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, "2,3", {2, 3, 0}},
      {"moved origin", {10, 0, 0}, {1, 0, 0}, {0, 1, 0}, "0,0,0", {10, 0, 0}},
      {"moved and picked", {10, 5, 1}, {1, 0, 0}, {0, 1, 0}, "1,2", {11, 7, 1}},
      {"turned by 90 degrees", {0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, "1,0", {0, 1, 0}},
      {"turned by 45 degrees", {1, 1, 0}, {h, h, 0}, {-h, h, 0}, "2,0", {1 + 2 * h, 1 + 2 * h, 0}},
  };
  for (const Case& c : cases) {
    MoveUcs(c.origin, c.xAxis, c.yAxis);
    Answer({c.answer});
    ZcGePoint3d point;
    ASSERT_EQ(GetPointWithPrompt(point, "\nPunkt"), RTNORM) << c.name;
    EXPECT_TRUE(point.isEqualTo(c.world, 1e-12))
        << c.name << ": " << Pt(point) << " instead of " << Pt(c.world);
    // The conversions are each other's inverse.
    EXPECT_TRUE(UcsToWcs(WcsToUcs(c.world)).isEqualTo(c.world, 1e-12)) << c.name;
    // The round trip above would also succeed if both conversions left the point unchanged, so one
    // direction is compared with the host's own result.
    EXPECT_TRUE(WcsToUcs(c.world).isEqualTo(zchost::WorldToUcs(c.world), 1e-12)) << c.name;
  }
}

TEST_F(InputTest, PromptsFromTheStringTable) {
  struct Case {
    unsigned id;
    std::string prompt;
  };
  for (const Case& c : std::vector<Case>{{1004, "\nWskaż drugi punkt"},
                                         {1005, "\nWskaż pierwszy punkt"},
                                         {1009, "\nWskaż punkt"},
                                         {7039, "\nWskaż punkt wstawienia"}}) {
    // Emptied for each id, so that a prompt from an earlier pass cannot satisfy the search.
    transcript_.clear();
    Answer({"1,1"});
    ZcGePoint3d point;
    EXPECT_EQ(GetPointByPromptId(point, c.id), RTNORM);
    EXPECT_NE(transcript_.find(c.prompt), std::string::npos) << transcript_;
  }
}

TEST_F(InputTest, PointFromBase) {
  // The base is a world point; a relative answer is taken from it in the
  // user system, so the base must have been converted on the way in.
  MoveUcs({10, 0, 0});
  // In the user system this base is (0, 5), so "@1,1" gives (1, 6), which is (11, 6) in the world.
  // An unconverted base would end at (21, 6).
  const ZcGePoint3d base(10, 5, 0);
  Answer({"@1,1"});
  ZcGePoint3d point;
  ASSERT_EQ(GetPointFromBase(point, &base, 1004), RTNORM);
  EXPECT_TRUE(point.isEqualTo({11, 6, 0}, 1e-12)) << Pt(point);
  EXPECT_NE(transcript_.find("\nWskaż drugi punkt"), std::string::npos);

  // Without a base it is GetPointByPromptId.
  for (int withBase = 0; withBase < 2; ++withBase) {
    transcript_.clear();
    Answer({"4,4"});
    ZcGePoint3d picked;
    const int status =
        withBase ? GetPointFromBase(picked, nullptr, 1005) : GetPointByPromptId(picked, 1005);
    EXPECT_EQ(status, RTNORM);
    // The origin is still at x = 10, so the answer "4,4" is (14, 4) in the world.
    EXPECT_EQ(picked, ZcGePoint3d(14, 4, 0));
    EXPECT_NE(transcript_.find("\nWskaż pierwszy punkt"), std::string::npos);
  }
}

TEST_F(InputTest, SelectEntity) {
  const ZcDbObjectId line = zchost::AppendEntity(new ZcDbLine({0, 0, 0}, {10, 0, 0}));
  ASSERT_FALSE(line.isNull());

  Answer({"5,0"});
  ZcDbEntity* entity = nullptr;
  ZcGePoint3d pick;
  ASSERT_TRUE(SelectEntity(entity, pick, ZcDb::kForRead));
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->objectId(), line);
  EXPECT_TRUE(entity->isReadEnabled());
  EXPECT_EQ(pick, ZcGePoint3d(5, 0, 0));
  EXPECT_NE(transcript_.find("\nWskaż obiekty: 5,0"), std::string::npos) << transcript_;
  // On success the caller has to close the entity. Left open for read, it would block the opening
  // for write further down.
  entity->close();

  // The pick point comes back in world coordinates.
  MoveUcs({2, 0, 0});
  Answer({"5,0"});
  ASSERT_TRUE(SelectEntity(entity, pick, ZcDb::kForRead));
  EXPECT_EQ(pick, ZcGePoint3d(7, 0, 0));
  entity->close();
  // The answers below are meant as world positions, so the shift is taken back first.
  MoveUcs({0, 0, 0});

  struct Case {
    std::string name;
    std::string answer;
    bool holdOpen;  // the line is open for write elsewhere
    std::string message;
  };
  // In the last row the pick itself succeeds, but the line is already open for write, so the
  // opening for read is refused and the second message appears.
  const std::vector<Case> failures = {
      {"empty space", "50,50", false, "\nError selecting the entity!"},
      {"escape", "ESC", false, "\nError selecting the entity!"},
      {"does not open", "5,0", true, "\nError opening the entity!"},
  };
  for (const Case& c : failures) {
    ZcDbEntity* writer = nullptr;
    if (c.holdOpen) {
      ASSERT_EQ(zcdbOpenZcDbEntity(writer, line, ZcDb::kForWrite), Zcad::eOk);
    }
    transcript_.clear();
    Answer({c.answer});
    // A non-null value that is not dereferenced: the null check below then proves that
    // SelectEntity cleared the pointer itself.
    entity = reinterpret_cast<ZcDbEntity*>(this);
    EXPECT_FALSE(SelectEntity(entity, pick, ZcDb::kForRead)) << c.name;
    EXPECT_EQ(entity, nullptr) << c.name;
    EXPECT_NE(transcript_.find(c.message), std::string::npos) << c.name << ": " << transcript_;
    if (writer != nullptr) writer->close();
  }
}

}  // namespace
