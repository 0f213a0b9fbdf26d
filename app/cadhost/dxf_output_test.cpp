#include "app/cadhost/dxf_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace cadhost {
namespace {

TEST(DxfOutput, RealsAreShortestAndReadBackExactly) {
  struct Case {
    double value;
    std::string text;
  };
  const Case cases[] = {
      {0.0, "0.0"},
      {5.0, "5.0"},
      {-2.0, "-2.0"},
      {0.1, "0.1"},
      {1e-20, "1e-20"},
      {1e300, "1e+300"},
      {123456.789, "123456.789"},
      {std::numeric_limits<double>::quiet_NaN(), "0.0"},
      {std::numeric_limits<double>::infinity(), "0.0"},
  };
  for (const Case& c : cases) {
    std::string text;
    AppendReal(text, c.value);
    EXPECT_EQ(text, c.text);
    if (std::isfinite(c.value)) {
      EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value);
    }
  }
}

TEST(DxfOutput, WritesGroupsAndCountsNonFiniteValues) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    DxfOutput out(file, DL_Codes::AC1015);
    out.dxfString(0, "LINE");
    out.dxfHex(5, 0x2AF);
    out.dxfInt(1071, -3);
    out.dxfReal(10, 1.5);
    out.dxfReal(20, std::numeric_limits<double>::quiet_NaN());
    out.dxfString(1, std::string("a\nb\tc"));
    EXPECT_EQ(out.NonFiniteCount(), 1);
    EXPECT_TRUE(out.Flush());
  }
  std::rewind(file);
  std::string text;
  char buffer[256];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
  std::fclose(file);
  EXPECT_EQ(text, "  0\nLINE\n  5\n2AF\n1071\n-3\n 10\n1.5\n 20\n0.0\n  1\na^Jb^Ic\n");
}

TEST(DxfOutput, ReportsAFileThatRefusesWrites) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  DxfOutput out(full, DL_Codes::AC1015);
  out.dxfString(0, "EOF");
  EXPECT_FALSE(out.Flush());
  EXPECT_TRUE(out.Failed());
  std::fclose(full);
}

}  // namespace
}  // namespace cadhost
