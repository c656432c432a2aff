// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/writingwiring.h"

#include <algorithm>

#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/frameside.h"
#include "app/frame/writingcommands.h"
#include "outside/richtext/atx45.h"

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

void ProgramWriting::FocusDocumentText(int16_t doc) {
  if (frmChildDoc* w = doc > 0 ? docwindow::Window(doc) : nullptr) w->FocusDocumentText();
}

void ProgramWriting::SetLeftMargin(int16_t doc, int32_t twips) {
  if (frmChildDoc* w = TextWin(doc)) w->TextBox().SetLeftIndent(std::max(twips, 0));
}

void ProgramWriting::SetRightMargin(int16_t doc, int32_t twips) {
  if (frmChildDoc* w = TextWin(doc)) w->TextBox().SetRightIndent(std::max(twips, 0));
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
  mainframe::ShowWritingFormat(*frame, f);
}

}  // namespace program
