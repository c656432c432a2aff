// Zandrel Tessaly - GPL-3.0-or-later
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/common/tagproplist.h"
#include "app/core/startup.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/documents/wordlayer/wordlayerports.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/ocrglue/correctionlist.h"
#include "app/ocrglue/filequeueglue.h"
#include "app/ocrglue/ocrengines.h"
#include "app/ocrglue/ocrglue.h"
#include "app/ocrglue/ocrqueueglue.h"
#include "app/ocrglue/twopage.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/selection.h"
#include "app/scanocr/filequeue.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/scanocr/scanocrports.h"
#include "app/scanocr/scanoptimize.h"
#include "app/underlying/markup.h"
#include "app/underlying/underlyingface.h"
#include "app/zones/zonesface.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/ocr/glyphor.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace ocrglue {
namespace {

// Ties page recognition to the open documents and their windows. ProgramOcr owns one Impl, which
// holds the page pool, the page and file queues, the word layer and the hosts that answer their
// questions from the document table, the window data and the settings. A window keeps its
// recognised page as a number into the pool (NumOcrPage), and the layer and the window-side calls
// look the page up by it. The recognition control is made on the first call that needs it, and the
// destructor shuts it down before the objects around it go.
frmChildDoc* Win(app::Documents& docs, int16_t doc) {
  return doc > 0 ? docwindow::Window(docs, doc) : nullptr;
}
app::DocModel* Model(app::Documents& docs, int16_t doc) { return doc > 0 ? docs.Doc(doc) : nullptr; }

// Null stands for a tag that is not positive, a tag without a document and a document without a
// current page alike, so callers test one pointer.
std::shared_ptr<zt::docstore::Page> ShownPage(app::Documents& docs, int16_t doc) {
  app::DocModel* m = Model(docs, doc);
  return m ? m->CurrentPage() : nullptr;
}

// The boxes of a page's recognised words and lines, as the highlights
// lay their shapes over them.
Highlight::PageBoxes BoxesOf(const Reading::ReadingPage& page) {
  // Words and lines keep the page's own order, so an index into page.lines also serves
  // boxes.lines, and a word's line value is carried over unchanged.
  Highlight::PageBoxes boxes;
  boxes.words.reserve(page.words.size());
  std::ranges::transform(page.words, std::back_inserter(boxes.words),
                         [](const Reading::PageWord& w) {
                           return Highlight::WordBox{{w.left, w.top, w.right, w.bottom}, w.line};
                         });
  std::ranges::transform(page.lines, std::back_inserter(boxes.lines),
                         [](const Reading::PageLine& l) {
                           return Highlight::Box{l.left, l.top, l.right, l.bottom};
                         });
  return boxes;
}

bool IsPdfName(const std::string& path) {
  constexpr std::string_view kPdf = ".pdf";
  // The name must be longer than the extension, which also keeps the subtraction from going below
  // zero: "a.PDF" has 5 characters, so its last 4 are compared and match, while ".pdf" alone is
  // refused.
  return path.size() > kPdf.size() &&
         zt::text::EqualsNoCase(std::string_view(path).substr(path.size() - kPdf.size()), kPdf);
}

int16_t WindowOcrPage(app::Documents& docs, int16_t doc) {
  frmChildDoc* w = Win(docs, doc);
  // The answer 0 covers no document, no window and a window without its data core. OcrWordAt hands
  // it straight to PoolPage and tests the page it gets back.
  return w && w->Data() ? w->Data()->Fields.NumOcrPage : 0;
}

// The pool's host.  It asks the queue for its head and installs the
// queue's handlers on the control it makes; both come after it and are
// used only once the whole recognition is made.
class PoolPorts final : public OCR::ScanOcrPorts {
 public:
  // Stores references and calls nothing on them: the queue and the pool do not exist yet when Impl
  // runs this constructor, so no call on either may be added here.
  PoolPorts(app::Documents& documents, OCR::PageQueue& queue, const OCR::OcrPagePool& pool,
            const docwindow::DocWindowPorts& windows, const TwoPageScan& twoPage)
      : docs_(documents), queue_(queue), pool_(pool), windows_(windows), twoPage_(twoPage) {}
  // Makes the control on the first call and hands out the same one afterwards. Any path that comes
  // through here may therefore pay for loading the engine; code that can do without the control
  // tests the control member instead, as ProgramOcr::ChangeScanLanguage does.
  zt::ocr::Glyphor& OcrControl() override {
    auto& c = control;
    if (!c) {
      c = std::make_unique<zt::ocr::Glyphor>();
      // The control now refers to an object inside the page queue, which Impl destroys before this
      // host. That is why ~ProgramOcr shuts the control down first.
      c->SetEventSink(&queue_.Events());
      // The stored engine, scanning language and illegible character,
      // before the first page.
      PrefFileModule::PrefFiles& prefs = docs_.Prefs();
      // The scanning language is set here only when SelectOCREngine answers false. The last
      // argument false means the engine code, which was just read from the settings, is not saved
      // again.
      if (!SelectOCREngine(*c, prefs, app::Settings.OCREngineCode, false))
        ChangeScanLanguage(*c, prefs, app::ScanLanguageName);
      c->SetIllegibleCharacter(app::Settings.IllegibleCharacter);
    }
    return *c;
  }
  int16_t ActiveDocTag() override { return docs_.ActiveDocTag(); }
  int16_t NumOcrPage(int16_t doc) override { return WindowOcrPage(docs_, doc); }
  // Without a window or its data core nothing is stored and nothing is invalidated.
  void SetNumOcrPage(int16_t doc, int16_t poolPage) override {
    frmChildDoc* w = Win(docs_, doc);
    if (!w || !w->Data()) return;
    // The number must be stored before the invalidation, or a layer built again at once would
    // still describe the old pool page.
    w->Data()->Fields.NumOcrPage = poolPage;
    // The layer and the reading string describe the page the window held.
    InvalidateShownPage(windows_);
  }
  std::shared_ptr<zt::docstore::Page> CurrentPage(int16_t doc) override { return ShownPage(docs_, doc); }
  void SetOCRPageDirty(int16_t doc, bool dirty) override {
    if (app::DocModel* m = Model(docs_, doc)) m->bOCRPageDirty = dirty;
  }
  bool Displaying150DPIColor(int16_t doc) override {
    frmChildDoc* w = Win(docs_, doc);
    return w && w->Page().Displaying150DPIColor();
  }
  bool AnyVisibleDocumentWindow() override {
    // Document tags start at 1; Win answers null for 0 and below, and a tag without a window is
    // passed over.
    for (int16_t t = 1; t <= docs_.UpperBound(); ++t) {
      frmChildDoc* w = Win(docs_, t);
      if (w && w->Visible()) return true;
    }
    return false;
  }
  int16_t QueueHeadDoc() override { return queue_.QueueHeadDoc(); }
  // The words of a freshly recognised page, corrected by the list of the
  // scanning language before the page is stored.
  void AutoCorrect(int16_t poolPage) override {
    if (!corrections) return;
    if (auto page = pool_.PoolPage(poolPage)) {
      // The layer and the reading string are made again only if at least one word was replaced; a
      // page the list leaves alone costs no rebuild.
      if (corrections->AutoCorrect(*page) > 0) InvalidateShownPage(windows_);
    }
  }
  // Not owned. ProgramOcr's constructor sets it once Impl is made; while it is null, recognised
  // words stay as they were read.
  CorrectionList* corrections = nullptr;
  // The recognition control, made on first use: loading the engine costs
  // time that a program without picture documents never needs to spend.
  std::unique_ptr<zt::ocr::Glyphor> control;
  int16_t OCREngineCode() override { return app::Settings.OCREngineCode; }
  // Read from the two-page scanning at each call, so switching the mode takes effect without
  // telling the pool.
  bool TwoPageMode() override { return twoPage_.state.mode; }
  bool DeskewOn() override { return app::Settings.Deskew; }
  bool DespeckleOn() override { return app::Settings.Despeckle; }
  bool WhiteOnBlackOn() override { return app::Settings.WhiteOnBlack; }
  std::string GetPropValueFromObjTag(const std::shared_ptr<zt::docstore::Page>& page,
                                     const std::string& name) override {
    // A missing page reads as an empty value, and the setter below drops a value meant for one, so
    // neither dereferences null.
    return page ? fileModule::GetPropValueFromObjTag(*page, name) : std::string();
  }
  void SetPropValueInObjTag(const std::shared_ptr<zt::docstore::Page>& page, const std::string& name,
                            const std::string& value) override {
    if (page) fileModule::SetPropValueInObjTag(*page, name, value);
  }

