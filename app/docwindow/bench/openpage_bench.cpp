// Zandrel Tessaly - GPL-3.0-or-later
// Opening a 300 dpi page (Letter, bilevel, G4) into a new document window
// up to the window's first paint, on the offscreen display, beside the
// page's G4 decode alone (target: the open at most 1.3 times the decode);
// the window a child of the program's frame, as the program opens it, or
// a window of its own.
// The close of each window is not timed.  Each benchmark runs one round
// before its timed rounds: the first open also loads what the process
// loads once (fonts, styles, the empty document's template), and the first
// decode meets its buffer; the first open's time is the counter
// first_open_ms.  Every open is followed, untimed, by the decode alone:
// the counters give the median open, decode and ratio of the rounds.
// Under callgrind started with --instr-atstart=no, only the timed rounds
// are counted.  The page decodes on a thread of its own while the window
// is made: the counter cpus says on how many processors the run could.

#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"
#include <tiffio.h>
#include <sched.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>  // instruction counts of the timed part
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/nullports.h"
#include "app/docwindow/tests/testframe.h"
#include "app/modes/tests/nullmodes.h"
#include "controls/pageimage/docuvantctrl.h"
#include "controls/pageimage/image/decodeahead.h"
#include "controls/pageimage/image/imagecreate.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/commandbar/catalogue.h"
#include "outside/commandbar/tavrix.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/bitmap.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"
#include "platform/testing/treepaths.h"

namespace {

// A scanned page of text: lines of words of many widths, each word's ink
// broken by a little texture, as G4 meets it in a real scan (about 120 KB).
std::string PageTiff(const std::string& dir, unsigned seed = 1) {
  const std::string path = dir + "/page" + std::to_string(seed) + ".tif";
  TIFF* t = TIFFOpen(path.c_str(), "w");
  const int w = 2550, h = 3300;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, h);
  TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0);
  TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0);
  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  std::vector<uint8_t> row(static_cast<std::size_t>((w + 7) / 8));
  std::mt19937 random(seed);
  std::vector<std::pair<int, int>> words;  // byte ranges of this line's words
  for (int y = 0; y < h; ++y) {
    const int within = (y - 300) % 75;
    if (y >= 300 && within == 0) {
      words.clear();
      for (int x = 38; x < static_cast<int>(row.size()) - 50;) {
        const int width = 6 + static_cast<int>(random() % 25);
        words.emplace_back(x, x + width);
        x += width + 4;
      }
    }
    std::fill(row.begin(), row.end(), 0);
    if (y >= 300 && y < h - 300 && within < 40)
      for (auto [from, to] : words)
        for (int b = from; b < to; ++b) row[static_cast<std::size_t>(b)] = (b + y) % 7 ? 0xFF : 0xE7;
    TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0);
  }
  TIFFClose(t);
  return path;
}

// The page's G4 decode alone, by libtiff into a buffer of its rows.
void DecodeG4(const std::string& page, std::vector<uint8_t>& rows) {
  TIFF* t = TIFFOpen(page.c_str(), "r");
  uint32_t w = 0, h = 0;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  const auto stride = static_cast<std::size_t>(TIFFScanlineSize(t));
  rows.resize(stride * h);
  for (uint32_t y = 0; y < h; ++y) TIFFReadScanline(t, rows.data() + stride * y, y, 0);
  TIFFClose(t);
}

// The median of a benchmark's rounds: a round that met a busy neighbour
// moves the mean far more.
double Median(std::vector<double> rounds) {
  if (rounds.empty()) return 0.0;
  std::nth_element(rounds.begin(), rounds.begin() + static_cast<std::ptrdiff_t>(rounds.size() / 2),
                   rounds.end());
  return rounds[rounds.size() / 2];
}

// The processor time of a clock (the process's, a thread's), in ms.
double CpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The program's frame, shown: the windows open in it as its children, as
// they do in the program.
struct BenchFrame : docwindow_test::MdiFrame {
  BenchFrame() {
    frame.Resize(12000, 9000);
    frame.Show();
  }
};

