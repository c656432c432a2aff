// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/searchcommands.h"

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/framestate.h"
#include "app/textedit/searchface.h"
#include "platform/core/errors.h"

namespace TextBoxModule {

void AddSearchCommands(app::CommandRegistry& commands, FrameSearch& search,
                       SearchCommandPorts& ports) {
  // The lambdas capture the object this reference names, not the local name, so the stored
  // procedure can still use it after this function returns.
  app::SpeechPorts& speech = commands.Speech();
  commands.Add(app::CommandId::mnuReplace, [&search, &ports, &speech](const app::CommandCall&) {
    zt::Guard("frmMDI::mnuReplace_Click()", [&search, &ports, &speech] {
      if (ports.FindBarVisible()) ports.HideFindBar();
      const int16_t doc = ports.ActiveDocTag();
      if (doc == 0) return;
      ports.ForceCloseStickyOrTextNoteEdit(doc);
      speech.SpeakButtonName("Showing replace dialog");
      // The mode is set before the call, so it already holds while the dialog opens.
      mainframe::ReplaceMode = true;
      search.ShowReplaceDialog(true, "");
    });
  });
}

}  // namespace TextBoxModule
