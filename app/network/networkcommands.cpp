// Zandrel Tessaly - GPL-3.0-or-later
#include "app/network/networkcommands.h"

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/network/networkface.h"
#include "app/network/networkports.h"
#include "platform/core/errors.h"

namespace NetworkModule {

// Registers one handler that serves both mail rows and tells them apart by the call's number. The
// button name is spoken only once an active document is found. The handler keeps references,
// including one to the registry's speech port.
void AddNetworkCommands(app::CommandRegistry& commands, FrameNetwork& network,
                        NetworkReading& reading, MailDocuments& documents) {
  // The row's number: 0 the text in the body, 1 the file attached.
  app::SpeechPorts& speech = commands.Speech();
  commands.Add(app::CommandId::mnuMailRecipText, [&network, &reading, &documents,
                                                  &speech](const app::CommandCall& call) {
    zt::Guard("frmMDI::mnuMailRecip_Click()", [&] {
      // Comes before the document check, so reading stops even when there is nothing to mail.
      reading.StopReadingIfActive();
      if (documents.ActiveDocTag() <= 0) return;
      speech.SpeakButtonName("Send To Mail");
      network.SendMail(call.number != 0);
    });
  });
}

}  // namespace NetworkModule
