// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/formatswiring.h"

#include "app/core/usersettings.h"
#include "app/documents/formats/formats.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/formatwindows.h"
#include "app/frame/commanddispatch.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frameface/frameface.h"
#include "app/frameface/framestate.h"
#include "app/modes/commandsets.h"
#include "app/modes/statemodule.h"
#include "app/pageview/pagenumbers.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/tagviews.h"
#include "app/pageview/viewermodule.h"
#include "app/reading/engine/readingface.h"
#include "outside/docstore/page.h"

namespace program {
// Gives the document formats what they need from the windows, frame, reading and modes, and owns
// the formats object itself. The formats call back through the ports this struct implements, and
// it passes each call to the neighbour concerned. Members are built in order of declaration: the
// frame reference is bound before the format windows take it, and the formats come last because
// they receive this object as their ports. Destruction runs the other way, so the formats go while
// the rest still stands.
struct ProgramFormats::Impl final : fileFormats::FormatsPorts {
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
        formatWindows(w, frame),
        formats(*this, m, c) {}

  app::Documents& Documents() override { return documents; }
  fileFormats::FormatsWindows& Windows() override { return formatWindows; }
  fileFormats::FormatsShownWindows& ShownWindows() override { return windows; }
  void PrepareNewWindow(int16_t tag, bool editable) override {
    // Only an editable document has its state changed; the steps after this run for every new
    // window. The state is set before the edit commands are updated for the same tag.
    if (editable) modes.SetStateEditable(tag);
    reading.ResetReadingString(true);
    windows.UpdateEditCommands(tag);
    windows.SizeDocControls(tag);
  }
  void WarnScannerMissingOnce() override {
    // The flag is set only when the warning is really given. If the first call finds a working
    // scanner nothing is recorded, and a later call without one still warns; after that the method
    // stays silent.
    if (mainframe::ScannerWarningShown || modes.CanScan()) return;
    frame.SetStatusText("*** The scanner is not turned on or not connected properly! ***");
    mainframe::ScannerWarningShown = true;
  }
  void UpdatePageSelection(int16_t tag) override { pageview::UpdatePageSelectionOf(site, tag); }
  bool ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) override {
    // The offset is cut to 16 bits here, so it must fit that range.
    return vocalonModule::ConvertPageNum(text, value, static_cast<int16_t>(offset));
  }
  std::string RecognisedPageText(int16_t tag,
                                 const std::shared_ptr<zt::docstore::Page>& page) override {
    // The text is looked up by document tag and page number, not by the page object. A null page
    // gives empty text, as it has no number to ask for.
    return page ? pageTexts.RecognisedPageText(tag, page->PageNumber()) : std::string();
  }
  bool RecompressColourPage(int16_t tag, const std::shared_ptr<zt::docstore::Page>& page) override {
    return pageview::RecompressColourPage(site, tag, page);
  }
  // Read the Web's own command, given the address.
  void ReadTheWeb(const std::string& address) override {
    mainframe::frmMDI* f = side.Frame();
    // No frame may be attached, and then there is no dispatcher to ask, so the address is dropped
    // quietly.
    if (!f) return;
    // Runs the registered command itself, so a link takes the same path as the command. If none is
    // registered nothing happens. The address travels as the call's last field.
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
  // Must stay the last member: it is constructed with this object as its ports, and those reach
  // through the references and format windows above.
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
// Face and DocumentFormats return the same formats object under two interfaces, so a change made
// through one is seen through the other. Ports returns the struct around it.
fileFormats::FrameFormats& ProgramFormats::Face() { return d_->formats; }
fileFormats::FormatsPorts& ProgramFormats::Ports() { return *d_; }
app::DocFormats& ProgramFormats::DocumentFormats() { return d_->formats; }

}  // namespace program
