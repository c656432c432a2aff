// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/data/pagemarkcache.h"

#include <gtest/gtest.h>

#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/packing.h"
#include "app/docwindow/data/tests/datafixture.h"
#include "app/docwindow/data/tests/nulldata.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagivane.h"
#include "outside/docstore/section.h"
#include "platform/testing/testroots.h"

namespace app {
namespace {

using testing::RecordedReports;

// The readers with the notes left in the order read.
bool Uncache(AnnotationTables& t, PageMarks* page, const MarkCacheSettings& settings = {}) {
  // The order object lives only for this call, which is enough because sorting happens during the
  // read.
  testing::NullNoteOrder asRead;
  return UncacheHSN(t, page, settings, asRead);
}
void UncachePage(AnnotationTables& t, PageMarks& page) {
  testing::NullNoteOrder asRead;
  UncachePageHSN(t, page, {}, asRead);
}

struct Note {
  int32_t position, ident;
  int16_t type;
  int32_t topLeft, heightWidth;
  std::string text;
  // Comparing every field lets the tests compare whole lists of marks with one ==.
  bool operator==(const Note&) const = default;
};

struct Highlight {
  int32_t start, length, color;
  bool ellipse;
  bool operator==(const Highlight&) const = default;
};

struct Sound {
  int32_t position, ident, topLeft;
  bool operator==(const Sound&) const = default;
};

struct LangTag {
  int32_t start, length, language;
  bool operator==(const LangTag&) const = default;
};

// The contents of a page as plain values: Fill puts them into the tables, and Read and ReadTemp
// take them out again for comparison.
struct PageContent {
  std::vector<Note> notes;
  std::vector<Highlight> highlights;
  std::vector<Sound> sounds;
  std::vector<LangTag> langTags;
};

// The tables count from 1 and the vectors from 0, so entry k comes from element k - 1. Filling
// also raises the change counter, which is why an unforced CacheHSN afterwards does write.
void Fill(AnnotationTables& t, const PageContent& c) {
  t.SetNumNotes(static_cast<int32_t>(c.notes.size()));
  for (size_t i = 0; i < c.notes.size(); ++i) {
    const int32_t k = static_cast<int32_t>(i) + 1;
    const Note& n = c.notes[i];
    t.SetNoteType(k, n.type);
    t.SetNotePosition(k, n.position);
    t.SetNoteIdent(k, n.ident);
    t.SetNoteTopLeft(k, n.topLeft);
    t.SetNoteHeightWidth(k, n.heightWidth);
    t.SetNoteText(k, n.text);
  }
  const auto highlights = static_cast<int32_t>(c.highlights.size());
  // Highlights and language tags get their room before their number is set; notes and sounds are
  // given just a number.
  t.RedimHighlights(highlights);
  t.SetNumHighlights(highlights);
  for (int32_t k = 1; k <= highlights; ++k) {
    const Highlight& h = c.highlights[static_cast<size_t>(k - 1)];
    t.SetHighlightStart(k, h.start);
    t.SetHighlightLength(k, h.length);
    t.SetHighlightColor(k, h.color);
    t.SetHighlightEllipse(k, h.ellipse);
  }
  t.SetNumSounds(static_cast<int32_t>(c.sounds.size()));
  for (size_t i = 0; i < c.sounds.size(); ++i) {
    const int32_t k = static_cast<int32_t>(i) + 1;
    t.SetSoundPosition(k, c.sounds[i].position);
    t.SetSoundIdent(k, c.sounds[i].ident);
    t.SetSoundTopLeft(k, c.sounds[i].topLeft);
  }
  const auto langs = static_cast<int32_t>(c.langTags.size());
  t.RedimLangTags(langs);
  t.SetNumLangTags(langs);
  for (int32_t k = 1; k <= langs; ++k) {
    const LangTag& l = c.langTags[static_cast<size_t>(k - 1)];
    t.SetLangTagStart(k, l.start);
    t.SetLangTagLength(k, l.length);
    t.SetLangTagLanguage(k, l.language);
  }
}

PageContent Read(const AnnotationTables& t) {
  PageContent c;
  for (int32_t k = 1; k <= t.GetNumNotes(); ++k)
    c.notes.push_back({t.GetNotePosition(k), t.GetNoteIdent(k), t.GetNoteType(k),
                       t.GetNoteTopLeft(k), t.GetNoteHeightWidth(k), t.GetNoteText(k)});
  for (int32_t k = 1; k <= t.GetNumHighlights(); ++k)
    c.highlights.push_back({t.GetHighlightStart(k), t.GetHighlightLength(k),
                            t.GetHighlightColor(k), t.GetHighlightEllipse(k)});
  for (int32_t k = 1; k <= t.GetNumSounds(); ++k)
    c.sounds.push_back({t.GetSoundPosition(k), t.GetSoundIdent(k), t.GetSoundTopLeft(k)});
  for (int32_t k = 1; k <= t.GetNumLangTags(); ++k)
    c.langTags.push_back({t.GetLangTagStart(k), t.GetLangTagLength(k), t.GetLangTagLanguage(k)});
  return c;
}

// Sounds are not collected here, so a comparison with this result must expect an empty list of
// sounds.
PageContent ReadTemp(const AnnotationTables& t) {
  PageContent c;
  for (int32_t k = 1; k <= t.GetNumNotesTemp(); ++k)
    c.notes.push_back({t.GetNotePositionTemp(k), t.GetNoteIdentTemp(k),
                       static_cast<int16_t>(t.GetNoteTypeTemp(k)), t.GetNoteTopLeftTemp(k),
                       t.GetNoteHeightWidthTemp(k), t.GetNoteTextTemp(k)});
  for (int32_t k = 1; k <= t.GetNumHighlightsTemp(); ++k)
    c.highlights.push_back({t.GetHighlightStartTemp(k), t.GetHighlightLengthTemp(k),
                            t.GetHighlightColorTemp(k), t.GetHighlightEllipseTemp(k)});
  for (int32_t k = 1; k <= t.GetNumLangTagsTemp(); ++k)
    c.langTags.push_back({t.GetLangTagStartTemp(k), t.GetLangTagLengthTemp(k),
                          t.GetLangTagLanguageTemp(k)});
  return c;
}

// Checks each kind on its own, so a failure shows which kind of mark differs.
void ExpectSame(const PageContent& got, const PageContent& want) {
  EXPECT_TRUE(got.notes == want.notes);
  EXPECT_TRUE(got.highlights == want.highlights);
  EXPECT_TRUE(got.sounds == want.sounds);
  EXPECT_TRUE(got.langTags == want.langTags);
}

// Marks kept in memory; Replace can fail after a number of items.
class MemoryMarks : public PageMarks {
 public:
  int32_t Count() override { return static_cast<int32_t>(items.size()); }
  // Marks count from 1 here as well. An index outside the list throws, and so does 0, because it
  // turns into a very large size_t.
  PageMarkValues Item(int32_t i) override { return items.at(static_cast<size_t>(i - 1)); }
  void Replace(const std::vector<PageMarkValues>& next) override {
    // Counts attempts, not successes: a write that fails and the one that puts the old marks back
    // both add to it.
    ++writes;
    // The old marks are gone before the first new one is stored, so a failure part way leaves a
    // torn list. That is the state from which CacheHSN has to recover.
    items.clear();
    for (const auto& v : next) {
      // With failAfter at 1 the first mark is stored and the second raises. A negative value means
      // that no write fails.
      if (failAfter >= 0 && static_cast<int>(items.size()) == failAfter) {
        failAfter = -1;  // the put-back succeeds
        zt::Raise(61, "Disk full");
      }
      items.push_back(v);
    }
  }
  std::vector<PageMarkValues> items;
  int failAfter = -1;
  int writes = 0;
};

// 200 * 32768 + 150 = 6553750, the number expected in the stored item further down.
const int32_t kTL = PackedTopLeft::Pack(200, 150);

struct RoundTripCase {
  const char* what;
  PageContent content;
};

// Takes marks through a real document file, whereas the tests on MemoryMarks look at the single
// stored items.
class PageMarkStore : public ::testing::Test {
 protected:
  // Writes the tables into a page of a new document, saves it, opens it
  // again and reads that page into fresh tables: the shown page's and the
  // Temp tables.
  std::pair<PageContent, PageContent> RoundTrip(const PageContent& content) {
    AnnotationTables t;
    Fill(t, content);
    auto doc = store.CreateDocument();
    auto page = doc->RootSection()->Pages()->Add();
    StorePageMarks marks(page);
    // No force is needed, since Fill has just changed the tables. The counter must then be 0,
    // which shows that the write was taken as done.
    EXPECT_TRUE(CacheHSN(t, &marks, false));
    EXPECT_EQ(t.HSNChangeCount(), 0);
    // Each case of a test saves to this same path and so replaces the file of the case before.
    const std::string path = dir + "/marks.znd";
    doc->SetFileName(path);
    doc->SaveFile();
    auto reopened = store.OpenDocument(path);
    StorePageMarks back(reopened->RootSection()->Pages()->Item(1));
    AnnotationTables read;
    // Both readers fill the same tables object from the same page. Their results are kept apart,
    // so the second read does not disturb the first.
    EXPECT_TRUE(Uncache(read, &back));
    UncachePage(read, back);
    return {Read(read), ReadTemp(read)};
  }

