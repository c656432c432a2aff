// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/docstatefacts.h"

#include "app/core/programstate.h"
#include "app/core/users.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowstate.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/frameface/framestate.h"
#include "app/modes/statefacts.h"
#include "app/reading/voices/voices.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/gdi/clipboard.h"
#include "platform/shell/process.h"

namespace docwindow {

// Answers questions about one document window, and acts on it, from its tag. Facts of the view
// come from the window itself, and facts of the document from its model, which is reached through
// the same window lookup. A null met on the way ends the question with false or 0, except for the
// editing switch and the text layer, which then answer true. Nothing is cached, so an answer holds
// only for the moment of the call.
app::DocModel* DocumentStateFacts::ModelOf(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  return w ? w->Model() : nullptr;
}

int16_t DocumentStateFacts::CurrentDocTag() { return docs_.ActiveDocTag(); }
bool DocumentStateFacts::PageBeingRecognised(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  return w && w->Ports().Ocr().PageBeingRecognised(tag);
}
bool DocumentStateFacts::ThumbView(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  return w && w->bThumbView;
}
bool DocumentStateFacts::HasCurrentPage(int16_t tag) {
  app::DocModel* m = ModelOf(tag);
  // A model without a current page answers like a tag without a window: false.
  return m && m->CurrentPage() != nullptr;
}
bool DocumentStateFacts::IsEditable(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  return w && w->IsEditable();
}
bool DocumentStateFacts::StickyOrTextNoteSelected(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  return w && w->Notes().StickyOrTextNoteIsSelected();
}
bool DocumentStateFacts::NoteAnnotationSelected(int16_t tag) {
  // Passes the question on, so that the two names cannot come to differ.
  return StickyOrTextNoteSelected(tag);
}
bool DocumentStateFacts::ShowsWebPage(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  return w && w->IsDisplayingIEControl();
}
bool DocumentStateFacts::CopyProtected(int16_t tag) {
  app::DocModel* m = ModelOf(tag);
  return m && m->CopyProtected;
}
bool DocumentStateFacts::NoPrinting(int16_t tag) {
  app::DocModel* m = ModelOf(tag);
  return m && m->NoPrinting;
}
int32_t DocumentStateFacts::SelectedWordCount(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  // Counts only while the window shows the picture. 0 therefore means no window, another view or
  // nothing selected, and the caller cannot tell which.
  return w && w->IsDisplayingPicture() ? w->Ports().PageView().SelectLength(tag) : 0;
}
int32_t DocumentStateFacts::TextSelLength(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  // The counterpart for the text view: a selection in the text box counts only while the text is
  // shown.
  return w && w->IsDisplayingText() ? w->Text().TextBox().SelLength() : 0;
}
int32_t DocumentStateFacts::SelectedNoteSelLength(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  // Unlike the two lengths above, this one does not depend on which view is shown.
  return w ? w->Notes().SelectedNoteSelLength() : 0;
}
bool DocumentStateFacts::ClipboardHasPasteable() { return zt::gdi::ClipboardHasTextOrPicture(); }
bool DocumentStateFacts::IsDisplayingText(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  return w && w->IsDisplayingText();
}
bool DocumentStateFacts::IsDisplayingPicture(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  return w && w->IsDisplayingPicture();
}
bool DocumentStateFacts::DisplayingColor(int16_t tag) {
  app::DocModel* m = ModelOf(tag);
  return m && m->bDisplayingColor;
}
// Follows from the view shown and does not ask the control itself, so a change to
// IsDisplayingPicture changes this answer too.
bool DocumentStateFacts::ImageControlVisible(int16_t tag) { return IsDisplayingPicture(tag); }
bool DocumentStateFacts::MainTextBoxVisible(int16_t tag) { return IsDisplayingText(tag); }
bool DocumentStateFacts::FootnotePaneCurrent(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  // Box 2 is the footnote pane. Being in use and being visible are asked separately, here and in
  // FootnotePaneVisible.
  return w && w->Text().BoxInUse() == 2;
}
bool DocumentStateFacts::FootnotePaneVisible(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  return w && w->Text().TextBox2Visible();
}
bool DocumentStateFacts::IsOwnFormat(int16_t tag) {
  app::DocModel* m = ModelOf(tag);
  return m && m->FormFileIsZNDLFile;
}
bool DocumentStateFacts::IsHelpFile(int16_t tag) {
  app::DocModel* m = ModelOf(tag);
  return m && m->FormFileIsHelpFile;
}
bool DocumentStateFacts::IsDictionaryWindow(int16_t tag) {
  app::DocModel* m = ModelOf(tag);
  return m && m->IsDictionaryWindow;
}
bool DocumentStateFacts::IsFootnoteWindow(int16_t tag) {
  app::DocModel* m = ModelOf(tag);
  return m && m->IsFootnoteWindow();
}
bool DocumentStateFacts::LendsTextToBrowser(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  return w && w->BrowserDoc();
}
int32_t DocumentStateFacts::MozillaSocket(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  // The socket number is given only while the window lends its text; otherwise the answer is 0,
  // whatever nMozillaSocket holds.
  return w && w->BrowserDoc() ? w->nMozillaSocket : 0;
}
bool DocumentStateFacts::IsPlainTextFile(int16_t tag) {
  app::DocModel* m = ModelOf(tag);
  return m && m->FormFileIsASCIIText();
}
bool DocumentStateFacts::FileReadOnly(int16_t tag) {
  app::DocModel* m = ModelOf(tag);
  return m && m->FileReadOnly();
}
bool DocumentStateFacts::DocEditingEnabled(int16_t tag) {
  app::DocModel* m = ModelOf(tag);
  // Without a model the answer is true, so only an existing document can say that editing is off.
  // IsEditable goes the other way and answers false without a window.
  return !m || m->DocEditingEnabled;
}
bool DocumentStateFacts::SectionHasManyPages(int16_t tag) {
  app::DocModel* m = ModelOf(tag);
  // The section is tested before its pages are asked for, as it may be null. One page gives false,
  // two give true.
  return m && m->CurrentSection && m->CurrentSection->Pages()->Count() > 1;
}
bool DocumentStateFacts::PageHasTextLayer(int16_t tag) {
  app::DocModel* m = ModelOf(tag);
  // False means exactly one thing: there is a current page and it has no OCR information. No model
  // or no page gives true.
  return !m || !m->CurrentPage() || m->CurrentPage()->ContainsOCRInfo();
}
int32_t DocumentStateFacts::OpenFootnoteIndex(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  return w ? w->OpenFootnoteIndex : 0;
}
bool DocumentStateFacts::HasRubberBand(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  return w && w->Page().HasRubberBand();
}
// One state for the whole program, so it takes no tag; HasRubberBand asks the page of one window.
int16_t DocumentStateFacts::RubberBandState() { return windows_.imageInteractionState; }

bool DocumentStateFacts::SyllablesAvailable() { return app::State.DefaultDictionaryAvailable; }
bool DocumentStateFacts::BrowserAttached() { return mainframe::BrowserAddOnMode; }
bool DocumentStateFacts::SilentReadingOn() { return app::SilentReading; }
bool DocumentStateFacts::ChangeUserAllowed() { return varModule::ChangeUserAllowed(); }
// Looks for the desktop's opener, xdg-open, since the page opens in the browser; an empty path
// means it was not found.
bool DocumentStateFacts::EncartaInstalled() { return !zt::shell::FindProgram("xdg-open").empty(); }

bool DocumentStateFacts::ImportConvertersPresent() { return mainframe::TextConvertersPresent; }

void DocumentStateActions::ShowEnabledRuler(int16_t tag) {
  // The argument chooses between an enabled and a disabled ruler, both of them shown; taking the
  // ruler away is HideRuler's work.
  if (frmChildDoc* w = Window(docs_, tag)) w->ShowRuler(true);
}
void DocumentStateActions::ShowDisabledRuler(int16_t tag) {
  if (frmChildDoc* w = Window(docs_, tag)) w->ShowRuler(false);
}
void DocumentStateActions::HideRuler(int16_t tag) {
  if (frmChildDoc* w = Window(docs_, tag)) w->HideRuler();
}
void DocumentStateActions::CheckNoteEditingEnabled(int16_t tag) {
  if (frmChildDoc* w = Window(docs_, tag)) w->Notes().CheckNoteEditingEnabled();
}
void DocumentStateActions::CheckStickyOrTextNoteEditOptions(int16_t tag) {
  frmChildDoc* w = Window(docs_, tag);
  // The selected note is read out of the window's data, so a window without data must be left out
  // here.
  if (w && w->Data()) w->Notes().CheckStickyOrTextNoteEditOptions(w->Data()->Fields.objSelectedNote);
}
void DocumentStateActions::FocusDocument(int16_t tag) {
  // A window that exists but is not visible is not activated.
  if (frmChildDoc* w = Window(docs_, tag); w && w->Visible()) w->Activate();
}

}  // namespace docwindow
