// Zandrel Tessaly - GPL-3.0-or-later
#include "app/extraction/documentextraction.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/common/tagproplist.h"
#include "app/core/application.h"
#include "app/core/errorlog.h"
#include "app/core/help.h"
#include "app/core/programstate.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/docprops/printing.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/documents/wordlayer/wordlayerports.h"
#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/documents/formats/formatsface.h"
#include "app/extraction/extraction.h"
#include "app/extraction/frmextracttext.h"
#include "app/extraction/pagetext.h"
#include "app/extraction/shortcutreport.h"
#include "app/highlights/positions.h"
#include "app/notes/notequeries.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/spelling/windowspelling.h"
#include "app/textedit/textboxmodule.h"
#include "app/zones/zonetable.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/forms/lists.h"
#include "platform/forms/runtime.h"

namespace Extraction {
namespace {

// Turns the notes, bookmarks, highlights or text of a document into a new document beside it, or
// into lists for printing. WindowSource feeds the extraction routines from the stored pages. A
// recognised page is loaded in place of the window's own, copied into a plain layer and released,
// so methods that read such pages end with RestoreShownPage. The callback from Maker creates the
// new document on demand and leaves its tag in made_, which Finish uses to mark and focus it.
// extracting_ is shared by the highlight runs and ExtractionRunning, through which a run is
// stopped.
app::DocModel* ExtractedModel(app::Documents& docs, int16_t doc) {
  return doc > 0 ? docs.Doc(doc) : nullptr;
}

// The word layer of a recognised page of the window's section as
// extraction reads it: built from the page's stored marks (its notes in
// the reading order), with the paragraph table of its own reading text
// when paragraphs is set; ocrIndex[n - 1] is the layer index of
// recognised word n.  The window's recognised page is loaded for it and
// released again; nullopt for a page without recognised text.
struct StoredPageLayer {
  PageTextLayer layer;
  // Layer indices start at 1, so a 0 here marks a recognised word that the layer did not contain.
  std::vector<int32_t> ocrIndex;
};
std::optional<StoredPageLayer> PageLayer(ExtractionPorts& n, OCR::WordLayerPorts& host,
                                         OCR::RecognisedPages& pages, int16_t doc,
                                         const std::shared_ptr<zt::docstore::Page>& page,
                                         bool paragraphs) {
  auto w = n.Window(doc);
  if (!w || !w->Data() || !page || !page->ContainsOCRInfo()) return std::nullopt;
  // The window's own recognised page goes first, as the pool page looked up below must be the one
  // loaded here.
  pages.ReleaseOCRPage(doc);
  pages.LoadDocumentOCRPage(doc, page);
  std::optional<StoredPageLayer> out;
  zt::Guard("TextFromOCRPage", [&] {
    const auto ocr = pages.PoolPage(w->Data()->Fields.NumOcrPage);
    // Leaves only the guarded block; the release after it still runs.
    if (!ocr) return;
    // Fills the Temp tables from this page. It has to come before the layer is built and before
    // the hidden test, since both depend on the notes in those tables.
    w->Data()->UncachePageHSN(page);
    app::AnnotationTables& t = w->Data()->Tables();
    // A layer of its own over the page, so the shown page's layer is made
    // again from the shown page; the page's stored notes come from the
    // window's Temp tables.
    OCR::WordLayer pageLayer(host);
    pageLayer.VirBuild(ocr, doc, true, page);
    // A hidden note's words stand for the page's own text.
    auto hidden = [&t](int32_t ident) {
      for (int32_t i = 1; i <= t.GetNumNotesTemp(); ++i)
        if (t.GetNoteIdentTemp(i) == ident) return t.GetNoteTypeTemp(i) == OCR::kInvisibleNote;
      // A note that the tables do not list counts as visible.
      return false;
    };
    StoredPageLayer r;
    PageTextLayer& layer = r.layer;
    const int32_t words = pageLayer.VirGetNumWords(doc, ocr);
    for (int32_t i = 1; i <= words; ++i) {
      const VirWord v = pageLayer.VirGetWordN(doc, ocr, i);
      // The sign of WordID tells the kind: above 0 it is the number of a recognised word,
      // otherwise the word belongs to a note. With -7 the tables are asked whether note 7 is
      // invisible; 0 is a note word without an ident and is never hidden.
      layer.words.push_back({v.Text, v.WordID <= 0, v.WordID < 0 && hidden(-v.WordID)});
      if (v.WordID > 0) {
        // Numbers need not come in order, so the list grows to the highest one met and fills the
        // gaps with 0. Word numbers 3 and 1 at layer places 1 and 2 give {2, 0, 1}.
        if (r.ocrIndex.size() < static_cast<std::size_t>(v.WordID)) r.ocrIndex.resize(v.WordID, 0);
        r.ocrIndex[static_cast<std::size_t>(v.WordID - 1)] = i;
      }
    }
    const int32_t lines = pageLayer.VirGetNumLines(doc, ocr);
    for (int32_t i = 1; i <= lines; ++i) {
      const VirLine l = pageLayer.VirGetLineN(i);
      layer.lines.push_back({l.FirstWord, l.NumWords, l.Bottom});
    }
    const int16_t minor =
        ZoneEditor::FirstMinorRegion(fileModule::GetPropValueFromObjTag(*page, "MinorText"), 0);
    // Without a minor region the field keeps its initial value.
    if (minor > 0) layer.firstSecondaryLine = pageLayer.VirGetFirstLineOfRegion(minor);
    if (paragraphs) {
      // The table is made from this page's layer and not from the shown page's. Entries 0, 40 and
      // 95 would leave the ends 40 and 95.
      ReadingParagraphs p = n.ParagraphsOf(doc, pageLayer);
      // The table's first entry is its start.
      if (!p.ends.empty()) p.ends.erase(p.ends.begin());
      layer.paragraphEnds = std::move(p.ends);
      layer.wordStarts = std::move(p.wordStarts);
      layer.readingLength = p.length;
    }
    // Set as the last step, so a failure above gives nullopt and no half-filled layer.
    out = std::move(r);
  });
  // Outside the guard, so the page is released after a failure too. The window's shown page is not
  // loaded again here; the callers do that once, after their last page.
  pages.ReleaseOCRPage(doc);
  return out;
}

// A stored document's rich-text pages, each shown in turn in the window's
// box; a text file's box holds its one page (Walked false).
class StoredTextPages final : public TextPages {
 public:
  StoredTextPages(app::Documents& docs, int16_t doc) : docs_(docs), doc_(doc) {
    app::DocModel* m = ExtractedModel(docs, doc);
    // Leaving early keeps the count at 0, which makes Walked false, and the shown page at 1.
    if (!m || !m->FormFileIsZNDLFile || !m->CurrentSection || !m->CurrentPage()) return;
    count_ = m->CurrentSection->Pages()->Count();
    shown_ = m->CurrentPage()->PageNumber();
  }
  bool Walked() const { return count_ > 0; }
  int32_t Count() override { return count_; }
  // Taken at construction and not moved by Show, so after a walk it still tells which page to go
  // back to.
  int32_t Shown() override { return shown_; }
  void Show(int32_t index) override { fileModule::GoToPage(docs_, doc_, index); }

