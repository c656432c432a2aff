// Zandrel Tessaly - GPL-3.0-or-later
#include "router/routercommand.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/testing/testroots.h"
#include "router/tests/routertestsupport.h"

namespace router {
namespace {

using Words = std::vector<std::string>;

TEST(RouterCommand, WordsQuotesAndEscapes) {
  struct Case {
    const char* line;
    Words words;
    bool ok;
  } cases[] = {
      {"/usr/bin/app %s -d", {"/usr/bin/app", "%s", "-d"}, true},
      {"  \"/opt/My App/app\"   \"%s\" -d ", {"/opt/My App/app", "%s", "-d"}, true},
      {"'/a b/c' %s", {"/a b/c", "%s"}, true},
      {"/x/a\\ b \"q\\\"uote\"", {"/x/a b", "q\"uote"}, true},
      {"/bin/echo $HOME `id` ; rm *", {"/bin/echo", "$HOME", "`id`", ";", "rm", "*"}, true},
      {"/bin/app \"unclosed", {"/bin/app", "unclosed"}, false},
      {"", {}, true},
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(SplitCommandLine(c.line, &ok), c.words) << c.line;
    EXPECT_EQ(ok, c.ok) << c.line;
  }
  // A quoted word reads back as itself.
  for (const std::string w : {"plain", "with blank", "a\"quote", "back\\slash", "it's"})
    EXPECT_EQ(SplitCommandLine(QuoteWord(w) + " x"), (Words{w, "x"})) << w;
}

TEST(RouterCommand, TheFileGoesInByPlainReplacement) {
  EXPECT_EQ(CommandForFile("/bin/app %s --out=%s.txt 100% %d %%s", "/tmp/ZPR1a2b.tif"),
            (Words{"/bin/app", "/tmp/ZPR1a2b.tif", "--out=/tmp/ZPR1a2b.tif.txt", "100%", "%d",
                   "%/tmp/ZPR1a2b.tif"}));
  // A path with blanks stays one word.
  EXPECT_EQ(CommandForFile("/bin/app %s", "/tmp/My Printouts/a.tif"),
            (Words{"/bin/app", "/tmp/My Printouts/a.tif"}));
}

TEST(RouterCommand, UsableCommandsAndTheirPrograms) {
  EXPECT_TRUE(IsUsableCommand("/usr/bin/zandrel-tessaly %s -d"));
  EXPECT_TRUE(IsUsableCommand("\"/opt/Zandrel Tessaly/zandrel-tessaly\" \"%s\""));
  EXPECT_FALSE(IsUsableCommand("/usr/bin/zandrel-tessaly -d"));  // no %s
  EXPECT_FALSE(IsUsableCommand("zandrel-tessaly %s"));           // no full path
  EXPECT_FALSE(IsUsableCommand("\"/opt/x %s"));                  // unclosed quote
  EXPECT_EQ(ProgramFileOf("\"/opt/Zandrel Tessaly/Zandrel-Tessaly\" %s"), "zandrel-tessaly");
  EXPECT_EQ(ProgramFileOf(""), "");

  // A quoted path of a program that is there counts as there.
  const std::string dir = zt::testing::MakeTempDir("My Programs");
  testing::WriteProgram(dir + "/viewer");
  EXPECT_TRUE(ProgramExists("\"" + dir + "/viewer\" %s"));
  EXPECT_FALSE(ProgramExists("\"" + dir + "/gone\" %s"));
}

TEST(RouterCommand, LaunchingRunsTheProgramWithoutAShellAndReportsOneThatCannotRun) {
  const std::string dir = zt::testing::MakeTempDir("launch");
  const std::string source = dir + "/in file.tif";
  zt::testing::WriteFile(source, "pages");
  std::string error;
  ASSERT_TRUE(LaunchCommand("/bin/cp %s \"" + dir + "/copy;rm -rf x.tif\"", source, &error)) << error;
  EXPECT_TRUE(testing::WaitFor([&] { return std::filesystem::exists(dir + "/copy;rm -rf x.tif"); }));
  EXPECT_FALSE(LaunchCommand(dir + "/no-such-program %s", source, &error));
  EXPECT_FALSE(error.empty());
}

// Started from a print job's backend, whose standard error is the job's
// status pipe: the program holds no end of it, so the job ends with the
// hand-over and not with the program.
TEST(RouterCommand, AStartedProgramHoldsNoneOfTheStartersStreams) {
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const int savedOut = ::dup(1), savedErr = ::dup(2);
  ::dup2(pipe[1], 1);
  ::dup2(pipe[1], 2);
  ::close(pipe[1]);
  std::string error;
  pid_t pid = -1;
  const bool started =
      LaunchWords({"/bin/sh", "-c", "echo out; echo err >&2"}, &error, &pid);
  ::dup2(savedOut, 1);
  ::dup2(savedErr, 2);
  ::close(savedOut);
  ::close(savedErr);
  ASSERT_TRUE(started) << error;
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED), 0);
  // Every write end is closed now: the read sees the end at once.
  char buffer[64];
  const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
  ::close(pipe[0]);
  EXPECT_EQ(n, 0) << std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace
}  // namespace router
