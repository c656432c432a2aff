// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_SPELLINGCOMMANDS_H
#define APP_SPELLING_SPELLINGCOMMANDS_H

// Spelling's commands in the program's command registry: Check Spelling
// (menu, pop-up and button), Ranked Spelling and Spell Word (menu, pop-up
// and button).  Each speaks its confirmation and hands the work to
// spelling's face; the teacher's lock keeps both checks shut.

namespace app {
class SpellingLocks;
class CommandRegistry;
class StatusLine;
}

namespace Spelling {

class FrameSpelling;
class SpellingDocuments;

// Adds the procedures; all four outlive the registry's use of them.
// Ranked Spelling empties the status bar before its dialog shows.
void AddSpellingCommands(app::CommandRegistry& commands, FrameSpelling& spelling,
                         app::SpellingLocks& locks, SpellingDocuments& documents,
                         app::StatusLine& status);

}  // namespace Spelling

#endif  // APP_SPELLING_SPELLINGCOMMANDS_H
