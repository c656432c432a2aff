// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OCRGLUE_OCRGLUE_H
#define APP_OCRGLUE_OCRGLUE_H

// Recognition in the program: the OCR control, the hosts of the OCR page
// pool and of the virtual word layer over the open document windows, the
// document window's OCR ports, the documents' recognition services, and
// the reading engine's view of a recognised page (its words and the
// reading highlight on the page image).  UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/settingsowners.h"
#include "app/documents/model/docwindows.h"
#include "app/ocrglue/twopage.h"
#include "app/options/optionsports.h"
#include "app/scanocr/scancommands.h"
#include "app/reading/engine/readingports.h"
#include "app/reading/engine/windowdocuments.h"
#include "app/reading/voices/voicemoduleports.h"

class frmChildDoc;
namespace app {
class Documents;
class SpeechPorts;
}
namespace docwindow {
class DocWindowPorts;
class WindowOcrPorts;
}  // namespace docwindow
namespace pageview {
class PageViewSite;
}
namespace OCR {
class FileQueue;
class OcrPagePool;
class PageQueue;
class WordLayer;
}  // namespace OCR
namespace zt::docstore {
class Page;
}
namespace zt::ocr {
class Glyphor;
}
namespace captureModule {
class ScanOptimizationRun;
}
namespace zones {
class ZonesFace;
}
namespace underlying {
class RecognitionEdits;
class UnderlyingFace;
}  // namespace underlying

