// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/commandbarevents.h"

#include <limits>

#include "app/frame/commanddispatch.h"
#include "app/frame/dispatchtable.h"
#include "app/modes/commandstate.h"
#include "platform/core/errors.h"

namespace mainframe {

// Links the command bar to the dispatcher. A tool is bound to a procedure index and number, and a
// click later hands that tool to the dispatcher to run them. Highlights, menu openings and right
// clicks run under a guard.
void CommandBinder::Bind(zt::commandbar::Tool& tool) {
  const CommandBinding command = BindCommand(tool.ID());
  tool.SetCommand(ProcedureIndex(command), command.number);
}

void CommandBarEvents::ToolClick(zt::commandbar::Tool& tool) { d_.HandleToolClick(tool); }

void CommandBarEvents::ToolHighlight(zt::commandbar::Tool& tool) {
  zt::Guard("frmMDI::ActiveTB_Highlight()", [&] { d_.SpeakHighlightedTool(tool); });
}

void CommandBarEvents::MenuOpening() {
  zt::Guard("frmMDI::ActiveTB_MenuOpening()", [this] {
    // Raised before the other steps, so a failure in them still leaves a level for MenuClosed to
    // take off.
    if (app::MenuOpenDepth < std::numeric_limits<int16_t>::max()) ++app::MenuOpenDepth;
    d_.InitSendToOnce();
    d_.RebuildWindowMenu();
  });
}

void CommandBarEvents::MenuClosed() {
  if (app::MenuOpenDepth > 0) --app::MenuOpenDepth;
}

void CommandBarEvents::BarRightClick(int32_t, int32_t) {
  zt::Guard("frmMDI::ActiveTB_RightClick()", [this] { d_.Frame().ShowToolbarPopup(2); });
}

}  // namespace mainframe
