// Zandrel Tessaly - GPL-3.0-or-later
// Files that are slow to open, opened by File > Open in the whole program
// as the student meets them: how long the window went without answering
// (the longest single pass of the user-interface loop, and the call that
// took it) and how much more memory the program took at its peak, from the
// open until the document is in and its window has been resized once.
// Target: no pass over 500 ms.
//
// Each input runs once, in a program of its own (a child process); the
// smoke run opens only the first, a short many-page TIFF.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/frame/frameports.h"
#include "app/frame/frmmdi.h"
#include "app/ocrglue/ocrglue.h"
#include "app/program/bench/benchfigures.h"
#include "app/program/tests/wholeprogram.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/ocr/tests/testpictures.h"
#include "outside/zipkit/ziparchive.h"
#include "platform/core/clock.h"
#include "platform/core/eventloop.h"
#include "platform/forms/framewindow.h"
#include "platform/forms/runtime.h"
#include "platform/testing/testroots.h"

namespace {

using program::testing::InWholeProgram;
using program::testing::ProgramRun;

// One input: its file's name and a writer of it into the run's home.
struct Input {
  std::string name;  // the benchmark's name after the slash
  std::string file;
  std::function<void(const std::string& path)> write;
  int32_t pages = 0;  // pages the document holds once in (0: a text)
  bool refused = false;  // the open refuses it with a message
};

void WriteBytes(const std::string& path, const std::string& bytes) {
  zt::testing::WriteFile(path, bytes);
}

// One word with no break: letters only.
std::string OneWord(std::size_t bytes) {
  std::string word(bytes, 'a');
  for (std::size_t i = 0; i < bytes; ++i) word[i] = static_cast<char>('a' + i * 7 % 26);
  return word;
}

// Short words with spaces and no line break.
std::string OneLineOfWords(std::size_t bytes) {
  static const char* const kWords[] = {"the", "sun", "and", "rain", "fall", "on", "a", "hill"};
  std::string line;
  line.reserve(bytes + 8);
  for (std::size_t i = 0; line.size() < bytes; ++i) {
    line += kWords[i % 8];
    line += ' ';
  }
  return line;
}

std::string Repeated(const std::string& part, int times) {
  std::string out;
  out.reserve(part.size() * times);
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

std::vector<Input> Inputs() {
  auto tiff = [](int pages) {
    return Input{"tiff_" + std::to_string(pages) + "_pages", "Pages.tif",
                 [pages](const std::string& path) {
                   zt::ocr::testing::WriteTiff(path, 200, 100, pages, 1);
                 },
                 pages};
  };
  return {
      tiff(200),
      {"one_word_txt_200kb", "Word.txt",
       [](const std::string& p) { WriteBytes(p, OneWord(200 * 1024)); }},
      {"one_word_txt_100kb", "Word.txt",
       [](const std::string& p) { WriteBytes(p, OneWord(100 * 1024)); }},
      {"nul_joined_txt_200kb", "Nuls.txt",
       [](const std::string& p) {
         std::string words;
         while (words.size() < 200 * 1024) words += std::string("word\0", 5);
         WriteBytes(p, words);
       }},
      {"one_line_txt_2100kb", "Line.txt",
       [](const std::string& p) { WriteBytes(p, OneLineOfWords(2100 * 1024)); }},
      {"entities_htm_40000", "Entities.htm",
       [](const std::string& p) {
         WriteBytes(p, "<html><body><p>" + Repeated("&#99999999;", 40000) + "</p></body></html>");
       }},
      {"style_sheet_htm_6900kb", "Styles.htm",
       [](const std::string& p) {
         WriteBytes(p, "<html><head><style>" + Repeated(".c12345 { color: #123456; }\n", 250000) +
                           "</style></head><body><p>x</p></body></html>");
       }},
      {"table_row_htm_100000_cells", "Row.htm",
       [](const std::string& p) {
         WriteBytes(p, "<html><body><table><tr>" + Repeated("<td>x</td>", 100000) +
                           "</tr></table></body></html>");
       }},
      {"pdf_content_64mb", "Heavy.pdf",
       [](const std::string& p) { WriteBytes(p, zt::ocr::testing::HeavyPdf(64u << 20)); }, 1},
      tiff(5000),
      {"daisy_100000_problems", "ncc.html",
       [](const std::string& p) {
         // A navigation centre naming 100,000 SMIL files that are not
         // there, and one that is.
         const std::string folder = std::filesystem::path(p).parent_path().string();
         std::string links;
         for (int i = 0; i < 100000; ++i)
           links += "<h1><a href=\"s" + std::to_string(i) + ".smil#t\">C</a></h1>";
         links += "<h1><a href=\"a.smil#t1\">Here</a></h1>";
         WriteBytes(p, "<html><body>" + links + "</body></html>\n");
         WriteBytes(folder + "/a.smil",
                    "<smil><body><par><text src=\"content.html#c1\"/></par></body></smil>\n");
         WriteBytes(folder + "/content.html", "<html><body><p id=\"c1\">Found.</p></body></html>\n");
       }},
      {"docx_unpacking_to_300mb", "Big.docx",
       [](const std::string& p) {
         const std::string part = p + ".xml";
         {
           std::ofstream out(part, std::ios::binary);
           const std::string chunk(1 << 20, 'a');
           for (int i = 0; i < 300; ++i) out << chunk;
         }
         zt::zipkit::ZipArchive zip(p, zt::zipkit::ZipArchive::Mode::kCreate,
                                    zt::zipkit::kNothingExtracted);
         zip.AddFile(part, "word/document.xml");
         zip.Commit();
         std::filesystem::remove(part);
       },
       0, true},
  };
}

int64_t StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.compare(0, key.size(), key) == 0) return std::stoll(line.substr(key.size()));
  }
  return 0;
}

