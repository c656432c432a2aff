// Zandrel Tessaly - GPL-3.0-or-later
#include "app/underlying/dialogs.h"

#include <cstdlib>

#include "app/core/application.h"
#include "app/core/help.h"
#include "app/underlying/markup.h"
#include "platform/core/errors.h"

using zt::forms::Alignment;
using zt::forms::BorderStyle;
using zt::forms::CommandButton;
using zt::forms::Font;
using zt::forms::Label;
using zt::forms::TextBox;

namespace {
// Builds the two dialogs, handles their buttons and keeps the second one clear of the word it asks
// about. The first fills its field from a caption when activated and leaves its answer in
// DialogCancelled and the field. The second is run through ShowConflict, which resets its state,
// places it, waits in a modal Show and returns the result_ that a button left through Settle.
// Buttons hide the forms rather than destroy them, so the answers can still be read afterwards.
const Font kDialogFont{"MS Sans Serif", 9.75};
}

// ---- Change Underlying Word -------------------------------------------------------

frmProofEdit::frmProofEdit(ProofEditVoice& voice)
    : Form("frmProofEdit"),
      lblProofEditReplace(Add<Label>("lblProofEditReplace")),
      lblProofEditReplaceText(Add<Label>("lblProofEditReplaceText")),
      lblProofEditWith(Add<Label>("lblProofEditWith")),
      txtProofEditWith(Add<TextBox>("txtProofEditWith")),
      lblPron(Add<Label>("lblPron")),
      cmdProofEditOK(Add<CommandButton>("cmdProofEditOK")),
      cmdRead(Add<CommandButton>("cmdRead")),
      cmdProofEditCancel(Add<CommandButton>("cmdProofEditCancel")),
      cmdHelp(Add<CommandButton>("cmdHelp")),
      voice_(voice) {
  SetCaption("Change Underlying Word");
  SetBorderStyle(BorderStyle::FixedDialog);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(zt::forms::StartUpPosition::CenterScreen);
  SetFont(kDialogFont);
  Resize(6570, 2265);
  lblProofEditReplace.Move(120, 120, 1335, 345);
  lblProofEditReplace.SetCaption("Replace:");
  lblProofEditReplace.SetAlignment(Alignment::Right);
  lblProofEditReplaceText.Move(1560, 120, 4335, 345);
  lblProofEditWith.Move(600, 600, 855, 240);
  lblProofEditWith.SetCaption("&With:");
  lblProofEditWith.SetAlignment(Alignment::Right);
  txtProofEditWith.Move(1560, 540, 4335, 360);
  lblPron.Move(0, 1035, 6600, 255);
  lblPron.SetCaption("(To change pronunciation, use the Tools-->Pronunciations... command.)");
  lblPron.SetAlignment(Alignment::Center);
  cmdProofEditOK.Move(518, 1440, 1215, 495);
  cmdProofEditOK.SetCaption("&OK");
  cmdProofEditOK.SetDefault(true);
  cmdRead.Move(1958, 1440, 1215, 495);
  cmdRead.SetCaption("&Read");
  cmdProofEditCancel.Move(3398, 1440, 1215, 495);
  cmdProofEditCancel.SetCaption("&Cancel");
  cmdProofEditCancel.SetCancel(true);
  cmdHelp.Move(4838, 1440, 1215, 495);
  cmdHelp.SetCaption("&Help");
  cmdProofEditOK.Click = [this] {
    zt::Guard("frmProofEdit::cmdProofEditOK_Click()", [&] {
      // The corrected text goes back into the field, where the caller reads it. The flag is
      // cleared only after that, so a failure here leaves the dialog open and still counted as
      // cancelled.
      txtProofEditWith.SetText(EditOCR::FixOCRSpaces(txtProofEditWith.Text()));
      DialogCancelled = false;
      Hide();
    });
  };
  cmdProofEditCancel.Click = [this] {
    DialogCancelled = true;
    Hide();
  };
  cmdRead.Click = [this] {
    zt::Guard("frmProofEdit::cmdRead_Click()", [&] {
      // Reads the field as it stands, before OK has confirmed it or adjusted its spaces.
      voice_.SpeakInReadingLanguage(txtProofEditWith.Text());
    });
  };
  cmdHelp.Click = [] { HelpModule::ShowHelpTopic("dboxes/edit_menu/db_change_under_word"); };
}

// Cancelled is the starting answer, so leaving by any way other than OK counts as Cancel.
void frmProofEdit::OnLoad() { DialogCancelled = true; }

