#include "app/cadhost/dxf_scan.h"

#include <gtest/gtest.h>

namespace cadhost {
namespace {

TEST(DxfScan, ReadsVersionAndCodePage) {
  struct Case {
    std::string text;
    std::string version;
    DxfCodePage page;
  };
  const Case cases[] = {
      {"  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DWGCODEPAGE\n  3\nANSI_1250\n"
       "  0\nENDSEC\n  0\nEOF\n",
       "AC1015", DxfCodePage::kWindows1250},
      {"0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1027\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n",
       "AC1027", DxfCodePage::kUtf8},
      {"\xEF\xBB\xBF  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n", "",
       DxfCodePage::kWindows1252},
  };
  for (const Case& c : cases) {
    DxfFacts facts;
    std::string error;
    ASSERT_TRUE(ScanDxf(c.text, "a.dxf", &facts, &error)) << error;
    EXPECT_EQ(facts.version, c.version);
    EXPECT_EQ(facts.code_page, c.page);
  }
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
      {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n", "a.dxf:6: file ends inside a section"},
      {"  0\nSECTION\n  0\nENDSEC\n", "a.dxf:4: file ends without the end of file group (0 EOF)"},
      {"  0\nLINE\n", "a.dxf:1: 'LINE' outside any section"},
      {"  0\nSECTION\n  0\nSECTION\n", "a.dxf:3: section opened inside a section"},
      {"  0\nSECTION\n  0\nENDSEC\n  0\nEOF\n  0\nLINE\n",
       "a.dxf:7: data after the end of file group (0 EOF)"},
      {"999\ncomment\n", "a.dxf:2: not a DXF drawing (no section)"},
  };
  for (const Case& c : cases) {
    DxfFacts facts;
    std::string error;
    EXPECT_FALSE(ScanDxf(c.text, "a.dxf", &facts, &error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace cadhost