namespace ocrglue {

class CorrectionList;

// The program's recognition; one at a time.  Made before the first
// document opens; its end stops the control's work and drops the pool.
class ProgramOcr final : public Options::OptionsOcr,
                         public app::DocRecognition,
                         public app::DocPageEditors,
                         public captureModule::CaptureRecognition,
                         public captureModule::OptimizationRecognition,
                         public app::RecognitionSettings,
                         public vocalonModule::VoiceScanning {
 public:
  // documents: the open-documents table whose windows are recognised;
  // windows: the document windows' neighbours (among them this object's
  // own ports), used only once it is made; both outlive this object, as do
  // the page view's site (the windows' parts and hidden controls), the
  // corrections (null: recognised words stay as recognised) and the
  // scanner optimisation and the zone editors (null: none; pages then hold
  // no zones, headers or footers), the underlying-text editor (null: none),
  // the windows' spoken feedback (null: nothing is said) and the words
  // edited on a page kept across its new recognition (null: none).
  ProgramOcr(app::Documents& documents, const docwindow::DocWindowPorts& windows,
             pageview::PageViewSite& site, CorrectionList* corrections = nullptr,
             captureModule::ScanOptimizationRun* optimization = nullptr,
             zones::ZonesFace* zones = nullptr, underlying::UnderlyingFace* underlying = nullptr,
             app::SpeechPorts* speech = nullptr, underlying::RecognitionEdits* edits = nullptr);
  ~ProgramOcr() override;
  ProgramOcr(const ProgramOcr&) = delete;
  ProgramOcr& operator=(const ProgramOcr&) = delete;

  // The document window's OCR ports.
  docwindow::WindowOcrPorts& WindowReadingPorts();

  // ---- app::DocRecognition: the page shown or a page added queued with
  // its colour file; whether the queue is at work; a file opened handed to
  // the file queue.
  bool ReadCurrentPage(int16_t tag, bool firstDisplay, const std::string& colourFile) override;
  bool ReadAddedPage(int16_t tag, const std::shared_ptr<zt::docstore::Page>& page,
                     const std::string& colourFile) override;
  bool ImageQueueBusy() override;
  bool QueueOpenedFile(int16_t tag, const std::string& path, bool deleteWhenDone) override;
  void WarnScanLanguageMismatch() override;
  // ---- app::DocPageEditors: the zone and underlying-text editors it was
  // made with, around a page turn.
  bool EditorPageChanging(int16_t tag, int32_t toPage) override;
  void EditorPageChanged(int16_t tag) override;
  bool EditingUnderlyingText(int16_t tag) override;
  // ---- captureModule::CaptureRecognition: the engine of the user's
  // settings selected, the language warning and the two-page scanning.
  void LoadOCREngineCode() override;
  // The page pool, the page queue, the file queue (where scanned pages
  // and picture files are handed in) and the two-page scanning, for those
  // the program hands them to, and the OCR control over them (made on
  // first use).
  OCR::OcrPagePool& PagePool();
  OCR::PageQueue& PageQueue();
  OCR::FileQueue& Files();
  TwoPageScan& TwoPage() override;
  zt::ocr::Glyphor& Control();
  // ---- Options::OptionsOcr: the Scanning pane over the one control.
  bool OcrEngineAvailable(int16_t code) override;
  std::string OcrEngineName(int16_t code) override;
  int16_t OcrEngineInForce() override;
  void SelectOcrEngine(int16_t code, bool save) override;
  // ---- captureModule::OptimizationRecognition (with the two above): the
  // engines a scanner optimisation tries, and how a test page was read.
  std::vector<int16_t> InstalledEngines() override;
  bool PageStatistics(int16_t doc, int32_t& characters, int32_t& illegible,
                      int32_t& suspect) override;
  std::vector<std::string> ScanLanguageNames() override;
  bool AnyOcrPagesInUse() override;
  bool IsDocInFileQueue(int16_t tag) override;
  // A page (from 1) of the document asked for beyond the pages in while its
  // file is still being added: the file's pages up to it added at once, or
  // where they cannot be (a PDF's), the page shown once its turn adds it
  // (true).
  QueuedPage AskQueuedPage(int16_t tag, int32_t page) override;
  bool BringInQueuedPages(int16_t tag, int32_t throughPage) override;

  // What the settings load hands on: the scanning language and the text
  // an illegible character is recognised as.  A control made later takes
  // them as it is made.  The Scanning pane's choice and the voices' too
  // (the scanning language follows the reading language).
  void ChangeScanLanguage(const std::string& name) override;
  void RearmScanLanguageWarning() override;
  void SetIllegibleCharacter(const std::string& text) override;

 private:
  struct Impl;
  pageview::PageViewSite& site_;
  std::unique_ptr<Impl> d_;
};

// What the reading engine asks of a window's page: its recognised words,
// the selection drawn into the window's annotation lists, the page
// image's view in the page view's scroll units and its scrolling, the
// page view's flag of the selection's moving end.  site outlives it.
class WindowReadingPage final : public Reading::WindowPagePorts {
 public:
  explicit WindowReadingPage(pageview::PageViewSite& site) : site_(site) {}
  Reading::ReadingPage PageWords(frmChildDoc& window) override;
  void AddHighlight(frmChildDoc& window, int32_t top, int32_t left, int32_t bottom, int32_t right,
                    uint32_t rgb, int16_t kind) override;
  Reading::ReadingDocuments::ImageView ViewOf(frmChildDoc& window) override;
  void ScrollImage(frmChildDoc& window, bool vertical, int32_t position) override;
  bool SelectionForward() override;
  void SetSelectionForward(bool forward) override;
  void ImageViewChanged(frmChildDoc& window) override;

 private:
  pageview::PageViewSite& site_;
};

// The words of the window's recognised page in reading order, as the
// layer over that page holds them; unrecognised (and empty) when the
// window holds no recognised page.
Reading::ReadingPage ReadingPageOf(frmChildDoc& window, OCR::WordLayer& layer);
// The same through the layer of the shown page.
Reading::ReadingPage ReadingPageOf(frmChildDoc& window);

// Where the window's selection is on the screen, twips: the middle of the
// first selected word of a page image, the middle of a text's caret;
// false when it is not in view.
bool SelectionOnScreen(frmChildDoc& window, int32_t& x, int32_t& y);

// The window's page waits in the recognition queue or is recognised now,
// or a file is being added to the window page by page.
bool PageBeingRecognised(int16_t doc, const OCR::PageQueue& queue, const OCR::FileQueue& files);

// A note's words as placed into the word layer: the space and the control
// characters become no-break spaces, an empty text one no-break space.
std::string AddOcrSpaces(const std::string& text);

}  // namespace ocrglue

#endif  // APP_OCRGLUE_OCRGLUE_H
