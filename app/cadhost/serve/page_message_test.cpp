#include "app/cadhost/serve/page_message.h"

#include <gtest/gtest.h>

namespace cadhost::serve {
namespace {

TEST(PageMessageTest, TakesEachVerb) {
  PageMessage m;
  std::string error;
  ASSERT_TRUE(ParsePageMessage("line Oznacz", &m, &error)) << error;
  EXPECT_EQ(m.kind, PageMessage::Kind::kLine);
  EXPECT_EQ(m.text, "Oznacz");
  ASSERT_TRUE(ParsePageMessage("line ", &m, &error)) << error;  // Enter
  EXPECT_EQ(m.text, "");
  ASSERT_TRUE(ParsePageMessage("line W 1,2 3,4", &m, &error)) << error;
  EXPECT_EQ(m.text, "W 1,2 3,4");
  ASSERT_TRUE(ParsePageMessage("point -1.5 2e3", &m, &error)) << error;
  EXPECT_EQ(m.kind, PageMessage::Kind::kPoint);
  EXPECT_DOUBLE_EQ(m.x1, -1.5);
  EXPECT_DOUBLE_EQ(m.y1, 2000.0);
  ASSERT_TRUE(ParsePageMessage("window 1 2 3 4", &m, &error)) << error;
  EXPECT_EQ(m.kind, PageMessage::Kind::kWindow);
  EXPECT_DOUBLE_EQ(m.y2, 4.0);
  ASSERT_TRUE(ParsePageMessage("mouse dblclick 10 20", &m, &error)) << error;
  EXPECT_EQ(m.kind, PageMessage::Kind::kMouse);
  EXPECT_EQ(m.text, "dblclick");
  ASSERT_TRUE(ParsePageMessage("wheel 10 20 -3", &m, &error)) << error;
  EXPECT_EQ(m.kind, PageMessage::Kind::kMouse);
  EXPECT_EQ(m.text, "wheel");
  EXPECT_DOUBLE_EQ(m.x2, -3.0);
  ASSERT_TRUE(ParsePageMessage("key CTRL+SHIFT+TAB", &m, &error)) << error;
  EXPECT_EQ(m.text, "CTRL+SHIFT+TAB");
  ASSERT_TRUE(ParsePageMessage("type żółw", &m, &error)) << error;
  EXPECT_EQ(m.text, "żółw");
  ASSERT_TRUE(ParsePageMessage("list /tmp/dane pomiarowe", &m, &error)) << error;
  EXPECT_EQ(m.kind, PageMessage::Kind::kList);
  EXPECT_EQ(m.text, "/tmp/dane pomiarowe");
  ASSERT_TRUE(ParsePageMessage("close", &m, &error)) << error;
  EXPECT_EQ(m.kind, PageMessage::Kind::kClose);
}

TEST(PageMessageTest, RefusesMalformedMessagesWithAReason) {
  struct Case {
    std::string message;
    const char* reason;
  } cases[] = {
      {"", "unknown verb ''"},
      {"bogus", "unknown verb 'bogus'"},
      {"LINE x", "unknown verb 'LINE'"},
      {"line a\nb", "control characters"},
      {"line \x1b", "control characters"},
      {"line \x7f", "control characters"},  // DEL
      {"line a\xc2\x85"
       "b",
       "control characters"},                   // C1: NEXT LINE
      {"type \xc2\x9f", "control characters"},  // C1: the last of them
      {"line \xff\xfe", "invalid UTF-8"},
      {"line \xc3", "invalid UTF-8"},
      {"line \xc0\xaf", "invalid UTF-8"},  // an overlong '/'
      {"type ", "type needs a text"},
      {"list ", "list needs a folder"},
      {"list a\tb\x01", "list needs a folder"},
      {"point 1", "point takes 2 numbers"},
      {"point 1 2 3", "point takes 2 numbers"},
      {"point 1 nan", "'nan' is no coordinate"},
      {"point inf 1", "'inf' is no coordinate"},
      {"point 1e300 1", "'1e300' is no coordinate"},
      {"point 1  2", "point takes 2 numbers"},
      {"point 0x10 1", "'0x10' is no coordinate"},
      {"window 1 2 3", "window takes 4 numbers"},
      {"mouse press 1 2", "'press' is no mouse event"},
      {"mouse down 1 1e9", "mouse needs pixel numbers"},
      {"wheel 1 2", "wheel takes two pixel numbers"},
      {"wheel 1 2 0", "non-zero number of notches"},
      {"wheel 1 2 1.5", "non-zero number of notches"},
      {"wheel 1 2 1000", "non-zero number of notches"},
      {"key ENTER ESC", "is no key"},
      {"key enter", "is no key"},
      {"key F13", "is no key"},
      {"close now", "close takes nothing"},
  };
  for (const Case& c : cases) {
    PageMessage m;
    std::string error;
    EXPECT_FALSE(ParsePageMessage(c.message, &m, &error)) << c.message;
    EXPECT_NE(error.find("malformed message refused"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.message << ": " << error;
  }
}

TEST(PageMessageTest, RefusesMessagesOverTheLimit) {
  PageMessage m;
  std::string error;
  // The verb and its space take 5 bytes, so 4091 letters bring the message to exactly 4096; one
  // more makes 4097.
  std::string at_limit = "line " + std::string(kMaxPageMessage - 5, 'x');
  EXPECT_TRUE(ParsePageMessage(at_limit, &m, &error)) << error;
  EXPECT_FALSE(ParsePageMessage(at_limit + "x", &m, &error));
  EXPECT_EQ(error, "message of 4097 bytes refused: the limit is 4096");
}

}  // namespace
}  // namespace cadhost::serve