 private:
  app::Documents& docs_;
  int16_t doc_;
  int32_t count_ = 0, shown_ = 1;
};

std::shared_ptr<zt::docstore::Page> SectionPage(app::Documents& docs, int16_t doc, int32_t index) {
  app::DocModel* m = ExtractedModel(docs, doc);
  if (!m || !m->CurrentSection) return nullptr;
  auto pages = m->CurrentSection->Pages();
  // An index outside 1 to the count gives null, which PageLayer treats as a page without
  // recognised text.
  return index >= 1 && index <= pages->Count() ? pages->Item(index) : nullptr;
}

// The text of the page at index (from 1) of the window's section as
// extraction writes it; "" for a page without recognised text.
std::string PageText(app::Documents& docs, ExtractionPorts& n, OCR::WordLayerPorts& host,
                     OCR::RecognisedPages& pages, int16_t doc, int32_t index,
                     const PageTextChoice& choice) {
  // The paragraph table is asked for only when line breaks are not copied, as the text is then
  // joined by paragraphs.
  const auto stored =
      PageLayer(n, host, pages, doc, SectionPage(docs, doc, index), !choice.copyLineBreaks);
  return stored ? TextFromPage(stored->layer, choice) : std::string();
}

// The source document of one extraction: its window's stored pages.
class WindowSource final : public ExtractionSource {
 public:
  WindowSource(app::Documents& docs, int16_t doc, ExtractionPorts& n, OCR::WordLayerPorts& host,
               OCR::RecognisedPages& pages, Notes::NoteQueries& notes)
      : docs_(docs), doc_(doc), n_(n), host_(host), pages_(pages), notes_(notes) {}

