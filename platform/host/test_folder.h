// A temporary folder for one test: files a test writes (pictures, drawings,
// profiles) go there, never into the build's folders, and tests running side
// by side never share one. The folder is removed when the object goes.
#ifndef RIRUDIR_PLATFORM_HOST_TEST_FOLDER_H_
#define RIRUDIR_PLATFORM_HOST_TEST_FOLDER_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace zchost::testing {

class TestFolder {
 public:
  TestFolder() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? info->name() : "test";
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("rirudir-" + name + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TestFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace zchost::testing

#endif  // RIRUDIR_PLATFORM_HOST_TEST_FOLDER_H_