// Document windows as the program has them, over a folder of their own;
// in a frame of their own, or each a window of its own.
struct WindowsBench {
  explicit WindowsBench(const char* name, bool inFrame = false)
      : dir(Started(name)), face(inFrame ? std::make_unique<BenchFrame>() : nullptr) {
    // A picture document's close is not saved.
    notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerNo; };
    modes.commandBar.bar = &bar;
  }
  // The runtime started and the folders made before the documents take them.
  static std::string Started(const char* name) {
    zt::forms::Runtime::Start();
    const std::string made = zt::testing::MakeTempDir(name);
    ::mkdir((made + "/user").c_str(), 0700);
    ::mkdir((made + "/temp").c_str(), 0700);
    return made;
  }

  const std::string dir;
  zt::testing::RecordedNotices notices;
  doctest::NullDocPorts docPorts;
  app::ScopedDocuments docs{docPorts, dir + "/user", dir + "/temp"};
  // The shipped command bar, as the program has it: the window's command
  // state finds its tools.
  zt::commandbar::Tavrix bar{zt::commandbar::ReadCatalogue(zt::testing::SourcePath("data/commandbars/catalogue.tsv"))};
  modes_test::NullModes modes;
  const docwindow::TestDocWindowPorts neighbours{*docs, {}, modes.modes};
  const std::unique_ptr<BenchFrame> face;
  docwindow::DocumentWindows windows{neighbours, face.get()};
};

