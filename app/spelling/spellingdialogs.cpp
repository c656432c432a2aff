// Zandrel Tessaly - GPL-3.0-or-later
#include "app/spelling/spellingdialogs.h"

#include "app/core/application.h"
#include "app/spelling/frmcorrectionadd.h"
#include "app/spelling/frmcorrectspell.h"
#include "app/spelling/frmrankspell.h"
#include "app/spelling/frmspelling.h"
#include "app/spelling/spellcheck.h"
#include "platform/core/errors.h"

namespace Spelling {
SpellingDialogs::SpellingDialogs(SpellCheck& check) : check_(check) {}

SpellingDialogs::~SpellingDialogs() { Close(); }

// The check gets a bare pointer while ownership stays here, so whoever destroys the dialog must
// first take the pointer back, as Close does.
frmCorrectSpell& SpellingDialogs::Correction() {
  if (!correction_) {
    correction_ = std::make_unique<frmCorrectSpell>(check_);
    check_.SetCorrectionView(correction_.get());
  }
  return *correction_;
}

void SpellingDialogs::CheckDocument(int16_t doc) {
  // Called for its effect: the check must have its correction view before DoSpellCheck starts.
  Correction();
  check_.DoSpellCheck(doc, true);
}

void SpellingDialogs::ShowCorrectionAdd(zt::forms::Form& owner) {
  frmCorrectionAdd dialog(check_);
  app::ModalDialogGuard modal;
  dialog.Show(true, &owner);
}

void SpellingDialogs::ShowRankedSpelling() {
  zt::Guard("mnuRankedSpelling_Click", [&] {
    frmRankSpell dialog(check_);
    app::ModalDialogGuard modal;
    dialog.Show(true);
  });
}

void SpellingDialogs::EditPrivateDictionary() {
  Correction().EditPrivateDictionary();
}

void SpellingDialogs::ShowWordSpelling() {
  zt::Guard("SpellWordCommand", [&] {
    frmSpelling dialog(check_);
    // The dialog is forgotten, and its speech, on every way out.
    struct Showing {
      // Declared after the dialog, this object is destroyed before it, so Bookmark finds null
      // rather than a dialog that is going.
      SpellingDialogs& dialogs;
      ~Showing() {
        dialogs.wordSpelling_ = nullptr;
        if (auto* events = dialogs.check_.Ports().speechEvents) events->WordSpellingClosed();
      }
    } showing{*this};
    wordSpelling_ = &dialog;
    app::ModalDialogGuard modal;
    dialog.Show(true);
  });
  // By now the dialog is destroyed and the modal depth lowered. A tag of 0 or less leaves the
  // focus alone.
  SpellingDocuments& documents = *check_.Ports().documents;
  if (const int16_t doc = documents.ActiveDocTag(); doc > 0) documents.SetFocus(doc);
}

void SpellingDialogs::Bookmark(int32_t mark) {
  if (wordSpelling_ && wordSpelling_->SpellingWordActive()) wordSpelling_->SpellingBookmark(mark);
}

// The dialog unloads while the check still knows it, then the check lets go, then it is destroyed.
// Calling this again is harmless, and a later check makes a new dialog.
void SpellingDialogs::Close() {
  zt::Guard("SpellCheckTerminate", [&] {
    if (correction_) correction_->Unload();
    check_.SetCorrectionView(nullptr);
    correction_.reset();
  });
}

void SpellingDialogs::SpellCheckTerminate() {
  Close();
  check_.SpellCheckTerminate();
}

}  // namespace Spelling
