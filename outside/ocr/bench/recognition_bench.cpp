// Zandrel Tessaly - GPL-3.0-or-later
// Recognising a 300 dpi Letter page of about 500 words through the OCR
// control, beside the tesseract command on the same image, language and
// page segmentation mode (3).  A timed tool run:
//
//   zt_ocr_bench [runs]
//
// prints the median wall time of each road.  "cold" makes a new control
// for every run (the engine is loaded again, as the command does);
// "warm" reuses one.  A smoke run (ZT_BENCH_SMOKE) recognises a strip of
// forty words once on each road.
#include <unistd.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "outside/ocr/glyphor.h"
#include "platform/core/eventloop.h"
#include "platform/core/tempnames.h"
#include "platform/shell/process.h"
#include "platform/testing/benchsmoke.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* kWords[] = {"reading", "students", "support", "the",   "page",  "of",
                        "words",   "and",      "voice",   "while", "each",  "sentence",
                        "spoken",  "is",       "shown",   "with",  "quiet", "colour"};

std::string RenderPage(const std::string& path, int words, int height) {
  QImage img(2550, height, QImage::Format_Grayscale8);
  img.fill(255);
  QPainter p(&img);
  QFont font("DejaVu Sans");
  font.setPixelSize(50);
  p.setFont(font);
  int n = 0;
  // Forty lines of 13 hold up to 520 words. 500 words fill 38 lines and put 6 on the next, whose
  // baseline is 200 + 38 * 75 = 3050, inside the 3300 rows. Forty words end on the fourth line at
  // 425, inside 600.
  for (int line = 0; line < 40 && n < words; ++line) {
    std::string text;
    for (int w = 0; w < 13 && n < words; ++w, ++n) {
      if (!text.empty()) text += ' ';
      text += kWords[(n * 7 + line) % (sizeof kWords / sizeof *kWords)];
    }
    p.drawText(150, 200 + line * 75, QString::fromStdString(text));
  }
  // Painting has to end before the image is changed and saved.
  p.end();
  // 300 dots an inch / 0.0254 m = 11811 dots a metre; 2550 x 3300 pixels are then 8.5 x 11 inches.
  img.setDotsPerMeterX(11811);
  img.setDotsPerMeterY(11811);
  img.save(QString::fromStdString(path), "PNG");
  return path;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // Needs at least one value. An even count gives the upper of the two middle values: of 4 runs,
  // the third smallest.
  return v[v.size() / 2];
}

// Wall time in seconds, process start included; -1 when the process could not be started. The
// limit is ten minutes.
double RunCommand(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  zt::shell::ProcessOptions o;
  o.args = args;
  o.environment = env;
  o.timeoutMs = 600000;
  o.workingDir = std::filesystem::current_path().string();
  const auto start = Clock::now();
  if (zt::shell::RunProcess(o).status == zt::shell::ProcessStatus::kNotStarted) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Sink : zt::ocr::GlyphorEvents {
  void TasksDone(int32_t) override { done = true; }
  bool done = false;
};

double RunControl(zt::ocr::Glyphor& control, const std::string& image, int32_t* words) {
  Sink sink;
  control.SetEventSink(&sink);
  // The clock covers adding the page and loading the picture as well as the tasks, since the
  // command also reads the file.
  const auto start = Clock::now();
  auto page = control.Pages().Add(control.Pages().Count() + 1);
  page->Image().LoadImage(image, 1, 1);
  int16_t tasks = 12;
  page->AsyncMultipleTasks(tasks, false);
  // The control posts its events to this thread's loop, so sink.done can only change while the
  // loop is run here.
  auto& loop = zt::EventLoop::Ui();
  while (!sink.done) loop.WaitForWork(1000, [&] { return false; }), loop.RunPending();
  const double t = std::chrono::duration<double>(Clock::now() - start).count();
  if (words) *words = page->WordCount();
  // The sink lives on this stack frame and the control keeps a bare pointer to it, so it is
  // detached before returning.
  control.SetEventSink(nullptr);
  control.Pages().Remove(control.Pages().PositionOf(page.get()));
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (zt::testing::TakeBenchmarkFlags(argc, argv)) {
    std::puts("zt_ocr_bench");
    return 0;
  }
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : zt::testing::BenchSize(5, 1);
  // Qt needs the application object before fonts are used, so it comes before RenderPage.
  QGuiApplication app(argc, argv);
  zt::EventLoop ui;
  zt::EventLoop::InstallUi(&ui);
  const std::string dir = zt::temp::NewFolder("ocr-bench-");
  if (dir.empty()) return 1;
  const int height = zt::testing::BenchSize(3300, 600);
  const std::string image =
      RenderPage(dir + "/letter.png", zt::testing::BenchSize(500, 40), height);
  const std::string out = dir + "/out";

  std::vector<double> cli, cliOne, cold, warm;
  int32_t words = 0;
  {
    // The block ends this control, and its worker with it, before the commands are timed.
    zt::ocr::Glyphor control;
    RunControl(control, image, nullptr);  // load the engine once
    for (int i = 0; i < runs; ++i) warm.push_back(RunControl(control, image, &words));
  }
  // The three roads take turns within each pass, so a slow spell of the machine falls on all of
  // them.
  for (int i = 0; i < runs; ++i) {
    cli.push_back(RunCommand({"tesseract", image, out, "--psm", "3", "-l", "eng"}, {}));
    cliOne.push_back(RunCommand({"tesseract", image, out, "--psm", "3", "-l", "eng"},
                                {"OMP_THREAD_LIMIT=1"}));
    // Making the control is outside the measured time; the clock starts in RunControl.
    zt::ocr::Glyphor control;
    cold.push_back(RunControl(control, image, nullptr));
  }
  std::printf("page: 2550 x %d at 300 dpi, %d words recognised, %d runs (median)\n", height,
              words, runs);
  std::printf("tesseract command                      %.3f s\n", Median(cli));
  std::printf("tesseract command, OMP_THREAD_LIMIT=1  %.3f s\n", Median(cliOne));
  // A ratio above 1 means the control was slower: 3 s against 2 s prints 1.50 x.
  std::printf("control, new engine each run           %.3f s  (%.2f x the command, %.2f x "
              "with one thread)\n",
              Median(cold), Median(cold) / Median(cli), Median(cold) / Median(cliOne));
  std::printf("control, engine kept                   %.3f s\n", Median(warm));
  // The loop is a local of main, so it is uninstalled before it goes out of scope.
  zt::EventLoop::InstallUi(nullptr);
  std::filesystem::remove_all(dir);
  return 0;
}