 private:
  app::Documents& docs_;
  OCR::PageQueue& queue_;
  const OCR::OcrPagePool& pool_;
  const docwindow::DocWindowPorts& windows_;
  const TwoPageScan& twoPage_;
};

// The table of a window without a data core: no notes.
class NoNotes final : public OCR::NoteTable {
 public:
  // With both counts at 0, a loop over the notes does nothing, and the setters discard what they
  // are given. The table holds no state, so one instance can stand in for any number of windows.
  int32_t Count() override { return 0; }
  int32_t Position(int32_t) override { return 0; }
  void SetPosition(int32_t, int32_t) override {}
  int32_t Ident(int32_t) override { return 0; }
  int16_t Type(int32_t) override { return 0; }
  std::string Text(int32_t) override { return {}; }
  int32_t Top(int32_t) override { return 0; }
  int32_t Left(int32_t) override { return 0; }
  int32_t Height(int32_t) override { return 0; }
  int32_t Width(int32_t) override { return 0; }
  std::shared_ptr<OCR::NoteAnnotation> Annotation(int32_t) override { return nullptr; }
  void SetAnnotationText(int32_t, const std::string&) override {}
  int32_t IndexFromIdent(int32_t) override { return 0; }
  void Sort() override {}
  int32_t TempCount() override { return 0; }
  int32_t TempPosition(int32_t) override { return 0; }
  int32_t TempIdent(int32_t) override { return 0; }
  int16_t TempType(int32_t) override { return 0; }
  std::string TempText(int32_t) override { return {}; }
  void SortTemp() override {}
  std::string StickyReadingOrder() override { return {}; }
  std::string TextReadingOrder() override { return {}; }
};

// Answers the word layer's questions about a document from three places: its window, its document
// model and the pool. The pool is made after the layer, so the constructor keeps just the
// reference.
class LayerPorts final : public OCR::WordLayerPorts {
 public:
  LayerPorts(pageview::PageViewSite& site, const OCR::OcrPagePool& pool, const GluePorts& glue)
      : site_(site), pool_(pool), glue_(glue) {}
  int16_t ActiveDocTag() override { return glue_.documents.ActiveDocTag(); }
  int16_t NumOcrPage(int16_t doc) override { return WindowOcrPage(glue_.documents, doc); }
  std::shared_ptr<zt::ocr::OcrPage> PoolPage(int16_t n) override { return pool_.PoolPage(n); }
  std::shared_ptr<zt::docstore::Page> CurrentPage(int16_t doc) override {
    return ShownPage(glue_.documents, doc);
  }
  bool Displaying150DPIColor(int16_t doc) override {
    frmChildDoc* w = Win(glue_.documents, doc);
    return w && w->Page().Displaying150DPIColor();
  }
  // Marks the document itself as changed. SetOCRPageDirty below raises a separate flag for the
  // recognised page, and neither call sets the other's.
  void MarkDirty(int16_t doc) override {
    if (app::DocModel* m = Model(glue_.documents, doc)) m->MarkDirty();
  }
  void SetOCRPageDirty(int16_t doc) override {
    if (app::DocModel* m = Model(glue_.documents, doc)) m->bOCRPageDirty = true;
  }
  void SetContainsModifiedOCRInfo(int16_t doc) override {
    if (auto page = ShownPage(glue_.documents, doc)) page->SetContainsModifiedOCRInfo(true);
  }
  void InvalidatePageCaches() override {
    // Drops the reading string and leaves the word layer alone, as the request comes from the
    // layer's own host. WindowOcr's method of the same name goes through InvalidateShownPage,
    // which covers both.
    glue_.windows.ReadingAloud().ResetReadingString(true);
  }
  int32_t GetPictureOriginalDPI(int16_t doc) override {
    pageview::PageWindow* w = site_.WindowOf(doc);
    // 0 means the document has no page window, so a caller must test it before dividing by it or
    // scaling with it.
    return w ? Imaging::GetPictureOriginalDPI(w->Image()) : 0;
  }
  // The window's own notes, which the layer places in the page's reading
  // order.
  OCR::NoteTable& Notes(int16_t doc) override {
    frmChildDoc* w = Win(glue_.documents, doc);
    OCR::NoteTable* notes = w ? w->LayerNotes() : nullptr;
    // The layer gets a reference and never has to test for null: a missing window and a window
    // without notes both end at the empty table.
    return notes ? *notes : none_;
  }
  OCR::ClosestWord FindClosestOCRWord(int16_t doc, const std::shared_ptr<zt::ocr::OcrPage>& page,
                                      int32_t x, int32_t y) override {
    return Selection::FindClosestOCRWord(site_.WindowOf(doc), page, x, y);
  }
  OCR::ClosestWord FindClosestOCRLineWord(int16_t doc, const std::shared_ptr<zt::ocr::OcrPage>& page,
                                          int32_t x, int32_t y) override {
    return Selection::FindClosestOCRLineWord(site_.WindowOf(doc), page, x, y);
  }
  int16_t FirstMinorRegion(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) override {
    zones::ZonesFace* z = glue_.zones;
    return z ? z->FirstMinorRegion(doc, page) : 0;
  }
  std::string AddOCRSpaces(const std::string& text) override { return AddOcrSpaces(text); }

