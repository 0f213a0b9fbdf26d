#include "app/cadhost/options.h"

#include <gtest/gtest.h>

namespace cadhost {
namespace {

TEST(Options, ReadsEveryOptionInBothForms) {
  Options o;
  std::string error;
  ASSERT_TRUE(
      ParseOptions({"--module", "a.zrx", "--module=b.zrx", "--registry", "r.reg", "--in=in.dxf",
                    "--out", "out.dxf", "--svg", "p.svg", "--timing", "--strict", "run.scr"},
                   &o, &error))
      << error;
  EXPECT_EQ(o.modules, (std::vector<std::string>{"a.zrx", "b.zrx"}));
  EXPECT_EQ(o.registry, "r.reg");
  EXPECT_EQ(o.in, "in.dxf");
  EXPECT_EQ(o.out, "out.dxf");
  EXPECT_EQ(o.svg, "p.svg");
  EXPECT_EQ(o.script, "run.scr");
  EXPECT_TRUE(o.timing);
  EXPECT_TRUE(o.strict);
  EXPECT_FALSE(o.help);
}

TEST(Options, ServeTakesAPort) {
  Options o;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--serve", "--port", "8080", "--out", "a.dxf"}, &o, &error)) << error;
  EXPECT_TRUE(o.serve);
  EXPECT_EQ(o.port, 8080);
  ASSERT_TRUE(ParseOptions({"--serve"}, &o, &error)) << error;
  EXPECT_EQ(o.port, 0);
  EXPECT_EQ(o.grace, 30);
  ASSERT_TRUE(ParseOptions({"--serve", "--grace", "0"}, &o, &error)) << error;
  EXPECT_EQ(o.grace, 0);
}

TEST(Options, TheCodePageIs1250UnlessGiven) {
  Options o;
  std::string error;
  ASSERT_TRUE(ParseOptions({}, &o, &error)) << error;
  EXPECT_EQ(o.code_page, 1250u);
  ASSERT_TRUE(ParseOptions({"--codepage=1252"}, &o, &error)) << error;
  EXPECT_EQ(o.code_page, 1252u);
}

TEST(Options, DefaultsAndScriptNames) {
  struct Case {
    std::vector<std::string> args;
    std::string script;
  };
  const Case cases[] = {
      {{}, ""},         {{"-"}, "-"}, {{"--", "--odd-name.scr"}, "--odd-name.scr"},
      {{"--help"}, ""}, {{"-h"}, ""}, {{"--", "-h"}, "-h"},
  };
  for (const Case& c : cases) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions(c.args, &o, &error)) << error;
    EXPECT_EQ(o.script, c.script);
    EXPECT_TRUE(o.modules.empty());
    EXPECT_FALSE(o.timing);
    EXPECT_EQ(o.help, c.script.empty() && !c.args.empty() && c.args[0] != "-");
  }
}

TEST(Options, RejectsBadCommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--out"}, "option '--out' needs a file name"},
      {{"--out="}, "option '--out' needs a file name"},
      {{"--module"}, "option '--module' needs a file name"},
      {{"--timing=yes"}, "option '--timing' takes no value"},
      {{"--svg", "a.svg", "--svg", "b.svg"}, "option '--svg' given twice"},
      {{"a.scr", "b.scr"}, "only one script may be given, got 'a.scr' and 'b.scr'"},
      {{"--port", "80"}, "option '--port' needs '--serve'"},
      {{"--grace", "5"}, "option '--grace' needs '--serve'"},
      {{"--serve", "--grace=-1"}, "option '--grace' needs a number of seconds from 0 to 86400"},
      {{"--codepage", "65001"}, "option '--codepage' needs the code page 1250 or 1252"},
      {{"--codepage"}, "option '--codepage' needs the code page 1250 or 1252"},
      {{"--serve", "--port", "65536"}, "option '--port' needs a port number from 0 to 65535"},
      {{"--serve", "--port=8x"}, "option '--port' needs a port number from 0 to 65535"},
      {{"--serve", "--port"}, "option '--port' needs a port number from 0 to 65535"},
      {{"--serve=1"}, "option '--serve' takes no value"},
      {{"--serve", "a.scr"}, "'--serve' takes no script: the session is driven from the page"},
  };
  for (const Case& c : cases) {
    Options o;
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, &o, &error)) << c.message;
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace cadhost
