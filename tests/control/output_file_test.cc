// The file of --svg: written whole beside its path and renamed over it only on Commit, so that
// a run that ends without it leaves the path as it was; through a link to the file it names;
// directly where the path is no regular file; and known as the same file by any of its names.
#include "control/output_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace torvanix {
namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed after it.
class Folder {
 public:
  Folder() : path_(fs::temp_directory_path() / ("output_file_test." + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directory(path_);
  }
  ~Folder() { fs::remove_all(path_); }
  fs::path operator/(const char* name) const { return path_ / name; }
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(path_), {}));
  }

 private:
  fs::path path_;
};

std::string Contents(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const char* text) {
  std::ofstream(path) << text;
}

TEST(OutputFileTest, ThePathChangesOnlyOnCommitAndThenWhole) {
  const Folder folder;
  const fs::path path = folder / "picture.svg";
  Write(path, "earlier");
  {
    OutputFile file(path.string());
    ASSERT_EQ(file.Check(), "");
    *file.Stream() << "half a picture";
  }
  EXPECT_EQ(Contents(path), "earlier") << "no Commit: the run ended before its end";
  EXPECT_EQ(folder.Entries(), 1U) << "nothing left beside it";
  OutputFile file(path.string());
  ASSERT_EQ(file.Check(), "");
  *file.Stream() << "the whole picture";
  EXPECT_EQ(Contents(path), "earlier");
  EXPECT_EQ(file.Commit(), "");
  EXPECT_EQ(Contents(path), "the whole picture");
  EXPECT_EQ(folder.Entries(), 1U);
}

TEST(OutputFileTest, ALinkIsFollowedAndAFileThatIsNoRegularOneWrittenDirectly) {
  const Folder folder;
  const fs::path target = folder / "target.svg", link = folder / "link.svg";
  Write(target, "earlier");
  fs::create_symlink(target, link);
  OutputFile linked(link.string());
  ASSERT_EQ(linked.Check(), "");
  *linked.Stream() << "new";
  ASSERT_EQ(linked.Commit(), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(target), "new");
  EXPECT_TRUE(linked.Is(target.string()));
  EXPECT_TRUE(linked.Is((folder / "." / "link.svg").string()));
  EXPECT_FALSE(linked.Is((folder / "other.svg").string()));
  OutputFile device("/dev/null");
  ASSERT_EQ(device.Check(), "");
  *device.Stream() << "anything";
  EXPECT_EQ(device.Commit(), "");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(OutputFileTest, APathThatCannotBeWrittenIsToldAtOnce) {
  const Folder folder;
  EXPECT_EQ(OutputFile((folder / "none" / "x.svg").string()).Check(), "No such file or directory");
  EXPECT_EQ(OutputFile((folder / "").string()).Check(), "Is a directory");
  OutputFile none("");
  EXPECT_EQ(none.Check(), "");
  EXPECT_EQ(none.Stream(), nullptr);
  EXPECT_EQ(none.Commit(), "");
}

}  // namespace
}  // namespace torvanix
