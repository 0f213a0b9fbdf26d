// Test fixture for the module's dialogs: the module's resources registered,
// a registry naming an installation folder that holds no profiles, a
// transcript recorder, and modal runs over a scripted input. Every script
// ends, and the end of input answers Escape, so no test can hang; a dialog
// that fails to close leaves InputExhausted() set for the test to see.
#ifndef RIRUDIR_DIALOGS_MODULE_DIALOG_TEST_H_
#define RIRUDIR_DIALOGS_MODULE_DIALOG_TEST_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/input.h"
#include "platform/win32/registry.h"
#include "platform/window/resources.h"
#include "platform/window/zdui.h"
#include "resources/embedded.h"

class ModuleDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    resources_ = zcwin::RegisterResources(RirudirResourceScript(), RirudirResourceHeader(), &err,
                                          "rirudir.rc");
    ASSERT_NE(resources_, 0) << err;
    zchost::SetTranscriptSink([this](std::string_view text) { shown_ += text; });
    ASSERT_TRUE(zcwin32::LoadRegistryText(
        "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\TRELAN\\Rirudir]\n"
        "\"Path\"=\"rirudir_no_installation\"\n",
        "module_dialog_test.reg", &err))
        << err;
  }
  void TearDown() override {
    zchost::SetTranscriptSink({});
    zchost::SetInputSource(nullptr);
    zchost::ResetInputExhausted();
    zcwin::ReleaseResources(resources_);
    zcwin32::ClearRegistry();
  }

  // Runs `dialog` modally with `lines` as its input; the dialog's result.
  INT_PTR Run(CDialog& dialog, std::vector<std::string> lines) {
    zchost::ScriptInput input(std::move(lines));
    zchost::SetInputSource(&input);
    const INT_PTR result = dialog.DoModal();
    zchost::SetInputSource(nullptr);
    return result;
  }

  int resources_ = 0;
  std::string shown_;
};

#endif  // RIRUDIR_DIALOGS_MODULE_DIALOG_TEST_H_
