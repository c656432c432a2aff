// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/spellingcommands.h"

#include <functional>
#include <string>

#include "app/core/speechhook.h"
#include "app/docwindow/docwindowface.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/modes/featurelocks.h"
#include "app/prediction/predictionface.h"
#include "app/spelling/spellingface.h"

namespace mainframe {
namespace {

using Body = std::function<void(const CommandCall&)>;

// The procedure of a command.
void Fill(CommandDispatcher& d, app::Procedure id, Body body) { d.Fill(id, std::move(body)); }

void Speak(const std::string& text) { vocalonModule::SpeakButtonName(text); }

}  // namespace

// The procedures capture the neighbours by reference, so these must outlive the dispatcher's
// entries. The spelling and prediction pointers are read when a command runs, not when it is
// filled in.
void FillSpellingCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  Fill(d, Cmd::mnuSpellCheck, [&n](const CommandCall&) {
    // Tested before speaking, so a locked or absent spelling check announces nothing.
    if (!n.spelling || !app::FeatureLocks.SpellCheckEnabled) return;
    Speak("Spell checking document");
    n.spelling->CheckDocument(n.documents.ActiveDocTag());
  });
  Fill(d, Cmd::mnuRankedSpelling, [&n, &frame](const CommandCall&) {
    if (!n.spelling || !app::FeatureLocks.SpellCheckEnabled) return;
    Speak("Open Ranked Spelling dialog");
    // Clears an older status text before the dialog opens.
    frame.SetStatusText("");
    n.spelling->ShowRankedSpelling();
  });
  // Does not test SpellCheckEnabled, unlike the two commands above, and speaks nothing here.
  Fill(d, Cmd::mnuSpellWords, [&n](const CommandCall&) {
    if (n.spelling) n.spelling->ShowWordSpelling();
  });
  Fill(d, Cmd::mnuWordPrediction, [&n](const CommandCall&) {
    if (!n.prediction) return;
    n.prediction->ToggleWordPrediction();
    // The state is asked after the toggle, so the spoken text tells what the switch became, even
    // if it did not change.
    Speak(n.prediction->WordPredictionOn() ? "Word prediction mode enabled"
                                           : "Word prediction mode disabled");
  });
  Fill(d, Cmd::mnuRMBWPTrain, [&n](const CommandCall&) {
    if (!n.prediction) return;
    Speak("Training word prediction");
    n.prediction->RMBTrain();
  });
}

}  // namespace mainframe
