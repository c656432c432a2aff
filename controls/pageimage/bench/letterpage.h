// Zandrel Tessaly - GPL-3.0-or-later
// The page and the window the page-image benchmarks paint: a 300 dpi Letter
// scan of text, shown by a page-image control in a window of a given size.
#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/image/imagecreate.h"
#include "platform/forms/form.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/bitmap.h"

namespace pageimage_bench {

constexpr int kPageW = 2550, kPageH = 3300;

// Lines of word-sized ink, as a scan of text looks; 8 bits a pixel (grey) or
// 1 (bilevel).  Textured: each word's ink broken by a little texture, as G4
// meets it in a real scan, so the page's G4 is about a real scan's size.
inline ZNDImage::ImageRef LetterPage(int bitsPerPixel = 8, bool textured = false) {
  const uint32_t white = bitsPerPixel == 1 ? 1 : 255;
  void* pixels = nullptr;
  ZNDImage::ImageRef page(ZNDImage::CreateImage(bitsPerPixel, kPageW, kPageH, &pixels));
  page->FillRect(0, 0, kPageW - 1, kPageH - 1, white);
  std::mt19937 random(3);
  for (int y = 300; y + 40 < kPageH - 300; y += 75) {
    for (int x = 300; x < kPageW - 400;) {
      const int w = 60 + static_cast<int>(random() % 200);
      page->FillRect(x, y, x + w, y + 40, 0);
      if (textured)
        for (int yy = y; yy <= y + 40; ++yy)
          for (int xx = x + yy % 7; xx <= x + w; xx += 7) page->FillRect(xx, yy, xx, yy, white);
      x += w + 30;
    }
  }
  page->SetResolution(300);
  return page;
}

// A borderless page-image control on form, windowW x windowH pixels, as a
// user who reads sees it, hosting annotations of kinds (none: no kinds).
inline std::unique_ptr<Docuvant::CDocuvantCtrl> PageControl(
    zt::forms::Form& form, int windowW, int windowH,
    std::shared_ptr<Docuvant::IAnnotationFactory> kinds = nullptr) {
  auto ctl = std::make_unique<Docuvant::CDocuvantCtrl>(std::move(kinds));
  ctl->SetUserMode(true);
  ctl->CreateControlWindow(form, "ImageControl");
  ctl->put_BorderStyle(0);
  ctl->Window()->Move(0, 0, zt::forms::PixelsToTwipsX(windowW), zt::forms::PixelsToTwipsY(windowH));
  return ctl;
}

// A page-image control on a form, windowW x windowH pixels, showing page at
// the zoom that fits the window's height less the horizontal bar a window
// narrower than the page needs (so neither zoom of a pair brings a vertical
// bar), painted once into screen, its backing store.
struct PageWindow {
  PageWindow(int windowW, int windowH, ZNDImage::ImageRef page = LetterPage(),
             std::shared_ptr<Docuvant::IAnnotationFactory> kinds = nullptr) {
    form = std::make_unique<zt::forms::Form>("frmBench");
    ctl = PageControl(*form, windowW, windowH, std::move(kinds));
    ctl->SetPictureFromZNDImage(page.get());
    const int dpi = ctl->Window()->LogicalDpiY();
    const int64_t h = windowH - zt::forms::HostedControl::ScrollBarHeight();
    fit = static_cast<int16_t>(h * 300 * 100 / (int64_t{kPageH} * dpi));
    ctl->put_Zoom(fit);
    ctl->Window()->PaintInto(screen);
  }
  std::unique_ptr<zt::forms::Form> form;
  std::unique_ptr<Docuvant::CDocuvantCtrl> ctl;
  int16_t fit = 100;
  zt::gdi::Bitmap screen;
};

}  // namespace pageimage_bench