  zt::docstore::Pagivane store;
  std::string dir = zt::testing::MakeTempDir("marks");
};

// The hard rows are notes whose size alone would suggest another kind: a sticky without a size has
// -1 like a text note, and a sticky of size 0 looks like a footnote. The type must survive anyway.
TEST_F(PageMarkStore, EveryKindSurvivesWriteSaveReopenAndRead) {
  const RoundTripCase cases[] = {
      {"footnote", {.notes = {{12, 1, notetype::kFootnote, kTL, 0, "foot"}}}},
      {"text note, no size", {.notes = {{-65535, 2, notetype::kText, kTL, -1, "text"}}}},
      {"text note, automatic width",
       {.notes = {{-65535, 2, notetype::kText, kTL, PackedHeightWidth::Pack(60, -250), "t"}}}},
      {"text note, fixed width",
       {.notes = {{-65535, 2, notetype::kText, kTL, PackedHeightWidth::Pack(100, 300), "t"}}}},
      {"sticky note, fixed width",
       {.notes = {{-131071, 3, notetype::kSticky, kTL, 3277100, "sticky"}}}},
      {"sticky note, automatic width",
       {.notes = {{-131071, 3, notetype::kSticky, kTL, PackedHeightWidth::Pack(100, -300), "s"}}}},
      {"sticky note without a size", {.notes = {{-131071, 3, notetype::kSticky, kTL, -1, "s"}}}},
      {"sticky note of size 0", {.notes = {{-131071, 3, notetype::kSticky, kTL, 0, "s"}}}},
      {"invisible note", {.notes = {{-5, 4, notetype::kInvisible, kTL, -1, "override"}}}},
      {"invisible note with a size",
       {.notes = {{-5, 4, notetype::kInvisible, kTL, PackedHeightWidth::Pack(20, 30), "o"}}}},
      {"highlights", {.highlights = {{3, 4, 14, false}, {9, 1, 12, true}}}},
      {"voice notes", {.sounds = {{7, 2, kTL}, {40, 9, 0}}}},
      {"language tags", {.langTags = {{12, 4, 10}, {20, 1, 1031}}}},
      {"a whole page",
       {.notes = {{12, 1, notetype::kFootnote, kTL, 0, "a"},
                  {-65535, 2, notetype::kText, kTL, -1, "b; c=d"},
                  {-131071, 3, notetype::kSticky, kTL, -1, "e"},
                  {-5, 4, notetype::kInvisible, kTL, -1, "f"}},
        .highlights = {{3, 4, 14, false}},
        .sounds = {{7, 2, kTL}},
        .langTags = {{12, 4, 10}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [shown, temp] = RoundTrip(c.content);
    ExpectSame(shown, c.content);
    // The empty third list is for the sounds, which ReadTemp does not collect.
    ExpectSame(temp, {c.content.notes, c.content.highlights, {}, c.content.langTags});
  }
}

TEST(PageMarkCache, WritesTheKindsInOrderWithTheirProperties) {
  AnnotationTables t;
  // The tables hold seven marks, but two must not be stored: the note with ident -1 and the
  // highlight of length 0.
  Fill(t, {.notes = {{-131071, 3, notetype::kSticky, kTL, 3277100, "sticky"},
                     {5, -1, notetype::kFootnote, 0, 0, "freed"}},
           .highlights = {{1, 2, 14, false}, {4, 0, 14, false}, {6, 1, 3, true}},
           .sounds = {{8, 2, 33}},
           .langTags = {{12, 4, 10}}});
  MemoryMarks page;
  ASSERT_TRUE(CacheHSN(t, &page, false));
  // Five items remain, in this order: two highlights, the sticky note, the sound and the language
  // tag.
  ASSERT_EQ(page.items.size(), 5u);
  EXPECT_EQ(page.items[0].Length, 2);
  EXPECT_EQ(page.items[1].tag, "Ellipse=True;");
  const PageMarkValues& sticky = page.items[2];
  EXPECT_EQ(sticky.Start, -131071);
  // A note stores its ident negated in Length, 3 as -3. The sign is what separates it from a
  // highlight, since both have TagType 0.
  EXPECT_EQ(sticky.Length, -3);
  EXPECT_EQ(sticky.TagType, 0);
  EXPECT_EQ(sticky.TopLeft, 6553750);
  EXPECT_EQ(sticky.HeightWidth, 3277100);
  // The size is stored twice, 100 * 32768 + 300 = 3277100 in both fields, because the two readers
  // do not use the same one.
  EXPECT_EQ(sticky.HeightWidth2, 3277100);
  EXPECT_EQ(sticky.Description, "sticky");
  EXPECT_EQ(page.items[3].TagType, 1);
  // A sound stores its negated ident as a note does, so TagType 1 is needed to tell them apart.
  EXPECT_EQ(page.items[3].Length, -2);
  const PageMarkValues& lang = page.items[4];
  EXPECT_EQ(lang.TagType, 2);
  EXPECT_EQ(lang.Start, 12);
  // For a language tag the negated number is its length, not an ident, and the language goes into
  // the colour field.
  EXPECT_EQ(lang.Length, -4);
  EXPECT_EQ(lang.color, 10);
}

// One stored item and what the tables should hold after reading it. The flag is passed on as
// OldStickyNotesAutoWidth.
struct ReadCase {
  const char* what;
  PageMarkValues stored;
  bool oldStickyAutoWidth;
  PageContent read;
};

// The sign of Length counts before TagType: a positive length is a highlight even with the tag
// type of a sound. With a negative length an unknown tag type is dropped.
TEST(PageMarkCache, ReadsStoredItemsByTheirKind) {
  // Fields left out of an item show the fallbacks: a highlight without a colour takes 16 from the
  // settings, a circle keeps 0, and a missing language becomes 9. In the last row the smallest
  // int32_t has no positive counterpart, so the ident becomes the largest value, 2147483647,
  // instead of overflowing.
  const ReadCase cases[] = {
      {"voice-note tag with a length is a highlight", {.TagType = 1, .Start = 2, .Length = 5, .color = 4},
       true, {.highlights = {{2, 5, 4, false}}}},
      {"unknown tag type", {.TagType = 3, .Length = -2}, true, {}},
      {"highlight without colour", {.Start = 1, .Length = 1}, true, {.highlights = {{1, 1, 16, false}}}},
      {"circle without colour", {.Start = 1, .Length = 1, .tag = "Ellipse=True;"}, true,
       {.highlights = {{1, 1, 0, true}}}},
      {"language without language", {.TagType = 2, .Start = 3, .Length = -2}, true,
       {.langTags = {{3, 2, 9}}}},
      {"old sticky, automatic width on", {.Start = 1, .Length = -3, .HeightWidth = 3277100}, true,
       {.notes = {{1, 3, notetype::kSticky, 0, -1, ""}}}},
      {"old sticky, automatic width off", {.Start = 1, .Length = -3, .HeightWidth = 3277100}, false,
       {.notes = {{1, 3, notetype::kSticky, 0, 3277100, ""}}}},
      {"old text note", {.Start = 1, .Length = -3, .HeightWidth = -1}, true,
       {.notes = {{1, 3, notetype::kText, 0, -1, ""}}}},
      {"invisible note", {.Start = 1, .Length = -3, .tag = "Invis=True;", .HeightWidth = -1}, true,
       {.notes = {{1, 3, notetype::kInvisible, 0, -1, ""}}}},
      {"note without ident", {.Start = 1, .Length = 0}, true,
       {.notes = {{1, 0, notetype::kFootnote, 0, 0, ""}}}},
      {"damaged ident", {.Length = std::numeric_limits<int32_t>::min(), .HeightWidth = 0}, true,
       {.notes = {{0, std::numeric_limits<int32_t>::max(), notetype::kFootnote, 0, 0, ""}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryMarks page;
    page.items = {c.stored};
    AnnotationTables t;
    MarkCacheSettings settings;
    settings.OldStickyNotesAutoWidth = c.oldStickyAutoWidth;
    // Set explicitly, so that the row without a colour does not depend on the default of the
    // settings.
    settings.CurrentHighlighterColor = 16;
    ASSERT_TRUE(Uncache(t, &page, settings));
    ExpectSame(Read(t), c.read);
  }
}

// A stored Length of 0 gives a note with ident 0. It can be read, but the next write leaves it
// out.
TEST(PageMarkCache, ANoteWithoutIdentIsDroppedByTheNextWrite) {
  MemoryMarks page;
  page.items = {{.Start = 1, .Length = 0}, {.Start = 2, .Length = -4, .HeightWidth = -1}};
  AnnotationTables t;
  ASSERT_TRUE(Uncache(t, &page));
  // Forced, because nothing has changed since the read and an unforced call would not write.
  ASSERT_TRUE(CacheHSN(t, &page, true));
  ASSERT_EQ(page.items.size(), 1u);
  EXPECT_EQ(page.items[0].Length, -4);
}

// The two sizes differ on purpose: the Temp reader must take 200 from HeightWidth2, the reader for
// the shown page 100 from HeightWidth.
TEST(PageMarkCache, TempReadTakesTheSecondSizeOfASticky) {
  MemoryMarks page;
  page.items = {{.Start = 1, .Length = -3, .HeightWidth = 100, .HeightWidth2 = 200},
                {.TagType = 1, .Length = -7}};
  AnnotationTables t;
  UncachePage(t, page);
  EXPECT_EQ(t.GetNoteHeightWidthTemp(1), 200);
  // The Temp reader does take in sounds, although ReadTemp above does not look at them.
  EXPECT_EQ(t.GetNumSoundsTemp(), 1);
  ASSERT_TRUE(Uncache(t, &page));
  EXPECT_EQ(t.GetNoteHeightWidth(1), 100);
}

// Each entry holds the number of notes at the moment of sorting. A single "notes 2" means one sort
// after both notes were in; sorting after each note would add an entry with 1.
TEST(PageMarkCache, BothReadersSortTheirNotesAfterReading) {
  struct Order : testing::NullNoteOrder {
    AnnotationTables* t = nullptr;
    std::vector<std::string> sorted;  // each sort, with the note count it found
    void SortNotes() override { sorted.push_back("notes " + std::to_string(t->GetNumNotes())); }
    void SortNotesTemp() override { sorted.push_back("temp " + std::to_string(t->GetNumNotesTemp())); }
  };
  MemoryMarks page;
  page.items = {{.Start = 9, .Length = -3, .HeightWidth = 0}, {.Start = 1, .Length = -4, .HeightWidth = 0}};
  AnnotationTables t;
  Order order;
  // Set before the first read, since the sort calls use the pointer without a check.
  order.t = &t;
  ASSERT_TRUE(UncacheHSN(t, &page, {}, order));
  UncachePageHSN(t, page, {}, order);
  EXPECT_EQ(order.sorted, (std::vector<std::string>{"notes 2", "temp 2"}));
}

// A read leaves the change counter at 0, so the unforced call that follows succeeds without
// touching the page. Forcing writes the same marks once more.
TEST(PageMarkCache, WritesOnlyWhatChangedOrWhenForced) {
  MemoryMarks page;
  page.items = {{.Start = 1, .Length = 2, .color = 5}};
  AnnotationTables t;
  ASSERT_TRUE(Uncache(t, &page));
  ASSERT_TRUE(CacheHSN(t, &page, false));
  EXPECT_EQ(page.writes, 0);
  ASSERT_TRUE(CacheHSN(t, &page, true));
  EXPECT_EQ(page.writes, 1);
  EXPECT_EQ(page.items.size(), 1u);

  t.SetHighlightColor(1, 6);
  // With no page the call still succeeds and sets the counter to 0. The new colour is not written
  // anywhere, and the page keeps its single write.
  ASSERT_TRUE(CacheHSN(t, nullptr, false));  // no page shown
  EXPECT_EQ(t.HSNChangeCount(), 0);
  EXPECT_EQ(page.writes, 1);
}

// A write that fails must leave the page as it was and the change counter above 0, so that the
// next ordinary call tries again.
TEST(PageMarkCache, AFailedWriteLeavesTheMarksWholeAndIsRetried) {
  RecordedReports reports;
  MemoryMarks page;
  page.items = {{.Start = 1, .Length = 2, .color = 5}, {.Start = 9, .Length = 1, .color = 5}};
  // Copied before the write, because Replace empties the list it works on.
  const auto before = page.items;
  AnnotationTables t;
  Fill(t, {.highlights = {{1, 3, 6, false}, {4, 1, 6, false}, {8, 2, 6, false}}});
  // The first of the three new marks is stored and the second raises. At that moment the page
  // holds one mark, so the equality below is possible only if the two old ones were put back.
  page.failAfter = 1;
  EXPECT_FALSE(CacheHSN(t, &page, false));
  EXPECT_EQ(page.items, before);
  EXPECT_GT(t.HSNChangeCount(), 0);
  EXPECT_TRUE(reports.Has("CacheHSN"));
  // Not forced: the write happens because the counter still shows the change. failAfter has gone
  // back to -1, so this time the three marks go in.
  ASSERT_TRUE(CacheHSN(t, &page, false));
  EXPECT_EQ(page.items.size(), 3u);
  EXPECT_EQ(t.HSNChangeCount(), 0);
}

TEST(PageMarkCache, AFailedReadKeepsTheCounter) {
  class Broken : public MemoryMarks {
   public:
    PageMarkValues Item(int32_t i) override {
      // Mark 1 is read as usual and mark 2 raises, so the read stops in the middle of the list.
      if (i == 2) zt::Raise(9, "There is no mark 2.");
      return MemoryMarks::Item(i);
    }
  } page;
  page.items = {{.Start = 1, .Length = 2}, {.Start = 3, .Length = 1}};
  RecordedReports reports;
  AnnotationTables t;
  EXPECT_FALSE(Uncache(t, &page));
  EXPECT_TRUE(reports.Has("UncacheHSN"));
  // The highlight read before the failure stays in the tables; the read is not undone.
  EXPECT_EQ(t.GetNumHighlights(), 1);
  // The counter goes to 0 only after a complete read, so a value above 0 tells this state from a
  // page that was loaded whole.
  EXPECT_GT(t.HSNChangeCount(), 0);
}

}  // namespace
}  // namespace app
