// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/formatswiring.h"

#include "app/core/usersettings.h"
#include "app/documents/formats/formats.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/formatwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/windowlookup.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/frameface.h"
#include "app/frameface/framestate.h"
#include "app/modes/commandsets.h"
#include "app/modes/statemodule.h"
#include "app/notes/notetable.h"
#include "app/pageview/imagecontrol.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pagenumbers.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/tagviews.h"
#include "app/pageview/viewermodule.h"
#include "app/reading/engine/readingface.h"
#include "app/scanocr/ocrpagepool.h"
#include "controls/pageimage/picture.h"
#include "outside/colorlayer/huevane.h"
#include "outside/docstore/page.h"
#include "outside/ocr/ocrpage.h"
#include "outside/richtext/textdocument.h"
#include "platform/forms/framewindow.h"

namespace program {
struct ProgramFormats::Impl final : fileFormats::FormatsPorts, docwindow::WindowLookup {
  pageview::PageViewSite& site;
  // The extraction's, made after the formats and asked only as they run.
  fileFormats::RecognisedPageTexts& pageTexts;
  Impl(pageview::PageViewSite& pv, docwindow::DocumentWindows& w, mainframe::FrameSide& s,
       Reading::FrameReading& r, transmuto::TextConversion& c, app::Modes& m, app::Documents& d,
       fileFormats::RecognisedPageTexts& t)
      : site(pv),
        pageTexts(t),
        windows(w),
        side(s),
        frame(s.Face()),
        reading(r),
        modes(m),
        documents(d),
        formatWindows(w, *this),
        formats(*this, m, c) {}

  // ---- WindowLookup
  frmChildDoc* WindowOfTag(int16_t tag) override { return docwindow::Window(documents, tag); }

  // ---- FormatsPorts
  app::Documents& Documents() override { return documents; }
  app::Dialogs& Dialogs() override { return documents.Dialogs(); }

  int16_t OpenDocument(const std::string& path, bool asNew, const std::string& caption,
                       bool noRecent) override {
    return formatWindows.OpenDocument(path, asNew, caption, noRecent);
  }
  void ShowWindow(int16_t tag) override { windows.ShowDocumentWindow(tag); }
  void PrepareNewWindow(int16_t tag, bool editable) override {
    if (editable) modes.SetStateEditable(tag);
    reading.ResetReadingString(true);
    windows.UpdateEditCommands(tag);
    windows.SizeDocControls(tag);
  }
  void PlaceWindow(int16_t tag, bool fill) override {
    formatWindows.PlaceWindow(tag, fill, frame.ClientWidth(), frame.ClientHeight());
  }
  void WarnScannerMissingOnce() override {
    if (mainframe::ScannerWarningShown || modes.CanScan()) return;
    frame.SetStatusText("*** The scanner is not turned on or not connected properly! ***");
    mainframe::ScannerWarningShown = true;
  }
  void UpdatePageSelection(int16_t tag) override { pageview::UpdatePageSelectionOf(site, tag); }
  void CheckItems(int16_t tag) override {
    if (frmChildDoc* w = WindowOfTag(tag)) w->CheckItems();
  }
  bool ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) override {
    return vocalonModule::ConvertPageNum(text, value, static_cast<int16_t>(offset));
  }
  std::string RecognisedPageRtf(int16_t tag,
                                const std::shared_ptr<zt::docstore::Page>& page) override {
    return formatWindows.RecognisedPageRtf(tag, page);
  }
  std::string RecognisedPageText(int16_t tag,
                                 const std::shared_ptr<zt::docstore::Page>& page) override {
    return page ? pageTexts.RecognisedPageText(tag, page->PageNumber()) : std::string();
  }
  bool RecompressColourPage(int16_t tag, const std::shared_ptr<zt::docstore::Page>& page) override {
    return pageview::RecompressColourPage(site, tag, page);
  }
  void HalveNotePlaces(int16_t tag) override { formatWindows.HalveNotePlaces(tag); }
  // Read the Web's own command, given the address.
  void ReadTheWeb(const std::string& address) override {
    mainframe::frmMDI* f = side.Frame();
    if (!f) return;
    if (const app::CommandTarget* run = f->Dispatcher().Find(app::CommandId::mnuReadTheWeb))
      (*run)(app::CommandCall{std::string(app::CommandName(app::CommandId::mnuReadTheWeb)), "", 0,
                              0, address});
  }
  uint32_t ColorNumberToRGB(int16_t number) override {
    return viewerModule::ColorNumberToRGB(number);
  }

  docwindow::DocumentWindows& windows;
  mainframe::FrameSide& side;
  app::FrameFace& frame;
  Reading::FrameReading& reading;
  app::Modes& modes;
  app::Documents& documents;
  docwindow::FormatWindows formatWindows;
  fileFormats::Formats formats;
};

ProgramFormats::ProgramFormats(pageview::PageViewSite& site, docwindow::DocumentWindows& windows,
                               mainframe::FrameSide& side, Reading::FrameReading& reading,
                               transmuto::TextConversion& conversion, app::Modes& modes,
                               app::Documents& documents,
                               fileFormats::RecognisedPageTexts& pageTexts)
    : d_(std::make_unique<Impl>(site, windows, side, reading, conversion, modes, documents,
                                pageTexts)) {}
ProgramFormats::~ProgramFormats() = default;
fileFormats::FrameFormats& ProgramFormats::Face() { return d_->formats; }
fileFormats::FormatsPorts& ProgramFormats::Ports() { return *d_; }
app::DocFormats& ProgramFormats::DocumentFormats() { return d_->formats; }

}  // namespace program
