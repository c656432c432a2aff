// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/errorlog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>
#include <optional>

#include "platform/core/eventloop.h"
#include "platform/core/roots.h"
#include "platform/testing/notices.h"

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/messagehook.h"
#include "platform/core/errors.h"
#include "platform/core/secrets.h"
#include "platform/core/thread.h"
#include "platform/testing/testroots.h"

namespace {

// Checks the program log by writing to it and reading the file back. The fixture points the
// folders at a temporary root, resets the log, installs the reporter and answers each notice box
// itself, keeping the box's text and style. A typical test sets a pending error, reports through
// LexicalModule::ErrorReporter, which adds that error to its text, and then compares lines and
// boxes. The rest covers the counter, the fallback log, masking and threads. Splitting takes place
// at the line feed alone, so each line read back still ends in a carriage return, which the
// expected texts include.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> out;
  std::istringstream in(zt::testing::ReadFile(path));
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

class ErrorLogTest : public ::testing::Test {
 protected:
  // The log is reset after the paths are set. The next line written then counts as the first of a
  // run, whose counter is taken from the clock and not from an earlier test's line.
  void SetUp() override {
    app::InitDefaultPaths();
    app::ResetProgramLog();
    app::DebugMessagesOn = false;
    app::MarathonModeOn = false;
    reporter.emplace();
    // The box is answered at once, so no test waits for a user. The text is stored before onBox
    // runs, and onBox runs before the answer is returned, so whatever it does happens while the
    // box still counts as open.
    notices.answer = [this](const zt::Notice& n) {
      boxes.push_back(n.text);
      styles.push_back(n.style);
      if (onBox) onBox();
      return 1;
    };
  }
  // The pending error, the registered secrets and the debug switch outlive the fixture object, so
  // they are cleared here or they would colour the next test.
  void TearDown() override {
    reporter.reset();
    zt::ClearPendingError();
    zt::secrets::ForgetAll();
    app::DebugMessagesOn = false;
  }
  // Optional, so that SetUp can create it after the paths are set and TearDown can end it first.
  // Left to member order it would be destroyed last, after roots and notices.
  std::optional<LexicalModule::ProgramReporter> reporter;
  std::vector<std::string> Log() { return Lines(LexicalModule::GetLogFilePath()); }

  zt::testing::ScopedRoots roots;
  zt::testing::RecordedNotices notices;
  std::vector<std::string> boxes;
  std::vector<int> styles;
  std::function<void()> onBox;
};

TEST_F(ErrorLogTest, LineFormatAndPlace) {
  // Quotes inside the text are written as they are, not doubled, and the line ends in CR LF.
  OCR::WriteLogLine("He said \"hi\", twice", {2026, 12, 15, 9, 5, 7, 7, 250});
  EXPECT_EQ(LexicalModule::GetLogFilePath(), roots.Base() + "/common/ZTessaly.log");
  const std::string raw = zt::testing::ReadFile(LexicalModule::GetLogFilePath());
  // First line of a run: second of the minute * 1000 + millisecond.
  EXPECT_EQ(raw, "#2026-12-15#,#09:05:07#,7250,\"He said \"hi\", twice\"\r\n");
}

TEST_F(ErrorLogTest, CounterIsTimeSincePreviousLineModuloAMinute) {
  // The counter works on the position within the minute, so whole minutes are lost: a is at 10500
  // and b at 12000, which gives 1500 although 61.5 seconds passed. For c, 10500 - 12000 = -1500
  // wraps by 60000 to 58500. For d, 10400 - 10500 = -100 stays negative: a small step back is not
  // wrapped.
  OCR::WriteLogLine("a", {2026, 1, 2, 3, 4, 10, 10, 500});
  OCR::WriteLogLine("b", {2026, 1, 2, 3, 5, 12, 12, 0});
  OCR::WriteLogLine("c", {2026, 1, 2, 3, 6, 10, 10, 500});
  OCR::WriteLogLine("d", {2026, 1, 2, 3, 7, 10, 10, 400});
  const auto lines = Log();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "#2026-01-02#,#03:05:12#,1500,\"b\"\r");
  EXPECT_EQ(lines[2], "#2026-01-02#,#03:06:10#,58500,\"c\"\r");
  EXPECT_EQ(lines[3], "#2026-01-02#,#03:07:10#,-100,\"d\"\r");
}

