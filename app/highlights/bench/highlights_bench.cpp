// Zandrel Tessaly - GPL-3.0-or-later
// A highlighter stroke over 200 words of a 300-dpi page (40 lines of 10
// words on 2550 x 3300 pixels), from the stroke to the boxes the repaint
// draws, on a page without highlights and on one with 3000; and Find
// Object's next highlight in a 500-page document of the document store
// whose only highlight is on its last page (every page's stored marks read
// into the Temp tables on the way).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/pagemarkcache.h"
#include "app/docwindow/data/pagemarks.h"
#include "app/docwindow/data/tests/nulldata.h"
#include "app/highlights/findobject.h"
#include "app/highlights/guards.h"
#include "app/highlights/highlighter.h"
#include "app/highlights/positions.h"
#include "app/highlights/shapes.h"
#include "app/highlights/tests/nullports.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "outside/richtext/textdocument.h"

namespace {

constexpr int32_t kLines = 40, kWordsPerLine = 10;

// The last line runs from 300 + 39 * 70 = 3030 to 3080 and the last word ends at 150 + 9 * 225 +
// 190 = 2365, inside the line's right edge of 2400. Words stand 35 pixels apart, and each carries
// its line's number counted from 1, not from 0.
Highlight::PageBoxes Page300Dpi() {
  Highlight::PageBoxes page;
  for (int32_t l = 0; l < kLines; ++l) {
    const int32_t top = 300 + l * 70, bottom = top + 50;
    page.lines.push_back({150, top, 2400, bottom});
    for (int32_t w = 0; w < kWordsPerLine; ++w)
      page.words.push_back({{150 + w * 225, top, 150 + w * 225 + 190, bottom}, l + 1});
  }
  return page;
}

// The factor copies a byte into all three colour channels, so 14 gives 0x0E0E0E. Colour numbers up
// to 255 stay distinct, which is all the stroke needs here.
uint32_t Rgb(int16_t n) { return static_cast<uint32_t>(n) * 0x010101u; }

// The window: its tables, and a repaint that lays out every record's boxes.
class Window final : public Highlight::HighlightWindow {
 public:
  bool IsDisplayingText() override { return false; }
  app::AnnotationTables* Tables() override { return &tables; }
  Highlight::WordNumbering& Words() override { return words; }
  ATX45Lib::TextDocument* TextBox() override { return nullptr; }
  int32_t SelectStartWord() override { return start; }
  int32_t SelectLength() override { return length; }
  void RemoveImageSelection() override {}
  void CollapseImageSelection() override {}
  void CacheHSN() override {}
  void RedrawHighlights() override {
    // The sum starts again at each repaint, so it holds the boxes of the last one and not a
    // running total. The 14 is the pen colour that the benchmark's stroke also uses.
    boxes = 0;
    for (const auto& s : Highlight::HighlightShapes(tables, words, 14))
      boxes += Highlight::RangeBoxes(page, s.first, s.count, s.widening).size();
  }
  void MarkDirty() override {}
  void SetContainsComplexText() override {}
  void HighlightPointers(bool) override {}
  void NormalPointers() override {}

