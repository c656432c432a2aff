// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/searchwiring.h"

#include <algorithm>
#include <string>

#include "app/docwindow/docwindowface.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/core/help.h"
#include "app/modes/featurelocks.h"
#include "app/ocrglue/correctionlist.h"
#include "app/ocrglue/ocrglue.h"
#include "app/spelling/spellcheck.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/frame/frameneighbours.h"
#include "app/pageview/selection.h"
#include "app/pageview/windowpart.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/reading.h"
#include "app/reading/engine/readingports.h"
#include "app/reading/voices/readinglanguage.h"
#include "app/textedit/frmreplace.h"
#include "app/textedit/imagesearch.h"
#include "app/textedit/textboxmodule.h"
#include "app/textedit/textsearch.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/forms/runtime.h"

namespace program {
namespace {

frmChildDoc* Win(int16_t doc) { return doc > 0 ? docwindow::Window(doc) : nullptr; }

// The box a search works in: a text window's box in use.
ATX45Lib::TextDocument* BoxOf(int16_t doc) {
  frmChildDoc* w = Win(doc);
  return w && !w->IsDisplayingPicture() ? &w->TextBox() : nullptr;
}

int32_t SectionPages(int16_t doc) {
  app::DocModel* m = doc > 0 ? app::Docs().Doc(doc) : nullptr;
  return m && m->CurrentSection ? std::max(1, m->CurrentSection->Pages()->Count()) : 1;
}

// The shown page of an image window as the search walks it: the reading
// engine's string and word offsets, the window's word selection.
class WindowImagePage final : public search::ImagePage {
 public:
  WindowImagePage(frmChildDoc& w, int16_t doc, Reading::ReadingEngine& engine,
                  Reading::ReadingNeighbours& languages)
      : w_(w), doc_(doc), engine_(engine), languages_(languages) {
    engine_.EnsureReadingString(doc_);
  }
  const std::u32string& ReadingString() override { return engine_.State().ReadingString; }
  int32_t CharFromVirWord(int32_t word) override { return engine_.CharFromVirWord(word); }
  int32_t VirWordFromChar(int32_t offset) override { return engine_.VirWordFromChar(offset); }
  int32_t WordCount() override { return static_cast<int32_t>(engine_.State().WordStarts.size()); }
  int32_t SelectStartWord() override { return w_.Neighbours().PageView().SelectStartWord(doc_); }
  int32_t SelectLength() override { return w_.Neighbours().PageView().SelectLength(doc_); }
  void SetSelection(int32_t start, int32_t length) override {
    w_.Neighbours().PageView().SetImageSelection(doc_, start, length);
  }
  void SelectImageWords(int32_t first, int32_t count) override {
    if (pageview::PageWindow* w = pageview::WindowPartOf(w_))
      Selection::SetImageSelectionAndScroll(*w, static_cast<int16_t>(first), static_cast<int16_t>(count));
  }
  int32_t LanguageAtWord(int32_t word) override {
    return languages_.ForeignLangAtImagePos(doc_, word, app::ReadingLanguage());
  }
  std::string WordText(int32_t word) override { return Word(word).Text; }
  bool IsNoteWord(int32_t word) override { return Word(word).WordID < 0; }
  void SetWordText(int32_t word, const std::string& text) override {
    if (!OcrPage()) return;
    OCR::VirGetNumWords(doc_, OcrPage());  // the layer built
    OCR::VirSetWordNText(doc_, word, text);
  }
  void PageEdited() override {
    OCR::MarkOCRPageModified(doc_);
    engine_.ResetReadingString(false);
  }

 private:
  std::shared_ptr<zt::ocr::OcrPage> OcrPage() {
    return w_.Data() ? OCR::PoolPage(w_.Data()->Fields.NumOcrPage) : nullptr;
  }
  VirWord Word(int32_t word) {
    const auto page = OcrPage();
    if (!page || word < 1 || word > OCR::VirGetNumWords(doc_, page)) return {};
    return OCR::VirGetWordN(doc_, page, word);
  }

  frmChildDoc& w_;
  int16_t doc_;
  Reading::ReadingEngine& engine_;
  Reading::ReadingNeighbours& languages_;
};

}  // namespace

struct ProgramSearch::Impl final : TextBoxModule::ReplacePorts, mainframe::FrameSearch {
  Impl(docwindow::FrameDocuments& documents, Reading::ProgramReading& r, Reading::ReadingNeighbours& l,
       ocrglue::CorrectionList& c, Spelling::SpellCheck& s)
      : docs(documents), reading(r), languages(l), corrections(c), spelling(s) {}

