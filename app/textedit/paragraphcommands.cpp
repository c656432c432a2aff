// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/paragraphcommands.h"

#include <string>

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "platform/core/errors.h"

namespace TextBoxModule {

using Cmd = app::CommandId;

void AddParagraphCommands(app::CommandRegistry& commands, ParagraphCommandPorts& ports) {
  commands.Add(Cmd::mnuPageBreak, [&ports](const app::CommandCall&) {
    zt::Guard("mnuPageBreak_Click", [&ports] {
      const int16_t doc = ports.ActiveDocTag();
      if (doc >= 1 && ports.IsTextDocument(doc) && !ports.IsDisplayingPicture(doc)) ports.InsertPageBreak(doc);
    });
  });
  struct Choice {
    Cmd id;
    const char* said;
    bool spacing;
    int value;
  };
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
    commands.Add(c.id, [&ports, &speech, &c](const app::CommandCall&) {
      zt::Guard(std::string(app::CommandName(c.id)) + "_Click", [&] {
        speech.SpeakButtonName(c.said);
        if (c.spacing)
          ports.ShowLineSpacing(c.value);
        else
          ports.ShowAlignment(c.value);
        const int16_t doc = ports.ActiveDocTag();
        if (doc <= 0 || ports.IsDisplayingPicture(doc)) return;
        if (c.spacing)
          ports.ApplyLineSpacing(doc, c.value);
        else
          ports.ApplyAlignment(doc, c.value);
      });
    });
  }
}

}  // namespace TextBoxModule
