// The input source cadhost gives the host: the lines of a script or of the
// terminal, with comment lines (starting with ';') left out wherever they
// appear — between commands, between answers and between dialog actions.
// A line QUIT (any case) ends the input there, as the end of the file does.
#ifndef RIRUDIR_APP_CADHOST_SESSION_INPUT_H_
#define RIRUDIR_APP_CADHOST_SESSION_INPUT_H_

#include <functional>
#include <istream>

#include "platform/host/input.h"

namespace cadhost {

class SessionInput : public zchost::InputSource {
 public:
  SessionInput(std::istream& in, bool interactive) : in_(in, interactive) {}
  bool NextLine(std::string& line) override;
  bool IsInteractive() const override { return in_.IsInteractive(); }
  // Called after each line handed out (the terminal transcript uses it).
  void SetLineRead(std::function<void()> line_read) { line_read_ = std::move(line_read); }
  // The number of the last line handed out (1 for the first line of the
  // script, comment lines counted), 0 before the first.
  int LineNumber() const { return line_number_; }

 private:
  zchost::StreamInput in_;
  std::function<void()> line_read_;
  int line_number_ = 0;
  bool quit_ = false;
};

// True for a comment line: ';' as its first character after blanks.
bool IsCommentLine(const std::string& line);
// True for the line that ends a session: QUIT in any case, blanks around.
bool IsQuitLine(const std::string& line);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_SESSION_INPUT_H_
