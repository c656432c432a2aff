// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_AUTOSPELL_H
#define APP_SPELLING_AUTOSPELL_H

// Spell-as-you-type: misspelled words of editable text documents carry the
// rich-text box's misspelling mark (FontUserMark1, drawn as a red wavy
// underline).  Switching the feature on queues a marking run of each open
// text window's shown page until its text box next gets the focus; while a
// window's marks are kept, its text box's key, caret, cut, paste, change
// and focus events call the entry points below, which recheck only the
// words around the change.
//
// A word here is a run of characters above code 32; punctuation belongs to
// the word it touches.  Each entry point sets WriteProtect to 2 and gives
// back the write protection and the user's selection when it ends.  The
// text box is probed one character at a time through its selection, as
// its members allow.  UI thread only.

#include <cstdint>

#include "app/core/settingsowners.h"
#include "app/frameface/modeactions.h"
#include "app/spelling/spellingsettings.h"
#include "app/spelling/windowspelling.h"

namespace PrefFileModule {
class PendingWrites;
}
namespace ATX45Lib {
class TextDocument;
}

namespace Spelling {

class SpellCheck;

class AutoSpell final : public WindowSpelling,
                        public AutoSpellSwitch,
                        public app::AutoSpellSettings,
                        public app::SpellAsYouType {
 public:
  explicit AutoSpell(SpellCheck& check);
  // The interactive check runs (asked without stopping it).
  bool IsSpellCheckRunning() override;

  // The feature's switch: the setting as far as the teacher's lock allows.
  bool On() const override { return on_; }
  void SetOn(bool on) { on_ = on; }
  int32_t CurrentWordStart() const { return wordStart_; }
  int32_t CurrentWordEnd() const { return wordEnd_; }

  // --- switching on and off ----------------------------------------------------
  // A load handed pending writes gathers the default it writes back there.
  void LoadAutoSpellSetting(PrefFileModule::PendingWrites* pending = nullptr) override;
  void autoSpellStartDocument(int16_t doc) override;
  void autoSpellQueueCheck(int16_t doc) override;
  void autoSpellEnableAll();
  void autoSpellDisableAll();
  // The user's switch: on (or off) in every open document and in the
  // user's preferences.
  void SwitchEverywhere(bool on) override;
  // The switch as the Options dialog sets it: on (or off) in every open
  // document; the dialog stores the preference itself.
  void SwitchInEveryDocument(bool on) override;
  void autoSpellRemoveMarks(int16_t doc);

  // --- the text box's events -------------------------------------------------------
  // After Backspace (8), Delete (46) or a typed character's key is released.
  void autoSpellKeyUp(ATX45Lib::TextDocument& box, int keyCode);
  // After a caret key or a mouse button is released over the box.
  void autoSpellCaretMoved(ATX45Lib::TextDocument& box);
  void autoSpellLostFocus(ATX45Lib::TextDocument& box, int32_t position);
  // After a paste (the caret before and after it) or a change of a range.
  void autoSpellRecheckRange(ATX45Lib::TextDocument& box, int32_t first, int32_t last);
  // After a cut, where two words may have joined.
  void autoSpellRecheckWordKeepSel(ATX45Lib::TextDocument& box, int32_t position);
  // After a typed character's change notice, at its position: a word that
  // carries the mark (there or at the next character) is rechecked, so the
  // mark goes at the key that mends it; a word being typed is left for its
  // separator, the caret leaving it or the focus going.
  void autoSpellCharacterTyped(ATX45Lib::TextDocument& box, int32_t position);

  // --- the same events of a document window's box; nothing without one ---------------
  void WindowKeyUp(int16_t doc, int keyCode) override;
  void WindowCaretMoved(int16_t doc) override;
  void WindowLostFocus(int16_t doc, int32_t position) override;
  void WindowRecheckRange(int16_t doc, int32_t first, int32_t last) override;
  void WindowRecheckWordKeepSel(int16_t doc, int32_t position) override;
  void WindowCharacterTyped(int16_t doc, int32_t position) override;

  // --- inner operations (they move the selection) ---------------------------------
  int32_t autoSpellwordStart(ATX45Lib::TextDocument& box, int32_t p);
  int32_t autoSpellwordEnd(ATX45Lib::TextDocument& box, int32_t p);
  int32_t autoSpellSkipWhiteForward(ATX45Lib::TextDocument& box, int32_t p);
  void autoSpellcheckWordLeft(ATX45Lib::TextDocument& box, int32_t p);
  void autoSpellRecheckWordPair(ATX45Lib::TextDocument& box, int32_t p);
  void autoSpellRecheckWord(ATX45Lib::TextDocument& box, int32_t p);
  void autoSpellWordLostFocus(ATX45Lib::TextDocument& box, int32_t p);
  static bool autoSpellIsMarked(ATX45Lib::TextDocument& box);
  static bool autoSpellIsMarkedHereOrNext(ATX45Lib::TextDocument& box);
  static void autoSpellMark(ATX45Lib::TextDocument& box);
  static void autoSpellUnmark(ATX45Lib::TextDocument& box);

 private:
  // Marks the text from s to e when it is misspelled; with recheck also
  // unmarks it when it is right.
  void CheckRange(ATX45Lib::TextDocument& box, int32_t s, int32_t e, bool recheck);

  SpellCheck& check_;
  bool on_ = false;
  bool engineOpened_ = false;
  int32_t wordStart_ = 0;
  int32_t wordEnd_ = 0;
};

}  // namespace Spelling

#endif  // APP_SPELLING_AUTOSPELL_H
