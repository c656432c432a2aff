// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_PROGRAMSPELLING_H
#define APP_SPELLING_PROGRAMSPELLING_H

// Spelling as the program makes it: one SpellCheck over its ports,
// spell-as-you-type on that check, and the dialogs over it, which are
// spelling's face (the frame's Spell Check, Ranked Spelling, Spell Word,
// the private dictionary, Esc, the unload) and hear the speech of "Word
// Spelling".  It answers the start-up reset's English dialect, once the
// program's folders (where the lexicons lie) are known, and closes the
// correction dialog and the engine as it goes.  UI thread only.

#include <memory>

#include "app/core/programstate.h"

namespace app {
class CommandRegistry;
}
namespace PrefFileModule {
class PrefFiles;
}

namespace Spelling {

class AutoSpell;
class SpellCheck;
class SpellingDialogs;
struct SpellingPorts;

class ProgramSpelling final : public app::DialectStart {
 public:
  // The neighbours in ports and prefs outlive this object; those made
  // after spelling (word prediction's words and window) are asked only
  // once the program is made.
  ProgramSpelling(const SpellingPorts& ports, PrefFileModule::PrefFiles& prefs);
  ~ProgramSpelling() override;
  ProgramSpelling(const ProgramSpelling&) = delete;
  ProgramSpelling& operator=(const ProgramSpelling&) = delete;

  SpellCheck& Check();
  Spelling::AutoSpell& AutoSpell();
  // The start-up reset: the English dialect read over the program's
  // folders (set by then).
  void InitEnglishDialect() override;

  // Spelling's face: its dialogs over the check.
  SpellingDialogs& Face();
  // Adds spelling's commands to the program's registry.
  void AddCommands(app::CommandRegistry& commands);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace Spelling

#endif  // APP_SPELLING_PROGRAMSPELLING_H
