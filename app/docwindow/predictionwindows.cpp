// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/predictionwindows.h"

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/notebox.h"
#include "app/wordref/windowtext.h"
#include "controls/pageimage/annotationsite.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"

namespace docwindow {

// A sticky or text note of a page as word prediction types into it.
class PredictionDocWindows::PageNote final : public WPModule::NoteBox {
 public:
  using Annotation = std::shared_ptr<Docuvant::CAnnotationBase>;
  // A null note gives nullptr and leaves note_ on the note followed before. Otherwise the answer
  // is this same object, so following a second note also turns every pointer handed out earlier to
  // that second note.
  WPModule::NoteBox* Follow(const Annotation& note) {
    if (!note) return nullptr;
    note_ = note;
    return this;
  }
  const Annotation& Note() const { return note_; }

  // The box keeps no text or selection of its own: each call goes to the annotation, so a change
  // made there by other means is seen at the next call.
  std::string Text() override { return NoteBoxText(note_); }
  void GetSel(int32_t& start, int32_t& end) override { NoteBoxSelection(note_, start, end); }
  void SetSel(int32_t start, int32_t end) override { SetNoteBoxSelection(note_, start, end); }
  void SetSelText(const std::string& text) override { ReplaceNoteBoxSelection(note_, text); }
  // Needs a followed note, as note_ is dereferenced here. Follow gives this object out only after
  // storing one.
  void SetFocus() override { note_->SetFocus(); }
  double FontSize() override { return NoteBoxFontSize(note_); }

 private:
  // Empty until the first Follow. The shared pointer keeps the annotation alive while it is
  // followed, even when its page has let go of it, until another note takes its place or this
  // object ends.
  Annotation note_;
};

// The one note box is made here and not replaced later, so a pointer to it holds for as long as
// this object lives.
PredictionDocWindows::PredictionDocWindows(const DocWindowPorts& windows, WindowLookup& lookup,
                                           WindowWords& words)
    : windows_(windows), lookup_(lookup), words_(words), note_(std::make_unique<PageNote>()) {}
// Defined here and not in the header because the unique_ptr must see the whole PageNote class to
// delete it, and the header only declares it.
PredictionDocWindows::~PredictionDocWindows() = default;

WPModule::NoteBox* PredictionDocWindows::NoteBoxOf(
    const std::shared_ptr<Docuvant::CAnnotationBase>& note) {
  return note_->Follow(note);
}

int16_t PredictionDocWindows::ActiveDocTag() { return windows_.Documents().ActiveDocTag(); }
bool PredictionDocWindows::IsDisplayingPicture(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && w->IsDisplayingPicture();
}
// Answers the box whenever the window exists, also while it shows a picture. Whether the user can
// see the box is for TextBoxVisible to say.
ATX45Lib::TextDocument* PredictionDocWindows::TextBox(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w ? &w->Text().TextBox() : nullptr;
}
bool PredictionDocWindows::TextBoxVisible(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && w->IsDisplayingText() && w->Text().TextBox().Visible();
}
void PredictionDocWindows::FocusTextBox(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (!w) return;
  // A click in the prediction window took the keyboard there; the text box
  // gets it back only with its window.
  if (!w->IsActiveWindow()) w->Activate();
  w->Text().TextBox().SetFocus();
}
void PredictionDocWindows::FocusImageControl(int16_t doc) {
  if (frmChildDoc* w = lookup_.WindowOfTag(doc)) w->TakeFocus();
}
// Unlike FocusTextBox, this leaves a hidden window alone. A window showing a picture is activated
// but its text box gets no focus.
void PredictionDocWindows::FocusWindow(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (!w || !w->Visible()) return;
  w->Activate();
  if (w->IsDisplayingText()) w->Text().TextBox().SetFocus();
}
void PredictionDocWindows::MarkDirty(int16_t doc) {
  if (frmChildDoc* w = lookup_.WindowOfTag(doc)) w->MarkDirty();
}
// The range is checked again only while the window's automatic spelling is on; otherwise the
// replacement causes no spelling work.
void PredictionDocWindows::TextReplaced(int16_t doc, int32_t first, int32_t last) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (w && w->Text().autoSpellEnabled) windows_.Spelling().WindowRecheckRange(doc, first, last);
}
bool PredictionDocWindows::CaretOnScreen(int16_t doc, int32_t& x, int32_t& y) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (!w) return false;
  // The text box call fills in a height too, which callers of this method are not given.
  int32_t height = 0;
  // A page shows no text box: the caret is the note's being typed in.
  if (w->Text().TextBox().CaretOnScreen(x, y, height)) return true;
  return w->Data() && NoteBoxCaretOnScreen(w->Data()->Fields.objSelectedNote, x, y);
}
int32_t PredictionDocWindows::ImageSelectionLength(int16_t doc) {
  return windows_.PageView().SelectLength(doc);
}
std::string PredictionDocWindows::SelectedWords(int16_t doc) { return words_.SelectedWords(doc); }
// A tag of 0 or below answers 0 before the table is asked, and so does a document without a
// current section.
int32_t PredictionDocWindows::PageCount(int16_t doc) {
  app::DocModel* m = doc > 0 ? windows_.Documents().Doc(doc) : nullptr;
  return m && m->CurrentSection ? m->CurrentSection->Pages()->Count() : 0;
}
bool PredictionDocWindows::PageHasText(int16_t doc, int32_t page) {
  return words_.PageHasRecognisedText(doc, page);
}
std::string PredictionDocWindows::PageText(int16_t doc, int32_t page) {
  return words_.RecognisedTextOfPage(doc, page);
}
void PredictionDocWindows::RestoreShownPage(int16_t doc) { words_.RestoreShownPage(doc); }
void PredictionDocWindows::RemoveImageSelection(int16_t doc) {
  if (frmChildDoc* w = lookup_.WindowOfTag(doc)) w->Text().RemoveImageSelection();
}
// The selected note is read afresh at each call, so a new selection is picked up here. With none
// selected the answer is nullptr, but the box still follows its earlier note.
WPModule::NoteBox* PredictionDocWindows::SelectedNote(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && w->Data() ? note_->Follow(w->Data()->Fields.objSelectedNote) : nullptr;
}
// Only the box owned here is accepted, since only for that one is the annotation behind it known.
// What gets stored is the note followed now, so call this before Follow moves the box to another
// note.
void PredictionDocWindows::StoreNoteText(int16_t doc, WPModule::NoteBox& note) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (w && &note == note_.get() && note_->Note()) w->Notes().NoteChanged(note_->Note());
}
void PredictionDocWindows::SelectWordAtCaret(int16_t doc) {
  if (frmChildDoc* w = lookup_.WindowOfTag(doc)) LexicalModule::SelectWordAtCaret(w->Text().TextBox());
}

}  // namespace docwindow
