// Zandrel Tessaly - GPL-3.0-or-later
// Making the thumbnail of a Letter page at 300 DPI, and filling the list
// of a 500-page document whose thumbnails are stored.
#include <benchmark/benchmark.h>

#include "outside/thumbnails/tests/thumbnailfixture.h"
#include "outside/thumbnails/thumbnaillist.h"
#include "platform/testing/testroots.h"

namespace {

// 2550 by 3300 pixels is 8.5 by 11 inches at 300 DPI. The 90 bars are 18 rows high and start 30
// apart, so the last covers rows 2970 to 2987. Every fifth block of 37 columns stays white, like
// the gaps between words.
zt::gdi::Bitmap LetterPage() {
  zt::gdi::Bitmap b(2550, 3300, 1);
  for (int line = 0; line < 90; ++line)
    for (int y = 300 + 30 * line; y < 318 + 30 * line; ++y)
      for (int x = 300; x < 2250; ++x)
        if ((x / 37) % 5 != 4) b.SetPixel(x, y, zt::gdi::kBlack);
  return b;
}

void BM_MakeThumbnailOfLetterPage(benchmark::State& state) {
  // The page is drawn before the timed loop, so only the encoding is measured.
  const zt::gdi::Bitmap page = LetterPage();
  for (auto _ : state) benchmark::DoNotOptimize(zt::thumbnails::EncodeThumbnail(page));
}
BENCHMARK(BM_MakeThumbnailOfLetterPage)->Unit(benchmark::kMillisecond);

void BM_Fill500Pages(benchmark::State& state) {
  zt::thumbnails::testing::StoredDocument d(500);
  zt::thumbnails::ThumbnailList list;
  const zt::gdi::Bitmap page = LetterPage();
  const std::string png = zt::thumbnails::EncodeThumbnail(page);
  for (int n = 1; n <= 500; ++n) {
    d.Page(n)->ThumbnailStream()->Write(png);
    // The flag is set along with the bytes, so that each page is marked as having a stored
    // thumbnail.
    d.Page(n)->SetContainsThumbnail(true);
  }
  // The same list is filled again on each pass, so later passes also replace the entries of the
  // one before.
  for (auto _ : state) benchmark::DoNotOptimize(list.Fill(d.Pages(), 1));
}
BENCHMARK(BM_Fill500Pages)->Unit(benchmark::kMillisecond);

// The same from a saved document just opened, so every thumbnail is read
// from the file.
void BM_Fill500PagesFromFile(benchmark::State& state) {
  const std::string path = zt::testing::MakeTempDir("bench") + "/doc.znd";
  {
    // The block ends the first document's life after the save, before the timed loop opens the
    // file.
    zt::thumbnails::testing::StoredDocument d(500);
    const std::string png = zt::thumbnails::EncodeThumbnail(LetterPage());
    for (int n = 1; n <= 500; ++n) {
      d.Page(n)->ThumbnailStream()->Write(png);
      d.Page(n)->SetContainsThumbnail(true);
    }
    d.doc->SetFileName(path);
    d.doc->SaveFile();
  }
  zt::docstore::Pagivane store;
  zt::thumbnails::ThumbnailList list;
  for (auto _ : state) {
    // Opening and closing the document are kept out of the timing, which leaves the fill and the
    // reading it causes.
    state.PauseTiming();
    auto doc = store.OpenDocument(path);
    state.ResumeTiming();
    benchmark::DoNotOptimize(list.Fill(*doc->RootSection()->Pages(), 1));
    state.PauseTiming();
    // The list is emptied before its document goes, so each pass starts with an empty list.
    list.Clear();
    doc.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Fill500PagesFromFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
