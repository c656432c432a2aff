// Zandrel Tessaly - GPL-3.0-or-later
// Printing a 50-page recognised document into a PDF file, each page with
// two highlights and a sticky note drawn (or the note alone), against tiff2pdf turning the same
// 50 page pictures into a PDF file in the same run; and the same pages
// rendered through the print control, as a printer gets them.  All report
// pages per second.
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <random>
#include <string>
#include <vector>

#include "app/docprops/printing.h"
#include "app/docprops/tests/nullports.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/richtext/textservices.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/printer.h"
#include "platform/shell/process.h"
#include "platform/testing/testroots.h"

namespace {

constexpr int kPages = 50, kWidth = 2550, kHeight = 3300;

// A letter page at 300 dpi with lines of word-like ink, one TIFF page
// each, G4 as scanned pages are kept.
const std::string& Pictures() {
  static const std::string path = [] {
    const std::string p = zt::testing::MakeTempDir("printbench") + "/pages.tif";
    TIFF* t = TIFFOpen(p.c_str(), "w");
    std::mt19937 random(7);
    std::vector<uint8_t> row(kWidth / 8);
    for (int page = 0; page < kPages; ++page) {
      TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kWidth);
      TIFFSetField(t, TIFFTAG_IMAGELENGTH, kHeight);
      TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
      TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
      TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
      TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
      TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, kHeight);
      TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0);
      TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0);
      TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
      TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
      TIFFSetField(t, TIFFTAG_PAGENUMBER, page, kPages);
      std::vector<std::vector<uint8_t>> words(60);
      for (int y = 0; y < kHeight; ++y) {
        std::fill(row.begin(), row.end(), 0);
        const int line = y % 60;
        if (y > 300 && y < kHeight - 300 && line > 10 && line < 40) {
          if (line == 11)
            for (auto& w : words) w.assign(row.size(), 0), std::generate(w.begin(), w.end(), [&] { return random() % 3 ? 0xff : 0; });
          const auto& w = words[(y / 60) % words.size()];
          for (std::size_t i = 37; i + 37 < row.size(); ++i) row[i] = w[i];
        }
        TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0);
      }
      TIFFWriteDirectory(t);
    }
    TIFFClose(t);
    return p;
  }();
  return path;
}

class BenchPages final : public Printing::NullImagePages {
 public:
  explicit BenchPages(bool highlights) : highlights_(highlights) { control.SetUserMode(true); }
  std::vector<int32_t> PageNumbers() override {
    std::vector<int32_t> n;
    for (int i = 1; i <= kPages; ++i) n.push_back(i);
    return n;
  }
  bool Load(int32_t number, bool, Printing::LoadedPage& loaded) override {
    loaded.dpi = 300;
    return control.SetPictureFromFilePage(Pictures(), number - 1) >= 0;
  }
  Docuvant::CDocuvantCtrl& Control() override { return control; }
  bool Stored(int32_t number, bool, Printing::StoredPicture& picture) override {
    picture.tiffPath = Pictures();
    picture.page = static_cast<uint32_t>(number - 1);
    picture.dpi = 300;
    return true;
  }
  std::vector<Printing::PrintHighlight> Highlights(int32_t) override {
    if (!highlights_) return {};
    return {{{300, 600, 2200, 660}, 0x0000FFFF, false}, {{300, 1200, 1400, 1260}, 0x00FFFF00, true}};
  }
  std::vector<Printing::PrintNote> Notes(int32_t page) override {
    return {{"A note on page " + std::to_string(page), 3, page, {1800, 120, 2400, 280}}};
  }
  Docuvant::CDocuvantCtrl control;

 private:
  bool highlights_;
};

void StartPrinting() {
  zt::forms::Runtime::Start();
  Docuvant::InstallAnnotationKinds();
  zt::richtext::RegisterWindowlessTextServices();
  Pictures();
}

void BM_PrintFiftyPagesToPdf(benchmark::State& state) {
  StartPrinting();
  const std::string pdf = zt::testing::MakeTempDir("printbench") + "/out.pdf";
  bool cancelled = false;
  for (auto _ : state) {
    BenchPages pages(state.range(0) != 0);
    const Printing::PrintResult r = Printing::PrintImagePagesToPdf(pages, {}, cancelled, pdf);
    if (r.failed || r.sheets != kPages) state.SkipWithError("printing failed");
  }
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(kPages) * state.iterations(), benchmark::Counter::kIsRate);
}
// Argument 1: two highlights on every page besides its note; 0: the note
// alone.
BENCHMARK(BM_PrintFiftyPagesToPdf)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_PrintFiftyPagesThroughTheControl(benchmark::State& state) {
  StartPrinting();
  const std::string pdf = zt::testing::MakeTempDir("printbench") + "/rendered.pdf";
  bool cancelled = false;
  for (auto _ : state) {
    BenchPages pages(true);
    const Printing::PrintResult r = Printing::PrintImagePages(
        pages, {}, cancelled, [&](bool landscape, std::string* error) {
          return Printing::OpenTarget({"", pdf}, "bench", landscape, error);
        });
    if (r.failed || r.sheets != kPages) state.SkipWithError("printing failed");
  }
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(kPages) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintFiftyPagesThroughTheControl)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_Tiff2PdfFiftyPages(benchmark::State& state) {
  const std::string pdf = zt::testing::MakeTempDir("printbench") + "/tiff2pdf.pdf";
  Pictures();
  for (auto _ : state) {
    zt::shell::ProcessOptions o;
    o.args = {"tiff2pdf", "-o", pdf, Pictures()};
    if (!zt::shell::RunProcess(o).Succeeded()) state.SkipWithError("tiff2pdf failed");
  }
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(kPages) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Tiff2PdfFiftyPages)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
