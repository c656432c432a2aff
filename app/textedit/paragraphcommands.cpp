// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/paragraphcommands.h"

#include <string>

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "platform/core/errors.h"

namespace TextBoxModule {

using Cmd = app::CommandId;

// Registers a handler for the page break and, from one table, six more for spacing and alignment.
// Each asks for the active window when it runs, not when it is added. A format handler speaks and
// updates the frame before it looks for a document, so the frame shows the choice even when no
// text takes it. The page break handler stays silent and needs a text document that shows no
// picture.
void AddParagraphCommands(app::CommandRegistry& commands, const ParagraphCommandParts& parts) {
  commands.Add(Cmd::mnuPageBreak, [parts](const app::CommandCall&) {
    zt::Guard("mnuPageBreak_Click", [&parts] {
      ParagraphDocuments& windows = parts.documents;
      const int16_t doc = windows.ActiveDocTag();
      if (doc >= 1 && windows.IsTextDocument(doc) && !windows.IsDisplayingPicture(doc))
        parts.pageBreaks.InsertPageBreak(doc);
    });
  });
  // spacing decides how value is read: 2 means double spacing when it is true and centred text
  // when it is false.
  struct Choice {
    Cmd id;
    const char* said;
    bool spacing;
    int value;
  };
  // The handlers keep a reference to their row, so the table has to be static; a local one would
  // be gone by the time a command runs.
  static constexpr Choice kChoices[] = {
      {Cmd::mnuLineSpacingSingle, "Changing line spacing to single", true, 1},
      {Cmd::mnuLineSpacingDouble, "Changing line spacing to double", true, 2},
      {Cmd::mnuLineSpacingTriple, "Changing line spacing to triple", true, 3},
      {Cmd::mnuAlignmentLeft, "Changing text alignment to left", false, 0},
      {Cmd::mnuAlignmentRight, "Changing text alignment to right", false, 1},
      {Cmd::mnuAlignmentCenter, "Changing text alignment to centered", false, 2},
  };
  app::SpeechPorts& speech = commands.Speech();
  for (const Choice& c : kChoices) {
    commands.Add(c.id, [parts, &speech, &c](const app::CommandCall&) {
      zt::Guard(std::string(app::CommandName(c.id)) + "_Click", [&] {
        speech.SpeakButtonName(c.said);
        if (c.spacing)
          parts.frame.ShowLineSpacing(c.value);
        else
          parts.frame.ShowTextAlignment(c.value);
        const int16_t doc = parts.documents.ActiveDocTag();
        if (doc <= 0 || parts.documents.IsDisplayingPicture(doc)) return;
        if (c.spacing)
          parts.writing.ApplyLineSpacing(doc, c.value);
        else
          parts.writing.ApplyAlignment(doc, c.value);
      });
    });
  }
}

}  // namespace TextBoxModule
