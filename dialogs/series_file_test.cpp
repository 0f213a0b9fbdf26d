#include "dialogs/series_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/scratch_dir_testing.h"

namespace {

// The tests that touch files keep them in a scratch folder of their own.
class FileTest : public ::testing::Test {
 protected:
  std::string TempPath(const std::string& name) const { return scratch_.Path(name); }
  std::string WriteFile(const std::string& name, const std::string& bytes) const {
    std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string Folder() const { return scratch_.dir().string(); }

 private:
  zcwin32::testing::ScratchDir scratch_{"series"};
};
class ReadLinesTest : public FileTest {};
class ReadSeriesFileTest : public FileTest {};

TEST_F(ReadLinesTest, AcceptsLineFeedCrLfAndAnOpenLastLine) {
  struct Case {
    const char* bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\n\r\nb\r", {"a", "", "b"}},
      {"", {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string path = WriteFile("lines" + std::to_string(n++) + ".csv", c.bytes);
    std::optional<std::vector<std::string>> got = ReadLines(path);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, c.lines) << c.bytes;
    std::remove(path.c_str());
  }
}

TEST_F(ReadLinesTest, LongLinesCrossTheBuffer) {
  std::string longLine(10000, 'x');
  std::string path = WriteFile("long.csv", longLine + "\r\n" + longLine);
  std::optional<std::vector<std::string>> got = ReadLines(path);
  ASSERT_TRUE(got.has_value());
  ASSERT_EQ(got->size(), 2u);
  EXPECT_EQ((*got)[0], longLine);
  EXPECT_EQ((*got)[1], longLine);
  std::remove(path.c_str());
}

TEST_F(ReadLinesTest, MissingFileAndDirectoryGiveNothing) {
  EXPECT_FALSE(ReadLines(TempPath("does_not_exist.csv")).has_value());
  EXPECT_FALSE(ReadLines(Folder()).has_value());
}

std::string RowsText(const SeriesTable& t) {
  std::string out;
  for (const SeriesRow& r : t.rows) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%g,%g,%g)", r.point.x, r.point.y, r.point.z);
    out += buf + ("[" + r.description + "] ");
  }
  return out;
}

TEST_F(ReadSeriesFileTest, ReadsAsTheLinesDoAcrossBlocks) {
  // Enough rows to cross several read blocks, with CRLF ends and a last
  // line without an end.
  std::string bytes = "X;Y;Z;Opis\r\n";
  for (int i = 0; i < 20000; ++i) {
    bytes += std::to_string(i) + ",5;" + std::to_string(i % 7) + ";0;" +
             (i % 3 ? "" : "p" + std::to_string(i)) + (i + 1 < 20000 ? "\r\n" : "");
  }
  std::string path = WriteFile("blocks.csv", bytes);
  std::optional<SeriesTable> streamed = ReadSeriesFile(path, ";", ",");
  std::optional<std::vector<std::string>> lines = ReadLines(path);
  ASSERT_TRUE(streamed.has_value());
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(RowsText(*streamed), RowsText(ParseSeriesLines(*lines, ";", ",")));
  ASSERT_EQ(streamed->rows.size(), 20000u);
  EXPECT_EQ(streamed->rows[19998].point, ZcGePoint3d(19998.5, 19998 % 7, 0));
  EXPECT_EQ(streamed->rows[19998].description, "p19998");
  EXPECT_EQ(streamed->rows[19997].description, "");
  std::remove(path.c_str());
  EXPECT_FALSE(ReadSeriesFile(TempPath("does_not_exist.csv"), ";", ",").has_value());
}

TEST_F(ReadSeriesFileTest, BlankLinesAtTheStartDoNotInflateTheRowList) {
  // The row list is sized from the first lines' length; blank lines there
  // must not make it ask for a row per byte of the rest of the file.
  std::string bytes = "X;Y;Z\n" + std::string(5000, '\n');
  for (int i = 0; i < 20000; ++i)
    bytes += std::to_string(i) + ";1;2;opis punktu " + std::to_string(i) + "\n";
  std::string path = WriteFile("blank_start.csv", bytes);
  std::optional<SeriesTable> table = ReadSeriesFile(path, ";", ",");
  std::remove(path.c_str());
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->rows.size(), 20000u);
  EXPECT_EQ(table->rows[19999].description, "opis punktu 19999");
  EXPECT_LE(table->rows.capacity(), bytes.size() / 5);
}

}  // namespace
