// Zandrel Tessaly - GPL-3.0-or-later
#include "app/ocrglue/windowsearch.h"

#include <algorithm>

#include "app/core/help.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/modes/featurelocks.h"
#include "app/ocrglue/correctionlist.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/selection.h"
#include "app/pageview/windowpart.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/readingports.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/spelling/spellcheck.h"
#include "app/textedit/imagesearch.h"
#include "app/textedit/textboxmodule.h"
#include "app/textedit/textsearch.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/runtime.h"

namespace ocrglue {
namespace {

// The shown page of an image window as the search walks it: the reading
// engine's string and word offsets, the window's word selection.
class WindowImagePage final : public search::ImagePage {
 public:
  // The reading string is made ready before any other method runs, because ReadingString,
  // WordCount and the offset conversions ask the engine without naming a document. Use the object
  // only while the engine's string is still that of doc_.
  WindowImagePage(frmChildDoc& w, pageview::PageViewSite& site, int16_t doc,
                  Reading::ReadingEngine& engine, Reading::ReadingAnnotations& languages)
      : w_(w), site_(site), doc_(doc), engine_(engine), languages_(languages) {
    engine_.EnsureReadingString(doc_);
  }
  const std::u32string& ReadingString() override { return engine_.State().ReadingString; }
  int32_t CharFromVirWord(int32_t word) override { return engine_.CharFromVirWord(word); }
  int32_t VirWordFromChar(int32_t offset) override { return engine_.VirWordFromChar(offset); }
  // Counts the words of the reading string by their start offsets. Word() below checks its range
  // against the word layer's count instead.
  int32_t WordCount() override { return static_cast<int32_t>(engine_.State().WordStarts.size()); }
  int32_t SelectStartWord() override { return w_.Ports().PageView().SelectStartWord(doc_); }
  int32_t SelectLength() override { return w_.Ports().PageView().SelectLength(doc_); }
  void SetSelection(int32_t start, int32_t length) override {
    w_.Ports().PageView().SetImageSelection(doc_, start, length);
  }
  // Does nothing when the window has no page view. Both numbers are narrowed to 16 bits, so they
  // have to stay within 32767.
  void SelectImageWords(int32_t first, int32_t count) override {
    if (pageview::PageWindow* w = pageview::WindowPartOf(w_))
      Selection::SetImageSelectionAndScroll(site_, *w, static_cast<int16_t>(first),
                                            static_cast<int16_t>(count));
  }
  int32_t LanguageAtWord(int32_t word) override {
    return languages_.ForeignLangAtImagePos(doc_, word, app::ReadingLanguage());
  }
  std::string WordText(int32_t word) override { return Word(word).Text; }
  // A negative WordID marks a note's word. A number outside the page reads as a default VirWord,
  // whose WordID then decides.
  bool IsNoteWord(int32_t word) override { return Word(word).WordID < 0; }
  // Writes nothing without a recognised page. VirSetWordNText is not given the page, unlike the
  // layer's reading calls, so the layer has to be there before it.
  void SetWordText(int32_t word, const std::string& text) override {
    if (!OcrPage()) return;
    Layer().VirGetNumWords(doc_, OcrPage());  // the layer built
    Layer().VirSetWordNText(doc_, word, text);
  }
  // Belongs after SetWordText. A replacement of another length moves every later offset: 3 letters
  // replaced by 5 shift them by 2, so offsets taken from the old string no longer fit once it is
  // reset.
  void PageEdited() override {
    Layer().MarkOCRPageModified(doc_);
    engine_.ResetReadingString(false);
  }

 private:
  // Looks the page up by the window's slot number on each call and keeps no copy, so a changed
  // slot number is followed. Null when the window has no data.
  std::shared_ptr<zt::ocr::OcrPage> OcrPage() {
    return w_.Data() ? w_.Ports().Ocr().PoolPage(w_.Data()->Fields.NumOcrPage) : nullptr;
  }
  OCR::WordLayer& Layer() { return w_.Ports().Ocr().Layer(); }
  // Words count from 1: with 250 words, 1 and 250 are read, while 0 and 251 give an empty word.
  // The page is tested first, so the layer is never asked about a null one.
  VirWord Word(int32_t word) {
    const auto page = OcrPage();
    if (!page || word < 1 || word > Layer().VirGetNumWords(doc_, page)) return {};
    return Layer().VirGetWordN(doc_, page, word);
  }