 private:
  pageview::PageViewSite& site_;
  const OCR::OcrPagePool& pool_;
  const GluePorts glue_;
  NoNotes none_;
};

// The windows' way into recognition. Most calls pass straight to the pool, the queue, the layer or
// an editor, so a window needs to know none of them; it owns nothing but a copy of the neighbours'
// references and pointers.
class WindowOcr final : public docwindow::WindowOcrPorts {
 public:
  WindowOcr(const OCR::FileQueue& files, OCR::OcrPagePool& pool, OCR::PageQueue& queue,
            OCR::WordLayer& layer, const GluePorts& glue)
      : files_(files), pool_(pool), queue_(queue), layer_(layer), glue_(glue) {}
  bool ScanOptimizationRunning() override { return optimization && optimization->Running(); }
  bool OpenedByScanOptimization(int16_t doc) override { return optimization && optimization->OpenedByRun(doc); }
  // Set in the body of Impl's constructor. While it is null, no run counts as running and no
  // document as opened by one.
  captureModule::ScanOptimizationRun* optimization = nullptr;
  // These refer to the other members of Impl, which declares its WindowOcr last, so they are made
  // before it and destroyed after it.
  const OCR::FileQueue& files_;
  OCR::OcrPagePool& pool_;
  OCR::PageQueue& queue_;
  OCR::WordLayer& layer_;
  void InvalidatePageCaches() override { InvalidateShownPage(glue_.windows); }
  bool PageBeingRecognised(int16_t doc) override {
    // The namespace must be written out: inside the class the plain name finds this one-argument
    // member and hides the free function. SelectionOnScreen below needs it for the same reason.
    return ocrglue::PageBeingRecognised(doc, queue_, files_);
  }
  int32_t QueuedFilePageCount(int16_t doc) override { return files_.GetQueuedFilePageCount(doc); }
  void ReadAheadOfOpen(const std::string& path) override {
    // The file queue's first page of a PDF is drawn at 300 dpi, which
    // takes as long as making its window: it is drawn meanwhile, and the
    // queue's first LoadImage takes it.
    if (!IsPdfName(path)) return;
    // OcrControl makes the control if this is its first use, so opening a PDF can be what loads
    // the engine, and the engine and language are chosen before the page is drawn.
    zt::Guard("ReadAheadOfOpen", [&] { pool_.Ports().OcrControl().DecodePageAhead(path, 1); });
  }
  int16_t NumOcrPage(int16_t doc) override { return WindowOcrPage(glue_.documents, doc); }
  bool OcrWordAt(int16_t doc, int32_t x, int32_t y) override {
    const auto page = pool_.PoolPage(WindowOcrPage(glue_.documents, doc));
    if (!page) return false;
    const int32_t n = layer_.VirGetNumWords(doc, page);
    // Words are numbered from 1 to n inclusive.
    for (int32_t i = 1; i <= n; ++i) {
      const ::VirWord w = layer_.VirGetWordN(doc, page, i);
      // All four edges belong to the word: with Left 10 and Right 60, x = 60 hits and x = 61
      // misses. The test on Right passes over words without a box, as an all-zero box would
      // otherwise be hit by the point 0, 0.
      if (w.Right > 0 && x >= w.Left && x <= w.Right && y >= w.Top && y <= w.Bottom) return true;
    }
    return false;
  }
  void SaveCurrentOCRPage(int16_t doc) override { pool_.SaveCurrentOCRPage(doc); }
  void ReleaseOCRPage(int16_t doc) override { pool_.ReleaseOCRPage(doc); }
  std::shared_ptr<zt::ocr::OcrPage> PoolPage(int16_t n) override { return pool_.PoolPage(n); }
  void LoadDocumentOCRPage(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) override {
    pool_.LoadDocumentOCRPage(doc, page);
  }
  std::optional<Highlight::PageBoxes> RecognisedBoxes(int16_t doc) override {
    frmChildDoc* w = Win(glue_.documents, doc);
    if (!w) return std::nullopt;
    const Reading::ReadingPage page = ReadingPageOf(*w, layer_);
    // No value means that the page is not recognised; a recognised page without words gives a
    // value with empty lists. Callers can tell the two apart.
    return page.recognised ? std::optional(BoxesOf(page)) : std::nullopt;
  }
  bool SelectionOnScreen(int16_t doc, int32_t& x, int32_t& y) override {
    frmChildDoc* w = Win(glue_.documents, doc);
    return w && ocrglue::SelectionOnScreen(*w, x, y);
  }
  OCR::TextDimensions GetTextDimensions(int16_t doc) override { return pool_.GetTextDimensions(doc); }
  bool ReadRotatedPage(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page, int32_t rotation,
                       const std::string& colourFile) override {
    return queue_.ReadRotatedPage(doc, page, rotation, colourFile);
  }
  OCR::WordLayer& Layer() override { return layer_; }
  void ClearPageZones(int16_t doc) override {
    if (Zones()) Zones()->ClearPageZones(doc);
  }
  // Goes to the page queue's host, which was given the glue's neighbours when it was made; this
  // class does not touch the kept edits itself.
  void CacheOCREdits(int16_t doc) override { queue_.Ports().CacheOCREdits(doc); }
  bool ReadPageForReRecognize(int16_t doc) override {
    const auto page = ShownPage(glue_.documents, doc);
    // A document without a current page ends here, so the queue is never asked to read a null
    // page.
    if (!page) return false;
    return queue_.ReadPageForReRecognize(doc, page);
  }

