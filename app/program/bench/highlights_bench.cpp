// Zandrel Tessaly - GPL-3.0-or-later
// A highlighter stroke over 200 words of a recognised 300-dpi page in the
// program's own window, from the stroke to the page repainted with its
// highlight shapes (target: under 16 ms).  The page is recognised once
// before the runs; each run erases the stroke again, not counted.  The
// second run has 3000 circles on the page already, all drawn again.
#include <benchmark/benchmark.h>
#include "platform/testing/benchsmoke.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/model/docwindows.h"
#include "app/documents/model/tests/nulldocports.h"
#include "app/docwindow/data/childdocdata.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/tests/nullports.h"
#include "app/ocrglue/ocrglue.h"
#include "app/options/optionsports.h"
#include "app/pageview/pageviewports.h"
#include "app/pageview/pageviewinstall.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/pageview/tests/nullpageview.h"
#include "app/textedit/searchface.h"
#include "app/program/highlightswiring.h"
#include "app/docwindow/windownotes.h"
#include "app/bubblenotes/teachernotewindows.h"
#include "app/ocrglue/windownotespage.h"
#include "app/reading/engine/programreading.h"
#include "app/reading/engine/tests/nullreading.h"
#include "app/scanocr/ocrpagepool.h"
#include "app/scanocr/ocrqueue.h"
#include "app/thumbnails/thumbnailsface.h"
#include "controls/pageimage/annotations/annotationfactory.h"
#include "outside/ocr/tests/testpictures.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/forms/runtime.h"
#include "platform/testing/runloop.h"
#include "platform/testing/testroots.h"

