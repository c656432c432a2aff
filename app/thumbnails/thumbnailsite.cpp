// Zandrel Tessaly - GPL-3.0-or-later
#include "app/thumbnails/thumbnailsite.h"

#include "app/core/usersettings.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowseams.h"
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
ThumbnailSite defaultSite;
ThumbnailSite* installed = nullptr;

// At the size of a stored thumbnail: a full page is never copied whole,
// and a bilevel page is scaled straight from its bits.
zt::gdi::Bitmap PictureOf(Docuvant::CDocuvantCtrl& control) {
  Docuvant::PicturePtr picture;
  if (control.GetScaledPicture(zt::thumbnails::kStoredSide, picture) != Docuvant::S_OK || !picture)
    return {};
  return picture->Bitmap();
}
}  // namespace

zt::thumbnails::Miniara* ThumbnailSite::Control(int16_t doc) {
  frmChildDoc* w = docwindow::Window(doc);
  return w ? ViewOf(w->Miniara()) : nullptr;
}

bool ThumbnailSite::PageContainsColorInfo(int16_t, zt::docstore::Page& page) {
  return page.ContainsColorInfo();
}

bool ThumbnailSite::UseHighResColor(int16_t doc, zt::docstore::Page&) {
  const app::DocModel* model = app::Docs().Doc(doc);
  return model && model->bDisplayingColor && !model->bDisplaying150DPIColor;
}

int16_t ThumbnailSite::ThumbnailPercent() {
  return ThumbnailPercentOfCode(app::Settings.ThumbnailSize);
}

zt::gdi::Bitmap ThumbnailSite::ShownPicture(int16_t doc) {
  frmChildDoc* w = docwindow::Window(doc);
  return w ? PictureOf(w->ImageControl()) : zt::gdi::Bitmap();
}

void ThumbnailSite::ClearPrintControl(int16_t doc) {
  if (frmChildDoc* w = docwindow::Window(doc)) w->ImageControlPrint().Clear();
}

zt::gdi::Bitmap ThumbnailSite::LoadPrintControl(int16_t doc, const std::string& tiffPath) {
  frmChildDoc* w = docwindow::Window(doc);
  if (!w) return {};
  Docuvant::CDocuvantCtrl& print = w->ImageControlPrint();
  if (print.SetPictureFromFile(tiffPath) != Docuvant::S_OK) return {};
  return PictureOf(print);
}

void ThumbnailSite::SetStatusText(const std::string& text) {
  // The status bar is the frame's; any window's page view reaches it.
  if (frmChildDoc* w = docwindow::Window(app::Docs().ActiveDocTag())) w->Neighbours().PageView().SetStatusText(text);
}

void ThumbnailSite::LetMessagesRun() { zt::forms::Runtime::DoEvents(); }

void ThumbnailSite::SizeDocControls(int16_t doc) {
  if (frmChildDoc* w = docwindow::Window(doc)) w->SizeDocControls();
}

void ThumbnailSite::MarkDirty(int16_t doc) {
  if (frmChildDoc* w = docwindow::Window(doc)) {
    w->MarkDirty();
  } else if (app::DocModel* model = app::Docs().Doc(doc)) {
    model->MarkDirty();
  }
}

void ThumbnailSite::FocusWindow(int16_t doc) {
  if (frmChildDoc* w = docwindow::Window(doc)) w->TakeFocus();
}

ThumbnailSite& Site() { return installed ? *installed : defaultSite; }
int16_t ThumbnailPercentOfCode(int32_t code) {
  switch (code) {
    case 1: return 25;
    case 2: return 37;
    case 4: return 75;
    case 5: return 100;
    case 6: return 140;
    default: return 50;
  }
}

ScopedThumbnailSite::ScopedThumbnailSite(ThumbnailSite* site) : previous_(installed) {
  installed = site;
}
ScopedThumbnailSite::~ScopedThumbnailSite() { installed = previous_; }

}  // namespace ThumbnailModule
