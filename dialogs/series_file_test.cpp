#include "dialogs/series_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/scratch_dir_testing.h"
#include "platform/window/resources.h"
#include "resources/embedded.h"

namespace {

// The tests that touch files keep them in a scratch folder of their own.
class FileTest : public ::testing::Test {
 protected:
  std::string TempPath(const std::string& name) const { return scratch_.Path(name); }
  std::string WriteFile(const std::string& name, const std::string& bytes) const {
    std::string path = TempPath(name);
    // Binary mode keeps the line ends exactly as given. The stream is a temporary that closes at
    // the end of this statement, so the bytes are in the file before the path is returned.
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
  // A final line feed starts no further line, an empty line in the middle is kept, and an empty
  // file gives no lines at all. The lone carriage return at the end of the fourth case is removed
  // like that of a CRLF.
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
    // %g keeps six significant digits, just enough for the largest x used here, 19999.5. The
    // description is added outside the buffer, so its length is not limited.
    std::snprintf(buf, sizeof buf, "(%g,%g,%g)", r.point.x, r.point.y, r.point.z);
    out += buf + ("[" + r.description + "] ");
  }
  return out;
}

TEST_F(ReadSeriesFileTest, ReadsAsTheLinesDoAcrossBlocks) {
  // Enough rows to cross several read blocks, with CRLF ends and a last
  // line without an end.
  std::string bytes = "X;Y;Z;Opis\r\n";
  // This makes roughly 300 KB: more than the 64 KB read buffer, so lines get split between reads,
  // but less than the 1 MiB from which ReadSeriesRows turns to threads.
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
  // 19998 is divisible by 3 and has a description; 19997 leaves 2 and has none.
  EXPECT_EQ(streamed->rows[19998].description, "p19998");
  EXPECT_EQ(streamed->rows[19997].description, "");
  std::remove(path.c_str());
  EXPECT_FALSE(ReadSeriesFile(TempPath("does_not_exist.csv"), ";", ",").has_value());
}

TEST_F(ReadSeriesFileTest, ReadingInBlocksOnSeveralCoresGivesTheRowsOfTheLines) {
  std::string many = "X;Y;Z;Opis\n";
  for (int i = 0; i < 3000; ++i)
    many += std::to_string(i) + ",25;-" + std::to_string(i % 11) + ";1e-3;" +
            (i % 4 ? "" : "opis " + std::to_string(i)) + (i % 5 ? "\n" : "\r\n");
  const std::string cases[] = {
      "X;Y;Z;Opis\r\n1;2;3;a\r\n\r\n4;5;6\r\n7;8\n9,5;1;2;opis dłuższy;x\n",
      "X;Y;Z;Opis\n1;2;3;a\n4;5;6;b",
      "X;Y;Z\r",
      "X;Y;Z\n",
      "\n1;2;3\n;;;\n4;;5;;6\r",
      "X;Y;Z\n1;2;" + std::string(5000, '7') + ";" + std::string(3000, 'd') + "\n8;9;10\n",
      many,
  };
  // Blocks are used only when the file holds at least two of them and the machine reports more
  // than one core; otherwise the plain pass runs. With size 1 each line is gathered byte by byte
  // until its line feed, and the 5000-digit field outgrows even 4096.
  const std::size_t blocks[] = {1, 2, 7, 64, 4096};
  int n = 0;
  for (const std::string& bytes : cases) {
    const std::string path = WriteFile("blocks" + std::to_string(n++) + ".csv", bytes);
    std::optional<std::vector<std::string>> lines = ReadLines(path);
    ASSERT_TRUE(lines.has_value());
    const SeriesTable expected = ParseSeriesLines(*lines, ";", ",");
    for (std::size_t block : blocks) {
      SCOPED_TRACE("case " + std::to_string(n) + ", blocks of " + std::to_string(block));
      SetSeriesReadBlockBytes(block);
      std::optional<SeriesTable> read = ReadSeriesFile(path, ";", ",");
      // Set back before the assertions: a failing ASSERT leaves the test at once, and later tests
      // would then run with the small block size.
      SetSeriesReadBlockBytes(0);
      ASSERT_TRUE(read.has_value());
      ASSERT_EQ(read->captions.GetSize(), expected.captions.GetSize());
      for (int i = 0; i < expected.captions.GetSize(); ++i)
        EXPECT_EQ(read->captions[i], expected.captions[i]);
      ASSERT_EQ(read->rows.size(), expected.rows.size());
      for (std::size_t i = 0; i < expected.rows.size(); ++i) {
        EXPECT_EQ(read->rows[i].point, expected.rows[i].point) << i;
        EXPECT_EQ(read->rows[i].description, expected.rows[i].description) << i;
      }
    }
  }
}

// Files from Windows programs: texts that are not UTF-8 are in the system
// code page (1250: "Gdańsk łódź"), a UTF-8 file may begin with a byte
// order mark; read whole or in blocks, both give the same UTF-8 texts.
TEST_F(ReadSeriesFileTest, TextsInTheCodePageAndAByteOrderMarkReadAsUtf8) {
  const std::string gdansk =
      "Gda\xC5\x84sk \xC5\x82\xC3\xB3"
      "d\xC5\xBA";  // UTF-8
  const std::string files[] = {
      "X;Y;Z;Miasto\n1;2;3;Gda\xF1sk \xB3\xF3"
      "d\x9F\n4;5;6;" +
          gdansk + "\n",  // 1250, then UTF-8
      "\xEF\xBB\xBFX;Y;Z;Miasto\n1;2;3;" + gdansk + "\n4;5;6;" + gdansk + "\n",
  };
  int n = 0;
  for (const std::string& bytes : files) {
    const std::string path = WriteFile("encoded" + std::to_string(n++) + ".csv", bytes);
    for (std::size_t block : {std::size_t{0}, std::size_t{8}}) {
      SCOPED_TRACE("file " + std::to_string(n) + ", blocks of " + std::to_string(block));
      SetSeriesReadBlockBytes(block);
      std::optional<SeriesTable> read = ReadSeriesFile(path, ";", ",");
      SetSeriesReadBlockBytes(0);
      ASSERT_TRUE(read.has_value());
      ASSERT_EQ(read->captions.GetSize(), 4);
      EXPECT_EQ(read->captions[0], "X");
      EXPECT_EQ(read->captions[3], "Miasto");
      ASSERT_EQ(read->rows.size(), 2u);
      EXPECT_EQ(read->rows[0].description, gdansk);
      EXPECT_EQ(read->rows[1].description, gdansk);
    }
  }
}

// A number beyond a double's range refuses its line, and the read says
// which line was the first and how many there were, read whole or in
// blocks; a file that cannot be read says why.
TEST_F(ReadSeriesFileTest, NumbersOutOfRangeAndUnreadableFilesAreNamed) {
  std::string err;
  const int resources = zcwin::RegisterResources(RirudirResourceScript(), RirudirResourceHeader(),
                                                 &err, "rirudir.rc");
  ASSERT_NE(resources, 0) << err;
  const std::string path =
      WriteFile("range.csv", "X;Y;Z\n1;2;3\n1e400;2;3\n4;5;6\n7;-1e999\n8;9;1e308\n");
  for (std::size_t block : {std::size_t{0}, std::size_t{6}}) {
    SCOPED_TRACE(block);
    SetSeriesReadBlockBytes(block);
    SeriesTableSink sink;
    SeriesReadReport report;
    EXPECT_TRUE(ReadSeriesRows(path, ";", ",", sink, false, &report));
    SetSeriesReadBlockBytes(0);
    EXPECT_EQ(sink.table.rows.size(), 3u);
    EXPECT_EQ(report.outOfRangeRows, 2u);
    EXPECT_EQ(report.firstOutOfRangeLine, 3u);
    EXPECT_EQ(OutOfRangeMessage(report),
              "\nLiczba poza zakresem w wierszu 3; pominięte wiersze: 2");
  }
  EXPECT_EQ(FileReadProblem(TempPath("none.csv")), "nie ma takiego pliku");
  EXPECT_EQ(FileReadProblem(Folder()), "to nie jest zwykły plik (folder, urządzenie)");
  SeriesTableSink sink;
  SeriesReadReport report;
  EXPECT_FALSE(ReadSeriesRows(TempPath("none.csv"), ";", ",", sink, false, &report));
  EXPECT_EQ(report.problem, "nie ma takiego pliku");
  zcwin::ReleaseResources(resources);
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
  // The file has about 543,000 bytes, so the limit is near 108,500 rows: ample for a list of 20000
  // that grows in steps, but far below one row per byte.
  EXPECT_LE(table->rows.capacity(), bytes.size() / 5);
}

}  // namespace

