// Test fixture for the chart dialog's pages driven as a person would: a
// fresh drawing, the module's resources, a registry whose installation
// folder is a scratch folder of the test (with its "Profile" folder), a
// scripted input source for the boxes and the colour dialog, a recorder of
// the transcript, and dialog actions run on an open modeless dialog.
#ifndef RIRUDIR_DIALOGS_PAGE_TEST_FIXTURE_H_
#define RIRUDIR_DIALOGS_PAGE_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/host/input.h"
#include "platform/host/session.h"
#include "platform/host/zcad.h"
#include "platform/win32/registry.h"
#include "platform/window/resources.h"
#include "platform/window/zdui.h"
#include "resources/embedded.h"

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zchost::NewDrawing();
    std::string err;
    resources_ = zcwin::RegisterResources(RirudirResourceScript(), RirudirResourceHeader(), &err,
                                          "rirudir.rc");
    ASSERT_NE(resources_, 0) << err;
    zchost::SetTranscriptSink([this](std::string_view text) { shown_ += text; });
    zchost::SetInputSource(&input_);
    zchost::ResetInputExhausted();
    std::random_device random;
    install_ = (std::filesystem::temp_directory_path() /
                ("rirudir_page_" + std::to_string(random()) + std::to_string(random())))
                   .string();
    std::filesystem::create_directories(install_ + "/Profile");
    ASSERT_TRUE(zcwin32::LoadRegistryText(
        "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\TRELAN\\Rirudir]\n"
        "\"Path\"=\"" +
            install_ + "\"\n",
        "page_test.reg", &err))
        << err;
  }

  void TearDown() override {
    EXPECT_EQ(input_.Remaining(), 0u) << "scripted answers were not all read\n" << shown_;
    for (const zchost::OpenObject& object : zchost::CheckOpenObjects()) {
      ADD_FAILURE() << "left open: " << object.Describe();
    }
    zchost::ForceCloseAll();
    zchost::SetTranscriptSink({});
    zchost::SetInputSource(nullptr);
    zchost::ResetInputExhausted();
    zcwin::ReleaseResources(resources_);
    zcwin32::ClearRegistry();
    std::error_code ignored;
    std::filesystem::remove_all(install_, ignored);
  }

  // Runs dialog actions on the open dialog; each must succeed.
  void Act(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      ASSERT_TRUE(zcwin::RunDialogAction(line)) << line << "\n" << shown_;
    }
  }
  // Queues answers for the boxes, file dialogs and the colour dialog.
  void Answer(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) input_.Add(line);
  }

  std::string ProfilePath(const std::string& name) const {
    return install_ + "/Profile/" + name;
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  int resources_ = 0;
  std::string shown_;
  std::string install_;
  zchost::ScriptInput input_;
};

#endif  // RIRUDIR_DIALOGS_PAGE_TEST_FIXTURE_H_