  // The editors, when the program has them.
  int16_t ZoneEditorDocTag() override { return Zones() ? Zones()->ZoneEditorDocTag() : 0; }
  int16_t HFEditorDocTag() override { return Zones() ? Zones()->HFEditorDocTag() : 0; }
  bool ZoneSelected() override { return Zones() && Zones()->ZoneSelected(); }
  bool ZonesChangedOnPage(int16_t doc) override { return Zones() && Zones()->ZonesChangedOnPage(doc); }
  bool HFSelected() override { return Zones() && Zones()->HFSelected(); }
  void ZoneEditorQuit() override {
    if (Zones()) Zones()->ZoneEditorQuit();
  }
  void HFEditorQuit() override {
    if (Zones()) Zones()->HFEditorQuit();
  }
  void ZoneAdjustFinish() override {
    if (Zones()) Zones()->ZoneAdjustFinish();
  }
  void HFAdjustFinish() override {
    if (Zones()) Zones()->HFAdjustFinish();
  }
  void ZoneMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) override {
    if (Zones()) Zones()->ZoneMouseUp(button, shift, x, y);
  }
  void HFMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) override {
    if (Zones()) Zones()->HFMouseUp(button, shift, x, y);
  }
  bool ZoneKeyCapHandler(int16_t key, int16_t shift) override {
    return Zones() && Zones()->ZoneKeyCapHandler(key, shift);
  }
  bool HFKeyCapHandler(int16_t key, int16_t shift) override {
    return Zones() && Zones()->HFKeyCapHandler(key, shift);
  }

  // The underlying-text editor, when the program has it.
  bool EditUnderlyingTextActive() override { return Underlying() && Underlying()->EditOCRModeOn(); }
  int16_t EditUnderlyingTextDocTag() override { return Underlying() ? Underlying()->EditOCRModeDoc() : 0; }
  void EditOCRClickedInImage(int32_t word) override {
    if (Underlying()) Underlying()->EditOCRClickedInImage(word);
  }
  void ExitEditOCRMode() override {
    if (Underlying()) Underlying()->ExitEditOCRMode();
  }
  bool ResizeEditOCRDocument(int32_t x, int32_t y) override {
    return Underlying() && Underlying()->ResizeEditOCRDocument(x, y);
  }
  void ShowEditOCRTools(bool on) override {
    if (Underlying()) Underlying()->ShowEditOCRTools(on);
  }
  void EditOCRTextBoxMouseUp() override {
    if (Underlying()) Underlying()->EditOCRTextBoxMouseUp();
  }
  void EditOCRFieldChanged() override {
    if (Underlying()) Underlying()->EditOCRFieldChanged();
  }
  bool EditOCRKeyPressed(int16_t key, int16_t shift) override {
    return Underlying() && Underlying()->EditOCRKeyPressed(key, shift);
  }
  std::string EditOCRSelectedWord() override { return Underlying() ? Underlying()->EditOCRSelectedWord() : ""; }

  // The page's header and footer boxes, when the program has the editors.
  void LoadHeaderFooters(int16_t doc) override {
    if (Zones()) Zones()->LoadHeaderFooters(doc);
  }
  bool RectInHeaderFooter(int16_t doc, int32_t left, int32_t top, int32_t right,
                          int32_t bottom) override {
    return Zones() && Zones()->RectInHeaderFooter(doc, left, top, right, bottom);
  }

 private:
  // A copy of the struct, but its members are references and pointers, so it shares the neighbours
  // and depends on their outliving it.
  const GluePorts glue_;
  zones::ZonesFace* Zones() const { return glue_.zones; }
  underlying::UnderlyingFace* Underlying() const { return glue_.underlying; }
};

}  // namespace

