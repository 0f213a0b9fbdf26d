#include "platform/host/progress.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using zchost::detail::ProgressLine;

struct Recorded {
  std::vector<std::string> writes;
  std::chrono::steady_clock::time_point now{};
  ProgressLine line{[this](const std::string& t) { writes.push_back(t); }, [this] { return now; }};
};

// A short step shows nothing; a long one shows its figure at most every
// quarter second and wipes the line at the end.
TEST(ProgressLineTest, ShowsLongStepsAtMostFourTimesASecond) {
  Recorded r;
  ASSERT_TRUE(r.line.Start("Zapis", 0, 1000));
  r.now += 100ms;
  r.line.Move(10);
  EXPECT_TRUE(r.writes.empty());
  r.now += 200ms;
  r.line.Move(450);
  ASSERT_EQ(r.writes.size(), 1u);
  EXPECT_EQ(r.writes[0], "\rZapis: 45%\033[K");
  r.now += 100ms;
  r.line.Move(600);  // too soon after the last one
  EXPECT_EQ(r.writes.size(), 1u);
  r.now += 200ms;
  r.line.Move(2000);  // clamped to the end
  ASSERT_EQ(r.writes.size(), 2u);
  EXPECT_EQ(r.writes[1], "\rZapis: 100%\033[K");
  r.line.End();
  ASSERT_EQ(r.writes.size(), 3u);
  EXPECT_EQ(r.writes[2], "\r\033[K");

  // A step that ends before it was shown wipes nothing.
  r.writes.clear();
  ASSERT_TRUE(r.line.Start("Odczyt", 0, 10));
  r.line.Move(5);
  r.line.End();
  EXPECT_TRUE(r.writes.empty());
}

TEST(ProgressLineTest, RefusesAnEmptyRangeAndMovesWithoutAMeter) {
  Recorded r;
  EXPECT_FALSE(r.line.Start("x", 5, 5));
  EXPECT_FALSE(r.line.Start(nullptr, 0, 5));
  EXPECT_FALSE(r.line.Move(1));
  // The full range of int does not overflow the figure.
  ASSERT_TRUE(r.line.Start("x", INT_MIN, INT_MAX));
  r.now += 1s;
  r.line.Move(0);
  ASSERT_EQ(r.writes.size(), 1u);
  EXPECT_EQ(r.writes[0], "\rx: 50%\033[K");
}

}  // namespace
