// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/zoneswiring.h"

#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowface.h"
#include "app/docwindow/windowlookup.h"
#include "app/ocrglue/zoneeditors.h"
#include "app/pageview/pageviewports.h"
#include "app/zones/zonecommands.h"

namespace program {
namespace {

// The open documents as the image fill asks them.
class FillDocuments final : public zones::ZoneCommandDocuments {
 public:
  // Keeps only a reference, so the documents given to AddCommands must last as long as the
  // commands that use this adapter.
  explicit FillDocuments(docwindow::FrameDocuments& documents) : documents_(documents) {}
  int16_t ActiveDocTag() override { return documents_.ActiveDocTag(); }

 private:
  docwindow::FrameDocuments& documents_;
};

}  // namespace

// Holds the zone editors and is at the same time the window lookup they are given, so the editors
// find a window through WindowOfTag below. The public methods of ProgramZones hand their calls to
// editors and return its answers unchanged; the rules for zones, headers and footers are therefore
// to be changed there and not here.
struct ProgramZones::Impl final : docwindow::WindowLookup {
  pageview::PageViewSite& site;
  // The editors get *this while Impl is still being built. The WindowLookup base already exists by
  // then, and docs, which WindowOfTag reads, is bound before editors because it is declared before
  // it.
  Impl(app::Documents& documents, pageview::PageViewSite& pv,
       const docwindow::DocWindowPorts& windows, app::FrameFace& frame, ocrglue::ProgramOcr& ocr,
       app::SpeechPorts& speech)
      : site(pv), docs(documents), editors(documents, windows, *this, frame, pv, ocr, speech) {}
  frmChildDoc* WindowOfTag(int16_t doc) override {
    // Tags of open windows start at 1. For 0 or a negative tag, such as the one of no active
    // document, the table is not asked and the answer is null, so callers must be ready for null.
    return doc > 0 ? docwindow::Window(docs, doc) : nullptr;
  }
  app::Documents& docs;
  // Must stay below docs: with the order turned round, a lookup made during the editors'
  // construction would read an unbound reference.
  ocrglue::ZoneEditors editors;
  // Null until AddCommands makes it. It is held here because the commands are given a reference to
  // it, which has to stay good after AddCommands has returned.
  std::unique_ptr<FillDocuments> fillDocuments;
};

ProgramZones::ProgramZones(app::Documents& documents, pageview::PageViewSite& site,
                           const docwindow::DocWindowPorts& windows, app::FrameFace& frame,
                           ocrglue::ProgramOcr& ocr, app::SpeechPorts& speech)
    : d_(std::make_unique<Impl>(documents, site, windows, frame, ocr, speech)) {}
// Stands here, where Impl is complete, as the unique_ptr needs that to delete it.
ProgramZones::~ProgramZones() = default;

int16_t ProgramZones::ZoneEditorDocTag() { return d_->editors.ZoneEditorDocTag(); }
int16_t ProgramZones::HFEditorDocTag() { return d_->editors.HFEditorDocTag(); }
bool ProgramZones::ZoneSelected() { return d_->editors.ZoneSelected(); }
bool ProgramZones::ZonesChangedOnPage(int16_t doc) { return d_->editors.ZonesChangedOnPage(doc); }
bool ProgramZones::HFSelected() { return d_->editors.HFSelected(); }
void ProgramZones::ZoneEditorQuit() { d_->editors.ZoneEditorQuit(); }
void ProgramZones::HFEditorQuit() { d_->editors.HFEditorQuit(); }
void ProgramZones::ZoneAdjustFinish() { d_->editors.ZoneAdjustFinish(); }
void ProgramZones::HFAdjustFinish() { d_->editors.HFAdjustFinish(); }
void ProgramZones::ZoneAdjustCancel() { d_->editors.ZoneAdjustCancel(); }
void ProgramZones::HFAdjustCancel() { d_->editors.HFAdjustCancel(); }
void ProgramZones::ZoneMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) {
  d_->editors.ZoneMouseUp(button, shift, x, y);
}
void ProgramZones::HFMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y) {
  d_->editors.HFMouseUp(button, shift, x, y);
}
// The answer is the editors' own and is passed back untouched, as with HFKeyCapHandler; a caller
// that drops it loses what the editors said about the key.
bool ProgramZones::ZoneKeyCapHandler(int16_t key, int16_t shift) {
  return d_->editors.ZoneKeyCapHandler(key, shift);
}
bool ProgramZones::HFKeyCapHandler(int16_t key, int16_t shift) {
  return d_->editors.HFKeyCapHandler(key, shift);
}
// Asked with the page still to come, while PageChanged names no page and follows the change. The
// result must reach the caller, so this cannot become a void forward.
bool ProgramZones::PageChanging(int16_t doc, int32_t toPage) {
  return d_->editors.PageChanging(doc, toPage);
}
void ProgramZones::PageChanged(int16_t doc) { d_->editors.PageChanged(doc); }
void ProgramZones::ClearPageZones(int16_t doc) { d_->editors.ClearPageZones(doc); }
// The page is the caller's own object and not a copy, so whatever the editors change in it is seen
// by the caller.
void ProgramZones::PutZones(int16_t doc, zt::ocr::OcrPage& page) { d_->editors.PutZones(doc, page); }
void ProgramZones::ZoneEditorCleanup() { d_->editors.ZoneEditorCleanup(); }
void ProgramZones::PageRecognitionSettled(int16_t doc) { d_->editors.PageRecognitionSettled(doc); }
// The shared pointer is passed by reference, so this step takes no share in the page; the caller's
// pointer keeps it alive during the call.
int16_t ProgramZones::FirstMinorRegion(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page) {
  return d_->editors.FirstMinorRegion(doc, page);
}
void ProgramZones::LoadHeaderFooters(int16_t doc) { d_->editors.LoadHeaderFooters(doc); }
bool ProgramZones::RectInHeaderFooter(int16_t doc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return d_->editors.RectInHeaderFooter(doc, left, top, right, bottom);
}
void ProgramZones::ZoneEditorToggle() { d_->editors.ZoneEditorToggle(); }
void ProgramZones::ZoneShowHelp() { d_->editors.ZoneShowHelp(); }
void ProgramZones::ZoneRestoreAll() { d_->editors.ZoneRestoreAll(); }
void ProgramZones::ZoneDelete() { d_->editors.ZoneDelete(); }
void ProgramZones::ZoneDeleteAll() { d_->editors.ZoneDeleteAll(); }
void ProgramZones::ZoneProps() { d_->editors.ZoneProps(); }
void ProgramZones::ZoneNew() { d_->editors.ZoneNew(); }
void ProgramZones::ZoneAdjustStart() { d_->editors.ZoneAdjustStart(); }
void ProgramZones::HFEditorToggle() { d_->editors.HFEditorToggle(); }
void ProgramZones::HFShowHelp() { d_->editors.HFShowHelp(); }
void ProgramZones::HFNew() { d_->editors.HFNew(); }
void ProgramZones::HFAdjustStart() { d_->editors.HFAdjustStart(); }
void ProgramZones::HFApplyAll() { d_->editors.HFApplyAll(); }
void ProgramZones::HFDelete() { d_->editors.HFDelete(); }
void ProgramZones::HFDeleteAll() { d_->editors.HFDeleteAll(); }
void ProgramZones::ImageFill(int16_t doc, int32_t colourIndex) { d_->editors.ImageFill(doc, colourIndex); }
void ProgramZones::ImageFillPick(int16_t doc) { d_->editors.ImageFillPick(doc); }
void ProgramZones::AddCommands(app::CommandRegistry& commands,
                               docwindow::FrameDocuments& documents) {
  // Made before the commands are added, since they are given a reference to it. A second call
  // would destroy the first adapter while commands added earlier could still refer to it, so this
  // is to be called once for each object.
  d_->fillDocuments = std::make_unique<FillDocuments>(documents);
  // The commands get this object itself and not the editors, so a command passes through the
  // forwarding methods above. The object must therefore outlive the registry's use of them.
  zones::AddZoneCommands(commands, *this, *d_->fillDocuments);
}

}  // namespace program
