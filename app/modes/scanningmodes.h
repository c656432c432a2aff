// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_SCANNINGMODES_H
#define APP_MODES_SCANNINGMODES_H

// The mode state as scanning changes it: the scanning state on or off,
// whether a scan can start, every command set again from the mode word,
// one command's enabled, shown or checked state, and the toolbar's scan
// buttons.  The modes implement it.
// UI thread only.

#include <cstdint>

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
  virtual void ShowTool(CommandId id, bool visible) = 0;
  // A toolbar button by its number, and the scan buttons shown as
  // scanning or not.
  virtual void EnableToolbarButton(int16_t number, bool enabled) = 0;
  virtual void ShowToolbarButton(int16_t number, bool visible) = 0;
  virtual void SetScanButtons(bool scanning) = 0;
};

}  // namespace app

#endif  // APP_MODES_SCANNINGMODES_H
