// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "platform/core/eventloop.h"
#include "platform/testing/testroots.h"

// The test programs' main: the roots move before any test runs, and the
// main thread is the UI thread, as in the program.
int main(int argc, char** argv) {
  zt::EventLoop ui;
  zt::EventLoop::InstallUi(&ui);
  zt::testing::LeaveTestRootToTheTestMain();
  const std::string base = zt::testing::TestRootDir();
  std::filesystem::remove_all(base);
  zt::testing::MoveRootsTo(base + "/program");
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  zt::EventLoop::InstallUi(nullptr);
  std::error_code ec;
  if (rc == 0) std::filesystem::remove_all(base, ec);
  return rc;
}
