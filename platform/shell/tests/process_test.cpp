// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/shell/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/thread.h"
#include "platform/testing/clocks.h"

namespace zt::shell {
namespace {

// The process is gone or a zombie waiting for its new parent; a killed
// process needs a moment to die, so this waits a bounded time for it.
bool Ended(pid_t pid) {
  // Real time, not the process clock: under a ManualClock that nobody advances, this limit would
  // not be reached.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The name in parentheses may itself hold blanks or a parenthesis, so the last one is sought.
    // In "12 (a) b) Z 1" it is the one after b, and the state letter Z stands two places on.
    const std::size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') return true;
    std::this_thread::yield();
  }
  return false;
}

ProcessResult RunArgs(std::vector<std::string> args, int64_t timeoutMs = 20000) {
  ProcessOptions o;
  o.args = std::move(args);
  o.timeoutMs = timeoutMs;
  return RunProcess(o);
}

// Arguments reach the program as they are: nothing is interpreted by a
// shell on the way.
TEST(Process, ArgumentsAreNeverInterpreted) {
  const ProcessResult r = RunArgs({"echo", "a;b", "$(id)", "`x`", "'q'", "*"});
  ASSERT_TRUE(r.Succeeded()) << r.error;
  EXPECT_EQ(r.output, "a;b $(id) `x` 'q' *\n");
}

TEST(Process, ExitCodesSignalsAndMissingPrograms) {
  const ProcessResult failed = RunArgs({"sh", "-c", "echo out; echo err >&2; exit 3"});
  EXPECT_EQ(failed.status, ProcessStatus::kExited);
  EXPECT_EQ(failed.exitCode, 3);
  // Both streams land in the one output, in the order they were written.
  EXPECT_EQ(failed.output, "out\nerr\n");
  EXPECT_FALSE(failed.Succeeded());
  EXPECT_FALSE(failed.error.empty());

  const ProcessResult killed = RunArgs({"sh", "-c", "kill -9 $$"});
  EXPECT_EQ(killed.status, ProcessStatus::kSignalled);
  // Here the code is the bare signal number, 9, told apart from an exit code by the status;
  // StartedProgramExit adds 128 instead.
  EXPECT_EQ(killed.exitCode, SIGKILL);

  const ProcessResult missing = RunArgs({"no-such-program-zt"});
  EXPECT_EQ(missing.status, ProcessStatus::kNotStarted);
  EXPECT_NE(missing.error.find("not installed"), std::string::npos);
  EXPECT_EQ(RunArgs({}).status, ProcessStatus::kNotStarted);
  EXPECT_EQ(FindProgram("sh").front(), '/');
  EXPECT_EQ(FindProgram(""), "");
}

// At the time-out the whole process group goes, helpers it started too.
TEST(Process, TimeOutKillsTheWholeGroup) {
  PrivateFolder folder;
  const std::string fifo = folder.Path() + "/pid";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ManualClock clock;
  zt::testing::ScopedProcessClock use(&clock);
  // The time runs out once the helper is running.
  pid_t helper = 0;
  // Opening the fifo blocks until the shell opens it to write, and the pid arrives only after the
  // helper has started. Waiting for a waiter as well keeps the clock from moving before RunProcess
  // waits on it, when the 5000 ms would be spent too early and the time-out might not come.
  zt::Thread advance([&] {
    std::ifstream in(fifo);
    in >> helper;
    while (clock.Waiters() == 0) std::this_thread::yield();
    clock.Advance(5000);
  });
  // The shell's own wait keeps it alive beside its helper, so only the time-out can end the run.
  const ProcessResult r = RunArgs({"sh", "-c", "sleep 60 & echo $! > \"$0\"; wait", fifo}, 5000);
  // The join comes before helper is read, since the other thread writes it.
  advance.Join();
  EXPECT_EQ(r.status, ProcessStatus::kTimedOut);
  EXPECT_FALSE(r.error.empty());
  ASSERT_GT(helper, 0);
  EXPECT_TRUE(Ended(helper));
}

// A program that ends leaves nothing of its group running.
TEST(Process, NothingOutlivesTheProgram) {
  // The helper's output goes to /dev/null so that it does not hold the output pipe open after the
  // shell has ended.
  const ProcessResult r = RunArgs({"sh", "-c", "sleep 60 >/dev/null 2>&1 & echo $!"});
  ASSERT_TRUE(r.Succeeded()) << r.error;
  const pid_t helper = static_cast<pid_t>(std::stol(r.output));
  EXPECT_TRUE(Ended(helper));
}

TEST(Process, InputComesFromMemoryAndAProgramThatNeverReadsItDoesNotBlock) {
  ProcessOptions o;
  o.args = {"sh", "-c", "read line; echo \"got $line\""};
  o.input = "secret\n";
  ProcessResult r = RunProcess(o);
  ASSERT_TRUE(r.Succeeded()) << r.error;
  EXPECT_EQ(r.output, "got secret\n");
  o.args = {"true"};
  // That is 1048576 bytes, while a Linux pipe holds 65536 by default. The program exits without
  // reading, so the input cannot all be delivered, and the run must still count as a success.
  o.input = std::string(1 << 20, 'x');  // far beyond a pipe's buffer
  r = RunProcess(o);
  EXPECT_TRUE(r.Succeeded()) << r.error;
}

TEST(Process, PrivateHomeEnvironmentAndOutputLimit) {
  std::string home;
  {
    PrivateFolder folder;
    ASSERT_TRUE(folder.Ok());
    home = folder.Path();
    EXPECT_EQ(std::filesystem::status(home).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    ProcessOptions o;
    o.args = {"sh", "-c", "echo \"$HOME|$TMPDIR|$PWD|$ZT_X\"; touch scratch"};
    o.privateHome = home;
    // The same name twice: the later value wins, so the program prints 2.
    o.environment = {"ZT_X=1", "ZT_X=2"};
    const ProcessResult r = RunProcess(o);
    ASSERT_TRUE(r.Succeeded()) << r.error;
    EXPECT_EQ(r.output, home + "|" + home + "|" + home + "|2\n");
    // The relative name landed in the private home, which is therefore the working folder too.
    EXPECT_TRUE(std::filesystem::exists(home + "/scratch"));
  }
  // Leaving the scope removed the folder together with the scratch file in it.
  EXPECT_FALSE(std::filesystem::exists(home));

  ProcessOptions o;
  o.args = {"sh", "-c", "yes | head -c 100000"};
  o.maxOutputBytes = 10;
  const ProcessResult r = RunProcess(o);
  EXPECT_TRUE(r.Succeeded());
  // Ten bytes are five lines of "y" and a newline. The rest of the 100000 is dropped without
  // failing the program.
  EXPECT_EQ(r.output, "y\ny\ny\ny\ny\n");
}

}  // namespace
}  // namespace zt::shell
