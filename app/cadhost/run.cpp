#include "app/cadhost/run.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>

#include "app/cadhost/atomic_file.h"
#include "app/cadhost/dxf/dxf.h"
#include "app/cadhost/serve/serve_session.h"
#include "app/cadhost/session_input.h"
#include "app/cadhost/svg_writer.h"
#include "platform/host/zcad.h"
#include "platform/win32/input_file.h"
#include "platform/win32/path.h"
#include "platform/win32/registry.h"
#include "platform/win32/unicode.h"

namespace cadhost {
namespace {

namespace fs = std::filesystem;

// A report of cadhost's own on standard error. The transcript on standard
// output ends its line first and is flushed, so that where both streams
// meet (a terminal, 2>&1) the report stands on a line of its own instead of
// running on from "*Cancel*" or a message.
void Report(const std::string& what) {
  zchost::WriteTranscript("\n");
  std::fflush(stdout);
  std::fprintf(stderr, "cadhost: %s\n", what.c_str());
}

std::string CommandName(const std::string& line) {
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  std::size_t end = line.find_first_of(" \t", start);
  return line.substr(start, end == std::string::npos ? end : end - start);
}

// On a terminal cadhost shows the "Command: " prompt itself before reading a
// line, where the typed text then stands; the host's own echo of that line
// would only repeat it, so the transcript drops exactly that one echo (with
// or without the line feed before it). The Enter that ended a typed line
// already started a new line, so the line break the host's next text begins
// with is dropped too.
class TerminalTranscript {
 public:
  // `at_line_start`: whether what was printed before ended its line.
  TerminalTranscript(SessionInput& input, bool at_line_start)
      : input_(input), at_line_start_(at_line_start) {
    input_.SetLineRead([this] { at_line_start_ = true; });
    zchost::SetTranscriptSink([this](std::string_view text) { Write(text); });
  }
  ~TerminalTranscript() {
    zchost::SetTranscriptSink({});
    input_.SetLineRead({});
  }
  void Prompt() {
    std::fputs(at_line_start_ ? "Command: " : "\nCommand: ", stdout);
    std::fflush(stdout);
  }
  void ExpectEcho(const std::string& line) { expected_echo_ = "Command: " + line; }

 private:
  void Write(std::string_view text) {
    std::string_view echo = text.starts_with('\n') ? text.substr(1) : text;
    if (!expected_echo_.empty() && echo == expected_echo_) {
      expected_echo_.clear();
      return;
    }
    expected_echo_.clear();
    if (at_line_start_ && text.starts_with('\n')) text.remove_prefix(1);
    if (text.empty()) return;
    at_line_start_ = text.ends_with('\n');
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }

