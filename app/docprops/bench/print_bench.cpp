// Zandrel Tessaly - GPL-3.0-or-later
// Printing a 50-page recognised document into a PDF file, each page with
// two highlights and a sticky note drawn (or the note alone), against tiff2pdf turning the same
// 50 page pictures into a PDF file in the same run; and the same pages
// rendered through the print control, as a printer gets them.  All report
// pages per second.  The PDF print and tiff2pdf also run at 500 pages:
// the pages per second should stay level from 50 to 500.  These time the
// print routines alone; the print as the student waits for it, from the
// print dialog's OK to the file, is app/program/bench/print_bench.cpp.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include "platform/testing/benchsmoke.h"

#include <map>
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

constexpr int kWidth = 2550, kHeight = 3300;
// The short book's pages; two in a smoke run.
const int kPages = zt::testing::BenchSize(50, 2);

// kPages letter pages at 300 dpi with lines of word-like ink, one TIFF
// page each, G4 as scanned pages are kept; the book of more pages repeats
// them.
const std::string& Pictures(int pages = kPages) {
  static std::map<int, std::string> made;
  std::string& path = made[pages];
  if (path.empty())
    path = [pages] {
      const std::string p = zt::testing::MakeTempDir("printbench") + "/pages.tif";
      if (pages != kPages) {
        // The pages of the short book again and again: copied as they are.
        TIFF* in = TIFFOpen(Pictures().c_str(), "r");
        TIFF* out = TIFFOpen(p.c_str(), "w");
        std::string strip;
        for (int page = 0; page < pages; ++page) {
          TIFFSetDirectory(in, static_cast<tdir_t>(page % kPages));
          for (uint32_t tag : {TIFFTAG_IMAGEWIDTH, TIFFTAG_IMAGELENGTH, TIFFTAG_ROWSPERSTRIP}) {
            uint32_t v = 0;
            TIFFGetField(in, tag, &v);
            TIFFSetField(out, tag, v);
          }
          TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 1);
          TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 1);
          TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
          TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
          TIFFSetField(out, TIFFTAG_XRESOLUTION, 300.0);
          TIFFSetField(out, TIFFTAG_YRESOLUTION, 300.0);
          TIFFSetField(out, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
          TIFFSetField(out, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
          TIFFSetField(out, TIFFTAG_PAGENUMBER, page, pages);
          strip.resize(static_cast<std::size_t>(TIFFRawStripSize(in, 0)));
          TIFFReadRawStrip(in, 0, strip.data(), static_cast<tmsize_t>(strip.size()));
          TIFFWriteRawStrip(out, 0, strip.data(), static_cast<tmsize_t>(strip.size()));
          TIFFWriteDirectory(out);
        }
        TIFFClose(out);
        TIFFClose(in);
        return p;
      }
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
              for (auto& w : words)
                w.assign(row.size(), 0),
                    std::generate(w.begin(), w.end(), [&] { return random() % 3 ? 0xff : 0; });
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
  explicit BenchPages(bool highlights, int pages = kPages)
      : highlights_(highlights), pages_(pages) {
    control.SetUserMode(true);
  }
  std::vector<int32_t> PageNumbers() override {
    std::vector<int32_t> n;
    for (int i = 1; i <= pages_; ++i) n.push_back(i);
    return n;
  }
  bool Load(int32_t number, bool, Printing::LoadedPage& loaded) override {
    loaded.dpi = 300;
    return control.SetPictureFromFilePage(Pictures(pages_), number - 1) >= 0;
  }
  Docuvant::CDocuvantCtrl& Control() override { return control; }
  bool Stored(int32_t number, bool, Printing::StoredPicture& picture) override {
    picture.tiffPath = Pictures(pages_);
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
  Docuvant::CDocuvantCtrl control{Docuvant::MakeAnnotationKinds()};

 private:
  bool highlights_;
  int pages_;
};

void StartPrinting() {
  zt::forms::Runtime::Start();
  zt::richtext::RegisterWindowlessTextServices();
  Pictures();
}

// Args: 1 two highlights on every page besides its note, 0 the note
// alone; the pages.
void BM_PrintPagesToPdf(benchmark::State& state) {
  StartPrinting();
  const int count = static_cast<int>(state.range(1));
  Pictures(count);
  const std::string pdf = zt::testing::MakeTempDir("printbench") + "/out.pdf";
  bool cancelled = false;
  for (auto _ : state) {
    BenchPages pages(state.range(0) != 0, count);
    const Printing::PrintResult r = Printing::PrintImagePagesToPdf(pages, {}, cancelled, pdf);
    if (r.failed || r.sheets != count) state.SkipWithError("printing failed");
  }
  state.counters["pages_per_s"] = benchmark::Counter(
      static_cast<double>(count) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintPagesToPdf)
    ->Args({1, kPages})
    ->Args({0, kPages})
    ->Args({1, 10 * kPages})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zt::testing::BenchRounds(10))
    ->UseRealTime();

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
BENCHMARK(BM_PrintFiftyPagesThroughTheControl)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zt::testing::BenchRounds(1))
    ->UseRealTime();

// Arg: the pages.
void BM_Tiff2Pdf(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string pdf = zt::testing::MakeTempDir("printbench") + "/tiff2pdf.pdf";
  const std::string& pictures = Pictures(count);
  for (auto _ : state) {
    zt::shell::ProcessOptions o;
    o.args = {"tiff2pdf", "-o", pdf, pictures};
    if (!zt::shell::RunProcess(o).Succeeded()) state.SkipWithError("tiff2pdf failed");
  }
  state.counters["pages_per_s"] = benchmark::Counter(
      static_cast<double>(count) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Tiff2Pdf)
    ->Arg(kPages)
    ->Arg(10 * kPages)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zt::testing::BenchRounds(10))
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zt::testing::RemoveTestRoot();  // what the run made goes with it
  return 0;
}