namespace {

struct NoThumbnails : ThumbnailModule::ViewThumbnails {
  void ShowThumbnails(int16_t) override {}
  void ApplyThumbnailSize(int16_t, int16_t) override {}
};

// The frame's status bar, which nothing reads here.
struct NoStatusBar final : app::FrameFace {
  void SetStatusText(const std::string&) override {}
  std::string StatusText() override { return {}; }
  zt::forms::MdiForm* MdiParent() override { return nullptr; }
  int32_t ClientWidth() override { return 12000; }
  int32_t ClientHeight() override { return 9000; }
};

// No Options dialog is open: no speech test runs.
struct Parts {
  // The table first, over the test's folders, with what the documents ask
  // of the parts: the windows below are made over it.
  struct Ports final : doctest::NullDocPorts {
    explicit Ports(ocrglue::ProgramOcr& o) : ocr(o) {}
    bool ImageQueueBusy() override { return ocr.ImageQueueBusy(); }
    bool ReadCurrentPage(int16_t tag, bool first, const std::string& colour) override {
      return ocr.ReadCurrentPage(tag, first, colour);
    }
    ocrglue::ProgramOcr& ocr;
  } services{ocr};
  app::ScopedDocuments table;
  app::Documents& docs = *table;
  // The command states, which the windows and the notes change.
  // The page view first: its site is handed to the parts below.
  pageview::testing::NullFrameControls pageViewFrame;
  // The window state the page view and the windows share.
  docwindow::WindowState windowState;
  pageview::ProgramPageView pageView{docs,          neighbours,  thumbnails,
                                     pageViewFrame, windowState, programNeighbours};
  struct : TextBoxModule::ReplaceDialogCloser {
    void CloseReplaceDialog() override {}
  } noReplace;  // no find and replace dialog to close
  struct : app::DialogMagnifier {
    void HideMagnifier() override {}
  } noMagnifier;  // no spoken-word magnifier to hide
  NoStatusBar frame;
  Reading::testing::NullReadingVoices noVoices;
  TeacherNotes::TeacherNoteWindows bubbles{noVoices.voices};
  ocrglue::WindowNotesPage notesPage{pageView.Site(), docs};
  docwindow::WindowNotes notes{frame, noVoices.modes, pageView.Site().Windows(), docs,
                               bubbles, notesPage, nullptr, nullptr};
  program::ProgramHighlights highlights{docs,      pageView.Site(), neighbours, noVoices.modes,
                                        noReplace, noMagnifier};
  Reading::testing::NullReadingBubbleNotes noBubbles;
  ocrglue::WindowReadingPage readingPage{pageView.Site()};
  Reading::ProgramReading reading{docs,
                                  highlights.Highlights(),
                                  highlights.Highlights(),
                                  highlights.Highlights(),
                                  noBubbles,
                                  noVoices.voices,
                                  noVoices.modes, readingPage, nullptr, nullptr};
  NoThumbnails thumbnails;
  ocrglue::ProgramOcr ocr{docs, neighbours, pageView.Site()};
  std::unique_ptr<docwindow::WindowPageViewPorts> pageViewSeam =
      pageview::MakeWindowPageViewPorts(pageView.Site(), docs);
  docwindow::TestDocWindowPorts neighbours{
      docs,
      docwindow::DocWindowPortSet{.pageView = pageViewSeam.get(),
                                  .reading = &reading.WindowReadingPorts(),
                                  .highlight = &highlights,
                                  .ocr = &ocr.WindowReadingPorts(),
                                  .annotationKinds = Docuvant::MakeAnnotationKinds()},
      noVoices.modes, windowState};
  docwindow::DocumentWindows windows{neighbours, nullptr};
  pageview::testing::NullPageViewProgramParts programNeighbours;
  Parts(const std::string& user, const std::string& temp) : table(services, user, temp) {
  }
};

void BM_StrokeToRepaintInTheWindow(benchmark::State& state) {
  const std::string root = zt::testing::TestRootDir();
  zt::testing::MoveRootsTo(root);
  zt::forms::Runtime::Start();
  zt::SetReporter([](bool, std::string_view) {});
  std::filesystem::create_directories(root + "/user");
  std::filesystem::create_directories(root + "/temp");
  // 25 lines of 10 words on a 300-dpi page.
  std::vector<std::string> lines;
  for (int l = 0; l < 25; ++l)
    lines.push_back("every student reads these words and marks some lines with colour " + std::to_string(l));
  const auto page = zt::ocr::testing::RenderTextPage(root + "/user/page.png", lines, 2550, 3300);
  auto parts = std::make_unique<Parts>(root + "/user", root + "/temp");
  if (parts->windows.OpenDocument(page.path) <= 0) {
    state.SkipWithError("the page did not open");
    return;
  }
  const int16_t doc = parts->docs.ActiveDocTag();
  frmChildDoc* w = docwindow::Window(parts->docs, doc);
  const bool recognised = zt::testing::RunLoopUntil(
      zt::EventLoop::Ui(),
      [&] { return w->Data()->Fields.NumOcrPage > 0 && !parts->ocr.ImageQueueBusy(); },
      120000);
  if (!recognised || ocrglue::ReadingPageOf(*w).words.size() < 200) {
    state.SkipWithError("the page was not recognised with 200 words");
    return;
  }
  // Thousands of one-word highlights on the page already (range 1).
  const auto existing = static_cast<int32_t>(state.range(0));
  app::AnnotationTables& t = w->Data()->Tables();
  t.RedimHighlights(existing);
  t.SetNumHighlights(existing);
  for (int32_t i = 1; i <= existing; ++i) {
    t.SetHighlightStart(i, 211 + (i - 1) % 30);
    t.SetHighlightLength(i, 1);
    t.SetHighlightColor(i, i % 2 ? 10 : 13);
    t.SetHighlightEllipse(i, true);
  }
  docwindow::WindowPageViewPorts& view = w->Ports().PageView();
  for (auto _ : state) {
    view.SetImageSelection(doc, 11, 200);
    parts->highlights.DoHighlight(doc, 14, false);
    w->Refresh();
    zt::forms::Runtime::DoEvents();
    state.PauseTiming();
    view.SetImageSelection(doc, 11, 200);
    parts->highlights.DoHighlight(doc, 15, false);
    zt::forms::Runtime::DoEvents();
    state.ResumeTiming();
  }
  parts.reset();
  zt::forms::Runtime::DoEvents();
}
BENCHMARK(BM_StrokeToRepaintInTheWindow)->Arg(0)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(zt::testing::BenchRounds(20));

}  // namespace

BENCHMARK_MAIN();
