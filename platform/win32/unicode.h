// Conversion of the texts found in files to this system's 8-bit text, which
// is UTF-8: wide (UTF-16) texts, and texts in the single-byte code page of
// the Windows system the files come from.
#ifndef RIRUDIR_PLATFORM_WIN32_UNICODE_H_
#define RIRUDIR_PLATFORM_WIN32_UNICODE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace zcwin32 {

// `bytes` holds UTF-16LE code units; returns the same text as UTF-8. A
// surrogate without its partner becomes '?'; an odd last byte is ignored.
std::string Utf16LeToUtf8(std::string_view bytes);

// UTF-8 text as UTF-16LE code units (bytes that are not UTF-8 as U+FFFD).
std::string Utf8ToUtf16Le(std::string_view utf8);

// Appends code point `cp` to `out` as UTF-8. A value beyond U+10FFFF or a
// lone surrogate is appended as U+FFFD, the replacement character.
void AppendUtf8(std::string& out, char32_t cp);

// The system's single-byte code page (Windows' "ANSI" code page): how a
// file's text that is not UTF-8 is read and a profile's names are written.
// 1250 (Central European, the Polish letters among them) unless set; 1250
// and 1252 are known, SetAnsiCodePage refuses others.
unsigned AnsiCodePage();
bool SetAnsiCodePage(unsigned page);

// Decodes the UTF-8 sequence at text[i]: its length with the code point in
// *cp, or 0 when the bytes there are not valid UTF-8 (overlong forms,
// surrogates and values beyond U+10FFFF are not).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t* cp);
bool IsUtf8(std::string_view text);

// The character of byte `b` in code page `page` (1250 or 1252; U+FFFD for
// a byte the page leaves undefined), and the byte of `cp` (0 when the page
// lacks it).
char32_t CodePageChar(unsigned page, unsigned char b);
unsigned char CodePageByte(unsigned page, char32_t cp);

// Text in code page `page` as UTF-8.
std::string CodePageToUtf8(std::string_view bytes, unsigned page);
// UTF-8 text in code page `page`; false when a character has no byte
// there (it is then written as '?'). Bytes that are not UTF-8 are kept.
bool Utf8ToCodePage(std::string_view utf8, unsigned page, std::string* out);

// A text read from a file, as UTF-8: kept when it is valid UTF-8, else
// read in the system code page; *utf8 says which.
std::string FileTextToUtf8(std::string_view bytes, bool* utf8 = nullptr);

}  // namespace zcwin32

#endif  // RIRUDIR_PLATFORM_WIN32_UNICODE_H_
