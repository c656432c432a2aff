// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_VOCABULARYCOMMANDS_H
#define APP_VOCABULARY_VOCABULARYCOMMANDS_H

// The vocabulary lists' commands in the program's command registry: the
// lists dialog (under the teacher's lock) and the list entries of the
// Highlight and Find menus, whose rows hand over the entry's command id.

namespace app {
class CommandRegistry;
}

namespace Vocabulary {

class FrameVocabulary;

// Adds the procedures; vocabulary outlives the registry's use of them.
void AddVocabularyCommands(app::CommandRegistry& commands, FrameVocabulary& vocabulary);

}  // namespace Vocabulary

#endif  // APP_VOCABULARY_VOCABULARYCOMMANDS_H
