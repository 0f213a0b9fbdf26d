// Conversion of the wide (UTF-16) texts found in files to this system's
// 8-bit code page, which is UTF-8.
#ifndef RIRUDIR_PLATFORM_WIN32_UNICODE_H_
#define RIRUDIR_PLATFORM_WIN32_UNICODE_H_

#include <string>
#include <string_view>

namespace zcwin32 {

// `bytes` holds UTF-16LE code units; returns the same text as UTF-8. A
// surrogate without its partner becomes '?'; an odd last byte is ignored.
std::string Utf16LeToUtf8(std::string_view bytes);

// Appends code point `cp` to `out` as UTF-8. A value beyond U+10FFFF or a
// lone surrogate is appended as U+FFFD, the replacement character.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace zcwin32

#endif  // RIRUDIR_PLATFORM_WIN32_UNICODE_H_
