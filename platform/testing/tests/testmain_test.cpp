// Zandrel Tessaly - GPL-3.0-or-later
// The test main's check that every test ends the threads it starts: a test
// that leaves one running fails by its name.
#include <gtest/gtest.h>

#include <string>

#include "platform/shell/process.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace {

TEST(TestMain, ATestThatLeavesAThreadRunningFailsByItsName) {
  zt::shell::ProcessOptions o;
  o.args = {zt::testing::BuildPath("platform/testing/zt_testmain_leaver")};
  o.environment = {"ZT_TEST_ROOT=" + zt::testing::MakeTempDir("leaver")};
  const zt::shell::ProcessResult r = zt::shell::RunProcess(o);
  EXPECT_FALSE(r.Succeeded());
  EXPECT_NE(r.output.find("the test left 1 of the program's threads running"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("[  FAILED  ] Leaver.LeavesAThreadRunning"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("[       OK ] Leaver.StopsTheThreadLeftBefore"), std::string::npos);
  EXPECT_NE(r.output.find("[       OK ] Leaver.EndsItsOwnThread"), std::string::npos);
  EXPECT_EQ(r.output.find("still run after the last test"), std::string::npos) << r.output;
}

}  // namespace
