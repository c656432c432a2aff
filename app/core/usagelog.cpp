// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/application.h"
#include "app/core/usagelog.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/preffilemodule.h"
#include "app/core/registrysettings.h"
#include "app/core/usagelogrecords.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace app {
// LogUserEventAt drops each event at once while this is false, so whoever changes it has to mind
// the order of setting and logging.
bool LogEvents = false;
// trimUserLog acts only on a value above 0. ApplyLogOptions stores the number as a negative one
// when the limit is off, for example -5 for five days.
int LogMaxDays = 5;
bool ProgramClosing = false;
}  // namespace app

namespace UserLog {
namespace {

namespace fs = std::filesystem;
using namespace records;
namespace text = zt::text;

constexpr const char* kBase = "UserLog";
constexpr const char* kExt = ".log";

std::tm Local(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

// A text as a field can hold it: no double quote, no line break.
std::string FieldText(const std::string& s) {
  std::string out = text::ReplaceAll(s, "\"", "\xC2\xA7");
  // A CR LF pair becomes two blanks, since each character is replaced on its own.
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

// Opens the file anew for each line and creates it if it is missing. Binary mode keeps the CR LF
// of the line as it is.
void Append(const std::string& path, const std::string& line) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) zt::Raise(zt::errnum::kPathFileAccess, "The usage log " + path + " cannot be opened");
  out << line;
  // The stream buffers, so a failed write may show only after the flush; the test below depends on
  // it.
  out.flush();
  if (!out) zt::Raise(zt::errnum::kPathFileAccess, "The usage log " + path + " cannot be written");
}

void CopyOver(const std::string& from, const std::string& to) {
  int err = 0;
  if (!zt::files::CopyFile(from, to, &err)) {
    zt::Raise(zt::errnum::kPathFileAccess, "The file " + from + " cannot be copied to " + to +
                                               ": " + zt::files::ErrorText(err));
  }
}

void WriteWhole(const std::string& path, const std::string& bytes) {
  int err = 0;
  if (zt::files::ReplaceFile(path, bytes, &err) != zt::files::ReplaceResult::kOk) {
    zt::Raise(zt::errnum::kPathFileAccess,
              "The usage log " + path + " cannot be written: " + zt::files::ErrorText(err));
  }
}

bool FileIsEmptyOrMissing(const std::string& path) {
  std::error_code ec;
  // On failure file_size returns the largest possible value, so a log whose size cannot be read
  // does not count as empty and is not replaced by a bare header.
  return !fs::exists(path, ec) || fs::file_size(path, ec) == 0;
}

// Text 1 and text 2 of a version 1 record; false drops the record.
bool SplitVersion1(int code, const std::string& t, std::string& t1, std::string& t2) {
  t1 = t;
  t2.clear();
  // Positions start at 1, and 0 means not found. The text between the first two delimiters becomes
  // text 1, and what starts skip places after the second delimiter becomes text 2.
  auto between = [&](const std::string& delim, std::size_t skip) {
    const std::size_t a = text::InStr(t, delim);
    const std::size_t b = a ? text::InStr(t, delim, false, a + 1) : 0;
    if (!b) return false;
    t1 = text::Mid(t, a + 1, b - a - 1);
    t2 = text::Mid(t, b + skip);
    return true;
  };
  switch (code) {
    case 307:
      // In "'cat' in Reference" the quotes stand at 1 and 5, so text 2 starts at 5 + 5 = 10.
      return between("'", 5);
    case 326:
    case 328:
      // The skip of 9 covers the closing section sign and the 8 characters of " not in ".
      return between("\xC2\xA7", 9);
    case 329: {
      // In "teh with the" the match is at 4: Left takes 3 characters, "teh", and Mid starts at 10,
      // "the".
      const std::size_t w = text::InStr(t, " with ");
      if (!w) return false;
      t1 = text::Left(t, w - 1);
      t2 = text::Mid(t, w + 6);
      return true;
    }
    case 338: {
      const std::size_t s = text::InStr(t, "(selected from ");
      if (!s) return false;
      // For "(selected from spelling help): house", s is 1 and h is 24, so text 2 is the 8
      // characters from 16, "spelling", and text 1 starts at 32, "house". Searching from s + 16
      // demands at least one character before " help):".
      const std::size_t h = text::InStr(t, " help):", false, s + 16);
      if (!h) return false;
      t2 = text::Mid(t, s + 15, h - (s + 15));
      t1 = text::Mid(t, h + 8);
      return true;
    }
    default:
      // Codes without a pattern keep their whole text as text 1 and leave text 2 empty.
      return true;
  }
}

}  // namespace

std::string LogPath() {
  // An empty TempFolder is taken as the sign that the paths have not been set up yet.
  if (app::Paths.TempFolder.empty()) app::InitDefaultPaths();
  return app::Paths.UserDataFolder + "/" + kBase + kExt;
}

void logUserEventError(int16_t code, const std::string& text1, const std::string& text2) {
  LogUserEventAt(std::time(nullptr), code, text1, text2);
}

void LogUserEventAt(std::time_t at, int16_t code, const std::string& text1,
                    const std::string& text2) {
  if (!app::LogEvents || app::ProgramClosing) return;
  // Before a user is logged on in the shared layout there is no user folder.
  if (app::Paths.UserDataFolder.empty()) return;
  const std::tm when = Local(at);
  const std::string path = LogPath();
  zt::Guard("logUserEventError", [&] {
    // Log-in, turning logging on and deleting the log get the full check, which may convert or
    // replace the file; other events get by with a look at its size.
    if (code == 318 || code == 320 || code == 322) {
      checkLogVersion(app::Paths.UserDataFolder, kBase, kExt);
    } else if (FileIsEmptyOrMissing(path)) {
      // A log that vanished while logging was on starts again with its
      // header, so that the next log-in does not take it for foreign.
      writeLogHeader(path);
    }
  });
  // Runs after the header step, because Reader takes the first line of the file for the header and
  // would not return an event written there.
  zt::Guard("logUserEventError",
            [&] { Append(path, EventLine(when, code, FieldText(text1), FieldText(text2))); });
  // Trimming follows the append, so the record just written already counts when the days are added
  // up.
  if (code == 318 || code == 320) zt::Guard("logUserEventError", [] { trimUserLog(); });
}

bool writeLogHeader(const std::string& path) {
  return zt::GuardValue("writeLogHeader", false, [&] {
    WriteWhole(path, HeaderLine(2));
    return true;
  });
}

int16_t checkLogVersion(const std::string& folder, const std::string& base,
                        const std::string& extension) {
  return zt::GuardValue<int16_t>("checkLogVersion", 0, [&]() -> int16_t {
    const std::string log = folder + "/" + base + extension;
    const std::string backup = folder + "/" + base + "BAK" + extension;
    std::error_code ec;
    if (!fs::exists(log, ec)) {
      writeLogHeader(log);
      return 2;
    }
    int version;
    {
      // The inner block closes the reader before the log is copied and replaced below.
      Reader r(log);
      if (r.Empty()) {
        writeLogHeader(log);
        return 2;
      }
      version = r.Version();
    }
    if (version == 2) return 2;
    // The backup comes first: the steps below replace the log, and the conversion reads its
    // records from the backup.
    CopyOver(log, backup);
    if (version == 1) return version1To2(backup, log) ? 2 : 0;
    writeLogHeader(log);  // foreign or unknown: the old content lives on in the backup
    return 2;
  });
}

// Collects the converted records in memory and writes them in one go. The constructor of Reader
// has consumed the old header, so the loop starts at the first event.
bool version1To2(const std::string& oldPath, const std::string& newPath) {
  return zt::GuardValue("version1To2Error", false, [&] {
    std::string out = HeaderLine(2);
    Reader r(oldPath);
    std::vector<Field> f;
    std::string line, t1, t2;
    while (!r.Empty() && r.NextFields(f, line)) {
      // A version 1 record has a single text, so three fields are enough here, where Reader::Next
      // demands four. Other records are left out of the new log.
      if (f.size() < 3 || f[0].kind != Field::kDate || f[1].kind != Field::kNumber) continue;
      const int code = static_cast<int>(f[1].number);
      if (!SplitVersion1(code, f[2].text, t1, t2)) continue;
      // FieldText is not needed: ParseLine ended the text at the first double quote, so there is
      // none inside.
      out += EventLine(f[0].date, code, t1, t2);
    }
    WriteWhole(newPath, out);
    return true;
  });
}

// Gives 0 for a missing or empty log and for another version, which keeps trimUserLog from
// touching it.
int16_t daysInLog(const std::string& path) {
  return zt::GuardValue<int16_t>("daysInLog", 0, [&]() -> int16_t {
    Reader r(path);
    if (r.Empty() || r.Version() != 2) return 0;
    int days = 0;
    Event e, prev;
    bool first = true;
    while (r.Next(e)) {
      // Only neighbouring records are compared, so records of 2, 3 and again 2 March count as
      // three days.
      if (first || !SameDay(e.when, prev.when)) ++days;
      first = false;
      prev = e;
    }
    return static_cast<int16_t>(days);
  });
}

// Copies the log from day drop + 1 on to a file in the temp folder, then copies that over the log.
// The caller passes as total what daysInLog found for the same log.
void rmDaysInLog(int drop, int total) {
  zt::Guard("rmDaysInLog", [&] {
    const std::string log = LogPath();
    if (app::Paths.TempFolder.empty()) app::InitDefaultPaths();
    const std::string copy = app::Paths.TempFolder + "/" + kBase + kExt;
    std::ifstream in(log, std::ios::binary);
    std::string line;
    std::vector<Field> f;
    if (!std::getline(in, line)) return;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!ParseLine(line, f) || f.size() < 3 || f[0].number != kMagic || f[1].text != kTitle ||
        f[2].number != 2) {
      return;
    }
    int days = 0;
    std::tm prev{};
    bool first = true;
    std::ofstream out;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // A damaged line is copied as it stands and starts no day.
      const bool dated = ParseLine(line, f) && !f.empty() && f[0].kind == Field::kDate;
      if (dated) {
        if (first || !SameDay(f[0].date, prev)) ++days;
        first = false;
        prev = f[0].date;
      }
      if (!out.is_open()) {
        // With 7 days and a limit of 5, drop is 2, so lines are passed over until the third day
        // begins. Damaged lines before that point go too.
        if (days < drop + 1) continue;
        out.open(copy, std::ios::binary | std::ios::trunc);
        out << HeaderLine(2);
      }
      out << line << "\r\n";
    }
    // Still closed here means that no day follows the dropped ones, so the log stays as it is.
    if (!out.is_open()) return;
    out.flush();
    const bool written = static_cast<bool>(out);
    out.close();
    in.close();
    // The log is replaced only if this pass found as many days as daysInLog did. The counts can
    // differ, as daysInLog wants a complete event, while this pass counts a line that merely
    // begins with a date.
    if (written && days == total) CopyOver(copy, log);
    std::error_code ec;
    fs::remove(copy, ec);
  });
}

