// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/writingwiring.h"

#include <algorithm>

#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/frameside.h"
#include "app/frame/writingcommands.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/frame/combobars.h"
#include "app/frame/frmmdi.h"
#include "app/highlights/langtags.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/program/texttoolswiring.h"
#include "app/textedit/textboxmodule.h"
#include "app/textedit/autobackup.h"
#include "app/textedit/speaktyping.h"
#include "app/textedit/textformat.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/runtime.h"

namespace program {
namespace {

frmChildDoc* TextWin(int16_t doc) {
  frmChildDoc* w = doc > 0 ? docwindow::Window(doc) : nullptr;
  return w && !w->IsDisplayingPicture() ? w : nullptr;
}

// One change of the selection's format: the program's write access for
// it, one step of undo, the protection put back.
template <typename F>
void Change(int16_t doc, F&& change) {
  frmChildDoc* w = TextWin(doc);
  if (!w) return;
  ATX45Lib::TextDocument& box = w->TextBox();
  const int16_t kept = box.WriteProtect();
  box.SetWriteProtect(ATX45Lib::kProgramWrites);
  box.BeginEditBlock();
  change(box);
  box.EndEditBlock();
  box.SetWriteProtect(kept);
  w->MarkDirty();
}

int32_t On(bool on) { return on ? ATX45Lib::kTrue : ATX45Lib::kFalse; }

// A paragraph format changes the text's formatting as a whole.
void MarkComplex(int16_t doc) {
  if (frmChildDoc* w = TextWin(doc))
    if (app::DocModel* m = w->Model()) m->ContainsComplexText = true;
}

}  // namespace

bool ProgramWriting::IsEditable(int16_t doc) {
  frmChildDoc* w = doc > 0 ? docwindow::Window(doc) : nullptr;
  return w && w->IsEditable();
}

void ProgramWriting::ApplyFontName(int16_t doc, const std::string& name) {
  Change(doc, [&](ATX45Lib::TextDocument& box) { box.SetFontName(name); });
}

void ProgramWriting::ApplyFontSize(int16_t doc, int32_t points) {
  Change(doc, [&](ATX45Lib::TextDocument& box) { box.SetFontSize(points); });
}

void ProgramWriting::ApplyFontStyle(int16_t doc, bool bold, bool italic, bool underline) {
  Change(doc, [&](ATX45Lib::TextDocument& box) {
    box.SetFontBold(On(bold));
    box.SetFontItalic(On(italic));
    box.SetFontUnder(On(underline));
  });
}

void ProgramWriting::ApplyAlignment(int16_t doc, int32_t alignment) {
  if (alignment < 0 || alignment > 2) return;
  Change(doc, [&](ATX45Lib::TextDocument& box) { box.SetAlignment(alignment); });
  MarkComplex(doc);
}

void ProgramWriting::ApplyLineSpacing(int16_t doc, int mode) {
  if (mode < 1 || mode > 3) return;
  Change(doc, [&](ATX45Lib::TextDocument& box) {
    box.SetLineSpacing(
        TextBoxModule::LineSpacingTwips(mode, box.FontSize(), zt::forms::Runtime::TwipsPerPixelY()));
  });
  MarkComplex(doc);
}

void ProgramWriting::InsertPageBreak(int16_t doc) {
  frmChildDoc* w = TextWin(doc);
  if (!w || !w->IsEditable()) return;
  ATX45Lib::ATX45& box = w->TextBox();
  box.SetFocus();
  TextBoxModule::InsertPageBreak(box);
}

void ProgramWriting::FocusDocumentText(int16_t doc) {
  if (frmChildDoc* w = doc > 0 ? docwindow::Window(doc) : nullptr) w->FocusDocumentText();
}

void ProgramWriting::UpdateWritingControls(int16_t doc) {
  mainframe::frmMDI* frame = side_.Frame();
  frmChildDoc* w = TextWin(doc);
  if (!frame || !w) return;
  const ATX45Lib::TextDocument& box = w->TextBox();
  mainframe::WritingFormat f;
  f.fontName = box.FontName();
  const int32_t size = box.FontSize();
  f.fontSize = size == ATX45Lib::kMixed ? 0 : size;
  f.bold = box.FontBold() == ATX45Lib::kTrue;
  f.italic = box.FontItalic() == ATX45Lib::kTrue;
  f.underline = box.FontUnder() != 0 && box.FontUnder() != ATX45Lib::kMixed;
  f.alignment = TextBoxModule::AlignmentCode(box.Alignment());
  f.lineSpacing = TextBoxModule::LineSpacingMode(box.LineSpacing(), size, zt::forms::Runtime::TwipsPerPixelY());
  mainframe::ShowWritingFormat(*frame, f);
  UpdateLanguageControl(doc);
}

void ProgramWriting::UpdateLanguageControl(int16_t doc) {
  mainframe::frmMDI* frame = side_.Frame();
  mainframe::ComboBars* bars = frame ? frame->Combos() : nullptr;
  if (!bars) return;
  int32_t language = app::ReadingLanguage();
  zt::Guard("UpdateLanguageControl", [&] {
    if (frmChildDoc* w = TextWin(doc)) language = Highlight::ForeignLangAtCaret(w->TextBox(), language);
  });
  bars->ShowLanguage(language, vocalonModule::GetLanguageName(language));
}

std::string ProgramWriting::GetTextBackupFileName() { return tools_.Backup().GetTextBackupFileName(); }

void ProgramWriting::AutoBackupTextFile(int16_t doc) { tools_.Backup().AutoBackupTextFile(doc); }

void ProgramWriting::UpdateTextPageCount(int16_t doc) {
  if (text_) text_->UpdateTextPageCount(doc);
}

void ProgramWriting::SpeakTyping(int16_t doc, int character) {
  // The hook speaks for the active window, where the typing is.
  if (doc == app::Docs().ActiveDocTag()) tools_.Typing().SpeakTypingHook(character);
}

}  // namespace program
