// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_SCANNINGMODES_H
#define APP_MODES_SCANNINGMODES_H

// The mode state as scanning changes it: the scanning state on or off,
// whether a scan can start, every command set again from the mode word,
// and one command's enabled or checked state.  The modes implement it.
// UI thread only.

#include "app/frameface/commandids.h"

namespace app {

class ScanningModes {
 public:
  virtual ~ScanningModes() = default;
  virtual void SetScanningState(bool on) = 0;
  virtual bool CanScan() = 0;
  virtual void RefreshState() = 0;
  virtual void EnableTool(CommandId id, bool enabled) = 0;
  virtual void CheckTool(CommandId id, bool checked) = 0;
};

}  // namespace app

#endif  // APP_MODES_SCANNINGMODES_H
