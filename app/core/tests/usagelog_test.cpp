// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/usagelog.h"
#include "app/core/tests/nullcore.h"

#include <gtest/gtest.h>

#include "app/core/application.h"

#include "platform/testing/notices.h"

#include <ctime>
#include <filesystem>
#include <regex>

#include "app/core/apppaths.h"
#include "app/core/messagehook.h"
#include "platform/testing/testroots.h"

namespace UserLog {
namespace {

namespace fs = std::filesystem;
using zt::testing::ReadFile;
using zt::testing::WriteFile;

// Follows the usage log from its first line to the HTML reports made from it. The tests write
// events with fixed times, then compare the file or the report text exactly. The global settings
// steer what happens: LogEvents and ProgramClosing decide whether anything is written,
// UserDataFolder where, and LogMaxDays how many days a log-in keeps. A current log begins with
// this header, whose last field is the version that the conversion test raises from 1 to 2.
const std::string kHeader = "29830,\"Usage Log\",2\r\n";

// Gives a local time in March 2026: tm_mon counts from 0, so 2 is March, and tm_year counts from
// 1900. The -1 lets mktime decide on summer time, so the hour stays as given in any time zone.
// At(2, 9, 15) is Monday, 2 March, 09:15.
std::time_t At(int day, int hour, int minute = 0) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 2;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

class UsageLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default paths come first, because the next line replaces one of them with a folder of
    // the test's own.
    app::InitDefaultPaths();
    app::Paths.UserDataFolder = zt::testing::MakeTempDir("userlog");
    app::CurrentUserName = "ANN";
    app::LogEvents = true;
    app::LogMaxDays = 5;
    app::ProgramClosing = false;
  }
  void TearDown() override {
    // The flag is global, so it is switched off to keep later tests from writing a log.
    app::LogEvents = false;
  }
  void Log(std::time_t when, int16_t code, const std::string& a, const std::string& b = "") {
    LogUserEventAt(when, code, a, b);
  }
  // The test's result window.
  struct Ports final : app::testing::NullUsageLogPorts {
    bool OpenResultWindow(const std::string& path, const std::string& caption) override {
      // Without a function set, the window counts as not opened, so a test that expects no window
      // needs no preparation.
      return openResult && openResult(path, caption);
    }
    std::function<bool(const std::string&, const std::string&)> openResult;
  } services_;
};

TEST_F(UsageLogTest, FirstEventWritesTheHeaderAndQuotesBecomeSectionSigns) {
  // A double quote would end the field, so it is stored as a section sign. The line break becomes
  // two blanks, which keeps the event on one line of the file.
  Log(At(2, 9, 15), kUsageReadingStarted, "He said \"hi\"\r\nthen", "");
  // At exactly midnight the stamp is the date alone, without a time.
  Log(At(3, 0, 0), kUsageLoggedOut, "ANN");
  EXPECT_EQ(ReadFile(LogPath()),
            kHeader +
                "#2026-03-02 09:15:00#,305,\"He said \xC2\xA7hi\xC2\xA7  then\",\"\"\r\n"
                "#2026-03-03#,319,\"ANN\",\"\"\r\n");
  const std::string html = BuildCompleteReport(LogPath(), "ANN");
  // The report turns the section signs back into quotes, but the two blanks stay, as nothing marks
  // them as a former line break.
  EXPECT_NE(html.find("<td>Start reading: He said \"hi\"  then</td></tr>"), std::string::npos);
}

TEST_F(UsageLogTest, NothingIsWrittenWhileLoggingIsOffOrTheProgramCloses) {
  app::LogEvents = false;
  Log(At(2, 9), kUsageDocOpened, "Essay");
  app::LogEvents = true;
  app::ProgramClosing = true;
  Log(At(2, 9), kUsageDocOpened, "Essay");
  app::ProgramClosing = false;
  EXPECT_FALSE(fs::exists(LogPath()));
  // Nor without a user folder (shared layout before the log-on).
  const std::string folder = app::Paths.UserDataFolder;
  app::Paths.UserDataFolder.clear();
  Log(At(2, 9), kUsageDocOpened, "Essay");
  // With an empty folder the log's path would shrink to this one, in the root of the file system.
  EXPECT_FALSE(fs::exists("/UserLog.log"));
  app::Paths.UserDataFolder = folder;
  // Except the deletion from the options dialog, stamped as it happens.
  app::LogEvents = false;
  DeleteLogFromOptions();
  const std::string log = ReadFile(LogPath());
  // This event carries the real time, so only its form can be checked. The time part is optional
  // because a stamp at midnight has none.
  EXPECT_TRUE(std::regex_match(log, std::regex(kHeader + "#[-0-9]+( [:0-9]+)?#,322,\"\",\"\"\r\n")))
      << log;
  EXPECT_FALSE(app::LogEvents);
}

