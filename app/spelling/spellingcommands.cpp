// Zandrel Tessaly - GPL-3.0-or-later
#include "app/spelling/spellingcommands.h"

#include <string>

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/frameface/statusline.h"
#include "app/spelling/spellingface.h"
#include "app/spelling/spellingports.h"

namespace Spelling {
namespace {

using Cmd = app::CommandId;

void Speak(app::SpeechPorts& feedback, const std::string& text) { feedback.SpeakButtonName(text); }

}  // namespace

// Both handlers ask the lock when they run, not when they are added, so a lock that changes later
// counts at the next use. A refused command ends before anything is spoken or shown.
void AddSpellingCommands(app::CommandRegistry& commands, FrameSpelling& spelling,
                         app::SpellingLocks& locks, SpellingDocuments& documents,
                         app::StatusLine& status) {
  // The handlers capture this local reference by reference, which binds them to the registry's
  // object itself, so they stay valid after this function returns.
  app::SpeechPorts& feedback = commands.Speech();
  commands.Add(Cmd::mnuSpellCheck, [&spelling, &locks, &documents,
                                    &feedback](const app::CommandCall&) {
    if (!locks.SpellCheckAllowed()) return;
    Speak(feedback, "Spell checking document");
    spelling.CheckDocument(documents.ActiveDocTag());
  });
  commands.Add(Cmd::mnuRankedSpelling, [&spelling, &locks, &feedback,
                                        &status](const app::CommandCall&) {
    if (!locks.SpellCheckAllowed()) return;
    Speak(feedback, "Open Ranked Spelling dialog");
    // This must come first: the dialog is modal, so a line after the call would run when it has
    // closed.
    status.SetStatusText("");
    spelling.ShowRankedSpelling();
  });
}

}  // namespace Spelling