  std::vector<int32_t> PageNumbers() override {
    std::vector<int32_t> out;
    app::DocModel* m = ExtractedModel(docs_, doc_);
    if (!m || !m->CurrentSection) return out;
    auto pages = m->CurrentSection->Pages();
    // The place in the list matters as well as the number: the entry at offset i belongs to the
    // page at index i + 1, which is what PageNotes and PageHighlights take.
    for (int32_t i = 1; i <= pages->Count(); ++i) out.push_back(pages->Item(i)->PageNumber());
    return out;
  }
  int32_t PageOffset() override {
    app::DocModel* m = ExtractedModel(docs_, doc_);
    return m ? m->nPageOffset : 0;
  }
  std::vector<Notes::NoteInfo> PageNotes(int32_t index) override {
    return notes_.StoredPageNotes(doc_, index);
  }
  std::string FootnoteRtf(int32_t ident) override {
    return zt::GuardValue("ExtractNotesTextbox", std::string(), [&] {
      auto page = fileModule::GetPageForNote(docs_, doc_, ident, false);
      if (!page) return std::string();
      // The page hands over its text as a file. It is read whole and then deleted here, also when
      // the reading gave nothing, and an unreadable file counts as empty text.
      const std::string path = page->CopyRTFTextFromPage();
      std::optional<std::string> rtf = zt::files::ReadFile(path);
      fileModule::SafeKill(path);
      return rtf.value_or(std::string());
    });
  }
  std::vector<PageHighlight> PageHighlights(int32_t index) override {
    std::vector<PageHighlight> out;
    auto w = n_.Window(doc_);
    const auto page = SectionPage(docs_, doc_, index);
    if (!w || !w->Data() || !page || !page->ContainsTextPicture()) return out;
    w->Data()->UncachePageHSN(page);
    // Decided from the Temp tables before any recognised page is loaded, so a page without
    // highlights leaves the window's recognised page in place.
    if (!page->ContainsOCRInfo() || w->Data()->Tables().GetNumHighlightsTemp() == 0) return out;
    // Only one page's recognised text at a time.
    const auto stored = PageLayer(n_, host_, pages_, doc_, page, true);
    if (!stored) return out;
    // PageLayer has filled the Temp tables again, but from this same page, so they still hold the
    // highlights counted above.
    const app::AnnotationTables& t = w->Data()->Tables();
    const int32_t known = static_cast<int32_t>(stored->ocrIndex.size());
    // Takes a recognised word number from 1 to known; there is no range check in it, so the caller
    // has to keep k inside.
    auto layerIndex = [&](int32_t k) { return stored->ocrIndex[static_cast<std::size_t>(k - 1)]; };
    for (int32_t i = 1; i <= t.GetNumHighlightsTemp(); ++i) {
      // The highlighted recognised words with the note words among them,
      // as running text.
      const int32_t first = std::max<int32_t>(t.GetHighlightStartTemp(i), 1);
      const int32_t last = std::min<int32_t>(first + t.GetHighlightLengthTemp(i) - 1, known);
      std::string text;
      // Both ends must have a place in the layer, as they bound the run that is copied; words
      // between them are not checked.
      if (first <= last && layerIndex(first) > 0 && layerIndex(last) > 0) {
        PageTextChoice choice;
        choice.firstWord = layerIndex(first);
        choice.lastWord = layerIndex(last);
        text = TextFromPage(stored->layer, choice);
      }
      // Added even with empty text, so the list keeps one entry for each highlight of the page, in
      // table order.
      out.push_back({static_cast<int16_t>(t.GetHighlightColorTemp(i)), text});
    }
    return out;
  }
  TextLook DocumentFont() override {
    const app::UserSettings& s = app::Settings;
    return {s.FontName, s.FontSize, s.FontBold, s.FontItalic, s.TextColorNumber};
  }
  TextLook TextNoteLook() override {
    const app::NoteOptionValues v = Options();
    return {v.textFontName, v.textFontSize, v.textFontBold, v.textFontItalic, v.textForeColor};
  }
  TextLook StickyNoteLook() override {
    const app::NoteOptionValues v = Options();
    return {v.stickyFontName, v.stickyFontSize, v.stickyFontBold, v.stickyFontItalic, v.stickyForeColor};
  }
  uint32_t Rgb(int16_t c) override { return n_.Rgb(c); }
  void SetBackground(ATX45Lib::TextDocument& box) override {
    // Only the on-screen control takes a background here; for a plain document the cast gives null
    // and nothing is set.
    if (auto* shown = dynamic_cast<ATX45Lib::ATX45*>(&box))
      shown->SetBackColor(static_cast<int32_t>(n_.Rgb(app::Settings.BackgroundColorNumber)));
  }
  // Lets waiting events run during a long extraction, so that a Cancel can reach
  // ExtractionRunning. Other window events run then too, so code after a yield must not count on
  // unchanged windows.
  void Yield() override { zt::forms::Runtime::DoEvents(); }

