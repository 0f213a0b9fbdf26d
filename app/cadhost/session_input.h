// The input source cadhost gives the host: the lines of a script or of the
// terminal, with comment lines (starting with ';') left out wherever they
// appear — between commands, between answers and between dialog actions.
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

 private:
  zchost::StreamInput in_;
  std::function<void()> line_read_;
};

// True for a comment line: ';' as its first character after blanks.
bool IsCommentLine(const std::string& line);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_SESSION_INPUT_H_
