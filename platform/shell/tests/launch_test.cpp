// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/shell/launch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/testroots.h"

namespace zt::shell {
namespace {

TEST(StartProgram, PassesEachArgumentAsItStandsAndDoesNotWait) {
  zt::testing::ScopedRoots roots;
  const std::string dir = zt::testing::MakeTempDir("launch");
  const std::string script = dir + "/record.sh";
  const std::string out = dir + "/args.txt";
  zt::testing::WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OUT\"\n");
  ::chmod(script.c_str(), 0755);
  ::setenv("OUT", out.c_str(), 1);
  // Each argument would change if a shell read it: the blank would split the first, the semicolon
  // would end a command, $(id) would be run and * would become file names. The script prints one
  // argument a line, so any such change shows in the file.
  const StartResult r = StartProgram({script, "a b", "x;rm -rf /", "$(id)", "*"});
  ::unsetenv("OUT");
  ASSERT_TRUE(r.Started()) << r.error;
  int status = 0;
  // Waiting here also means the output file is complete before it is read below.
  ASSERT_EQ(::waitpid(r.pid, &status, 0), r.pid);  // the script ends at once
  std::ifstream in(out);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(), "a b\nx;rm -rf /\n$(id)\n*\n");
  EXPECT_EQ(ReapStartedPrograms(), 0u);  // reaped elsewhere: forgotten
}

TEST(StartProgram, AMissingProgramIsToldNotStarted) {
  const StartResult r = StartProgram({"zt-no-such-program-here"});
  EXPECT_FALSE(r.Started());
  EXPECT_NE(r.error.find("not installed"), std::string::npos);
  EXPECT_FALSE(StartProgram({}).Started());
}

TEST(StartProgram, EndedProgramsAreReapedByTheNextStart) {
  const StartResult r = StartProgram({"true"});
  ASSERT_TRUE(r.Started()) << r.error;
  siginfo_t info{};
  // WNOWAIT waits for the end but leaves the zombie in place, so the reaping is still to be done
  // by the call under test.
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(r.pid), &info, WEXITED | WNOWAIT), 0);
  // The result is 0 although a program is reaped here, so it does not count the reaped ones.
  EXPECT_EQ(ReapStartedPrograms(), 0u);
  // -1 means there is no such child any more; a program still running would give 0, and an
  // unreaped one its pid.
  EXPECT_EQ(::waitpid(r.pid, nullptr, WNOHANG), -1);  // already reaped
}

TEST(StartProgram, HowAStartedProgramEndedIsKnownOnceItHas) {
  const std::string dir = zt::testing::MakeTempDir("ended");
  const std::string go = dir + "/go";
  // The path in go arrives as $0, and the loop ends only when that file exists, so the program is
  // certain to be running at the first question.
  const StartResult waiting =
      StartProgram({"sh", "-c", "while [ ! -e \"$0\" ]; do sleep 0.05; done; exit 3", go});
  ASSERT_TRUE(waiting.Started()) << waiting.error;
  EXPECT_EQ(StartedProgramExit(waiting.pid), -1);
  zt::testing::WriteFile(go, "");
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(waiting.pid), &info, WEXITED | WNOWAIT), 0);
  EXPECT_EQ(StartedProgramExit(waiting.pid), 3);
  // The kernel hands out an exit status once, so the second answer has to come from a kept record.
  EXPECT_EQ(StartedProgramExit(waiting.pid), 3);  // asked again

  const StartResult killed = StartProgram({"sh", "-c", "kill -ABRT $$"});
  ASSERT_TRUE(killed.Started()) << killed.error;
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(killed.pid), &info, WEXITED | WNOWAIT), 0);
  // Death by a signal is told as 128 plus its number: SIGABRT is 6 on Linux, so 134.
  EXPECT_EQ(StartedProgramExit(killed.pid), 128 + SIGABRT);
  // Process 1 was not started from here, and -2 keeps that apart from -1, still running.
  EXPECT_EQ(StartedProgramExit(1), -2);
}

// A PATH of stand-ins: what can show an address is a $BROWSER, the
// desktop's https handler, or a browser xdg-open falls back on.
TEST(CanOpenWebAddresses, ABrowserTheHandlerOrNothing) {
  zt::testing::ScopedRoots roots;
  const std::string bin = zt::testing::MakeTempDir("bin");
  auto program = [&](const std::string& name, const std::string& body) {
    zt::testing::WriteFile(bin + "/" + name, "#!/bin/sh\n" + body + "\n");
    ::chmod((bin + "/" + name).c_str(), 0755);
  };
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  const char* oldBrowser = std::getenv("BROWSER");
  // Copied, because changing the environment may invalidate the pointer from getenv; oldBrowser
  // afterwards only tells whether the variable was set.
  const std::string keptBrowser = oldBrowser ? oldBrowser : "";
  ::setenv("PATH", bin.c_str(), 1);
  ::unsetenv("BROWSER");
  program("xdg-mime", "exit 0");  // no handler
  program("xdg-open", "exit 3");
  EXPECT_FALSE(CanOpenWebAddresses());
  EXPECT_FALSE(OpenWebAddress("https://example.org/").Started());
  ::setenv("BROWSER", "no-such-browser:lynx", 1);
  // Neither name in the colon-separated list is in bin yet; adding lynx, the second one, is enough
  // to change the answer.
  EXPECT_FALSE(CanOpenWebAddresses());
  program("lynx", "exit 0");
  EXPECT_TRUE(CanOpenWebAddresses());
  ::unsetenv("BROWSER");
  program("xdg-mime", "echo firefox-esr.desktop");
  EXPECT_TRUE(CanOpenWebAddresses());
  // The handler is silent again, so chromium alone makes the next answer true.
  program("xdg-mime", "exit 0");
  program("chromium", "exit 0");
  EXPECT_TRUE(CanOpenWebAddresses());
  ::setenv("PATH", oldPath.c_str(), 1);
  if (oldBrowser) ::setenv("BROWSER", keptBrowser.c_str(), 1);
}

}  // namespace
}  // namespace zt::shell
