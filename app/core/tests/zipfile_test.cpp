// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/zipfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/core/apppaths.h"
#include "app/core/folderhelpers.h"
#include "platform/core/errors.h"
#include "platform/testing/testroots.h"

namespace ZipFile {
namespace {

namespace fs = std::filesystem;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

// The two functions divide the cases between them: SplitZipPath accepts a path with an item behind
// the archive, IsZipPath the archive itself, with or without a trailing slash. The .zip must end
// its path part, so b.zipper is neither.
TEST(ZipPaths, SplitAndTest) {
  struct Case {
    const char* path;
    bool item;
    const char* archive;
    const char* itemPath;
    bool isZip;
  } cases[] = {
      {"/a/b.zip/c.znd", true, "/a/b.zip", "c.znd", false},
      {"/a/X.ZIP/sub/c.znd", true, "/a/X.ZIP", "sub/c.znd", false},
      {"C:\\a\\b.zip\\c.znd", true, "C:\\a\\b.zip", "c.znd", false},
      {"/a/b.zip/", false, "", "", true},
      {"/a/b.zip", false, "", "", true},
      {"/a/b.zipper/c", false, "", "", false},
      {"/Bücher/Ä.zip/Kapitel 1.znd", true, "/Bücher/Ä.zip", "Kapitel 1.znd", false},
  };
  for (const Case& c : cases) {
    std::string archive, item;
    EXPECT_EQ(SplitZipPath(c.path, archive, item), c.item) << c.path;
    // The outputs are compared only when a split is expected; the tests set no rule for them
    // otherwise.
    if (c.item) {
      EXPECT_EQ(archive, c.archive) << c.path;
      EXPECT_EQ(item, c.itemPath) << c.path;
    }
    EXPECT_EQ(IsZipPath(c.path), c.isZip) << c.path;
  }
}

TEST(ZipPaths, ExtensionsAndNames) {
  struct Case {
    const char* path;
    // The position counts from 1, and 0 means no dot. It counts characters and not bytes: the dot
    // in é.txt is at 2, though é takes two bytes in UTF-8. A dot in a folder name counts too, as
    // /a.b/c gives 3.
    int dot;
  } dots[] = {{"/a/b", 0},  {"../x", 0},       {"/a.b/c", 3},
              {"name.", 5}, {"C:\\a.b\\c", 5}, {"é.txt", 2}};
  for (const auto& c : dots) EXPECT_EQ(FindExtensionDot(c.path), c.dot) << c.path;
  EXPECT_TRUE(HasExtension("/a/Set.ZIP/", "zip"));
  EXPECT_EQ(ReplaceExtension("/a/b.tif", ".znd"), "/a/b.znd");
  // Without an extension to replace, the new one is appended.
  EXPECT_EQ(ReplaceExtension("/a/b", ".znd"), "/a/b.znd");
  std::string base, ext;
  SplitExtension("README", base, ext);
  EXPECT_EQ(base, "README");
  EXPECT_EQ(ext, "");
  EXPECT_EQ(GetNamePart("/a/b/c.znd"), "c.znd");
  EXPECT_EQ(GetNamePart("/a/b/"), "");
}

// A pattern without a folder is compared with the item's last part only, while one with a folder
// must match the whole path. Case and the kind of slash do not matter. The # stands for one digit,
// ? for exactly one character, and [!a-c] for one outside the range.
TEST(ZipPaths, MemberPatterns) {
  struct Case {
    const char* item;
    const char* pattern;
    bool match;
  } cases[] = {
      {"sub/c.znd", "*.znd", true},        {"sub/c.znd", "C.ZND", true},
      {"sub/c.znd", "*.*", true},          {"sub/c.znd", "sub\\c.znd", true},
      {"other/c.znd", "sub/c.znd", false}, {"page7.tif", "page#.tif", true},
      {"pagex.tif", "page#.tif", false},   {"a.txt", "[a-c].txt", true},
      {"d.txt", "[!a-c].txt", true},       {"b.txt", "[!a-c].txt", false},
      {"ab.txt", "?.txt", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MemberMatches(c.item, c.pattern), c.match) << c.item << " " << c.pattern;
}

TEST(FolderHelpers, SplitCreateAndSeparators) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {{"/a/b/", "/a", "b"},
               {"/a/b", "/a", "b"},
               {"b", "", "b"},
               {"", "", "keep"},
               {"/", "", "keep"}};
  for (const Case& c : cases) {
    // Both outputs start with known values to show which are written. An empty path or a lone
    // slash clears the folder but leaves the name alone, hence keep in the table.
    std::string folder = "x", name = "keep";
    varModule::SplitPath(c.path, folder, name);
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
  }
  std::string p;
  varModule::AddTrailingBackslash(p);
  EXPECT_EQ(p, "/");
  varModule::RemoveTrailingBackslash(p);
  // The root is the exception: removing its slash would leave an empty path, which means something
  // else.
  EXPECT_EQ(p, "/");
  const std::string deep = zt::testing::MakeTempDir("mk") + "/x/y/z";
  EXPECT_TRUE(varModule::CreateDirectory(deep));
  EXPECT_TRUE(varModule::DirExists(deep + "/"));
  EXPECT_TRUE(varModule::DirIsWritable(deep));
  // DirIsWritable has just tried the folder, so this also shows that the trial leaves nothing
  // behind.
  EXPECT_TRUE(fs::is_empty(deep));
  // A file of the user's under the probe's old name is never its victim.
  zt::testing::WriteFile(deep + "/ZNDTessalyTestFile.tmp", "theirs");
  EXPECT_TRUE(varModule::DirIsWritable(deep));
  EXPECT_EQ(zt::testing::ReadFile(deep + "/ZNDTessalyTestFile.tmp"), "theirs");
  EXPECT_FALSE(varModule::DirIsWritable(""));
  // Neither the folder nor the file exists yet, but the question still gets a real answer, so
  // space can be checked before anything is created.
  EXPECT_GT(GetDriveFreeSpace(deep + "/not yet made/file"), 0.0);
  EXPECT_EQ(GetDriveFreeSpace(""), 0.0);
}

// Each test starts with two loose files in dir_ and an archive that holds README at its top and
// a.txt in docs. A failed ASSERT in SetUp keeps the test body from running on a half-built
// archive.
class ZipFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::InitDefaultPaths();
    dir_ = zt::testing::MakeTempDir("zipfile");
    WriteFile(dir_ + "/a.txt", "alpha");
    WriteFile(dir_ + "/README", "read me!");
    // Items are added in this order: README, then a.txt.
    ASSERT_TRUE(CopyToZip(dir_ + "/README", zip_ + "/README"));
    ASSERT_TRUE(CopyToZip(dir_ + "/a.txt", zip_ + "/docs/a.txt"));
  }
  std::string dir_;
  // The archive gets a folder of its own, apart from dir_, so a listing of that folder shows only
  // what a test adds. The file itself comes into being with the first CopyToZip.
  std::string zip_ = zt::testing::MakeTempDir("zips") + "/Set.zip";
};

