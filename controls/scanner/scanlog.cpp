// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/scanlog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

#include "controls/common/diagnosticlog.h"
#include "platform/core/roots.h"

namespace capturon {
namespace {

// Keeps one process-wide log behind a mutex, with an atomic flag beside it that lets writers skip
// a closed log without locking. Opening sets the flag only once the log is in place, and closing
// clears it before the log is destroyed. Formatted lines are built on the caller's stack, outside
// the lock, then take the same path as plain ones.
std::mutex gMutex;  // guards gLog
std::unique_ptr<ctlcommon::DiagnosticLog> gLog;
std::atomic<bool> gOpen{false};

}  // namespace

bool ScanLogIsOpen() { return gOpen.load(std::memory_order_acquire); }

std::string ScanLogPath() {
  std::string dir = zt::roots::DocumentsDir();
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir + "/Capturon.log";
}

void OpenScanLog() {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gLog) return;
  zt::roots::EnsureDir(zt::roots::DocumentsDir());
  auto log = std::make_unique<ctlcommon::DiagnosticLog>(ScanLogPath(), true);
  // A failed open leaves gLog null, so a later call tries again.
  if (!log->IsOpen()) return;
  gLog = std::move(log);
  gOpen = true;
}

void CloseScanLog() {
  std::lock_guard<std::mutex> lock(gMutex);
  gOpen = false;
  gLog.reset();
}

void ScanLog(std::string_view text) {
  if (!ScanLogIsOpen()) return;
  std::lock_guard<std::mutex> lock(gMutex);
  // CloseScanLog may have run between the flag test and the lock.
  if (gLog) gLog->LogLine(text);
}

void ScanLogF(const char* format, ...) {
  if (!ScanLogIsOpen()) return;
  char buffer[2000];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 1999 characters plus the terminator.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  ScanLog(buffer);
}

}  // namespace capturon
