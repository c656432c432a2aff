// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_TOOLCHECKS_H
#define APP_MODES_TOOLCHECKS_H

// The checked state of a command and of a frame toolbar button, for a part
// that only checks them (the highlighter's pens), and the enabled state
// for a part that sets both.  The modes implement them.  UI thread only.

#include <cstdint>

#include "app/frameface/commandids.h"

namespace app {

class ToolChecks {
 public:
  virtual ~ToolChecks() = default;
  virtual void CheckTool(CommandId id, bool checked) = 0;
  virtual void CheckToolbarButton(int16_t number, bool pressed) = 0;
};

// The enabled state of a command, for a part that only enables (the
// Options dialog's Change User).
class ToolSwitch {
 public:
  virtual ~ToolSwitch() = default;
  virtual void EnableTool(CommandId id, bool enabled) = 0;
};

// The checked and enabled states of the commands and a window's note
// tools, for a part that sets them (a command's procedure).  The modes
// implement it.
class ToolStates : public ToolChecks, public ToolSwitch {
 public:
  // The note tools as the window's notes now stand.
  virtual void UpdateNoteTools(int16_t doc) = 0;
};

// The highlighter's buttons, held while another tool takes the mouse (the
// image selector).  The modes implement it.
class HighlighterButtons {
 public:
  virtual ~HighlighterButtons() = default;
  virtual void EnableHighlighterButtons(bool enable) = 0;
};

}  // namespace app

#endif  // APP_MODES_TOOLCHECKS_H
