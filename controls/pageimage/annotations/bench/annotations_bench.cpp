// Zandrel Tessaly - GPL-3.0-or-later
// Repaints of a 300 dpi Letter page with annotations, each beside the same
// repaint without them: 200 highlights and 20 text annotations after a
// scroll (page fitted to the window's height), and a fill annotation over
// a quarter of the page at zoom 100.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "controls/pageimage/annotations/annotationfactory.h"
#include "controls/pageimage/bench/letterpage.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/image/imagecreate.h"
#include "outside/richtext/textservices.h"
#include "platform/core/eventloop.h"
#include "platform/forms/form.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace {

using pageimage_bench::kPageH;
using pageimage_bench::kPageW;
constexpr int kWindowW = 600, kWindowH = 1000;

struct View : pageimage_bench::PageWindow {
  View()
      : PageWindow(kWindowW, kWindowH, pageimage_bench::LetterPage(),
                   Docuvant::MakeAnnotationKinds()) {}
  void Annotate() {
    std::mt19937 random(5);
    for (int i = 0; i < 200; ++i) {
      Docuvant::AnnotationPtr a;
      ctl->CreateHighlightAnnotation(0x00FFFF, false, a);
      const int x = 300 + static_cast<int>(random() % 1800), y = 300 + 75 * (i % 36);
      a->Move(x, y, x + 300, y + 40);
      a->Show(1);
    }
    for (int i = 0; i < 20; ++i) {
      Docuvant::AnnotationPtr a;
      ctl->CreateTextAnnotation(true, false, a);
      const int x = 200 + 100 * (i % 10), y = 250 + 1500 * (i / 10);
      a->Move(x, y, x + 600, y + 200);
      a->put_Text("A note on the page, number " + std::to_string(i + 1));
      a->Show(1);
    }
  }
};

void RepaintAfterScroll(benchmark::State& state, bool annotated) {
  View v;
  if (annotated) v.Annotate();
  v.ctl->put_Zoom(v.fit);
  int i = 0;
  for (auto _ : state) {
    v.ctl->put_HorizontalScrollPos((++i & 1) ? 75 : 0);
    v.ctl->Window()->PaintInto(v.screen);
    benchmark::DoNotOptimize(v.screen.Pixels());
  }
  v.ctl->DeleteAnnotations();
}
void BM_RepaintAfterScroll_Plain(benchmark::State& s) { RepaintAfterScroll(s, false); }
void BM_RepaintAfterScroll_Annotated(benchmark::State& s) { RepaintAfterScroll(s, true); }
BENCHMARK(BM_RepaintAfterScroll_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintAfterScroll_Annotated)->Unit(benchmark::kMillisecond);

void RepaintAtFullSize(benchmark::State& state, bool fill) {
  View v;
  v.ctl->put_Zoom(100);
  if (fill) {
    Docuvant::AnnotationPtr a;
    v.ctl->CreateFillAnnotation(a);
    // A quarter of the page, seeded on the paper between two lines.
    a->Move(0, 60, kPageW / 2, 60 + kPageH / 2);
    a->put_ForeColor(0x00FF00);
    a->SetProperty("Fill", true);
    a->Show(1);
  }
  for (auto _ : state) {
    v.ctl->Window()->Invalidate();
    v.ctl->Window()->PaintInto(v.screen);
    benchmark::DoNotOptimize(v.screen.Pixels());
  }
  v.ctl->DeleteAnnotations();
}
void BM_RepaintAtFullSize_Plain(benchmark::State& s) { RepaintAtFullSize(s, false); }
void BM_RepaintAtFullSize_QuarterPageFill(benchmark::State& s) { RepaintAtFullSize(s, true); }
BENCHMARK(BM_RepaintAtFullSize_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintAtFullSize_QuarterPageFill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  zt::EventLoop ui;
  zt::EventLoop::InstallUi(&ui);
  zt::testing::ScopedRoots roots;
  zt::forms::Runtime::Start();
  zt::richtext::RegisterWindowlessTextServices();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zt::EventLoop::InstallUi(nullptr);
  zt::testing::RemoveTestRoot();  // _Exit skips its removal at the end
  std::_Exit(0);                  // the page and the windows go with the process
}
