#include "app/cadhost/dxf/dxf_scan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace cadhost {
namespace {

struct Scanned {
  std::vector<std::string> records;  // "SECTION/TYPE:codes"
  std::vector<std::string> warnings;
  std::string error;
};

Scanned Scan(const std::string& text) {
  DxfScanner scanner(text, "a.dxf");
  Scanned result;
  DxfRecord record;
  std::string section;
  while (scanner.Next(&record, &section)) {
    std::string line = section + "/" + std::string(record.type()) + ":";
    for (std::size_t i = 1; i < record.size(); ++i)
      line += " " + std::to_string(record.code(i)) + "=" + std::string(record.value(i));
    result.records.push_back(line);
  }
  result.warnings = scanner.warnings();
  result.error = scanner.error();
  return result;
}

TEST(DxfScan, RefusesWhatIsNotDxf) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "a.dxf:1: the file is empty, not a DXF drawing"},
      {"hello world\n", "a.dxf:1: not a DXF drawing (no group code on the first line)"},
      {"AutoCAD Binary DXF\r\n\x1a",
       "a.dxf:1: binary DXF is not supported; save the drawing as ASCII DXF"},
      {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  x\n1\n", "a.dxf:7: group code expected, got 'x'"},
      {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n", "a.dxf:7: file ends after group code 10"},
      {"999\ncomment\n", "a.dxf:2: not a DXF drawing (no section)"},
  };
  for (const Case& c : cases) {
    Scanned s = Scan(c.text);
    EXPECT_EQ(s.error, c.error);
    EXPECT_TRUE(s.records.empty()) << c.error;
  }
}

// Slips a tolerant reader can step over are stepped over with a warning,
// and the records around them are read.
TEST(DxfScan, StepsOverStructuralSlipsWithAWarning) {
  struct Case {
    std::string text;
    std::vector<std::string> records;
    std::vector<std::string> warnings;
  };
  const std::string line = "  0\nLINE\n 10\n1\n";
  const Case cases[] = {
      {"  0\nSECTION\n  2\nENTITIES\n" + line + "  0\nENDSEC\n  0\nENDSEC\n  0\nEOF\n",
       {"ENTITIES/LINE: 10=1"},
       {"line 11: ENDSEC without a section stepped over"}},
      {"  0\nSECTION\n  2\nTABLES\n  0\nSECTION\n  2\nENTITIES\n" + line +
           "  0\nENDSEC\n  0\nEOF\n",
       {"ENTITIES/LINE: 10=1"},
       {"line 5: a section opened inside the TABLES section; that one ends here"}},
      {"  0\nSECTION\n  2\nENTITIES\n" + line,
       {"ENTITIES/LINE: 10=1"},
       {"line 8: the file ends inside the ENTITIES section",
        "line 8: the file ends without the end of file group (0 EOF)"}},
      {"  0\nSECTION\n  2\nENTITIES\n" + line + "  0\nENDSEC\n  0\nEOF\n  0\nLINE\n",
       {"ENTITIES/LINE: 10=1"},
       {"line 13: data after the end of file group (0 EOF) left out"}},
      {line + "  0\nSECTION\n  2\nENTITIES\n" + line + "  0\nENDSEC\n  0\nEOF\n",
       {"ENTITIES/LINE: 10=1"},
       {"line 1: 'LINE' outside any section left out"}},
      // A text keeps its spaces; a record's type does not.
      {"  0\nSECTION\n  2\nENTITIES\n  0\nTEXT \n  1\n ab \n  0\nENDSEC\n  0\nEOF\n",
       {"ENTITIES/TEXT: 1= ab "},
       {}},
      // Comments anywhere, a byte-order mark, CR LF line ends.
      {"\xEF\xBB\xBF  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  "
       "1\r\nAC1015\r\n999\r\nx\r\n"
       "  9\r\n$EXTMIN\r\n 10\r\n0\r\n 20\r\n1\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n",
       {"HEADER/$ACADVER: 1=AC1015", "HEADER/$EXTMIN: 10=0 20=1"},
       {}},
  };
  for (const Case& c : cases) {
    Scanned s = Scan(c.text);
    EXPECT_EQ(s.error, "");
    EXPECT_EQ(s.records, c.records);
    EXPECT_EQ(s.warnings, c.warnings);
  }
}