void frmProofEdit::OnActivate() {
  zt::Guard("frmProofEdit::Form_Activate()", [&] {
    // The field starts from the caption of the replaced word, so that caption must be set before
    // the dialog is shown. Another activation would start the field over and drop what was typed.
    txtProofEditWith.SetText(EditOCR::ReplaceNonBreakingSpaces(lblProofEditReplaceText.Caption()));
    txtProofEditWith.SelectAll();
    txtProofEditWith.SetFocus();
  });
}

// ---- placing the conflict dialog -----------------------------------------------

namespace EditOCR {

// Tries a shift to each side of the word and makes the shortest one that fits, along one axis
// only. Example: a 6360 by 1935 dialog at (600, 600), a word from (1000, 1200) to (2000, 1500) and
// a 15000 by 11000 area at (0, 0). Left and above do not fit; right needs 1400 and below needs
// 900, so y becomes 1500 and x stays.
void PositionOff(int32_t& x, int32_t& y, int32_t w, int32_t h, const TwipsRect& r, const WorkArea& a) {
  if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) return;
  // Edges that merely touch do not count as covering, which is why a shift may end exactly on the
  // word's edge.
  if (x >= r.right || y >= r.bottom || x + w <= r.left || y + h <= r.top) return;
  // The limit to beat, for vertical shifts as well: one as long as the area is wide, or longer, is
  // never taken.
  int64_t best = a.width;
  enum { kNone, kHorizontal, kVertical } direction = kNone;
  auto consider = [&](bool fits, int64_t d, decltype(direction) dir) {
    // Shifts left and up are negative, so lengths are compared. The strict comparison lets the
    // side tried first win a tie, which makes the order of the four calls below matter.
    if (fits && std::llabs(d) < std::llabs(best)) {
      best = d;
      direction = dir;
    }
  };
  consider(a.width > w + r.right, int64_t{r.right} - x, kHorizontal);
  consider(a.left < r.left - w, int64_t{r.left} - w - x, kHorizontal);
  consider(a.height > h + r.bottom, int64_t{r.bottom} - y, kVertical);
  consider(a.top < r.top - h, int64_t{r.top} - h - y, kVertical);
  if (direction == kHorizontal) x += static_cast<int32_t>(best);
  if (direction == kVertical) y += static_cast<int32_t>(best);
}

}  // namespace EditOCR

// ---- Underlying Text Conflict ---------------------------------------------------