// frame:1: into the frame, as the program opens it (the window's title
// bar, its place among the frame's children, the frame's paint); 0: as a
// window of its own.  spare:1: each window stays open, untimed, until the
// work after its first paint has made the next document's working copy,
// as while the student reads the page, so that every open but the first
// takes it; spare:0: each window closes at once and every open makes its
// own working copy, as the open of a file named on the command line does
// (any other first open of a session takes those made at the start).
void BM_OpenPageToFirstPaint(benchmark::State& state) {
  WindowsBench bench("openpage", state.range(0) != 0);
  const bool spare = state.range(1) != 0;
  auto& docs = bench.docs;
  auto& windows = bench.windows;
  const std::string page = PageTiff(bench.dir);
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const bool offscreen = !std::getenv("DISPLAY") || (platform && std::string(platform) == "offscreen");
  // One open up to its first paint; false when the page did not open or
  // was never painted.
  auto openToFirstPaint = [&]() -> bool {
    bool painted = false;
    const int16_t kind = windows.OpenDocument(page);
    frmChildDoc* w = kind > 0 ? docwindow::Window(*docs, docs->ActiveDocTag()) : nullptr;
    if (!w) return false;
    w->FirstPaint = [&] { painted = true; };
    if (offscreen) {
      // Where the offscreen display sends no paint of its own, the page
      // image's client area is painted as the window system would ask.
      zt::forms::Runtime::DoEvents();
      if (!painted) benchmark::DoNotOptimize(w->ImageControl().Window()->Paint());
      painted = true;
    }
    const auto start = std::chrono::steady_clock::now();
    // Bounded: a display that never paints ends the measurement.
    while (!painted && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
      zt::forms::Runtime::DoEvents();
    return painted;
  };
  // The spare working copy made while the page is read, if it is asked for.
  int spareFound = 0;
  auto read = [&] {
    if (!spare) return;
    const auto start = std::chrono::steady_clock::now();
    while (!docs->spareWorkingCopy && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
      zt::forms::Runtime::DoEvents();
    spareFound += docs->spareWorkingCopy ? 1 : 0;
  };
  auto close = [&] {
    read();
    windows.CloseDocument(docs->ActiveDocTag());
    zt::forms::Runtime::DoEvents();
  };
  const auto first = std::chrono::steady_clock::now();
  const bool firstOk = openToFirstPaint();
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  state.counters["cpus"] = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
  state.counters["first_open_ms"] = MsSince(first);
  if (docs->ActiveDocTag() > 0) close();
  spareFound = 0;
  // A skipped benchmark runs no rounds.
  if (!firstOk) state.SkipWithError("the page did not open to a paint");
  // Each round's open against the page's decode alone just after it, on
  // the same processors: the neighbours of a shared machine slow both
  // alike within a round far more often than across rounds.
  // On one processor the open takes the processor time of both its
  // threads: the window's (this one) and the decode's with its helpers.
  std::vector<double> rounds, decodes, ratios, windowCpu, otherCpu;
  std::vector<uint8_t> rows;
  for (auto _ : state) {
    const double process = CpuMs(CLOCK_PROCESS_CPUTIME_ID), thread = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    const auto start = std::chrono::steady_clock::now();
    CALLGRIND_START_INSTRUMENTATION;
    const bool ok = openToFirstPaint();
    CALLGRIND_STOP_INSTRUMENTATION;
    rounds.push_back(MsSince(start));
    windowCpu.push_back(CpuMs(CLOCK_THREAD_CPUTIME_ID) - thread);
    otherCpu.push_back(CpuMs(CLOCK_PROCESS_CPUTIME_ID) - process - windowCpu.back());
    state.PauseTiming();
    const auto decodeStart = std::chrono::steady_clock::now();
    DecodeG4(page, rows);
    decodes.push_back(MsSince(decodeStart));
    ratios.push_back(rounds.back() / decodes.back());
    if (!ok) state.SkipWithError("the page did not open to a paint");
    if (docs->ActiveDocTag() > 0) close();
    if (!ok) break;
    state.ResumeTiming();
  }
  state.counters["median_ms"] = Median(rounds);
  state.counters["decode_median_ms"] = Median(decodes);
  state.counters["ratio_median"] = Median(ratios);
  state.counters["window_cpu_ms"] = Median(windowCpu);
  state.counters["decode_cpu_ms"] = Median(otherCpu);
  // The rounds after which a spare working copy was there for the next.
  if (spare) state.counters["spares_made"] = spareFound;
}
BENCHMARK(BM_OpenPageToFirstPaint)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"frame", "spare"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zt::testing::BenchRounds(20));

// A page turn in a document of such pages, each its own, from the next-page
// command to the page image painted, in a document window at its default
// fit.  Each round turns once with the pages beside the one shown kept
// decoded, as the window keeps them, and once with none kept (each turn
// decodes its page), interleaved; the counters give the median of each.
// Between turns, outside the timing, the page kept for the next turn is
// let finish, as it would while the user reads.  Argument 1: every page
// keeps a saved view (150 %, scrolled), which each turn comes back to.
void BM_PageTurn(benchmark::State& state) {
  WindowsBench bench("pageturn");
  const std::string& dir = bench.dir;
  auto& docs = bench.docs;
  auto& windows = bench.windows;
  constexpr int kPages = 12;
  const std::string book = dir + "/user/book.znd";
  {
    zt::docstore::Pagivane store;
    auto made = store.CreateDocument();
    auto pages = made->RootSection()->Pages();
    for (unsigned i = 1; i <= kPages; ++i) {
      const auto page = pages->Add();
      page->CopyTextPictureToPage(PageTiff(dir, i), false);
      if (state.range(0) != 0) {
        page->SetZoom(150);
        page->SetXCoordinate(300);
        page->SetYCoordinate(600);
      }
    }
    made->SetFileName(book);
    made->SaveFile();
  }
  const int16_t kind = windows.OpenDocument(book);
  const int16_t tag = docs->ActiveDocTag();
  frmChildDoc* w = kind > 0 ? docwindow::Window(*docs, tag) : nullptr;
  if (!w) {
    state.SkipWithError("the document did not open");
    return;
  }
  zt::gdi::Bitmap screen;
  auto& control = *w->ImageControl().Window();
  auto turn = [&] {
    app::DocModel& doc = *docs->Doc(tag);
    const int32_t at = doc.CurrentPage()->PageNumber();
    const auto start = std::chrono::steady_clock::now();
    fileModule::GoToPage(*docs, tag, at == kPages ? 1 : at + 1);
    control.PaintInto(screen);
    return MsSince(start);
  };
  auto settle = [&] {
    zt::forms::Runtime::DoEvents();  // the pages beside it are asked for
    app::DocModel& doc = *docs->Doc(tag);
    const int32_t at = doc.CurrentPage()->PageNumber();
    const auto next = doc.CurrentSection->Pages()->Item(at == kPages ? 1 : at + 1);
    ZNDImage::ImageRef waited(ZNDImage::TakeKeptCopy(next->DecompressCPCTextBitmapToPicture()));
  };
  settle();
  std::vector<double> kept, decoded;
  for (auto _ : state) {
    kept.push_back(turn());
    state.PauseTiming();
    ZNDImage::DropKeptDecoded();
    state.ResumeTiming();
    decoded.push_back(turn());
    state.PauseTiming();
    settle();
    state.ResumeTiming();
  }
  state.counters["kept_median_ms"] = Median(kept);
  state.counters["decoded_median_ms"] = Median(decoded);
  windows.CloseDocument(tag);
  zt::forms::Runtime::DoEvents();
}
BENCHMARK(BM_PageTurn)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(zt::testing::BenchRounds(60));

// The measure of the open: the same page's G4 decode alone, by libtiff
// into a buffer of its rows.  Target: the open at most twice this.
void BM_DecodeG4Alone(benchmark::State& state) {
  const std::string dir = zt::testing::MakeTempDir("decode");
  const std::string page = PageTiff(dir);
  std::vector<uint8_t> rows;
  auto decode = [&] { DecodeG4(page, rows); };
  decode();
  std::vector<double> rounds;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    CALLGRIND_START_INSTRUMENTATION;
    decode();
    CALLGRIND_STOP_INSTRUMENTATION;
    rounds.push_back(MsSince(start));
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["median_ms"] = Median(rounds);
}
BENCHMARK(BM_DecodeG4Alone)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(20));

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zt::testing::RemoveTestRoot();  // what the run made goes with it
  return 0;
}
