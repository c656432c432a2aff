// Zandrel Tessaly - GPL-3.0-or-later
#include "app/spelling/spellingcommands.h"

#include <string>

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/spelling/spellingface.h"
#include "app/spelling/spellingports.h"

namespace Spelling {
namespace {

using Cmd = app::CommandId;

void Speak(const std::string& text) { vocalonModule::SpeakButtonName(text); }

}  // namespace

void AddSpellingCommands(app::CommandRegistry& commands, FrameSpelling& spelling,
                         SpellingFrame& frame, SpellingDocuments& documents) {
  commands.Add(Cmd::mnuSpellCheck, [&spelling, &frame, &documents](const app::CommandCall&) {
    if (!frame.SpellCheckAllowed()) return;
    Speak("Spell checking document");
    spelling.CheckDocument(documents.ActiveDocTag());
  });
  commands.Add(Cmd::mnuRankedSpelling, [&spelling, &frame](const app::CommandCall&) {
    if (!frame.SpellCheckAllowed()) return;
    Speak("Open Ranked Spelling dialog");
    frame.SetStatusText("");
    spelling.ShowRankedSpelling();
  });
  commands.Add(Cmd::mnuSpellWords,
               [&spelling](const app::CommandCall&) { spelling.ShowWordSpelling(); });
}

}  // namespace Spelling
