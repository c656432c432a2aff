// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_ERRORLOG_H
#define APP_CORE_ERRORLOG_H

// The program log "ZTessaly.log" and the one reporter of the program.
//
// Each line: #YYYY-MM-DD#,#HH:MM:SS#,<ms since the previous line>,"<text>"
// followed by CR LF.  The file is opened, appended and closed for every
// line, so each line is on disk when the call returns and the log survives
// a crash.  A text is written unchanged between the quotes, except that a
// registered secret (zt::secrets) never reaches the file.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// Debug mode: debug lines are written and every report is also shown.
extern std::atomic<bool> DebugMessagesOn;
// The unattended repeat mode; the reporter switches it off when it shows a
// report.
extern std::atomic<bool> MarathonModeOn;

// A reading of the log's clock: local date and time and the seconds and
// milliseconds in universal time.
struct LogClockReading {
  int year, month, day, hour, minute, second;  // local
  int utcSecond, utcMillisecond;
};

// Starts a new run: forgets the log path and the previous line's clock.
void ResetProgramLog();

// The error part of a report for a pending error:
// " Error: <n> (<HEX>) <description>", or "" for error 0.
std::string FormatErrorPart(int32_t number, std::string_view description);

}  // namespace app

namespace OCR {
// Appends one line to the program log, unconditionally; never fails.
void WriteLogLine(std::string_view text);
// The same, the line read at now (a test's reading) instead of the system
// clock.
void WriteLogLine(std::string_view text, const app::LogClockReading& now);
}  // namespace OCR

namespace LexicalModule {
// The one reporter: every procedure reports through it.  It goes through
// zt::Report, behind which a ProgramReporter puts WriteReport.
void ErrorReporter(bool condition, std::string_view text);
// Writes a report to the program log and shows it when it must be seen.
void WriteReport(bool condition, std::string_view text);
std::string GetLogFilePath();
void DebugLog(std::string_view text);
// While one lives, WriteReport is the reporter behind zt::Report and
// zt::Guard; after it, reports go to standard error.
class ProgramReporter {
 public:
  ProgramReporter();
  ~ProgramReporter();
  ProgramReporter(const ProgramReporter&) = delete;
  ProgramReporter& operator=(const ProgramReporter&) = delete;
};
}  // namespace LexicalModule

#endif  // APP_CORE_ERRORLOG_H
