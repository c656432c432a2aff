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

#include "platform/core/clock.h"
#include "platform/core/eventloop.h"
#include "platform/core/thread.h"
#include "platform/testing/testroots.h"

namespace {

// How long the threads a test stopped get to end once it is over.
constexpr int64_t kThreadsEndMs = 10000;

// A test that leaves one of the program's threads running (a worker, a
// scan, a reader) fails by its name: such a thread would meet the next
// test, or the end of the program.  The threads running as the test
// starts (made by the test program's environment) may stay.
class ThreadsEndWithTheirTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { before_ = zt::RunningThreads(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (zt::WaitForRunningThreads(before_, kThreadsEndMs, zt::RealClock())) return;
    ADD_FAILURE() << "the test left " << zt::RunningThreads() - before_
                  << " of the program's threads running";
  }

 private:
  int before_ = 0;
};

}  // namespace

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
  ::testing::UnitTest::GetInstance()->listeners().Append(new ThreadsEndWithTheirTest);
  const int rc = RUN_ALL_TESTS();
  // Every thread has ended before the program does, its environment's
  // too.  One still running would meet the libraries' finalisers: the
  // program fails and ends without them.
  if (!zt::WaitForRunningThreads(0, kThreadsEndMs, zt::RealClock())) {
    std::fprintf(stderr, "%d of the program's threads still run after the last test\n",
                 zt::RunningThreads());
    std::fflush(nullptr);
    ::_exit(1);
  }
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