TEST_F(ZipFileTest, ListingAnArchive) {
  int16_t order = 1;
  // Items are listed by their last part, without the docs folder, and a name that has no extension
  // gets a trailing dot.
  EXPECT_EQ(GetFileList(zip_ + "/*.*", order), (std::vector<std::string>{"a.txt", "README."}));
  order = 7;  // length ascending
  // The contents are 5 bytes for a.txt and 8 for README, so ascending length puts a.txt first,
  // against the order in which they were added.
  EXPECT_EQ(GetFileList(zip_ + "/", order), (std::vector<std::string>{"a.txt", "README."}));
  order = 0;  // the archive's order
  EXPECT_EQ(GetFileList(zip_ + "/*.*", order), (std::vector<std::string>{"README.", "a.txt"}));
  EXPECT_EQ(GetFileList(zip_ + "/*.txt", order), (std::vector<std::string>{"a.txt"}));
  // The item is found whatever its case, and the answer has the spelling of the question, not the
  // docs/a.txt kept in the archive.
  EXPECT_EQ(ZipDir(zip_ + "/docs/A.TXT"), "docs/A.TXT");
  EXPECT_EQ(ZipDir(zip_ + "/none.txt"), "");
  EXPECT_EQ(ZipDir(zip_ + "/", kFolderAttribute), "Set.zip");
  EXPECT_EQ(GetFileLength(zip_ + "/README"), 8);
  EXPECT_EQ(FindMemberIndex(zip_, "nothing"), -1);
  // A folder's listing leaves archives out.
  WriteFile(fs::path(zip_).parent_path().string() + "/b.txt", "b");
  EXPECT_EQ(GetFileList(fs::path(zip_).parent_path().string() + "/", order),
            (std::vector<std::string>{"b.txt"}));
}

