// Text values between the host (UTF-8) and DXF files.
//
// A drawing saved as DXF 2000 is read in the code page its header names. We
// write "ANSI_1250", the Central European code page that holds the Polish
// letters, so names and texts in it read back as they are in every reader;
// a character outside it becomes a "\U+XXXX" escape (UTF-16 code units, so
// characters beyond the basic plane become a surrogate pair).
#ifndef RIRUDIR_APP_CADHOST_DXF_DXF_TEXT_H_
#define RIRUDIR_APP_CADHOST_DXF_DXF_TEXT_H_

#include <string>
#include <string_view>

namespace cadhost {

// The code page name EncodeDxfText writes for ($DWGCODEPAGE).
inline constexpr char kDxfCodePageName[] = "ANSI_1250";

// UTF-8 to code page 1250 with "\U+XXXX" escapes for what it lacks. Bytes
// that are not valid UTF-8 are taken as code page 1252 characters, so
// nothing is silently dropped.
std::string EncodeDxfText(std::string_view utf8);

// The code page of a DXF file's text values: how bytes of 0x80 and above
// are read (files of version 2007 and later are UTF-8).
enum class DxfCodePage { kUtf8, kWindows1250, kWindows1252 };

// The code page named by a $DWGCODEPAGE value ("ANSI_1250"...); unknown
// names read as 1252.
DxfCodePage CodePageFromName(std::string_view name);

// A DXF text value to UTF-8: "\U+XXXX" escapes (and surrogate pairs) become
// their characters, the caret forms of control characters ("^J", "^?") and
// of the caret ("^ ") theirs, and bytes of 0x80 and above are read in `page`
// (invalid UTF-8 as U+FFFD). Other escapes are left as they are.
std::string DecodeDxfText(std::string_view text, DxfCodePage page);

// `s` with ASCII letters in upper case (symbol table names compare so).
std::string UpperAscii(std::string s);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_DXF_TEXT_H_
