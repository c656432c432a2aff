// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/vocabularywindows.h"

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/modes/statemodule.h"
#include "app/scanocr/ocrpagepool.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"

namespace docwindow {
namespace {

// Answers the vocabulary lists from the document windows, their text boxes and the recognised
// words of their pictures. Each call turns its tag into a window, model or recognised page and
// falls back to an empty answer when that is missing; the selection, scroll and highlight calls
// hand the tag straight on to their neighbour. No window or page is kept between calls, so a
// window closed in the meantime is simply not found. Two queries disturb what the user sees and
// put it back before they return: TextHighlighted moves the text selection, and
// RecognisedPageTexts has the shown page restored.
app::DocModel* Model(app::Documents& docs, int16_t doc) {
  return doc > 0 ? docs.Doc(doc) : nullptr;
}

// The table is asked when a tag comes in: the windows' neighbours are
// made after the lists.
frmChildDoc* WindowOf(const DocWindowPorts& windows, int16_t doc) {
  return doc > 0 ? Window(windows.Documents(), doc) : nullptr;
}

}  // namespace

// The shared pointer keeps the page alive while a caller reads words from it, even if the pool
// lets it go.
std::shared_ptr<zt::ocr::OcrPage> VocabularyWindows::OcrPageOf(int16_t doc) {
  frmChildDoc* w = WindowOf(windows_, doc);
  return w && w->Data() ? windows_.Ocr().PoolPage(w->Data()->Fields.NumOcrPage) : nullptr;
}

// The first state that holds gives the answer, so the order of the tests is a ranking: with a scan
// running and the zone editor open the result is 1, not 3. Zero means that nothing stands in the
// way.
int VocabularyWindows::DocumentWordsBlocked() {
  if (windows_.Modes().IsScanningState()) return 1;
  if (windows_.Ocr().EditUnderlyingTextActive()) return 2;
  if (windows_.Ocr().ZoneEditorDocTag() >= 1) return 3;
  if (windows_.Ocr().HFEditorDocTag() >= 1) return 4;
  return 0;
}

// A tag the table names as active but no window holds comes out as 0, the same as no active
// document.
int16_t VocabularyWindows::ActiveDocTag() {
  return WindowOf(windows_, windows_.Documents().ActiveDocTag())
             ? windows_.Documents().ActiveDocTag()
             : 0;
}
std::string VocabularyWindows::CaptionName(int16_t doc) {
  frmChildDoc* w = WindowOf(windows_, doc);
  return w ? w->GetMyCaptionName() : std::string();
}
bool VocabularyWindows::OnTextBox(int16_t doc) {
  frmChildDoc* w = WindowOf(windows_, doc);
  return w && w->IsDisplayingText();
}
bool VocabularyWindows::IsEditable(int16_t doc) {
  frmChildDoc* w = WindowOf(windows_, doc);
  return w && w->IsEditable();
}
ATX45Lib::TextDocument* VocabularyWindows::TextBox(int16_t doc) {
  frmChildDoc* w = WindowOf(windows_, doc);
  return w ? &w->Text().TextBox() : nullptr;
}
void VocabularyWindows::Highlight(int16_t doc, int16_t colour) {
  windows_.Highlights().DoHighlight(doc, colour, false);
}
void VocabularyWindows::MarkDirty(int16_t doc) {
  if (frmChildDoc* w = WindowOf(windows_, doc)) w->MarkDirty();
}
void VocabularyWindows::SetContainsComplexText(int16_t doc) {
  if (app::DocModel* m = Model(windows_.Documents(), doc)) m->ContainsComplexText = true;
}
// Zero without a model or an open section, so a loop from page 1 to the count does not run.
int32_t VocabularyWindows::PageCount(int16_t doc) {
  app::DocModel* m = Model(windows_.Documents(), doc);
  return m && m->CurrentSection ? m->CurrentSection->Pages()->Count() : 0;
}
int32_t VocabularyWindows::CurrentPage(int16_t doc) {
  app::DocModel* m = Model(windows_.Documents(), doc);
  return m && m->CurrentPage() ? m->CurrentPage()->PageNumber() : 0;
}
void VocabularyWindows::GoToPage(int16_t doc, int32_t page) {
  fileModule::GoToPage(windows_.Documents(), doc, page);
}
int32_t VocabularyWindows::WordCount(int16_t doc) {
  const auto page = OcrPageOf(doc);
  return page ? windows_.Ocr().Layer().VirGetNumWords(doc, page) : 0;
}
Vocabulary::PageWord VocabularyWindows::Word(int16_t doc, int32_t index) {
  const auto page = OcrPageOf(doc);
  if (!page) return {};
  const VirWord w = windows_.Ocr().Layer().VirGetWordN(doc, page, index);
  // Filled by position, the text and then the word's id; the default PageWord above stands for a
  // missing page.
  return {w.Text, w.WordID};
}
int32_t VocabularyWindows::SelectStart(int16_t doc) {
  return windows_.PageView().SelectStartWord(doc);
}
int32_t VocabularyWindows::SelectLength(int16_t doc) {
  return windows_.PageView().SelectLength(doc);
}
void VocabularyWindows::SetSelection(int16_t doc, int32_t start, int32_t length) {
  windows_.PageView().SetImageSelection(doc, start, length);
}
void VocabularyWindows::SelectImageWords(int16_t doc, int32_t start, int32_t length) {
  windows_.PageView().SelectAndScrollImageWords(doc, start, length);
}
int32_t VocabularyWindows::YScroll(int16_t doc) { return windows_.PageView().ImageScrollY(doc); }
void VocabularyWindows::SetYScroll(int16_t doc, int32_t y) {
  windows_.PageView().SetImageScrollY(doc, y);
}
std::vector<Vocabulary::VocabularyDocuments::OpenDocument> VocabularyWindows::OpenDocuments() {
  std::vector<OpenDocument> open;
  // Tags start at 1 and may have gaps, which are skipped: windows at tags 1 and 3 give two
  // entries, in tag order.
  for (int16_t t = 1; t <= windows_.Documents().UpperBound(); ++t) {
    if (frmChildDoc* w = WindowOf(windows_, t)) open.push_back({t, w->GetMyCaptionName()});
  }
  return open;
}
// A highlight gives the characters a background of their own.
bool VocabularyWindows::TextHighlighted(int16_t doc, int32_t start, int32_t length) {
  frmChildDoc* w = WindowOf(windows_, doc);
  if (!w) return false;
  ATX45Lib::ATX45& box = w->Text().TextBox();
  // The box tells the background of its selection, so the range has to be selected for a moment.
  // The user's selection and the protection are read before anything is changed.
  const int32_t s0 = box.SelStart(), l0 = box.SelLength();
  const int16_t protect = box.WriteProtect();
  box.SetWriteProtect(ATX45Lib::kProgramWrites);
  box.SetSelect(false);
  box.SetSelStart(start);
  box.SetSelLength(length);
  // Read before the user's selection comes back, or the colour would be that of the wrong
  // characters.
  const int32_t back = box.FontBackColor();
  box.SetSelStart(s0);
  box.SetSelLength(l0);
  box.SetWriteProtect(protect);
  // Mixed means that the range has more than one background, so a range highlighted in part counts
  // as highlighted.
  return back == ATX45Lib::kMixed || back != box.BackColor();
}
std::vector<std::string> VocabularyWindows::RecognisedPageTexts(int16_t doc) {
  std::vector<std::string> texts;
  const int32_t pages = PageCount(doc);
  // Pages without recognised text add nothing, so the list can be shorter than the page count and
  // its indexes are not page numbers.
  for (int32_t p = 1; p <= pages; ++p) {
    if (words_.PageHasRecognisedText(doc, p)) texts.push_back(words_.RecognisedTextOfPage(doc, p));
  }
  // Going through the pages may have left another one in place of the shown page. It is restored
  // once, after the last page, and also when no page had text.
  words_.RestoreShownPage(doc);
  return texts;
}

}  // namespace docwindow
