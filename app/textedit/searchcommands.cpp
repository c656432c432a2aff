// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/searchcommands.h"

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/framestate.h"
#include "app/textedit/searchface.h"
#include "platform/core/errors.h"

namespace TextBoxModule {

// Registers one handler that works through the find bar, the active document and the dialog in a
// fixed order. The bar goes first, ahead of the check for a document, and note editing ends before
// the dialog opens.
void AddSearchCommands(app::CommandRegistry& commands, FrameSearch& search,
                       const SearchCommandParts& parts) {
  app::SpeechPorts& speech = commands.Speech();
  SearchFindBar& bar = parts.findBar;
  SearchDocuments& documents = parts.documents;
  commands.Add(app::CommandId::mnuReplace, [&search, &bar, &documents, &speech](const app::CommandCall&) {
    zt::Guard("frmMDI::mnuReplace_Click()", [&search, &bar, &documents, &speech] {
      if (bar.FindBarVisible()) bar.HideFindBar();
      const int16_t doc = documents.ActiveDocTag();
      if (doc == 0) return;
      documents.ForceCloseStickyOrTextNoteEdit(doc);
      speech.SpeakButtonName("Showing replace dialog");
      // Set before the call below, so whatever ShowReplaceDialog runs already finds the mode on.
      mainframe::ReplaceMode = true;
      search.ShowReplaceDialog(true, "");
    });
  });
}

}  // namespace TextBoxModule
