// A run's writes (POSIX): a free name is taken only while it is still free,
// and the folders held from a run's first file on still lead to the right
// place when they change under the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "files/atomic_file.h"
#include "files/write_failure.h"
#include "files/write_seams.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string kOldContent = "the file that was here before";
const std::string kTaken = "the name was taken meanwhile; nothing is written over it";

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Something comes to the target's name while the file is written (at the
// step given), or was there from the start: a free name (kKeep) is never
// taken from it; a name the user gave (kReplace) is written as if it had
// been there from the start, the old file's mode kept.
TEST(FileWriter, NameTakenMeanwhile) {
  const struct {
    const char* what;
    Existing existing;
    bool before;          // the file is there before the write starts
    bool link;            // what comes is a link to a file elsewhere, not a file
    bool written;         // the write succeeds
    const char* failure;  // LastWriteFailure() when it does not
  } cases[] = {
      {"free name, a file comes before the rename", Existing::kKeep, false, false, false, kTaken.c_str()},
      {"free name, a link comes before the rename", Existing::kKeep, false, true, false, kTaken.c_str()},
      {"free name, a file there from the start", Existing::kKeep, true, false, false, kTaken.c_str()},
      {"free name, a dangling link there from the start", Existing::kKeep, true, true, false, kTaken.c_str()},
      {"given name, a file comes before the rename", Existing::kReplace, false, false, true, ""},
      {"given name, a file there from the start", Existing::kReplace, true, false, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string target = dir.File("map.midnam"), elsewhere = dir.File("elsewhere.midnam");
    const auto plant = [&] {
      if (c.link) {
        ASSERT_EQ(::symlink(elsewhere.c_str(), target.c_str()), 0);
      } else {
        test::WriteBytes(target, kOldContent);
        ::chmod(target.c_str(), 0600);
      }
    };
    std::vector<std::string> expected = {"map.midnam"};
    FileWriter writer;
    bool written;
    if (c.before) {
      plant();
      written = writer.Write(target.c_str(), "new", c.existing);
    } else {
      int planted = 0;
      // Once: a second try finds it there from the start.
      const ScopedFileStepHook come(FileStep::kBeforeReplace, [&] {
        if (planted++ == 0) plant();
      });
      written = writer.Write(target.c_str(), "new", c.existing);
    }
    EXPECT_EQ(written, c.written) << LastWriteFailure();
    EXPECT_EQ(LastWriteFailure(), c.failure);
    if (c.link) {
      EXPECT_FALSE(fs::exists(elsewhere));
      EXPECT_TRUE(fs::is_symlink(target));
    } else {
      EXPECT_EQ(test::ReadBytes(target), written ? "new" : kOldContent);
      EXPECT_EQ(ModeOf(target), 0600u);
    }
    EXPECT_EQ(dir.List(), expected);
  }
}

// The folder of a run's files is walked once and held: a folder removed
// during the run is walked again (here made anew under the same name); one
// moved away keeps getting the run's files, as does one that a link to
// another folder replaced; a failure through a held folder that a link led
// to still names the file the link leads to.
TEST(FileWriter, HeldFolderChangesDuringTheRun) {
  const struct {
    const char* what;
    std::function<void(const test::TempDir&)> change;  // between the first and the second file
    const char* secondAt;                              // where the second file is then
  } cases[] = {
      {"removed and made anew",
       [](const test::TempDir& dir) {
         fs::remove_all(dir.path() / "out");
         fs::create_directory(dir.path() / "out");
       },
       "out/second.txt"},
      {"moved away", [](const test::TempDir& dir) { fs::rename(dir.path() / "out", dir.path() / "moved"); },
       "moved/second.txt"},
      {"replaced by a link to another folder",
       [](const test::TempDir& dir) {
         fs::rename(dir.path() / "out", dir.path() / "moved");
         fs::create_directory(dir.path() / "other");
         fs::create_directory_symlink("other", dir.path() / "out");
       },
       "moved/second.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    fs::create_directory(dir.path() / "out");
    FileWriter writer;
    ASSERT_TRUE(writer.Write(dir.File("out/first.txt").c_str(), "first")) << LastWriteFailure();
    c.change(dir);
    EXPECT_TRUE(writer.Write(dir.File("out/second.txt").c_str(), "second")) << LastWriteFailure();
    EXPECT_EQ(test::ReadBytes(dir.File(c.secondAt)), "second");
    std::string reason;
    EXPECT_TRUE(writer.SyncFolders(reason)) << reason;
  }

  // Through a link: the second failure names the final file as the first
  // one does.
  test::TempDir dir;
  fs::create_directory(dir.path() / "real");
  fs::create_directory_symlink("real", dir.path() / "link");
  for (const char* name : {"a.txt", "b.txt"}) {
    test::WriteBytes(dir.File(std::string("real/") + name), kOldContent);
    ::chmod(dir.File(std::string("real/") + name).c_str(), 0444);
  }
  FileWriter writer;
  for (const char* name : {"a.txt", "b.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(writer.Write(dir.File(std::string("link/") + name).c_str(), "new"));
    EXPECT_EQ(LastWriteFailure(),
              "link to " + dir.File(std::string("real/") + name) + ": the file is read-only");
  }
}

}  // namespace
