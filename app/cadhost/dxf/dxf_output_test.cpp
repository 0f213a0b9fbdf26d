#include "app/cadhost/dxf/dxf_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace cadhost {
namespace {

// Parts formatted on several threads come out as on one, in order, with
// the handles each part starts at; a part that must be alone is formatted
// on the calling thread in its place.
TEST(DxfOutput, PartsWrittenOnSeveralThreadsGiveTheBytesOfOne) {
  auto write = [](unsigned threads) {
    std::string path = ::testing::TempDir() + "/dxf_output_parts_" + std::to_string(threads);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    {
      DxfOutput out(file, DL_Codes::AC1015);
      out.Group(0, "SECTION");
      WriteParts(
          out, 37, threads, [](std::size_t i) { return i % 5 == 3; },
          [](std::size_t i) { return 0x100 + 1000 * i; },
          [](std::size_t i, DxfOutput& part) {
            for (std::size_t k = 0; k < 700; ++k) {
              part.Group(0, "POINT");
              part.Hex(5, part.TakeHandle());
              part.Point(10, static_cast<double>(i), k * 0.1, i % 3 == 0 ? NAN : 1.0);
            }
          });
      out.Group(0, "ENDSEC");
      EXPECT_TRUE(out.Flush());
      EXPECT_EQ(out.NonFiniteCount(), 13 * 700);
    }
    std::fclose(file);
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::string text;
    char block[4096];
    while (std::size_t n = std::fread(block, 1, sizeof block, in)) text.append(block, n);
    std::fclose(in);
    std::remove(path.c_str());
    return text;
  };
  std::string one = write(1);
  EXPECT_GT(one.size(), 37u * 700 * 30);
  EXPECT_NE(one.find("  5\n7CD3\n"),
            std::string::npos);  // part 31's last handle, 0x100 + 31000 + 699
  EXPECT_TRUE(one == write(4));
  EXPECT_TRUE(one == write(16));
}

// A part that fails on another thread fails the whole write on the calling
// thread, whichever part that thread waits for.
TEST(DxfOutput, APartThatFailsOnAWorkerFailsTheWrite) {
  for (std::size_t failing : {0u, 5u, 29u}) {
    DxfOutput out(DL_Codes::AC1015);
    EXPECT_THROW(WriteParts(
                     out, 30, 4, [](std::size_t) { return false; },
                     [](std::size_t) { return 1ul; },
                     [&](std::size_t i, DxfOutput& part) {
                       if (i == failing) throw std::runtime_error("disk gone");
                       for (int k = 0; k < 2000; ++k) part.Int(90, k);
                     }),
                 std::runtime_error)
        << failing;
  }
}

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

// What `file` holds from its start; closes it.
std::string ReadAndClose(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
  std::fclose(file);
  return text;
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
  const std::string text = ReadAndClose(file);
  EXPECT_EQ(text, "  0\nLINE\n  5\n2AF\n1071\n-3\n 10\n1.5\n 20\n0.0\n  1\na^Jb^Ic\n");
}

// A part formatted in memory lands in its place between what was written
// before and after it, whether it is copied through the buffer (small) or
// written to the file as it is (large), and a refused write of it is
// reported.
TEST(DxfOutput, AppendedPartsKeepTheirPlace) {
  for (int groups : {3, 100000}) {
    SCOPED_TRACE(groups);
    DxfOutput part(DL_Codes::AC1015);
    std::string expected = "  0\nHEAD\n";
    for (int i = 0; i < groups; ++i) {
      part.Int(90, i);
      expected += " 90\n" + std::to_string(i) + "\n";
    }
    part.Real(40, std::numeric_limits<double>::infinity());
    expected += " 40\n0.0\n  0\nTAIL\n";
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
      DxfOutput out(file, DL_Codes::AC1015);
      out.Group(0, "HEAD");
      out.Append(part);
      out.Group(0, "TAIL");
      EXPECT_EQ(out.NonFiniteCount(), 1);
      EXPECT_TRUE(out.Flush());
    }
    const std::string text = ReadAndClose(file);
    EXPECT_TRUE(text == expected) << text.size() << " bytes, expected " << expected.size();

    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) continue;
    DxfOutput refused(full, DL_Codes::AC1015);
    refused.Append(part);
    EXPECT_FALSE(refused.Flush());
    std::fclose(full);
  }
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
