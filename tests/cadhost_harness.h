// Running cadhost and other programs from end-to-end tests.
//
// Every run has a time limit: a program that is still running when it
// expires is killed and the result says so, so a test that would hang fails
// instead. Standard input, output and error go through files in a scratch
// folder, so there is no pipe to deadlock on.
#ifndef RIRUDIR_TESTS_CADHOST_HARNESS_H_
#define RIRUDIR_TESTS_CADHOST_HARNESS_H_

#include <string>
#include <vector>

namespace cadhost_test {

struct RunResult {
  int exit_code = -1;  // the exit status; -1 when killed by a signal or the time limit
  bool timed_out = false;
  std::string out;  // standard output
  std::string err;  // standard error
};

// The build's bin/ folder (cadhost, rirudir.zrx, cadhost.reg) and the folder
// of the test executables (the test module testkinds.zrx is there).
std::string BinDir();
std::string TestBinDir();
std::string CadhostPath();

// The scratch folder of the running test, removed at the end of the test
// program. Each call empties it, so a test asks once and keeps the path.
std::string ScratchDir();

// Runs `argv` (argv[0] is the program's path) with `input` on standard input.
RunResult RunProgram(const std::vector<std::string>& argv, const std::string& input,
                     int timeout_seconds = 60);

// Runs cadhost with `args`, the script text on standard input.
RunResult RunCadhost(const std::vector<std::string>& args, const std::string& script,
                     int timeout_seconds = 60);

// Runs /usr/bin/python3 -c `code` with `args` as sys.argv[1:].
RunResult RunPython(const std::string& code, const std::vector<std::string>& args = {},
                    int timeout_seconds = 60);

// The drawing `dxf` as read by ezdxf: its entities one line each in
// drawing order (kind, layer, colour, linetype, geometry with six
// significant digits, texts with their contents), then "audit=N" with the
// audit's error count, the root dictionary's names ("root=...") and the
// chart records' groups. An ezdxf failure fails the calling test.
std::string DumpDrawing(const std::string& dxf);
// The entity lines and the audit line of such a dump, without the rest.
std::string DumpEntities(const std::string& dump);

// The whole content of a file ("" when it cannot be read) and whether it exists.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);

// Prints everything of a run, for failure messages.
std::string Describe(const RunResult& result);

}  // namespace cadhost_test

#endif  // RIRUDIR_TESTS_CADHOST_HARNESS_H_
