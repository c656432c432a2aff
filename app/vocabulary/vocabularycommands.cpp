// Zandrel Tessaly - GPL-3.0-or-later
#include "app/vocabulary/vocabularycommands.h"

#include "app/frameface/commandregistry.h"
#include "app/modes/featurelocks.h"
#include "app/vocabulary/vocabularyface.h"

namespace Vocabulary {

// Ties three command ids to the vocabulary lists. Each lambda holds a reference to vocabulary and
// calls it when its command arrives. The lists dialog opens only while its feature lock allows it;
// the two menu commands go straight through.
void AddVocabularyCommands(app::CommandRegistry& commands, FrameVocabulary& vocabulary) {
  commands.Add(app::CommandId::mnuVocabularyLists, [&vocabulary](const app::CommandCall&) {
    if (app::FeatureLocks.VocabularyListsEnabled) vocabulary.ShowVocabularyLists();
  });
  // The family rows hand over the command id of the entry chosen.
  commands.Add(app::RunTimeCommand::kVocabularyHighlight,
               [&vocabulary](const app::CommandCall& call) {
                 // The text wins when a call carries both; the id serves only when the text is
                 // empty.
                 vocabulary.HighlightMenuClick(call.text.empty() ? call.id : call.text);
               });
  commands.Add(app::RunTimeCommand::kVocabularySearch, [&vocabulary](const app::CommandCall& call) {
    vocabulary.SearchMenuClick(call.text.empty() ? call.id : call.text);
  });
}

}  // namespace Vocabulary
