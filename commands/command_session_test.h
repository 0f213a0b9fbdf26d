// A test fixture for the commands: a fresh drawing, a scripted input source
// and a recorder of the command line. After each test no object may be left
// open, and the input source is removed again.
#ifndef RIRUDIR_COMMANDS_COMMAND_SESSION_TEST_H_
#define RIRUDIR_COMMANDS_COMMAND_SESSION_TEST_H_

#include <gtest/gtest.h>

#include <string>

#include "platform/host/zcad.h"

class CommandSession : public ::testing::Test {
 protected:
  void SetUp() override {
    zchost::NewDrawing();
    zchost::SetInputSource(&input_);
    zchost::SetTranscriptSink([this](std::string_view text) { transcript_ += text; });
  }
  void TearDown() override {
    EXPECT_TRUE(zchost::CheckOpenObjects(true).empty());
    zchost::ForceCloseAll();
    zchost::SetInputSource(nullptr);
    zchost::SetTranscriptSink({});
    zchost::ResetInputExhausted();
  }

  zchost::ScriptInput input_;
  std::string transcript_;
};

#endif  // RIRUDIR_COMMANDS_COMMAND_SESSION_TEST_H_
