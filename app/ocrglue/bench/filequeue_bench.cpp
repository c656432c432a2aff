// Zandrel Tessaly - GPL-3.0-or-later
// A multi-page file opened for recognition: every page added through the
// file recognition queue and recognised in the background, timed to the
// last page, beside a public tool doing the least work on the same file in
// the same run.  A timed tool run:
//
//   zt_filequeue_bench [pages] [upright] [pdf]
//
// Without "pdf", a 300 dpi TIFF of 20 pages beside the tesseract command
// recognising the same file, one page after the other; the program adds
// its pages one at a time too, but its engines work ahead on the next pages
// on the other cores the benchmark may use (run it under taskset to choose
// them).  "upright" sets the page orientation to
// upright (no orientation pass per page, as the command does none);
// without it the program's default, automatic orientation, is timed.
// With "pdf", a Letter PDF of 100 pages that carries its text (30 lines a
// page) beside `pdftoppm -r 300 -mono` rendering every page: the program
// reads such pages from their text layer, so it should take about the time
// of the rendering.
// prints the time to the first page and to the last page in the document
// and to the last recognised, pages per minute of both roads, their ratio,
// and the longest time the UI loop went without running a 10 ms timer
// while the file was read (how long the program did not answer input
// between pages).  It also prints the program's resident memory: its peak
// from the open to the last page recognised, and settled, a few seconds
// after (once the engines that worked ahead have ended), beside the peak
// of the command.  Run it at 50 and 500 pages for a book's memory (target:
// a recognised book of 500 pages settled at most 300 MB in the whole
// program).  A smoke run (ZT_BENCH_SMOKE) reads a file of one page of three
// lines.
#include <leptonica/allheaders.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/tests/nullports.h"
#include "app/ocrglue/ocrglue.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/pageviewinstall.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/scanocr/filequeue.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/thumbnails/thumbnailsface.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/core/eventloop.h"
#include "platform/forms/runtime.h"
#include "platform/shell/process.h"
#include "platform/testing/benchsmoke.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace {

using Clock = std::chrono::steady_clock;

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 unknown.
int64_t StatusKb(const std::string& name) {
  std::FILE* f = std::fopen("/proc/self/status", "re");
  if (!f) return -1;
  char line[256];
  int64_t kb = -1;
  while (std::fgets(line, sizeof line, f)) {
    long long value = 0;
    if (std::string(line).rfind(name + ":", 0) == 0 &&
        std::sscanf(line + name.size() + 1, "%lld", &value) == 1) {
      kb = value;
      break;
    }
  }
  std::fclose(f);
  return kb;
}

// The peak starts again from what is resident now (the file made above
// is no part of the road).
void ResetPeak() {
  malloc_trim(0);
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "we")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// A Letter page at 300 dpi, 30 lines of text (3 in a smoke run), black
// and white.
PIX* Page(const std::string& dir, int n) {
  std::vector<std::string> lines;
  const int count = zt::testing::BenchSize(30, 3);
  for (int line = 0; line < count; ++line) lines.push_back(zt::ocr::testing::BookLine(n, line));
  const auto rendered = zt::ocr::testing::RenderTextPage(dir + "/p" + std::to_string(n) + ".png",
                                                         lines, 2550, 3300);
  PIX* pix = pixRead(rendered.path.c_str());
  PIX* bw = pixConvertTo1(pix, 128);
  pixSetResolution(bw, 300, 300);
  pixDestroy(&pix);
  return bw;
}

struct NoThumbnails : ThumbnailModule::ViewThumbnails {
  void ShowThumbnails(int16_t) override {}
  void ApplyThumbnailSize(int16_t, int16_t) override {}
};

