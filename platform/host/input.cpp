/*
 * Supplies answer lines from a replaceable source and sends the transcript to a sink, or to stdout
 * when none is set. The state is global to the process, and g_lineOpen links successive writes so
 * that output after an echoed answer starts on a new line.
 */
#include "platform/host/input.h"

#include <cstdio>

namespace zchost {
namespace {

InputSource* g_source = nullptr;
bool g_exhausted = false;
TranscriptSink g_sink;
bool g_lineOpen = false;  // an echoed answer ends the transcript's last line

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
  if (g_source != nullptr && g_source->NextLine(line)) return true;
  g_exhausted = true;
  return false;
}

bool InputExhausted() {
  return g_exhausted;
}
void ResetInputExhausted() {
  g_exhausted = false;
}

void SetTranscriptSink(TranscriptSink sink) {
  g_sink = std::move(sink);
}

void WriteTranscript(std::string_view text) {
  if (text.empty()) return;
  if (g_lineOpen && text.front() != '\n') Emit("\n");
  g_lineOpen = false;
  Emit(text);
}

void EchoAnswer(std::string_view answer) {
  if (g_source != nullptr && g_source->IsInteractive()) return;
  WriteEchoedLine(answer);
}

void WriteEchoedLine(std::string_view text) {
  WriteTranscript(text);
  // Set after WriteTranscript, which clears the flag.
  g_lineOpen = g_source == nullptr || !g_source->IsInteractive();
}

}  // namespace zchost
