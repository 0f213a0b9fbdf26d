// The one input source and the one transcript of a host session.
//
// Everything a user types reaches the host as lines: command names, answers
// to prompts (points, Enter as an empty line, "ESC" for cancel), and, while a
// dialog is open, dialog actions. The editor (prompts) and the window layer
// (modal dialogs) both pull from the same source, so a script drives a whole
// session in order. Everything the host shows on its command line goes to the
// transcript.
#ifndef RIRUDIR_PLATFORM_HOST_INPUT_H_
#define RIRUDIR_PLATFORM_HOST_INPUT_H_

#include <cstddef>
#include <deque>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace zchost {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Stores the next line (without its line break) and returns true; returns
  // false when the input has ended.
  virtual bool NextLine(std::string& line) = 0;
  // True when the source is an interactive terminal, so prompts are shown.
  virtual bool IsInteractive() const { return false; }
};

// Lines given up front: tests and scripts held in memory.
class ScriptInput : public InputSource {
 public:
  ScriptInput() = default;
  explicit ScriptInput(std::vector<std::string> lines);
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  bool NextLine(std::string& line) override;
  // Lines not yet read.
  std::size_t Remaining() const { return lines_.size(); }

 private:
  std::deque<std::string> lines_;
};

// What the next line read answers. Whoever asks names it just before
// reading, so that a source that shows controls of its own for an answer (the
// browser host: a pick on the drawing, a message box, the colour palette)
// shows the right ones; a script ignores it. A read resets it to kCommand.
struct InputRequest {
  enum class Kind {
    kCommand,     // a command line
    kText,        // a typed answer: a number, a text, a keyword
    kPoint,       // a point
    kEntity,      // one entity, picked by a point
    kSelection,   // a selection set: points, windows, ended by Enter
    kColor,       // the colour dialog: an index
    kDialog,      // a dialog action of the active modal dialog
    kMessageBox,  // one of `choices`
    kFileDialog,  // a path, taken in `folder` when relative
  };
  Kind kind = Kind::kCommand;
  std::string title;                 // message box caption, file dialog title
  std::string text;                  // message box text, prompt, current colour index
  std::vector<std::string> choices;  // message box answers in button order, the default one
                                     // marked by a trailing '*' ("OK*")
  std::string folder;                // file dialog: the initial folder
  std::string pattern;               // file dialog: the first filter's pattern ("*.csv")
  bool save = false;                 // file dialog: a save dialog
};
void SetInputRequest(InputRequest request);
void SetInputRequest(InputRequest::Kind kind, std::string text = {});
const InputRequest& CurrentInputRequest();

// Lines read from a stream (a script file or standard input).
class StreamInput : public InputSource {
 public:
  StreamInput(std::istream& in, bool interactive) : in_(in), interactive_(interactive) {}
  bool NextLine(std::string& line) override;
  bool IsInteractive() const override { return interactive_; }

 private:
  std::istream& in_;
  bool interactive_;
};

// The session's current input source. With none set, every request for input
// sees the end of input. The caller keeps ownership.
void SetInputSource(InputSource* source);
InputSource* CurrentInputSource();

// Reads the next line from the current source. Returns false at the end of
// input; from then on InputExhausted() is true, so a host can tell that a
// prompt or dialog was answered with Escape because the script ran out.
bool ReadInputLine(std::string& line);
// True when `line` holds a NUL or another control byte (below 0x20 but the
// tab, or 0x7F). Typed input never does: such a line is refused where it is
// read, never cut at the byte as a C string would be.
bool HasControlByte(std::string_view line);
bool InputExhausted();
// Also clears the reason the input was stopped for.
void ResetInputExhausted();

// An answer that failed where it was given (a dialog action that could not
// be done). With stopping on, as a host program sets it for a script, the
// input ends there (what waits is answered with Escape, as at the end of
// the script) and the running command fails with `reason`; off (a person
// at a terminal or a page, a test), the failure has been shown and the
// input goes on.
void SetStopOnFailedAnswer(bool stop);
void FailAnswer(const std::string& reason);
// Why the input was stopped, or "" while it was not.
const std::string& StoppedInputReason();

// The transcript: what the command line shows. By default it goes to
// standard output; a test installs a sink to record it. A leading "\n"
// starts a new line: where the transcript already stands at the start of a
// line it is dropped, so that texts which all begin with a line feed leave
// no empty lines between them. Everything else is written unchanged.
using TranscriptSink = std::function<void(std::string_view)>;
void SetTranscriptSink(TranscriptSink sink);  // an empty sink restores stdout
void WriteTranscript(std::string_view text);
// The prompt as the command line shows it: blanks after its leading line
// feeds are dropped, and the answer that follows is set off by ": " (or a
// blank after a prompt that ends in ':' or '?'). A prompt of line feeds
// only is shown as them.
std::string PromptText(std::string_view prompt);
// Writes PromptText(prompt) to the transcript.
void WritePrompt(std::string_view prompt);
// Shows the answer just read after its prompt, as a command line shows what
// was typed. A non-interactive source's answer is written to the
// transcript and the line is ended before the next output (unless that
// output starts a line itself); an interactive terminal already shows it,
// and the person's Enter has started a new line.
void EchoAnswer(std::string_view answer);
// Shows an answer nobody typed (one a command was given with its name, as
// a module runs UCS or ZOOM): written after its prompt on a terminal too.
void EchoGivenAnswer(std::string_view answer);
// Writes `text` (the echo of a typed command line) like an echoed answer:
// for a non-interactive source the line is ended before the next output.
void WriteEchoedLine(std::string_view text);

}  // namespace zchost

#endif  // RIRUDIR_PLATFORM_HOST_INPUT_H_
