// The file layer: whole-file readers' guards, atomic saves and the C
// runtime's case-insensitive compares.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/win32/atomic_file.h"
#include "platform/win32/crt.h"
#include "platform/win32/input_file.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, named after the process and the test, so that test programs
// running side by side do not see each other's files.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zcwin32_file_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process number may have left, since Listing would
    // show it.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // Full rights on the folder come first because removing its entries needs them. Both calls
    // take an error code, so a failed cleanup does not throw.
    fs::permissions(dir_, fs::perms::all, ec);
    fs::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static fs::perms Mode(const std::string& path) { return fs::status(path).permissions(); }
  // Saves `text` to `path` atomically; the error, or "" on success.
  static std::string Save(const std::string& path, const std::string& text) {
    zcwin32::AtomicFile file(path);
    std::string error;
    std::FILE* f = file.Open(&error);
    if (f == nullptr) return error;
    std::fwrite(text.data(), 1, text.size(), f);
    return file.Commit(&error) ? "" : error;
  }
  // The names in the folder, so a test sees no temporary file was left.
  std::string Listing() const {
    std::string names;
    // The order of a directory walk is unspecified, so tests search this text for a part of a name
    // or expect a single entry.
    for (const auto& e : fs::directory_iterator(dir_)) names += e.path().filename().string() + " ";
    return names;
  }
  fs::path dir_;
};

TEST_F(FileTest, InputFilesMustBeRegularAndWithinTheirLimit) {
  Write(Path("small.txt"), "12345");
  struct Case {
    std::string path;
    std::uintmax_t limit;
    const char* problem;  // "" when accepted
  };
  // small.txt holds 5 bytes: a limit of 5 accepts it and 4 refuses it, so the limit itself is
  // still allowed.
  const Case cases[] = {
      {Path("small.txt"), 5, ""},
      {Path("small.txt"), 4, "larger than 4 bytes"},
      {Path("missing.txt"), 100, "no such file"},
      {dir_.string(), 100, "not a regular file"},
      {"/dev/zero", 100, "not a regular file"},
  };
  for (const Case& c : cases) {
    std::string problem, text;
    bool ok = zcwin32::ReadInputFile(c.path, c.limit, &text, &problem);
    EXPECT_EQ(ok, *c.problem == '\0') << c.path;
    EXPECT_EQ(problem, c.problem) << c.path;
    // text starts empty, so this also shows that a refused file stored nothing in it.
    EXPECT_EQ(text, ok ? "12345" : "") << c.path;
  }
}

TEST_F(FileTest, SaveReplacesTheFileAndKeepsItsMode) {
  const std::string path = Path("drawing.dxf");
  Write(path, "old");
  // Mode 0640 differs both from a private 0600 and from the 0644 a new file gets under umask 022,
  // so finding it again shows that it was carried over.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Save(path, "new"), "");
  EXPECT_EQ(Read(path), "new");
  EXPECT_EQ(Mode(path), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A new file gets the usual mode under the umask, not the private mode of
  // the temporary file.
  mode_t mask = ::umask(022);
  // Under umask 022 the usual creation mode 0666 becomes 0644. The umask belongs to the whole
  // process, so it is put back right after the save.
  EXPECT_EQ(Save(Path("fresh.svg"), "x"), "");
  ::umask(mask);
  EXPECT_EQ(Mode(Path("fresh.svg")), static_cast<fs::perms>(0644));
  EXPECT_EQ(Listing().find(".part"), std::string::npos) << Listing();
}

TEST_F(FileTest, SaveOverALinkWritesTheFileItPointsTo) {
  fs::create_directories(dir_ / "real");
  const std::string target = Path("real/drawing.dxf");
  Write(target, "old");
  fs::create_symlink(target, Path("link.dxf"));
  // Two links in a row: the save must follow the chain to its end, and neither link may turn into
  // a regular file.
  fs::create_symlink(Path("link.dxf"), Path("link2.dxf"));
  EXPECT_EQ(Save(Path("link2.dxf"), "new"), "");
  EXPECT_TRUE(fs::is_symlink(Path("link.dxf")));
  EXPECT_TRUE(fs::is_symlink(Path("link2.dxf")));
  EXPECT_EQ(Read(target), "new");
  // A link to a file not made yet makes that file.
  fs::create_symlink(Path("real/later.svg"), Path("later.svg"));
  EXPECT_EQ(Save(Path("later.svg"), "pic"), "");
  EXPECT_TRUE(fs::is_symlink(Path("later.svg")));
  EXPECT_EQ(Read(Path("real/later.svg")), "pic");
}

TEST_F(FileTest, ReadOnlyAndSpecialTargetsAreRefusedAndLeftAlone) {
  const std::string path = Path("locked.dxf");
  Write(path, "keep");
  // On POSIX, renaming over a file needs write permission on the folder, not on the file, so the
  // file's own mode would not stop a replacement.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(Save(path, "new"), path + ": the file is read-only; not replaced");
  EXPECT_EQ(Read(path), "keep");
  fs::create_directories(dir_ / "folder.svg");
  EXPECT_EQ(Save(Path("folder.svg"), "x"),
            Path("folder.svg") + ": not a regular file; not replaced");
  EXPECT_EQ(Listing().find(".part"), std::string::npos) << Listing();
}

TEST_F(FileTest, AnUncommittedSaveLeavesTheOldFile) {
  const std::string path = Path("drawing.dxf");
  Write(path, "old");
  {
    // The inner scope ends without Commit, so the destructor has run before the folder is checked.
    zcwin32::AtomicFile file(path);
    std::string error;
    std::FILE* f = file.Open(&error);
    ASSERT_NE(f, nullptr) << error;
    std::fputs("half", f);
  }
  EXPECT_EQ(Read(path), "old");
  // Listing puts a space after each name, hence the one at the end; a leftover temporary file
  // would add a second name.
  EXPECT_EQ(Listing(), "drawing.dxf ");
}

TEST(CrtTest, CaseInsensitiveComparesFoldOnlyAsciiLetters) {
  EXPECT_EQ(_stricmp("[Space]", "[SPACE]"), 0);
  EXPECT_LT(_stricmp("abc", "ABD"), 0);
  // After three equal letters 'd' meets the terminating zero, so the longer text comes after.
  EXPECT_GT(_stricmp("abcd", "ABC"), 0);
  EXPECT_NE(_stricmp("\xC4\x85", "\xC4\x84"), 0);  // Polish ą and Ą are bytes, not letters
  EXPECT_EQ(_strnicmp("TAK", "takze", 3), 0);
  // The third step compares 'k' with the zero that ends "ta", so a text shorter than count is not
  // equal.
  EXPECT_NE(_strnicmp("TAK", "ta", 3), 0);
  EXPECT_EQ(_strnicmp("x", "y", 0), 0);
}

}  // namespace