  app::AnnotationTables tables;
  Highlight::NullWordNumbering words;
  Highlight::PageBoxes page = Page300Dpi();
  int32_t start = 101, length = 200;
  std::size_t boxes = 0;
};

// The argument is how many highlights the page has before the stroke. The highlighter's question
// is answered with true at once, so no prompt can hold up the timing.
void BM_StrokeToRepaint(benchmark::State& state) {
  const auto existing = static_cast<int32_t>(state.range(0));
  Highlight::Highlighter h({}, Rgb, [](const std::string&) { return true; });
  Window w;
  for (auto _ : state) {
    // The stroke changes the table, so it is rebuilt before each round with the clock stopped.
    // Otherwise every round after the first would start from the highlights the one before it
    // left.
    state.PauseTiming();
    // A fresh table: the existing one-word highlights before the stroke.
    w.tables.SetNumHighlights(0);
    w.tables.RedimHighlights(existing);
    w.tables.SetNumHighlights(existing);
    for (int32_t i = 1; i <= existing; ++i) {
      // The words wrap after 400: record 400 marks word 400 and record 401 word 1 again. With 3000
      // records, words 1 to 200 carry eight each and the rest seven, so 800 + 700 = 1500 of them
      // lie under the stroke.
      w.tables.SetHighlightStart(i, 1 + (i - 1) % 400);
      w.tables.SetHighlightLength(i, 1);
      // Neither colour is the stroke's 14. As 400 is even, the records stacked on one word share a
      // colour: 10 on odd words, 13 on even ones.
      w.tables.SetHighlightColor(i, i % 2 ? 10 : 13);
      w.tables.SetHighlightEllipse(i, false);
    }
    w.length = 200;
    state.ResumeTiming();
    h.DoHighlight(w, 14, false);
    // Reading the count keeps the compiler from dropping the box layout as work without a result.
    benchmark::DoNotOptimize(w.boxes);
  }
  // No boxes at the end means the stroke never reached the repaint, and its time would measure
  // nothing of use.
  if (w.boxes == 0) state.SkipWithError("nothing to repaint");
}
BENCHMARK(BM_StrokeToRepaint)->Arg(0)->Arg(3000)->Unit(benchmark::kMicrosecond);

// 500 pages of the store, each with a few notes; one highlight on the last.
struct Document final : Highlight::StoredPages {
  // The store must stay declared above doc, since members are initialised in this order and doc is
  // created from it.
  zt::docstore::Pagivane store;
  std::shared_ptr<zt::docstore::Document> doc = store.CreateDocument();
  std::vector<std::shared_ptr<zt::docstore::Page>> pages;
  app::AnnotationTables& tables;
  explicit Document(app::AnnotationTables& t) : tables(t) {
    // Each page is filled through a table of its own that is then written to the store, so the
    // shared tables stay untouched until a search or a page change reads them.
    for (int32_t p = 1; p <= 500; ++p) {
      pages.push_back(doc->RootSection()->Pages()->Add());
      app::AnnotationTables marks;
      marks.SetNumNotes(3);
      for (int32_t n = 1; n <= 3; ++n) {
        // The identifiers do not repeat across pages, as n stays below 10: page 7 gets 71, 72 and
        // 73. The notes stand at words 5, 10 and 15.
        marks.SetNoteIdent(n, p * 10 + n);
        marks.SetNoteType(n, app::notetype::kFootnote);
        marks.SetNotePosition(n, n * 5);
        marks.SetNoteText(n, "a footnote");
      }
      // Words 42 to 44 of the last page are the only match, so a search from page 1 has to go
      // through all the stored pages to reach it.
      if (p == 500) {
        marks.RedimHighlights(1);
        marks.SetNumHighlights(1);
        marks.SetHighlightStart(1, 42);
        marks.SetHighlightLength(1, 3);
        marks.SetHighlightColor(1, 14);
      }
      app::StorePageMarks stored(pages.back());
      app::CacheHSN(marks, &stored, true);
    }
  }
  int32_t PageCount() override { return static_cast<int32_t>(pages.size()); }
  void LoadTemp(int32_t page) override {
    // Pages count from 1 and the vector from 0: page 500 is element 499.
    app::StorePageMarks marks(pages[static_cast<std::size_t>(page - 1)]);
    app::testing::NullNoteOrder asRead;
    app::UncachePageHSN(tables, marks, {}, asRead);
  }
};

// The active document of the Find Object window: page 1 shown, the later
// pages searched through their stored marks.
struct Target final : Highlight::NullFindTarget {
  Document& doc;
  // This is the same table set that the Document fills in LoadTemp, so the page search finds there
  // what was just read.
  app::AnnotationTables& shown;
  Highlight::NullWordNumbering words;
  Highlight::NullAnnotationFacts facts;
  int32_t page = 1, word = 1;
  Target(Document& d, app::AnnotationTables& t) : doc(d), shown(t) {}
  bool HasDocument() override { return true; }
  bool HasCurrentPage() override { return true; }
  bool IsImage() override { return true; }
  int32_t PageCount() override { return doc.PageCount(); }
  int32_t CurrentPage() override { return page; }
  // Besides moving the page number, this reads the page's stored marks into the shown tables, so a
  // following NextHighlightPosInImage sees the new page's highlights.
  void GoToPage(int32_t p) override {
    page = p;
    app::StorePageMarks marks(doc.pages[static_cast<std::size_t>(p - 1)]);
    app::testing::NullNoteOrder asRead;
    app::UncacheHSN(shown, &marks, {}, asRead);
  }
  int32_t SelectStartWord() override { return word; }
  void SetSelectStartWord(int32_t w) override { word = w; }
  void SelectImageWords(int32_t w) override { word = w; }
  int32_t NextNotePosInImage(int32_t, int16_t&) override { return -1; }
  int32_t NextSoundPosInImage(int32_t, int16_t&) override { return -1; }
  int32_t NextHighlightPosInImage(int32_t w, int32_t& length) override {
    return Highlight::ImagePositions(shown, words, facts).NextHighlightPosInImage(w, length, false);
  }
  int32_t NextBookmarkPosInImage(int32_t) override { return Highlight::kNotFoundPosition; }
  int32_t NextPageWithNotes(int32_t) override { return -1; }
  int32_t NextPageWithSounds(int32_t) override { return -1; }
  int32_t NextPageWithHighlights(int32_t first) override {
    return Highlight::NextPageWithHighlights(shown, doc, first);
  }
  int32_t TextSelStart() override { return 0; }
  void SelectText(int32_t, int32_t) override {}
  int32_t NextFootnotePosInText(int32_t, int32_t&) override { return Highlight::kNotFoundPosition; }
  int32_t NextSoundPosInText(int32_t, int32_t&) override { return Highlight::kNotFoundPosition; }
  int32_t NextBookmarkPosInText(int32_t, int32_t&) override { return Highlight::kNotFoundPosition; }
  int32_t NextHighlightPosInText(int32_t, int32_t&) override { return -1; }
};

// The tables are declared first because the document and the target both keep references to them.
void BM_FindNextHighlightIn500Pages(benchmark::State& state) {
  app::AnnotationTables shown;
  Document doc(shown);
  Target target(doc, shown);
  Highlight::FindObjectSearch search(target);
  for (auto _ : state) {
    state.PauseTiming();
    // A successful search ends on page 500, so each round goes back to the first word of page 1
    // outside the timing.
    target.GoToPage(1);
    target.word = 1;
    state.ResumeTiming();
    // The page and the word are checked along with the outcome, so a search that stops early
    // cannot pass as a fast one. The page change that ends the search is part of the measured
    // time.
    if (search.Find(Highlight::ObjectKind::kHighlight, {}) != Highlight::FindObjectSearch::Outcome::kFound ||
        target.page != 500 || target.word != 42)
      state.SkipWithError("the highlight was not found");
  }
}
BENCHMARK(BM_FindNextHighlightIn500Pages)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
