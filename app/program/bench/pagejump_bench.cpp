// Zandrel Tessaly - GPL-3.0-or-later
// A page asked for while a long scanned book is still being added and
// recognised, in the whole program: a page number typed into the page box
// and Enter, to the page shown and its window painted.  Beside it, in the
// same rounds, the same page's decode alone (libtiff finding the page in
// the file and decoding its Group 4 code).  Target: within one page's
// decode, whatever the recognition is doing meanwhile.
//
// The book is a 300 dpi Letter page of 30 lines repeated (Arg: the pages);
// the jumps go back and forth across the whole book while its pages are
// still coming in and the engines recognise them on the other cores.  The
// counters are medians over the jumps, and the worst jump; "in_recognition"
// counts the jumps made while the book was still being read (all of them,
// or the figures say nothing of the road asked for).
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/combobars.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/program/bench/benchfigures.h"
#include "app/program/tests/wholeprogram.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/textcontrols.h"
#include "platform/forms/userinput.h"
#include "platform/testing/benchsmoke.h"
#include "platform/testing/testroots.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The peer: page (1-based) of the file found and decoded, in ms.
double DecodePage(const std::string& tiff, int page) {
  const double from = NowMs();
  TIFF* t = TIFFOpen(tiff.c_str(), "r");
  if (!t) throw std::runtime_error("the peer cannot open the book");
  if (!TIFFSetDirectory(t, static_cast<tdir_t>(page - 1))) {
    TIFFClose(t);
    throw std::runtime_error("the peer cannot find the page");
  }
  std::vector<unsigned char> bits(static_cast<std::size_t>(TIFFStripSize(t)));
  for (tstrip_t s = 0; s < TIFFNumberOfStrips(t); ++s)
    TIFFReadEncodedStrip(t, s, bits.data(), static_cast<tmsize_t>(bits.size()));
  benchmark::DoNotOptimize(bits.data());
  TIFFClose(t);
  return NowMs() - from;
}

// Across the book and back: never the page in view, the last page and the
// first among them.
std::vector<int> Jumps(int pages, int count) {
  const int kFractions[][2] = {{1, 2}, {1, 1}, {0, 1},  {4, 5}, {1, 5},
                               {3, 5}, {2, 5}, {9, 10}, {1, 10}};
  std::vector<int> jumps;
  int shown = 1;
  for (int i = 0; static_cast<int>(jumps.size()) < count; ++i) {
    const auto& f = kFractions[i % 9];
    int page = std::clamp(pages * f[0] / f[1], 1, pages);
    if (page == shown) page = page == pages ? pages - 1 : page + 1;
    jumps.push_back(shown = page);
  }
  return jumps;
}

void JumpAndMeasure(ProgramRun& run, int pages, int count, const std::string& figures) {
  const std::string page = run.Home() + "/Page.tif", tiff = run.Home() + "/Book.tif";
  zt::ocr::testing::WriteScannedBookPage(page);
  zt::ocr::testing::RepeatTiffPage(page, pages, tiff);
  const int16_t doc = run.Open(tiff);
  frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
  if (!w) throw std::runtime_error("the book did not open");
  int32_t width = 0;
  if (!run.WaitUntil([&] {
        w->ImageControl().get_width(width);
        return width > 0;
      }))
    throw std::runtime_error("the book's first page was not shown");

  auto reading = [&] {
    return run.Documents().Recognition().IsDocInFileQueue(doc) ||
           run.Documents().Recognition().ImageQueueBusy();
  };
  zt::forms::TextBox& box = *run.Frame().Combos()->Bar(0).txtPage;
  std::vector<double> jumped, decoded, ratios;
  int inRecognition = 0, wrong = 0;
  for (const int target : Jumps(pages, count)) {
    if (reading()) ++inRecognition;
    zt::forms::user::Focus(box);
    box.SetText("");
    zt::forms::user::Type(box, std::to_string(target));
    const double from = NowMs();
    zt::forms::user::PressKeyAtFocus(13);
    // The offscreen display sends no paint of its own: the page image's
    // client area is painted as the window system would ask.
    benchmark::DoNotOptimize(w->ImageControl().Window()->Paint());
    const double took = NowMs() - from;
    if (run.Frame().Ports().documents.CurrentPageNumber(doc) != target) ++wrong;
    const double peer = DecodePage(tiff, target);
    jumped.push_back(took);
    decoded.push_back(peer);
    ratios.push_back(took / peer);
    run.Settle();  // the recognition goes on between the student's jumps
  }
  std::ofstream out(figures);
  out << "jumped 1\n"
      << "wrong_pages " << wrong << "\n"
      << "in_recognition " << inRecognition << "\n"
      << "jump_ms " << Median(jumped) << "\n"
      << "worst_jump_ms " << *std::max_element(jumped.begin(), jumped.end()) << "\n"
      << "decode_ms " << Median(decoded) << "\n"
      << "x_decode " << Median(ratios) << "\n";
  out.close();
  // Leaving while the book is still read: quit, and the untitled book is
  // not kept.
  if (reading()) run.Script().AnswerMessage(6);
  run.Script().AnswerMessage(7);
  run.Frame().Close();
}

// Arg: the book's pages.
void BM_PageAskedForWhileABookIsRecognised(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const int count = static_cast<int>(zt::testing::BenchRounds(9));
  std::map<std::string, std::string> got =
      program::testing::FiguresOfRuns(state, [&](ProgramRun& run, const std::string& figures) {
        JumpAndMeasure(run, pages, count, figures);
      });
  if (got["jumped"] != "1") {
    state.SkipWithError("the book was not opened to its jumps");
    return;
  }
  if (got["wrong_pages"] != "0") {
    state.SkipWithError("a jump showed another page than the one asked for");
    return;
  }
  for (const char* counter :
       {"jump_ms", "worst_jump_ms", "decode_ms", "x_decode", "in_recognition"})
    state.counters[counter] = std::stod(got[counter]);
}
BENCHMARK(BM_PageAskedForWhileABookIsRecognised)
    ->Arg(zt::testing::BenchSize(500, 6))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  zt::testing::MoveRootsTo(zt::testing::TestRootDir());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zt::testing::RemoveTestRoot();  // what the runs made goes with it
  return 0;
}
