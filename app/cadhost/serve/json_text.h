// Writing the JSON messages the browser host sends to its page.
#ifndef RIRUDIR_APP_CADHOST_SERVE_JSON_TEXT_H_
#define RIRUDIR_APP_CADHOST_SERVE_JSON_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

namespace cadhost::serve {

// `text` as a JSON string literal, quotes included. Control characters are
// escaped; bytes that are no valid UTF-8 become U+FFFD, so that the page's
// parser never refuses a message because of a drawing's text.
std::string JsonString(std::string_view text);

// The length of the well-formed UTF-8 sequence that `text` starts with (1 to
// 4 bytes; no overlong forms, surrogates or code points past U+10FFFF), 0
// when it starts with none. Stores its code point in *code_point if given.
std::size_t Utf8SequenceLength(std::string_view text, unsigned* code_point = nullptr);

// A JSON array of strings.
std::string JsonStrings(const std::vector<std::string>& texts);

// A finite number in the shortest form that reads back the same; 0 for
// anything not finite.
std::string JsonNumber(double value);

}  // namespace cadhost::serve

#endif  // RIRUDIR_APP_CADHOST_SERVE_JSON_TEXT_H_
