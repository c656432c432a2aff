// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/wordrefwindows.h"

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statemodule.h"
#include "app/online/browserlink/mozwire.h"
#include "app/wordref/dictionarypagereading.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/forms/form.h"
#include "platform/forms/mdiform.h"

namespace docwindow {

using LexicalModule::DocTag;

namespace {

// A tag comes in from the look-up; 0 and below are no window.
frmChildDoc* WindowOf(DocumentWindows& documents, DocTag d) {
  // Answers the word look-up's questions about the document windows by passing them to the window
  // table, the text reader or the neighbours. A tag is turned into a window first, and a null
  // window becomes an empty answer or no action. Text and selection calls go to text_, which is
  // built over this same object and so has Page, TextBox and the word selection methods to draw
  // on. NewDictionaryWindow gives a window a definition view, and Page finds that view again, so
  // ShowDictionaryPage fails on windows of another kind.
  return d > 0 ? Window(documents.Table(), d) : nullptr;
}

}  // namespace

bool WordRefWindows::IsHourglass() {
  const zt::forms::MdiForm* f = documents_.MainFrame();
  // Only the main frame's pointer is read, so without a main frame the answer is false, whatever
  // pointers the windows carry.
  return f && f->GetMousePointer() == zt::forms::MousePointer::Hourglass;
}

void WordRefWindows::SetHourglass(bool on) {
  const auto pointer = on ? zt::forms::MousePointer::Hourglass : zt::forms::MousePointer::Default;
  if (zt::forms::MdiForm* f = documents_.MainFrame()) f->SetMousePointer(pointer);
  // Tags may have gaps up to the upper bound; a tag without a window is skipped.
  for (int16_t t = 1; t <= documents_.Table().UpperBound(); ++t)
    if (frmChildDoc* w = WindowOf(documents_, t)) w->SetMousePointer(pointer);
}

DocTag WordRefWindows::ActiveDocTag() { return documents_.Table().ActiveDocTag(); }
// Both names read the same tag of the table, so the two cannot differ here.
DocTag WordRefWindows::CurrentDocTag() { return documents_.Table().ActiveDocTag(); }
bool WordRefWindows::IsDisplayingText(DocTag d) {
  frmChildDoc* w = WindowOf(documents_, d);
  // A window whose text area is taken by the browser control counts as showing no text.
  return w && w->IsDisplayingText() && !w->IsDisplayingIEControl();
}
bool WordRefWindows::IsDisplayingPicture(DocTag d) {
  frmChildDoc* w = WindowOf(documents_, d);
  return w && w->IsDisplayingPicture();
}
std::string WordRefWindows::ReadingText(DocTag d) { return text_.ReadingText(d); }
int32_t WordRefWindows::SelStart(DocTag d) { return text_.SelStart(d); }
int32_t WordRefWindows::SelLength(DocTag d) { return text_.SelLength(d); }
void WordRefWindows::Select(DocTag d, int32_t start, int32_t length) {
  text_.Select(d, start, length);
}
std::string WordRefWindows::SelText(DocTag d) { return text_.SelText(d); }
std::string WordRefWindows::SelectedWord(DocTag d, bool selectionRequired) {
  return text_.SelectedWord(d, selectionRequired);
}
int32_t WordRefWindows::BrowserSocket(DocTag d) {
  frmChildDoc* w = WindowOf(documents_, d);
  // Anything not above 0 is answered as 0, so a stored -1 and a missing window look alike to the
  // caller.
  return w && w->nMozillaSocket > 0 ? w->nMozillaSocket : 0;
}
int32_t WordRefWindows::LanguageAtCaret(DocTag d, int32_t readingLanguage) {
  return text_.LanguageAtCaret(d, readingLanguage);
}
void WordRefWindows::SavePosition(DocTag d) {
  if (frmChildDoc* w = WindowOf(documents_, d)) w->SavePosition();
}
void WordRefWindows::EndNoteEditing(DocTag d) { documents_.ForceCloseStickyOrTextNoteEdit(d); }
void WordRefWindows::RemoveTemporaryMarks(DocTag d) {
  if (WindowOf(documents_, d)) neighbours_.Notes().RemoveSelectAnnotations(d);
}
void WordRefWindows::Refresh(DocTag d) {
  if (frmChildDoc* w = WindowOf(documents_, d)) w->Refresh();
}
void WordRefWindows::Focus(DocTag d) { documents_.FocusDocument(d); }
bool WordRefWindows::AllowAnotherDoc() { return documents_.AllowAnotherDoc(); }

// A new empty text document in a window of its own, read-only and marked
// a dictionary window, its page a definition view.
DocTag WordRefWindows::NewDictionaryWindow(const std::string& caption) {
  app::Documents& docs = documents_.Table();
  const DocTag tag = docs.GetNewDocumentIndex();
  // The tag is taken by now, so any failure from here on has to pass through the catch, which
  // unloads it again and answers 0, a tag that no window has.
  try {
    app::DocModel& doc = *docs.Doc(tag);
    fileModule::StartTextDocument(docs, doc);
    doc.FormFileIsZNDLFile = false;
    doc.IsDictionaryWindow = true;
    doc.SetFileReadOnly(true);
    doc.DocEditingEnabled = false;
    doc.currentFileFormat = 1;
    doc.SetCaption(caption);
    // Raised rather than returned, so that this failure is reported and unloaded like the others.
    if (!fileModule::DisplayASCIIText(docs, {}, false, tag))
      zt::Raise(zt::errnum::kInvalidCall, "no text");
    frmChildDoc* w = WindowOf(documents_, tag);
    if (!w) zt::Raise(zt::errnum::kInvalidCall, "no window");
    auto& page = w->Add<LexicalModule::DictionaryPageView>("DictionaryPage");
    page.UseStoreColours(store_);
    // The window keeps this pointer as its dictionary page; Page reads it back when a definition
    // is to be shown.
    w->SetDictionaryPage(&page);
    docs.SetActiveDocTag(tag);
    documents_.ShowDocumentWindow(tag);
    neighbours_.Modes().EnableTool(app::CommandId::mnuEnableEditing, false);
    return tag;
  } catch (...) {
    zt::ReportCurrentException("NewDictionaryWindow");
    docs.Unload(tag);
    return 0;
  }
}
bool WordRefWindows::ShowDictionaryPage(DocTag d, const LexicalModule::DictionaryPage& page) {
  LexicalModule::DictionaryPageView* view = Page(d);
  // Leaves the caption as it was when the window is gone or is no dictionary window.
  if (!view) return false;
  view->Show(page, store_);
  if (app::DocModel* doc = documents_.Table().Doc(d)) doc->SetCaption(page.caption);
  return true;
}
void WordRefWindows::CloseWindow(DocTag d) { documents_.CloseDocument(d); }
DocTag WordRefWindows::OpenReadOnlyDocument(const std::string& path, const std::string& title) {
  if (documents_.OpenDocument(path, false, title) <= 0) return 0;
  // The result of OpenDocument is used only as success or failure. The tag comes from the table,
  // so this relies on the opened document being the active one by now.
  const DocTag tag = documents_.Table().ActiveDocTag();
  if (app::DocModel* doc = documents_.Table().Doc(tag)) doc->SetFileReadOnly(true);
  return tag;
}
// The tiling lays out the master it placed; the result window is laid out
// for its new place here.
void WordRefWindows::TileDocs(DocTag master, DocTag sub) {
  // The placing has to come first, as the controls are sized for the place it gives.
  neighbours_.PageView().PlaceBeside(master, sub);
  documents_.SizeDocControls(sub);
}
void WordRefWindows::OpenInBrowserAddOn(int32_t socket, const std::string& path) {
  // The socket travels as 16 bits, so it must fit int16_t to arrive unchanged.
  neighbours_.Browser().MozSendData(static_cast<int16_t>(socket),
                                   browserlink::ShowFileCommand(path));
}

LexicalModule::DictionaryPageView* WordRefWindows::Page(DocTag d) {
  frmChildDoc* w = WindowOf(documents_, d);
  // The cast gives null both for a window without a dictionary page and for a page of another
  // type, so callers test one value for either case.
  return w ? dynamic_cast<LexicalModule::DictionaryPageView*>(w->DictionaryPage()) : nullptr;
}
ATX45Lib::TextDocument* WordRefWindows::TextBox(DocTag d) {
  frmChildDoc* w = WindowOf(documents_, d);
  // The box is borrowed from its window; do not keep the pointer past the window's closing.
  return w ? &w->Text().TextBox() : nullptr;
}
int32_t WordRefWindows::SelectStartWord(DocTag d) {
  return neighbours_.PageView().SelectStartWord(d);
}
int32_t WordRefWindows::SelectLength(DocTag d) { return neighbours_.PageView().SelectLength(d); }
std::string WordRefWindows::WordText(DocTag d, int32_t word) {
  return neighbours_.PageView().WordText(d, word);
}
void WordRefWindows::SelectWordAtCaret(DocTag d) { LexicalModule::CheckForSelectedWord(*this, d); }

}  // namespace docwindow
