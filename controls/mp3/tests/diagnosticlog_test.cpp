// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/diagnosticlog.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <sstream>

#include "platform/core/roots.h"
#include "platform/testing/testroots.h"

namespace sonavra {
namespace {

// Tests the diagnostic log through the files it leaves: the form of a line, the trimming of an old
// log, two processes appending to one file, and the fallback folder. The tests let the log write
// to a temporary place and then read the file back. Lines splits at the line feed only, so the
// carriage return stays at the end of each line and the expectations include it.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> out;
  std::istringstream in(zt::testing::ReadFile(path));
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(DiagnosticLogTest, LinesCarryTheStampAndScopesTheirName) {
  const std::string path = zt::testing::MakeTempDir("log") + "/t.log";
  {
    DiagnosticLog log(path, true);
    ASSERT_TRUE(log.IsOpen());
    log.LogLineF("CollectFormats returning %d", 1);
    { DiagnosticLogScope scope(&log, "Wave2Mp3()"); }
    { DiagnosticLogScope scope(&log, "no parenthesis"); }
    log.LogLine(std::string(5000, 'x'));
  }
  const std::vector<std::string> lines = Lines(path);
  // One line from LogLineF, an enter and an exit line from each of the two scopes, and the long
  // line.
  ASSERT_EQ(lines.size(), 6u);
  const std::regex stamp(R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2}\.\d{3}\t.*\r)");
  for (const std::string& l : lines) EXPECT_TRUE(std::regex_match(l, stamp)) << l;
  auto text = [&](size_t i) { return lines[i].substr(lines[i].find('\t') + 1); };
  EXPECT_EQ(text(0), "CollectFormats returning 1\r");
  EXPECT_EQ(text(1), "Enter Wave2Mp3()\r");
  EXPECT_TRUE(std::regex_match(text(2), std::regex(R"(Exiting Wave2Mp3 \(\d+ elapsed time\)\r)")));
  // The exit line takes its name from the text before the parenthesis; without one it shows
  // question marks.
  EXPECT_TRUE(std::regex_match(text(4), std::regex(R"(Exiting \?\?\? \(\d+ elapsed time\)\r)")));
  // 2,000 characters and the carriage return.
  EXPECT_EQ(text(5).size(), 2001u);  // cut at 2,000 characters
}

TEST(DiagnosticLogTest, KeepsOnlyTheLastWholeLinesWhenNotTruncating) {
  const std::string path = zt::testing::MakeTempDir("log") + "/keep.log";
  std::string old;
  for (int i = 0; i < 100; ++i) old += "line " + std::to_string(i) + "\r\n";
  zt::testing::WriteFile(path, old);
  { DiagnosticLog log(path, false, 50); }
  const std::string kept = zt::testing::ReadFile(path);
  // The last lines are 9 bytes each with their line end, so at most five of them, 45 bytes, fit
  // whole into 50.
  EXPECT_LE(kept.size(), 50u);
  EXPECT_EQ(kept.substr(0, 5), "line ");
  EXPECT_EQ(kept.substr(kept.size() - 9), "line 99\r\n");
}

TEST(DiagnosticLogTest, TwoProgramsAppendWholeLines) {
  const std::string path = zt::testing::MakeTempDir("log") + "/shared.log";
  // The temporary log is closed again at the end of this statement, so the children inherit no
  // open log object from it.
  DiagnosticLog(path, true);
  const std::string body(300, 'p');
  std::vector<pid_t> children;
  for (int c = 0; c < 2; ++c) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The limit lies far above what 800 lines of some 300 characters need, so that trimming does
      // not remove any.
      DiagnosticLog log(path, false, 1 << 30);
      for (int i = 0; i < 400; ++i) log.LogLine(std::to_string(c) + body);
      // Leaves without running the parent's test teardown in the child. The destructor of log does
      // not run either, so the lines must already be in the file.
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(status, 0);
  }
  const std::vector<std::string> lines = Lines(path);
  EXPECT_EQ(lines.size(), 800u);
  for (const std::string& l : lines) {
    const std::string t = l.substr(l.find('\t') + 1);
    EXPECT_TRUE(t == "0" + body + "\r" || t == "1" + body + "\r") << l.substr(0, 80);
  }
}

TEST(DiagnosticLogTest, FallsBackWhenTheSharedFolderCannotBeUsed) {
  zt::testing::ScopedRoots roots;
  // A file where the shared folder should be: nothing can be made there.
  const std::string blocked = roots.Base() + "/blocked";
  zt::testing::WriteFile(blocked, "");
  setenv("ZT_COMMON_DATA_DIR", blocked.c_str(), 1);
  // Closes a log that an earlier call may have opened, so that SonavraLog picks its path under the
  // changed environment.
  CloseSonavraLog();
  DiagnosticLog* log = SonavraLog();
  EXPECT_EQ(log->Path(), zt::roots::DataDir() + "/Sonavra.log");
  log->LogLine("hello");
  EXPECT_EQ(Lines(log->Path()).size(), 1u);
  CloseSonavraLog();
}

}  // namespace
}  // namespace sonavra