// The two-page scanning, the hosts of the word layer, the pool and the
// queues, and the objects over them, made in that order: the two-page
// scanning first, which the pool's and the page queue's hosts read, then
// the layer, which the pool resets, then the pool, which all the others
// work on; the layer's host reads the pool only once both are made.  The
// page queue's host starts the file queue's next page, the two-page
// scanning splits scans of the page queue, and the pool's host asks the
// page queue for its head: those are bound before they are made and used
// only once all are.
struct ProgramOcr::Impl {
  // Members are made in the order of their declaration below, not in the order of this list. The
  // four set here need constructor arguments; the others take theirs from the initialisers beside
  // them.
  Impl(const GluePorts& neighbours, pageview::PageViewSite& site,
       captureModule::ScanOptimizationRun* optimization)
      : glue(neighbours),
        layerHost(site, pool, glue),
        queueHost(MakeQueuePorts(files, site, pool, twoPage, glue, optimization)),
        fileHost(MakeFileQueuePorts(glue.documents, pool, *queueHost, glue.windows)) {
    // Passed in the body because windowOcr's own initialiser has no access to the constructor's
    // argument.
    windowOcr.optimization = optimization;
  }
  // Declared first, since the two-page scanning and the hosts after it take their neighbours from
  // it while they are being made.
  const GluePorts glue;
  TwoPageScan twoPage{glue.documents, queue};
  LayerPorts layerHost;
  OCR::WordLayer layer{layerHost};
  PoolPorts poolHost{glue.documents, queue, pool, glue.windows, twoPage};
  // Destruction runs upwards from the last member: the windows' host, the queues and their hosts
  // go before the pool, and the pool before its host and the layer it was given. Moving a member
  // changes both orders.
  OCR::OcrPagePool pool{poolHost, layer};
  std::unique_ptr<OCR::QueuePorts> queueHost;
  std::unique_ptr<OCR::FileQueuePorts> fileHost;
  OCR::FileQueue files{*fileHost};
  OCR::PageQueue queue{*queueHost, pool};
  WindowOcr windowOcr{files, pool, queue, layer, glue};
};

