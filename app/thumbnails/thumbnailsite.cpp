// Zandrel Tessaly - GPL-3.0-or-later
#include "app/thumbnails/thumbnailsite.h"

#include "app/core/usersettings.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docwindows.h"
#include "app/thumbnails/miniarathumbnails.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/picture.h"
#include "outside/docstore/page.h"
#include "outside/thumbnails/thumbnaillist.h"
#include "platform/forms/runtime.h"

namespace ThumbnailModule {

namespace {

// At the size of a stored thumbnail: a full page is never copied whole,
// and a bilevel page is scaled straight from its bits.
zt::gdi::Bitmap PictureOf(Docuvant::CDocuvantCtrl& control) {
  Docuvant::PicturePtr picture;
  // The call can report success and still hand back no picture, so both are tested. Either way the
  // caller gets an empty bitmap, which stands for "no picture" throughout this site.
  if (control.GetScaledPicture(zt::thumbnails::kStoredSide, picture) != Docuvant::S_OK || !picture)
    return {};
  return picture->Bitmap();
}

// Looks the window up by its tag on each call and keeps no pointer, so a window closed in between
// gives null here and not a stale control.
zt::thumbnails::Miniara* WindowControl(app::Documents& docs, int16_t doc) {
  frmChildDoc* w = docwindow::Window(docs, doc);
  return w ? ViewOf(w->Miniara()) : nullptr;
}

}  // namespace

// The same lookup as WindowSite::Control, for callers that have the table but no site.
zt::thumbnails::Miniara* ThumbnailView(app::Documents& docs, int16_t doc) { return WindowControl(docs, doc); }

zt::thumbnails::Miniara* WindowSite::Control(int16_t doc) { return WindowControl(docs_, doc); }
// Either flag is enough. The tag plays no part, because both flags belong to the page.
bool WindowSite::PageContainsColorInfo(int16_t, zt::docstore::Page& page) {
  return page.ContainsColorInfo() || page.ContainsColorJPEG();
}
// Goes by the document's display state and ignores the page: colour must be on and the 150 DPI
// display off. A tag without a document gives false.
bool WindowSite::UseHighResColor(int16_t doc, zt::docstore::Page&) {
  const app::DocModel* model = docs_.Doc(doc);
  return model && model->bDisplayingColor && !model->bDisplaying150DPIColor;
}
// The page view keeps the size chosen; the settings hold it only as loaded.
int16_t WindowSite::ThumbnailPercent(int16_t doc) {
  frmChildDoc* w = docwindow::Window(docs_, doc);
  // Without a window the size comes from the loaded setting's code, so code 4 gives 75.
  return w ? w->Ports().PageView().ThumbnailPercent()
           : ThumbnailPercentOfCode(app::Settings.ThumbnailSize);
}
zt::gdi::Bitmap WindowSite::ShownPicture(int16_t doc) {
  frmChildDoc* w = docwindow::Window(docs_, doc);
  return w ? PictureOf(w->ImageControl()) : zt::gdi::Bitmap();
}
void WindowSite::ClearPrintControl(int16_t doc) {
  if (frmChildDoc* w = docwindow::Window(docs_, doc)) w->ImageControlPrint().Clear();
}
// The picture stays in the print control after the return; ClearPrintControl is what empties it.
// No window, a failed load and a failed scaling all give the same empty bitmap.
zt::gdi::Bitmap WindowSite::LoadPrintControl(int16_t doc, const std::string& tiffPath) {
  frmChildDoc* w = docwindow::Window(docs_, doc);
  if (!w) return {};
  Docuvant::CDocuvantCtrl& print = w->ImageControlPrint();
  if (print.SetPictureFromFile(tiffPath) != Docuvant::S_OK) return {};
  return PictureOf(print);
}
void WindowSite::SetStatusText(const std::string& text) {
  // The status bar is the frame's; any window's page view reaches it.
  if (frmChildDoc* w = docwindow::Window(docs_, docs_.ActiveDocTag()))
    w->Ports().PageView().SetStatusText(text);
}
// Other handlers run inside this call and may close windows, so a control pointer fetched before
// it should be fetched again afterwards.
void WindowSite::LetMessagesRun() { zt::forms::Runtime::DoEvents(); }
void WindowSite::SizeDocControls(int16_t doc) {
  if (frmChildDoc* w = docwindow::Window(docs_, doc)) w->SizeDocControls();
}
void WindowSite::MarkDirty(int16_t doc) {
  // The model is marked directly only when the document has no window; with neither, nothing
  // happens.
  if (frmChildDoc* w = docwindow::Window(docs_, doc)) {
    w->MarkDirty();
  } else if (app::DocModel* model = docs_.Doc(doc)) {
    model->MarkDirty();
  }
}
// The magnifier would cover the thumbnails the window now shows.
void WindowSite::HideMagnifier(int16_t doc) {
  if (frmChildDoc* w = docwindow::Window(docs_, doc)) w->Ports().Magnifier().HideMagnifier();
}
void WindowSite::FocusWindow(int16_t doc) {
  if (frmChildDoc* w = docwindow::Window(docs_, doc)) w->TakeFocus();
}

int16_t ThumbnailPercentOfCode(int32_t code) {
  switch (code) {
    case 1: return 25;
    case 2: return 37;
    case 4: return 75;
    case 5: return 100;
    case 6: return 140;
    // Code 3 lands here together with 0 and negative codes, so the result stays within 25 to 140
    // and is never zero.
    default: return 50;
  }
}

}  // namespace ThumbnailModule
