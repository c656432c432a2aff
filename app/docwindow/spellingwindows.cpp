// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/spellingwindows.h"

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/spelling/spellingtext.h"
#include "app/textedit/textboxmodule.h"
#include "app/textedit/textsearch.h"
#include "app/underlying/underlyingface.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"

namespace docwindow {
namespace {

// Lets spell checking and find-and-replace work on a document by its tag, whether its window holds
// text or shows a page image. Many calls look up the window and then branch: text goes through the
// rich-text box, an image through the page view and the recognised words of the window's OCR page.
// The selection links the steps, as finding selects a word and replacing then changes what is
// selected. A grouped change is opened and closed by two separate calls, which must be paired on
// the same document. Tags of 0 or below have no model.
app::DocModel* Model(app::Documents& docs, int16_t doc) {
  return doc > 0 ? docs.Doc(doc) : nullptr;
}

// A window that shows a page image (and is not editing its underlying text
// in its box).
bool ImageWindow(frmChildDoc* w) { return w && w->IsDisplayingPicture(); }

}  // namespace

// The window's OCR page number is looked up in the pool at each call, so the answer follows the
// window when that number changes. Callers must allow for null, which is what a missing window or
// missing window data gives.
std::shared_ptr<zt::ocr::OcrPage> SpellingWindows::OcrPageOf(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && w->Data() ? windows_.Ocr().PoolPage(w->Data()->Fields.NumOcrPage) : nullptr;
}

// ---- the documents ------------------------------------------------------------------

int16_t SpellingWindows::ActiveDocTag() { return windows_.Documents().ActiveDocTag(); }
bool SpellingWindows::IsOpenDocTag(int16_t doc) { return windows_.Documents().IsOpenDocTag(doc); }
// Tags come in ascending order and closed ones leave gaps: with an upper bound of 4 and only tag 2
// closed, the answer is 1, 3, 4.
std::vector<int16_t> SpellingWindows::OpenDocTags() {
  std::vector<int16_t> tags;
  for (int16_t t = 1; t <= windows_.Documents().UpperBound(); ++t)
    if (windows_.Documents().IsOpenDocTag(t)) tags.push_back(t);
  return tags;
}
bool SpellingWindows::IsDisplayingPicture(int16_t doc) {
  return ImageWindow(lookup_.WindowOfTag(doc));
}
bool SpellingWindows::IsDisplayingText(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && w->IsDisplayingText();
}
bool SpellingWindows::IsEditable(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && w->IsEditable();
}
// Both tests are needed: an edit may be active, but for another document's tag.
bool SpellingWindows::EditingUnderlyingText(int16_t doc) {
  return windows_.Ocr().EditUnderlyingTextActive() &&
         windows_.Ocr().EditUnderlyingTextDocTag() == doc;
}
// As the box's own change notice would: the new word loses the old one's
// mark unless it is misspelled too.
void SpellingWindows::TextReplaced(int16_t doc, int32_t first, int32_t last) {
  if (AutoSpellEnabled(doc)) windows_.Spelling().WindowRecheckRange(doc, first, last);
}
// A text window shows its rich-text box; an image window its page.
bool SpellingWindows::TextBoxActive(int16_t doc) { return IsDisplayingText(doc); }
std::string SpellingWindows::CaptionName(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w ? w->GetMyCaptionName() : std::string();
}
std::string SpellingWindows::SelectedWord(int16_t doc) { return words_.SelectedWords(doc); }
// A text document's reading text is all of its box: one page.
int32_t SpellingWindows::CurrentPageNumber(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (!w) return 0;
  // Whatever is not showing a picture counts as text here, so page 1 is answered without asking
  // the model.
  if (!ImageWindow(w)) return 1;
  app::DocModel* m = Model(windows_.Documents(), doc);
  return m && m->CurrentPage() ? m->CurrentPage()->PageNumber() : 0;
}
int32_t SpellingWindows::PageCount(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (!w) return 0;
  if (!ImageWindow(w)) return 1;
  app::DocModel* m = Model(windows_.Documents(), doc);
  return m && m->CurrentSection ? m->CurrentSection->Pages()->Count() : 0;
}
bool SpellingWindows::GoToPage(int16_t doc, int32_t page) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (!w) return false;
  // Text has nowhere to go: asking for page 1 succeeds without moving, asking for page 2 fails.
  if (!ImageWindow(w)) return page == 1;
  fileModule::GoToPage(windows_.Documents(), doc, page);
  // Success is judged by reading the shown page back, so a move that did not arrive at the wanted
  // page answers false.
  return CurrentPageNumber(doc) == page;
}
// A text document's changes are one step of its box's undo; when they
// are not kept, that step is undone.
void SpellingWindows::BeginGroupedChange(int16_t doc) {
  // EndGroupedChange makes the same test, so the window must not turn into an image window in
  // between, or the edit block opened here stays open.
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (w && !ImageWindow(w)) w->Text().TextBox().BeginEditBlock();
}
void SpellingWindows::EndGroupedChange(int16_t doc, bool keep) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (!w || ImageWindow(w)) return;
  ATX45Lib::TextDocument& box = w->Text().TextBox();
  // Closed whether or not the changes are kept. It has to come before the undo, which takes back
  // the finished block as one step.
  box.EndEditBlock();
  if (!keep) {
    // The undo runs under the program's own write mode, and the box then gets back the protection
    // it had, whatever that was.
    const int16_t protect = box.WriteProtect();
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    box.SetUnDoAction(1);
    box.SetWriteProtect(protect);
  }
}
// An image window also answers its box, so a caller that needs the text on show should ask
// TextBoxActive first.
ATX45Lib::TextDocument* SpellingWindows::TextBox(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w ? &w->Text().TextBox() : nullptr;
}
bool SpellingWindows::LowerPaneActive(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && w->Text().BoxInUse() == 2;
}
void SpellingWindows::MarkDirty(int16_t doc) {
  if (frmChildDoc* w = lookup_.WindowOfTag(doc)) w->MarkDirty();
}
void SpellingWindows::CacheHSN(int16_t doc) { windows_.Notes().CacheHSN(doc, false); }
// A hidden window is neither activated nor focused. An image window is only activated, as it has
// no document text to take the keyboard.
void SpellingWindows::SetFocus(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (!w || !w->Visible()) return;
  w->Activate();
  if (!ImageWindow(w)) w->Text().FocusDocumentText();
}
int32_t SpellingWindows::ImageSelStart(int16_t doc) {
  return windows_.PageView().SelectStartWord(doc);
}
void SpellingWindows::SelectImageWords(int16_t doc, int32_t start, int32_t length) {
  windows_.PageView().SelectAndScrollImageWords(doc, start, length);
}
// The caret is a selection of length 0 that starts at the word. ReplaceSelection relies on this to
// tell a caret from a selected word.
void SpellingWindows::SetImageCaret(int16_t doc, int32_t word) {
  windows_.PageView().SetImageSelection(doc, word, 0);
}
// Empty without a page view of the window.
Spelling::TwipsRect SpellingWindows::ImageSelectionRect(int16_t doc) {
  Spelling::TwipsRect r;
  windows_.PageView().ImageSelectionRect(doc, r.left, r.top, r.right, r.bottom);
  return r;
}
Spelling::TwipsRect SpellingWindows::TextRangeRect(int16_t doc, int32_t start, int32_t length) {
  Spelling::TwipsRect r;
  text_.TextBoxSelectGetRect(doc, start, length, r.left, r.top, r.right, r.bottom);
  return r;
}
bool SpellingWindows::AutoSpellEnabled(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && w->Text().autoSpellEnabled;
}
// The setting lives in the window's text part, so each window has its own. Without a window the
// change is dropped, and AutoSpellEnabled answers false.
void SpellingWindows::SetAutoSpellEnabled(int16_t doc, bool on) {
  if (frmChildDoc* w = lookup_.WindowOfTag(doc)) w->Text().autoSpellEnabled = on;
}
bool SpellingWindows::AutoSpellQueued(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && w->Text().autoSpellSpellCheckQueued;
}
void SpellingWindows::SetAutoSpellQueued(int16_t doc, bool on) {
  if (frmChildDoc* w = lookup_.WindowOfTag(doc)) w->Text().autoSpellSpellCheckQueued = on;
}
// A missing window also answers 0, which cannot be told from a page that is not scrolled.
int32_t SpellingWindows::ImageScrollX(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w ? w->Page().XScroll() : 0;
}
int32_t SpellingWindows::ImageScrollY(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w ? w->Page().YScroll() : 0;
}
void SpellingWindows::SetImageScroll(int16_t doc, int32_t x, int32_t y) {
  if (frmChildDoc* w = lookup_.WindowOfTag(doc)) {
    w->Page().ScrollImageToX(x);
    w->Page().ScrollImageToY(y);
  }
}

