// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/mp3/diagnosticlog.h"

#include <memory>
#include <mutex>

#include "platform/core/roots.h"

namespace sonavra {
namespace {

// Keeps one log for the whole process behind a mutex; the first SonavraLog opens it and later
// calls share it. CloseSonavraLog destroys it, so pointers handed out earlier must not be used
// afterwards.
std::mutex gLogMutex;
std::unique_ptr<DiagnosticLog> gLog;

}  // namespace

DiagnosticLog* SonavraLog() {
  std::lock_guard<std::mutex> lock(gLogMutex);
  if (gLog) return gLog.get();
  for (const std::string& base :
       {zt::roots::CommonDataDir(), zt::roots::DataDir(), zt::roots::TempDir()}) {
    if (base.empty() || !zt::roots::EnsureDir(base)) continue;
    const std::string path = base + "/Sonavra.log";
    // Proves the place writable; the log starts empty at every start.
    if (!DiagnosticLog(path, true).IsOpen()) continue;
    // The probe above was a temporary, already closed when the lasting log opens here.
    gLog = std::make_unique<DiagnosticLog>(path, false, 0);
    if (gLog->IsOpen()) return gLog.get();
  }
  gLog = std::make_unique<DiagnosticLog>(zt::roots::TempDir() + "/Zandrel.log", true, 10000);
  return gLog.get();
}

void CloseSonavraLog() {
  std::lock_guard<std::mutex> lock(gLogMutex);
  gLog.reset();
}

}  // namespace sonavra
