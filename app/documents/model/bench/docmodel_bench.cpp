// Zandrel Tessaly - GPL-3.0-or-later
// Opening a large document to its first page shown (working copy
// included), and saving after one changed page, against a small document.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/common/tagproplist.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/tests/nulldocports.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "platform/core/files.h"
#include "platform/core/eventloop.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"

namespace {

// A scanned-looking page: 2480 x 3508 at 300 dpi, bilevel, compressed.
std::string PageTiff(const std::string& dir) {
  const std::string path = dir + "/page.tif";
  TIFF* t = TIFFOpen(path.c_str(), "w");
  const int w = 2480, h = 3508;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  // The whole page is one strip, so its 3508 rows are compressed together and must be written in
  // order from the top.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, h);
  // One bit for each pixel, rounded up to whole bytes: 2480 pixels take 310 bytes.
  std::vector<uint8_t> row(static_cast<std::size_t>((w + 7) / 8));
  for (int y = 0; y < h; ++y) {
    // Imitates lines of text: 12 black rows in each 48, broken into words of 5 black bytes out of
    // 9, with white margins outside bytes 21 to 289. Set bits are black because the photometric
    // tag makes zero white.
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = ((y / 12) % 4 == 1 && i % 9 < 5 && i > 20 && i + 20 < row.size()) ? 0xFF : 0;
    TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0);
  }
  TIFFClose(t);
  return path;
}

// What the benchmarks share: a temp folder, the page picture and the document table. The members'
// order matters: docPorts is declared before docs and so outlives it, and the sub-folders are made
// before the table that is given them.
struct Setup {
  Setup() : dir(zt::testing::MakeTempDir("bench")) {
    ::mkdir((dir + "/user").c_str(), 0700);
    ::mkdir((dir + "/temp").c_str(), 0700);
    docs = std::make_unique<app::ScopedDocuments>(docPorts, dir + "/user", dir + "/temp");
    tiff = PageTiff(dir);
  }
  app::Documents& Table() { return **docs; }
  // Fills every page from the same TIFF and names the file after its page count, so a second call
  // with the same count writes to the same path.
  std::string Make(int pages) {
    auto doc = Table().Store().CreateDocument();
    for (int i = 0; i < pages; ++i) doc->RootSection()->Pages()->Add()->CopyTextPictureToPage(tiff, false);
    const std::string path = dir + "/doc" + std::to_string(pages) + ".znd";
    doc->SetFileName(path);
    doc->SaveFile();
    return path;
  }
  std::string dir, tiff;
  zt::testing::RecordedNotices notices;
  doctest::NullDocPorts docPorts;
  std::unique_ptr<app::ScopedDocuments> docs;
};

// Built on the first call rather than at program start, because main must install the event loop
// and move the roots before Setup runs.
Setup& S() {
  static Setup s;
  return s;
}

// Measures from opening until the current page has been fetched. Building the document happens
// before the loop and is not timed.
void BM_OpenToFirstPage(benchmark::State& state) {
  const std::string path = S().Make(static_cast<int>(state.range(0)));
  app::Documents& docs = S().Table();
  for (auto _ : state) {
    if (fileModule::OpenFile(docs, path) <= 0) state.SkipWithError("open failed");
    const int16_t tag = docs.ActiveDocTag();
    benchmark::DoNotOptimize(docs.Doc(tag)->CurrentPage());
    // Closing is kept off the clock, and each round has to start with the document closed.
    state.PauseTiming();
    docs.Unload(tag);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenToFirstPage)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

// The document is opened once, outside the timing; each round then changes the current page and
// saves.
void BM_SaveAfterOneChange(benchmark::State& state) {
  const std::string path = S().Make(static_cast<int>(state.range(0)));
  app::Documents& docs = S().Table();
  if (fileModule::OpenFile(docs, path) <= 0) state.SkipWithError("open failed");
  const int16_t tag = docs.ActiveDocTag();
  app::DocModel& doc = *docs.Doc(tag);
  int n = 0;
  for (auto _ : state) {
    // The counter gives a different value each round, so the page really differs from what was
    // saved last.
    fileModule::SetPropValueInObjTag(*doc.CurrentPage(), "Change", std::to_string(++n));
    doc.MarkDirty();
    if (fileModule::SaveFile(docs, tag) != fileModule::kSaved) state.SkipWithError("save failed");
  }
  docs.Unload(tag);
}
BENCHMARK(BM_SaveAfterOneChange)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);

// The shares of a save: copying the flushed working file, and the store's
// check of the copy.
void BM_SaveShares(benchmark::State& state) {
  // The first argument is the page count; the second picks the share, 0 for the copy and 1 for the
  // check.
  const std::string path = S().Make(static_cast<int>(state.range(0)));
  const std::string copy = S().dir + "/copy.zbk";
  // The previous copy is removed first so that each round creates a new file; that removal is
  // timed in both shares.
  for (auto _ : state) {
    ::unlink(copy.c_str());
    if (state.range(1) == 0) {
      if (!zt::files::CloneFile(path, copy, true)) state.SkipWithError("copy failed");
    } else {
      // The check needs a copy to work on, but making it must not count in the check's time.
      state.PauseTiming();
      zt::files::CloneFile(path, copy, false);
      state.ResumeTiming();
      if (!S().Table().Store().CheckStoreFile(copy, 1)) state.SkipWithError("check failed");
    }
  }
}
BENCHMARK(BM_SaveShares)->Args({500, 0})->Args({500, 1})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The loop is installed before the benchmarks run and removed only after the documents are gone,
  // since showing a page posts work to it.
  zt::EventLoop ui;
  zt::EventLoop::InstallUi(&ui);
  // Must come before the first S(), which makes its temp folder and its documents.
  zt::testing::MoveRootsTo(zt::testing::TestRootDir() + "/program");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The path is copied for the removal below. If a filter ran no benchmark, this call builds the
  // Setup, which is then torn down in the same way.
  const std::string dir = S().dir;
  // The Setup is static and would otherwise release the documents after main returns, when the
  // loop is gone; they also have to let go of the folder before it is removed.
  S().docs.reset();
  std::filesystem::remove_all(dir);
  zt::EventLoop::InstallUi(nullptr);
  return 0;
}
