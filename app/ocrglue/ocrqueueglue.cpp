// Zandrel Tessaly - GPL-3.0-or-later
// The background page queue's host over the document windows, the page
// view, the hidden picture controls and the colour processor.
#include "app/ocrglue/ocrqueueglue.h"

#include "app/frameface/messagebox.h"
#include "app/ocrglue/ocrengines.h"
#include "app/ocrglue/ocrglue.h"
#include "app/ocrglue/twopage.h"
#include "platform/core/notices.h"

#include <memory>
#include <string>
#include <vector>

#include "app/core/apppaths.h"
#include "app/core/speechhook.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/virlayer.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/modes/statemodule.h"
#include "app/pageview/imagecontrol.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pagenumbers.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/viewermodule.h"
#include "app/pageview/viewstate.h"
#include "app/scanocr/filequeue.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/scanocr/scanoptimize.h"
#include "app/textedit/textboxmodule.h"
#include "app/thumbnails/thumbnailmodule.h"
#include "app/underlying/underlyingface.h"
#include "app/zones/zonesface.h"
#include "controls/pageimage/picture.h"
#include "outside/colorlayer/huevane.h"
#include "outside/docstore/page.h"
#include "outside/ocr/ocrpage.h"
#include "platform/core/errors.h"

namespace ocrglue {
namespace {

// Carries out what the page queue asks of the program through one adapter, which MakeQueuePorts
// builds over the file queue, the page view, the page pool and the two-page scanning. Document
// tags are turned into windows at the moment of each call, since a window may be gone by the time
// the queue reaches it; this helper gives null for tags below 1. Picture work passes through two
// hidden image controls, Background for the text picture and Color for the colour one: pictures
// are loaded there, turned, saved, compressed into the page or handed to a window.
// InvalidateShownPage makes the word layer and the reading string start afresh.
frmChildDoc* Win(app::Documents& docs, int16_t doc) {
  return doc > 0 ? docwindow::Window(docs, doc) : nullptr;
}

// Holds references to the file queue, the page view's site, the pool and the two-page scanning, so
// all of them must outlive it; the glue ports are kept as a copy. The optimisation, the zone
// editors, the edits and the speech may be null, and each use checks for that.
class ProgramQueuePorts final : public OCR::QueuePorts {
 public:
  ProgramQueuePorts(OCR::FileQueue& files, pageview::PageViewSite& site,
                    const OCR::OcrPagePool& pool, TwoPageScan& twoPage, const GluePorts& glue,
                    captureModule::ScanOptimizationRun* optimization)
      : files_(files),
        site_(site),
        pool_(pool),
        twoPage_(twoPage),
        glue_(glue),
        optimization_(optimization) {}
  bool ScanOptimizationRunning() override { return optimization_ && optimization_->Running(); }
  void ProcessScanOptimization(int16_t, const OCR::PagePtr&) override {
    if (optimization_) optimization_->ProcessScanOptimization();
  }
  // Does two jobs: the kept edits are handled first, then the zone editors are told that the
  // page's recognition has settled. The second happens even when there is no edits object.
  void UncacheOCREdits(int16_t doc) override {
    if (glue_.edits) glue_.edits->UncacheOCREdits(doc);
    if (Zones()) Zones()->PageRecognitionSettled(doc);
  }
  void CacheOCREdits(int16_t doc) override {
    if (glue_.edits) glue_.edits->CacheOCREdits(doc);
  }
  void PutZones(int16_t doc, int16_t poolPage) override {
    // The pool is looked up by page number at the time of the call; an empty slot gives null and
    // no zones are put.
    const auto page = pool_.PoolPage(poolPage);
    if (Zones() && page) Zones()->PutZones(doc, *page);
  }
  void ZoneEditorCleanup() override {
    if (Zones()) Zones()->ZoneEditorCleanup();
  }
  int16_t CurrentDocTag() override { return glue_.documents.ActiveDocTag(); }
  void SetNoTextState() override { glue_.windows.Modes().SetNoTextState(); }
  void ClearNoTextState() override { glue_.windows.Modes().ClearNoTextState(); }
  bool WindowShowsPageImage(int16_t doc) override {
    frmChildDoc* w = Win(glue_.documents, doc);
    return w && w->IsDisplayingPicture();
  }

