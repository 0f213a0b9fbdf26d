// cadhost on a terminal: standard input is a pseudo terminal, so cadhost
// shows its prompts and a person's typed lines are not echoed back.
#include <gtest/gtest.h>

#include <string>

#include "tests/cadhost_harness.h"

namespace {

using cadhost_test::CadhostPath;
using cadhost_test::Describe;
using cadhost_test::RunPython;

// Runs argv[2:] with its standard input on a pseudo terminal (echo off),
// types argv[1] and then the end of input (Ctrl-D), and prints the
// program's standard output, its standard error after a marker line and
// its exit code.
const char* kOnTerminal = R"(
import os, sys, subprocess, termios
master, slave = os.openpty()
attrs = termios.tcgetattr(slave)
attrs[3] &= ~termios.ECHO
termios.tcsetattr(slave, termios.TCSANOW, attrs)
proc = subprocess.Popen(sys.argv[2:], stdin=slave, stdout=subprocess.PIPE,
                        stderr=subprocess.PIPE)
os.close(slave)
os.write(master, sys.argv[1].encode() + b"\x04")
try:
    out, err = proc.communicate(timeout=50)
except subprocess.TimeoutExpired:
    proc.kill()
    out, err = proc.communicate()
sys.stdout.write(out.decode() + "\n--- stderr ---\n" + err.decode())
print("exit=%d" % proc.returncode)
)";

TEST(TerminalTest, PromptsNameTheDialogAndTheEndOfInputEndsTheSession) {
  // A chart, whose drawing runs UCS and ZOOM, then the marking dialog with
  // a command typed into it, and the input ends while the dialog is open.
  const std::string typed = "-Grafon\n\n" RIRUDIR_SOURCE_DIR
                            "/examples/data/pomiar.csv\n\n\nNie\n0,0\nOznacz\nLINE\n";
  const auto run = RunPython(kOnTerminal, {typed, CadhostPath()}, 60);
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  const std::string& out = run.out;
  const std::size_t err = out.find("\n--- stderr ---\n");
  ASSERT_NE(err, std::string::npos) << out;
  const std::string transcript = out.substr(0, err), errors = out.substr(err);
  // The host commands the chart ran show their answers, never an empty one.
  EXPECT_NE(transcript.find("<World>: _O\nSpecify new origin point <0,0,0>: 18.750000,15.000000\n"),
            std::string::npos)
      << transcript;
  EXPECT_EQ(transcript.find(": \n"), std::string::npos) << transcript;
  // The prompt says a dialog is open and which; a command typed there is
  // told to close the dialog first.
  EXPECT_NE(transcript.find("Command: Dialog 8006 (Oznacz): "), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("not a dialog action: LINE (while a dialog is open, lines are dialog "
                            "actions: close the dialog first to type a command: click 2 (\"Zamknij\") or ESC)"),
            std::string::npos)
      << transcript;
  // The end of input ends the session, in those words.
  EXPECT_TRUE(transcript.ends_with("\nsession ended\n")) << transcript;
  EXPECT_EQ(transcript.find("\n\n"), std::string::npos) << "no empty lines:\n" << transcript;
  EXPECT_NE(errors.find("the session ended while command Oznacz was waiting for input"),
            std::string::npos)
      << errors;
  EXPECT_EQ(errors.find("script"), std::string::npos) << errors;
  EXPECT_NE(errors.find("exit=1"), std::string::npos) << errors;
}

}  // namespace
