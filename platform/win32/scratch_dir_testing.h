// Test support: a scratch folder of the running test, made on construction
// and removed with everything in it on destruction. Its name carries the
// process id and the test's suite and name, so tests that ctest runs side by
// side (and other builds on the same machine) never share a path.
#ifndef RIRUDIR_PLATFORM_WIN32_SCRATCH_DIR_TESTING_H_
#define RIRUDIR_PLATFORM_WIN32_SCRATCH_DIR_TESTING_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace zcwin32::testing {

class ScratchDir {
 public:
  // `tag` names what the folder is for; it becomes part of the folder's name.
  explicit ScratchDir(const std::string& tag = "scratch") {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "rirudir_" + tag + "_" + std::to_string(::getpid());
    if (test != nullptr) name += std::string("_") + test->test_suite_name() + "_" + test->name();
    for (char& c : name) {
      if (c == '/') c = '_';  // parameterised test names
    }
    dir_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  // The path of `name` inside the folder (the file is not made).
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

}  // namespace zcwin32::testing

#endif  // RIRUDIR_PLATFORM_WIN32_SCRATCH_DIR_TESTING_H_
