// Zandrel Tessaly - GPL-3.0-or-later
#include "patcher/filetransaction.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>

#include "patcher/signing.h"
#include "platform/core/errors.h"
#include "platform/testing/testroots.h"

namespace patcher {
namespace {

namespace fs = std::filesystem;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

// The names in a folder.
std::set<std::string> Names(const std::string& dir) {
  // Hidden files and subfolders are collected too, so a staged or kept file that stays behind
  // shows up when the result is compared with the expected names. A folder that does not exist
  // throws rather than giving an empty set.
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

// Digest and length are taken from the same bytes, so the expectation fits exactly the content
// named in the call. Tests that check no file time leave modified at -1.
StageExpect Expect(const std::string& bytes, int mode = 0644, int64_t modified = -1) {
  return StageExpect{Sha256Hex(bytes), bytes.size(), mode, modified};
}

// Each test gets its own src folder for the files to stage and dst folder for the installed ones.
// Both paths end in a slash, so a name can be appended directly.
class FileTransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = zt::testing::MakeTempDir("tx");
    src_ = dir_ + "/src/";
    dst_ = dir_ + "/dst/";
    fs::create_directories(src_);
    fs::create_directories(dst_);
  }
  // Returns the full path, ready for StageCopy. A second call with the same name overwrites the
  // file.
  std::string Source(const std::string& name, const std::string& bytes) {
    WriteFile(src_ + name, bytes);
    return src_ + name;
  }
  std::string dir_, src_, dst_;
};

TEST_F(FileTransactionTest, CommitPutsEveryFileInWithItsModeAndTime) {
  WriteFile(dst_ + "a", "old a");
  ::chmod((dst_ + "a").c_str(), 0444);  // a read-only file is replaced all the same
  FileTransaction tx;
  // The mode 0755 differs from the 0444 of the file being replaced, and the time lies far in the
  // past, so neither can come from the old file or from the moment of the commit.
  tx.StageCopy(Source("a", "new a"), dst_ + "a", Expect("new a", 0755, 1000000000));
  tx.StageCopy(Source("b", "new b"), dst_ + "b", Expect("new b"));
  // The content comes from memory here, so there is no source file and no StageExpect to compare
  // it with.
  tx.StageBytes("entry", dst_ + "c.desktop", 0644);
  // Staged is not installed.
  EXPECT_EQ(ReadFile(dst_ + "a"), "old a");
  EXPECT_FALSE(fs::exists(dst_ + "b"));
  tx.Commit();
  EXPECT_EQ(ReadFile(dst_ + "a"), "new a");
  EXPECT_EQ(ReadFile(dst_ + "b"), "new b");
  EXPECT_EQ(ReadFile(dst_ + "c.desktop"), "entry");
  struct stat st {};
  ASSERT_EQ(::stat((dst_ + "a").c_str(), &st), 0);
  // The mask drops the file type bits, which stat returns in the same field: 0100755 & 0777 is
  // 0755.
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
  // No hidden new or kept files are left behind.
  EXPECT_EQ(Names(dst_), (std::set<std::string>{"a", "b", "c.desktop"}));
}

// The fourth of six files cannot be put in place: the three before it go
// back to what they were, and nothing else changes.
TEST_F(FileTransactionTest, AFailureWhilePuttingInPlaceTakesBackEveryFileBefore) {
  std::map<std::string, std::string> before;
  for (int i = 1; i <= 6; ++i) {
    const std::string name = "f" + std::to_string(i);
    // Only the odd numbers exist beforehand. Of the three files put in before the failure, f1 and
    // f3 must get their old bytes back, while f2 was new and must vanish.
    if (i % 2 == 1) {
      WriteFile(dst_ + name, "old " + name);
      before[name] = "old " + name;
    }
  }
  FileTransaction tx;
  for (int i = 1; i <= 6; ++i) {
    const std::string name = "f" + std::to_string(i);
    tx.StageCopy(Source(name, "new " + name), dst_ + name, Expect("new " + name));
  }
  // Something takes the fourth file's place after it was staged.
  fs::create_directories(dst_ + "f4/inside");
  try {
    tx.Commit();
    FAIL() << "the commit went through";
  } catch (const zt::Error& e) {
    EXPECT_EQ(e.Number(), zt::errnum::kPathFileAccess) << e.Description();
  }
  // The commit's own error was caught above. This list is about the way back, so it must be empty
  // when each step could be undone.
  EXPECT_TRUE(tx.RollbackProblems().empty());
  for (const auto& [name, bytes] : before) EXPECT_EQ(ReadFile(dst_ + name), bytes) << name;
  EXPECT_FALSE(fs::exists(dst_ + "f2"));
  EXPECT_FALSE(fs::exists(dst_ + "f6"));
  // f4 is the folder made above, and f5 is the old file whose turn never came.
  EXPECT_EQ(Names(dst_), (std::set<std::string>{"f1", "f3", "f4", "f5"}));
}

TEST_F(FileTransactionTest, ASourceChangedSinceItsCheckIsNotStaged) {
  const std::string a = Source("a", "checked bytes");
  const StageExpect expect = Expect("checked bytes");
  // Both texts are 13 bytes long, so the length still fits and the digest has to give the change
  // away.
  WriteFile(a, "other bytes!!");
  FileTransaction tx;
  EXPECT_THROW(tx.StageCopy(a, dst_ + "a", expect), zt::Error);
  EXPECT_EQ(tx.StagedCount(), 0u);
  EXPECT_TRUE(Names(dst_).empty());
}

TEST_F(FileTransactionTest, AReadOnlyFolderFailsTheStageAndDiscardLeavesNothing) {
  const std::string locked = dir_ + "/locked";
  fs::create_directories(locked);
  WriteFile(locked + "/a", "old");
  const std::string a = Source("a", "new");
  ::chmod(dst_.c_str(), 0777);
  zt::testing::WithoutWriteAccess(locked, [&] {
    FileTransaction tx;
    // This stage succeeds, so there is something in dst_ for Discard to remove after the next one
    // fails.
    tx.StageCopy(a, dst_ + "b", Expect("new"));
    try {
      // The same source was staged just before, so the error can only be due to the target's
      // folder.
      tx.StageCopy(a, locked + "/a", Expect("new"));
      ADD_FAILURE() << "staged into a read-only folder";
    } catch (const zt::Error& e) {
      EXPECT_EQ(e.Number(), zt::errnum::kPermissionDenied);
    }
    tx.Discard();
    EXPECT_TRUE(Names(dst_).empty());
  });
  EXPECT_EQ(ReadFile(locked + "/a"), "old");
  EXPECT_EQ(Names(locked), std::set<std::string>{"a"});
}

TEST_F(FileTransactionTest, AnUncommittedTransactionLeavesNothingBehind) {
  {
    // The inner block ends with neither Commit nor Discard, so the destructor has to remove what
    // was staged.
    FileTransaction tx;
    tx.StageCopy(Source("a", "x"), dst_ + "a", Expect("x"));
    tx.StageCopy(Source("a", "x"), dst_ + "a", Expect("x"));  // staged anew
    // The second stage of the same target replaces the first, so the count is 1 and not 2. The one
    // name in dst_ is the staged file, which waits in the target's own folder.
    EXPECT_EQ(tx.StagedCount(), 1u);
    EXPECT_EQ(Names(dst_).size(), 1u);
  }
  EXPECT_TRUE(Names(dst_).empty());
}

}  // namespace
}  // namespace patcher