  frmChildDoc& w_;
  pageview::PageViewSite& site_;
  int16_t doc_;
  Reading::ReadingEngine& engine_;
  Reading::ReadingAnnotations& languages_;
};

}  // namespace

// The box a search works in: a text window's box in use.
ATX45Lib::TextDocument* WindowSearch::BoxOf(int16_t doc) {
  // Null means either a picture or no window at all, so callers that also serve pictures look the
  // window up again to tell the two apart.
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && !w->IsDisplayingPicture() ? &w->Text().TextBox() : nullptr;
}

bool WindowSearch::FindInPage(int16_t doc, const std::string& phrase) {
  if (ATX45Lib::TextDocument* box = BoxOf(doc)) return search::FindTextInTextDoc(*box, {phrase});
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (!w || !w->IsDisplayingPicture()) return false;
  // Lives for this one search only; making it also readies the reading string the search walks.
  WindowImagePage page(*w, site_, doc, reading_.Engine(), languages_);
  return search::FindTextInImageDoc(page, {phrase});
}

// Text positions start at 0 and picture words at 1, hence the two different starts. The length of
// 0 leaves nothing selected, only the place from which the next search goes on.
void WindowSearch::MoveToPageTop(int16_t doc) {
  if (ATX45Lib::TextDocument* box = BoxOf(doc)) {
    TextBoxModule::TextBoxSelectTextBox(*box, 0, 0);
  } else if (frmChildDoc* w = lookup_.WindowOfTag(doc); w && w->IsDisplayingPicture()) {
    w->Ports().PageView().SetImageSelection(doc, 1, 0);
  }
}

int16_t WindowSearch::ActiveDocTag() { return docs_.ActiveDocTag(); }
ATX45Lib::TextDocument* WindowSearch::SearchBox(int16_t doc) { return BoxOf(doc); }
// The caller owns the page, which refers to the window and must be dropped before the window goes.
// Null for a text window or an unknown tag.
std::unique_ptr<search::ImagePage> WindowSearch::SearchPage(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  if (!w || !w->IsDisplayingPicture()) return nullptr;
  return std::make_unique<WindowImagePage>(*w, site_, doc, reading_.Engine(), languages_);
}
bool WindowSearch::UnderlyingTextEditingAllowed() {
  return app::FeatureLocks.UnderlyingTextEditingEnabled;
}
// The list of the scanning language, opened before it is searched.
bool WindowSearch::CorrectionMatches(const std::string& text) {
  corrections_.InitSrCorrect();
  // IsOpen stands first, so a list that did not open answers false and is not searched.
  return corrections_.IsOpen() && corrections_.srCorrect().MultiFind(text).has_value();
}
// No value means that the list did not open or that it refused the entry; the caller cannot tell
// which. Otherwise the number Add wrote to result is returned.
std::optional<int32_t> WindowSearch::AddCorrection(const std::string& word,
                                                   const std::string& replacement, bool matchCase) {
  corrections_.InitSrCorrect();
  if (!corrections_.IsOpen()) return std::nullopt;
  int32_t result = 0;
  if (swaplex::Failed(corrections_.srCorrect().Add(word, replacement, matchCase, result)))
    return std::nullopt;
  return result;
}
void WindowSearch::SaveCorrections() { corrections_.ExitSrCorrect(); }
bool WindowSearch::IsWordInDictionary(const std::string& word) {
  // Runs before each lookup, since no other method of this class readies the speller.
  spelling_.SpellCheckInit();
  return spelling_.IsWordCorrect(word);
}
void WindowSearch::ShowHelpTopic(const std::string& topic) { HelpModule::ShowHelpTopic(topic); }
app::Dialogs& WindowSearch::Dialogs() { return table_.Dialogs(); }
// The caret of a text match on the screen; on a picture, the first word of
// the match where the page shows it.
bool WindowSearch::MatchScreenPoint(int16_t doc, int32_t& x, int32_t& y) {
  ATX45Lib::ATX45* box = nullptr;
  if (frmChildDoc* w = lookup_.WindowOfTag(doc); w && w->IsDisplayingPicture()) {
    const Reading::ReadingPage page = ReadingPageOf(*w);
    const int32_t word = w->Ports().PageView().SelectStartWord(doc);
    // The selection counts words from 1 and the vector from 0, so word 1 is words[0]. A start
    // outside the page's words gives no point.
    if (word < 1 || word > static_cast<int32_t>(page.words.size())) return false;
    const Reading::PageWord& pw = page.words[static_cast<std::size_t>(word - 1)];
    // Copies, so that the call below can turn them into screen coordinates while the page's word
    // stays as it was.
    int32_t left = pw.left, top = pw.top, right = pw.right, bottom = pw.bottom;
    if (!w->Page().PageRectOnScreen(left, top, right, bottom)) return false;
    x = left;
    // The point is the middle of the word's left edge: a top of 100 and a bottom of 140 give 120.
    y = (top + bottom) / 2;
    return true;
  } else if (w) {
    box = &w->Text().TextBox();
  }
  int32_t cx = 0, cy = 0, ch = 0;
  if (!box || !box->CaretOnScreen(cx, cy, ch)) return false;
  // The caret comes in pixels and leaves in twips, at half its height. With 15 twips to the pixel,
  // cx 40, cy 100 and ch 20 give x 600 and y 1650.
  x = cx * zt::forms::Runtime::TwipsPerPixelX();
  y = (cy + ch / 2) * zt::forms::Runtime::TwipsPerPixelY();
  return true;
}
bool WindowSearch::IsEditable(int16_t doc) {
  frmChildDoc* w = lookup_.WindowOfTag(doc);
  return w && w->IsEditable();
}
void WindowSearch::MarkDirty(int16_t doc) { docs_.MarkDirty(doc); }
WindowSearch::WindowSearch(app::Documents& table, docwindow::FrameDocuments& documents,
                           docwindow::WindowLookup& lookup, pageview::PageViewSite& site,
                           Reading::ProgramReading& reading,
                           Reading::ReadingAnnotations& languages, CorrectionList& corrections,
                           Spelling::SpellCheck& spelling,
                           TextBoxModule::FindObjectCloser& findObject)
    : table_(table),
      docs_(documents),
      lookup_(lookup),
      site_(site),
      reading_(reading),
      languages_(languages),
      corrections_(corrections),
      spelling_(spelling),
      findObject_(findObject) {}
// dialog_ is the last member declared and so is destroyed first, while the other members it can
// reach through this object still exist.
WindowSearch::~WindowSearch() = default;

void WindowSearch::ShowReplaceDialog(bool replaceLayout, const std::string& searchText) {
  findObject_.CloseFindObject();
  // Made once and then kept, so later calls open the same dialog again with new arguments. It gets
  // this object as its ports.
  if (!dialog_) dialog_ = std::make_unique<TextBoxModule::frmReplace>(*this);
  dialog_->Open(replaceLayout, searchText);
}
// Passes null when no dialog was ever made. The object stays in dialog_ after closing.
void WindowSearch::CloseReplaceDialog() { TextBoxModule::CloseReplaceDialog(dialog_.get()); }
// Having the object is not enough, as it outlives its closing; Loaded tells whether it is open.
bool WindowSearch::DialogOpen() const { return dialog_ && dialog_->Loaded(); }
bool WindowSearch::FindDialogsOpen() const { return DialogOpen() || findObject_.FindObjectOpen(); }
bool WindowSearch::SearchRunning() const { return dialog_ && dialog_->Busy(); }
void WindowSearch::InterruptSearch() {
  if (dialog_) dialog_->InterruptSearch();
}

// Never below 1: an unknown document, one without a section and an empty section all count as one
// page, so a walk over the pages has at least one step.
int32_t WindowSearch::PageCount(int16_t doc) {
  app::DocModel* m = doc > 0 ? table_.Doc(doc) : nullptr;
  return m && m->CurrentSection ? std::max(1, m->CurrentSection->Pages()->Count()) : 1;
}
int32_t WindowSearch::CurrentPage(int16_t doc) { return docs_.CurrentPageNumber(doc); }
void WindowSearch::GoToPage(int16_t doc, int32_t page) { docs_.GoToPage(doc, page); }
// Each call with true needs a later one with false, also when a search stops early, or the pointer
// stays changed.
void WindowSearch::SetBusyPointer(bool busy) {
  if (busy)
    site_.Ports().SetMousePointer(11);
  else
    site_.Ports().RestoreMousePointer();
}

void WindowSearch::FocusDocument(int16_t doc) { docs_.FocusDocument(doc); }

}  // namespace ocrglue
