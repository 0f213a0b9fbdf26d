/*
 * Reads multiline text with inline codes into lines of styled runs, and measures such lines.
 * Reader makes one pass with pos_ as its cursor: Read handles breaks, groups and percent signs and
 * passes each backslash to Escape, which may change style_, start a line or add text. A style
 * change affects what is added after it, because Add stamps the current style on the run it writes
 * to. LineWidth later works from these runs alone.
 */
#include "platform/host/mtext_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zchost {
namespace {

// Stacked text is drawn at this fraction of the surrounding height.
constexpr double kStackScale = 0.7;

// The formatting in force at the cursor; a group saves a whole copy of it and gets it back at its
// end.
struct Style {
  double height = 1.0;
  int align = 0;
};

class Reader {
 public:
  // The first line exists before anything is read, so lines_.back() is valid from the start and
  // empty contents still give one line.
  Reader(std::string_view text, double height) : text_(text), base_height_(height) {
    lines_.emplace_back();
  }

  std::vector<MTextLine> Read() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '\\') {
        Escape();
      } else if (c == '{') {
        ++pos_;
        stack_.push_back(style_);
      } else if (c == '\n') {
        // The host takes a line feed as a line break too.
        ++pos_;
        lines_.emplace_back();
      } else if (c == '\r') {
        // Dropping the carriage return makes "\r\n" a single line break.
        ++pos_;
      } else if (c == '}') {
        ++pos_;
        // A '}' without an open group is dropped and leaves the style as it is.
        if (!stack_.empty()) {
          style_ = stack_.back();
          stack_.pop_back();
        }
      } else if (c == '%' && pos_ + 2 < text_.size() && text_[pos_ + 1] == '%' &&
                 Special(text_[pos_ + 2]) != nullptr) {
        Add(Special(text_[pos_ + 2]));
        pos_ += 3;
      } else {
        Add(std::string_view(&text_[pos_], 1));
        ++pos_;
      }
    }
    // Moves the lines out of the reader, so Read can be used once per Reader.
    return std::move(lines_);
  }

 private:
  // Gives the UTF-8 bytes of the sign for either letter case, or null for another letter; Read
  // then takes the percent signs as ordinary text.
  static const char* Special(char c) {
    switch (std::tolower(static_cast<unsigned char>(c))) {
      case 'd':
        return "\xC2\xB0";
      case 'p':
        return "\xC2\xB1";
      case 'c':
        return "\xE2\x8C\x80";
      default:
        return nullptr;
    }
  }

  void Add(std::string_view text, RunPlace place = RunPlace::kNormal, double scale = 1.0) {
    auto& runs = lines_.back().runs;
    double height = style_.height * scale;
    // Text joins the last run while height, alignment and place all match, so characters added one
    // by one end up in one run.
    if (runs.empty() || runs.back().height != height || runs.back().align != style_.align ||
        runs.back().place != place) {
      runs.push_back({std::string(), height, style_.align, place});
    }
    runs.back().text += text;
  }

  // The value of a code, up to ';' (or the end of the text).
  std::string_view Value() {
    // The cursor ends behind the ';', or at the end of the text when there is none; an
    // unterminated code therefore swallows the rest.
    std::size_t end = text_.find(';', pos_);
    std::string_view value = text_.substr(pos_, end == std::string_view::npos ? end : end - pos_);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    return value;
  }

  void Escape() {
    if (pos_ + 1 >= text_.size()) {
      Add("\\");
      ++pos_;
      return;
    }
    char code = text_[pos_ + 1];
    // Moves past the backslash and the letter before the switch, because Value reads from the
    // cursor.
    pos_ += 2;
    switch (code) {
      case 'P':
        lines_.emplace_back();
        break;
      case '\\':
      case '{':
      case '}':
        Add(std::string_view(&code, 1));
        break;
      case '~':
        Add("\xC2\xA0");
        break;
      case 'H':
        Height(Value());
        break;
      case 'A': {
        std::string_view value = Value();
        if (value == "0" || value == "1" || value == "2") style_.align = value[0] - '0';
        break;
      }
      case 'S':
        Stack(Value());
        break;
      case 'f':
      case 'F':
      case 'C':
      case 'c':
      case 'Q':
      case 'T':
      case 'W':
      case 'p':
        Value();
        break;
      case 'L':
      case 'l':
      case 'O':
      case 'o':
      case 'K':
      case 'k':
        break;
      default:
        // Not a code: the backslash stands for itself.
        Add("\\");
        // Steps back onto the character after the backslash so that Read handles it as usual:
        // "\Xq" yields the text "\Xq".
        pos_ -= 1;
        break;
    }
  }

  // An absolute height is divided by the plain height, so "\H5;" with a plain height of 2.5 gives
  // 2. A relative one multiplies the current factor, so 0.5x inside 0.5x gives 0.25. A value that
  // does not parse as a whole or is out of range leaves the style alone.
  void Height(std::string_view value) {
    bool relative = !value.empty() && (value.back() == 'x' || value.back() == 'X');
    if (relative) value.remove_suffix(1);
    double number = 0.0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Written as !(number > 0.0) so that a NaN is refused along with zero and negative numbers.
    if (ec != std::errc() || end != value.data() + value.size() || !(number > 0.0) ||
        number > 1e6) {
      return;
    }
    if (relative) {
      style_.height *= number;
    } else if (base_height_ > 0.0) {
      style_.height = number / base_height_;
    }
  }

  void Stack(std::string_view value) {
    // Without a separator the whole value becomes the upper part; an empty part adds no run, so
    // "2^" gives just a raised 2.
    std::size_t split = value.find_first_of("^/#");
    std::string_view up = value.substr(0, split);
    std::string_view down = split == std::string_view::npos ? "" : value.substr(split + 1);
    if (!up.empty()) Add(up, RunPlace::kUp, kStackScale);
    if (!down.empty()) Add(down, RunPlace::kDown, kStackScale);
  }

  std::string_view text_;
  double base_height_;
  std::size_t pos_ = 0;
  Style style_;
  std::vector<Style> stack_;
  std::vector<MTextLine> lines_;
};

}  // namespace

std::vector<MTextLine> ParseMText(std::string_view contents, double height) {
  return Reader(contents, height).Read();
}

std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8) {
    // Bytes of the form 10xxxxxx continue a character, so counting the others counts code points.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

double LineWidth(const MTextLine& line, double advance) {
  double width = 0.0;
  for (std::size_t k = 0; k < line.runs.size(); ++k) {
    const MTextRun& run = line.runs[k];
    double w = static_cast<double>(CharacterCount(run.text)) * advance * run.height;
    // With advance 1, "1" over "234" at height 0.7 adds 0.7 for the upper part and 2.1 - 0.7 = 1.4
    // for the lower, 2.1 in all. A lower part without an upper one directly before it counts in
    // full.
    if (run.place == RunPlace::kDown && k > 0 && line.runs[k - 1].place == RunPlace::kUp) {
      const MTextRun& up = line.runs[k - 1];
      w = std::max(0.0, w - static_cast<double>(CharacterCount(up.text)) * advance * up.height);
    }
    width += w;
  }
  return width;
}

bool IsPlainMText(std::string_view contents) {
  // One pass: every new text is tested, most of them a few characters long.
  const std::size_t n = contents.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = contents[i];
    if (c == '\\' || c == '{' || c == '}') return false;
    if (c == '%' && i + 1 < n && contents[i + 1] == '%') return false;
  }
  return true;
}

}  // namespace zchost
