// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/errorlog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "app/core/apppaths.h"
#include "app/core/messagehook.h"
#include "platform/core/errors.h"
#include "platform/core/roots.h"
#include "platform/core/secrets.h"

namespace app {

std::atomic<bool> DebugMessagesOn{false};
std::atomic<bool> MarathonModeOn{false};

namespace {

std::mutex gLogMutex;  // the writer's state and the file
std::string gLogFilePath;
int gLastSecond = 0;
int gLastMillisecond = 0;

// A report arriving while this thread's report is under way is dropped.
thread_local bool tReportInProgress = false;

LogClockReading SystemReading() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local {}, utc {};
  localtime_r(&t, &local);
  gmtime_r(&t, &utc);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     utc.tm_sec,    static_cast<int>(ms)};
}

// Appends to a regular file only, never through a link another account
// planted in the shared folder, and without waiting on a FIFO.  A log made
// here may be appended to by every account of the machine (the folder is
// shared, its sticky bit keeps others from removing it).
bool AppendTo(const std::string& path, const std::string& line) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                0666);
    if (fd >= 0) ::fchmod(fd, 0666);
    // Another program made it first: append to theirs.
    else if (errno == EEXIST)
      fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  }
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // One write of the whole line: lines of several programs never interleave.
  const ssize_t n = ::write(fd, line.data(), line.size());
  ::close(fd);
  return n == static_cast<ssize_t>(line.size());
}

// The shared log, else (a file that is not a plain file, or one this
// account may not append to) the account's own log, so no line is lost.
bool AppendLine(const std::string& path, const std::string& line) {
  if (AppendTo(path, line)) return true;
  const std::string own = zt::roots::DataDir() + "/ZTessaly.log";
  if (own == path) return false;
  zt::roots::EnsureDir(zt::roots::DataDir());
  return AppendTo(own, line);
}

}  // namespace

void ResetProgramLog() {
  std::lock_guard<std::mutex> lock(gLogMutex);
  gLogFilePath.clear();
  gLastSecond = 0;
  gLastMillisecond = 0;
}

std::string FormatErrorPart(int32_t number, std::string_view description) {
  if (number == 0) return std::string();
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", static_cast<uint32_t>(number));
  return " Error: " + std::to_string(number) + " (" + hex + ") " + std::string(description);
}

}  // namespace app

namespace LexicalModule {

namespace {
std::string LogFilePathLocked() {
  if (app::gLogFilePath.empty()) {
    try {
      app::gLogFilePath = varModule::GetWritableDataFolder() + "/ZTessaly.log";
    } catch (...) {
      // The path stays as it is; the line is then lost.
    }
  }
  return app::gLogFilePath;
}
}  // namespace

std::string GetLogFilePath() {
  std::lock_guard<std::mutex> lock(app::gLogMutex);
  return LogFilePathLocked();
}

void DebugLog(std::string_view text) {
  if (app::DebugMessagesOn) OCR::WriteLogLine(text);
}

void ErrorReporter(bool condition, std::string_view text) { zt::Report(condition, text); }

void WriteReport(bool condition, std::string_view text) {
  if (condition) return;
  if (app::tReportInProgress) return;
  app::tReportInProgress = true;
  const zt::ErrorState& pending = zt::PendingError();
  const int32_t number = pending.number;
  std::string line;
  try {
    line = "Assertion failed: " + std::string(text) +
           app::FormatErrorPart(number, pending.description);
    OCR::WriteLogLine(line);
  } catch (...) {
    // Inside the reporter: a failure here cannot be reported again.
  }
  try {
    if (number == zt::errnum::kComponentMissing || app::DebugMessagesOn) {
      app::MarathonModeOn = false;
      // The box waits until it is closed; its answer does not matter.
      app::ShowReportBox(zt::secrets::Redact(line));
    }
  } catch (...) {
    // Inside the reporter: a box that cannot be shown cannot be reported again.
  }
  app::tReportInProgress = false;
}

ProgramReporter::ProgramReporter() {
  zt::SetReporter([](bool condition, std::string_view text) { WriteReport(condition, text); });
}
ProgramReporter::~ProgramReporter() { zt::SetReporter(nullptr); }

}  // namespace LexicalModule

namespace OCR {

namespace {
// given: a reading to write the line at; null: the system clock's, read
// under the lock, so that the lines follow each other in time.
void WriteLine(std::string_view text, const app::LogClockReading* given) {
  try {
    std::lock_guard<std::mutex> lock(app::gLogMutex);
    const app::LogClockReading now = given ? *given : app::SystemReading();
    int seconds = now.utcSecond - app::gLastSecond;
    if (seconds < 0) seconds += 60;
    const int counter = seconds * 1000 + now.utcMillisecond - app::gLastMillisecond;
    app::gLastSecond = now.utcSecond;
    app::gLastMillisecond = now.utcMillisecond;

    char head[64];
    std::snprintf(head, sizeof head, "#%04d-%02d-%02d#,#%02d:%02d:%02d#,%d,\"", now.year,
                  now.month, now.day, now.hour, now.minute, now.second, counter);
    std::string line = head;
    line += zt::secrets::Redact(text);
    line += "\"\r\n";
    const std::string path = LexicalModule::LogFilePathLocked();
    if (!path.empty()) app::AppendLine(path, line);
  } catch (...) {
    // The writer never reports: a line that cannot be written is lost.
  }
}
}  // namespace

void WriteLogLine(std::string_view text) { WriteLine(text, nullptr); }

void WriteLogLine(std::string_view text, const app::LogClockReading& now) { WriteLine(text, &now); }

}  // namespace OCR
