// The formatting codes of multiline text contents, read into lines of
// uniformly styled runs for drawing.
//
// Understood: "\P" and a line feed as line breaks; "{...}" groups that restore the formatting at
// "}"; "\H<h>;" absolute and "\H<f>x;" relative height; "\A<0|1|2>;"
// alignment of runs within a line (bottom, centre, top); "\S<up>^<down>;",
// "\S<up>/<down>;" and "\S<up>#<down>;" stacked text; "\\", "\{", "\}"
// literals; "\~" a non-breaking space; "%%d", "%%p", "%%c" the degree, plus
// or minus and diameter signs. Other codes with a value ("\f...;", "\C1;",
// "\Q15;", "\T2;", "\W0.8;", "\p...;") are skipped up to their ';', toggles
// ("\L", "\O", "\K"...) are skipped.
#ifndef RIRUDIR_PLATFORM_HOST_MTEXT_FORMAT_H_
#define RIRUDIR_PLATFORM_HOST_MTEXT_FORMAT_H_

#include <string>
#include <string_view>
#include <vector>

namespace zchost {

enum class RunPlace { kNormal, kUp, kDown };  // up and down: the parts of a stack

struct MTextRun {
  std::string text;     // UTF-8, no formatting codes
  double height = 1.0;  // in units of the entity's text height
  int align = 0;        // 0 bottom, 1 centre, 2 top (from "\A")
  RunPlace place = RunPlace::kNormal;
  bool operator==(const MTextRun&) const = default;
};

struct MTextLine {
  std::vector<MTextRun> runs;
};

// Reads `contents` whose plain height is `height` (so that "\H5;" becomes a
// factor). Always returns at least one line. A group that is not closed
// ends with the text.
std::vector<MTextLine> ParseMText(std::string_view contents, double height);

// The number of characters (code points) of a UTF-8 text.
std::size_t CharacterCount(std::string_view utf8);

// The width of `line` when each character of a run advances `advance`
// times the run's height: the lower part of a stack stands under the upper
// one and adds only what it is wider by.
double LineWidth(const MTextLine& line, double advance);

// True when `contents` holds no formatting code ("\", "{", "}", "%%"), so
// that its lines are its plain characters.
bool IsPlainMText(std::string_view contents);

}  // namespace zchost

#endif  // RIRUDIR_PLATFORM_HOST_MTEXT_FORMAT_H_
