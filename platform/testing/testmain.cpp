// Zandrel Tessaly - GPL-3.0-or-later
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
// AddressSanitizer's mark: GCC's macro, clang's feature.
#if defined(__SANITIZE_ADDRESS__)
#define ZT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZT_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(ZT_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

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
#if defined(ZT_ADDRESS_SANITIZER)
  // Under AddressSanitizer the leak check runs here, and the program ends
  // without the shared libraries' finalisers: there p11-kit's frees its
  // locale, and now and then found the C library's locale lock taken by a
  // thread that is gone, and the test program waited for ever after its
  // tests had passed.  The other builds end as usual.
  __lsan_do_leak_check();
  std::fflush(nullptr);
  ::_exit(rc);
#else
  return rc;
#endif
}
