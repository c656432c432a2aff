// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_CORE_USAGELOG_H
#define APP_CORE_USAGELOG_H

// The usage log of a program user, "UserLog.log" in the user's data
// folder: what the user did, while the user has logging on.  Each line is
// a record of comma-separated fields (strings in double quotes, dates as
// #yyyy-mm-dd hh:mm:ss#), ending in CR LF:
//
//   29830,"Usage Log",2                          the header
//   #2026-03-02 09:15:00#,305,"Essay","",        ... one event a line
//
// A double quote inside a text is stored as the section sign, and a line
// break as a blank, so a text never ends its record.  The log keeps the
// last LogMaxDays days; two HTML reports read it back.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace PrefFileModule {
class PrefFiles;
}

namespace app {

struct UsageLogPorts;

// The user's settings "LogEvents" and "LogMaxDays" (0 or less: no limit).
extern bool LogEvents;
extern int LogMaxDays;
// Set while the main frame closes: nothing is logged any more.
extern bool ProgramClosing;


}  // namespace app

// The events of the usage log; they share their numbers with the classroom
// server's event log.
enum UsageEventCode : int16_t {
  kUsageDocOpened = 300,
  kUsageDocSaved = 302,
  kUsageDocClosed = 303,
  kUsageReadingStarted = 305,
  kUsageReadingStopped = 306,
  kUsageDefinitionFound = 307,
  kUsageSynonymsFound = 308,
  kUsageWordSpelled = 310,
  kUsageSpellCheckStarted = 311,
  kUsageWordPredictionOn = 312,
  kUsageWordPredictionOff = 313,
  kUsageLoggedIn = 318,
  kUsageLoggedOut = 319,
  kUsageLoggingOn = 320,
  kUsageLoggingOff = 321,
  kUsageLogDeleted = 322,
  kUsageNewTextDoc = 323,
  kUsageNewImageDoc = 324,
  kUsageSavedAs = 325,
  kUsageDefinitionNotFound = 326,
  kUsageEncyclopedia = 327,
  kUsageSynonymsNotFound = 328,
  kUsageMisspellingReplaced = 329,
  kUsageMisspellingSkipped = 330,
  kUsageNoSuggestions = 331,
  kUsageSpellCheckReport = 332,
  kUsageHighlighter = 333,
  kUsageVocabularyHighlighted = 334,
  kUsageVocabularySearched = 335,
  kUsageVocabularyReplaced = 336,
  kUsagePredictionInserted = 337,
  kUsagePredictionListInserted = 338,
  kUsagePictureFound = 339,
  kUsagePictureNotFound = 340,
  kUsageSyllablesFound = 341,
  kUsageSyllablesNotFound = 342,
  kUsageWordRead = 343,
};

namespace UserLog {

// The log's path: the user's data folder + "/UserLog.log".
std::string LogPath();

// Appends one event, at the time it happens, when logging is on and the
// program is not closing.
void logUserEventError(int16_t code, const std::string& text1, const std::string& text2);
// The same for an event at the time given.
void LogUserEventAt(std::time_t when, int16_t code, const std::string& text1,
                    const std::string& text2);
bool writeLogHeader(const std::string& path);
// Makes folder/base+extension a version 2 log (a foreign file is kept as
// the backup base+"BAK"+extension); 2, or 0 when a conversion failed.
int16_t checkLogVersion(const std::string& folder, const std::string& base,
                        const std::string& extension);
bool version1To2(const std::string& oldPath, const std::string& newPath);
// Days of a version 2 log: runs of records on one day of the year.
int16_t daysInLog(const std::string& path);
void rmDaysInLog(int drop, int total);
void trimUserLog();

// The reports, shown in a window of the program's; false when the log is
// empty or nothing was shown.
bool openUserLog(app::UsageLogPorts& window);
bool openUserWordHelpLog(app::UsageLogPorts& window);
// The HTML of the reports, from the log at path (for the reports and their
// tests).
std::string BuildCompleteReport(const std::string& path, const std::string& userName);
std::string BuildWordHelpReport(const std::string& path, const std::string& userName);
bool deleteUserLog();

// The options dialog's OK: the new "Enable Logging" and "Limit log size"
// states and the days text; changes are saved to the user's preference
// file among prefs.
void ApplyLogOptions(bool enableLog, bool limitSize, const std::string& daysText,
                     PrefFileModule::PrefFiles& prefs);
// The dialog's "Delete Log" after the user said Yes.
void DeleteLogFromOptions();

}  // namespace UserLog

#endif  // APP_CORE_USAGELOG_H
