// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_TOOLCHECKS_H
#define APP_MODES_TOOLCHECKS_H

// The checked state of a command and of a frame toolbar button, for a part
// that only checks them (the highlighter's pens).  The modes implement it.
// UI thread only.

#include <cstdint>

#include "app/frameface/commandids.h"

namespace app {

class ToolChecks {
 public:
  virtual ~ToolChecks() = default;
  virtual void CheckTool(CommandId id, bool checked) = 0;
  virtual void CheckToolbarButton(int16_t number, bool pressed) = 0;
};

}  // namespace app

#endif  // APP_MODES_TOOLCHECKS_H
