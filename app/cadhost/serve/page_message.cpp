#include "app/cadhost/serve/page_message.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "app/cadhost/serve/json_text.h"

namespace cadhost::serve {
namespace {

// Coordinates beyond this are no point a person clicked.
constexpr double kMaxCoordinate = 1e15;
// Screen pixels of a dialog event.
constexpr double kMaxPixel = 100000.0;

// Two spaces in a row give an empty word between them, and an empty text gives one empty word. So
// "1  2" counts as three words and fails a check for two.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t space = text.find(' ', start);
    if (space == std::string_view::npos) space = text.size();
    words.push_back(text.substr(start, space - start));
    start = space + 1;
  }
  return words;
}

bool ParseNumber(std::string_view word, double limit, double* value) {
  if (word.empty()) return false;
  auto result = std::from_chars(word.data(), word.data() + word.size(), *value);
  // The whole word must be used up: "0x10" parses as 0 and stops at the x. from_chars also accepts
  // "nan" and "inf", which the range tests turn away.
  return result.ec == std::errc() && result.ptr == word.data() + word.size() &&
         std::isfinite(*value) && std::fabs(*value) <= limit;
}

// True for printable UTF-8 text: well-formed sequences, no control characters.
bool PrintableText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    unsigned cp = 0;
    std::size_t n = Utf8SequenceLength(text.substr(i), &cp);
    // Tab and line breaks fall below 0x20; 0x7F to 0x9F are DEL and the second block of control
    // codes.
    if (n == 0 || cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
    i += n;
  }
  return true;
}

// Key names as the dialog's `key` action takes them: modifiers, then a
// named key or one letter or digit.
bool KeyName(std::string_view name) {
  while (name.starts_with("SHIFT+") || name.starts_with("CTRL+"))
    name.remove_prefix(name.find('+') + 1);
  static constexpr std::string_view kNames[] = {
      "ENTER", "ESC", "TAB",   "UP",   "DOWN", "LEFT",   "RIGHT", "DELETE", "BACK",
      "HOME",  "END", "SPACE", "PGUP", "PGDN", "INSERT", "F2",    "F4"};
  for (std::string_view known : kNames) {
    if (name == known) return true;
  }
  return name.size() == 1 && (std::isupper(static_cast<unsigned char>(name[0])) ||
                              std::isdigit(static_cast<unsigned char>(name[0])));
}

}  // namespace

bool ParsePageMessage(std::string_view text, PageMessage* message, std::string* error) {
  if (text.size() > kMaxPageMessage) {
    *error = "message of " + std::to_string(text.size()) + " bytes refused: the limit is " +
             std::to_string(kMaxPageMessage);
    return false;
  }
  std::size_t space = text.find(' ');
  std::string_view verb = text.substr(0, space);
  std::string_view rest = space == std::string_view::npos ? "" : text.substr(space + 1);
  std::vector<std::string_view> args = Words(rest);
  if (rest.empty()) args.clear();
  PageMessage m;
  auto fail = [&](const std::string& why) {
    *error = "malformed message refused: " + why;
    return false;
  };
  if (verb == "line" || verb == "type") {
    if (!PrintableText(rest))
      return fail(std::string(verb) + " text with control characters or invalid UTF-8");
    if (verb == "type" && rest.empty()) return fail("type needs a text");
    m.kind = verb == "line" ? PageMessage::Kind::kLine : PageMessage::Kind::kType;
    m.text = std::string(rest);
  } else if (verb == "point" || verb == "window") {
    std::size_t n = verb == "point" ? 2 : 4;
    if (args.size() != n)
      return fail(std::string(verb) + " takes " + std::to_string(n) + " numbers");
    double* targets[] = {&m.x1, &m.y1, &m.x2, &m.y2};
    for (std::size_t i = 0; i < n; ++i) {
      if (!ParseNumber(args[i], kMaxCoordinate, targets[i]))
        return fail("'" + std::string(args[i]) + "' is no coordinate");
    }
    m.kind = verb == "point" ? PageMessage::Kind::kPoint : PageMessage::Kind::kWindow;
  } else if (verb == "mouse") {
    if (args.size() != 3) return fail("mouse takes an event and two pixel numbers");
    if (args[0] != "down" && args[0] != "up" && args[0] != "dblclick" && args[0] != "move")
      return fail("'" + std::string(args[0]) + "' is no mouse event");
    if (!ParseNumber(args[1], kMaxPixel, &m.x1) || !ParseNumber(args[2], kMaxPixel, &m.y1))
      return fail("mouse needs pixel numbers");
    m.kind = PageMessage::Kind::kMouse;
    m.text = std::string(args[0]);
  } else if (verb == "wheel") {
    // The wheel over a dialog: two pixel numbers and the notches turned,
    // positive away from the user.
    if (args.size() != 3) return fail("wheel takes two pixel numbers and the notches");
    if (!ParseNumber(args[0], kMaxPixel, &m.x1) || !ParseNumber(args[1], kMaxPixel, &m.y1))
      return fail("wheel needs pixel numbers");
    if (!ParseNumber(args[2], 100, &m.x2) || m.x2 != static_cast<int>(m.x2) || m.x2 == 0)
      return fail("wheel needs a whole, non-zero number of notches up to 100");
    m.kind = PageMessage::Kind::kMouse;
    m.text = "wheel";
  } else if (verb == "key") {
    if (args.size() != 1 || !KeyName(args[0])) return fail("'" + std::string(rest) + "' is no key");
    m.kind = PageMessage::Kind::kKey;
    m.text = std::string(args[0]);
  } else if (verb == "list") {
    if (rest.empty() || !PrintableText(rest))
      return fail("list needs a folder without control characters or invalid UTF-8");
    m.kind = PageMessage::Kind::kList;
    m.text = std::string(rest);
  } else if (verb == "close") {
    if (!rest.empty()) return fail("close takes nothing");
    m.kind = PageMessage::Kind::kClose;
  } else {
    return fail("unknown verb '" + std::string(verb.substr(0, 40)) + "'");
  }
  *message = std::move(m);
  return true;
}

}  // namespace cadhost::serve
