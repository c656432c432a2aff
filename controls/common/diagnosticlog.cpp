// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/common/diagnosticlog.h"

#include <fcntl.h>
#include <sys/file.h>  // flock, to trim while no one appends
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "platform/core/secrets.h"

namespace ctlcommon {

namespace {

constexpr size_t kMaxText = 2000;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// O_NOFOLLOW: the shared data folder is open to every user, so a planted
// link must not make us truncate someone else's file.
int OpenLog(const std::string& path, bool truncate) {
  return open(path.c_str(),
              O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | (truncate ? O_TRUNC : 0),
              0644);
}

// Keeps the last keepBytes of the file, starting after a line end.
void Trim(int fd, int64_t keepBytes) {
  if (flock(fd, LOCK_EX) != 0) return;
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > keepBytes && keepBytes > 0) {
    std::string tail(size_t(keepBytes), '\0');
    const ssize_t got = pread(fd, tail.data(), tail.size(), st.st_size - keepBytes);
    if (got == keepBytes) {
      const size_t lineEnd = tail.find('\n');
      const std::string kept =
          lineEnd == std::string::npos ? std::string() : tail.substr(lineEnd + 1);
      if (ftruncate(fd, 0) == 0 && !kept.empty()) {
        [[maybe_unused]] ssize_t n = write(fd, kept.data(), kept.size());
      }
    }
  }
  flock(fd, LOCK_UN);
}

}  // namespace

DiagnosticLog::DiagnosticLog(const std::string& path, bool truncate, int64_t keepBytes)
    : path_(path) {
  fd_ = OpenLog(path, truncate);
  if (fd_ >= 0 && !truncate) Trim(fd_, keepBytes);
}

DiagnosticLog::~DiagnosticLog() {
  if (fd_ >= 0) close(fd_);
}

void DiagnosticLog::WriteLine(std::string_view text) {
  if (fd_ < 0 || text.empty()) return;
  // One write in append mode: the line lands whole at the end of the file.
  [[maybe_unused]] ssize_t n = write(fd_, text.data(), text.size());
}

void DiagnosticLog::LogLine(std::string_view text) {
  if (fd_ < 0) return;
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  const int ms = int(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  localtime_r(&secs, &tm);
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "%d/%d/%d %d:%02d:%02d.%03d\t", tm.tm_mon + 1, tm.tm_mday,
                tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  std::string line = stamp;
  line += zt::secrets::Redact(text.substr(0, kMaxText));
  line += "\r\n";
  WriteLine(line);
}

void DiagnosticLog::LogLineF(const char* format, ...) {
  char buffer[kMaxText + 1];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);  // cuts, never overruns
  va_end(args);
  LogLine(buffer);
}

DiagnosticLogScope::DiagnosticLogScope(DiagnosticLog* log, std::string text)
    : log_(log), start_(NowMs()) {
  const size_t paren = text.find('(');
  name_ = paren == std::string::npos ? "???" : text.substr(0, paren);
  if (log_) log_->LogLine("Enter " + text);
}

DiagnosticLogScope::~DiagnosticLogScope() {
  if (log_) log_->LogLineF("Exiting %s (%d elapsed time)", name_.c_str(), int(NowMs() - start_));
}

}  // namespace ctlcommon
