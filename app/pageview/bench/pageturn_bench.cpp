// Zandrel Tessaly - GPL-3.0-or-later
// A page turn in a 500-page document: from the page change to the new page
// drawn, offscreen.  Each turn takes the next page's text picture out of
// the document store, shows it in a window's page image control at the
// default fit (fit width) and paints the window into its backing store.
// The counters give the median and the worst turn over all 500 pages, the
// first turn, and the median of the paint alone (the rest is the load);
// and the process's resident memory after 10 and after all 500 pages,
// which the page cache should keep level (target: bounded, whatever the
// length of the document).
#include <optional>
#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <fstream>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "app/core/usersettings.h"
#include "app/pageview/imaging.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/viewstate.h"
#include "controls/pageimage/bench/letterpage.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/image/imagecreate.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "platform/core/eventloop.h"
#include "platform/forms/form.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/bitmap.h"
#include "platform/testing/testroots.h"

namespace {

// The document's pages; five in a smoke run.
const int kPages = zt::testing::BenchSize(500, 5);
constexpr int kWindowW = 900, kWindowH = 1000;

// A bilevel Letter page of textured text, its G4 about a real scan's size.
ZNDImage::ImageRef LetterPage() { return pageimage_bench::LetterPage(1, true); }

class BenchWindow : public pageview::testing::NullPageWindow {
 public:
  explicit BenchWindow(Docuvant::CDocuvantCtrl& c) : image_(pageview::MakeDocuvantImageControl(c)) {}
  int16_t Tag() override { return 1; }
  pageview::WindowViewState View() override { return view_; }
  void SetView(const pageview::WindowViewState& v) override { view_ = v; }
  pageview::ImageControl& Image() override { return *image_; }
  bool IsDisplayingText() override { return false; }
  bool DisplayingColor() override { return false; }
  void SetDisplayingColor(bool) override {}
  bool Displaying150DPIColor() override { return false; }
  void SetDisplaying150DPIColor(bool) override {}
  int32_t CurrentPageNumber() override { return page; }
  int32_t SectionPageCount() override { return kPages; }
  int32_t page = 1;

 private:
  std::unique_ptr<pageview::ImageControl> image_;
  pageview::WindowViewState view_;
};

class BenchPorts : public pageview::testing::NullPageViewPorts {
 public:
  pageview::PageWindow* Window(int16_t tag) override { return tag == 1 ? window : nullptr; }
  int16_t ActiveDocTag() override { return 1; }
  int16_t UpperBound() override { return 1; }
  pageview::ScreenMetrics Metrics() override {
    pageview::ScreenMetrics m;
    m.dpiY = dpi;
    return m;
  }
  pageview::PageWindow* window = nullptr;
  int32_t dpi = 96;
};

struct Fixture {
  Fixture() {
    form = std::make_unique<zt::forms::Form>("frmBench");
    ctl = pageimage_bench::PageControl(*form, kWindowW, kWindowH);
    ctl->SetPictureFromZNDImage(LetterPage().get());
    const std::string tif = zt::testing::MakeTempDir("turn") + "/page.tif";
    ctl->SaveToTIFF(tif);
    // Saved and opened again, as a document the user pages through: each
    // page's picture comes out of the file when it is turned to.
    {
      auto made = store.CreateDocument();
      auto pages = made->RootSection()->Pages();
      for (int i = 0; i < kPages; ++i) pages->Add()->CopyTextPictureToPage(tif, false);
      made->SetFileName(tif + ".znd");
      made->SaveFile();
    }
    doc = store.OpenDocument(tif + ".znd");
    auto pages = doc->RootSection()->Pages();
    for (int i = 1; i <= kPages; ++i) all.push_back(pages->Item(i));
    window = std::make_unique<BenchWindow>(*ctl);
    host.window = window.get();
    host.dpi = ctl->Window()->LogicalDpiY();
    app::Settings.ImageDefaultFitCode = app::kFitWidth;
    ctl->Window()->PaintInto(screen);
    ::malloc_trim(0);  // the made document's memory, so the figures start level
  }
  std::unique_ptr<zt::forms::Form> form;
  std::unique_ptr<Docuvant::CDocuvantCtrl> ctl;
  zt::docstore::Pagivane store;
  std::shared_ptr<zt::docstore::Document> doc;
  std::vector<std::shared_ptr<zt::docstore::Page>> all;
  std::unique_ptr<BenchWindow> window;
  BenchPorts host;
  pageview::testing::NullFrameControls frame;
  docwindow::WindowState windows;
  pageview::PageViewSite site{host, frame, windows};
  zt::gdi::Bitmap screen;
};

// The process's resident memory, in MB.
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

void BM_PageTurn(benchmark::State& state) {
  Fixture& f = TheFixture();
  std::vector<double> ms, paint;
  ms.reserve(kPages);
  paint.reserve(kPages);
  int i = 0;
  for (auto _ : state) {
    const int n = i++ % kPages;
    const auto start = std::chrono::steady_clock::now();
    f.window->page = n + 1;
    const bool shown = Imaging::LeadOpenCPCPicture(f.site, f.window.get(), *f.all[n], true);
    const auto loaded = std::chrono::steady_clock::now();
    f.ctl->Window()->PaintInto(f.screen);
    const auto end = std::chrono::steady_clock::now();
    if (!shown) state.SkipWithError("the page was not shown");
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    paint.push_back(std::chrono::duration<double, std::milli>(end - loaded).count());
    benchmark::DoNotOptimize(f.screen.Pixels());
    if (i == 10) state.counters["rss_10_pages_mb"] = ResidentMb();
  }
  state.counters["rss_all_pages_mb"] = ResidentMb();
  if (ms.empty()) return;
  state.counters["first_ms"] = ms.front();
  std::sort(ms.begin(), ms.end());
  std::sort(paint.begin(), paint.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["paint_median_ms"] = paint[paint.size() / 2];
  state.counters["worst_ms"] = ms.back();
  state.counters["zoom_percent"] = f.site.Zoom().percent;
}
BENCHMARK(BM_PageTurn)->Iterations(zt::testing::BenchRounds(kPages))->Unit(benchmark::kMillisecond);

// The parts of a turn, to see where its time goes: 0 the text picture out
// of the store, 1 that and its load into the control, 2 the paint, 3 the
// store and the TIFF decode alone.
void BM_Parts(benchmark::State& state) {
  Fixture& f = TheFixture();
  int i = 0;
  for (auto _ : state) {
    auto& page = *f.all[i++ % kPages];
    if (state.range(0) == 0) {
      const std::string file = page.CopyTextPictureFromPage();
      std::remove(file.c_str());
    } else if (state.range(0) == 1) {
      const std::string file = page.CopyTextPictureFromPage();
      f.ctl->SetPictureFromFilePage(file, 0);
      std::remove(file.c_str());
    } else if (state.range(0) == 3) {
      const std::string file = page.CopyTextPictureFromPage();
      ZNDImage::ImageRef img(ZNDImage::CreateImageFromFileName(file.c_str(), 0, 0));
      benchmark::DoNotOptimize(img.get());
      std::remove(file.c_str());
    } else {
      f.ctl->Window()->PaintInto(f.screen);
    }
  }
}
BENCHMARK(BM_Parts)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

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
  // The document and the windows go with the process; the folders it
  // made (the document, its working copy) go first.
  zt::testing::RemoveTestRoot();
  std::fflush(stdout);  // _Exit leaves the report in its buffer when it goes to a pipe
  std::_Exit(0);
}