TEST_F(ErrorLogTest, ReportForms) {
  // The first argument is the condition that was checked: true means nothing is reported, so four
  // calls leave three lines.
  LexicalModule::ErrorReporter(true, "never written");
  LexicalModule::ErrorReporter(false, "ProcessQueue 5");
  zt::SetPendingError(53, "File not found");
  LexicalModule::ErrorReporter(false, "frmMDI::mnuOpen_Click()");
  // The number in brackets is the error in hexadecimal. A negative one is shown as its 32-bit
  // two's complement, so -2147221504 becomes 80040000, just as 53 becomes 35.
  zt::SetPendingError(-2147221504, "Automation error");
  LexicalModule::ErrorReporter(false, "Neg");
  const auto lines = Log();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(",\"Assertion failed: ProcessQueue 5\"\r"), std::string::npos);
  EXPECT_NE(lines[1].find(
                "\"Assertion failed: frmMDI::mnuOpen_Click() Error: 53 (35) File not found\""),
            std::string::npos);
  EXPECT_NE(lines[2].find("Error: -2147221504 (80040000) Automation error\""), std::string::npos);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ErrorLogTest, GuardReachesTheLogThroughTheOneReporter) {
  // The error raised inside the guarded function does not leave zt::Guard. It arrives in the log
  // under the name given to the guard.
  zt::Guard("frmMDI::fileTimer_Timer()", [] { zt::Raise(5, "Invalid procedure call"); });
  const auto lines = Log();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("frmMDI::fileTimer_Timer() Error: 5 (5) Invalid procedure call"),
            std::string::npos);
}

TEST_F(ErrorLogTest, MessageBoxForMissingComponentsOrInDebugMode) {
  // Switched on only to see that the box for error 339 switches it off again.
  app::MarathonModeOn = true;
  zt::SetPendingError(339, "Component not correctly registered");
  LexicalModule::ErrorReporter(false, "Load");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(styles[0], app::kMbOk | app::kMbInformation);
  EXPECT_FALSE(app::MarathonModeOn);
  zt::SetPendingError(5, "x");
  LexicalModule::ErrorReporter(false, "Other");
  EXPECT_EQ(boxes.size(), 1u);
  app::DebugMessagesOn = true;
  // The pending error is not set again: reporting leaves it in place, so this second report still
  // carries error 5. Only the debug switch has changed, and it alone brings the box.
  LexicalModule::ErrorReporter(false, "Other");
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find("Assertion failed: Other Error: 5 (5) x"), std::string::npos);
}

TEST_F(ErrorLogTest, AWorkersReportIsShownOnTheUiThreadNeverOnTheWorker) {
  app::DebugMessagesOn = true;
  std::thread::id boxThread;
  onBox = [&] { boxThread = std::this_thread::get_id(); };
  // The worker sets the error and reports it on its own thread. Its log line is written there and
  // then, while the box is queued until the UI loop runs on the test's thread.
  zt::Thread worker([] {
    zt::SetPendingError(339, "Component not correctly registered");
    LexicalModule::ErrorReporter(false, "ScanThread");
  });
  worker.Join();
  EXPECT_TRUE(boxes.empty());  // not yet: the UI thread has not run
  ASSERT_EQ(Log().size(), 1u);  // the line is in the log at once
  zt::EventLoop::Ui().RunPending();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("ScanThread Error: 339"), std::string::npos);
  EXPECT_EQ(boxThread, std::this_thread::get_id());
}

TEST_F(ErrorLogTest, ReportWhileTheBoxIsOpenIsDropped) {
  zt::SetPendingError(339, "missing");
  // Reports from inside the open box. If this were not dropped, the still pending error 339 would
  // open another box, which would report again, and so on without end.
  onBox = [] { LexicalModule::ErrorReporter(false, "nested"); };
  LexicalModule::ErrorReporter(false, "outer");
  const auto lines = Log();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("outer"), std::string::npos);
  // After the box closed, reports are written again.
  zt::ClearPendingError();
  LexicalModule::ErrorReporter(false, "later");
  EXPECT_EQ(Log().size(), 2u);
}

TEST_F(ErrorLogTest, DebugLinesOnlyInDebugMode) {
  LexicalModule::DebugLog("ZNDLBox: hidden");
  EXPECT_TRUE(Log().empty());
  app::DebugMessagesOn = true;
  // Debug lines carry the bare text, without the "Assertion failed: " that ErrorReporter puts in
  // front.
  LexicalModule::DebugLog("ZNDLBox: shown");
  const auto lines = Log();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"ZNDLBox: shown\""), std::string::npos);
}