  bool PageContainsColorInfo(const OCR::PagePtr& page) override {
    return page && Imaging::PageContainsColorInfo(*page);
  }
  bool LoadColorAsBlackAndWhite() override { return app::Settings.LoadColorAsBlackAndWhite; }
  int16_t PageOrientationCode() override { return app::Settings.PageOrientationCode; }
  int32_t PageRotationSetting() override { return app::Derived.ScanRotation; }
  // Read afresh from the settings at each call, so a change applies to the next page. Quality 0
  // gives the flag with JPEG quality 75, 1 gives the flag with 90, and any other value gives no
  // flag with 75.
  OCR::ColorSettingsSnapshot ColorSettings() override {
    OCR::ColorSettingsSnapshot s;
    const int16_t q = app::Settings.ColorImageQuality;
    s.colorQualityFlag = q == 0 || q == 1;
    s.removeCrease = app::Settings.RemoveCrease;
    s.solidBackground = app::Settings.SolidBackground;
    s.jpegQuality = q == 1 ? 90 : 75;
    return s;
  }
  bool RecognizeColumnsOn() override { return app::Settings.RecognizeColumnsOn; }

  // As the text windows see it: the main window's hourglass.
  bool IsMouseHourglass() override { return glue_.documents.TextPages().IsMouseHourglass(); }
  void SetMousePointer(int16_t pointer) override { site_.Frame().SetMousePointer(pointer); }
  void SetStatusBarText(const std::string& text) override {
    // An empty text means clear the status bar, which has its own call, rather than show an empty
    // string.
    if (text.empty()) {
      captureModule::ClearStatusText(site_);
    } else {
      captureModule::SetStatusText(site_, text);
    }
  }

  void ApplyDefaultFit(int16_t doc, bool textFitAllowed) override {
    if (pageview::PageWindow* w = site_.WindowOf(doc))
      Imaging::ApplyDefaultFit(site_, app::DefaultFitCode(), textFitAllowed, *w);
  }
  bool ImgControlLoadCompressedColorPicture(int16_t doc, const OCR::PagePtr& page, int16_t,
                                            bool applyFit) override {
    if (!page || !Win(glue_.documents, doc)) return false;
    Imaging::ImgControlLoadCompressedColorPicture(site_, site_.WindowOf(doc), *page, applyFit);
    // True says that there was a page and a window to load into, not that the load went well: its
    // outcome is not looked at.
    return true;
  }
  // Without its page view the window still becomes the current
  // document, as the load would have made it.
  void ImgControlOpenTiffFile(const std::string& file, bool applyFit, int16_t doc, bool) override {
    if (!Win(glue_.documents, doc)) return;
    if (pageview::PageWindow* w = site_.WindowOf(doc)) {
      Imaging::ImgControlOpenTiffFile(site_, file, applyFit, *w, false, 1, false);
    } else {
      site_.Ports().SetCurrentDocTag(doc);
    }
  }