TEST_F(ZipFileTest, CopyAndMoveInAndOutOfArchives) {
  // Out of the archive under the target's name.
  ASSERT_TRUE(CopyOneFile(zip_ + "/docs/a.txt", dir_ + "/Copy.txt"));
  EXPECT_EQ(ReadFile(dir_ + "/Copy.txt"), "alpha");
  // Between two archives, through a temporary file that does not stay.
  const std::string other = dir_ + "/Other.zip";
  // Other.zip does not exist yet, so the copy also has to create the target archive.
  ASSERT_TRUE(CopyOneFile(zip_ + "/README", other + "/notes/README"));
  EXPECT_EQ(GetFileLength(other + "/notes/README"), 8);
  int16_t order = 1;
  EXPECT_TRUE(GetFileList(app::Paths.TempFolder + "/zipcopy*", order).empty());
  // A move takes the item out of the archive.
  ASSERT_TRUE(MoveOneFile(zip_ + "/README", dir_ + "/Moved"));
  EXPECT_EQ(ReadFile(dir_ + "/Moved"), "read me!");
  EXPECT_EQ(ZipDir(zip_ + "/README"), "");
  // A failed copy leaves the source where it is.
  EXPECT_FALSE(MoveOneFile(zip_ + "/missing.txt", dir_ + "/x"));
  EXPECT_FALSE(CopyOneFile(dir_ + "/missing.txt", zip_ + "/x"));
  // After the failed move and copy the archive must still be readable, with its remaining item at
  // its full 5 bytes.
  EXPECT_EQ(GetFileLength(zip_ + "/docs/a.txt"), 5);
  // Damaged archive: no crash, a clean failure, the file untouched.
  WriteFile(dir_ + "/Bad.zip", "not a zip");
  EXPECT_FALSE(CopyOneFile(dir_ + "/a.txt", dir_ + "/Bad.zip/a.txt"));
  EXPECT_EQ(ReadFile(dir_ + "/Bad.zip"), "not a zip");
  EXPECT_TRUE(DeleteOneFile(zip_ + "/docs/a.txt"));
  // Deleting an item that is no longer there counts as a failure, not as work already done.
  EXPECT_FALSE(DeleteOneFile(zip_ + "/docs/a.txt"));
}

TEST_F(ZipFileTest, ALinkPlantedUnderAFixedTemporaryNameIsNeverWrittenThrough) {
  const std::string victim = dir_ + "/someone else's";
  WriteFile(victim, "theirs");
  // The link has the target's name with a fixed ending. A copy that opened such a name for writing
  // would follow the link and overwrite the file behind it.
  std::filesystem::create_symlink(victim, dir_ + "/Copy.txt.copy-tmp");
  ASSERT_TRUE(CopyOneFile(dir_ + "/a.txt", dir_ + "/Copy.txt"));
  EXPECT_EQ(ReadFile(dir_ + "/Copy.txt"), ReadFile(dir_ + "/a.txt"));
  EXPECT_EQ(ReadFile(victim), "theirs");
}

TEST_F(ZipFileTest, ItemNamesLeadingOutsideAreRefused) {
  std::string reported;
  // The description is picked up inside the reporter, while the error is pending. The lambda
  // refers to a local variable, so the reporter must be removed before the test returns.
  zt::SetReporter([&](bool, std::string_view) { reported = zt::PendingError().description; });
  EXPECT_FALSE(CopyToZip(dir_ + "/a.txt", zip_ + "/../../evil.txt"));
  zt::SetReporter(nullptr);
  EXPECT_NE(reported.find("leads outside"), std::string::npos);
  EXPECT_EQ(ZipDir(zip_ + "/*evil*"), "");
}

// On POSIX systems, replacing or deleting a name needs write permission on its folder, not on the
// file. Opening the 0444 target for writing would be refused to an ordinary user, so the move has
// to put a new file in its place.
TEST_F(ZipFileTest, MovingOntoAReadOnlyTargetReplacesIt) {
  WriteFile(dir_ + "/target.txt", "old");
  ::chmod((dir_ + "/target.txt").c_str(), 0444);
  ASSERT_TRUE(MoveOneFile(dir_ + "/a.txt", dir_ + "/target.txt"));
  EXPECT_EQ(ReadFile(dir_ + "/target.txt"), "alpha");
  EXPECT_FALSE(fs::exists(dir_ + "/a.txt"));
  ::chmod((dir_ + "/README").c_str(), 0444);
  EXPECT_TRUE(DeleteOneFile(dir_ + "/README"));
  EXPECT_FALSE(fs::exists(dir_ + "/README"));
}

}  // namespace
}  // namespace ZipFile
