// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_WINDOWMAGNIFIERSOURCE_H
#define APP_PAGEVIEW_WINDOWMAGNIFIERSOURCE_H

// What the spoken-word magnifier reads in the program: the active
// document window, its page picture and word layer through the page
// view's host, and the command's check mark.  UI thread only.

#include <cstdint>

#include "app/frameface/modalneighbours.h"
#include "app/pageview/frmhighlightdisplay.h"
#include "controls/pageimage/picture.h"

namespace pageview {

class PageViewSite;

// The program's main window, to which the keys that reach the magnifier go
// on.
class MagnifierMainWindow : public app::MainWindowSource {};

class WindowMagnifierSource final : public MagnifierSource {
 public:
  // Both outlive this object.
  WindowMagnifierSource(PageViewSite& site, MagnifierMainWindow& mainWindow)
      : site_(site), mainWindow_(mainWindow) {}
  int16_t ActiveDocTag() override;
  bool ShowsPageImage(int16_t doc) override;
  // Held until the next call, so the bitmap stays while it is drawn.
  const zt::gdi::Bitmap* PagePicture(int16_t doc) override;
  // In shown-picture pixels: halved on the 150-dpi colour picture.
  bool PageWord(int16_t doc, int32_t n, Word& word) override;
  void CheckCommand(bool on) override;
  bool FrameAreas(Area& frame, Area& documents) override;
  bool WordOnScreen(int16_t doc, int32_t n, Area& place) override;
  PrefFileModule::PrefFiles& Prefs() override;
  zt::forms::Form* MainWindow() override { return mainWindow_.MainWindow(); }

 private:
  PageViewSite& site_;
  MagnifierMainWindow& mainWindow_;
  Docuvant::PicturePtr picture_;
};

}  // namespace pageview

#endif  // APP_PAGEVIEW_WINDOWMAGNIFIERSOURCE_H
