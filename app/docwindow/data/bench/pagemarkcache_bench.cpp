// Zandrel Tessaly - GPL-3.0-or-later
// Writing and reading the marks of a page with 500 marks (notes of every
// kind, highlights, voice notes, language tags) through the document
// store's page: CacheHSN and UncacheHSN as a page change runs them.
#include <benchmark/benchmark.h>

#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/packing.h"
#include "app/docwindow/data/pagemarkcache.h"
#include "app/docwindow/data/tests/nulldata.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"

namespace {

// Times how long the marks of one full page take to go from the annotation tables into a store
// page and back. FillPage builds the same tables for both benchmarks, and Page sets up a new
// document with a single page. The write run fills the tables once and stores them on each pass;
// the read run stores them once, before timing starts, and then reads them on each pass. Both
// compare the final number of marks with kMarks, so the counts in FillPage must go on adding up to
// it.
constexpr int32_t kMarks = 500;

// 200 highlights, 150 notes, 75 voice notes, 75 language tags.
void FillPage(app::AnnotationTables& t) {
  t.RedimHighlights(200);
  t.SetNumHighlights(200);
  for (int32_t k = 1; k <= 200; ++k) {
    // Starts lie 3 apart and the length is 2, so highlight 1 covers 3 and 4 and highlight 2 begins
    // at 6: none overlap.
    t.SetHighlightStart(k, k * 3);
    t.SetHighlightLength(k, 2);
    t.SetHighlightColor(k, 14);
    t.SetHighlightEllipse(k, k % 5 == 0);
  }
  const int16_t types[] = {app::notetype::kFootnote, app::notetype::kText, app::notetype::kSticky,
                           app::notetype::kInvisible};
  t.SetNumNotes(150);
  for (int32_t k = 1; k <= 150; ++k) {
    t.SetNoteIdent(k, k);
    // Note 1 gets types[1], kText; kFootnote first comes at note 4, where k % 4 is 0.
    t.SetNoteType(k, types[k % 4]);
    t.SetNotePosition(k, k * 7);
    t.SetNoteTopLeft(k, app::PackedTopLeft::Pack(k * 10, k * 5));
    t.SetNoteHeightWidth(k, app::PackedHeightWidth::Pack(60, k % 2 ? 300 : -300));
    t.SetNoteText(k, "A note of a few words, as a student writes them " + std::to_string(k));
  }
  t.SetNumSounds(75);
  for (int32_t k = 1; k <= 75; ++k) {
    t.SetSoundIdent(k, k);
    t.SetSoundPosition(k, k * 11);
    t.SetSoundTopLeft(k, app::PackedTopLeft::Pack(k * 20, 40));
  }
  t.RedimLangTags(75);
  t.SetNumLangTags(75);
  for (int32_t k = 1; k <= 75; ++k) {
    t.SetLangTagStart(k, k * 13);
    t.SetLangTagLength(k, 4);
    t.SetLangTagLanguage(k, 10);
  }
}

// Members are initialised in the order written and each needs the one before it, so they can't be
// reordered.
struct Page {
  zt::docstore::Pagivane store;
  std::shared_ptr<zt::docstore::Document> doc = store.CreateDocument();
  std::shared_ptr<zt::docstore::Page> page = doc->RootSection()->Pages()->Add();
  app::StorePageMarks marks{page};
};

void BM_CacheHSN(benchmark::State& state) {
  Page p;
  app::AnnotationTables t;
  FillPage(t);
  for (auto _ : state) {
    if (!app::CacheHSN(t, &p.marks, true)) state.SkipWithError("CacheHSN failed");
  }
  // All passes write to the same page, so the total stays 500 only if a pass replaces the marks of
  // the one before.
  if (p.marks.Count() != kMarks) state.SkipWithError("wrong number of marks");
}
BENCHMARK(BM_CacheHSN)->Unit(benchmark::kMicrosecond);

void BM_UncacheHSN(benchmark::State& state) {
  Page p;
  {
    app::AnnotationTables t;
    FillPage(t);
    app::CacheHSN(t, &p.marks, true);
  }
  // Separate tables, so the marks counted at the end can only have come from the page.
  app::AnnotationTables shown;
  const app::MarkCacheSettings settings;
  app::testing::NullNoteOrder asRead;
  for (auto _ : state) {
    if (!app::UncacheHSN(shown, &p.marks, settings, asRead)) state.SkipWithError("UncacheHSN failed");
  }
  if (shown.GetNumNotes() + shown.GetNumHighlights() + shown.GetNumSounds() +
          shown.GetNumLangTags() != kMarks)
    state.SkipWithError("wrong number of marks");
}
BENCHMARK(BM_UncacheHSN)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