// Line ends of any system, and the extra carriage returns a copy between
// systems leaves: a value never keeps one at its end, but keeps its spaces
// and a carriage return inside it.
TEST(DxfScan, CarriageReturnsAtALineEndAreTheLineEnd) {
  for (const char* end : {"\n", "\r\n", "\r\r\r\n"}) {
    std::string text;
    for (const char* line : {"  0", "SECTION", "  2", "ENTITIES", "  0", "TEXT", "  1", "dane \r, ",
                             "  0", "ENDSEC", "  0", "EOF"})
      text += std::string(line) + end;
    Scanned scanned = Scan(text);
    EXPECT_EQ(scanned.error, "") << end;
    EXPECT_EQ(scanned.records, std::vector<std::string>{"ENTITIES/TEXT: 1=dane \r, "})
        << "line end of " << std::string(end).size() << " characters";
  }
}

TEST(DxfScan, ReadsAFileInBlocksAcrossTheirEnds) {
  std::string text = "  0\nSECTION\n  2\nENTITIES\n";
  for (int i = 0; i < 400000; ++i) text += "  0\nPOINT\n 10\n" + std::to_string(i) + "\n";
  text += "  0\nENDSEC\n  0\nEOF\n";
  std::string path = ::testing::TempDir() + "/dxf_scan_blocks.dxf";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  file = std::fopen(path.c_str(), "rb");
  DxfScanner scanner(file, path);
  DxfRecord record;
  std::string section;
  int count = 0;
  bool in_order = true;
  while (scanner.Next(&record, &section)) {
    in_order = in_order && record.value(1) == std::to_string(count);
    ++count;
  }
  std::fclose(file);
  std::remove(path.c_str());
  EXPECT_EQ(scanner.error(), "");
  EXPECT_EQ(count, 400000);
  EXPECT_TRUE(in_order);
}

// Numbers must fit the group they are in; nothing is converted that does
// not.
TEST(DxfScan, NumbersThatDoNotFitTheirGroupAreRefused) {
  struct Case {
    int code;
    const char* value;
    bool fits;
    long long integer;
  };
  const Case integers[] = {
      {62, "1", true, 1},
      {62, "+7", true, 7},
      {62, "256.0", true, 256},
      {62, "1e10", false, 0},
      {62, "nan", false, 0},
      {62, "70000", false, 0},
      {62, "-32768", true, -32768},
      {62, "0.5", false, 0},
      {62, "", false, 0},
      {90, "70000", true, 70000},
      {90, "4294967296", false, 0},
      {420, "16711680", true, 16711680},
      {1071, "-2147483648", true, -2147483648LL},
      {160, "1e10", true, 10000000000LL},
      {70, "9223372036854775808", false, 0},
  };
  for (const Case& c : integers) {
    long long n = 0;
    EXPECT_EQ(ParseDxfInteger(c.code, c.value, &n), c.fits) << c.code << " " << c.value;
    if (c.fits) {
      EXPECT_EQ(n, c.integer) << c.value;
    }
  }
  double real = 0.0;
  for (const char* bad : {"nan", "inf", "-inf", "1e999", "x", "", "1.5.2"})
    EXPECT_FALSE(ParseDxfReal(bad, &real)) << bad;
  ASSERT_TRUE(ParseDxfReal("+1.5e3", &real));
  EXPECT_EQ(real, 1500.0);
  EXPECT_EQ(ValueKindOf(62), DxfValueKind::kInteger);
  EXPECT_EQ(ValueKindOf(10), DxfValueKind::kReal);
  EXPECT_EQ(ValueKindOf(8), DxfValueKind::kText);
  EXPECT_EQ(ValueKindOf(1071), DxfValueKind::kInteger);
}

