// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/testing/testroots.h"

namespace zt::files {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Files, ReplaceKeepsTheModeOfTheFileItReplacesAndLeavesNothingBeside) {
  const std::string dir = testing::MakeTempDir("files");
  const std::string path = dir + "/a.txt";
  testing::WriteFile(path, "old");
  ::chmod(path.c_str(), 0640);
  ASSERT_EQ(ReplaceFile(path, "new"), ReplaceResult::kOk);
  EXPECT_EQ(*ReadFile(path), "new");
  struct stat st {};
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(dir), std::vector<std::string>{"a.txt"});
}

TEST(Files, AnUncommittedFileNeverReachesItsTarget) {
  const std::string dir = testing::MakeTempDir("files");
  const std::string path = dir + "/doc";
  testing::WriteFile(path, "whole old document");
  {
    NewFile file;
    ASSERT_TRUE(file.Create(path));
    ASSERT_TRUE(file.Write("half of a new"));
  }  // dropped: a failed save
  EXPECT_EQ(*ReadFile(path), "whole old document");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"doc"});
}

TEST(Files, ALinkPlantedBesideTheTargetIsNeverWrittenThrough) {
  const std::string dir = testing::MakeTempDir("files");
  const std::string victim = testing::MakeTempDir("victim") + "/theirs";
  testing::WriteFile(victim, "someone else's");
  const std::string source = dir + "/source";
  testing::WriteFile(source, "copied");
  // Names a careless copy could have used beside the target.
  for (const char* suffix : {".tmp", ".copy-tmp", ".copying", ".part"})
    fs::create_symlink(victim, dir + "/target" + suffix);
  ASSERT_TRUE(CopyFile(source, dir + "/target"));
  EXPECT_EQ(*ReadFile(dir + "/target"), "copied");
  EXPECT_EQ(*ReadFile(victim), "someone else's");
}

TEST(Files, ReadingRefusesAFifoAtOnceAndAFileOverTheLimit) {
  const std::string dir = testing::MakeTempDir("files");
  const std::string fifo = dir + "/pipe.wav";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int err = 0;
  EXPECT_FALSE(ReadFile(fifo, &err));
  EXPECT_EQ(err, EINVAL);
  EXPECT_EQ(OpenRegular(fifo, &err), -1);
  EXPECT_FALSE(CopyFile(fifo, dir + "/copy", &err));
  EXPECT_FALSE(fs::exists(dir + "/copy"));
  testing::WriteFile(dir + "/big", std::string(100, 'x'));
  EXPECT_FALSE(ReadFile(dir + "/big", &err, 99));
  EXPECT_EQ(err, EFBIG);
  EXPECT_EQ(ReadFile(dir + "/big", &err, 100)->size(), 100u);
}

TEST(Files, AClonedFileIsAWholeNewCopyOrNothing) {
  const std::string dir = testing::MakeTempDir("files");
  std::string bytes(300000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  testing::WriteFile(dir + "/doc.znd", bytes);
  ASSERT_TRUE(CloneFile(dir + "/doc.znd", dir + "/copy.znd", true));
  EXPECT_EQ(ReadFile(dir + "/copy.znd"), bytes);
  int err = 0;
  // An existing target is never written over, a FIFO never read, a link
  // never followed; a failure leaves no target behind.
  testing::WriteFile(dir + "/taken", "mine");
  EXPECT_FALSE(CloneFile(dir + "/doc.znd", dir + "/taken", false, &err));
  EXPECT_EQ(err, EEXIST);
  EXPECT_EQ(ReadFile(dir + "/taken"), "mine");
  ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
  EXPECT_FALSE(CloneFile(dir + "/pipe", dir + "/fromfifo", false, &err));
  EXPECT_FALSE(fs::exists(dir + "/fromfifo"));
  fs::create_symlink(dir + "/doc.znd", dir + "/link");
  EXPECT_FALSE(CloneFile(dir + "/link", dir + "/fromlink", false, &err));
  EXPECT_FALSE(fs::exists(dir + "/fromlink"));
  // Renamed over its target: the target holds the new bytes, the old name is gone.
  ASSERT_TRUE(RenameOver(dir + "/copy.znd", dir + "/taken", &err));
  EXPECT_EQ(ReadFile(dir + "/taken"), bytes);
  EXPECT_FALSE(fs::exists(dir + "/copy.znd"));
  EXPECT_FALSE(RenameOver(dir + "/gone", dir + "/taken", &err));
  EXPECT_EQ(err, ENOENT);
  EXPECT_EQ(ReadFile(dir + "/taken"), bytes);
}

TEST(Files, ConfinedPathsStayInTheirFolder) {
  const std::string dir = testing::MakeTempDir("confine");
  fs::create_directory(dir + "/sub");
  fs::create_directory_symlink("/etc", dir + "/out");
  struct Case {
    const char* relative;
    const char* expected;  // null: refused
  };
  const Case cases[] = {
      {"a.txt", "/a.txt"},
      {"sub/b.txt", "/sub/b.txt"},
      {"sub\\c.txt", "/sub/c.txt"},
      {"./d.txt", "/d.txt"},
      {"sub//e.txt", "/sub/e.txt"},
      {"", nullptr},
      {".", nullptr},
      {"/etc/passwd", nullptr},
      {"\\etc\\passwd", nullptr},
      {"C:evil", nullptr},
      {"../x", nullptr},
      {"sub/../../x", nullptr},
      {"sub\\..\\x", nullptr},
      {"out/passwd", nullptr},
  };
  for (const Case& c : cases) {
    const auto got = ConfinedPath(dir, c.relative);
    if (c.expected) {
      ASSERT_TRUE(got) << c.relative;
      EXPECT_EQ(*got, dir + c.expected) << c.relative;
    } else {
      EXPECT_FALSE(got) << c.relative;
    }
  }
}

}  // namespace
}  // namespace zt::files
