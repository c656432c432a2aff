// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_COMMON_DIAGNOSTICLOG_H
#define CONTROLS_COMMON_DIAGNOSTICLOG_H

// A control's trace file: one line per event, "M/D/YYYY H:MM:SS.mmm", a
// tab, the text, CR LF.  Several programs may write the same file; each
// line goes out as one append-mode write, so lines never interleave.  Write
// failures are ignored: a trace must never stop the work it traces.

#include <cstdint>
#include <string>
#include <string_view>

namespace ctlcommon {

class DiagnosticLog {
 public:
  // Opens path for appending (created when missing).  With truncate the file
  // starts empty; otherwise a file longer than keepBytes keeps only its
  // last lines that fit.  IsOpen is false when the file cannot be opened.
  DiagnosticLog(const std::string& path, bool truncate, int64_t keepBytes = 10000);
  ~DiagnosticLog();
  DiagnosticLog(const DiagnosticLog&) = delete;
  DiagnosticLog& operator=(const DiagnosticLog&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  // Adds the timestamp and the line end; the text is cut at 2,000 bytes.
  void LogLine(std::string_view text);
  void LogLineF(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Writes raw text as it stands.
  void WriteLine(std::string_view text);

 private:
  int fd_ = -1;
  std::string path_;
};

// A traced operation: "Enter <text>" now, "Exiting <name> (<ms> elapsed
// time)" when it ends; the name is the text up to its first "(".
class DiagnosticLogScope {
 public:
  DiagnosticLogScope(DiagnosticLog* log, std::string text);
  ~DiagnosticLogScope();
  DiagnosticLogScope(const DiagnosticLogScope&) = delete;
  DiagnosticLogScope& operator=(const DiagnosticLogScope&) = delete;

 private:
  DiagnosticLog* log_;
  std::string name_;
  int64_t start_;
};

}  // namespace ctlcommon

#endif  // CONTROLS_COMMON_DIAGNOSTICLOG_H
