// Zandrel Tessaly - GPL-3.0-or-later
#include "app/notes/notetable.h"

#include <gtest/gtest.h>

#include "app/docwindow/data/annotationtables.h"
#include "app/docwindow/data/noteoptions.h"
#include "app/docwindow/data/packing.h"
#include "app/notes/notequeries.h"

namespace Highlight {
namespace {

namespace nt = app::notetype;
using app::PackedHeightWidth;
using app::PackedTopLeft;

// Checks the note functions by building small tables, calling the function under test and reading
// back slots or results. Fill writes rows of N into the live table and FillTemp into the Temp one,
// both counting slots from 1. Rows are given by field order, so in {nt::kFootnote, 2, 0, 0, 0, 0,
// 30} the last number is the position. The page label test joins several parts: earlier pages are
// counted through Temp, then the live page is sorted and labelled. Some geometry tests and the
// phrase test need no table.
struct N {
  int16_t type;
  int32_t id;
  int32_t top = 0, left = 0, height = 20, width = 100;
  int32_t position = -1;
  std::string text = "";
};

// Slot i takes row i - 1, as the table counts from 1 and the vector from 0.
void Fill(app::AnnotationTables& t, const std::vector<N>& notes) {
  t.SetNumNotes(static_cast<int32_t>(notes.size()));
  for (int32_t i = 1; i <= static_cast<int32_t>(notes.size()); ++i) {
    const N& n = notes[static_cast<std::size_t>(i - 1)];
    t.SetNoteType(i, n.type);
    t.SetNoteIdent(i, n.id);
    t.SetNotePosition(i, n.position);
    t.SetNoteTopLeft(i, PackedTopLeft::Pack(n.top, n.left));
    // A footnote's packed size is 0 whatever its row says, so the default 20 by 100 never reaches
    // the table for one.
    t.SetNoteHeightWidth(i, n.type == nt::kFootnote ? 0 : PackedHeightWidth::Pack(n.height, n.width));
    t.SetNoteText(i, n.text);
  }
}

std::vector<int32_t> Ids(const app::AnnotationTables& t) {
  std::vector<int32_t> ids;
  for (int32_t i = 1; i <= t.GetNumNotes(); ++i) ids.push_back(t.GetNoteIdent(i));
  return ids;
}

TEST(NoteRecordTest, NewIdsStayAboveEveryIdSeenAndFreeSlotsAreNotReused) {
  app::AnnotationTables t;
  Fill(t, {{nt::kSticky, 7}, {nt::kText, 3}});
  int32_t highest = 2;  // behind an id that came in with the page's marks
  // highest says 2 while slot 1 holds id 7, so the new id is 7 + 1 = 8 and highest is raised to
  // it. The return value is the slot, 3, not the id.
  const int32_t a = AddZNDLNoteRecord(t, highest);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(t.GetNoteIdent(a), 8);
  EXPECT_EQ(t.GetNoteType(a), nt::kFootnote);
  EXPECT_EQ(highest, 8);
  // Takes an id, not a slot: 7 sits in slot 1, whose id becomes -1. The next record still goes to
  // a new slot, 4, with id 9.
  FreeNoteRecord(t, 7);
  EXPECT_EQ(t.GetNoteIdent(1), -1);
  EXPECT_EQ(t.GetNoteType(1), nt::kSticky);  // only the id goes
  const int32_t b = AddZNDLNoteRecord(t, highest);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(t.GetNoteIdent(b), 9);
  EXPECT_EQ(GetNoteIndexFromID(t, 9), 4);
  // The two lookups report an unknown id differently, one with -1 and the other with 0, so a
  // caller must test for the value of the one it uses.
  EXPECT_EQ(GetNoteIndexFromID(t, 7), -1);
  EXPECT_EQ(GetNoteNumFromID(t, 7), 0);
}

// i goes into slot 1 and j into slot 2. The flags tell whether slot 1 is expected first, by the
// live comparison and by the Temp one, which can disagree.
struct OrderCase {
  const char* name;
  N i, j;
  bool iFirst, iFirstTemp;
};

class NoteOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(NoteOrderTest, CompareDecides) {
  const OrderCase& c = GetParam();
  app::AnnotationTables t;
  Fill(t, {c.i, c.j});
  EXPECT_EQ(CompareNotes(t, 1, 2), c.iFirst);
  // Copies the live slots so that both comparisons see the same notes. Text is left out, as the
  // cases differ only in kind, place, size and position.
  t.RedimNotesTemp(2);
  t.SetNumNotesTemp(2);
  for (int32_t k = 1; k <= 2; ++k) {
    t.SetNoteTypeTemp(k, t.GetNoteType(k));
    t.SetNoteIdentTemp(k, t.GetNoteIdent(k));
    t.SetNotePositionTemp(k, t.GetNotePosition(k));
    t.SetNoteTopLeftTemp(k, t.GetNoteTopLeft(k));
    t.SetNoteHeightWidthTemp(k, t.GetNoteHeightWidth(k));
  }
  EXPECT_EQ(CompareNotesTemp(t, 1, 2), c.iFirstTemp);
}

// Kind comes before place: a footnote at 900, 900 precedes a text note at 0, 0. Two footnotes go
// by distance from zero, so 4 precedes -9, and equal positions count as already in order. Tops of
// 100 and 105 are taken as one line, where left 20 beats left 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoteOrderTest,
    ::testing::Values(
        OrderCase{"FootnoteBeforeText", {nt::kText, 1, 0, 0}, {nt::kFootnote, 2, 900, 900, 0, 0, 5}, false, false},
        OrderCase{"TextAndHiddenBeforeSticky", {nt::kInvisible, 1, 500}, {nt::kSticky, 2, 0}, true, true},
        OrderCase{"FootnotesByAbsolutePosition", {nt::kFootnote, 1, 0, 0, 0, 0, -9}, {nt::kFootnote, 2, 0, 0, 0, 0, 4}, false, false},
        OrderCase{"EqualPositionsKeepOrder", {nt::kFootnote, 1, 0, 0, 0, 0, 4}, {nt::kFootnote, 2, 0, 0, 0, 0, 4}, true, true},
        OrderCase{"FarAboveFirst", {nt::kSticky, 1, 10, 500}, {nt::kSticky, 2, 200, 0}, true, true},
        // 60 apart: beyond 50 (shown page) but within 100 (Temp), and the
        // rectangles overlap, so the Temp order goes by the lefts.
        OrderCase{"TolerancesDiffer", {nt::kSticky, 1, 0, 500, 100}, {nt::kSticky, 2, 60, 0, 100}, true, false},
        OrderCase{"SameLineByLeft", {nt::kText, 1, 100, 300}, {nt::kText, 2, 105, 20}, false, false},
        // j overlaps i by less than half of j's height: j is lower.
        OrderCase{"HalfOverlapRule", {nt::kSticky, 1, 40, 500, 100}, {nt::kSticky, 2, 0, 0, 45}, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(NoteOrderTest, SortMovesEveryFieldAndTheOpenFootnote) {
  app::AnnotationTables t;
  Fill(t, {{nt::kSticky, 1, 10, 10, 20, 80, -1, "sticky"},
           {nt::kFootnote, 2, 0, 0, 0, 0, 30, "late"},
           {nt::kFootnote, 3, 0, 0, 0, 0, 12, "early"},
           {nt::kText, 4, 300, 40, 20, -120, -1, "text"}});
  // Id 2 starts in slot 2 and ends there too, since the earlier footnote moves up to slot 1 and
  // the sticky note down to slot 4. So open is expected to stay 2.
  int16_t open = 2;
  SortNotes(t, open);
  EXPECT_EQ(Ids(t), (std::vector<int32_t>{3, 2, 4, 1}));
  EXPECT_EQ(open, 2);
  EXPECT_EQ(t.GetNoteText(1), "early");
  EXPECT_EQ(t.GetNotePosition(1), 12);
  EXPECT_EQ(t.GetNoteText(3), "text");
  // The sign of the width must survive the packing and the move, because a negative width marks a
  // text note of automatic width.
  EXPECT_EQ(PackedHeightWidth::Width(t.GetNoteHeightWidth(3)), -120);
  EXPECT_EQ(t.GetNoteTop(4), 10);
  // With -1 no footnote is open, and sorting a table already in order leaves it as it is.
  int16_t none = -1;
  SortNotes(t, none);
  EXPECT_EQ(Ids(t), (std::vector<int32_t>{3, 2, 4, 1}));
}

TEST(FootnoteLabelTest, BubblesAreAskedAndDoNotCount) {
  app::AnnotationTables t;
  Fill(t, {{nt::kFootnote, 1, 0, 0, 0, 0, 3, "a"},
           {nt::kSticky, 2},
           {nt::kFootnote, 3, 0, 0, 0, 0, 5, "<bubble>"},
           {nt::kFootnote, -1, 0, 0, 0, 0, 6},
           {nt::kInvisible, 5},
           {nt::kFootnote, 6, 0, 0, 0, 0, 9, "b"}});
  // Four footnotes come before this page, so the first is 5. The bubble gets "?" and uses no
  // number, the slot with id -1 gives no label at all, and the last footnote is 6, with its slot
  // as index.
  const auto labels = FootnoteLabels(t, 4, [](const std::string& s) { return s == "<bubble>"; });
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].index, 1);
  EXPECT_EQ(labels[0].label, "5");
  EXPECT_EQ(labels[1].label, "?");
  EXPECT_TRUE(labels[1].bubble);
  EXPECT_EQ(labels[2].index, 6);
  EXPECT_EQ(labels[2].label, "6");
}

// A document's pages as their stored marks; the shown one is the live
// table, the others are read into the Temp tables.
void FillTemp(app::AnnotationTables& t, const std::vector<N>& notes) {
  const auto n = static_cast<int32_t>(notes.size());
  // The count is set afresh for each page read, so the empty page 2 gives 0 notes and not the
  // count page 1 left behind.
  t.RedimNotesTemp(n);
  t.SetNumNotesTemp(n);
  for (int32_t i = 1; i <= n; ++i) {
    const N& note = notes[static_cast<std::size_t>(i - 1)];
    t.SetNoteTypeTemp(i, note.type);
    t.SetNoteIdentTemp(i, note.id);
    t.SetNotePositionTemp(i, note.position);
    t.SetNoteTextTemp(i, note.text);
  }
}

TEST(FootnoteLabelTest, NumbersRunThroughTheDocumentInPageAndAnchorOrder) {
  const auto bubble = [](const std::string& s) { return s == "<bubble>"; };
  const std::vector<std::vector<N>> pages = {
      // 1: two footnotes stored out of anchor order, a bubble note, a sticky note
      {{nt::kFootnote, 4, 0, 0, 0, 0, 9, "b"},
       {nt::kSticky, 1},
       {nt::kFootnote, 2, 0, 0, 0, 0, 3, "a"},
       {nt::kFootnote, 3, 0, 0, 0, 0, 5, "<bubble>"}},
      // 2: no notes
      {},
      // 3: one footnote, a freed slot, a hidden and a text note
      {{nt::kFootnote, 7, 0, 0, 0, 0, 1, "c"},
       {nt::kFootnote, -1, 0, 0, 0, 0, 2},
       {nt::kInvisible, 8},
       {nt::kText, 9}},
      // 4: two footnotes and a bubble between them
      {{nt::kFootnote, 11, 0, 0, 0, 0, 7, "e"},
       {nt::kFootnote, 12, 0, 0, 0, 0, 4, "<bubble>"},
       {nt::kFootnote, 10, 0, 0, 0, 0, 2, "d"}},
  };
  struct Case {
    int32_t page;
    std::vector<std::string> labels;  // in anchor order
  };
  // Page 1 adds two numbers, page 2 none and page 3 one, as bubbles and the slot with id -1 do not
  // count. So page 4 starts from a base of 3 and its first label is 4.
  for (const Case& c : {Case{1, {"1", "?", "2"}}, Case{2, {}}, Case{3, {"3"}}, Case{4, {"4", "?", "5"}}}) {
    SCOPED_TRACE(c.page);
    app::AnnotationTables t;
    Fill(t, pages[static_cast<std::size_t>(c.page - 1)]);
    std::vector<int32_t> read;
    // The callback loads an earlier page into Temp when asked for it, while the page being
    // labelled stays in the live table. Its page numbers start at 1.
    const int32_t base = FootnotesBefore(
        t, c.page,
        [&](int32_t p) {
          read.push_back(p);
          FillTemp(t, pages[static_cast<std::size_t>(p - 1)]);
        },
        bubble);
    // For page 1 this expects no read at all, and for page 4 exactly three.
    EXPECT_EQ(static_cast<int32_t>(read.size()), c.page - 1) << "each page before, once";
    int16_t none = -1;
    // The sort has to come before the labels: page 1 stores its footnotes at 9, 3 and 5, and the
    // labels are expected in the order 3, 5, 9.
    SortNotes(t, none);
    std::vector<std::string> labels;
    for (const AnchorLabel& l : FootnoteLabels(t, base, bubble)) labels.push_back(l.label);
    EXPECT_EQ(labels, c.labels);
  }
}

TEST(HiddenNoteTest, HitIncludesTheBoundsAndSkipsOtherKinds) {
  app::AnnotationTables t;
  Fill(t, {{nt::kSticky, 1, 100, 100, 50, 50}, {nt::kInvisible, 2, 100, 100, 50, 50}});
  // Both notes cover the same square from 100 to 150, and the sticky one in slot 1 must not hide
  // the hidden one in slot 2. 150 still hits and 151 misses.
  EXPECT_EQ(InvisNoteAnchorAtXY(t, 150, 150), 2);
  EXPECT_EQ(InvisNoteAnchorAtXY(t, 100, 100), 2);
  EXPECT_EQ(InvisNoteAnchorAtXY(t, 151, 120), -1);
}

TEST(PlacementGeometryTest, FillInTheBlanksNearnessIsStrictAtFifty) {
  const NoteRect r{100, 60, 200, 100};
  // Distance is taken from 100, 100 on each axis alone: 49 on both is near, though the straight
  // line is about 69, while 50 on one axis is already too far.
  EXPECT_TRUE(NoteNearPoint(r, 149, 149));
  EXPECT_FALSE(NoteNearPoint(r, 150, 100));
  EXPECT_FALSE(NoteNearPoint(r, 100, 150));
  EXPECT_FALSE(NoteNearPoint(r, 50, 100));
}

TEST(PlacementGeometryTest, BoxTakesWholeNotesAndNeverFootnotes) {
  app::AnnotationTables t;
  Fill(t, {{nt::kSticky, 1, 10, 10, 20, 50},    // inside
           {nt::kSticky, 2, 10, 180, 20, 50},   // partly outside
           {nt::kFootnote, 3, 20, 20},          // never
           {nt::kInvisible, 4, 40, 40, 10, 10},  // counts as a text note
           {nt::kText, 5, 60, 60, 10, 30}});
  // Note 2 runs from 180 to 180 + 50 = 230, past the edge at 200, so it is left out whole. The
  // hidden note is in the ids and makes the text count 2.
  const NotesInBox in = NotesInsideBox(t, {0, 0, 200, 200});
  EXPECT_EQ(in.ids, (std::vector<int32_t>{1, 4, 5}));
  EXPECT_EQ(in.sticky, 1);
  EXPECT_EQ(in.text, 2);
}

TEST(CountPhraseTest, PartsJoinInFrontOfTheEarlierOnes) {
  struct Case {
    std::vector<int32_t> counts;  // voice, sticky, text
    const char* phrase;
  };
  for (const Case& c : {Case{{2, 0, 0}, "2 voice notes"}, Case{{0, 1, 1}, "1 text note and 1 sticky note"},
                        Case{{3, 1, 2}, "2 text notes, 1 sticky note and 3 voice notes"}, Case{{0, 0, 0}, ""}}) {
    std::string text;
    int32_t parts = 0;
    // text and parts carry over from call to call, so they start empty for each case and the calls
    // run in reverse of the reading order. Counts 3, 1, 2 give "3 voice notes", then "1 sticky
    // note and 3 voice notes", then the full phrase. A count of 0 adds nothing.
    AppendCountPhrase(text, parts, "1 voice note", "%% voice notes", c.counts[0]);
    AppendCountPhrase(text, parts, "1 sticky note", "%% sticky notes", c.counts[1]);
    AppendCountPhrase(text, parts, "1 text note", "%% text notes", c.counts[2]);
    EXPECT_EQ(text, c.phrase);
  }
}

TEST(FieldTest, WidthAndTextAreaBoundsAreInclusive) {
  const TextArea area{100, 100, 1000, 900};
  struct Case {
    NoteRect f;
    bool ok;
  };
  // The cases sit in pairs on both sides of a limit: width 275 - 200 = 75 passes and 74 fails, top
  // 100 passes and 99 fails, left 1050 passes and 1051 fails.
  for (const Case& c : {Case{{200, 100, 275, 102}, true}, Case{{200, 100, 274, 102}, false},
                        Case{{200, 99, 300, 102}, false}, Case{{200, 500, 300, 1075}, true},
                        Case{{200, 500, 300, 1076}, false}, Case{{60, 500, 249, 502}, false},
                        Case{{1051, 500, 1200, 502}, false}, Case{{1050, 500, 1200, 502}, true}}) {
    EXPECT_EQ(FieldIsCandidate(c.f, area), c.ok) << c.f.left << "," << c.f.top << "," << c.f.right;
  }
}

TEST(NoteQueriesTest, KindsTextAndBoxesOfATable) {
  app::AnnotationTables t;
  Fill(t, {{nt::kSticky, 1, 10, 20, 30, 150, -1, "s"},
           {nt::kFootnote, 2, 0, 0, 0, 0, 12, "<b>"},
           {nt::kText, -1},
           {nt::kText, 4, 50, 60, 20, -90, -1, "t"}});
  app::NoteOptionValues options;
  // The freed slot 3 gives no entry, so the result has three notes and notes[2] comes from slot 4.
  const auto notes = Notes::NotesOf(t, false, options, [](const std::string& s) { return s == "<b>"; });
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].kind, Notes::NoteKind::kSticky);
  EXPECT_EQ(notes[0].backColour, options.stickyBackColor);
  EXPECT_EQ(notes[0].width, 150);
  EXPECT_EQ(notes[0].top, 10);
  EXPECT_EQ(notes[1].kind, Notes::NoteKind::kBubble);
  EXPECT_EQ(notes[1].position, 12);
  EXPECT_EQ(notes[2].kind, Notes::NoteKind::kText);
  EXPECT_TRUE(notes[2].autoWidth);
  // Stored as -90: the sign becomes autoWidth and the size is handed out as 90.
  EXPECT_EQ(notes[2].width, 90);
  EXPECT_EQ(notes[2].text, "t");
}

TEST(NotePlacesTest, HalvingMovesEveryNoteButTheFootnotes) {
  app::AnnotationTables t;
  Fill(t, {{nt::kSticky, 1, 400, 301}, {nt::kFootnote, 2, 400, 300}, {nt::kText, 3, 7, 0}});
  HalveNotePlaces(t);
  struct Place {
    int32_t top, left;
  };
  // Halves are whole numbers with the remainder dropped: 301 gives 150 and 7 gives 3. The footnote
  // in slot 2 keeps 400, 300.
  const Place want[] = {{200, 150}, {400, 300}, {3, 0}};
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(t.GetNoteTop(i), want[i - 1].top) << i;
    EXPECT_EQ(t.GetNoteLeft(i), want[i - 1].left) << i;
  }
}

}  // namespace
}  // namespace Highlight