TEST_F(UsageLogTest, ALogThatVanishedStartsAgainWithItsHeader) {
  Log(At(2, 9), kUsageLoggedIn, "ANN");
  fs::remove(LogPath());
  Log(At(2, 10), kUsageReadingStarted, "Essay");
  EXPECT_EQ(ReadFile(LogPath()).substr(0, kHeader.size()), kHeader);
  // The header is written whenever the file is missing, not once per run, and it does not count as
  // a day.
  EXPECT_EQ(daysInLog(LogPath()), 1);
}

TEST_F(UsageLogTest, LogInKeepsTheLastDays) {
  for (int day = 1; day <= 6; ++day) {
    Log(At(day, 9), kUsageDocOpened, "doc" + std::to_string(day));
    // Day 3 gets a single event on purpose. It becomes the first day kept, where cutting one line
    // too many would remove it altogether.
    if (day != 3) Log(At(day, 10), kUsageDocSaved, "doc" + std::to_string(day));
  }
  EXPECT_EQ(daysInLog(LogPath()), 6);
  app::LogMaxDays = 0;
  Log(At(7, 8), kUsageLoggedIn, "ANN");
  EXPECT_EQ(daysInLog(LogPath()), 7);  // no limit
  app::LogMaxDays = 5;
  // A log-in is what trims the log. Days 1 to 7 are in it by now, so a limit of five keeps days 3
  // to 7, and the two log-ins on day 7 count as one day.
  Log(At(7, 9), kUsageLoggedIn, "ANN");
  const std::string log = ReadFile(LogPath());
  EXPECT_EQ(daysInLog(LogPath()), 5);
  EXPECT_EQ(log.substr(0, kHeader.size()), kHeader);
  EXPECT_EQ(log.find("doc2"), std::string::npos);
  // The first remaining day stays whole, though it holds one event.
  EXPECT_EQ(log.substr(kHeader.size(), 42), "#2026-03-03 09:00:00#,300,\"doc3\",\"\"\r\n#2026");
  EXPECT_FALSE(fs::exists(app::Paths.TempFolder + "/UserLog.log"));
}

TEST_F(UsageLogTest, ForeignFileIsKeptAsTheBackup) {
  // The first line is not a log header, so the file must be moved aside rather than appended to or
  // overwritten.
  WriteFile(LogPath(), "my own notes\r\n");
  Log(At(2, 9), kUsageLoggedIn, "ANN");
  EXPECT_EQ(ReadFile(app::Paths.UserDataFolder + "/UserLogBAK.log"), "my own notes\r\n");
  EXPECT_EQ(ReadFile(LogPath()), kHeader + "#2026-03-02 09:00:00#,318,\"ANN\",\"\"\r\n");
}

TEST_F(UsageLogTest, VersionOneLogIsConverted) {
  WriteFile(LogPath(),
            "29830,\"Usage Log\",1\r\n"
            "#2026-03-02 09:00:00#,307,\"definition of 'cat' in Webster\"\r\n"
            "#2026-03-02 09:01:00#,329,\"tehthe\"\r\n"
            "#2026-03-02 09:02:00#,329,\"teh with the\"\r\n"
            "#2026-03-02 09:03:00#,326,\"\xC2\xA7"
            "dog\xC2\xA7 not in Webster.\"\r\n"
            "#2026-03-02 09:04:00#,338,\"(selected from Animals help): cow\"\r\n"
            "#2026-03-02 09:05:00#,305,\"Essay\"\r\n");
  // Version 1 kept one text per event, and the conversion takes it apart by event code: "teh with
  // the" becomes "teh" and "the". "tehthe" has nothing to split at, so its line is left out and
  // survives only in the backup.
  EXPECT_EQ(checkLogVersion(app::Paths.UserDataFolder, "UserLog", ".log"), 2);
  EXPECT_EQ(ReadFile(LogPath()), kHeader +
                                     "#2026-03-02 09:00:00#,307,\"cat\",\"Webster\"\r\n"
                                     "#2026-03-02 09:02:00#,329,\"teh\",\"the\"\r\n"
                                     "#2026-03-02 09:03:00#,326,\"dog\",\"Webster.\"\r\n"
                                     "#2026-03-02 09:04:00#,338,\"cow\",\"Animals\"\r\n"
                                     "#2026-03-02 09:05:00#,305,\"Essay\",\"\"\r\n");
  EXPECT_NE(ReadFile(app::Paths.UserDataFolder + "/UserLogBAK.log").find("tehthe"),
            std::string::npos);
}

