// Zandrel Tessaly - GPL-3.0-or-later
// Making the thumbnails of a 100-page document of 300-dpi bilevel pages
// (Letter, G4) in its document window, against "vipsthumbnail -s 240"
// making the thumbnails of the same pages from their files, side by side.
// Each run is a process of its own (this program started again for the
// document window), so the counter peak_mb is the run's own peak resident
// memory.  The time of the document's run is that of the thumbnails
// alone; vipsthumbnail's is its whole run.  Target: at most vipsthumbnail's
// time, and a peak under 80 MB.
//
// Run on the offscreen display; vipsthumbnail comes with libvips-tools.
#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"
#include <tiffio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/tests/nullports.h"
#include "app/thumbnails/miniarathumbnails.h"
#include "app/thumbnails/thumbnailmodule.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "platform/forms/runtime.h"
#include "platform/shell/process.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"

namespace {

// The document's pages; three in a smoke run.
const int kPages = zt::testing::BenchSize(100, 3);
constexpr int kPageW = 2550, kPageH = 3300;

// A scan of text: lines of word-sized ink, different on every page.
void WritePage(const std::string& path, int seed) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kPageW);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, kPageH);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, kPageH);
  TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0);
  TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0);
  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  std::vector<uint8_t> row(static_cast<std::size_t>((kPageW + 7) / 8));
  std::mt19937 random(static_cast<unsigned>(seed));
  std::vector<std::pair<int, int>> words;  // byte ranges of this line's words
  for (int y = 0; y < kPageH; ++y) {
    const int line = (y - 300) / 75, within = (y - 300) % 75;
    if (y >= 300 && within == 0) {
      words.clear();
      for (int x = 38; x < static_cast<int>(row.size()) - 50;) {
        const int w = 6 + static_cast<int>(random() % 25);
        words.emplace_back(x, x + w);
        x += w + 4;
      }
    }
    std::fill(row.begin(), row.end(), 0);
    if (y >= 300 && y < kPageH - 300 && within < 40 && line >= 0)
      for (auto [from, to] : words)
        for (int b = from; b < to; ++b) row[static_cast<std::size_t>(b)] = (b + y) % 7 ? 0xFF : 0xE7;
    TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0);
  }
  TIFFClose(t);
}

struct Pages {
  std::string dir, document;
  std::vector<std::string> files;
};

// The pages as files, and a document holding them.
const Pages& ThePages() {
  static const Pages pages = [] {
    Pages p;
    p.dir = zt::testing::MakeTempDir("thumbnails");
    zt::docstore::Pagivane store;
    auto doc = store.CreateDocument();
    auto list = doc->RootSection()->Pages();
    for (int i = 0; i < kPages; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/page%03d.tif", i + 1);
      p.files.push_back(p.dir + name);
      WritePage(p.files.back(), i + 1);
      list->Add()->CopyTextPictureToPage(p.files.back(), false);
    }
    p.document = p.dir + "/pages.znd";
    doc->SetFileName(p.document);
    doc->SaveFile();
    return p;
  }();
  return pages;
}

struct Run {
  double ms = -1;      // what the run says it took, or its whole time
  double peakMb = -1;  // its peak resident memory
};

// Runs args as a process of its own; what it writes is read back.
Run RunProcess(const std::vector<std::string>& args, std::string* out) {
  zt::shell::ProcessOptions o;
  o.args = args;
  o.timeoutMs = 600000;
  o.workingDir = std::filesystem::current_path().string();
  const auto start = std::chrono::steady_clock::now();
  const zt::shell::ProcessResult r = zt::shell::RunProcess(o);
  *out = r.output;
  Run run;
  if (!r.Succeeded()) return run;
  run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  run.peakMb = static_cast<double>(r.peakResidentKb) / 1024.0;
  return run;
}

// The milliseconds the document's run printed on its last line.
double PrintedMs(const std::string& out) {
  std::size_t end = out.find_last_not_of('\n');
  if (end == std::string::npos) return 0;
  const std::size_t begin = out.rfind('\n', end);
  return std::atof(out.c_str() + (begin == std::string::npos ? 0 : begin + 1));
}

void Report(benchmark::State& state, const std::vector<Run>& runs) {
  double ms = 0, peak = 0;
  for (const Run& r : runs) ms += r.ms, peak = std::max(peak, r.peakMb);
  state.counters["ms"] = ms / static_cast<double>(runs.size());
  state.counters["ms_per_page"] = ms / static_cast<double>(runs.size()) / kPages;
  state.counters["peak_mb"] = peak;
}

void BM_DocumentWindowMakesThumbnails(benchmark::State& state) {
  const Pages& pages = ThePages();
  std::vector<Run> runs;
  for (auto _ : state) {
    std::string out;
    Run run = RunProcess({"/proc/self/exe", "--thumbnails-of", pages.document}, &out);
    const double ms = PrintedMs(out);
    if (run.ms < 0 || ms <= 0) {
      state.SkipWithError(("the document's run failed: " + out).c_str());
      return;
    }
    run.ms = ms;
    runs.push_back(run);
  }
  Report(state, runs);
}
BENCHMARK(BM_DocumentWindowMakesThumbnails)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(3))->UseRealTime();

void BM_VipsthumbnailMakesThumbnails(benchmark::State& state) {
  const Pages& pages = ThePages();
  std::vector<Run> runs;
  const std::string out = pages.dir + "/vips";
  std::filesystem::create_directories(out);
  for (auto _ : state) {
    std::vector<std::string> args = {"vipsthumbnail", "-s", "240", "-o", out + "/%s.png"};
    args.insert(args.end(), pages.files.begin(), pages.files.end());
    std::string said;
    const Run run = RunProcess(args, &said);
    if (run.ms < 0) {
      state.SkipWithError("vipsthumbnail did not run (libvips-tools)");
      return;
    }
    runs.push_back(run);
  }
  Report(state, runs);
}
BENCHMARK(BM_VipsthumbnailMakesThumbnails)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(3))->UseRealTime();

// The run of the document window: the document opened in its window, its
// thumbnails made; prints their milliseconds.
int MakeThumbnails(const std::string& document) {
  zt::testing::ScopedRoots roots;
  zt::forms::Runtime::Start();
  const std::string user = roots.Base() + "/user", temp = roots.Base() + "/temp";
  std::filesystem::create_directories(user);
  std::filesystem::create_directories(temp);
  zt::testing::RecordedNotices notices;
  notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerNo; };
  doctest::NullDocPorts docPorts;
  app::ScopedDocuments docs(docPorts, user, temp);
  docwindow::DocWindowPortSet seams;
  seams.thumbnails = ThumbnailModule::ThumbnailControls(*docs);
  const docwindow::TestDocWindowPorts neighbours(*docs, seams);
  docwindow::DocumentWindows windows(neighbours, nullptr);
  if (windows.OpenDocument(document) <= 0) return 1;
  const int16_t tag = docs->ActiveDocTag();
  zt::forms::Runtime::DoEvents();
  const auto start = std::chrono::steady_clock::now();
  const int16_t made = ThumbnailModule::CreateThumbnails(*docs, tag);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (made != kPages) return 1;
  std::printf("%.1f\n", ms);
  std::fflush(stdout);
  // The window and the document go with the process, its folders first.
  zt::testing::RemoveTestRoot();
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (argc == 3 && std::strcmp(argv[1], "--thumbnails-of") == 0) return MakeThumbnails(argv[2]);
  zt::testing::ScopedRoots roots;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zt::testing::RemoveTestRoot();  // the pages, their document and the thumbnails
  return 0;
}
