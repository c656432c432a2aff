// Zandrel Tessaly - GPL-3.0-or-later
#include "app/online/browserlink/webcommands.h"

#include "app/frameface/commandregistry.h"
#include "app/online/browserlink/webface.h"
#include "platform/core/errors.h"

namespace browserlink {

void AddWebCommands(app::CommandRegistry& commands, FrameWeb& web, WebCommandFrame& frame) {
  commands.Add(app::CommandId::mnuReadTheWeb, [&web, &frame](const app::CommandCall& call) {
    zt::Guard("frmMDI::mnuReadTheWeb_Click()", [&web, &frame, &call] {
      if (web.ActiveApplicationDocumentTag() != 0) {
        if (!frame.BrowserAddOnMode()) web.SwitchToAppBar();
        return;
      }
      // The state from before: starting web reading minimises the frame,
      // and the end of web reading gives this state back.
      const int16_t before = frame.WindowState();
      if (web.AttachToWebBrowser(call.text)) frame.KeepWindowStateBeforeReadTheWeb(before);
    });
  });
}

}  // namespace browserlink