  SessionInput& input_;
  std::string expected_echo_;
  bool at_line_start_ = false;
};

// Loads the registry file the options name, or the default one beside the
// program when it exists.
bool LoadRegistry(const Options& options, const std::string& program_dir) {
  std::string path = options.registry;
  if (path.empty()) {
    std::string fallback = program_dir + "/cadhost.reg";
    if (!fs::exists(fallback)) return true;
    path = fallback;
  }
  std::string error;
  if (!zcwin32::LoadRegistryFile(path, &error)) {
    Report(error);
    return false;
  }
  return true;
}

std::string Trim(std::string text) {
  std::size_t start = text.find_first_not_of(" \n");
  std::size_t end = text.find_last_not_of(" \n");
  return start == std::string::npos ? "" : text.substr(start, end - start + 1);
}

// Loads the modules in order through the host's dynamic linker. The host
// explains a failure on its command line; that explanation goes to standard
// error with the module's name, and what a module prints while it loads
// (its banner) goes on to the transcript; *ends_line, true on entry when
// the transcript stands at the start of a line, tells whether that ended
// its line.
bool LoadModules(const Options& options, const std::string& program_dir, bool* ends_line) {
  std::vector<std::string> modules = options.modules;
  if (modules.empty()) modules.push_back(program_dir + "/rirudir.zrx");
  ZcRxDynamicLinker* linker = zcrxDynamicLinker;
  for (const std::string& module : modules) {
    std::error_code ec;
    fs::path path = fs::absolute(module, ec);
    if (ec || !fs::is_regular_file(path)) {
      Report(module + ": no such module");
      linker->unloadAll();
      return false;
    }
    std::string printed;
    zchost::SetTranscriptSink([&printed](std::string_view text) { printed += text; });
    bool loaded = linker->loadModule(path.string(), false);
    zchost::SetTranscriptSink({});
    if (!loaded) {
      Report(module + ": the module could not be loaded: " + Trim(printed));
      linker->unloadAll();
      return false;
    }
    // The transcript starts at the start of a line: a banner's leading line
    // feed would leave an empty first line.
    if (*ends_line && printed.starts_with('\n')) printed.erase(0, 1);
    zchost::WriteTranscript(printed);
    if (!printed.empty()) *ends_line = printed.ends_with('\n');
  }
  return true;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void ReportTime(const Options& options, const std::string& step, double ms) {
  if (options.timing) std::fprintf(stderr, "cadhost: timing: %s %.3f ms\n", step.c_str(), ms);
}

// Where a drawing that could not be saved to `target` is kept instead: a
// new file beside it, else in the temporary folder; "" when neither takes
// it.
std::string SaveRecovery(ZcDbDatabase& db, const std::string& target) {
  namespace fs = std::filesystem;
  const fs::path path(zcwin32::NativePath(target));
  const std::string name = path.stem().string() + ".recovered-" + std::to_string(::getpid()) +
                           path.extension().string();
  std::error_code ec;
  for (const fs::path& folder : {path.parent_path(), fs::temp_directory_path(ec)}) {
    const std::string recovery = (folder.empty() ? fs::path(name) : folder / name).string();
    std::string error, warning;
    if (!fs::exists(recovery, ec) && WriteDxf(db, recovery, &error, &warning)) return recovery;
  }
  return std::string();
}

// Saves --out and --svg; false when one failed, *problem then saying what
// (and where the drawing was kept instead) for a page to show.
bool Save(const Options& options, std::string* problem) {
  bool ok = true;
  std::string error, warning;
  ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
  auto failed = [&](const std::string& what) {
    Report(what);
    *problem += (problem->empty() ? "" : " ") + what;
    ok = false;
  };
  if (!options.out.empty()) {
    auto start = std::chrono::steady_clock::now();
    if (!WriteDxf(*db, options.out, &error, &warning)) {
      const std::string kept = SaveRecovery(*db, options.out);
      failed(error + (kept.empty() ? "; the drawing could not be kept anywhere else"
                                   : "; the drawing is kept in " + kept));
    } else if (!warning.empty()) {
      Report(warning);
    }
    ReportTime(options, "saving the DXF drawing", MillisecondsSince(start));
  }
  if (!options.svg.empty()) {
    auto start = std::chrono::steady_clock::now();
    if (!WriteSvg(*db, options.svg, &error)) failed(error);
    ReportTime(options, "saving the SVG picture", MillisecondsSince(start));
  }
  return ok;
}

// The files the run will save, checked before any work that a save at the
// end would lose: each can be written, the two are not one file, and the
// temporary files of a save cut short are named (and kept: they may be all
// that is left of a drawing).
bool CheckOutputs(const Options& options) {
  if (!options.out.empty() && !options.svg.empty() &&
      AtomicFile::SameDestination(options.out, options.svg)) {
    Report("--out and --svg name the same file (" + options.svg + "); give each its own");
    return false;
  }
  for (const std::string* path : {&options.out, &options.svg}) {
    if (path->empty()) continue;
    std::string error;
    if (!AtomicFile::CheckDestination(*path, &error)) {
      Report("cannot save " + error);
      return false;
    }
    for (const std::string& left : AtomicFile::Leftovers(*path)) {
      std::error_code ec;
      const auto bytes = std::filesystem::file_size(left, ec);
      Report(left + " is left from a save of " + *path + " that was cut short" +
             (ec ? std::string() : " (" + std::to_string(bytes) + " bytes)") +
             "; it is kept: remove it once it is not needed");
    }
  }
  return true;
}

}  // namespace

int Run(const Options& options, const std::string& program_dir, std::istream& standard_input,
        bool terminal) {
  zcwin32::SetAnsiCodePage(options.code_page);
  if (!CheckOutputs(options)) return kExitUsage;
  if (!LoadRegistry(options, program_dir)) return kExitFailed;
  zchost::NewDrawing();
  if (!options.in.empty()) {
    std::string error, warning;
    auto start = std::chrono::steady_clock::now();
    if (!zcwin32::CheckInputFile(options.in, zcwin32::kDrawingFileLimit, &error)) {
      Report(options.in + ": cannot read the drawing: " + error);
      return kExitFailed;
    }
    if (!ReadDxf(options.in, &error, &warning)) {
      Report(error);
      return kExitFailed;
    }
    if (!warning.empty()) Report(warning);
    ReportTime(options, "opening the DXF drawing", MillisecondsSince(start));
  }

  std::ifstream script;
  std::istream* in = &standard_input;
  bool interactive = terminal && !options.serve;
  std::string script_name = "standard input";
  if (!options.script.empty() && options.script != "-") {
    std::string error;
    if (!zcwin32::CheckInputFile(options.script, zcwin32::kScriptFileLimit, &error)) {
      Report(options.script + ": cannot read the script: " + error);
      return kExitFailed;
    }
    script_name = options.script;
    script.open(options.script);
    if (!script) {
      Report(options.script + ": cannot read the script: " + std::strerror(errno));
      return kExitFailed;
    }
    in = &script;
    interactive = false;
  }
  SessionInput input(*in, interactive);
  zchost::InputSource* source = &input;
  std::unique_ptr<serve::ServeSession> served;
  if (options.serve) {
    std::string error;
    served = serve::ServeSession::Start(options.port, std::chrono::seconds(options.grace), &error);
    if (!served) {
      Report(error);
      return kExitFailed;
    }
    std::printf("cadhost: the session is served at %s\n", served->Address().c_str());
    std::fflush(stdout);
    source = served.get();
  }
  zchost::SetInputSource(source);
  // A script stops at an answer that fails, not only at a failed command.
  zchost::SetStopOnFailedAnswer(!interactive && !served);
  bool at_line_start = true;
  if (!LoadModules(options, program_dir, &at_line_start)) {
    zchost::SetInputSource(nullptr);
    return kExitFailed;
  }
  std::unique_ptr<TerminalTranscript> terminal_transcript;
  if (interactive) terminal_transcript = std::make_unique<TerminalTranscript>(input, at_line_start);

  // A script stops at the first command that fails: what follows was
  // written for a session in which it succeeded, and the answers meant for
  // a command that ended early must not be typed as commands. On a
  // terminal the person sees the failure and the session goes on.
  bool ended_in_prompt = false, left_open = false, script_failed = false;
  std::string line;
  while (true) {
    if (terminal_transcript) terminal_transcript->Prompt();
    zchost::ResetInputExhausted();
    if (!zchost::ReadInputLine(line)) break;
    std::string name = CommandName(line);
    const int command_line = input.LineNumber();
    const std::string where = script_name + ":" + std::to_string(command_line);
    if (terminal_transcript) terminal_transcript->ExpectEcho(line);
    auto start = std::chrono::steady_clock::now();
    // A failure is named at the line read last (the answer that failed, or
    // the one after which the command gave up) and, when that is a later
    // line, with the line of its command.
    auto command = [&] {
      return "command " + name +
             (input.LineNumber() != command_line ? " (line " + std::to_string(command_line) + ")"
                                                 : std::string());
    };
    std::string failure;
    try {
      zchost::CommandResult result = zchost::ExecuteCommandLine(line);
      if (result == zchost::CommandResult::kUnknown) {
        failure = "\"" + name + "\" is no command, so the script stops here";
      } else if (!zchost::StoppedInputReason().empty()) {
        failure = zchost::StoppedInputReason() + " in " + command() + ", so the script stops here";
      } else if (result == zchost::CommandResult::kFailed) {
        failure = command() + " failed, so the script stops here: " + zchost::CommandFailure();
      }
    } catch (const std::bad_alloc&) {
      // Out of memory nothing can be trusted to go on, not even a terminal
      // session: the run stops and fails.
      Report(where + ": command " + name + " ran out of memory");
      zchost::ForceCloseAll();
      script_failed = true;
      break;
    } catch (const std::exception& e) {
      failure = command() + " ended with an error, so the script stops here: " + e.what();
      if (interactive) Report("command " + name + " ended with an error: " + e.what());
    } catch (...) {
      failure = command() + " ended with an unknown error, so the script stops here";
      if (interactive) Report("command " + name + " ended with an unknown error");
    }
    if (!name.empty()) ReportTime(options, name, MillisecondsSince(start));
    if (!zchost::CheckOpenObjects(true).empty()) {
      left_open = true;
      Report("command " + name + " left objects open");
      zchost::ForceCloseAll();
    }
    // A served session ends when its page closes, whatever waits.
    if (zchost::InputExhausted() && zchost::StoppedInputReason().empty() && !served) {
      ended_in_prompt = true;
      Report(std::string(interactive ? "the session" : "the script") + " ended while command " +
             name + " was waiting for input; it was answered with Escape");
      break;
    }
    // A person at a terminal or on the served page goes on after a failure.
    if (!failure.empty() && !interactive && !served) {
      script_failed = true;
      Report(script_name + ":" + std::to_string(input.LineNumber()) + ": " + failure);
      break;
    }
  }
  // The transcript ends with a line break, as a terminal session does; on a
  // terminal it also says why the session is over.
  if (terminal_transcript) {
    zchost::WriteTranscript("\nsession ended\n");
  } else {
    zchost::WriteTranscript("\n");
  }

  std::string save_problem;
  bool saved = Save(options, &save_problem);
  if (served) served->Finish(save_problem);
  zcrxDynamicLinker->unloadAll();
  zchost::SetInputSource(nullptr);
  terminal_transcript.reset();

  int open_keys = zcwin32::OpenKeyCount();
  if (open_keys > 0) Report(std::to_string(open_keys) + " registry keys were left open");
  if (!saved || ended_in_prompt || script_failed) return kExitFailed;
  if (options.strict && (left_open || open_keys > 0)) {
    Report("failed (--strict): objects were left open");
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace cadhost
