// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/scanner/fakescanthread.h"

#include "controls/scanner/machineprofile.h"
#include "controls/scanner/scanlog.h"
#include "platform/core/files.h"

namespace capturon {

// Plays a scan by copying a prepared file and reporting the progress steps. Scan first offers the
// call to PostScan and does the work itself only when that returns false; the profile key comes
// from the pixel type and resolution. The destructor shuts the thread down while this class's
// overrides can still be reached.
CFakeScanThread::~CFakeScanThread() { Shutdown(10000); }

bool CFakeScanThread::InitInstance() {
  InitializationComplete();
  return true;
}

// Type 2 at 200 gives "SimulateScanColor200"; an unknown type adds no word, as in
// "SimulateScan200".
std::string CFakeScanThread::PreparedFileKey(int16_t pixelType, uint16_t resolution) {
  const char* word = pixelType == 0 ? "BW" : pixelType == 1 ? "Gray" : pixelType == 2 ? "Color" : "";
  return "SimulateScan" + std::string(word) + std::to_string(resolution);
}

void CFakeScanThread::Scan(const std::string& file, uint16_t reserved, uint16_t resolution,
                           ctlcommon::CallPtr progress) {
  if (PostScan(file, reserved, resolution, progress)) return;
  BeginScan(file, resolution, std::move(progress));
  ReportStatus(kScanStarted);
  ReportStatus(0);
  const std::string key = PreparedFileKey(PixelType(), resolution);
  const std::string prepared = MachineProfileString(key);
  if (prepared.empty()) {
    ScanLogF("No image file for %s", key.c_str());
    ReportStatus(kScanFailed);
    return;
  }
  // Reported before the copy, so a failed copy sends 100 and then kScanFailed.
  ReportStatus(100);
  if (file.empty() || !zt::files::CopyFile(prepared, file)) {
    ScanLogF("Unable to copy %s to %s", prepared.c_str(), file.c_str());
    ReportStatus(kScanFailed);
    return;
  }
  ReportStatus(kScanDone);
}

}  // namespace capturon
