// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_WORDREFFACE_H
#define APP_WORDREF_WORDREFFACE_H

// What the main frame asks of the word reference: its commands, Escape
// while a picture look-up runs, and the dictionary of the reading language
// at the frame's activation.  WordReference implements it over the
// look-up (lexicallookup.h); ProgramWordRef hands it to the frame.  UI
// thread only.

#include <string>

namespace LexicalModule {

class FrameWordRef {
 public:
  virtual ~FrameWordRef() = default;
  // "Definition", "DefinitionNoDialog", "Synonyms", "Syllables" or
  // "Picture" for the active document's word.
  virtual void LexicalCommand(const std::string& command) = 0;
  // Look Up Word I Type: the look-up dialog, with the voice commands off
  // while it is open.
  virtual void LookUpTypedWord() = 0;
  // The Select Dictionary menu's entry of that index (from 0).
  virtual void DictionaryChoice(int index) = 0;
  // The encyclopedia look-up of the active document's word.
  virtual void LookupInEncyclopedia() = 0;
  // "mnuPictDictChoice_" + n: that picture dictionary on or off.
  virtual void TogglePictureDictionary(const std::string& id) = 0;
  // Spell Word: the Word Spelling dialog, with reading stopped and the
  // voice commands off while it is open.
  virtual void SpellWord() = 0;
  // The picture dictionary set-up dialog, modally.
  virtual void PictureDictionarySetup() = 0;
  // Escape: true when a picture look-up was running and is asked to stop.
  virtual bool InterruptPictureLookup() = 0;
  // Makes the reading language's dictionary the current one.
  virtual void SelectReadingDictionary() = 0;
};

}  // namespace LexicalModule

#endif  // APP_WORDREF_WORDREFFACE_H
