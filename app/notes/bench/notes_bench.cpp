// Zandrel Tessaly - GPL-3.0-or-later
// A page with 200 notes of mixed kinds (sticky, text, footnotes and hidden
// notes) drawn after a page turn: the note order, the boxes and anchors
// made on the page image, and the page's paint, beside the paint of the
// same page without notes.  Target: the notes add under 30 ms.

#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/core/usersettings.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/docfixture.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/data/packing.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/nullports.h"
#include "app/notes/notetable.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "controls/pageimage/docuvantctrl.h"
#include "outside/richtext/textservices.h"
#include "platform/forms/hostedcontrol.h"
#include "platform/forms/runtime.h"
#include "platform/testing/notices.h"
#include "platform/testing/testroots.h"

namespace {

namespace nt = app::notetype;

// One opened page shared by the benchmarks. The constructor starts the runtime and registers the
// text services before any window exists, then builds the documents, the ports that refer to them
// and the windows that use those ports. The members are declared in that same order, so each
// outlives what depends on it. w is a plain pointer to a window held elsewhere and is null if the
// page did not open, so each benchmark tests it first.
struct Page {
  Page() {
    zt::forms::Runtime::Start();
    zt::richtext::RegisterWindowlessTextServices();
    dir = zt::testing::MakeTempDir("notesbench");
    ::mkdir((dir + "/user").c_str(), 0700);
    ::mkdir((dir + "/temp").c_str(), 0700);
    // Answers No to whatever is asked, so that no question stops an unattended run.
    notices.answer = [](const zt::Notice&) { return zt::mb::kAnswerNo; };
    docs = std::make_unique<app::ScopedDocuments>(docPorts, dir + "/user", dir + "/temp");
    neighbours = std::make_unique<docwindow::TestDocWindowPorts>(
        **docs, docwindow::DocWindowPortSet{.annotationKinds = Docuvant::MakeAnnotationKinds()});
    windows = std::make_unique<docwindow::DocumentWindows>(*neighbours, nullptr);
    doctest::WriteTiff(dir + "/page.tif", 1, 2550, 3300);
    windows->OpenDocument(dir + "/page.tif");
    w = docwindow::Window(**docs, (*docs)->ActiveDocTag());
  }
  // 200 notes in a scattered order: 80 sticky, 60 text, 40 footnotes,
  // 20 hidden.
  void Fill() {
    app::AnnotationTables& t = w->Data()->Tables();
    // The annotations go first, while the table still has the records they belong to. Dropping the
    // count to 0 then clears out the notes of the round before.
    t.ImageControlRemoveNoteAnnotations();
    t.SetNumNotes(0);
    t.SetNumNotes(200);
    for (int32_t i = 1; i <= 200; ++i) {
      // The last digit of i picks the kind: 0 to 3 sticky, 4 to 6 text, 7 and 8 footnote, 9
      // hidden. Over 200 notes that gives 80, 60, 40 and 20.
      const int16_t type = i % 10 < 4 ? nt::kSticky : i % 10 < 7 ? nt::kText : i % 10 < 9 ? nt::kFootnote : nt::kInvisible;
      t.SetNoteIdent(i, i);
      t.SetNoteType(i, type);
      // 37 shares no factor with 200, so k takes each value from 0 to 199 once, in a jumbled
      // order: i = 1 gives 37, i = 2 gives 74, i = 6 gives 22.
      const int32_t k = (i * 37) % 200;
      // A grid of 40 rows and 5 columns. k = 37 falls in row 7, column 2, so top 625 and left
      // 1000. The last place is top 3025 and left 1900, which keeps a note of 60 by 400 inside the
      // 2550 by 3300 page.
      t.SetNoteTopLeft(i, app::PackedTopLeft::Pack(100 + (k / 5) * 75, 100 + (k % 5) * 450));
      t.SetNoteHeightWidth(i, type == nt::kFootnote ? 0 : app::PackedHeightWidth::Pack(60, type == nt::kText ? -300 : 400));
      t.SetNotePosition(i, type == nt::kFootnote ? k : -1);
      t.SetNoteText(i, "Note " + std::to_string(i) + " about this line");
    }
  }
  // What a redraw of the page's notes does, as the program's notes do it.
  void DrawNotes() {
    app::AnnotationTables& t = w->Data()->Tables();
    t.ImageControlRemoveNoteAnnotations();
    // Must come before the labels and the loop below, since both address notes by index and
    // sorting changes the indexes.
    Highlight::SortNotes(t, w->OpenFootnoteIndex);
    for (const Highlight::AnchorLabel& l : Highlight::FootnoteLabels(t, 0, {})) {
      Docuvant::AnnotationPtr a;
      w->ImageControl().CreateLabelAnnotation(false, a);
      if (!a) continue;
      a->put_Text(l.label);
      const int32_t x = t.GetNoteLeft(l.index), y = t.GetNoteTop(l.index);
      // A box of 16 by 16 pixels at the note's corner: for left 1000 and top 625 it ends at 1016
      // and 641.
      a->Move(x, y, x + 16, y + 16);
      a->Show(1);
      t.SetAnnListSlot(app::AnnListKind::kNote, l.index, a);
    }
    for (int32_t i = 1; i <= t.GetNumNotes(); ++i) {
      // Passes the 140 sticky and text notes. Footnotes have their anchors from the loop above,
      // and hidden notes get nothing.
      if (!w->Notes().IsStickyOrTextNote(i)) continue;
      int32_t top = t.GetNoteTop(i), left = t.GetNoteLeft(i);
      w->Notes().ImageControlAddStickyOrTextNote(top, left, t.GetNoteWidth(i), i, t.GetNoteText(i),
                                         t.GetNoteType(i) == nt::kText ? 9 : 10, false);
    }
  }
  // DoNotOptimize keeps the paint's result in use, so the compiler cannot drop it.
  void Paint() { benchmark::DoNotOptimize(w->ImageControl().Window()->Paint()); }