 private:
  app::NoteOptionValues Options() {
    auto w = n_.Window(doc_);
    // Read afresh at each call; a window without data gives the default values.
    return w && w->Data() ? w->Data()->NoteOptions().Values() : app::NoteOptionValues{};
  }
  app::Documents& docs_;
  int16_t doc_;
  ExtractionPorts& n_;
  OCR::WordLayerPorts& host_;
  OCR::RecognisedPages& pages_;
  Notes::NoteQueries& notes_;
};

bool SourceIsCopyProtected(app::Documents& docs, int16_t doc) {
  app::DocModel* m = ExtractedModel(docs, doc);
  // A document that cannot be found counts as protected, so callers refuse it with this one test.
  return !m || m->CopyProtected;
}

// The whole of the page-set range.
constexpr int32_t kFirstPage = 0, kLastPage = 999999999;

}  // namespace

DocumentExtraction::DocumentExtraction(app::Documents& docs, ExtractionPorts& neighbours,
                                       const ExtractionOwners& owners,
                                       ExtractionDocuments& documents, ExtractionFrame& frame,
                                       Notes::NoteQueries& notes, app::SpeechPorts& speech,
                                       OCR::RecognisedPages& pages)
    : docs_(docs),
      n_(neighbours),
      owners_(owners),
      documents_(documents),
      frame_(frame),
      notes_(notes),
      speech_(speech),
      pages_(pages) {}

DocumentExtraction::~DocumentExtraction() = default;

// ---- the dialogs ----------------------------------------------------------------------------

void DocumentExtraction::ShowExtract() {
  frmExtract dialog(*this);
  dialog.showExtractDialog(frame_.MainWindow());
}

void DocumentExtraction::ShowHighlightOptions(int16_t flavor) {
  frmExtract dialog(*this);
  dialog.showHighlightOptions(flavor, frame_.MainWindow());
}

void DocumentExtraction::ShowExtractText() {
  if (ActiveDocTag() <= 0) return;
  frmExtractText dialog(*this);
  app::ModalDialogGuard modal;
  dialog.Show(true, frame_.MainWindow());
}

void DocumentExtraction::ShowNoteOptions() {
  frmStickyOptions dialog(noteDefaults_, *this);
  app::ModalDialogGuard modal;
  dialog.Show(true, frame_.MainWindow());
}

// Answers whether a run was under way at the time of the call, so a call that stops one still
// returns true and the next returns false. Clearing the flag does not end the run by itself: the
// extraction routines hold its address and have to notice it.
bool DocumentExtraction::ExtractionRunning(bool stop) {
  if (!extracting_) return false;
  if (stop) extracting_ = false;
  return true;
}

// ---- the new document beside the source -----------------------------------------------------

TargetMaker DocumentExtraction::Maker(int16_t source) {
  // Reset now and not when the callback runs, so that Finish does nothing after an extraction that
  // never asked for a document, instead of using the tag of an earlier one.
  made_ = 0;
  return [this, source]() -> ATX45Lib::TextDocument* {
    const int16_t tag = owners_.newTexts.NewTextFile();
    if (tag < 1) return nullptr;
    // Kept before the window is looked up, so Finish knows the document even if no text box is
    // found for it.
    made_ = tag;
    n_.TileBeside(source, tag);
    auto w = n_.Window(tag);
    return w ? &w->Text().TextBox() : nullptr;
  };
}

// The new document: caret at its start, marked changed, focused.
void DocumentExtraction::Finish(ATX45Lib::TextDocument* target) {
  // Still 0 when the callback was never called or could not make a document.
  if (!made_) return;
  if (target) {
    target->SetSelect(false);
    target->SetSelStart(0);
  }
  documents_.MarkDirty(made_);
  owners_.reading.ResetReadingString(true);
  // Events left over from making and tiling the window run before the focus is given, so that the
  // focus comes last.
  zt::forms::Runtime::DoEvents();
  documents_.FocusDocument(made_);
}

// ---- ExtractPorts ---------------------------------------------------------------------------

int16_t DocumentExtraction::ActiveDocTag() { return documents_.ActiveDocTag(); }
std::string DocumentExtraction::Caption(int16_t doc) { return documents_.GetMyCaptionName(doc); }
void DocumentExtraction::FocusDocument(int16_t doc) { documents_.FocusDocument(doc); }

NoteCounts DocumentExtraction::ExtractNotes(NoteKinds kinds) {
  const int16_t doc = ActiveDocTag();
  if (SourceIsCopyProtected(docs_, doc)) return {};
  // The notes are read from the stored pages, so footnote text not yet written there has to be
  // flushed first.
  fileModule::FlushFootnote(docs_, doc);
  WindowSource source(docs_, doc, n_, owners_.layer, pages_, notes_);
  // Starts as null, which leaves it to the extraction to call the maker; a run that finds no notes
  // then opens no empty window.
  ATX45Lib::TextDocument* target = nullptr;
  const NoteCounts counts =
      ExtractNotesTextbox(source, codec_, target, Maker(doc), kFirstPage, kLastPage, kinds);
  if (counts.extracted > 0) Finish(target);
  return counts;
}

bool DocumentExtraction::HasBookmarks(int16_t doc) {
  app::DocModel* m = ExtractedModel(docs_, doc);
  return m && m->ZNDLFile() && m->ZNDLFile()->Bookmarks()->Count() >= 1;
}

void DocumentExtraction::ExtractBookmarks() {
  const int16_t doc = ActiveDocTag();
  if (SourceIsCopyProtected(docs_, doc) || !HasBookmarks(doc)) return;
  app::DocModel* m = ExtractedModel(docs_, doc);
  std::vector<BookmarkEntry> marks;
  auto list = m->ZNDLFile()->Bookmarks();
  for (int32_t i = 1; i <= list->Count(); ++i) {
    auto b = list->Item(i);
    // A bookmark without a page is listed with page 0.
    marks.push_back({b->Description(), b->GetPage() ? b->GetPage()->PageNumber() : 0, b->Position()});
  }
  auto w = n_.Window(doc);
  // The last argument looks up the bookmark tags in the window's text when BookmarkLines calls for
  // them. It refers to the local window variable, so it must not be kept beyond this call.
  const std::vector<std::string> lines =
      BookmarkLines(marks, app::Settings.BookmarksAlphabetical, w && w->IsDisplayingPicture(), [this, &w] {
        if (!w) return std::vector<int32_t>{};
        Highlight::HighlightColours colours([this](int16_t c) { return n_.Rgb(c); });
        return Highlight::TextPositions(w->Text().TextBox(), colours).BookmarkTagsInText();
      });
  // Called at once, since HasBookmarks has already shown that there is something to write.
  ATX45Lib::TextDocument* target = Maker(doc)();
  if (!target) return;
  WriteBookmarkLines(*target, lines);
  Finish(target);
}

int32_t DocumentExtraction::ExtractHighlights() {
  const int16_t doc = ActiveDocTag();
  auto w = n_.Window(doc);
  if (!w || SourceIsCopyProtected(docs_, doc)) return 0;
  // Has to come before the source reads a page: highlights are taken from the stored pages, not
  // from what the window holds at the moment.
  owners_.marks.CacheHSN(doc, false);
  OutlineNumbering numbering(OptionsFromSettings(app::Settings), [this](int16_t c) { return n_.Rgb(c); });
  WindowSource source(docs_, doc, n_, owners_.layer, pages_, notes_);
  ATX45Lib::TextDocument* target = nullptr;
  // Set before the run starts, as the extraction gets the address of this flag and a false in it
  // means stop.
  extracting_ = true;
  owners_.pointers.ShowHourglass(true);
  n_.LockStatusText(true);
  int32_t count = 0;
  if (w->IsDisplayingPicture()) {
    // The run below loads one recognised page after another in this window, which a reading in
    // progress could not share.
    owners_.reading.StopReadingIfActive();
    count = ExtractImageHighlightsTextbox(source, numbering, target, Maker(doc), kFirstPage, kLastPage, true,
                                          app::Settings.TextHighlightMode, {&extracting_});
    // Reading the pages has released the window's own recognised page; this gives it back.
    n_.RestoreShownPage(doc);
  } else {
    // For a stored document the walker shows each page in turn in the box. For a plain text file a
    // null is passed instead, and the box is read as it stands.
    StoredTextPages pages(docs_, doc);
    count = ExtractTextHighlightsTextbox(w->Text().TextBox(), source, numbering, target, Maker(doc), true,
                                         app::Settings.TextHighlightMode, {&extracting_},
                                         pages.Walked() ? &pages : nullptr);
  }
  n_.LockStatusText(false);
  owners_.pointers.ShowHourglass(false);
  extracting_ = false;
  // Without a highlight there is nothing to show, so the focus stays where it was.
  if (count > 0) Finish(target);
  return count;
}

std::string DocumentExtraction::RecognisedPageText(int16_t doc, int32_t index) {
  PageTextChoice choice;
  choice.copyLineBreaks = app::Settings.CopyLineBreaks;
  // Notes, secondary and primary text are all taken here; only the line breaks follow the user's
  // setting.
  choice.includeNotes = choice.includeSecondary = choice.includePrimary = true;
  owners_.reading.StopReadingIfActive();
  owners_.marks.CacheHSN(doc, true);
  const std::string text = PageText(docs_, n_, owners_.layer, pages_, doc, index, choice);
  // Needed even when the text came back empty, as the recognised page may have been swapped on the
  // way.
  n_.RestoreShownPage(doc);
  return text;
}

std::string DocumentExtraction::ImageHighlightText(int16_t doc) {
  std::string text;
  auto w = n_.Window(doc);
  // A text window gives an empty string; its highlights are not gathered here.
  if (!w || !w->IsDisplayingPicture()) return text;
  owners_.marks.CacheHSN(doc, false);
  OutlineNumbering numbering(OptionsFromSettings(app::Settings), [this](int16_t c) { return n_.Rgb(c); });
  WindowSource source(docs_, doc, n_, owners_.layer, pages_, notes_);
  // Lives only for this call and has no window. As the target is already set, no new document is
  // needed, and the maker passed below just gives null. Finish is not called either, so the focus
  // stays put.
  ATX45Lib::TextDocument scratch;
  ATX45Lib::TextDocument* target = &scratch;
  extracting_ = true;
  ExtractImageHighlightsTextbox(source, numbering, target, [] { return nullptr; }, kFirstPage, kLastPage,
                                false, app::Settings.TextHighlightMode, {&extracting_});
  extracting_ = false;
  n_.RestoreShownPage(doc);
  return scratch.Text();
}

int32_t DocumentExtraction::ExtractText(bool includeNotes, bool includeSecondary, bool includePrimary) {
  const int16_t doc = ActiveDocTag();
  auto w = n_.Window(doc);
  if (!w || SourceIsCopyProtected(docs_, doc)) return 0;
  // The three choices matter for images alone; a text document is copied whole, whatever they are.
  if (w->IsDisplayingPicture()) return ExtractImageText(doc, includeNotes, includeSecondary, includePrimary);
  return ExtractRichText(w->Text().TextBox(), doc);
}

// Each recognised page's text, one after the other.
int32_t DocumentExtraction::ExtractImageText(int16_t doc, bool includeNotes, bool includeSecondary,
                                             bool includePrimary) {
  // Notes by themselves are not extracted here: with only includeNotes set the result is 0 and no
  // document is made.
  if (!includePrimary && !includeSecondary) return 0;
  PageTextChoice choice;
  choice.copyLineBreaks = app::Settings.CopyLineBreaks;
  choice.includeNotes = includeNotes;
  choice.includeSecondary = includeSecondary;
  choice.includePrimary = includePrimary;
  // Each page's paragraphs come from its own reading text, which a
  // reading under way would hold.
  owners_.reading.StopReadingIfActive();
  owners_.marks.CacheHSN(doc, true);
  app::DocModel* m = ExtractedModel(docs_, doc);
  if (!m || !m->CurrentSection) return 0;
  int32_t total = 0;
  ATX45Lib::TextDocument* target = nullptr;
  auto make = Maker(doc);
  const int32_t pages = m->CurrentSection->Pages()->Count();
  for (int32_t i = 1; i <= pages; ++i) {
    const std::string text = PageText(docs_, n_, owners_.layer, pages_, doc, i, choice);
    // Skipped before the target is made, so the new document opens at the first page with text.
    // With page 1 empty and text on 2 and 3, page 2 opens it and page 3 is added at its end.
    if (text.empty()) continue;
    // Counts the bytes of the string, so a letter stored in more than one byte adds more than 1.
    total += static_cast<int32_t>(text.size());
    if (!target) {
      target = make();
      // Breaks instead of returning, because the window's own page still has to be restored below.
      if (!target) break;
    }
    target->SetSelect(false);
    // An empty selection at the very end makes the insertion an append; with the caret elsewhere
    // the pages would run into each other.
    target->SetSelStart(target->TextLength());
    target->SetSelText(text);
    target->SetUnDoAction(0);
  }
  n_.RestoreShownPage(doc);
  // Reached when no page had text or no document could be made; a total already added up is
  // dropped.
  if (!target) return 0;
  Finish(target);
  return total;
}

// A text document's whole text with its formatting; the source's
// selection is as it was after.
int32_t DocumentExtraction::ExtractRichText(ATX45Lib::TextDocument& box, int16_t doc) {
  const int32_t length = box.TextLength();
  if (length == 0) return 0;
  ATX45Lib::TextDocument* target = Maker(doc)();
  if (!target) return length;
  // The formatted text can only be fetched through the source's own selection, so start, length
  // and format type are kept here and put back below. A selection at 10 of length 5 becomes 0 to
  // the full length for the copy, then 10 and 5 again.
  const int32_t s0 = box.SelStart(), l0 = box.SelLength();
  const int16_t type = box.SelFType();
  // Has to be set before SelFText is read, since it decides the format in which that text comes.
  box.SetSelFType(ATX45Lib::kSelRtf);
  box.SetSelect(false);
  box.SetSelStart(0);
  box.SetSelLength(length);
  const std::string rtf = box.SelFText();
  target->SetSelect(false);
  target->SetSelStart(target->TextLength());
  // The target needs the same format type as the source, or the markup would not be taken as
  // formatting.
  target->SetSelFType(ATX45Lib::kSelRtf);
  target->SetSelFText(rtf);
  target->SetUnDoAction(0);
  target->SetPageMarginTop(1440);
  target->SetPageMarginBottom(1440);
  // The source is put back before Finish, which runs events and moves the focus to the new
  // document.
  box.SetSelect(false);
  box.SetSelStart(s0);
  box.SetSelLength(l0);
  box.SetSelFType(type);
  Finish(target);
  return length;
}

bool DocumentExtraction::ShortcutReportWanted(int16_t doc) {
  auto w = n_.Window(doc);
  // All conditions must hold together. The box has to be empty because the report is written into
  // this same box, and the window is tested before its text is touched.
  return app::DebugMessagesOn && (app::State.LastKeyShiftState & 1) != 0 && w && !w->IsDisplayingPicture() &&
         w->Text().TextBox().TextLength() == 0;
}

void DocumentExtraction::WriteShortcutReport(int16_t doc) {
  auto w = n_.Window(doc);
  zt::commandbar::Tavrix* bar = frame_.CommandBar();
  // Without a command bar there is nothing to report on, and the document is not marked changed.
  if (!w || !bar) return;
  Extraction::WriteShortcutReport(w->Text().TextBox(), *bar);
  documents_.MarkDirty(doc);
}

void DocumentExtraction::StartAutoSpell(int16_t doc) { owners_.spelling.autoSpellStartDocument(doc); }
void DocumentExtraction::SetStatusText(const std::string& text) { frame_.SetStatusText(text); }
void DocumentExtraction::ClearStatusText() { frame_.SetStatusText(""); }
void DocumentExtraction::ShowHelpTopic(const std::string& topic) { HelpModule::ShowHelpTopic(topic); }
app::Dialogs& DocumentExtraction::Dialogs() { return docs_.Dialogs(); }
PrefFileModule::PrefFiles& DocumentExtraction::Prefs() { return n_.Prefs(); }

void DocumentExtraction::LoadNoteOptionsFromUserPrefs(PrefFileModule::PendingWrites* pending) {
  // Fills the same defaults that ShowNoteOptions hands to its dialog.
  Extraction::LoadNoteOptionsFromUserPrefs(noteDefaults_, Prefs(), pending);
}

// ---- StickyOptionsPorts ---------------------------------------------------------------------

// The sticky note dialog lists the writing row's second copy.
std::vector<std::string> DocumentExtraction::WritingFonts() { return frame_.WritingFontNames(1); }

// Looks at the same second copy as WritingFonts, so the two answers describe one row.
bool DocumentExtraction::WritingSizesListed() { return !frame_.WritingFontSizes(1).empty(); }

void DocumentExtraction::SpeakButtonName(const std::string& text) { speech_.SpeakButtonName(text); }

void DocumentExtraction::DisplayWarning(const std::string& message, const std::string& valueName,
                                        const std::string& caption) {
  n_.DisplayWarning(message, valueName, caption);
}

void DocumentExtraction::OfferToWindows(const app::NoteOptionValues& v) {
  for (const int16_t doc : documents_.OpenDocs()) {
    auto w = n_.Window(doc);
    if (!w || !w->Data()) continue;
    // Each window has a guard of its own, so trouble in one does not keep the new options from the
    // next.
    zt::Guard("frmStickyOptions::SaveChanges()", [&] {
      app::DocumentNoteOptions& o = w->Data()->NoteOptions();
      o.StickyForeColorChanged(v.stickyForeColor, true);
      o.StickyBackColorChanged(v.stickyBackColor, true);
      o.StickyFontChanged(v.stickyFontName, true);
      o.StickyFontSizeChanged(v.stickyFontSize, true);
      o.StickyFontBoldChanged(v.stickyFontBold, true);
      o.StickyFontItalicChanged(v.stickyFontItalic, true);
      o.StickyReadingOrderChanged(v.stickyReadingOrder, true);
      o.TextForeColorChanged(v.textForeColor, true);
      o.TextFontChanged(v.textFontName, true);
      o.TextFontSizeChanged(v.textFontSize, true);
      o.TextFontBoldChanged(v.textFontBold, true);
      o.TextFontItalicChanged(v.textFontItalic, true);
      o.TextReadingOrderChanged(v.textReadingOrder, true);
      // Called once after all the values are in, so the open notes change to the complete new look
      // in one step.
      w->Notes().UpdateStickyOrTextNoteFontAndColor();
    });
  }
}

uint32_t DocumentExtraction::Rgb(int16_t n) { return n_.Rgb(n); }
int16_t DocumentExtraction::RulerUnits() { return app::Settings.RulerUnits; }

// ---- printing -------------------------------------------------------------------------------

void DocumentExtraction::PrintedNotesList(int16_t doc, int32_t fromPage, int32_t toPage,
                                          ATX45Lib::TextDocument& list) {
  zt::Guard("PrintAllNotes", [&] {
    fileModule::FlushFootnote(docs_, doc);
    WindowSource source(docs_, doc, n_, owners_.layer, pages_, notes_);
    // With the target given beforehand the extraction writes straight into the caller's list, so
    // an empty maker is enough and no window is opened.
    ATX45Lib::TextDocument* target = &list;
    ExtractNotesTextbox(source, codec_, target, {}, fromPage, toPage, NoteKinds{});
  });
}

void DocumentExtraction::PrintedHighlightsList(int16_t doc, int32_t fromPage, int32_t toPage,
                                               ATX45Lib::TextDocument& list) {
  zt::Guard("PrintHighlights", [&] {
    auto w = n_.Window(doc);
    if (!w) return;
    // As in ExtractHighlights, this has to precede the first read of a stored page.
    owners_.marks.CacheHSN(doc, false);
    OutlineNumbering numbering(OptionsFromSettings(app::Settings), [this](int16_t c) { return n_.Rgb(c); });
    WindowSource source(docs_, doc, n_, owners_.layer, pages_, notes_);
    ATX45Lib::TextDocument* target = &list;
    // The print dialog's Cancel stops it as the Extract dialog's does.
    extracting_ = true;
    // The page range applies to images only; the text branch takes no range and lists the
    // highlights of the whole document.
    if (w->IsDisplayingPicture()) {
      ExtractImageHighlightsTextbox(source, numbering, target, {}, fromPage, toPage, true,
                                    app::Settings.TextHighlightMode, {&extracting_});
      n_.RestoreShownPage(doc);
    } else {
      StoredTextPages pages(docs_, doc);
      ExtractTextHighlightsTextbox(w->Text().TextBox(), source, numbering, target, {}, true,
                                   app::Settings.TextHighlightMode, {&extracting_},
                                   pages.Walked() ? &pages : nullptr);
    }
    extracting_ = false;
    // The documents' text font over the whole list; the indents and the
    // highlight colours stay.
    list.SetSelect(false);
    // Font settings act on the selection, so the whole list is selected first and the selection
    // dropped again at the end.
    list.SetSelStart(0);
    list.SetSelLength(list.TextLength());
    list.SetFontName(app::Settings.FontName);
    list.SetFontSize(app::Settings.FontSize);
    // The box takes -1 for on and 0 for off, so the setting is translated and not passed as it is.
    list.SetFontBold(app::Settings.FontBold ? -1 : 0);
    list.SetFontItalic(app::Settings.FontItalic ? -1 : 0);
    list.SetSelect(false);
  });
  // Repeated outside the guard: a failure inside skips the reset there, and ExtractionRunning
  // would go on reporting a run.
  extracting_ = false;
}

std::vector<Printing::PrintedHighlight> DocumentExtraction::PrintedHighlights(int16_t doc, int32_t fromPage,
                                                                              int32_t toPage) {
  std::vector<Printing::PrintedHighlight> out;
  zt::Guard("PrintHighlights", [&] {
    auto w = n_.Window(doc);
    if (!w || !w->Data()) return;
    if (!w->IsDisplayingPicture()) {
      // A text document's runs of highlight colour, page by page, whatever
      // the range.
      ATX45Lib::TextDocument& box = w->Text().TextBox();
      auto rgb = [this](int16_t c) { return n_.Rgb(c); };
      const Highlight::HighlightColours colours(rgb);
      StoredTextPages pages(docs_, doc);
      // The walk below changes what the box holds, so the selection and the shown page are noted
      // before it starts.
      const int32_t selStart = box.SelStart(), selLength = box.SelLength();
      const int32_t shown = pages.Shown();
      // A text file is read in one pass as page 1, without any page being shown.
      const int32_t last = pages.Walked() ? pages.Count() : 1;
      for (int32_t page = 1; page <= last; ++page) {
        if (pages.Walked()) pages.Show(page);
        // Made anew for each page, because the box has other content after Show.
        Highlight::TextPositions positions(box, colours);
        // Runs are counted from 0 in characters, not bytes, so the text is decoded before it is
        // cut. In "été là" a run at 4 of length 2 is "là", although accented letters may take
        // several bytes each.
        const std::u32string text = zt::text::Decode(box.Text());
        for (const auto& run : positions.HighlightRunsInText(app::Settings.TextHighlightMode != 0)) {
          // substr throws when the start lies past the end, so the start is held to the text's
          // size: 12 in a text of 10 becomes 10 and gives an empty string. A length that reaches
          // too far is cut by substr itself.
          const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(run.start), text.size());
          out.push_back({page, zt::text::Encode(text.substr(from, static_cast<std::size_t>(run.length))),
                         Highlight::ColourNumberOf(run.rgb, rgb)});
        }
      }
      // The page comes back before the selection, which is a position in that page's text.
      if (pages.Walked()) pages.Show(shown);
      box.SetSelect(false);
      box.SetSelStart(selStart);
      box.SetSelLength(selLength);
      return;
    }
    WindowSource source(docs_, doc, n_, owners_.layer, pages_, notes_);
    const std::vector<int32_t> pages = source.PageNumbers();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      // The range is compared with page numbers, while PageHighlights wants the place in the
      // section. With pages numbered 5, 6 and 7 and a range of 6 to 6, only i = 1 passes, index 2
      // is read and the entries carry page 6.
      if (pages[i] < fromPage || pages[i] > toPage) continue;
      for (const PageHighlight& h : source.PageHighlights(static_cast<int32_t>(i) + 1))
        out.push_back({pages[i], h.text, h.colourNumber});
    }
    // Once after the loop is enough, however many pages were read.
    n_.RestoreShownPage(doc);
  });
  return out;
}

}  // namespace Extraction
