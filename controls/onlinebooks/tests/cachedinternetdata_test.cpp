// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/cachedinternetdata.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/testing/testroots.h"

namespace bibliant {
namespace {

// Checks the disk cache of a site's pages from outside: what one object sets and saves, another
// object of the same name must find, while a file that is foreign, cut, altered or of another
// version must read as empty. The fixture's constructor sets ZT_CACHE_DIR before a test body makes
// its first cache, and the destructor unsets it so that later tests do not inherit the path.
class CacheTest : public ::testing::Test {
 protected:
  CacheTest() : dir_(zt::testing::MakeTempDir("cache")) { ::setenv("ZT_CACHE_DIR", dir_.c_str(), 1); }
  ~CacheTest() override { ::unsetenv("ZT_CACHE_DIR"); }
  std::string dir_;
};

TEST_F(CacheTest, SavesAndLoadsWholeRecords) {
  CCachedInternetData cache("Project Gutenberg");
  EXPECT_EQ(cache.GetCacheFilePath(), dir_ + "/Online Books/Project Gutenberg");
  EXPECT_EQ(cache.GetLastWriteDate(), 0);
  EXPECT_EQ(cache.Lookup("/index"), "");
  cache.Set("/index", "page");
  // The explicit length of 4 keeps the zero byte in the key; made from the bare literal, the
  // string would end after the k.
  cache.Set(std::string("k\0ey", 4), "v");
  cache.Set("/cut", std::string("ab\0cd", 5));
  ASSERT_TRUE(cache.Save());
  struct stat st {};
  ASSERT_EQ(::stat(cache.GetCacheFilePath().c_str(), &st), 0);
  // The mask leaves the nine permission bits, and 0600 lets only the owner read or write the file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  CCachedInternetData again("Project Gutenberg");
  EXPECT_EQ(again.Lookup("/index"), "page");
  EXPECT_EQ(again.Lookup(std::string("k\0ey", 4)), "v");  // a key keeps its zero byte
  EXPECT_EQ(again.Lookup("/cut"), "ab");                   // a value ends at one
  again.Clear();
  EXPECT_EQ(again.Lookup("/index"), "page");  // read again from the file
  // Discard takes the file away as well, so the lookup after it finds nothing, unlike the one
  // after Clear.
  again.Discard();
  EXPECT_FALSE(std::filesystem::exists(again.GetCacheFilePath()));
  EXPECT_EQ(again.Lookup("/index"), "");
}

TEST_F(CacheTest, AForeignBrokenOrChangedFileReadsAsEmpty) {
  CCachedInternetData cache("Lectoria");
  cache.Set("/index.txt", "author\ttitle\t\\path\r\n");
  ASSERT_TRUE(cache.Save());
  const std::string path = cache.GetCacheFilePath();
  const std::string good = zt::testing::ReadFile(path);

  // Another site's file under this name.
  std::filesystem::copy_file(path, dir_ + "/Online Books/Galiano");
  // The copy is byte for byte intact, so only the site name can make it read as empty.
  CCachedInternetData other("Galiano");
  EXPECT_EQ(other.Lookup("/index.txt"), "");

  // Cut short, or one byte changed.
  zt::testing::WriteFile(path, good.substr(0, good.size() - 3));
  EXPECT_EQ(CCachedInternetData("Lectoria").Lookup("/index.txt"), "");
  std::string changed = good;
  // Flipping one bit leaves the size as it was, so a check of the length alone would miss it.
  changed[changed.size() - 5] ^= 1;
  zt::testing::WriteFile(path, changed);
  EXPECT_EQ(CCachedInternetData("Lectoria").Lookup("/index.txt"), "");
  // Another version; the next save writes version 1 again.
  std::string v2 = good;
  v2[0] = 2;
  zt::testing::WriteFile(path, v2);
  CCachedInternetData old("Lectoria");
  EXPECT_EQ(old.Lookup("/index.txt"), "");
  old.Set("/index.txt", "x");
  ASSERT_TRUE(old.Save());
  EXPECT_EQ(zt::testing::ReadFile(path)[0], 1);
  EXPECT_EQ(CCachedInternetData("Lectoria").Lookup("/index.txt"), "x");
}

TEST_F(CacheTest, DateOfTheFileIsLocalTime) {
  CCachedInternetData cache("www.bookshare.org");
  cache.Set("k", "v");
  ASSERT_TRUE(cache.Save());
  const double now = OleDateFromTime(static_cast<int64_t>(std::time(nullptr)));
  // The dates count in days, so 5.0 / 86400 allows five seconds between the save and the clock
  // reading.
  EXPECT_LT(std::fabs(cache.GetLastWriteDate() - now), 5.0 / 86400);
  // 1 January 1970 00:00 UTC is day 25569 in UTC.
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  EXPECT_DOUBLE_EQ(OleDateFromTime(0), 25569.0);
  // 43200 seconds are half a day, hence the .5.
  EXPECT_DOUBLE_EQ(OleDateFromTime(43200), 25569.5);
  ::unsetenv("TZ");
  ::tzset();
}

TEST_F(CacheTest, UnwritableFolderOnlyFailsTheSave) {
  CCachedInternetData cache("Site");
  cache.GetCacheFilePath();
  // The whole cache root: the cache's own folder may not be made yet.
  zt::testing::WithoutWriteAccess(dir_, [&] {
    CCachedInternetData c("Site");
    c.Set("k", "v");
    EXPECT_FALSE(c.Save());
    // A failed save keeps the entries in memory, so the lookup still answers.
    EXPECT_EQ(c.Lookup("k"), "v");
  });
}

}  // namespace
}  // namespace bibliant
