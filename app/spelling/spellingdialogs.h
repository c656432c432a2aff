// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_SPELLINGDIALOGS_H
#define APP_SPELLING_SPELLINGDIALOGS_H

// The spelling dialogs the frame opens over one check: the correction
// dialog, made at the first check and kept for the next ones (the private
// dictionary editor is a frame of it), and ranked spelling, made for each
// use, and word spelling, which lives as long as it shows.  The modal
// ones raise the program's modal depth while they show.  UI thread only.

#include <cstdint>
#include <memory>

#include "app/frameface/speaker.h"
#include "app/spelling/spellingface.h"

class frmCorrectSpell;
class frmSpelling;

namespace Spelling {

class SpellCheck;

class SpellingDialogs final : public FrameSpelling, public app::SpeechListener {
 public:
  // check outlives this object.
  explicit SpellingDialogs(SpellCheck& check);
  // Closes as Close does.
  ~SpellingDialogs() override;
  SpellingDialogs(const SpellingDialogs&) = delete;
  SpellingDialogs& operator=(const SpellingDialogs&) = delete;

  // The interactive check of a document window, through the correction
  // dialog.
  void CheckDocument(int16_t doc) override;
  void ShowRankedSpelling() override;
  void EditPrivateDictionary() override;
  // "Word Spelling", modal; the active document has the focus back after
  // it.  The speech control's marks go to Bookmark meanwhile.
  void ShowWordSpelling() override;
  // The speech of "Word Spelling": a mark of the word being spelled
  // (nothing while no word is spelled); its end changes nothing.
  void Bookmark(int32_t mark) override;
  void SpeechStopped() override {}
  // "Add Correction" on the check, which knows the correction list.
  void ShowCorrectionAdd(zt::forms::Form& owner) override;
  // The correction dialog unloads and goes; the check no longer uses it.
  void Close();
  // Close, then the check's engine closes.
  void SpellCheckTerminate() override;

 private:
  frmCorrectSpell& Correction();

  SpellCheck& check_;
  std::unique_ptr<frmCorrectSpell> correction_;
  // The word spelling dialog while it shows.
  frmSpelling* wordSpelling_ = nullptr;
};

}  // namespace Spelling

#endif  // APP_SPELLING_SPELLINGDIALOGS_H
