/*
 * Runs programs as child processes for the tests and hands back what they printed and how they
 * ended. RunCadhost and RunPython build an argument list and pass it to RunProgram, which owns the
 * fork, the time limit and the reading of the output files. Scratch files live below one root
 * folder per test program, made on first use and removed at exit. DumpDrawing builds on RunPython
 * to turn a DXF file into text a test can compare, and DumpEntities cuts that text down.
 */
#include "tests/cadhost_harness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace cadhost_test {
namespace fs = std::filesystem;

namespace {

// Which package brings a missing outside program, for the failure message.
std::string MissingToolHint(const std::string& tool) {
  // The first match wins, and a name with none of the three words gets no hint. RunPython passes
  // the bare word ezdxf, which is a Python package and not a program path.
  const char* package = tool.find("rsvg-convert") != std::string::npos ? "librsvg2-bin"
                        : tool.find("ezdxf") != std::string::npos      ? "python3-ezdxf"
                        : tool.find("python3") != std::string::npos    ? "python3"
                                                                       : nullptr;
  if (package == nullptr) return "";
  return std::string(" (Debian package ") + package + "; bash scripts/install-deps.sh installs it)";
}

// The scratch root of this test program, removed when the program ends.
class ScratchRoot {
 public:
  ScratchRoot() {
    std::string pattern = (fs::temp_directory_path() / "cadhost-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot make a scratch folder";
    }
    root_ = pattern;
  }
  ~ScratchRoot() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

const fs::path& Root() {
  // A function-local static is built on the first call and destroyed at normal exit, so a test
  // program that never needs scratch space creates no folder.
  static ScratchRoot root;
  return root.root();
}

}  // namespace

std::string BinDir() {
  return RIRUDIR_BIN_DIR;
}
std::string TestBinDir() {
  return fs::path(RIRUDIR_BIN_DIR).parent_path() / "tests";
}
std::string CadhostPath() {
  return BinDir() + "/cadhost";
}

std::string ScratchDir() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name()
                                     : std::string("global");
  // Parameterised tests have slashes in their names, which would act as folder separators:
  // Suite/A.Run/0 becomes the single folder Suite_A.Run_0.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  fs::path dir = Root() / name;
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  return dir.string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool FileExists(const std::string& path) {
  return fs::exists(path);
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

RunResult RunProgram(const std::vector<std::string>& argv, const std::string& input,
                     int timeout_seconds) {
  RunResult result;
  static int counter = 0;
  fs::path io = Root() / ("run-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
  fs::create_directories(io);
  std::string in_path = io / "stdin", out_path = io / "stdout", err_path = io / "stderr";
  WriteFile(in_path, input);

  // The outside programs are the distribution's, at their usual places; a
  // machine without one fails the test with what to install, not with an
  // exit code 127 to puzzle over.
  if (access(argv[0].c_str(), X_OK) != 0) {
    ADD_FAILURE() << argv[0] << " is missing" << MissingToolHint(argv[0]);
    result.err = argv[0] + " is missing";
    return result;
  }
  std::vector<char*> args;
  // The pointers stay valid because argv outlives the call. execv needs the null pointer that ends
  // the list.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    int in = open(in_path.c_str(), O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child leaves through _exit, not exit, so no static destructor runs in it; ~ScratchRoot
    // would otherwise delete the parent's scratch folder. Code 126 marks a failed open, 127 a
    // failed execv.
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(args[0], args.data());
    _exit(127);
  }
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return result;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  int status = 0;
  while (true) {
    // WNOHANG returns 0 while the child still runs. Asking before looking at the clock means that
    // a child that has just ended counts as finished even when the deadline has passed.
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // This blocking wait reaps the killed child, so no zombie stays behind and it no longer
      // writes to the output files.
      waitpid(pid, &status, 0);
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!result.timed_out && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.out = ReadFile(out_path);
  result.err = ReadFile(err_path);
  // A run killed at the time limit was signalled too, so it is left out here. A crash by signal 11
  // adds "[killed by signal 11]" and leaves exit_code at -1.
  if (WIFSIGNALED(status) && !result.timed_out) {
    result.err += "\n[killed by signal " + std::to_string(WTERMSIG(status)) + "]";
  }
  std::error_code ec;
  fs::remove_all(io, ec);
  return result;
}

RunResult RunCadhost(const std::vector<std::string>& args, const std::string& script,
                     int timeout_seconds) {
  std::vector<std::string> argv = {CadhostPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, script, timeout_seconds);
}

RunResult RunPython(const std::string& code, const std::vector<std::string>& args,
                    int timeout_seconds) {
  if (code.find("import") != std::string::npos && code.find("ezdxf") != std::string::npos) {
    // The probe runs once per test program and its answer is kept, while the failure below is
    // added on each call that needs ezdxf. It uses RunProgram directly, so it does not come back
    // here.
    static const bool have_ezdxf =
        RunProgram({"/usr/bin/python3", "-c", "import ezdxf"}, "", 60).exit_code == 0;
    if (!have_ezdxf) {
      ADD_FAILURE() << "the distribution's Python has no ezdxf" << MissingToolHint("ezdxf");
      return RunResult{};
    }
  }
  std::vector<std::string> argv = {"/usr/bin/python3", "-c", code};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, "", timeout_seconds);
}

std::string Describe(const RunResult& result) {
  std::ostringstream text;
  text << "exit code " << result.exit_code << (result.timed_out ? " (timed out)" : "")
       << "\n--- stdout ---\n"
       << result.out << "\n--- stderr ---\n"
       << result.err << "\n";
  return text.str();
}

namespace {

// n() rounds to six digits and prints -0 as 0, so 1234567.8 gives 1.23457e+06; p() gives flat
// points a z of 0. A missing colour prints as 256, which means ByLayer. The audit line must come
// before the root line, because DumpEntities cuts at "root=".
const char* const kDumpDrawing = R"py(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def n(v):
    v = float("%.6g" % v)
    return "0" if v == 0 else "%.6g" % v
def p(v):
    return "(%s,%s,%s)" % (n(v[0]), n(v[1]), n(v[2] if len(v) > 2 else 0))
for e in doc.modelspace():
    kind = e.dxftype()
    head = "%s layer=%s color=%d ltype=%s" % (kind, e.dxf.layer, e.dxf.get("color", 256),
                                            e.dxf.get("linetype", ""))
    if kind == "LINE":
        print(head, p(e.dxf.start), p(e.dxf.end))
    elif kind == "POLYLINE":
        print(head, " ".join(p(v.dxf.location) for v in e.vertices))
    elif kind == "LEADER":
        print(head, " ".join(p(v) for v in e.vertices))
    elif kind == "MTEXT":
        print(head, p(e.dxf.insert), "h=" + n(e.dxf.char_height),
              "att=%d" % e.dxf.attachment_point, repr(e.text))
    else:
        print(head)
print("audit=%d" % len(doc.audit().errors))
print("root=" + ",".join(doc.rootdict.keys()))
if "RIRUDIR_GRAFON" in doc.rootdict:
    charts = doc.rootdict["RIRUDIR_GRAFON"]
    print("records=%d" % len(charts))
    for name, record in charts.items():
        linked = sum(1 for e in doc.modelspace()
                     if e.reactors and record.dxf.handle in e.reactors.get())
        print("linked=%d of %d" % (linked, len(doc.modelspace())))
        print("values=" + repr([(t.code, t.value) for t in record.tags]))
)py";

}  // namespace

std::string DumpDrawing(const std::string& dxf) {
  const RunResult dump = RunPython(kDumpDrawing, {dxf});
  EXPECT_EQ(dump.exit_code, 0) << Describe(dump);
  return dump.out;
}

std::string DumpEntities(const std::string& dump) {
  // Entity lines, then "audit=0", then "root=..." come back as everything up to the end of the
  // audit line. Without the mark, find gives npos and the whole dump is returned.
  return dump.substr(0, dump.find("root="));
}

}  // namespace cadhost_test