  std::string dir;
  zt::testing::RecordedNotices notices;
  doctest::NullDocPorts docPorts;
  std::unique_ptr<app::ScopedDocuments> docs;
  std::unique_ptr<const docwindow::TestDocWindowPorts> neighbours;
  std::unique_ptr<docwindow::DocumentWindows> windows;
  frmChildDoc* w = nullptr;
};

// Built on the first call, so the runtime starts inside the first benchmark and not before main.
// The benchmarks call this ahead of their timed loops, which keeps the opening of the page out of
// the figures.
Page& ThePage() {
  static Page page;
  return page;
}

void BM_PagePaintWithoutNotes(benchmark::State& state) {
  Page& p = ThePage();
  if (!p.w) return state.SkipWithError("the page did not open");
  // Gives a bare page whatever ran before, so that this is a true baseline.
  p.w->Data()->Tables().ImageControlRemoveNoteAnnotations();
  for (auto _ : state) p.Paint();
}
BENCHMARK(BM_PagePaintWithoutNotes)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(20));

void BM_PageWith200NotesDrawnAndPainted(benchmark::State& state) {
  Page& p = ThePage();
  if (!p.w) return state.SkipWithError("the page did not open");
  double draw = 0, paint = 0;
  for (auto _ : state) {
    // Making the notes is not part of the measurement, only drawing and painting them.
    state.PauseTiming();
    p.Fill();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    p.DrawNotes();
    const auto t1 = std::chrono::steady_clock::now();
    p.Paint();
    const auto t2 = std::chrono::steady_clock::now();
    draw += std::chrono::duration<double, std::milli>(t1 - t0).count();
    paint += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  // The reported time covers both steps together. The counters split it into averages per round:
  // 400 ms of drawing over 20 rounds would show as 20.
  state.counters["draw_ms"] = draw / static_cast<double>(state.iterations());
  state.counters["paint_ms"] = paint / static_cast<double>(state.iterations());
  p.w->Data()->Tables().ImageControlRemoveNoteAnnotations();
}
BENCHMARK(BM_PageWith200NotesDrawnAndPainted)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(20));

// The note order alone, from the scattered order of a page's marks.
void BM_SortOf200Notes(benchmark::State& state) {
  Page& p = ThePage();
  if (!p.w) return state.SkipWithError("the page did not open");
  for (auto _ : state) {
    state.PauseTiming();
    // Refilled each round, since otherwise all rounds after the first would sort notes already in
    // order.
    p.Fill();
    state.ResumeTiming();
    Highlight::SortNotes(p.w->Data()->Tables(), p.w->OpenFootnoteIndex);
  }
}
BENCHMARK(BM_SortOf200Notes)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(20));

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Leaves before any benchmark has run, so the page was never built and an ordinary return will
  // do.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The page's window is not torn down among the process's statics, after
  // the runtime it was made under.
  zt::testing::RemoveTestRoot();  // _Exit skips its removal at the end
  std::_Exit(0);
}
