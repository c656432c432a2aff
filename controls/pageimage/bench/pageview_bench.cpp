// Zandrel Tessaly - GPL-3.0-or-later
// Repainting a 300 dpi Letter page (2550 x 3300, held in grey) fitted to a
// window 1000 pixels high and narrower than the page, after a scroll and
// after a zoom change, beside the window system's painter drawing the same
// page scaled into the same rectangle.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/image/imagecreate.h"
#include "platform/core/eventloop.h"
#include "platform/forms/form.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/devicecontext.h"
#include "platform/testing/testroots.h"

namespace {

constexpr int kPageW = 2550, kPageH = 3300, kWindowW = 600, kWindowH = 1000;

// A page with lines of word-sized ink, as a scan of text looks.
ZNDImage::ImageRef LetterPage() {
  void* pixels = nullptr;
  ZNDImage::ImageRef page(ZNDImage::CreateImage(8, kPageW, kPageH, &pixels));
  page->FillRect(0, 0, kPageW - 1, kPageH - 1, 255);
  std::mt19937 random(3);
  for (int y = 300; y + 40 < kPageH - 300; y += 75) {
    for (int x = 300; x < kPageW - 400;) {
      const int w = 60 + static_cast<int>(random() % 200);
      page->FillRect(x, y, x + w, y + 40, 0);
      x += w + 30;
    }
  }
  page->SetResolution(300);
  return page;
}

struct View {
  View() {
    form = std::make_unique<zt::forms::Form>("frmBench");
    ctl = std::make_unique<Docuvant::CDocuvantCtrl>();
    ctl->SetUserMode(true);
    ctl->CreateControlWindow(*form, "ImageControl");
    ctl->put_BorderStyle(0);
    ctl->Window()->Move(0, 0, zt::forms::PixelsToTwipsX(kWindowW),
                        zt::forms::PixelsToTwipsY(kWindowH));
    ctl->SetPictureFromZNDImage(LetterPage().get());
    // Fit to the window's height, less the horizontal bar the narrow
    // window needs, so that neither zoom of the pair brings a vertical bar.
    const int dpi = ctl->Window()->LogicalDpiY();
    const int64_t h = kWindowH - zt::forms::HostedControl::ScrollBarHeight();
    fit = static_cast<int16_t>(h * 300 * 100 / (int64_t{kPageH} * dpi));
    ctl->put_Zoom(fit);
    ctl->Window()->PaintInto(screen);
  }
  std::unique_ptr<zt::forms::Form> form;
  std::unique_ptr<Docuvant::CDocuvantCtrl> ctl;
  int16_t fit = 100;
  zt::gdi::Bitmap screen;  // where the window is painted, as its backing store
};

View& TheView() {
  static View view;
  return view;
}

void BM_RepaintAfterScroll(benchmark::State& state) {
  View& v = TheView();
  v.ctl->put_Zoom(v.fit);
  int32_t max = 0;
  v.ctl->get_MaxXScroll(max);
  int i = 0;
  for (auto _ : state) {
    v.ctl->put_HorizontalScrollPos((++i & 1) ? 75 : 0);
    v.ctl->Window()->PaintInto(v.screen);
    benchmark::DoNotOptimize(v.screen.Pixels());
  }
  state.counters["scrollRange"] = max;
}
BENCHMARK(BM_RepaintAfterScroll)->Unit(benchmark::kMillisecond);

void BM_RepaintAfterZoom(benchmark::State& state) {
  View& v = TheView();
  int i = 0;
  for (auto _ : state) {
    v.ctl->put_Zoom(static_cast<int16_t>(v.fit - ((++i & 1) ? 1 : 0)));
    v.ctl->Window()->PaintInto(v.screen);
    benchmark::DoNotOptimize(v.screen.Pixels());
  }
}
BENCHMARK(BM_RepaintAfterZoom)->Unit(benchmark::kMillisecond);

// The painter's scaled draw of the same page (as a 32-bit bitmap, its own
// fastest form) into the page's rectangle, clipped to the window.
void BM_PainterScaledDraw(benchmark::State& state) {
  View& v = TheView();
  ZNDImage::CImage& page = *v.ctl->PageImage();
  zt::gdi::Bitmap source(page.GetWidth(), page.GetHeight());
  ZNDImage::DrawTarget t{source.Pixels(), source.Stride(), source.Width(), source.Height(), 0};
  page.Draw(t, {0, 0, source.Width(), source.Height()}, {0, 0}, ZNDImage::kSrcCopy);
  const zt::gdi::Rect pageRect = v.ctl->ImageToClient({0, 0, kPageW, kPageH});
  zt::gdi::Bitmap window(kWindowW, kWindowH);
  zt::gdi::PaintedBitmapDC dc(window);
  dc.SetClipRect(window.Bounds());
  for (auto _ : state) {
    dc.StretchBlit(pageRect, source, source.Bounds());
    benchmark::DoNotOptimize(window.Pixels());
  }
}
BENCHMARK(BM_PainterScaledDraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  zt::EventLoop ui;
  zt::EventLoop::InstallUi(&ui);
  zt::testing::ScopedRoots roots;
  zt::forms::Runtime::Start();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zt::EventLoop::InstallUi(nullptr);
  std::_Exit(0);  // the page and the windows go with the process
}