// ---- finding and replacing ----------------------------------------------------------
// A text document through the find-and-replace operations of the text
// boxes, its untagged text in the reading language as the check saw it.

bool SpellingWindows::InTextBox() {
  // Tested before the window, so during an edit of underlying text the answer is true even if the
  // active window is an image window or there is none.
  if (windows_.Ocr().EditUnderlyingTextActive()) return true;
  frmChildDoc* w = lookup_.WindowOfTag(windows_.Documents().ActiveDocTag());
  return w && !ImageWindow(w);
}
bool SpellingWindows::FindTextInTextDoc(int16_t doc, const std::string& text, bool caseSensitive,
                                        bool wholeWord, bool forward, int32_t language) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  // The language is looked up through a callback for the positions the search asks about, with the
  // reading language read anew each time. Without a window nothing is searched and the answer is
  // false.
  return w &&
         search::FindTextInTextDoc(
             w->Text().TextBox(), {text, caseSensitive, wholeWord, forward, language},
             [&](int32_t at) { return tags_.ForeignLangAtTextPos(doc, at, app::ReadingLanguage()); });
}
// The recognised words of the shown page after the selected one (from the
// caret word without a selection), their punctuation set aside.
bool SpellingWindows::FindTextInImageDoc(int16_t doc, const std::string& text, bool caseSensitive,
                                         bool wholeWord, bool forward, int32_t language) {
  (void)wholeWord, (void)forward, (void)language;
  const auto page = OcrPageOf(doc);
  if (!page) return false;
  OCR::WordLayer& layer = windows_.Ocr().Layer();
  // The search gets the current selection, the number of words and a callback that fetches one
  // word's text at a time. A result of 0 or below means no match.
  const int32_t n =
      Spelling::FindPageWord(text, caseSensitive, windows_.PageView().SelectStartWord(doc),
                             windows_.PageView().SelectLength(doc), layer.VirGetNumWords(doc, page),
                             [&](int32_t word) { return layer.VirGetWordN(doc, page, word).Text; });
  // The match becomes the selection, which is where the next search starts: after a match at word
  // 12, the next call is given start 12 and length 1. Without a match the selection stays as it
  // was.
  if (n > 0) windows_.PageView().SelectAndScrollImageWords(doc, n, 1);
  return n > 0;
}
void SpellingWindows::ReplaceSelection(const std::string& oldText, const std::string& newText) {
  // Takes no tag: the active document is changed, so the one that was searched must still be
  // active.
  const int16_t doc = windows_.Documents().ActiveDocTag();
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (!w) return;
  if (!ImageWindow(w)) {
    // The old text is not compared here; whatever is selected in the box gives way to the new
    // text.
    search::ReplaceTextSelection(w->Text().TextBox(), newText);
    w->MarkDirty();
    return;
  }
  const int32_t n = windows_.PageView().SelectStartWord(doc);
  const auto page = OcrPageOf(doc);
  // A caret alone has length 0 and replaces nothing. The word number must be at least 1.
  if (!page || n < 1 || windows_.PageView().SelectLength(doc) < 1) return;
  OCR::WordLayer& layer = windows_.Ocr().Layer();
  // Only the first selected word is edited: a selection of three words from word 7 changes word 7.
  // Its full text goes in along with the old and new text, since the old text may be just a part
  // of the word.
  layer.VirEditWordNText(
      doc, n, Spelling::ReplacedPageWord(layer.VirGetWordN(doc, page, n).Text, oldText, newText));
}
void SpellingWindows::TextBoxSelect(int16_t doc, int32_t start, int32_t length) {
  text_.TextBoxSelect(doc, start, length);
}