void trimUserLog() {
  if (app::LogMaxDays <= 0) return;
  const int days = daysInLog(LogPath());
  if (days > app::LogMaxDays) rmDaysInLog(days - app::LogMaxDays, days);
}

bool deleteUserLog() {
  zt::Guard("deleteUserLog", [] {
    if (app::Paths.UserDataFolder.empty()) return;
    std::error_code ec;
    // Removing a file that is not there sets no error, so a missing log passes quietly.
    fs::remove(LogPath(), ec);
    if (ec) zt::Raise(zt::errnum::kPermissionDenied, "The usage log cannot be deleted");
  });
  return true;
}

void ApplyLogOptions(bool enableLog, bool limitSize, const std::string& daysText,
                     PrefFileModule::PrefFiles& prefs) {
  const std::string group = varModule::SettingsKey("User");
  if (enableLog != app::LogEvents) {
    if (!enableLog) {
      // Has to come before the flag is cleared, or the event would be dropped; the other branch
      // sets the flag first for the same reason.
      logUserEventError(kUsageLoggingOff, app::CurrentUserName, "");
      app::LogEvents = false;
    } else {
      app::LogEvents = true;
      logUserEventError(kUsageLoggingOn, app::CurrentUserName, "");
    }
    prefs.SaveToPrefFile(group, "LogEvents", zt::vb::BoolText(app::LogEvents));
  }
  // A text that is no number leaves the limit alone, but a change of logging above has already
  // taken effect.
  if (!zt::vb::IsNumeric(daysText)) return;
  int days = 0;
  try {
    days = zt::vb::CInt(daysText);
  } catch (...) {
    return;  // not a number of days: nothing changes
  }
  // Going from no limit to a limit of 5 means going from -5 to 5, which differs, so the value is
  // saved and the log trimmed at once.
  if (limitSize && days != app::LogMaxDays) {
    app::LogMaxDays = days;
    prefs.SaveToPrefFile(group, "LogMaxDays", std::to_string(days));
    trimUserLog();
  } else if (!limitSize && app::LogMaxDays >= 0) {
    // The sign turns the limit off while the number is kept for later.
    app::LogMaxDays = -days;
    prefs.SaveToPrefFile(group, "LogMaxDays", std::to_string(-days));
  }
}

// Event 322 makes LogUserEventAt call checkLogVersion, which puts a new header in place of the
// removed file before the event is appended.
void DeleteLogFromOptions() {
  deleteUserLog();
  const bool saved = app::LogEvents;
  // Forced on for one event, so that the deletion is recorded even when the user has logging off.
  app::LogEvents = true;
  logUserEventError(kUsageLogDeleted, "", "");
  app::LogEvents = saved;
}

}  // namespace UserLog