  void ClearImageControl(OCR::HiddenImage which) override {
    if (pageview::ImageControl* c = Hidden(which)) Imaging::ClearImageControl(*c);
  }
  // Returns 0 on success and -1 when the control is missing or the load fails under the guard.
  int32_t ImgControlLoadFile(OCR::HiddenImage which, const std::string& file, int32_t page) override {
    pageview::ImageControl* c = Hidden(which);
    if (!c) return -1;
    return zt::GuardValue("ImgControlLoadFile", int32_t{-1}, [&] {
      // The queue counts pages from 1 and the control from 0: page 3 becomes index 2, while 0 or a
      // negative number means the first page.
      c->SetPictureFromFilePage(file, page > 0 ? page - 1 : 0);
      return int32_t{0};
    });
  }
  void ImgControlRotate(OCR::HiddenImage which, int32_t degrees) override {
    if (pageview::ImageControl* c = Hidden(which)) Imaging::ImgControlRotate(*c, degrees);
  }
  // False stands both for a missing control and for a save that failed, so the caller cannot tell
  // them apart.
  bool ImgControlSaveFile(OCR::HiddenImage which, const std::string& file) override {
    pageview::ImageControl* c = Hidden(which);
    if (!c) return false;
    return zt::GuardValue("ImgControlSaveFile", false, [&] {
      c->SaveToTIFF(file);
      return true;
    });
  }
  int32_t BackgroundPictureWidth() override {
    pageview::ImageControl* c = Hidden(OCR::HiddenImage::Background);
    // Zero means there is no Background control; a caller dividing by the width or height must
    // check for it first.
    return c ? c->PictureWidth() : 0;
  }
  int32_t BackgroundPictureHeight() override {
    pageview::ImageControl* c = Hidden(OCR::HiddenImage::Background);
    return c ? c->PictureHeight() : 0;
  }
  // The engine turned the page by orientation and deskew together.
  double HuevaneDeskewAngle(int16_t poolPage, int32_t) override {
    // The angle is kept by the recognised page itself, so the page must still be in its pool slot;
    // an empty slot gives 0.0, no turn.
    const auto page = pool_.PoolPage(poolPage);
    return page ? page->RotationAngle() : 0.0;
  }
  bool HuevaneReadRaw(const std::string& file, int32_t width, int32_t height) override {
    return zt::GuardValue("Imaging::HuevaneReadRaw()", false, [&] {
      zt::gdi::Bitmap raw = zt::colorlayer::Huevane().ReadRaw(file, width, height);
      pageview::ImageControl* colour = Hidden(OCR::HiddenImage::Color);
      if (!colour) return false;
      // The bitmap is moved into the picture, so raw must not be used after this line.
      colour->SetPicture(Docuvant::CPicture::FromBitmap(std::move(raw)));
      return true;
    });
  }
  // The colour picture compressed against the text picture into the
  // page's colour layer, at the quality the user chose.
  bool HuevaneCompressImage(int16_t, int16_t, const OCR::PagePtr& page) override {
    // Needs both hidden controls filled beforehand: the text picture in Background and the colour
    // picture in Color. A missing page, control or picture gives false before any compression
    // starts.
    return zt::GuardValue("Imaging::HuevaneCompressImage()", false, [&] {
      pageview::ImageControl* bg = Hidden(OCR::HiddenImage::Background);
      pageview::ImageControl* colourControl = Hidden(OCR::HiddenImage::Color);
      if (!page || !bg || !colourControl) return false;
      const Docuvant::PicturePtr text = bg->Picture();
      const Docuvant::PicturePtr colour = colourControl->Picture();
      if (!text || !colour) return false;
      std::string stream;
      int32_t quality = ColorSettings().jpegQuality;
      // Compression goes into a local string and the page's colour stream is written only after it
      // succeeds, so a failed compression leaves the page's colour layer as it was.
      if (!zt::colorlayer::Huevane().CompressImage(text->Bitmap(), colour->Bitmap(), stream, quality))
        return false;
      page->ColorInfoStream()->Write(stream);
      return true;
    });
  }
  bool BkgdImgControlLoadCPCPicture(const OCR::PagePtr& page) override {
    return page && Imaging::BkgdImgControlLoadCPCPicture(site_, *page);
  }
  bool SaveBkgdTextPicture(const std::string& file) override {
    return ImgControlSaveFile(OCR::HiddenImage::Background, file);
  }
  // Together with WindowControlGiveBackPicture this moves a picture between the hidden Background
  // control and the window's own. Neither method clears the control it takes from, and both do
  // nothing unless the window and the control are there.
  void WindowControlTakeBackgroundPicture(int16_t doc) override {
    pageview::PageWindow* w = site_.WindowOf(doc);
    pageview::ImageControl* bg = Hidden(OCR::HiddenImage::Background);
    if (!w || !bg) return;
    // The window's old picture is cleared before the new one is set.
    w->Image().Clear();
    w->Image().SetPicture(bg->Picture());
  }
  void WindowControlGiveBackPicture(int16_t doc) override {
    pageview::PageWindow* w = site_.WindowOf(doc);
    pageview::ImageControl* bg = Hidden(OCR::HiddenImage::Background);
    if (w && bg) bg->SetPicture(w->Image().Picture());
  }