// Every record as "SECTION/TYPE@line: code=value@line ..." with '!' after a
// number that does not fit its group, the warnings and the error of
// reading `text` in chunks of `chunk` bytes; the records are kept as read
// and written out once the scan is over.
Scanned ScanInChunks(const std::string& text, std::size_t chunk) {
  DxfScanner scanner(text, "a.dxf", chunk);
  std::vector<std::pair<std::string, DxfRecord>> kept;
  DxfRecord record;
  std::string section;
  while (scanner.Next(&record, &section)) kept.emplace_back(section, record);
  Scanned result;
  for (const auto& [in, r] : kept) {
    std::string line = in + "/" + std::string(r.type()) + "@" + std::to_string(r.line(0)) + ":";
    for (std::size_t i = 1; i < r.size(); ++i) {
      line += " " + std::to_string(r.code(i)) + "=" + std::string(r.value(i)) + "@" +
              std::to_string(r.line(i)) + (r.Fits(i) ? "" : "!");
    }
    result.records.push_back(line);
  }
  result.warnings = scanner.warnings();
  result.error = scanner.error();
  return result;
}

// A file read in chunks of any size (split on other threads, and cut
// wherever the reader cuts them: between records, between groups, or
// between a group code and its value) gives the records, lines, numbers,
// warnings and error of reading it whole.
TEST(DxfScan, ChunksOfAnySizeGiveWhatTheWholeFileGives) {
  std::string entities;
  for (int i = 0; i < 30; ++i) {
    entities += "  0\nLINE\n  5\n" + std::to_string(100 + i) + "\n  8\n0\n 10\n" +
                std::to_string(i) + ".5\n 20\n1e400\n 62\n" + (i % 2 ? "7" : "70000") + "\n";
  }
  // A text "0" before a group code, a comment inside a record, a long
  // record, a header variable after a comment.
  entities += "  0\nTEXT\n  1\n0\n 10\n1\n  0\nTEXT\n  1\n  0\n999\nnote\n 40\n2\n";
  entities += "  0\nLWPOLYLINE\n 90\n200\n";
  for (int i = 0; i < 200; ++i) entities += " 10\n" + std::to_string(i) + "\n 20\n0\n";
  const std::string head =
      "999\nmade by hand\n  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n999\nx\n"
      "  9\n$EXTMIN\n 10\n0\n 20\n1\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
  const std::string tail = "  0\nENDSEC\n  0\nEOF\n";
  std::string crlf;
  for (char c : head + entities + tail) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string texts[] = {
      head + entities + tail,
      "\xEF\xBB\xBF" + crlf,
      // No end of file group, and no line break after the last line.
      head + entities + "  0\nENDSEC",
      // A text "0" followed by a line that opens like a record type: the
      // scan stops there with an error.
      head + entities + "  1\n0\nLINE\n" + tail,
      head + entities + "  x\n1\n" + tail,
      head + entities + " 10\n",
      head + entities + tail + "  0\nLINE\n",
  };
  for (const std::string& text : texts) {
    Scanned whole = ScanInChunks(text, text.size() + 1);
    ASSERT_FALSE(whole.records.empty());
    for (std::size_t chunk : {1, 2, 3, 5, 8, 13, 40, 64, 100, 333, 1000}) {
      Scanned s = ScanInChunks(text, chunk);
      EXPECT_EQ(s.records, whole.records) << chunk;
      EXPECT_EQ(s.warnings, whole.warnings) << chunk;
      EXPECT_EQ(s.error, whole.error) << chunk;
    }
  }
  // What reading the first text whole gives.
  Scanned first = ScanInChunks(texts[0], texts[0].size() + 1);
  ASSERT_EQ(first.records.size(), 35u);
  EXPECT_EQ(first.records.front(), "HEADER/$ACADVER@7: 1=AC1015@9");
  EXPECT_EQ(first.records[3], "ENTITIES/LINE@37: 5=101@39 8=0@41 10=1.5@43 20=1e400@45! 62=7@47");
  EXPECT_TRUE(first.records[2].ends_with(" 62=70000@35!")) << first.records[2];
  EXPECT_EQ(first.records[33], "ENTITIES/TEXT@391: 1=  0@393 40=2@397");
  EXPECT_EQ(ScanInChunks(texts[3], 64).error, "a.dxf:1205: group code expected, got 'LINE'");
  EXPECT_EQ(ScanInChunks(texts[5], 64).error, "a.dxf:1203: file ends after group code 10");
}

}  // namespace
}  // namespace cadhost
