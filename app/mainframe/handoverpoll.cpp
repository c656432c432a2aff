// Zandrel Tessaly - GPL-3.0-or-later
#include "app/mainframe/handoverpoll.h"

#include "app/core/startup.h"
#include "app/mainframe/framestate.h"
#include "app/mainframe/frameworkers.h"
#include "app/mainframe/frmmdi.h"
#include "platform/core/text.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/timer.h"

namespace mainframe {

void PollHandOvers(frmMDI& frame) {
  std::vector<app::HandOverRequest> requests;
  try {
    requests = varModule::TakeHandOverRequests();
  } catch (...) {
    // Keys that cannot be read this tick are read again at the next.
    return;
  }
  for (const app::HandOverRequest& r : requests) {
    if (!r.file.empty()) {
      try {
        zt::forms::SetWindowState(frame, zt::forms::WindowState::Normal);
        CallWorkerQuietly("fileModule.OpenFile", {r.file, 0, false});
      } catch (...) {
        // The opening code tells the user about a file it cannot open.
      }
      frame.fileTimer.SetInterval(kLaterPollMs);
    }
    if (zt::text::EqualsNoCase(r.commandLine, "-firefox") && !BrowserAddOnMode) {
      BrowserAddOnMode = true;
      try {
        CallWorkerQuietly("frmAppIntegration.StartMozillaListener");
        CallWorkerQuietly("frmAppIntegration.AcknowledgeZTessalyStartup");
      } catch (...) {
        // The add-on asks again on its next start; nothing to tell here.
      }
    }
  }
}

}  // namespace mainframe
