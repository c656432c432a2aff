// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/vocabularycommands.h"

#include "app/frame/commanddispatch.h"
#include "app/frame/frameneighbours.h"
#include "app/frame/frmmdi.h"
#include "app/modes/featurelocks.h"

namespace mainframe {

// Connects the vocabulary list commands to the vocabulary neighbour. The handlers read the
// neighbour pointer, and for the dialog also the lock, at each click, so a later change of either
// takes effect without filling the commands again.
void FillVocabularyCommands(frmMDI& frame) {
  CommandDispatcher& d = frame.Dispatcher();
  FrameNeighbours& n = d.Neighbours();
  d.Fill(Cmd::mnuVocabularyLists, [&n](const CommandCall&) {
    if (n.vocabulary && app::FeatureLocks.VocabularyListsEnabled)
      n.vocabulary->ShowVocabularyLists();
  });
  // The family rows hand over the command id of the entry chosen.
  d.Fill(app::RunTimeCommand::kVocabularyHighlight, [&n](const CommandCall& call) {
    // The call's text wins when there is one; the command id stands in for an empty text.
    if (n.vocabulary) n.vocabulary->HighlightMenuClick(call.text.empty() ? call.id : call.text);
  });
  d.Fill(app::RunTimeCommand::kVocabularySearch, [&n](const CommandCall& call) {
    if (n.vocabulary) n.vocabulary->SearchMenuClick(call.text.empty() ? call.id : call.text);
  });
}

}  // namespace mainframe
