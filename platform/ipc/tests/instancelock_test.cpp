// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/ipc/instancelock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/core/thread.h"
#include "platform/testing/testroots.h"

namespace zt::ipc {
namespace {

// Checks the instance lock across real processes made with fork, since a hold belongs to one
// process and ends with it. Children report through pipes whether they got the lock, and pipes
// also decide when they start or end, so the order of tries does not rest on timing. Between them
// the tests cover a refused second holder, a race of eight, a lock object inherited through fork
// and a path that cannot be opened.
TEST(InstanceLock, OneHolderAtATimeAndFreedWhenTheHolderEnds) {
  const std::string path = zt::testing::MakeTempDir("lock") + "/instance.lock";
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstanceLock lock(path);
    const char got = lock.TryAcquire() ? 'y' : 'n';
    (void)!write(toParent[1], &got, 1);
    char go;
    (void)!read(toChild[0], &go, 1);  // hold until the parent has tried
    // _exit runs neither destructors nor gtest's exit code in the child, so the lock goes by
    // process end alone, without a call to Release.
    _exit(0);                         // the kernel drops the lock
  }
  char got = 0;
  ASSERT_EQ(read(toParent[0], &got, 1), 1);
  ASSERT_EQ(got, 'y');
  InstanceLock mine(path);
  EXPECT_EQ(mine.Acquire(), InstanceLock::Result::kHeldElsewhere);
  EXPECT_EQ(mine.HolderPid(), child);
  (void)!write(toChild[1], "x", 1);
  int status = 0;
  // The child must be gone before the next try, or its lock could still stand.
  waitpid(child, &status, 0);
  EXPECT_TRUE(mine.TryAcquire());
  EXPECT_EQ(mine.HolderPid(), getpid());
  mine.Release();
  EXPECT_FALSE(mine.Held());
}

TEST(InstanceLock, OfManyStartedAtOnceExactlyOneHoldsIt) {
  const std::string path = zt::testing::MakeTempDir("race") + "/instance.lock";
  int start[2], results[2];
  ASSERT_EQ(pipe(start), 0);
  ASSERT_EQ(pipe(results), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < 8; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // A read sees end of file only when no process has the write end open, so each child drops
      // its inherited copy.
      close(start[1]);
      char go;
      (void)!read(start[0], &go, 1);  // all start when the pipe closes
      InstanceLock lock(path);
      const char got = lock.TryAcquire() ? 'y' : 'n';
      (void)!write(results[1], &got, 1);
      zt::SleepFor(1000, zt::RealClock());  // keep holding while the others try
      _exit(0);
    }
    children.push_back(pid);
  }
  close(start[0]);
  // This closes the last write end and wakes all eight children together.
  close(start[1]);
  int holders = 0;
  for (std::size_t i = 0; i < children.size(); ++i) {
    char got = 0;
    ASSERT_EQ(read(results[0], &got, 1), 1);
    if (got == 'y') ++holders;
  }
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  EXPECT_EQ(holders, 1);
}

TEST(InstanceLock, AForkedChildDoesNotShareItsParentsHold) {
  const std::string path = zt::testing::MakeTempDir("fork") + "/instance.lock";
  InstanceLock lock(path);
  ASSERT_TRUE(lock.TryAcquire());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The inherited object must neither count as held nor unlock the parent.
    const bool got = lock.TryAcquire();
    // Releasing in the child must leave the parent's hold alone, which the second lock object
    // below confirms.
    lock.Release();
    _exit(got ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  InstanceLock other(path);
  EXPECT_EQ(other.Acquire(), InstanceLock::Result::kHeldElsewhere);
}

TEST(InstanceLock, UnusableFolderRefusesInsteadOfCrashing) {
  InstanceLock lock("/nonexistent-folder-of-no-one/instance.lock");
  EXPECT_EQ(lock.Acquire(), InstanceLock::Result::kUnavailable);
  EXPECT_EQ(lock.HolderPid(), 0);
}

}  // namespace
}  // namespace zt::ipc
