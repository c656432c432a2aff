// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_UNDERLYING_DIALOGS_H
#define APP_UNDERLYING_DIALOGS_H

// The two dialogs of the underlying text: "Change Underlying Word"
// (frmProofEdit), which takes the new text of one recognised word, and
// "Underlying Text Conflict" (frmRestoreOCREdit), which settles one word
// whose re-recognised text differs from the text it held before, or all
// remaining ones at once.  Each is shown modally.

#include <cstdint>
#include <string>

#include "app/underlying/proofeditvoice.h"
#include "platform/forms/buttons.h"
#include "platform/forms/form.h"
#include "platform/forms/textcontrols.h"

class frmProofEdit : public zt::forms::Form {
 public:
  // voice outlives the dialog.
  explicit frmProofEdit(ProofEditVoice& voice);
  void OnLoad() override;
  void OnActivate() override;

  zt::forms::Label& lblProofEditReplace;
  zt::forms::Label& lblProofEditReplaceText;
  zt::forms::Label& lblProofEditWith;
  zt::forms::TextBox& txtProofEditWith;
  zt::forms::Label& lblPron;
  zt::forms::CommandButton& cmdProofEditOK;
  zt::forms::CommandButton& cmdRead;
  zt::forms::CommandButton& cmdProofEditCancel;
  zt::forms::CommandButton& cmdHelp;
  // False once OK confirmed the field; true after Cancel and until then.
  bool DialogCancelled = true;

 private:
  ProofEditVoice& voice_;
};

namespace EditOCR {

// Screen rectangles in twips.
struct TwipsRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
struct WorkArea {
  int32_t left = 0, top = 0, width = 0, height = 0;
};

// Where a dialog of width w and height h at (x, y) goes so that it does
// not cover the word: the nearest side of the word where it fits (right,
// left, below, above on a tie); it stays where it is when it covers
// nothing, when no word is given (all 0) or when no side fits.
void PositionOff(int32_t& x, int32_t& y, int32_t w, int32_t h, const TwipsRect& word, const WorkArea& area);

}  // namespace EditOCR

// The answers of the conflict dialog.
inline constexpr int16_t kConflictSettled = 0;
inline constexpr int16_t kConflictAllOld = 1;
inline constexpr int16_t kConflictAllNew = 2;

class frmRestoreOCREdit : public zt::forms::Form {
 public:
  // What the dialog asks of the window whose word it settles.
  class Ports {
   public:
    virtual ~Ports() = default;
    // The word's text written into the page's word layer.
    virtual void WriteWord(int32_t wordIndex, const std::string& text) = 0;
    // The selected word's screen rectangle (all 0 when none).
    virtual EditOCR::TwipsRect WordRect() = 0;
    // The screen less the desktop's panels: where the dialog may go.
    virtual EditOCR::WorkArea ScreenWorkArea() = 0;
    // The program's question, Yes/No: true for Yes.
    virtual bool Confirm(const std::string& text, const std::string& prompt, zt::forms::Form& owner) = 0;
  };
  // ports outlives the dialog.
  explicit frmRestoreOCREdit(Ports& ports);

  // Shows the conflict modally; 0 this word settled, 1 restore all old
  // words, 2 keep all new words.
  int16_t ShowConflict(int32_t wordIndex, const std::string& oldText, const std::string& newText);
  // F1 to F5 press the five buttons; true when the key was one of them.
  // They act on their release, which the program's key capture hands
  // here; their press does nothing, or a press that settles this word
  // would leave its release to settle the next word's dialog too.
  bool HandleKey(int keyCode);
  void OnKeyDown(int& keyCode, int shift) override;

  zt::forms::Label& lblOld;
  zt::forms::TextBox& txtOld;
  zt::forms::CommandButton& cmdUseOld;
  zt::forms::Label& lblNew;
  zt::forms::TextBox& txtNew;
  zt::forms::CommandButton& cmdUseNew;
  zt::forms::Label& lblOther;
  zt::forms::TextBox& txtOther;
  zt::forms::CommandButton& cmdUseOther;
  zt::forms::CommandButton& cmdAllOld;
  zt::forms::CommandButton& cmdAllNew;

 private:
  void Settle(int16_t result);

  Ports& ports_;
  int32_t wordIndex_ = 0;
  int16_t result_ = kConflictSettled;
};

#endif  // APP_UNDERLYING_DIALOGS_H
