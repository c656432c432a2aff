// Zandrel Tessaly - GPL-3.0-or-later
// Repainting a 300 dpi Letter page (2550 x 3300, held in grey) fitted to a
// window 1000 pixels high and narrower than the page, after a scroll and
// after a zoom change, beside the window system's painter drawing the same
// page scaled into the same rectangle.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "controls/pageimage/bench/letterpage.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/image/imagecreate.h"
#include "platform/core/eventloop.h"
#include "platform/forms/form.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/devicecontext.h"
#include "platform/testing/testroots.h"

namespace {

using pageimage_bench::kPageH;
using pageimage_bench::kPageW;
constexpr int kWindowW = 600, kWindowH = 1000;

// The page, in grey, in a window narrower than the page; its screen is
// where the window is painted, as its backing store.
struct View : pageimage_bench::PageWindow {
  View() : PageWindow(kWindowW, kWindowH) {}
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
  zt::testing::RemoveTestRoot();  // _Exit skips its removal at the end
  std::_Exit(0);                  // the page and the windows go with the process
}
