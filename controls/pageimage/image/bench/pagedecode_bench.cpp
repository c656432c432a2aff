// Zandrel Tessaly - GPL-3.0-or-later
// Opening a 300 dpi Letter page (2550 x 3300, CCITT Group 4) and scaling it
// to fit a 1000-pixel-high view, against libtiff's bare decode of the same
// file.  Target: our whole path at most 1.5 times the bare decode.  Beside
// them, a 1-bit page made the screen's grey view with and without a whole
// grey copy.
//
// And every page of a book of 50 or 500 pages reached in turn, each on a
// file opened afresh as the program's readers do (a page's depth, and its
// Group 4 strip as printing takes it), against libtiff's own walk from
// the first page to each: the counter s_per_page should stay level from
// 50 to 500 pages.
#include "controls/pageimage/image/bilevelgray.h"
#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/tiffio.h"
#include "platform/core/tempnames.h"

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>

namespace {

constexpr int kWidth = 2550, kHeight = 3300;

// A page of text-like ink: lines of word-sized black boxes on white.
const std::string& PagePath() {
  static const std::string path = [] {
    const std::string file = zt::temp::NewFile("pageimage-bench-", ".tif");
    void* pixels = nullptr;
    ZNDImage::ImageRef page(ZNDImage::CreateImage(1, kWidth, kHeight, &pixels));
    auto* ipl = static_cast<ZNDImage::CIplImage*>(page.get());
    std::memset(ipl->Kit().data, 0xFF, ipl->Kit().imageSize);
    std::mt19937 rng(300);
    for (int top = 150; top + 40 < kHeight - 150; top += 50) {
      for (int left = 150; left < kWidth - 300;) {
        const int w = 40 + static_cast<int>(rng() % 160);
        for (int y = top; y < top + 32; ++y) {
          for (int x = left; x < left + w; x += 1 + static_cast<int>(rng() % 3)) {
            page->SetPixel(x, y, 0);
          }
        }
        left += w + 25;
      }
    }
    page->SetResolution(300);
    ZNDImage::CDiskFile out(file, ZNDImage::CDiskFile::Mode::Create);
    page->SaveAsTIFF(out);
    return file;
  }();
  return path;
}

void BM_LibtiffBareDecode(benchmark::State& state) {
  const std::string& path = PagePath();
  TIFFSetErrorHandler(nullptr);
  std::vector<uint8_t> row((kWidth + 7) / 8);
  for (auto _ : state) {
    TIFF* tif = TIFFOpen(path.c_str(), "rm");
    for (uint32_t y = 0; y < kHeight; ++y) TIFFReadScanline(tif, row.data(), y, 0);
    TIFFClose(tif);
    benchmark::DoNotOptimize(row.data());
  }
}
BENCHMARK(BM_LibtiffBareDecode)->Unit(benchmark::kMillisecond);

void BM_OpenPageAndFitToView(benchmark::State& state) {
  const std::string& path = PagePath();
  const int quality = static_cast<int>(state.range(0));
  const float percent = 1000.0f * 100.0f / kHeight;
  for (auto _ : state) {
    ZNDImage::ImageRef page(ZNDImage::CreateImageFromFileName(path.c_str(), 1, 0));
    ZNDImage::ImageRef view(page->Zoom(percent, quality));
    benchmark::DoNotOptimize(view->GetPixel(0, 0));
  }
}
BENCHMARK(BM_OpenPageAndFitToView)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The control's part of a page turn: the 1-bit page made the grey page it
// shows, and the visible area (a 900 x 1000 window at fit width) scaled
// into the view cache.  Arg 0: through the whole grey copy; 1: from the
// bits.  The quality is the control's default (1).
void BM_BilevelPageToScreenGrey(benchmark::State& state) {
  const std::string& path = PagePath();
  const bool fromBits = state.range(0) == 1;
  const float percent = 880.0f * 100.0f / kWidth;
  const ZNDImage::Rect visible{0, 0, kWidth, static_cast<int>(1000 * 100 / percent)};
  ZNDImage::ImageRef page(ZNDImage::CreateImageFromFileName(path.c_str(), 1, 0));
  for (auto _ : state) {
    ZNDImage::ImageRef gray(fromBits ? ZNDImage::MakeBilevelGray(page.get(), true)
                                     : page->ConvertBWToGray(true));
    ZNDImage::ImageRef view(gray->Zoom(visible, percent, 1));
    benchmark::DoNotOptimize(view->GetPixel(0, 0));
  }
}
BENCHMARK(BM_BilevelPageToScreenGrey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A book of small G4 pages: the walk's cost is a directory's, whatever
// the page's size.
std::map<int, std::string>& Books() {
  static std::map<int, std::string> books;
  return books;
}
const std::string& BookPath(int pages) {
  std::string& path = Books()[pages];
  if (!path.empty()) return path;
  path = zt::temp::NewFile("pageimage-book-", ".tif");
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  std::vector<uint8_t> row(32, 0);
  for (int p = 0; p < pages; ++p) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 256);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 64);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 64);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 300.0);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 300.0);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tif, TIFFTAG_PAGENUMBER, p, pages);
    for (uint32_t y = 0; y < 64; ++y) {
      row[y % 32] = static_cast<uint8_t>(p);
      TIFFWriteScanline(tif, row.data(), y, 0);
    }
    TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
  return path;
}

// Seconds a page (shown as u for microseconds).
void PerPage(benchmark::State& state, int pages) {
  state.counters["s_per_page"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * pages,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Arg: the book's pages; each page's depth, then its strip.
void BM_EveryPageOfABook(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::string& path = BookPath(pages);
  int bits = 0;
  for (auto _ : state) {
    for (int p = 0; p < pages; ++p) {
      ZNDImage::CDiskFile file(path, ZNDImage::CDiskFile::Mode::Read);
      bits += ZNDImage::GetTIFFBitsPerPixel(&file, static_cast<uint32_t>(p));
      file.Seek(0, ZNDImage::CFile::SeekFrom::Begin);
      ZNDImage::TiffG4Strip strip;
      if (!ZNDImage::ReadG4StripTIFF(&file, static_cast<uint32_t>(p), strip))
        state.SkipWithError("no strip");
    }
  }
  benchmark::DoNotOptimize(bits);
  PerPage(state, pages);
}
BENCHMARK(BM_EveryPageOfABook)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// The same pages reached by libtiff's walk on a fresh handle, twice a page.
void BM_EveryPageOfABookByLibtiffsWalk(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::string& path = BookPath(pages);
  TIFFSetErrorHandler(nullptr);
  uint16_t bits = 0;
  for (auto _ : state) {
    for (int p = 0; p < pages; ++p) {
      for (int twice = 0; twice < 2; ++twice) {
        TIFF* tif = TIFFOpen(path.c_str(), "rm");
        if (tif == nullptr || !TIFFSetDirectory(tif, static_cast<tdir_t>(p)))
          state.SkipWithError("no page");
        if (tif != nullptr) {
          TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
          TIFFClose(tif);
        }
      }
    }
  }
  benchmark::DoNotOptimize(bits);
  PerPage(state, pages);
}
BENCHMARK(BM_EveryPageOfABookByLibtiffsWalk)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // What the run made goes with it.
  std::error_code ignored;
  std::filesystem::remove(PagePath(), ignored);
  for (const auto& [pages, path] : Books()) std::filesystem::remove(path, ignored);
  return 0;
}
