// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_SPELLINGSETTINGS_H
#define APP_SPELLING_SPELLINGSETTINGS_H

// Spelling's settings as a settings window (the Options dialog's Spelling
// pane) reads and applies them, each answered by the object that keeps
// it: the check its English dialect, spell-as-you-type its switch, the
// dialogs the private dictionary's editor.  UI thread only.

#include <cstdint>

namespace Spelling {

// 128 American, 64 British; false when the code is neither.
class EnglishDialect {
 public:
  virtual ~EnglishDialect() = default;
  virtual int16_t GetEnglishSpellCheckDialect() const = 0;
  virtual bool SetEnglishSpellCheckDialect(int16_t dialect) = 0;
};

// The feature's switch (the setting as far as the teacher's lock allows),
// and on (or off) in every open editable text document; the window that
// sets it stores the preference itself.
class AutoSpellSwitch {
 public:
  virtual ~AutoSpellSwitch() = default;
  virtual bool On() const = 0;
  virtual void SwitchInEveryDocument(bool on) = 0;
};

// The private dictionary editor alone, modal.
class PrivateDictionaryEditor {
 public:
  virtual ~PrivateDictionaryEditor() = default;
  virtual void EditPrivateDictionary() = 0;
};

}  // namespace Spelling

#endif  // APP_SPELLING_SPELLINGSETTINGS_H