std::string AddOcrSpaces(const std::string& text) {
  // Empty text becomes one no-break space, so the result is never empty.
  if (text.empty()) return std::string(EditOCR::kNbsp);
  // What sorts at or before the space: the space, the controls and DEL.
  std::string out;
  out.reserve(text.size());
  // The character must be unsigned: where char is signed, bytes from 0x80 up would be negative,
  // pass the test against 0x20 and be replaced, which would destroy multi-byte letters.
  for (const unsigned char c : text) {
    // Replacement goes character by character and runs are not merged: "a", tab, space, "b" gives
    // a, two no-break spaces, b.
    if (c <= 0x20 || c == 0x7F) {
      out += EditOCR::kNbsp;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

ProgramOcr::ProgramOcr(app::Documents& documents, const docwindow::DocWindowPorts& windows,
                       pageview::PageViewSite& site, CorrectionList* corrections,
                       captureModule::ScanOptimizationRun* optimization, zones::ZonesFace* zones,
                       underlying::UnderlyingFace* underlying, app::SpeechPorts* speech,
                       underlying::RecognitionEdits* edits)
    : site_(site) {
  // The struct is filled by position, in the order of its fields: edits come before speech there,
  // while this constructor takes them the other way round.
  d_ = std::make_unique<Impl>(GluePorts{documents, windows, zones, underlying, edits, speech}, site,
                              optimization);
  d_->poolHost.corrections = corrections;
  // Comes after Impl is complete, because the layer's host may then reach the pool and the
  // windows.
  d_->layer.VirAllocate();
}

bool ProgramOcr::ReadCurrentPage(int16_t tag, bool firstDisplay, const std::string& colourFile) {
  const auto page = ShownPage(d_->glue.documents, tag);
  // A colour page added ahead of its turn and shown first keeps its colours.
  std::string colour = colourFile;
  // A colour file from the caller wins. The file queue is asked only when there is none, so a
  // colour it holds for the page is not taken from it needlessly.
  if (colour.empty()) colour = d_->files.TakeColourAddedAhead(page);
  return d_->queue.ReadCurrentPage(tag, page, firstDisplay, colour);
}
bool ProgramOcr::ReadAddedPage(int16_t tag, const std::shared_ptr<zt::docstore::Page>& page,
                               const std::string& colourFile) {
  return d_->queue.ReadAddedPage(tag, page, colourFile);
}
bool ProgramOcr::IsDocInFileQueue(int16_t tag) { return d_->files.IsDocInFileQueue(tag); }
app::DocRecognition::QueuedPage ProgramOcr::AskQueuedPage(int16_t tag, int32_t page) {
  return zt::GuardValue("AskQueuedPage", QueuedPage::kNone, [&] {
    app::DocModel* doc = d_->glue.documents.Doc(tag);
    if (!doc || !doc->CurrentSection) return QueuedPage::kNone;
    // Page numbers count within the current section. With 3 pages in, a wish for page 3 is no
    // queued page, while page 5 is the second one still to come, so 2 is what ShowWhenAdded
    // receives.
    const int32_t in = doc->CurrentSection->Pages()->Count();
    if (page <= in || !d_->files.IsDocInFileQueue(tag)) return QueuedPage::kNone;
    // Answers that the page can be brought in without doing so; BringInQueuedPages does that work.
    // Only when adding ahead is not possible is the page asked for in its turn.
    if (d_->files.CanAddPagesAhead(tag)) return QueuedPage::kBroughtIn;
    return d_->files.ShowWhenAdded(tag, page - in, doc->CurrentPage()) ? QueuedPage::kInItsTurn
                                                                       : QueuedPage::kNone;
  });
}

bool ProgramOcr::BringInQueuedPages(int16_t tag, int32_t throughPage) {
  return zt::GuardValue("BringInQueuedPages", false, [&] {
    app::DocModel* doc = d_->glue.documents.Doc(tag);
    if (!doc || !doc->CurrentSection) return false;
    const auto pages = doc->CurrentSection->Pages();
    if (throughPage <= pages->Count()) return false;
    // Asks for the missing pages alone: with 3 in and page 7 wanted, that is 4.
    d_->files.AddPagesAhead(tag, throughPage - pages->Count());
    // Counted again, as fewer pages may have come than were asked for. If 2 of the 4 came, 5 are
    // in and the wanted page is now the second still to come.
    const int32_t in = pages->Count();
    // True means that the page is still awaited and will be shown when added. False also covers
    // success, when the pages through the wanted one are already in, so it must not be read as a
    // failure.
    return throughPage > in && d_->files.ShowWhenAdded(tag, throughPage - in, doc->CurrentPage());
  });
}

void ProgramOcr::ChangeScanLanguage(const std::string& name) {
  PrefFileModule::PrefFiles& prefs = d_->glue.documents.Prefs();
  // Without a control the name is just recorded, so choosing a language does not load the engine.
  // OcrControl reads the language when it makes the control.
  if (auto& c = d_->poolHost.control) {
    ocrglue::ChangeScanLanguage(*c, prefs, name);
  } else {
    ocrglue::RecordScanLanguage(prefs, name);
  }
}
// Without the namespace this would call itself without end.
void ProgramOcr::RearmScanLanguageWarning() { ocrglue::RearmScanLanguageWarning(); }
void ProgramOcr::SetIllegibleCharacter(const std::string& text) {
  // Reaches an existing control only and stores nothing. A control made later takes the character
  // from app::Settings, so the caller must have put it there.
  if (auto& c = d_->poolHost.control) c->SetIllegibleCharacter(text);
}
// Looks at the page being recognised and the page queue; files still waiting in the file queue do
// not count.
bool ProgramOcr::ImageQueueBusy() { return d_->pool.bDoingOCR || d_->queue.NumQueueItems() > 0; }
bool ProgramOcr::QueueOpenedFile(int16_t tag, const std::string& path, bool deleteWhenDone) {
  d_->files.QueueOpenedFile(tag, path, deleteWhenDone);
  return true;
}
void ProgramOcr::WarnScanLanguageMismatch() {
  ocrglue::WarnScanLanguageMismatch(d_->glue.documents.Dialogs());
}
bool ProgramOcr::EditorPageChanging(int16_t tag, int32_t toPage) {
  // The zone editor is asked first because it can refuse the change. The underlying-text editor is
  // told only once the change goes ahead, so a refusal leaves it untouched.
  if (zones::ZonesFace* z = d_->glue.zones; z && !z->PageChanging(tag, toPage)) return false;
  if (underlying::UnderlyingFace* u = d_->glue.underlying) u->PageChanging(tag);
  return true;
}
void ProgramOcr::EditorPageChanged(int16_t tag) {
  if (zones::ZonesFace* z = d_->glue.zones) z->PageChanged(tag);
  if (underlying::UnderlyingFace* u = d_->glue.underlying) u->PageChanged(tag);
}
bool ProgramOcr::EditingUnderlyingText(int16_t tag) {
  underlying::UnderlyingFace* u = d_->glue.underlying;
  return u && u->EditOCRModeOn() && u->EditOCRModeDoc() == tag;
}
void ProgramOcr::LoadOCREngineCode() {
  zt::Guard("LoadOCREngineCode", [this] {
    // Control() already selects this engine when it has to make the control; the call here matters
    // for a control that exists and must follow a changed setting.
    SelectOCREngine(Control(), d_->glue.documents.Prefs(), app::Settings.OCREngineCode,
                    false);
  });
}
OCR::OcrPagePool& ProgramOcr::PagePool() { return d_->pool; }
OCR::PageQueue& ProgramOcr::PageQueue() { return d_->queue; }
OCR::FileQueue& ProgramOcr::Files() { return d_->files; }
TwoPageScan& ProgramOcr::TwoPage() { return d_->twoPage; }
// Makes the control when there is none, so listing engines or languages through it loads the
// engine too. OcrEngineInForce answers from the settings and avoids that.
zt::ocr::Glyphor& ProgramOcr::Control() { return d_->poolHost.OcrControl(); }

bool ProgramOcr::OcrEngineAvailable(int16_t code) { return EngineAvailable(Control(), code); }
std::string ProgramOcr::OcrEngineName(int16_t code) {
  zt::ocr::Glyphor& c = Control();
  const int32_t index = EngineIndex(c, code);
  // Engine positions start at 1; a code without an engine gives 0 or less and so an empty name.
  return index > 0 ? c.Engines().Item(index)->Name() : std::string();
}
int16_t ProgramOcr::OcrEngineInForce() { return app::Settings.OCREngineCode; }
void ProgramOcr::SelectOcrEngine(int16_t code, bool save) {
  SelectOCREngine(Control(), d_->glue.documents.Prefs(), code, save);
}
std::vector<int16_t> ProgramOcr::InstalledEngines() { return AvailableEngines(Control()); }
bool ProgramOcr::PageStatistics(int16_t doc, int32_t& characters, int32_t& illegible,
                                int32_t& suspect) {
  return RecognisedPageStatistics(d_->pool, doc, characters, illegible, suspect);
}
std::vector<std::string> ProgramOcr::ScanLanguageNames() { return ocrglue::ScanLanguageNames(Control()); }
bool ProgramOcr::AnyOcrPagesInUse() { return d_->pool.AnyOCRPagesInUse(); }

ProgramOcr::~ProgramOcr() {
  zt::Guard("ReleaseProgramOcr", [this] {
    for (int16_t t = 1; t <= d_->glue.documents.UpperBound(); ++t) {
      if (frmChildDoc* w = Win(d_->glue.documents, t); w && w->Data())
        w->Data()->Fields.NumOcrPage = 0;
    }
    // The pool lets go of its pages while the control they came from still exists.
    d_->pool.OCRPagePool.clear();
    if (auto& c = d_->poolHost.control) {
      // The control still refers to the page queue's event handlers. It must stop here, as
      // d_.reset() destroys the queue before the host that holds the control.
      c->Shutdown();
      c.reset();
    }
  });
  d_.reset();
}

// The reference points into d_, so windows must not use it after this object is gone.
docwindow::WindowOcrPorts& ProgramOcr::WindowReadingPorts() { return d_->windowOcr; }

}  // namespace ocrglue