  // ---- ReplacePorts
  int16_t ActiveDocTag() override { return docs.ActiveDocTag(); }
  ATX45Lib::TextDocument* SearchBox(int16_t doc) override { return BoxOf(doc); }
  std::unique_ptr<search::ImagePage> SearchPage(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    if (!w || !w->IsDisplayingPicture()) return nullptr;
    return std::make_unique<WindowImagePage>(*w, doc, reading.Engine(), languages);
  }
  bool UnderlyingTextEditingAllowed() override { return app::FeatureLocks.UnderlyingTextEditingEnabled; }
  // The list of the scanning language, opened before it is searched.
  bool CorrectionMatches(const std::string& text) override {
    corrections.InitSrCorrect();
    return corrections.IsOpen() && corrections.srCorrect().MultiFind(text).has_value();
  }
  std::optional<int32_t> AddCorrection(const std::string& word, const std::string& replacement,
                                       bool matchCase) override {
    corrections.InitSrCorrect();
    if (!corrections.IsOpen()) return std::nullopt;
    int32_t result = 0;
    if (swaplex::Failed(corrections.srCorrect().Add(word, replacement, matchCase, result))) return std::nullopt;
    return result;
  }
  void SaveCorrections() override { corrections.ExitSrCorrect(); }
  bool IsWordInDictionary(const std::string& word) override {
    spelling.SpellCheckInit();
    return spelling.IsWordCorrect(word);
  }
  void ShowHelpTopic(const std::string& topic) override { HelpModule::ShowHelpTopic(topic); }
  // The caret of a text match on the screen.  The page image's selection
  // rectangle is known in the window only, so a dialog over a match on an
  // image stays where it is.
  bool MatchScreenPoint(int16_t doc, int32_t& x, int32_t& y) override {
    ATX45Lib::ATX45* box = nullptr;
    if (frmChildDoc* w = Win(doc); w && w->IsDisplayingPicture()) {
      // The first word of the match, where the page shows it.
      const Reading::ReadingPage page = ocrglue::ReadingPageOf(*w);
      const int32_t word = w->Neighbours().PageView().SelectStartWord(doc);
      if (word < 1 || word > static_cast<int32_t>(page.words.size())) return false;
      const Reading::PageWord& pw = page.words[static_cast<std::size_t>(word - 1)];
      int32_t left = pw.left, top = pw.top, right = pw.right, bottom = pw.bottom;
      if (!w->PageRectOnScreen(left, top, right, bottom)) return false;
      x = left;
      y = (top + bottom) / 2;
      return true;
    } else if (w) {
      box = &w->TextBox();
    }
    int32_t cx = 0, cy = 0, ch = 0;
    if (!box || !box->CaretOnScreen(cx, cy, ch)) return false;
    x = cx * zt::forms::Runtime::TwipsPerPixelX();
    y = (cy + ch / 2) * zt::forms::Runtime::TwipsPerPixelY();
    return true;
  }
  bool IsEditable(int16_t doc) override {
    frmChildDoc* w = Win(doc);
    return w && w->IsEditable();
  }
  void MarkDirty(int16_t doc) override { docs.MarkDirty(doc); }
  int32_t PageCount(int16_t doc) override { return SectionPages(doc); }
  int32_t CurrentPage(int16_t doc) override { return docs.CurrentPageNumber(doc); }
  void GoToPage(int16_t doc, int32_t page) override { docs.GoToPage(doc, page); }
  void FocusDocument(int16_t doc) override { docs.FocusDocument(doc); }
  void RememberFindBarSearch(const std::string& text) override { remembered = text; }

  // ---- FrameSearch
  bool FindInPage(int16_t doc, const std::string& phrase) override {
    if (ATX45Lib::TextDocument* box = BoxOf(doc)) return search::FindTextInTextDoc(*box, {phrase});
    frmChildDoc* w = Win(doc);
    if (!w || !w->IsDisplayingPicture()) return false;
    WindowImagePage page(*w, doc, reading.Engine(), languages);
    return search::FindTextInImageDoc(page, {phrase});
  }
  void MoveToPageTop(int16_t doc) override {
    if (ATX45Lib::TextDocument* box = BoxOf(doc)) {
      TextBoxModule::TextBoxSelectTextBox(*box, 0, 0);
    } else if (frmChildDoc* w = Win(doc); w && w->IsDisplayingPicture()) {
      w->Neighbours().PageView().SetImageSelection(doc, 1, 0);
    }
  }
  void ShowReplaceDialog(bool replaceLayout, const std::string& searchText) override {
    if (!dialog) dialog = std::make_unique<TextBoxModule::frmReplace>(*this);
    dialog->Open(replaceLayout, searchText);
  }
  std::string RememberedSearch() override { return remembered; }

  docwindow::FrameDocuments& docs;
  Reading::ProgramReading& reading;
  Reading::ReadingNeighbours& languages;
  ocrglue::CorrectionList& corrections;
  Spelling::SpellCheck& spelling;
  std::unique_ptr<TextBoxModule::frmReplace> dialog;
  std::string remembered;
};

ProgramSearch::ProgramSearch(docwindow::FrameDocuments& documents, Reading::ProgramReading& reading,
                             Reading::ReadingNeighbours& languages, ocrglue::CorrectionList& corrections,
                             Spelling::SpellCheck& spelling)
    : d_(std::make_unique<Impl>(documents, reading, languages, corrections, spelling)) {}
ProgramSearch::~ProgramSearch() = default;

mainframe::FrameSearch& ProgramSearch::Face() { return *d_; }

void ProgramSearch::InterruptSearch() {
  if (d_->dialog) d_->dialog->InterruptSearch();
}
bool ProgramSearch::DialogOpen() const { return d_->dialog && d_->dialog->Loaded(); }
bool ProgramSearch::SearchRunning() const { return d_->dialog && d_->dialog->Busy(); }

}  // namespace program
