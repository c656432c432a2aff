// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/writingwiring.h"

#include "app/frame/combobars.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frame/writingcommands.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/textedit/selectionformatting.h"
#include "app/textedit/textboxmodule.h"

namespace program {

// Keeps the frame's writing row in step with the selection in a window. A full update reads the
// selection's format and, if there is no frame or the read fails, leaves the row and the language
// lists as they were; otherwise it shows the format and then the language, which can also be
// updated alone.
void ProgramWriting::UpdateWritingControls(int16_t doc) {
  mainframe::frmMDI* frame = side_.Frame();
  TextBoxModule::SelectionFormat f;
  if (!frame || !formatting_.Read(doc, f)) return;
  mainframe::ShowWritingFormat(
      *frame, {f.fontName, f.fontSize, f.bold, f.italic, f.underline, f.alignment, f.lineSpacing});
  UpdateLanguageControl(doc);
}

void ProgramWriting::UpdateLanguageControl(int16_t doc) {
  mainframe::frmMDI* frame = side_.Frame();
  // Null both without a frame and with a frame that has no bars.
  mainframe::ComboBars* bars = frame ? frame->Combos() : nullptr;
  if (!bars) return;
  const int32_t language = windows_.LanguageAtCaret(doc, app::ReadingLanguage());
  bars->ShowLanguage(language, vocalonModule::GetLanguageName(language));
}

void ProgramWriting::UpdateTextPageCount(int16_t doc) {
  if (text_) text_->UpdateTextPageCount(doc);
}

}  // namespace program
