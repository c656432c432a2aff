// Zandrel Tessaly - GPL-3.0-or-later
// Temporary names: taken by creating them, never through a planted link,
// and found even in a folder where nearly every name is taken.
#include "platform/core/tempnames.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "platform/core/roots.h"
#include "platform/testing/testroots.h"

namespace zt::temp {
namespace {

namespace fs = std::filesystem;

// Creates temporary files and folders and checks their paths, modes and error codes. CreateFile
// and CreateNumberedFile return an open descriptor that the caller closes, while NewFile returns
// just a path, empty on failure. ScopedFolder removes its folder when it goes out of scope. Files
// that links point to are read again at the end, to show that nothing was written or deleted
// through the links.
TEST(TempNames, FilesAndFoldersArePrivateFreshAndShapedAsAsked) {
  const std::string dir = testing::MakeTempDir("names");
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string path = NewFile("ZND", ".tif", dir, 4);
    ASSERT_FALSE(path.empty());
    const std::string name = fs::path(path).filename().string();
    EXPECT_EQ(name.size(), 11u) << name;  // ZND + 4 hex digits + .tif
    EXPECT_EQ(name.rfind("ZND", 0), 0u);
    EXPECT_EQ(name.substr(7), ".tif");
    // insert reports false for a path it already holds, so the twenty rounds must give twenty
    // different names.
    EXPECT_TRUE(seen.insert(path).second);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
  }
  const std::string folder = NewFolder("office-");
  ASSERT_FALSE(folder.empty());
  // NewFolder is given no parent, so it must use the temporary root.
  EXPECT_EQ(fs::path(folder).parent_path().string(), zt::roots::TempDir());
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // This folder lies outside the test's own, so it is removed by hand.
  fs::remove(folder);

  int error = 0;
  EXPECT_EQ(NewFile("x", "", dir + "/missing", 8, &error), "");
  EXPECT_EQ(error, ENOENT);
}

TEST(TempNames, ANearlyFullFolderStillGivesItsLastNameAndLinksAreNeverTaken) {
  const std::string dir = testing::MakeTempDir("full");
  const std::string victim = testing::MakeTempDir("victim") + "/theirs";
  testing::WriteFile(victim, "someone else's");
  // Every one-digit name but "7" is taken, half of them by links.
  for (char c : std::string("012345689abcdef")) {
    const std::string name = dir + "/p" + c + ".t";
    // Odd character codes get a link: 1, 3, 5, 9, a, c and e. The other eight names become plain
    // files.
    if (c % 2) fs::create_symlink(victim, name);
    else testing::WriteFile(name, "");
  }
  std::string path;
  // One hex digit allows sixteen names and fifteen are taken, so the call must reach 7 however it
  // picks its tries.
  const int fd = CreateFile("p", ".t", dir, &path, 1);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(path, dir + "/p7.t");
  int error = 0;
  // p7.t now exists too, so no name is left and the call has to give up with EEXIST instead of
  // trying forever.
  EXPECT_EQ(NewFile("p", ".t", dir, 1, &error), "");
  EXPECT_EQ(error, EEXIST);
  EXPECT_EQ(testing::ReadFile(victim), "someone else's");
}

TEST(TempNames, ANumberedNameIsTheFirstFreeOneAndALinkCountsAsTaken) {
  const std::string dir = testing::MakeTempDir("numbered");
  const std::string victim = testing::MakeTempDir("victim") + "/theirs";
  testing::WriteFile(victim, "someone else's");
  testing::WriteFile(dir + "/r-2.txt", "");
  fs::create_symlink(victim, dir + "/r-3.txt");
  const auto nameOf = [&](int n) { return dir + "/r-" + std::to_string(n) + ".txt"; };
  std::string path;
  // Counting starts at 2: r-2 is a file and r-3 a link, so r-4 is the first free name within the
  // limit of 5.
  const int fd = CreateNumberedFile(nameOf, 2, 5, &path, nullptr, 0640);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(path, dir + "/r-4.txt");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Only the owner's bits are compared, because the umask may take the group's bit from 0640.
  EXPECT_EQ(st.st_mode & 0700, 0600u);
  EXPECT_EQ(testing::ReadFile(victim), "someone else's");

  // With a last number of 4 the names 2, 3 and 4 are all taken, the last by the file made above. A
  // missing folder must give its own error and not look like taken names.
  struct Case {
    const char* why;
    std::string folder;
    int last;
    int error;
  } cases[] = {{"every name taken", dir, 4, EEXIST},
               {"no such folder", dir + "/missing", 9, ENOENT}};
  for (const Case& c : cases) {
    int error = 0;
    std::string none = "unchanged";
    EXPECT_EQ(
        CreateNumberedFile([&](int n) { return c.folder + "/r-" + std::to_string(n) + ".txt"; }, 2,
                           c.last, &none, &error),
        -1)
        << c.why;
    EXPECT_EQ(error, c.error) << c.why;
    // A failed call leaves the caller's path as it was.
    EXPECT_EQ(none, "unchanged") << c.why;
  }
}

TEST(TempNames, AScopedFolderGoesWithEverythingInItButNotWhatItsLinksReach) {
  const std::string outside = testing::MakeTempDir("kept") + "/kept.txt";
  testing::WriteFile(outside, "kept");
  std::string path;
  {
    ScopedFolder scratch("run-");
    ASSERT_TRUE(scratch.Ok());
    path = scratch.Path();
    fs::create_directories(path + "/a/b");
    testing::WriteFile(path + "/a/b/c", "x");
    fs::create_symlink(fs::path(outside).parent_path(), path + "/link");
  }
  EXPECT_FALSE(fs::exists(path));
  // The folder's removal must delete the link itself; following it would have deleted this file.
  EXPECT_EQ(testing::ReadFile(outside), "kept");
}

}  // namespace
}  // namespace zt::temp
