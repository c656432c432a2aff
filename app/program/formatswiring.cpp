// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/formatswiring.h"

#include "app/core/usersettings.h"
#include "app/documents/formats/formats.h"
#include "app/documents/formats/textformats.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowseams.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/frameside.h"
#include "app/frame/frmmdi.h"
#include "app/frame/webcommands.h"
#include "app/frameface/frameface.h"
#include "app/modes/commandsets.h"
#include "app/notes/notetable.h"
#include "app/pageview/imagecontrol.h"
#include "app/pageview/imaging.h"
#include "app/pageview/pagenumbers.h"
#include "app/pageview/pageviewhost.h"
#include "app/pageview/viewermodule.h"
#include "app/program/controlswiring.h"
#include "app/reading/engine/readingface.h"
#include "app/scanocr/ocrpagepool.h"
#include "controls/conversion/transmutoctrl.h"
#include "controls/pageimage/picture.h"
#include "outside/colorlayer/huevane.h"
#include "outside/docstore/page.h"
#include "outside/ocr/ocrpage.h"
#include "outside/richtext/textdocument.h"
#include "platform/forms/framewindow.h"

namespace program {

struct ProgramFormats::Impl final : fileFormats::FormatsPorts {
  Impl(docwindow::DocumentWindows& w, mainframe::FrameSide& s, Reading::FrameReading& r, ProgramControls& c)
      : windows(w), side(s), frame(s.Face()), reading(r), controls(c), formats(*this) {}

  int16_t OpenDocument(const std::string& path, bool asNew, const std::string& caption,
                       bool noRecent) override {
    const int16_t kind = fileModule::OpenFile(path, asNew, caption, noRecent);
    if (kind > 0) windows.ShowDocumentWindow(app::Docs().ActiveDocTag());
    return kind;
  }
  void ShowWindow(int16_t tag) override { windows.ShowDocumentWindow(tag); }
  void PrepareNewWindow(int16_t tag, bool editable) override {
    if (editable) StateModule::SetStateEditable(tag);
    reading.ResetReadingString(true);
    windows.UpdateEditCommands(tag);
    windows.SizeDocControls(tag);
  }
  void PlaceWindow(int16_t tag, bool fill) override {
    frmChildDoc* w = docwindow::Window(tag);
    if (!w) return;
    zt::forms::SetWindowState(*w, zt::forms::WindowState::Normal);
    if (fill) {
      w->Move(0, 0);
      zt::forms::SetOuterSize(*w, frame.ClientWidth(), frame.ClientHeight());
    } else if (app::DocModel* doc = app::Docs().Doc(tag)) {
      ATX45Lib::TextDocument& box = doc->View().TextBox();
      box.SetDocWidth(std::max<int32_t>(1440, w->Width() - 300));
    }
    // What the window now is (a tip, say) decides its controls.
    w->SizeDocControls();
  }
  void UpdatePageSelection(int16_t tag) override {
    if (pageview::PageWindow* w = pageview::WindowOf(tag)) vocalonModule::UpdatePageSelection(*w);
  }
  bool ConvertPageNum(const std::string& text, int32_t& value, int32_t offset) override {
    return vocalonModule::ConvertPageNum(text, value, static_cast<int16_t>(offset));
  }
  std::string RecognisedPageRtf(int16_t tag,
                                const std::shared_ptr<zt::docstore::Page>& page) override {
    OCR::LoadDocumentOCRPage(tag, page);
    frmChildDoc* w = docwindow::Window(tag);
    if (!w || !w->Data()) return {};
    std::shared_ptr<zt::ocr::OcrPage> ocr = OCR::PoolPage(w->Data()->Fields.NumOcrPage);
    if (!ocr) return {};
    ocr->SetRTFFormat(2);
    return ocr->RTFText();
  }
  bool RecompressColourPage(int16_t tag, const std::shared_ptr<zt::docstore::Page>& page) override {
    pageview::PageWindow* w = pageview::WindowOf(tag);
    pageview::ImageControl* bg = pageview::Host().BackgroundImageControl();
    if (!w || !bg || !page) return false;
    bg->Clear();
    if (!Imaging::BkgdImgControlLoadCPCPicture(*page)) return false;
    const Docuvant::PicturePtr text = bg->Picture();
    const Docuvant::PicturePtr colour = w->Image().Picture();
    if (!text || !colour) return false;
    const zt::colorlayer::Huevane huevane;
    // A picture at full resolution goes through the colour layer first.
    const zt::gdi::Bitmap picture = w->Image().PictureOriginalDPI() > 299
                                        ? huevane.ReprocessImage(colour->Bitmap())
                                        : colour->Bitmap();
    const int16_t q = app::Settings.ColorImageQuality;
    int32_t quality = q == 1 ? 90 : 75;
    std::string stream;
    const bool ok = huevane.CompressImage(text->Bitmap(), picture, stream, quality);
    bg->Clear();
    if (!ok) return false;
    page->ColorInfoStream()->Write(stream);
    return true;
  }
  void HalveNotePlaces(int16_t tag) override {
    frmChildDoc* w = docwindow::Window(tag);
    if (!w || !w->Data()) return;
    Highlight::HalveNotePlaces(w->Data()->Tables());
    docwindow::WindowTableNotes().CacheHSN(tag, false);
  }
  void ReadTheWeb(const std::string& address) override {
    if (mainframe::frmMDI* f = side.Frame()) mainframe::ReadTheWeb(*f, address);
  }
  uint32_t ColorNumberToRGB(int16_t number) override {
    return viewerModule::ColorNumberToRGB(number);
  }
  std::vector<fileFormats::TextFormat> TextInputFormats() override {
    return fileFormats::ListedFormats(controls.Conversion().TextInputFormats(false));
  }
  std::vector<fileFormats::TextFormat> TextOutputFormats() override {
    return fileFormats::ListedFormats(controls.Conversion().TextOutputFormats(false));
  }
  int32_t RtfInputIdentifier() override { return controls.Conversion().RTFInputIdentifier(); }
  int32_t RtfOutputIdentifier() override { return controls.Conversion().RTFOutputIdentifier(); }
  int32_t ConvertFileEx(const std::string& from, const std::string& to, int32_t fromId,
                        int32_t toId, int32_t flags) override {
    return controls.Conversion().ConvertFileEx(from, to, fromId, toId, flags);
  }
  std::string ConversionFailure() override { return controls.Conversion().FailureReason(); }

  docwindow::DocumentWindows& windows;
  mainframe::FrameSide& side;
  app::FrameFace& frame;
  Reading::FrameReading& reading;
  ProgramControls& controls;
  fileFormats::Formats formats;
};

ProgramFormats::ProgramFormats(docwindow::DocumentWindows& windows, mainframe::FrameSide& side,
                               Reading::FrameReading& reading, ProgramControls& controls)
    : d_(std::make_unique<Impl>(windows, side, reading, controls)) {}
ProgramFormats::~ProgramFormats() = default;
fileFormats::FrameFormats& ProgramFormats::Face() { return d_->formats; }
fileFormats::FormatsPorts& ProgramFormats::Ports() { return *d_; }

}  // namespace program
