// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/core/roots.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/testing/testroots.h"

namespace zt::roots {
namespace {

// Checks how the root folders follow from the environment. ScopedRoots supplies a base folder with
// the roots' variables pointing below it, and the later tests unset some of them to reach the
// defaults.
TEST(Roots, EveryRootFollowsItsVariable) {
  testing::ScopedRoots r;
  EXPECT_EQ(MachineDir(), r.Base() + "/machine");
  EXPECT_EQ(CommonDataDir(), r.Base() + "/common");
  EXPECT_EQ(ConfigDir(), r.Base() + "/config");
  EXPECT_EQ(DataDir(), r.Base() + "/data");
  EXPECT_EQ(DocumentsDir(), r.Base() + "/documents");
  EXPECT_EQ(TempDir(), r.Base() + "/temp");
}

TEST(Roots, DefaultTempFolderIsPrivate) {
  testing::ScopedRoots r;
  ::unsetenv("ZT_TEMP_DIR");
  const std::string tmp = r.Base() + "/tmpdir";
  EnsureDir(tmp);
  ::setenv("TMPDIR", tmp.c_str(), 1);
  const std::string dir = TempDir();
  ::unsetenv("TMPDIR");
  // Searching backwards from position 0 can match only at the front, so a result of 0 means the
  // path starts with this text.
  EXPECT_EQ(dir.rfind(tmp + "/zandrel-tessaly-", 0), 0u);
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Roots, XdgDefaultsWithoutOverrides) {
  testing::ScopedRoots r;
  ::unsetenv("ZT_CONFIG_DIR");
  ::unsetenv("ZT_DATA_DIR");
  ::setenv("XDG_CONFIG_HOME", (r.Base() + "/xdgc").c_str(), 1);
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(ConfigDir(), r.Base() + "/xdgc/zandrel-tessaly");
  // With neither variable set, the data folder falls back to .local/share under HOME.
  EXPECT_EQ(DataDir(), std::string(std::getenv("HOME")) + "/.local/share/zandrel-tessaly");
}

}  // namespace
}  // namespace zt::roots
