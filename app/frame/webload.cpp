// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/webload.h"

#include <cstdint>

#include "app/frame/frameports.h"
#include "app/frameface/framestate.h"
#include "app/modes/statemodule.h"
#include "app/online/browserlink/webface.h"

namespace mainframe {

namespace {
// Does the web reading work of the frame's load over its ports: hides the commands when web
// reading cannot work, and starts the browser link once.
constexpr int16_t kReadTheWebButton = 33;
}

void HideReadTheWebWhereImpossible(FramePorts& n) {
  if (n.web && n.web->CheckReadTheWeb()) return;
  n.modes.ShowTool(app::CommandId::mnuReadTheWeb, false);
  n.modes.ShowTool(app::CommandId::mnuReadTheWebSeparator, false);
  n.modes.ShowToolbarButton(kReadTheWebButton, false);
}

void StartBrowserLink(FramePorts& n) {
  // In browser mode already, a repeated request must not start the link again.
  if (!n.web || BrowserAddOnMode) return;
  n.web->StartBrowserLink();
}

}  // namespace mainframe
