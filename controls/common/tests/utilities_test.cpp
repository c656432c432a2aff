// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/utilities.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <regex>
#include <set>

#include "platform/core/roots.h"
#include "platform/testing/testroots.h"

namespace ctlcommon {
namespace {

// Checks the helpers for temp file names, error text and sorted strings. The file tests create
// real files and look at them on disk, since the name is reserved by making the file.
TEST(TempFileName, ReservesAFreshEmptyPrivateFile) {
  const std::string dir = zt::testing::MakeTempDir("names");
  struct Case {
    std::string folder;
    std::string ext;
    std::string expectDir;
    std::string expectExt;
  };
  // A slash is added to the folder when it lacks one, an empty extension becomes tmp, and an empty
  // folder means the temp directory.
  const Case cases[] = {{dir, "wav", dir + "/", "wav"},
                        {dir + "/", "", dir + "/", "tmp"},
                        {"", "tif", zt::roots::TempDir() + "/", "tif"}};
  for (const Case& c : cases) {
    const std::string path = MakeUniqueTempFileName(c.folder, c.ext);
    ASSERT_FALSE(path.empty()) << c.folder;
    EXPECT_EQ(path.substr(0, c.expectDir.size()), c.expectDir);
    EXPECT_TRUE(std::regex_match(path.substr(c.expectDir.size()),
                                 std::regex("ZND[0-9a-f]{4}\\." + c.expectExt)))
        << path;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
}

TEST(TempFileName, NeverReusesANameAndFailsCleanly) {
  const std::string dir = zt::testing::MakeTempDir("unique");
  std::set<std::string> names;
  for (int i = 0; i < 300; ++i) names.insert(MakeUniqueTempFileName(dir, "x"));
  EXPECT_EQ(names.size(), 300u);
  // Needed beside the size check: 299 names and one failure, which gives "", would also make 300
  // entries.
  EXPECT_EQ(names.count(""), 0u);
  EXPECT_EQ(MakeUniqueTempFileName(dir + "/missing", "x"), "");
}

TEST(LastErrorText, GivesTheSystemText) {
  // Set right before the call, since other library calls may change errno.
  errno = ENOENT;
  EXPECT_EQ(GetLastErrorText(), "No such file or directory");
}

TEST(SortedStringArray, AddFindAndDuplicates) {
  CSortedStringArray empty;
  int at = -1;
  EXPECT_EQ(empty.Find("x", &at), -1);
  EXPECT_EQ(at, 0);

  CSortedStringArray words;
  words.Add("b");
  words.Add("a");
  words.Add("c");
  EXPECT_EQ(words.GetAt(0), "a");
  EXPECT_EQ(words.GetAt(1), "b");
  EXPECT_EQ(words.GetAt(2), "c");
  // Nothing is added, and the result is the place after the match: b is at 1, so 2 comes back.
  EXPECT_EQ(words.Add("b"), 2);
  EXPECT_EQ(words.GetSize(), 3);
  EXPECT_EQ(words.Find("c"), 2);
  EXPECT_EQ(words.Find("B"), -1);  // byte order: case counts

  CSortedStringArray dup(true);
  for (const char* s : {"m", "m", "a", "m"}) dup.Add(s);
  EXPECT_EQ(dup.GetSize(), 4);
  // The array is a, m, m, m. Halving lands on index 2 first, and Find steps back to the first m at
  // 1.
  EXPECT_EQ(dup.Find("m"), 1);

  CSortedStringArray unsorted;
  unsorted.SetKeepSorted(false);
  unsorted.Add("z");
  // Without sorting a string goes to the end, so "a" gets index 1 behind "z".
  EXPECT_EQ(unsorted.Add("a"), 1);
  EXPECT_FALSE(unsorted.IsSorted());
}

}  // namespace
}  // namespace ctlcommon