// The windows, the page view and recognition as the program joins them.
struct Parts {
  // The table first, over the test's folders, with what the documents ask
  // of the parts: the windows below are made over it.
  struct Ports final : doctest::NullDocPorts {
    explicit Ports(ocrglue::ProgramOcr& o) : ocr(o) {}
    bool ImageQueueBusy() override { return ocr.ImageQueueBusy(); }
    bool ReadCurrentPage(int16_t tag, bool first, const std::string& colour) override {
      return ocr.ReadCurrentPage(tag, first, colour);
    }
    bool ReadAddedPage(int16_t tag, const std::shared_ptr<zt::docstore::Page>& page,
                       const std::string& colour) override {
      return ocr.ReadAddedPage(tag, page, colour);
    }
    bool QueueOpenedFile(int16_t tag, const std::string& path, bool deleteWhenDone) override {
      return ocr.QueueOpenedFile(tag, path, deleteWhenDone);
    }
    bool BringInQueuedPages(int16_t tag, int32_t through) override {
      return ocr.BringInQueuedPages(tag, through);
    }
    ocrglue::ProgramOcr& ocr;
  } services{ocr};
  app::ScopedDocuments table;
  app::Documents& docs = *table;
  // The page view first: its site is handed to the parts below.
  pageview::testing::NullFrameControls pageViewFrame;
  // The window state the page view and the windows share.
  docwindow::WindowState windowState;
  pageview::ProgramPageView pageView{docs,          neighbours,  thumbnails,
                                     pageViewFrame, windowState, programNeighbours};
  Reading::testing::NullReadingParts noReading;
  ocrglue::WindowReadingPage readingPage{pageView.Site()};
  Reading::ProgramReading reading{docs,      noReading,        noReading, noReading,
                                  noReading, noReading.voices, noReading.modes, readingPage, nullptr, nullptr};
  NoThumbnails thumbnails;
  ocrglue::ProgramOcr ocr{docs, neighbours, pageView.Site()};
  std::unique_ptr<docwindow::WindowPageViewPorts> pageViewSeam =
      pageview::MakeWindowPageViewPorts(pageView.Site(), docs);
  docwindow::TestDocWindowPorts neighbours{
      docs,
      docwindow::DocWindowPortSet{pageViewSeam.get(), &reading.WindowReadingPorts(), nullptr,
                                  nullptr, &ocr.WindowReadingPorts()},
      windowState};
  docwindow::DocumentWindows windows{neighbours, nullptr};
  pageview::testing::NullPageViewProgramParts programNeighbours;
  Parts(const std::string& user, const std::string& temp) : table(services, user, temp) {
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (zt::testing::TakeBenchmarkFlags(argc, argv)) {
    std::puts("zt_filequeue_bench");
    return 0;
  }
  bool upright = false, pdf = false;
  int pages = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "upright") {
      upright = true;
    } else if (a == "pdf") {
      pdf = true;
    } else {
      pages = std::max(1, std::atoi(argv[i]));
    }
  }
  if (pages == 0) pages = zt::testing::BenchSize(pdf ? 100 : 20, 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Every engine on one thread: the command's one, the program's one a core.
  setenv("OMP_THREAD_LIMIT", "1", 1);
  zt::testing::ScopedRoots roots;
  zt::forms::Runtime::Start();
  const std::string dir = roots.Base() + "/bench";
  std::filesystem::create_directories(dir + "/user");
  std::filesystem::create_directories(dir + "/temp");

  const std::string tif = dir + (pdf ? "/book.pdf" : "/book.tif");
  if (pdf) {
    zt::ocr::testing::WriteBookPdf(tif, pages);
  } else {
    PIXA* pixa = pixaCreate(pages);
    for (int i = 1; i <= pages; ++i) pixaAddPix(pixa, Page(dir, i), L_INSERT);
    if (pixaWriteMultipageTiff(tif.c_str(), pixa) != 0) return 1;
    pixaDestroy(&pixa);
  }

  // The command's road: one run over the whole file, as the engine reads it;
  // first, while this process is small, since the child's peak counts what
  // it shared of this one's memory before it started the command.
  malloc_trim(0);
  zt::shell::ProcessOptions o;
  o.args = {"tesseract", tif, dir + "/out", "-l", "eng", "--psm", "3"};
  if (pdf) o.args = {"pdftoppm", "-r", "300", "-mono", tif, dir + "/out"};
  o.timeoutMs = 30 * 60 * 1000;
  o.workingDir = dir;
  // One thread, as the control's engine runs.
  o.environment = {"OMP_THREAD_LIMIT=1"};
  const auto commandStart = Clock::now();
  const auto r = zt::shell::RunProcess(o);
  const double commandSeconds =
      std::chrono::duration<double>(Clock::now() - commandStart).count();
  if (!r.Succeeded()) {
    std::printf("%s did not run: %s\n", o.args[0].c_str(), r.error.c_str());
    return 1;
  }

  // The program's road.
  ResetPeak();
  const int64_t startKb = StatusKb("VmRSS");
  int64_t peakKb = -1, doneKb = -1, settledKb = -1;
  double programSeconds = 0, firstSeconds = 0, allInSeconds = 0;
  int64_t longestPauseMs = 0;
  int recognised = 0;
  {
    Parts parts(dir + "/user", dir + "/temp");
    app::ScopedDocuments& docs = parts.table;
    if (upright) app::Settings.PageOrientationCode = 1;
    zt::EventLoop& loop = zt::EventLoop::Ui();
    auto last = Clock::now();
    const auto tick = loop.StartTimer(10, true, [&] {
      const auto now = Clock::now();
      longestPauseMs = std::max<int64_t>(
          longestPauseMs, std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
      last = now;
    });
    const auto start = Clock::now();
    if (parts.windows.OpenDocument(tif) <= 0) return 1;
    last = Clock::now();
    const auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    const auto inDocument = [&] {
      app::DocModel* m = docs->Doc(docs->ActiveDocTag());
      return m && m->CurrentSection ? m->CurrentSection->Pages()->Count() : 0;
    };
    zt::testing::PumpLoopUntil(
        loop, [&] { return inDocument() >= 1; }, 30 * 60 * 1000);
    firstSeconds = seconds();
    zt::testing::PumpLoopUntil(
        loop, [&] { return inDocument() >= pages; }, 30 * 60 * 1000);
    allInSeconds = seconds();
    const bool done = zt::testing::PumpLoopUntil(
        loop,
        [&] {
          return !parts.ocr.IsDocInFileQueue(docs->ActiveDocTag()) && !parts.ocr.ImageQueueBusy();
        },
        30 * 60 * 1000);
    programSeconds = seconds();
    loop.StopTimer(tick);
    doneKb = StatusKb("VmRSS");
    // The engines ahead end once idle; the document stays open.
    zt::testing::PumpLoopUntil(loop, [] { return false; }, 4000);
    settledKb = StatusKb("VmRSS");
    peakKb = StatusKb("VmHWM");
    const int16_t tag = docs->ActiveDocTag();
    const auto section = docs->Doc(tag)->CurrentSection->Pages();
    for (int32_t p = 1; p <= section->Count(); ++p) recognised += section->Item(p)->ContainsOCRInfo();
    if (!done) std::printf("the program did not finish\n");
  }

  const double programRate = pages / programSeconds * 60, commandRate = pages / commandSeconds * 60;
  std::printf("%s pages: %d (recognised by the program: %d), orientation %s\n", pdf ? "PDF" : "TIFF", pages,
              recognised, upright ? "upright" : "automatic");
  std::printf("program: first page in the document %.2f s, all %.2f s\n", firstSeconds, allInSeconds);
  std::printf("program (file queue): %.1f s, %.1f pages/min\n", programSeconds, programRate);
  std::printf("%s:    %.1f s, %.1f pages/min\n", pdf ? "pdftoppm -r 300 -mono" : "tesseract command",
              commandSeconds, commandRate);
  std::printf("ratio: %.2f of the command's rate\n", programRate / commandRate);
  std::printf("longest UI loop pause while reading: %lld ms\n",
              static_cast<long long>(longestPauseMs));
  const auto mb = [](int64_t kb) { return kb / 1024.0; };
  std::printf("program resident: before the open %.0f MB, peak %.0f MB, at the end %.0f MB, "
              "settled %.0f MB\n",
              mb(startKb), mb(peakKb), mb(doneKb), mb(settledKb));
  std::printf("%s peak resident: %.0f MB\n", pdf ? "pdftoppm" : "tesseract command",
              mb(r.peakResidentKb));
  return 0;
}
