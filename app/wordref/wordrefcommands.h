// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_WORDREFCOMMANDS_H
#define APP_WORDREF_WORDREFCOMMANDS_H

// The word reference's commands in the program's command registry:
// definition, synonyms, syllables and picture of the selected word, Look
// Up Word I Type, the encyclopedia, the dictionary choice and the picture
// dictionaries.  Each speaks its confirmation, honours the teacher's locks
// and hands over to the word reference's face.

#include <cstdint>

namespace app {
class CommandRegistry;
class WordRefLocks;
}

namespace LexicalModule {

class LookupReading;
class FrameWordRef;

// The document windows as the commands ask them; the document windows
// implement it.
class WordRefCommandDocuments {
 public:
  virtual ~WordRefCommandDocuments() = default;
  // The active document, 0 or less when none is open.
  virtual int16_t ActiveDocTag() = 0;
  // The window's text selection; the length may throw when its box cannot
  // say.
  virtual int32_t TextSelLength(int16_t doc) = 0;
  virtual void SetTextSelLength(int16_t doc, int32_t length) = 0;
  // The browser add-on's connection of the window, 0 or less: none.
  virtual int16_t MozillaSocket(int16_t doc) = 0;
  virtual void FocusDocument(int16_t doc) = 0;
};

// Adds the procedures; all outlive the registry's use of them.  locks:
// the teacher's locks of the dictionary and of the synonyms.
void AddWordRefCommands(app::CommandRegistry& commands, FrameWordRef& wordRef,
                        app::WordRefLocks& locks, WordRefCommandDocuments& documents,
                        LookupReading& reading);

}  // namespace LexicalModule

#endif  // APP_WORDREF_WORDREFCOMMANDS_H