TEST_F(ErrorLogTest, ASecretIsNeverWritten) {
  zt::secrets::Register("hunter2-teacher");
  // The secret stands both in the error's description and in the reported text, so masking has to
  // cover the whole assembled line.
  zt::SetPendingError(5, "bad password hunter2-teacher");
  LexicalModule::ErrorReporter(false, "Login hunter2-teacher");
  const std::string raw = zt::testing::ReadFile(LexicalModule::GetLogFilePath());
  EXPECT_EQ(raw.find("hunter2"), std::string::npos);
  EXPECT_NE(raw.find("Login ****"), std::string::npos);
}

TEST_F(ErrorLogTest, ALinkOrFifoInTheSharedFolderIsNeverWrittenThroughAndNoLineIsLost) {
  const std::string shared = LexicalModule::GetLogFilePath();
  const std::string victim = roots.Base() + "/victim";
  zt::testing::WriteFile(victim, "theirs\n");
  for (int kind = 0; kind < 2; ++kind) {
    // Removes the link itself on the second pass, not the file it points to, so victim can still
    // be compared.
    std::filesystem::remove(shared);
    if (kind == 0) {
      std::filesystem::create_symlink(victim, shared);
    } else {
      // Nobody reads this pipe, so a plain blocking open for writing would wait for ever and hang
      // the test.
      ASSERT_EQ(::mkfifo(shared.c_str(), 0600), 0);  // opening it must not block
    }
    OCR::WriteLogLine("line " + std::to_string(kind));
    EXPECT_EQ(zt::testing::ReadFile(victim), "theirs\n") << kind;
  }
  // The lines went to the account's own log instead.
  const std::string own = zt::testing::ReadFile(zt::roots::DataDir() + "/ZTessaly.log");
  EXPECT_NE(own.find("\"line 0\""), std::string::npos);
  EXPECT_NE(own.find("\"line 1\""), std::string::npos);
}

TEST_F(ErrorLogTest, ANewSharedLogTakesTheLinesOfEveryAccount) {
  const std::string shared = LexicalModule::GetLogFilePath();
  std::filesystem::remove(shared);
  OCR::WriteLogLine("first");
  struct stat st {};
  ASSERT_EQ(::stat(shared.c_str(), &st), 0);
  // A usual umask of 022 would cut a mode of 0666 given at creation down to 0644, and then other
  // accounts could not append to the shared log.
  EXPECT_EQ(st.st_mode & 0777, 0666u);  // whatever the umask
}

TEST_F(ErrorLogTest, UnwritableFolderLosesTheLineSilently) {
  // No folder can be created under /proc, so neither the common folder nor the temporary one can
  // take the log.
  app::Paths.CommonDataFolder = "/proc/zt-not-writable";
  app::Paths.ProductDataFolder = "";
  app::Paths.TempFolder = "/proc/zt-not-writable";
  app::ResetProgramLog();
  EXPECT_NO_THROW(OCR::WriteLogLine("lost"));
  EXPECT_NO_THROW(LexicalModule::ErrorReporter(false, "lost too"));
}

TEST_F(ErrorLogTest, SafeFromSeveralThreads) {
  std::vector<zt::Thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) {
        OCR::WriteLogLine("thread " + std::to_string(t) + " line " + std::to_string(i));
        zt::SetPendingError(5, "x");
        LexicalModule::ErrorReporter(false, "t" + std::to_string(t));
      }
    });
  }
  for (auto& th : threads) th.Join();
  const auto lines = Log();
  // 8 threads times 100 rounds times 2 lines. The exact count shows that none is lost, and the
  // pattern below, matched against whole lines, that none are mixed. It allows a minus sign
  // because the counter can be negative.
  ASSERT_EQ(lines.size(), 1600u);
  const std::regex form(R"(#\d{4}-\d\d-\d\d#,#\d\d:\d\d:\d\d#,-?\d+,".*"\r)");
  for (const auto& l : lines) ASSERT_TRUE(std::regex_match(l, form)) << l;
}

TEST(ErrorPart, HexIsUpperCaseWithoutLeadingZeros) {
  // Error number 0 means no error, so the description is dropped as well.
  EXPECT_EQ(app::FormatErrorPart(0, "x"), "");
  EXPECT_EQ(app::FormatErrorPart(339, "d"), " Error: 339 (153) d");
  EXPECT_EQ(app::FormatErrorPart(-1, "d"), " Error: -1 (FFFFFFFF) d");
}

}  // namespace
