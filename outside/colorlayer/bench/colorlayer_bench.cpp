// Zandrel Tessaly - GPL-3.0-or-later
// Decoding the colour layer of a Letter page (text picture 2550 x 3300 at
// 300 DPI, colours at 150 DPI), beside Qt decoding the same colour page
// saved as PNG.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "outside/colorlayer/huevane.h"
#include "platform/testing/testroots.h"

namespace {

using zt::gdi::Bitmap;

struct LetterPage {
  Bitmap text{2550, 3300, 1};
  std::string stream;
  QByteArray png;

  LetterPage() {
    // Colours: soft areas with a little scanner noise, as a scanned page
    // with pictures and tinted boxes has.
    Bitmap colour(2550, 3300, 24);
    std::mt19937 rng(7);
    for (int y = 0; y < 3300; ++y) {
      uint8_t* row = colour.Row(y);
      for (int x = 0; x < 2550; ++x) {
        const int n = static_cast<int>(rng() % 9) - 4;
        row[4 * x] = static_cast<uint8_t>(std::clamp(200 + 40 * std::sin(x / 300.0) + n, 0.0, 255.0));
        row[4 * x + 1] = static_cast<uint8_t>(std::clamp(180 + 60 * std::cos(y / 400.0) + n, 0.0, 255.0));
        row[4 * x + 2] = static_cast<uint8_t>(std::clamp(150 + 90 * std::sin((x + y) / 500.0) + n, 0.0, 255.0));
      }
    }
    // Text: lines of word-like strokes over the page.
    for (int line = 0; line < 90; ++line)
      for (int x = 300; x < 2250; ++x) {
        if ((x / 37) % 5 == 4 || (x % 7) < 3) continue;
        for (int y = 300 + 30 * line; y < 318 + 30 * line; ++y) text.SetPixel(x, y, zt::gdi::kBlack);
      }
    int32_t quality = 75;
    zt::colorlayer::Huevane().CompressImage(text, colour, stream, quality);
    const Bitmap shown = zt::colorlayer::Huevane().DecompressImage(text, stream, 1);
    QImage image(shown.Pixels(), shown.Width(), shown.Height(), static_cast<qsizetype>(shown.Stride()),
                 QImage::Format_RGB32);
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
  }
};

const LetterPage& Page() {
  static const LetterPage page;
  return page;
}

void BM_DecodeColourLayer(benchmark::State& state) {
  const LetterPage& page = Page();
  const zt::colorlayer::Huevane codec;
  for (auto _ : state) benchmark::DoNotOptimize(codec.DecompressImage(page.text, page.stream, 1));
  state.counters["stream_bytes"] = static_cast<double>(page.stream.size());
}
BENCHMARK(BM_DecodeColourLayer)->Unit(benchmark::kMillisecond);

// The same through a temporary bitmap file (written whole and flushed,
// read back, deleted).
void BM_DecodeColourLayerThroughFile(benchmark::State& state) {
  zt::testing::ScopedRoots roots;  // the temp folder of this run
  const LetterPage& page = Page();
  const zt::colorlayer::Huevane codec;
  for (auto _ : state) benchmark::DoNotOptimize(codec.DecompressThroughFile(page.text, page.stream, 0));
}
BENCHMARK(BM_DecodeColourLayerThroughFile)->Unit(benchmark::kMillisecond);

void BM_QtDecodePng(benchmark::State& state) {
  const LetterPage& page = Page();
  for (auto _ : state) {
    QImage image;
    image.loadFromData(page.png, "PNG");
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["png_bytes"] = static_cast<double>(page.png.size());
}
BENCHMARK(BM_QtDecodePng)->Unit(benchmark::kMillisecond);

void BM_CompressColourLayer(benchmark::State& state) {
  const LetterPage& page = Page();
  Bitmap colour(2550, 3300, 24);
  const zt::colorlayer::Huevane codec;
  for (auto _ : state) {
    std::string stream;
    int32_t quality = 75;
    benchmark::DoNotOptimize(codec.CompressImage(page.text, colour, stream, quality));
  }
}
BENCHMARK(BM_CompressColourLayer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