namespace {

// A folder of the test's own, removed with its contents at the end.
class WriteLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("rirudir_write_lines_" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the folder, to see that no temporary file is left.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
};

TEST_F(WriteLinesTest, EveryLineEndsInOneLineFeedAndReadsBack) {
  // The 9000 characters exceed the 4096-byte buffer of WriteLines, so the line reaches the file in
  // more than one write.
  const std::vector<std::string> lines = {"X;Y;Z;Opis", "1,5000;2,0000;0,0000;", "",
                                          std::string(9000, 'a'), "3,0000;4,2500;1,0000;Ą"};
  ASSERT_TRUE(WriteLines(lines, Path("a.csv")));
  std::string expected;
  for (const std::string& l : lines) expected += l + "\n";
  EXPECT_EQ(Bytes(Path("a.csv")), expected);
  EXPECT_EQ(ReadLines(Path("a.csv")), lines);
  EXPECT_EQ(Names(), std::vector<std::string>{"a.csv"});
  // No lines: an empty file.
  ASSERT_TRUE(WriteLines({}, Path("empty.csv")));
  EXPECT_EQ(Bytes(Path("empty.csv")), "");
}

TEST_F(WriteLinesTest, ReplacesAnExistingFileAndKeepsItWhenTheWriteFails) {
  std::ofstream(Path("dane.csv"), std::ios::binary) << "old\ncontent\n";
  ASSERT_TRUE(WriteLines({"new"}, Path("dane.csv")));
  EXPECT_EQ(Bytes(Path("dane.csv")), "new\n");
  // A temporary name already taken by a file of the user's is not touched.
  std::ofstream(Path("dane.csv.~0.tmp"), std::ios::binary) << "mine";
  ASSERT_TRUE(WriteLines({"newer"}, Path("dane.csv")));
  EXPECT_EQ(Bytes(Path("dane.csv")), "newer\n");
  EXPECT_EQ(Bytes(Path("dane.csv.~0.tmp")), "mine");
  std::filesystem::remove(Path("dane.csv.~0.tmp"));

  // A folder that cannot be written to: nothing is created, the existing
  // file keeps its content. (Root may write anywhere; then only the result
  // and the content are checked.)
  std::filesystem::permissions(
      dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool written = WriteLines({"lost"}, Path("dane.csv"));
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
  if (!written) {
    EXPECT_EQ(Bytes(Path("dane.csv")), "newer\n");
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"dane.csv"});
  // A folder that does not exist, and a target that is a folder.
  EXPECT_FALSE(WriteLines({"x"}, Path("brak/dane.csv")));
  std::filesystem::create_directories(dir_ / "folder.csv");
  EXPECT_FALSE(WriteLines({"x"}, Path("folder.csv")));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder.csv"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"dane.csv", "folder.csv"}));
}

}  // namespace
