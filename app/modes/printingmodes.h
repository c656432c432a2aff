// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_PRINTINGMODES_H
#define APP_MODES_PRINTINGMODES_H

// The mode state as printing meets it: whether a document may be printed,
// a command's and a toolbar button's enabled state (the print command and
// button, off while a job runs), and every command set again from the mode
// word (the print and copy commands following a document's permissions
// just changed).  The modes implement it.  UI thread only.

#include <cstdint>

#include "app/frameface/commandids.h"

namespace app {

class PrintingModes {
 public:
  virtual ~PrintingModes() = default;
  virtual bool DocPrintAllowed(int16_t doc) = 0;
  virtual void EnableTool(CommandId id, bool enabled) = 0;
  virtual void EnableToolbarButton(int16_t number, bool enabled) = 0;
  virtual void RefreshState() = 0;
};

}  // namespace app

#endif  // APP_MODES_PRINTINGMODES_H
