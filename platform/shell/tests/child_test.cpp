// Zandrel Tessaly - GPL-3.0-or-later
// A program waited for later: its files, its exit code, a wait on the hand
// clock, and an end that takes its whole group.
#include "platform/shell/child.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/shell/office.h"
#include "platform/shell/process.h"
#include "platform/testing/clocks.h"
#include "platform/testing/testroots.h"

namespace zt::shell {
namespace {

TEST(Child, ReadsAndWritesItsFilesAndTellsItsExitCode) {
  const std::string dir = zt::testing::MakeTempDir("child");
  zt::testing::WriteFile(dir + "/in.txt", "from the file\n");
  Child c;
  ChildOptions o;
  o.args = {"sh", "-c", "cat; echo \"$ZT_X\" >&2; exit 4"};
  o.environment = {"ZT_X=seen"};
  o.inputFile = dir + "/in.txt";
  o.outputFile = dir + "/out.txt";
  ASSERT_TRUE(c.Start(o)) << c.Error();
  EXPECT_TRUE(c.Wait(20000));
  EXPECT_FALSE(c.Running());
  EXPECT_EQ(c.ExitCode(), 4);
  EXPECT_EQ(zt::testing::ReadFile(dir + "/out.txt"), "from the file\nseen\n");

  Child missing;
  EXPECT_FALSE(missing.Start({.args = {"zt-no-such-program-here"}}));
  EXPECT_NE(missing.Error().find("not installed"), std::string::npos);
  EXPECT_EQ(missing.ExitCode(), -1);
  EXPECT_TRUE(missing.Wait(0));
}

// Errors apart from the output, and a variable of ours kept from it.
TEST(Child, WritesItsErrorsApartAndLosesARemovedVariable) {
  const std::string dir = zt::testing::MakeTempDir("childerr");
  ::setenv("ZT_CHILD_GONE", "here", 1);
  Child c;
  ASSERT_TRUE(c.Start({.args = {"sh", "-c", "echo \"out${ZT_CHILD_GONE-unset}\"; echo err >&2"},
                       .environment = {"ZT_CHILD_GONE"},
                       .outputFile = dir + "/out.txt",
                       .errorFile = dir + "/err.txt"}))
      << c.Error();
  ::unsetenv("ZT_CHILD_GONE");
  ASSERT_TRUE(c.Wait(20000));
  EXPECT_EQ(c.ExitCode(), 0);
  EXPECT_EQ(zt::testing::ReadFile(dir + "/out.txt"), "outunset\n");
  EXPECT_EQ(zt::testing::ReadFile(dir + "/err.txt"), "err\n");
}

TEST(Child, AWaitRunsOnTheHandClockAndTerminateEndsTheGroup) {
  const std::string fifo = zt::testing::MakeTempDir("child") + "/ready";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Open before the start, so the program's open of its output never
  // waits for a reader.
  const int ready = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(ready, 0);
  ManualClock clock;
  zt::testing::ScopedProcessClock use(&clock);
  Child c;
  ASSERT_TRUE(c.Start({.args = {"sh", "-c", "trap '' TERM; echo ready; sleep 60 & wait"},
                       .outputFile = fifo}));
  ::fcntl(ready, F_SETFL, 0);
  char first = 0;
  EXPECT_EQ(::read(ready, &first, 1), 1);  // the trap is set
  ::close(ready);
  auto advance = zt::testing::AdvanceOnceWaiting(clock, 1000);
  EXPECT_FALSE(c.Wait(1000));
  advance.Join();
  EXPECT_TRUE(c.Running());
  // The shell ignores the request; the force after the grace ends it.
  advance = zt::testing::AdvanceOnceWaiting(clock, 500);
  c.Terminate(500);
  advance.Join();
  EXPECT_FALSE(c.Running());
  EXPECT_EQ(c.ExitCode(), 128 + SIGKILL);
}

// A program killed while its helpers run (a conversion: LibreOffice's
// launcher and the converter it starts) takes them with it.
TEST(Child, TheGroupEndsWithTheProgramThatStartedIt) {
  const std::string fifo = zt::testing::MakeTempDir("orphan") + "/pid";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Both ends, so the read waits for the helper's line, not for its open.
  const int said = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(said, 0);
  int started[2];
  ASSERT_EQ(::pipe(started), 0);
  std::fflush(nullptr);
  const pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    // The helper names the program it left running, then waits for it.
    Child c;
    const bool ok = c.Start({.args = {"sh", "-c", "sleep 600 & echo $!; wait"}, .outputFile = fifo});
    const char done = ok ? 1 : 0;
    (void)!::write(started[1], &done, 1);
    if (ok) c.Wait(600000);
    ::_exit(1);
  }
  struct Ends {
    pid_t pid;
    ~Ends() {
      if (pid <= 0) return;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } ends{program};
  ::close(started[1]);
  char ok = 0;
  ASSERT_EQ(::read(started[0], &ok, 1), 1);
  ::close(started[0]);
  ASSERT_EQ(ok, 1);
  char text[32] = {};
  ASSERT_GT(::read(said, text, sizeof text - 1), 0);
  ::close(said);
  const pid_t helper = static_cast<pid_t>(std::atol(text));
  ASSERT_GT(helper, 0) << text;
  const int watch = static_cast<int>(::syscall(SYS_pidfd_open, helper, 0));
  ASSERT_GE(watch, 0);
  ::kill(program, SIGKILL);
  ::waitpid(program, nullptr, 0);
  ends.pid = -1;
  // The helper ends without anyone asking it: its end is what the test
  // waits for (a minute only keeps a fault from hanging the test).
  pollfd ended{watch, POLLIN, 0};
  EXPECT_EQ(::poll(&ended, 1, 60000), 1) << "the helper outlived its program";
  ::close(watch);
  ::kill(helper, SIGKILL);
}

TEST(Office, TheCommandLineHasAPrivateProfileAndAnAbsoluteSource) {
  const std::vector<std::string> args =
      OfficeArgs("/tmp/p", {"--convert-to", "rtf", "--outdir", "/tmp/o"}, "-rf.docx");
  ASSERT_GE(args.size(), 4u);
  EXPECT_EQ(args[1], "-env:UserInstallation=file:///tmp/p");
  EXPECT_EQ(args.back().front(), '/');
  EXPECT_NE(std::find(args.begin(), args.end(), "--headless"), args.end());
  const std::string dir = zt::testing::MakeTempDir("profile");
  ASSERT_TRUE(MakeOfficeProfile(dir + "/p"));
  const std::string settings = zt::testing::ReadFile(dir + "/p/user/registrymodifications.xcu");
  EXPECT_NE(settings.find("DisableMacrosExecution\" oor:op=\"fuse\"><value>true"), std::string::npos);
}

}  // namespace
}  // namespace zt::shell