  std::string GetUniqueTmpFileName() override {
    return fileModule::GetUniqueTmpFileName(glue_.documents);
  }
  void SafeKill(const std::string& file) override { fileModule::SafeKill(file); }
  void SaveTextPictureToPageViaBkgd(const OCR::PagePtr& page, const std::string& file) override {
    // The page takes the picture straight from the file here; the hidden Background control is not
    // involved.
    if (page) zt::Guard("SaveTextPictureToPageViaBkgd", [&] { page->CopyTextPictureToPage(file, true); });
  }
  void UpdatePageSelection(int16_t doc) override {
    if (pageview::PageWindow* w = site_.WindowOf(doc))
      vocalonModule::UpdatePageSelection(site_, *w);
  }
  void CreateThumbnailForPage(int16_t doc, const OCR::PagePtr& page) override {
    // The document may have been closed while its page was in the queue, so the table is asked
    // first.
    if (page && glue_.documents.Doc(doc))
      ThumbnailModule::CreateThumbnailForPage(glue_.documents, doc, *page);
  }
  bool ShowNewScans() override { return glue_.documents.settings.displayNewScans; }
  void BeginNextQueuedPage() override { files_.BeginNextQueuedPage(); }
  // A rotated page keeps the zoom only until its recognition has ended.
  void ClearKeepZoomAfterRotation() override { site_.Zoom().keepCurrentZoom = false; }
  // The split flags live in the TwoPageScan object, not here, so the queue and the two-page
  // scanning work on the same state.
  bool TwoPageSplitDone() override { return twoPage_.state.splitDone; }
  void SetTwoPageSplitDone(bool done) override { twoPage_.state.splitDone = done; }
  bool TwoPageSplitPending() override { return twoPage_.state.pending; }
  // The timer is handed the windows' modes, taken from the glue ports at the time of the call.
  void StartTwoPageSplitTimer() override { twoPage_.StartSplitTimer(glue_.windows.Modes()); }

  bool IsDocOpen(int16_t doc) override { return glue_.documents.Doc(doc) != nullptr; }
  // The exact opposite of IsDocOpen: a tag is free when the table has no document under it.
  bool DocWindowFree(int16_t doc) override { return glue_.documents.Doc(doc) == nullptr; }
  std::vector<int16_t> OpenDocTags() override {
    std::vector<int16_t> tags;
    app::Documents& docs = glue_.documents;
    // Closed documents leave gaps in the table, so each tag is tested: with 1 and 3 open and an
    // upper bound of 3, the result is 1, 3, in ascending order.
    for (int16_t t = 1; t <= docs.UpperBound(); ++t)
      if (docs.Doc(t)) tags.push_back(t);
    return tags;
  }
  int16_t ImageBackColorNumber() override { return app::Settings.ImageBackgroundColor; }
  void SetImageControlBackColor(int16_t doc, int16_t colorNumber) override {
    pageview::PageWindow* w = site_.WindowOf(doc);
    if (w) Imaging::SetImageControlBackColor(w->Image(), viewerModule::ColorNumberToRGB(colorNumber));
  }

