// The script line parser: the input's lines typed at the command line of a
// fresh drawing, as cadhost types a script's lines (commands, their answers,
// points, selections, system variables), with no module loaded.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host/input.h"
#include "platform/host/session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    zchost::SetTranscriptSink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  zchost::ScriptInput input;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    input.Add(std::string(text.substr(start, end - start)));
    start = end + 1;
  }
  zchost::NewDrawing();
  zchost::SetInputSource(&input);
  std::string line;
  while (zchost::ReadInputLine(line)) {
    zchost::ExecuteCommandLine(line);
    zchost::ForceCloseAll();
  }
  zchost::SetInputSource(nullptr);
  zchost::ResetInputExhausted();
  return 0;
}