// ---- the recognised words -----------------------------------------------------------

Spelling::LayerWord SpellingWindows::GetWord(int16_t doc, int32_t n) {
  const auto page = OcrPageOf(doc);
  // Without an OCR page the answer is an empty word, not an error.
  if (!page) return {};
  const VirWord w = windows_.Ocr().Layer().VirGetWordN(doc, page, n);
  return {w.WordID, w.Text};
}
// No page is looked up first, unlike in GetWord: the tag and word number go to the layer as they
// come.
void SpellingWindows::EditWordText(int16_t doc, int32_t n, const std::string& text) {
  windows_.Ocr().Layer().VirEditWordNText(doc, n, text);
}
void SpellingWindows::SetWordText(int16_t doc, int32_t n, const std::string& text) {
  windows_.Ocr().Layer().VirSetWordNText(doc, n, text);
}
void SpellingWindows::MarkOCRPageModified(int16_t doc) { windows_.Ocr().Layer().MarkOCRPageModified(doc); }
void SpellingWindows::SaveCurrentOCRPage(int16_t doc) { windows_.Ocr().SaveCurrentOCRPage(doc); }
void SpellingWindows::ChangeUnderlyingText(int16_t doc, const std::string& text) {
  (void)doc;
  // Only the text is passed on, so the tag has no say in which document is changed.
  underlying_.ChangeUnderlyingText(text);
}

}  // namespace docwindow