  void SetCurrentDocument(int16_t doc) override {
    app::Documents& docs = glue_.documents;
    // A closed document is never made current, and the one already current is not activated again,
    // which spares a needless switch.
    if (docs.Doc(doc) && docs.ActiveDocTag() != doc) docs.SetActiveDocTag(doc);
  }
  // A Read that waited for the page's text starts once it is there.
  void ResetReadingAfterOCR() override {
    // The old words must be dropped before the reader hears of the recognised page; the other way
    // round, a waiting Read could start on the text from before recognition.
    InvalidateShownPage(glue_.windows);
    glue_.windows.ReadingAloud().PageRecognised(glue_.documents.ActiveDocTag());
  }
  // A page just recognised: its highlights are those of the words it has now.
  void AnnotateNotes(int16_t doc) override {
    // Goes through the window's own ports rather than glue_.windows, so the highlights restored
    // are those of that window.
    if (frmChildDoc* w = Win(glue_.documents, doc)) w->Ports().Highlights().RestoreImageHSNB(doc);
  }
  void HighlightImageSelection(int16_t doc, int16_t scrollMode) override {
    if (frmChildDoc* w = Win(glue_.documents, doc))
      w->PageEvents().HighlightImageSelection(scrollMode);
  }
  void ApplyActiveDocumentState() override { glue_.windows.Modes().ApplyActiveDocumentState(); }
  void SpeakControlText(const std::string& text) override {
    if (glue_.speech) glue_.speech->SpeakControlText(text);
  }
  void EnableTool(app::CommandId id, bool enabled) override {
    glue_.windows.Modes().EnableTool(id, enabled);
  }
  void EnableToolbarButton(int16_t number, bool enabled) override {
    glue_.windows.Modes().EnableToolbarButton(number, enabled);
  }
  bool DocCopyAllowed(int16_t doc) override { return glue_.windows.Modes().DocCopyAllowed(doc); }
  void UpdateThumbnail() override {
    // Works on the active document, not on the page being recognised; a tag of 0 or less means
    // there is nothing to update.
    const int16_t doc = glue_.documents.ActiveDocTag();
    if (doc > 0) glue_.windows.PageView().UpdateThumbnail(doc);
  }
  std::string NoImagesPicturePath() override { return fileModule::NoImagesPicture(glue_.documents); }
  std::string StatFileName() override { return app::CommandLine.StatFile; }
  std::string GetOCREngineName() override {
    // Asking for the name can change the stored engine code from 0 to 1, as
    // ocrglue::GetOCREngineName does when engine 0 is missing.
    return ocrglue::GetOCREngineName(pool_.Ports().OcrControl());
  }
  // The ocrglue:: prefix is needed: without it the name finds this member first and the method
  // would call itself without end.
  std::string DifferingScanLanguageName() override { return ocrglue::DifferingScanLanguageName(); }
  void ShowMessage(const std::string& text) override {
    glue_.documents.Dialogs().ZNDLBox(text, nullptr, zt::mb::kOk, zt::mb::kInformation);
  }

 private:
  OCR::FileQueue& files_;
  pageview::PageViewSite& site_;
  const OCR::OcrPagePool& pool_;
  TwoPageScan& twoPage_;
  // A copy, so the caller's GluePorts may go away after construction, but the objects it refers to
  // may not.
  const GluePorts glue_;
  captureModule::ScanOptimizationRun* optimization_;
  zones::ZonesFace* Zones() const { return glue_.zones; }
  // Every value other than Color gives the Background control. The result can be null, so callers
  // check it before use.
  pageview::ImageControl* Hidden(OCR::HiddenImage which) {
    return which == OCR::HiddenImage::Color ? site_.Ports().ColorImageControl()
                                            : site_.Ports().BackgroundImageControl();
  }
};

}  // namespace

// The caller owns the host returned, and must destroy it before the objects passed by reference.
std::unique_ptr<OCR::QueuePorts> MakeQueuePorts(OCR::FileQueue& files, pageview::PageViewSite& site,
                                                const OCR::OcrPagePool& pool, TwoPageScan& twoPage,
                                                const GluePorts& glue,
                                                captureModule::ScanOptimizationRun* optimization) {
  return std::make_unique<ProgramQueuePorts>(files, site, pool, twoPage, glue, optimization);
}

void InvalidateShownPage(const docwindow::DocWindowPorts& windows) {
  // Both steps belong together: resetting the reading string alone would leave the layer's old
  // words in place to be read again.
  windows.Ocr().Layer().VirInvalidate();
  windows.ReadingAloud().ResetReadingString(true);
}

}  // namespace ocrglue
