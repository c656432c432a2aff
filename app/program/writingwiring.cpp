// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/writingwiring.h"

#include <algorithm>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/combobars.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frame/writingcommands.h"
#include "app/highlights/langtags.h"
#include "app/program/texttoolswiring.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/textedit/autobackup.h"
#include "app/textedit/selectionformatting.h"
#include "app/textedit/speaktyping.h"
#include "app/textedit/textboxmodule.h"
#include "app/textedit/textformat.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"

namespace program {

// Carries the writing row's choices to a document window and brings the row back in step with the
// selection. Formatting goes through formatting_, which works on windows_, which in turn finds a
// window by its tag through lookup_; so these three must be built in that order. Backups and typed
// characters are passed to the text tools. The frame is fetched anew at each update, since it may
// be gone.
bool ProgramWriting::IsEditable(int16_t doc) { return windows_.IsEditable(doc); }

void ProgramWriting::ApplyFontName(int16_t doc, const std::string& name) {
  formatting_.ApplyFontName(doc, name);
}

void ProgramWriting::ApplyFontSize(int16_t doc, int32_t points) { formatting_.ApplyFontSize(doc, points); }

void ProgramWriting::ApplyFontStyle(int16_t doc, bool bold, bool italic, bool underline) {
  formatting_.ApplyFontStyle(doc, bold, italic, underline);
}

void ProgramWriting::ApplyAlignment(int16_t doc, int32_t alignment) {
  formatting_.ApplyAlignment(doc, alignment);
}

void ProgramWriting::ApplyLineSpacing(int16_t doc, int mode) {
  // The pixel scale is fetched at each call. UpdateWritingControls reads the spacing back with the
  // same scale, so both directions measure alike.
  formatting_.ApplyLineSpacing(doc, mode, zt::forms::Runtime::TwipsPerPixelY());
}

void ProgramWriting::InsertPageBreak(int16_t doc) { windows_.InsertPageBreak(doc); }

void ProgramWriting::FocusDocumentText(int16_t doc) { windows_.FocusDocumentText(doc); }

void ProgramWriting::UpdateWritingControls(int16_t doc) {
  mainframe::frmMDI* frame = side_.Frame();
  TextBoxModule::SelectionFormat f;
  // Without a frame the format is not even read. If the read fails, the row and the language lists
  // keep what they showed, since f then holds nothing to show.
  if (!frame || !formatting_.Read(doc, zt::forms::Runtime::TwipsPerPixelY(), f)) return;
  // The values are matched by position, so their order must stay that of the struct's fields; a
  // swap of two of the flags would still compile.
  mainframe::ShowWritingFormat(
      *frame, {f.fontName, f.fontSize, f.bold, f.italic, f.underline, f.alignment, f.lineSpacing});
  UpdateLanguageControl(doc);
}

void ProgramWriting::UpdateLanguageControl(int16_t doc) {
  mainframe::frmMDI* frame = side_.Frame();
  mainframe::ComboBars* bars = frame ? frame->Combos() : nullptr;
  // Covers both a missing frame and a frame without its combo bars.
  if (!bars) return;
  const int32_t language = windows_.LanguageAtCaret(doc, app::ReadingLanguage());
  bars->ShowLanguage(language, vocalonModule::GetLanguageName(language));
}

std::string ProgramWriting::GetTextBackupFileName() { return tools_.Backup().GetTextBackupFileName(); }

void ProgramWriting::AutoBackupTextFile(int16_t doc) { tools_.Backup().AutoBackupTextFile(doc); }

void ProgramWriting::UpdateTextPageCount(int16_t doc) {
  // Without the text box operations the call does nothing.
  if (text_) text_->UpdateTextPageCount(doc);
}

void ProgramWriting::SpeakTyping(int16_t doc, int character) {
  // The hook speaks for the active window, where the typing is.
  if (doc == docs_.ActiveDocTag()) tools_.Typing().SpeakTypingHook(character);
}

void ProgramWriting::SpeakNoteTyping(int16_t doc, int character, int32_t caret,
                                     const std::string& noteText) {
  // Lives only for this call, as the hook gets its address. Unlike SpeakTyping there is no test
  // for the active window; the tag is passed on instead.
  const SpeakTyping::NoteText note{caret, noteText};
  tools_.Typing().SpeakNoteTypingHook(doc, character, &note);
}

}  // namespace program