// From here VmHWM counts the peak afresh.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Lets the program's events run until done() holds or limitMs pass.
bool RunEventsUntil(ProgramRun& run, const std::function<bool()>& done, int64_t limitMs) {
  zt::Clock& real = zt::RealClock();
  const int64_t until = real.NowMs() + limitMs;
  while (!done()) {
    if (real.NowMs() > until) return false;
    run.WaitUntil([&] { return done() || real.NowMs() > until; });
  }
  return true;
}

// In the program's process: opens the input as File > Open does, waits
// till it is in, resizes its window as the student drags its corner, and
// writes what it measured to figures as "name value" lines.
void OpenAndMeasure(ProgramRun& run, const Input& input, const std::string& figures) {
  const std::string path = run.Home() + "/" + input.file;
  input.write(path);
  zt::Clock& real = zt::RealClock();
  zt::EventLoop& ui = zt::EventLoop::Ui();
  run.Settle();
  ResetPeakMemory();
  const int64_t before = StatusKb("VmRSS");
  ui.ResetPasses();
  const int64_t start = real.NowMs();

  // The menu command is one event of the window's, as the click is.
  bool opened = false;
  int16_t tag = 0;
  ui.Post(
      [&] {
        if (run.Frame().Ports().documents.OpenFile(path) > 0)
          tag = run.Frame().Ports().documents.ActiveDocTag();
        opened = true;
      },
      "File > Open");
  auto pagesIn = [&] {
    app::DocModel* doc = run.Documents().Doc(tag);
    return doc && doc->CurrentSection ? doc->CurrentSection->Pages()->Count() : 0;
  };
  const bool in = RunEventsUntil(
      run,
      [&] {
        return opened && (tag <= 0 || (!run.Recognition().IsDocInFileQueue(tag) &&
                                       pagesIn() >= input.pages));
      },
      30 * 60 * 1000);
  const int64_t loaded = real.NowMs() - start;
  // What the open left to timers runs in the next moments.
  RunEventsUntil(run, [] { return false; }, 2000);
  bool resized = false;
  ui.Post(
      [&] {
        if (frmChildDoc* w = docwindow::Window(run.Documents(), tag)) {
          zt::forms::SetWindowState(*w, zt::forms::WindowState::Normal);
          w->Resize(6000, 5000);
        }
        resized = true;
      },
      "Resize");
  RunEventsUntil(run, [&] { return resized; }, 60000);
  RunEventsUntil(run, [] { return false; }, 2000);

  const zt::EventLoop::PassTimes passes = ui.Passes();
  std::ofstream out(figures);
  out << "opened " << (tag > 0 && in ? 1 : 0) << "\n"
      << "pages " << pagesIn() << "\n"
      << "load_ms " << loaded << "\n"
      << "longest_pass_ms " << passes.longestMs << "\n"
      << "passes " << passes.passes << "\n"
      << "peak_growth_mb " << (StatusKb("VmHWM") - before) / 1024.0 << "\n"
      << "call " << passes.longestCall << "\n";
}

void BM_HeavyInput(benchmark::State& state, const Input& input) {
  std::map<std::string, std::string> got =
      program::testing::FiguresOfRuns(state, [&](ProgramRun& run, const std::string& figures) {
        OpenAndMeasure(run, input, figures);
      });
  if (got["opened"] != (input.refused ? "0" : "1")) {
    state.SkipWithError(input.refused ? "the file was not refused" : "the file did not open in time");
    return;
  }
  for (const char* counter : {"longest_pass_ms", "peak_growth_mb", "load_ms", "passes", "pages"})
    state.counters[counter] = std::stod(got[counter]);
  state.SetLabel("longest: " + got["call"]);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root = zt::testing::TestRootDir();
  zt::testing::MoveRootsTo(root);
  static const std::vector<Input> inputs = Inputs();
  for (const Input& input : inputs) {
    benchmark::RegisterBenchmark(("BM_HeavyInput/" + input.name).c_str(),
                                 [&input](benchmark::State& s) { BM_HeavyInput(s, input); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zt::testing::RemoveTestRoot();  // what the runs made goes with it
  return 0;
}