TEST_F(UsageLogTest, CompleteReportMarksEachNewDayAndEscapesMarkup) {
  Log(At(2, 9), kUsageDocOpened, "<b>Essay & Co</b>");
  Log(At(2, 14, 30), kUsageMisspellingReplaced, "teh", "the");
  Log(At(3, 8), kUsageHighlighter, "Yellow highlight", "Essay");
  // Code 399 has no wording of its own, so the report shows the bare number with its text.
  Log(At(3, 8), 399, "odd");
  const std::string html = BuildCompleteReport(LogPath(), "ANN");
  // The first event of a day carries weekday and date in bold, and later ones only the time. Hours
  // run to twelve, so 14:30 appears as "2:30:00 PM".
  const std::string expected =
      "<html>\r\n<body>\r\n<table border=1>\r\n"
      "<tr><td colspan=2 align=center><b>Log for ANN</b></td></tr>\r\n"
      "<tr><td align=right><b>Monday, 3/2/2026 9:00:00 AM</b></td>\r\n"
      "<td>Open &lt;b&gt;Essay &amp; Co&lt;/b&gt;</td></tr>\r\n"
      "<tr><td align=right>2:30:00 PM</td>\r\n"
      "<td>Spelling error. Replace: teh with the</td></tr>\r\n"
      "<tr><td align=right><b>Tuesday, 3/3/2026 8:00:00 AM</b></td>\r\n"
      "<td>Highlight: Yellow highlight Essay</td></tr>\r\n"
      "<tr><td align=right>8:00:00 AM</td>\r\n"
      "<td>event 399: odd</td></tr>\r\n"
      "</table>\r\n</body>\r\n</html>\r\n";
  EXPECT_EQ(html, expected);
}

TEST_F(UsageLogTest, WordHelpReportGroupsWordsByDay) {
  Log(At(2, 9), kUsageDocOpened, "Essay");  // a day without word help: no rows
  // Five words are one more than a line of the report holds, so the expected text breaks after
  // "d,".
  for (const char* w : {"a", "b", "c", "d", "e"}) Log(At(3, 9), kUsageWordRead, w);
  Log(At(3, 10), kUsageDefinitionNotFound, "zyx", "Webster");
  Log(At(4, 9), kUsageSynonymsFound, "big");
  const std::string html = BuildWordHelpReport(LogPath(), "ANN");
  // The rows of a day follow the kind of help, not the clock: the definition from 10:00 stands
  // above the words read at 9:00. The date cell spans as many rows as the day has kinds, here two.
  const std::string expected =
      "<html>\r\n<body>\r\n<table border=1>\r\n"
      "<tr><td colspan=3 align=center><b>Word Help For ANN</b></td></tr>\r\n"
      "<tr><td valign=top align=right rowspan=2><b>Tuesday, 3/3/2026</b></td>\r\n"
      "<td align=right>Definitions: 1</td><td><b><i>zyx</i></b></td></tr>\r\n"
      "<tr><td align=right>Read word: 5</td><td>a, b, c, d,<br>e</td></tr>\r\n"
      "<tr><td valign=top align=right><b>Wednesday, 3/4/2026</b></td>\r\n"
      "<td align=right>Synonyms: 1</td><td>big</td></tr>\r\n"
      "</table>\r\n"
      "<p><font size=-1>Words in <b><i>bold</i></b> were not found in the Reference.</font>\r\n"
      "</body>\r\n</html>\r\n";
  EXPECT_EQ(html, expected);
}

TEST_F(UsageLogTest, ReportsOfAMissingLogSayItIsEmpty) {
  zt::testing::RecordedNotices notices;
  EXPECT_FALSE(openUserLog(services_));
  EXPECT_EQ(notices.texts, std::vector<std::string>{"The log is empty."});
  // Asking for a report must not create the log as a side effect.
  EXPECT_FALSE(fs::exists(LogPath()));
  Log(At(2, 9), kUsageDocOpened, "Essay");
  std::string caption, path;
  services_.openResult = [&](const std::string& p, const std::string& c) {
    path = p;
    caption = c;
    return true;
  };
  EXPECT_TRUE(openUserWordHelpLog(services_));
  EXPECT_EQ(caption, "Word Help for ANN");
  EXPECT_EQ(path, app::Paths.TempFolder + "/LogResult.htm");
}

TEST_F(UsageLogTest, OptionsDialogAppliesItsChoices) {
  app::LogEvents = false;
  app::LogMaxDays = 5;
  PrefFileModule::PrefFiles prefs;
  ApplyLogOptions(true, false, "7", prefs);
  EXPECT_TRUE(app::LogEvents);
  // The second argument says whether the limit applies. When it does not, the number is kept with
  // a minus sign, so -7 remembers the 7 without enforcing it.
  EXPECT_EQ(app::LogMaxDays, -7);
  EXPECT_NE(ReadFile(LogPath()).find(",320,\"ANN\""), std::string::npos);
  ApplyLogOptions(true, true, "x", prefs);  // not a number: nothing changes
  EXPECT_EQ(app::LogMaxDays, -7);
  ApplyLogOptions(false, true, "3", prefs);
  EXPECT_FALSE(app::LogEvents);
  EXPECT_EQ(app::LogMaxDays, 3);
  // Switching off leaves an entry of its own, even though LogEvents is false once the call
  // returns.
  EXPECT_NE(ReadFile(LogPath()).find(",321,\"ANN\""), std::string::npos);
}

}  // namespace
}  // namespace UserLog
