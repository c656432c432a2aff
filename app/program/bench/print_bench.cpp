// Zandrel Tessaly - GPL-3.0-or-later
// Printing a recognised book into a PDF file in the whole program, as the
// student does it: File > Print with no printer, OK in the print dialog,
// the file's name given in the save dialog, to the file on disk and the
// dialog gone.  Beside it, in the same rounds, tiff2pdf turns the same
// pages' TIFF into a PDF file.  Target: at most 1.5 times tiff2pdf.
//
// The book is one page of known lines, recognised once by the program and
// kept in its own format, repeated to 50 and to 500 pages: each page has
// its picture (Group 4, as scanned pages are kept) and its words.  The
// rounds alternate the peer and the program; the counters are medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/program/bench/benchfigures.h"
#include "app/program/tests/wholeprogram.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/forms/buttons.h"
#include "platform/forms/dialogscript.h"
#include "platform/forms/form.h"
#include "platform/forms/userinput.h"
#include "platform/shell/process.h"
#include "platform/testing/benchsmoke.h"
#include "platform/testing/testroots.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

const int kRounds = zt::testing::BenchRounds(7);

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The recognised page, in the program's own format; the path.  With
// ZT_BENCH_RECOGNISED_PAGE naming a file, the first run keeps the page
// there and the next runs take it (a run under an instruction counter
// need not recognise it again).
std::string RecognisedPage(ProgramRun& run) {
  const char* kept = std::getenv("ZT_BENCH_RECOGNISED_PAGE");
  if (kept && *kept && std::filesystem::exists(kept)) return kept;
  const std::string scan = run.Home() + "/Scan.tif";
  zt::ocr::testing::WriteScannedBookPage(scan);
  const int16_t doc = run.Open(scan);
  frmChildDoc* w = doc > 0 ? docwindow::Window(run.Documents(), doc) : nullptr;
  if (!w || !w->Data()) throw std::runtime_error("the page did not open");
  if (!run.WaitUntil([&] {
        return w->Data()->Fields.NumOcrPage > 0 && !run.Documents().Recognition().ImageQueueBusy();
      }))
    throw std::runtime_error("the page was not recognised");
  std::string saved = run.Home() + "/Page.znd";
  if (fileModule::SaveFileAs(run.Documents(), doc, saved, true) != fileModule::kSaved)
    throw std::runtime_error("the page was not saved");
  if (kept && *kept) std::filesystem::copy_file(saved, kept);
  return saved;
}

// The book of that page repeated, in the program's own format, and the
// same pictures as a TIFF file of as many pages, for the peer.
void WriteBook(const std::string& page, int pages, const std::string& book, const std::string& tiff) {
  zt::docstore::Pagivane store;
  auto one = store.OpenDocument(page);
  auto doc = store.CreateDocument();
  doc->Copy(*one);
  for (int i = 1; i < pages; ++i) doc->Append(*one);
  doc->SetFileName(book);
  doc->SaveFile();
  const std::string picture = tiff + ".page.tif";
  zt::testing::WriteFile(picture,
                         one->RootSection()->Pages()->Item(1)->DecompressCPCTextBitmapToPicture());
  zt::ocr::testing::RepeatTiffPage(picture, pages, tiff);
  std::filesystem::remove(picture);
}

// In the program's process: the book opened, then the rounds; what was
// measured goes to figures as "name value" lines.
void PrintAndMeasure(ProgramRun& run, int pages, const std::string& figures) {
  const std::string page = RecognisedPage(run);
  const std::string book = run.Home() + "/Book.znd", tiff = run.Home() + "/Book.tif";
  WriteBook(page, pages, book, tiff);
  const int16_t doc = run.Open(book);
  if (doc <= 0) throw std::runtime_error("the book did not open");
  auto pagesIn = [&] {
    app::DocModel* m = run.Documents().Doc(doc);
    return m && m->CurrentSection ? m->CurrentSection->Pages()->Count() : 0;
  };
  if (!run.WaitUntil([&] { return pagesIn() >= pages && !run.Documents().Recognition().ImageQueueBusy(); }))
    throw std::runtime_error("the book's pages did not come in");
  run.Settle();

  auto nowMs = [] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  std::vector<double> printed, peer;
  int64_t size = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::string peerPdf = run.Home() + "/Peer.pdf";
    zt::shell::ProcessOptions o;
    o.args = {"tiff2pdf", "-o", peerPdf, tiff};
    const double peerFrom = nowMs();
    // Where no process can start (under an instruction counter) the
    // program's figures come alone.
    if (zt::shell::RunProcess(o).Succeeded()) peer.push_back(nowMs() - peerFrom);

    const std::string pdf = run.Home() + "/Book" + std::to_string(round) + ".pdf";
    double from = 0, to = 0;
    run.Script().AnswerMessage(1);  // no printer: the document goes into a PDF file
    run.Script().AnswerInput(pdf);  // the save dialog's name, and Enter
    run.Script().OnModal([&](zt::forms::Form& dialog) {
      if (auto* ok = dynamic_cast<zt::forms::CommandButton*>(dialog.FindControl("cmdPrintOK"))) {
        from = nowMs();
        zt::forms::user::Press(*ok);
        to = nowMs();
      }
    });
    run.Menu("mnuPrint");
    if (to == 0 || !std::filesystem::exists(pdf)) throw std::runtime_error("nothing was printed");
    printed.push_back(to - from);
    size = static_cast<int64_t>(std::filesystem::file_size(pdf));
    std::filesystem::remove(pdf);
  }
  std::ofstream out(figures);
  out << "printed 1\n"
      << "print_ms " << Median(printed) << "\n"
      << "pdf_kb " << size / 1024.0 << "\n";
  if (peer.size() == printed.size()) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < peer.size(); ++i) ratios.push_back(printed[i] / peer[i]);
    out << "tiff2pdf_ms " << Median(peer) << "\n"
        << "x_tiff2pdf " << Median(ratios) << "\n";
  }
}

// Arg: the pages.
void BM_PrintRecognisedBookInTheProgram(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  std::map<std::string, std::string> got =
      program::testing::FiguresOfRuns(state, [&](ProgramRun& run, const std::string& figures) {
        PrintAndMeasure(run, pages, figures);
      });
  if (got["printed"] != "1") {
    state.SkipWithError("the book was not printed");
    return;
  }
  for (const char* counter : {"print_ms", "tiff2pdf_ms", "x_tiff2pdf", "pdf_kb"})
    if (got.count(counter)) state.counters[counter] = std::stod(got[counter]);
}
BENCHMARK(BM_PrintRecognisedBookInTheProgram)
    ->Arg(zt::testing::BenchSize(50, 2))
    ->Arg(zt::testing::BenchSize(500, 3))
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