frmRestoreOCREdit::frmRestoreOCREdit(Ports& ports)
    : Form("frmRestoreOCREdit"),
      lblOld(Add<Label>("lblOld")),
      txtOld(Add<TextBox>("txtOld")),
      cmdUseOld(Add<CommandButton>("cmdUseOld")),
      lblNew(Add<Label>("lblNew")),
      txtNew(Add<TextBox>("txtNew")),
      cmdUseNew(Add<CommandButton>("cmdUseNew")),
      lblOther(Add<Label>("lblOther")),
      txtOther(Add<TextBox>("txtOther")),
      cmdUseOther(Add<CommandButton>("cmdUseOther")),
      cmdAllOld(Add<CommandButton>("cmdAllOld")),
      cmdAllNew(Add<CommandButton>("cmdAllNew")),
      ports_(ports) {
  SetCaption("Underlying Text Conflict");
  SetBorderStyle(BorderStyle::FixedDialog);
  SetControlBox(false);
  SetMinMaxButtons(false);
  SetShowInTaskbar(false);
  // Manual, so that the position set below and later by ShowConflict is the one used.
  SetStartUpPosition(zt::forms::StartUpPosition::Manual);
  SetFont(kDialogFont);
  Resize(6360, 1935);
  Move(600, 600);
  const struct {
    Label& label;
    const char* caption;
    int32_t top;
  } labels[] = {{lblOld, "Old Word:", 120}, {lblNew, "Re-Recognized As:", 600}, {lblOther, "Other:", 1080}};
  for (const auto& l : labels) {
    l.label.Move(120, l.top, 1815, 255);
    l.label.SetCaption(l.caption);
    l.label.SetAlignment(Alignment::Right);
  }
  txtOld.Move(2040, 60, 1935, 360);
  // The old and new texts are only shown; a different text has to go through the Other box.
  txtOld.SetLocked(true);
  txtNew.Move(2040, 540, 1935, 360);
  txtNew.SetLocked(true);
  txtOther.Move(2040, 1020, 1935, 360);
  cmdUseOld.Move(4080, 60, 2055, 360);
  cmdUseOld.SetCaption("Use &Old (F1)");
  cmdUseNew.Move(4080, 540, 2055, 360);
  cmdUseNew.SetCaption("Use &New (F2)");
  cmdUseOther.Move(4080, 1020, 2055, 360);
  cmdUseOther.SetCaption("Use O&ther (F3)");
  cmdAllOld.Move(120, 1500, 2895, 360);
  cmdAllOld.SetCaption("&Restore All Old Words (F4)");
  cmdAllNew.Move(3120, 1500, 3135, 360);
  cmdAllNew.SetCaption("&Keep All New Words (F5)");

  cmdUseOld.Click = [this] {
    zt::Guard("frmRestoreOCREdit::cmdUseOld_Click()", [&] {
      ports_.WriteWord(wordIndex_, txtOld.Text());
    });
    Settle(kConflictSettled);
  };
  // Writes nothing, since the word keeps its re-recognised text.
  cmdUseNew.Click = [this] { Settle(kConflictSettled); };
  cmdUseOther.Click = [this] {
    // An empty Other box still keeps the word's place: the layer stores
    // an empty word as one no-break space.
    zt::Guard("frmRestoreOCREdit::cmdUseOther_Click()", [&] {
      ports_.WriteWord(wordIndex_, EditOCR::FixOCRSpaces(txtOther.Text()));
    });
    Settle(kConflictSettled);
  };
  // Only the answer is returned; no word is written here, not even the one shown. Answering No
  // leaves the dialog open for this word.
  cmdAllOld.Click = [this] {
    bool yes = false;
    zt::Guard("frmRestoreOCREdit::cmdAllOld_Click()", [&] {
      yes = ports_.Confirm("This will restore all changes you made to the Underlying Text before using the Zone "
                           "Editor.  Is this what you want to do?",
                           "Press Enter to restore your changes to the underlying text", *this);
    });
    if (yes) Settle(kConflictAllOld);
  };
  cmdAllNew.Click = [this] {
    bool yes = false;
    zt::Guard("frmRestoreOCREdit::cmdAllNew_Click()", [&] {
      yes = ports_.Confirm("This will keep all changes made to the Underlying Text by the Zone Editor.  Is this "
                           "what you want to do?",
                           "Press Enter to keep the changes to the underlying text", *this);
    });
    if (yes) Settle(kConflictAllNew);
  };
}

// The result is stored before hiding, because hiding ends the modal Show in ShowConflict, which
// then returns it.
void frmRestoreOCREdit::Settle(int16_t result) {
  result_ = result;
  Hide();
}

int16_t frmRestoreOCREdit::ShowConflict(int32_t wordIndex, const std::string& oldText, const std::string& newText) {
  if (Visible()) Hide();
  // The answer when the form closes without a button, and it also clears an earlier "all" answer
  // left in this object.
  result_ = kConflictSettled;
  zt::Guard("frmRestoreOCREdit::ShowConflict()", [&] {
    txtOld.SetText(oldText);
    txtNew.SetText(newText);
    wordIndex_ = wordIndex;
    // Emptied so that text typed for an earlier word cannot be written to this one.
    txtOther.SetText("");
    const EditOCR::TwipsRect r = ports_.WordRect();
    // Starts from where the form stands now, so it keeps its place from one conflict to the next
    // and moves only when it would cover the word.
    int32_t x = Left(), y = Top();
    EditOCR::PositionOff(x, y, Width(), Height(), r, ports_.ScreenWorkArea());
    Move(x, y);
  });
  app::ModalDialogGuard modal;
  Show(true);
  return result_;
}

// Codes 112 to 116 are F1 to F5 and index the array from 0, so its order must follow the keys
// named in the captions: F3 is 114, giving index 2, cmdUseOther.
bool frmRestoreOCREdit::HandleKey(int keyCode) {
  CommandButton* buttons[] = {&cmdUseOld, &cmdUseNew, &cmdUseOther, &cmdAllOld, &cmdAllNew};
  if (keyCode < 112 || keyCode > 116) return false;
  // Setting the value presses the button, so a key takes the same Click path as the mouse.
  buttons[keyCode - 112]->SetValue(true);
  return true;
}

// Zeroing the code swallows the press. The range must stay the same as in HandleKey, which acts on
// the release.
void frmRestoreOCREdit::OnKeyDown(int& keyCode, int) {
  if (keyCode >= 112 && keyCode <= 116) keyCode = 0;
}
