// Zandrel Tessaly - GPL-3.0-or-later
// The text box of a document window (ChildDocText): its boxes, the caret,
// the ruler's markers, and what the text boxes' handlers ask.

#include <algorithm>
#include <cmath>
#include <string>

#include "app/core/usersettings.h"
#include "app/docwindow/childdoctext.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/frmchilddoc_p.h"
#include "app/docwindow/windowstate.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/modes/statemodule.h"
#include "app/textedit/selectionformatting.h"
#include "app/textedit/speaktyping.h"
#include "app/textedit/textboxmodule.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/containers.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/runtime.h"

namespace docwindow {

// Gives the text box handlers one view of a window that has two text panes, a print box and the
// edit box of the underlying-text mode. Most calls go through TextBox(), which picks the box by
// that mode first and by the pane in use second, making it if need be; code that must not make a
// pane looks at the window's pointers instead. Settings for both panes go through ToBoth.
// Questions about the document are answered from the model, with a neutral value when there is
// none. The caret width is worked out here from the font, the overtype state and reading aloud.
ATX45Lib::ATX45& ChildDocText::TextBox1() { return w_.d_->Upper(); }

ATX45Lib::ATX45& ChildDocText::TextBox2() { return w_.d_->Lower(); }

void ChildDocText::SetWriteProtect(int16_t value) {
  w_.d_->ToBoth(frmChildDoc::Impl::kBoxWriteProtect, [value](ATX45Lib::ATX45& box) { box.SetWriteProtect(value); });
}

void ChildDocText::SetBoxesPointer(int16_t code) {
  w_.d_->ToBoth(frmChildDoc::Impl::kBoxPointer, [code](ATX45Lib::ATX45& box) { box.SetMousePointerCode(code); });
}

int16_t ChildDocText::MousePointerCode() { return TextBox1().MousePointerCode(); }

ATX45Lib::ATX45& ChildDocText::TextBoxPrint() { return w_.d_->TextPrint(); }

// In the underlying-text mode the window's text commands act on its edit box.
bool ChildDocText::EditsUnderlyingText() const {
  // The mode is shared by the program but belongs to one document, so the tag is compared too:
  // other windows keep using their own panes meanwhile.
  return n_.Ocr().EditUnderlyingTextActive() && n_.Ocr().EditUnderlyingTextDocTag() == w_.DocTag();
}

// The mode is tested before the pane in use, so lowerInUse_ keeps its value through the mode and
// counts again when it ends.
ATX45Lib::ATX45& ChildDocText::TextBox() {
  if (EditsUnderlyingText()) return w_.d_->EditOcrBox();
  return lowerInUse_ ? w_.d_->Lower() : w_.d_->Upper();
}

// Looks at text1 and text2 directly, because Upper() and Lower() would make a missing pane just to
// hide it.
void ChildDocText::HideTextBox() {
  if (EditsUnderlyingText())
    w_.d_->EditOcrBox().SetVisible(false);
  else if (ATX45Lib::ATX45* box = lowerInUse_ ? w_.d_->text2 : w_.d_->text1)
    box->SetVisible(false);
}

ATX45Lib::TextDocument& ChildDocText::Box(int box) { return box == 2 ? w_.d_->Lower() : w_.d_->Upper(); }

void ChildDocText::UpdateRulerMarkers() {
  zt::Guard("Ruler::UpdateRulerMarkers()", [&] {
    // While a marker is being dragged the markers are left alone, so a fresh reading from the text
    // does not overwrite the dragged place.
    if (!w_.d_->ruler->Visible() || w_.d_->rulerDrag != 0) return;
    ATX45Lib::ATX45& box = TextBox();
    // A document width of 0 or less is no usable width, so the box's own width is taken.
    w_.d_->rulerMarkers = Ruler::ReadMarkers(box, box.DocWidth() > 0 ? box.DocWidth() : box.Width());
    w_.d_->ruler->Refresh();
  });
}

void ChildDocText::SpeakTyping(int character) { n_.Typing().SpeakWindowTyping(w_.DocTag(), character); }

bool ChildDocText::FileReadOnly() const { return w_.Model() && w_.Model()->FileReadOnly(); }

bool ChildDocText::ShowsTip() const { return w_.Model() && w_.Model()->FormFileIsTipFile; }

// The main pane comes first when both are made, and the list can be empty. The pointers are
// borrowed from the window.
std::vector<ATX45Lib::ATX45*> ChildDocText::MadeTextBoxes() {
  std::vector<ATX45Lib::ATX45*> made;
  for (ATX45Lib::ATX45* box : {w_.d_->text1, w_.d_->text2})
    if (box) made.push_back(box);
  return made;
}

bool ChildDocText::TextBox1Visible() const { return w_.d_->UpperVisible(); }

bool ChildDocText::TextBox2Visible() const { return w_.d_->text2 && w_.d_->text2->Visible(); }

// A visible dictionary page takes the focus before the text. If neither it nor the box in use is
// visible, the focus stays where it is.
void ChildDocText::FocusDocumentText() {
  if (w_.DictionaryPage() && w_.DictionaryPage()->Visible()) w_.DictionaryPage()->SetFocus();
  else if (TextBox().Visible()) TextBox().SetFocus();
}

void ChildDocText::UpdateWritingControls() { n_.Writing().UpdateWritingControls(w_.DocTag()); }

// A sixth of the font size, at least a pixel; in overtype the caret covers
// the character it would type over; none while reading aloud.
void ChildDocText::SetTextCaretWidth() {
  // Tested before TextBox() is called, since that call could make a pane in a window that shows no
  // text.
  if (w_.BeingDeactivated() || (!TextBox1Visible() && !TextBox2Visible())) return;
  ATX45Lib::ATX45& box = TextBox();
  if (n_.ReadingAloud().IsReading()) {
    box.SetCaretWidth(0);
    return;
  }
  // Size 12 gives 2 and size 8 gives 1. Size 2 rounds to 0, which the clamp at the end raises to
  // 1.
  double width = std::nearbyint(box.FontSize() / 6.0);
  const int32_t start = box.SelStart();
  // Overtype widens the caret when a character follows it and nothing is selected. At the end of
  // the text the sixth of the font size stands.
  if (start < box.TextLength() && box.SelLength() == 0 && box.Overtype()) {
    // Measuring moves the selection; a call that comes in during that time returns here, so the
    // measuring does not start again inside itself.
    if (measuringCaret_) return;
    measuringCaret_ = true;
    // Its destructor clears the flag on each way out of the block, an exception included; a flag
    // left set would block later measuring.
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{measuringCaret_};
    int32_t x1 = 0, x2 = 0, y = 0;
    box.CurToXY(box.CurPar(), box.CurChar(), x1, y);
    // The protection is lifted while the program moves the caret one character on and back, then
    // put back as it was.
    const int16_t protect = box.WriteProtect();
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    box.SetSelStart(start + 1);
    box.CurToXY(box.CurPar(), box.CurChar(), x2, y);
    box.SetSelStart(start);
    box.SetWriteProtect(protect);
    // Both positions are turned from twips into pixels: 1500 and 1620 at 15 twips per pixel give
    // 108 - 100 = 8. If the next position lies further left, as on a new line, the negative width
    // becomes 1 in the clamp.
    width = std::nearbyint(static_cast<double>(x2) / zt::forms::Runtime::TwipsPerPixelX() - static_cast<double>(x1) / zt::forms::Runtime::TwipsPerPixelX());
  }
  box.SetCaretWidth(static_cast<int32_t>(std::clamp(width, 1.0, 100.0)));
}

bool ChildDocText::LastPageButtonShowsNumber() const { return n_.Frame().LastPageButtonShowsNumber(); }

void ChildDocText::SetTextPages(int32_t pages) {
  if (w_.Model()) w_.Model()->TextPages = pages;
}

bool ChildDocText::IsUntitled() const { return w_.Model() && w_.Model()->bIsUntitled(); }
void ChildDocText::SetIsRTFText() { w_.SetIsRTFText(); }
void ChildDocText::SetIsASCIIText() { w_.SetIsASCIIText(); }
int32_t ChildDocText::TextPages() const { return w_.Model() ? w_.Model()->TextPages : 0; }
int32_t ChildDocText::PageOffset() const { return w_.Model() ? w_.Model()->nPageOffset : 0; }
int32_t ChildDocText::LeftMargin() { return TextBox().Left(); }
int32_t ChildDocText::Left() const { return w_.Left(); }
int32_t ChildDocText::Top() const { return w_.Top(); }
bool ChildDocText::IsMinimized() const {
  return zt::forms::GetWindowState(w_) == zt::forms::WindowState::Minimized;
}
bool ChildDocText::IsMaximized() const {
  return zt::forms::GetWindowState(w_) == zt::forms::WindowState::Maximized;
}
// A box at 600 under a ruler 360 high answers 240. With the ruler hidden its height counts as 0.
int32_t ChildDocText::TextBoxTop() { return TextBox().Top() - w_.RulerHeight(); }
bool ChildDocText::RulerVisible() const { return w_.RulerHeight() > 0; }
int32_t ChildDocText::RulerHeight() const { return w_.RulerHeight(); }
void ChildDocText::SizeDocControls() { w_.SizeDocControls(); }

// The window itself knows just the hourglass and the default pointer here, while the text boxes
// take the code as given.
void ChildDocText::SetPointerOnAll(int16_t code) {
  w_.SetMousePointer(code == TextBoxModule::kPointerHourglass ? zt::forms::MousePointer::Hourglass
                                                               : zt::forms::MousePointer::Default);
  SetBoxesPointer(code);
}

void ChildDocText::ResetCloseImage() {
  w_.imgClose().ZOrder(0);
  w_.imgClose().SetMousePointer(zt::forms::MousePointer::Default);
}

bool ChildDocText::CopyAllowed() { return n_.Modes().DocCopyAllowed(w_.DocTag()); }
bool ChildDocText::ShowsText() { return TextBox1().Visible(); }
bool ChildDocText::IsEditable() { return w_.IsEditable(); }
std::string ChildDocText::BackupFileName() { return w_.TextBackupFileName; }
std::string ChildDocText::DocumentFile() { return w_.GetMyFileName(); }
void ChildDocText::SetBackupTimer(bool on) { w_.SetTextBackupTimer(on); }
// Writes the main pane whichever pane is in use; the footnotes in the lower pane are not part of
// this file.
bool ChildDocText::SaveMainText(const std::string& path) {
  return TextBoxModule::SaveTextBoxToFile(TextBox1(), path, TextBoxModule::kFormatRtf);
}

void ChildDocText::UpdateTextPageCount() { n_.Documents().TextPages().UpdateTextPageCount(w_.DocTag()); }

void ChildDocText::RemoveImageSelection() { w_.d_->pageEvents.RemoveImageSelection(); }

void ChildDocText::TurnOffBlinkingCursor() {
  n_.State().caretBlinking = false;
  n_.State().caretVisible = false;
}

void ChildDocText::ForgetFootnote() {
  // -1 stands for no footnote. The window's own index is reset even when the model is gone.
  if (w_.Model()) w_.Model()->FootnoteID = -1;
  w_.OpenFootnoteIndex = -1;
}

void ChildDocText::OpenURL(const std::string& target) {
  // Opening links belongs to the formats.
  zt::Guard("frmChildDoc::OpenURL", [&] {
    // The formats can be absent, and then the link is quietly not opened.
    if (app::DocFormats* formats = n_.Documents().later.formats) formats->OpenURL(w_.DocTag(), target);
  });
}

void ChildDocText::CheckAllTextDragDropEnabled() {
  const bool on = app::Settings.EnableDragDrop;
  zt::Guard("frmChildDoc::CheckAllTextDragDropEnabled()", [&] {
    w_.d_->ToBoth(frmChildDoc::Impl::kBoxDragDrop, [on](ATX45Lib::ATX45& box) { box.EnableDragDrop(on); });
  });
}

// ---- what the handlers ask of the window as a whole

int16_t ChildDocText::DocTag() const { return w_.DocTag(); }
void ChildDocText::TakeFocus() { w_.TakeFocus(); }
void ChildDocText::MarkDirty() { w_.MarkDirty(); }
void ChildDocText::MarkExtraDirty() { w_.MarkExtraDirty(); }
void ChildDocText::SetTextType() { w_.SetTextType(); }
void ChildDocText::ForgetSound() { w_.soundID = -1; }
void ChildDocText::UnloadSelf() { w_.UnloadSelf(); }
void ChildDocText::RightButtonPopup() { w_.RightButtonPopup(); }

}  // namespace docwindow
