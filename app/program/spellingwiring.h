// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PROGRAM_SPELLINGWIRING_H
#define APP_PROGRAM_SPELLINGWIRING_H

// Spelling in the program: one SpellCheck with its ports over the document
// windows, the reading engine, the word layer of recognised pages, the
// voices and the frame; spell-as-you-type; the correction, ranked spelling
// and word spelling dialogs.  It answers the frame (Spell Check, Ranked
// Spelling, Spell Word, the private dictionary, Esc, the unload), the
// speech route of "Word Spelling" and the settings load; the document
// windows are handed spell-as-you-type itself.  UI thread only.

#include <memory>

#include "app/core/programstate.h"

namespace PrefFileModule {
class PrefFiles;
}
namespace app {
class CommandRegistry;
class FrameFace;
class Modes;
class PredictionWindowSwitch;
class PredictionWords;
class UserPorts;
}  // namespace app
namespace docwindow {
class DocWindowPorts;
class WindowLookup;
class WindowWords;
}  // namespace docwindow
namespace ocrglue {
class CorrectionList;
}
namespace Reading {
class ProgramReading;
}
namespace Spelling {
class AutoSpell;
class SpellCheck;
class SpellingDialogs;
}  // namespace Spelling

namespace Spelling {
class SpellingLanguageTags;
}

namespace TextBoxModule {
class TextWindows;
}

namespace underlying {
class UnderlyingCorrection;
}
namespace vocalonModule {
class Voices;
}  // namespace vocalonModule

namespace program {

class ProgramSpelling final : public app::DialectStart {
 public:
  // All outlive this object.  windows and word prediction's words and
  // window (made after spelling, whose check they ask) are used only once
  // the program is made; lookup and words: the window of a tag and the
  // windows' words; tags: the language tags the check asks; underlying:
  // the edit mode whose recognised words a correction in its box changes;
  // corrections: the recognition's correction list that "Add Correction"
  // adds to; text: the text box operations that select and measure a
  // misspelt word and set the pointers; voices: what the check and its
  // dialogs speak with; users: the usage log; modes: the teacher's locks.
  ProgramSpelling(const docwindow::DocWindowPorts& windows, docwindow::WindowLookup& lookup,
                  docwindow::WindowWords& words, app::FrameFace& frame,
                  Reading::ProgramReading& reading, app::PredictionWords& predictionWords,
                  app::PredictionWindowSwitch& predictionWindow, Spelling::SpellingLanguageTags& tags,
                  underlying::UnderlyingCorrection& underlying, ocrglue::CorrectionList& corrections,
                  TextBoxModule::TextWindows& text, vocalonModule::Voices& voices,
                  app::UserPorts& users, app::Modes& modes, PrefFileModule::PrefFiles& prefs);
  ~ProgramSpelling() override;
  ProgramSpelling(const ProgramSpelling&) = delete;
  ProgramSpelling& operator=(const ProgramSpelling&) = delete;

  Spelling::SpellCheck& Check();
  Spelling::AutoSpell& AutoSpell();
  // The start-up reset: the English dialect read over the program's
  // folders (set by then).
  void InitEnglishDialect() override;

  // Spelling's face: its dialogs over the check; they hear the speech of
  // "Word Spelling" too.
  Spelling::SpellingDialogs& Face();
  // Adds spelling's commands to the program's registry.
  void AddCommands(app::CommandRegistry& commands);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace program

#endif  // APP_PROGRAM_SPELLINGWIRING_H
