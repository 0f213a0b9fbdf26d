#include "platform/host/input.h"

#include <cstdio>

#include "platform/host/session.h"

namespace zchost {
namespace {

InputSource* g_source = nullptr;
bool g_exhausted = false;
bool g_stopOnFailedAnswer = false;
std::string g_stoppedFor;  // the failed answer that ended the input
TranscriptSink g_sink;
bool g_lineOpen = false;     // an echoed answer ends the transcript's last line
bool g_atLineStart = false;  // the transcript's last text ended its line
InputRequest g_request;

void Emit(std::string_view text) {
  if (g_sink) {
    g_sink(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

ScriptInput::ScriptInput(std::vector<std::string> lines) : lines_(lines.begin(), lines.end()) {}

bool ScriptInput::NextLine(std::string& line) {
  if (lines_.empty()) return false;
  line = std::move(lines_.front());
  lines_.pop_front();
  return true;
}

bool StreamInput::NextLine(std::string& line) {
  if (!std::getline(in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Only the pointer is kept, so the source must outlive its use or be replaced first.
void SetInputSource(InputSource* source) {
  g_source = source;
}
InputSource* CurrentInputSource() {
  return g_source;
}

bool HasControlByte(std::string_view line) {
  for (char c : line) {
    // Without the cast, bytes above 0x7F would be negative where char is signed and would count as
    // control bytes.
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && u != '\t') || u == 0x7F) return true;
  }
  return false;
}

bool ReadInputLine(std::string& line) {
  bool read = g_stoppedFor.empty() && g_source != nullptr && g_source->NextLine(line);
  g_request = InputRequest();
  if (read) return true;
  g_exhausted = true;
  return false;
}

void SetInputRequest(InputRequest request) {
  g_request = std::move(request);
}
void SetInputRequest(InputRequest::Kind kind, std::string text) {
  g_request = InputRequest();
  g_request.kind = kind;
  g_request.text = std::move(text);
}
const InputRequest& CurrentInputRequest() {
  return g_request;
}

bool InputExhausted() {
  return g_exhausted;
}
void ResetInputExhausted() {
  g_exhausted = false;
  g_stoppedFor.clear();
}

void SetStopOnFailedAnswer(bool stop) {
  g_stopOnFailedAnswer = stop;
}

void FailAnswer(const std::string& reason) {
  if (!g_stopOnFailedAnswer || !g_stoppedFor.empty()) return;
  g_stoppedFor = reason.empty() ? "the answer failed" : reason;
  FailCommand(g_stoppedFor);
}

const std::string& StoppedInputReason() {
  return g_stoppedFor;
}

void SetTranscriptSink(TranscriptSink sink) {
  g_sink = std::move(sink);
  // Nothing is known of where a new sink stands: its first line feed is kept.
  g_atLineStart = false;
  g_lineOpen = false;
}

void WriteTranscript(std::string_view text) {
  if (text.empty()) return;
  if (g_lineOpen && text.front() != '\n') {
    Emit("\n");
    g_atLineStart = true;
  }
  g_lineOpen = false;
  if (g_atLineStart && text.front() == '\n') text.remove_prefix(1);
  if (text.empty()) return;
  g_atLineStart = text.back() == '\n';
  Emit(text);
}

std::string PromptText(std::string_view prompt) {
  std::size_t feeds = prompt.find_first_not_of('\n');
  if (feeds == std::string_view::npos) return std::string(prompt);
  std::string text(prompt.substr(0, feeds));
  std::string_view rest = prompt.substr(feeds);
  std::size_t first = rest.find_first_not_of(' ');
  std::size_t last = rest.find_last_not_of(' ');
  if (first == std::string_view::npos) return text;
  rest = rest.substr(first, last - first + 1);
  text += rest;
  text += rest.back() == ':' || rest.back() == '?' ? " " : ": ";
  return text;
}

void WritePrompt(std::string_view prompt) {
  WriteTranscript(PromptText(prompt));
}

void EchoAnswer(std::string_view answer) {
  if (g_source != nullptr && g_source->IsInteractive()) {
    g_lineOpen = false;
    g_atLineStart = true;
    return;
  }
  WriteEchoedLine(answer);
}

void EchoGivenAnswer(std::string_view answer) {
  WriteTranscript(answer);
  g_lineOpen = true;
}

void WriteEchoedLine(std::string_view text) {
  WriteTranscript(text);
  // Set after WriteTranscript, which clears the flag.
  g_lineOpen = g_source == nullptr || !g_source->IsInteractive();
}

}  // namespace zchost
