// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/positions.h"

#include <gtest/gtest.h>

#include <map>

#include "app/highlights/tests/fakes.h"

namespace Highlight {
namespace {

using testing::Rec;
using testing::SetRecords;

// Checks the searches for highlights, notes, voice notes and bookmarks around a word of an image
// page and around a character of a text document. For image pages, PositionsTest fills annotation
// tables and passes them to ImagePositions together with Layer and Facts, whose maps and fields
// stand for what the window would answer. For text, TextPositionsTest colours and tags runs in a
// TextDocument by selecting them, then asks TextPositions. The expected numbers cover the edges:
// the position itself, inside a run, just past it, and nothing found.
struct Facts : NullAnnotationFacts {
  std::map<int32_t, std::string> texts;
  std::map<int32_t, bool> emptySounds;
  int32_t page = 1;
  std::vector<BookmarkEntry> bookmarks;
  std::string NoteText(int32_t index) override { return texts[index]; }
  bool VoiceNoteIsEmpty(int32_t ident) override { return emptySounds[ident]; }
  int32_t CurrentPage() override { return page; }
  std::vector<BookmarkEntry> Bookmarks() override { return bookmarks; }
};

// Notes other than footnotes are read at a word the layer gives.
struct Layer : NullWordNumbering {
  std::map<int32_t, int32_t> noteWord;
  // An index missing from the map answers 0, not the base's kNone, and the lookup adds it; a test
  // must list the words of its non-footnotes.
  int32_t FirstWordOfNote(int32_t index, bool) override { return noteWord[index]; }
};

struct Note {
  int16_t type;
  int32_t position;
  std::string text;
};

class PositionsTest : public ::testing::Test {
 protected:
  // Table rows count from 1, so the first note in the list gets index and ident 1. The text goes
  // both to the table and to facts, which lets a test change one copy and see which of them a
  // search reads.
  void Notes(const std::vector<Note>& notes) {
    t.SetNumNotes(static_cast<int32_t>(notes.size()));
    for (std::size_t k = 0; k < notes.size(); ++k) {
      const int32_t i = static_cast<int32_t>(k) + 1;
      t.SetNoteIdent(i, i);
      t.SetNoteType(i, notes[k].type);
      t.SetNotePosition(i, notes[k].position);
      t.SetNoteText(i, notes[k].text);
      facts.texts[i] = notes[k].text;
    }
  }
  // A voice note's index is its place in the list counted from 1, while its ident is the pair's
  // second number: {{12, 7}, {4, 3}} gives ident 3 the index 2.
  void Sounds(const std::vector<std::pair<int32_t, int32_t>>& positionAndIdent) {
    t.RedimSounds(static_cast<int32_t>(positionAndIdent.size()));
    t.SetNumSounds(static_cast<int32_t>(positionAndIdent.size()));
    for (std::size_t k = 0; k < positionAndIdent.size(); ++k) {
      const int32_t i = static_cast<int32_t>(k) + 1;
      t.SetSoundPosition(i, positionAndIdent[k].first);
      t.SetSoundIdent(i, positionAndIdent[k].second);
    }
  }
  app::AnnotationTables t;
  Layer layer;
  Facts facts;
  // Built from the three members above, so it must stay declared after them. It sees what a test
  // puts into them later, which is why the tests can fill them after the fixture exists.
  ImagePositions pos{t, layer, facts};
};

// The first two fields go into the search; at and length are what must come back.
struct HighlightCase {
  int32_t from;
  bool includeCurrent;
  int32_t at, length;
};

TEST_F(PositionsTest, NextHighlightInImage) {
  // A record is first word, last word, colour, with both ends included: 5 to 9 is 5 words long and
  // 20 to 22 is 3.
  SetRecords(t, {{5, 9, 14}, {20, 22, 10}});
  // From word 7, inside 5 to 9, the search moves on to 20 unless the current highlight is
  // included; then it answers the next word, 8, with the 2 words left (8 and 9). From 9, the last
  // word, nothing is left of that record, so 20 follows.
  for (const HighlightCase& c : {HighlightCase{3, false, 5, 5}, HighlightCase{7, false, 20, 3},
                                 HighlightCase{7, true, 8, 2}, HighlightCase{9, true, 20, 3},
                                 HighlightCase{22, true, -1, 0}}) {
    // An odd starting value shows that length is written even when nothing is found: the last case
    // expects 0, not -7.
    int32_t length = -7;
    EXPECT_EQ(pos.NextHighlightPosInImage(c.from, length, c.includeCurrent), c.at) << c.from;
    EXPECT_EQ(length, c.length) << c.from;
  }
}

TEST_F(PositionsTest, NextHighlightTakesLongestRecordAtOnePlace) {
  // Both records start at 20; the one reaching 25 wins with 25 - 20 + 1 = 6 words, although it is
  // listed second.
  SetRecords(t, {{20, 22, 14}, {20, 25, 12, true}});
  int32_t length = 0;
  EXPECT_EQ(pos.NextHighlightPosInImage(10, length, false), 20);
  EXPECT_EQ(length, 6);
}

TEST_F(PositionsTest, PreviousHighlightInImage) {
  SetRecords(t, {{5, 9, 14}, {20, 22, 10}});
  // Word 7 lies inside 5 to 9 and gets that record's start; from 30 the nearer record wins over
  // the earlier one.
  for (const auto& [from, at] : std::vector<std::pair<int32_t, int32_t>>{{7, 5}, {4, -1}, {30, 20}}) {
    int32_t length = 0;
    EXPECT_EQ(pos.PrevHighlightPosInImage(from, length), at) << from;
  }
}

TEST_F(PositionsTest, NoHighlightsAnswerNone) {
  int32_t length = 3;
  EXPECT_EQ(pos.NextHighlightPosInImage(1, length, true), -1);
  EXPECT_EQ(pos.PrevHighlightPosInImage(9, length), -1);
}

TEST_F(PositionsTest, NextAndPreviousNote) {
  // A footnote at word 30, a text note read at word 12, a hidden note at 11.
  Notes({{app::notetype::kFootnote, 30, "x"}, {app::notetype::kText, -5, "t"},
         {app::notetype::kInvisible, 0, "h"}, {app::notetype::kFootnote, 10, "f"}});
  // Keys are note indexes: note 2, the text note, is read at 12 in spite of its stored -5, and the
  // hidden note 3 at 11. The footnotes 1 and 4 use their own positions.
  layer.noteWord = {{2, 12}, {3, 11}};
  int16_t index = 0;
  // Footnote 4 sits at 10 itself and the hidden note at 11 is passed over, so the text note at 12
  // is next.
  EXPECT_EQ(pos.NextNotePosInImage(10, index), 12);
  EXPECT_EQ(index, 2);
  // Anchored at the position itself: neither next nor previous.
  EXPECT_EQ(pos.NextNotePosInImage(30, index), -1);
  EXPECT_EQ(pos.PrevNotePosInImage(10, index), -1);
  // A text note beginning at the position is the previous note.
  EXPECT_EQ(pos.PrevNotePosInImage(12, index), 12);
  EXPECT_EQ(index, 2);
}

TEST_F(PositionsTest, NextEmptyNoteOrVoiceNote) {
  // The sticky note holds two blanks, which still count as empty: from 13 it is found at 15.
  Notes({{app::notetype::kFootnote, 8, "has text"}, {app::notetype::kSticky, 0, "  "}});
  layer.noteWord = {{2, 15}};
  Sounds({{12, 7}});
  facts.emptySounds[7] = true;
  // The footnote at 8 is nearer but has text, so the empty voice note at 12 is the answer.
  EXPECT_EQ(pos.NextEmptyNoteOrSoundPosInImage(5), 12);
  EXPECT_EQ(pos.NextEmptyNoteOrSoundPosInImage(13), 15);
  EXPECT_EQ(pos.NextEmptyNoteOrSoundPosInImage(16), -1);
  // What the user typed into the open footnote counts, not the stored text.
  facts.texts[1] = "";
  EXPECT_EQ(pos.NextEmptyNoteOrSoundPosInImage(5), 8);
}

TEST_F(PositionsTest, VoiceNotesAtAndBeforeThePosition) {
  Sounds({{12, 7}, {4, 3}, {0, 9}});
  int16_t index = 0;
  // The next search accepts a voice note at the position itself, while the previous one looks
  // strictly before it and so answers 4 below.
  EXPECT_EQ(pos.NextSoundPosInImage(12, index), 12);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(pos.PrevSoundPosInImage(12, index), 4);
  EXPECT_EQ(index, 2);
  // The third voice note has position 0, before 4, yet it is not reported.
  EXPECT_EQ(pos.PrevSoundPosInImage(4, index), -1);
}

TEST_F(PositionsTest, AnchorsAtAPosition) {
  // Both footnotes are anchors; the text decides which one is also a pop-up note.
  Notes({{app::notetype::kFootnote, 6, "plain"}, {app::notetype::kFootnote, 9, "29830,1 quiz"}});
  facts.bookmarks = {{1, 6}, {2, 9}};
  EXPECT_TRUE(pos.NoteAnchorAtPosition(6));
  EXPECT_FALSE(pos.PopupNoteAnchorAtPosition(6));
  EXPECT_TRUE(pos.PopupNoteAnchorAtPosition(9));
  EXPECT_TRUE(pos.BookmarkAtPosition(6));
  EXPECT_FALSE(pos.BookmarkAtPosition(9));  // another page's bookmark
}

TEST_F(PositionsTest, NextBookmarkOnThePage) {
  // Entries are page and position, listed out of order on purpose: from 5 the nearest on page 1 is
  // 12, not the first listed 20, and the 8 belongs to page 2.
  facts.bookmarks = {{1, 20}, {2, 8}, {1, 12}};
  EXPECT_EQ(pos.NextBookmarkPosInImage(5), 12);
  EXPECT_EQ(pos.NextBookmarkPosInImage(20), kNotFoundPosition);
  facts.page = 0;
  EXPECT_EQ(pos.NextBookmarkPosInImage(1), kNotFoundPosition);
}

// --- text documents ----------------------------------------------------------

class TextPositionsTest : public ::testing::Test {
 protected:
  // Colour moves the selection, so 2 and 3 are set last; the tests compare against them to show
  // that a search puts the selection back.
  void SetUp() override {
    box.SetText("one two three four five six");
    Colour(4, 3, 14);    // "two"
    Colour(14, 4, 10);   // "four"
    box.SetSelStart(2);
    box.SetSelLength(3);
  }
  void Colour(int32_t start, int32_t length, int16_t n) {
    box.SetSelStart(start);
    box.SetSelLength(length);
    box.SetFontBackColor(static_cast<int32_t>(testing::TestRgb(n)));
  }
  ATX45Lib::TextDocument box;
  HighlightColours colours{testing::TestRgb};
  TextPositions pos{box, colours};
};

TEST_F(TextPositionsTest, NextAndPreviousHighlightedRuns) {
  int32_t length = 0;
  EXPECT_EQ(pos.NextHighlightPosInText(0, length, false), 4);
  EXPECT_EQ(length, 3);
  // Position 5 is inside "two" (4 to 6). Including the current highlight answers the position
  // itself; leaving it out goes on to "four" at 14.
  EXPECT_EQ(pos.NextHighlightPosInText(5, length, true), 5);
  EXPECT_EQ(pos.NextHighlightPosInText(5, length, false), 14);
  EXPECT_EQ(length, 4);
  // "four" covers 14 to 17, so 18 is the first character past it.
  EXPECT_EQ(pos.NextHighlightPosInText(18, length, false), -1);
  EXPECT_EQ(pos.PrevHighlightPosInText(20, length), 14);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(pos.PrevHighlightPosInText(12, length), 4);
  EXPECT_EQ(pos.PrevHighlightPosInText(3, length), -1);
  // The user's selection is as it was.
  EXPECT_EQ(box.SelStart(), 2);
  EXPECT_EQ(box.SelLength(), 3);
}

TEST_F(TextPositionsTest, HighlightRunsInTextOrderWithTheColourTheyShow) {
  // True asks for the back colour of the runs, which ColourNumberOf turns back into the numbers
  // SetUp used, 14 and 10.
  const std::vector<TextPositions::ColourRun> runs = pos.HighlightRunsInText(true);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].start, 4);
  EXPECT_EQ(runs[0].length, 3);
  EXPECT_EQ(ColourNumberOf(runs[0].rgb, testing::TestRgb), 14);
  EXPECT_EQ(runs[1].start, 14);
  EXPECT_EQ(ColourNumberOf(runs[1].rgb, testing::TestRgb), 10);
  // By the text colour: the text keeps its own, which is no colour number
  // here.
  EXPECT_NE(pos.HighlightRunsInText(false)[0].rgb, runs[0].rgb);
  EXPECT_EQ(ColourNumberOf(0x123456, testing::TestRgb), 0);
  // Listing them (for printing) leaves the user's selection where it was.
  EXPECT_EQ(box.SelStart(), 2);
  EXPECT_EQ(box.SelLength(), 3);
}

TEST_F(TextPositionsTest, AnchorRunsByKind) {
  box.SetSelStart(8);
  box.SetSelLength(5);  // "three"
  // A tag is the base value of its kind plus an id, so one number tells both what the anchor is
  // and which one.
  box.SetHTag(kFootnoteTag + 3);
  box.SetSelStart(19);
  box.SetSelLength(4);  // "five"
  box.SetHTag(kBookmarkTag + 1);
  box.SetSelStart(0);
  box.SetSelLength(3);  // "one": tag id 0 is no footnote
  box.SetHTag(kFootnoteTag);
  int32_t tag = 0, length = 0;
  EXPECT_EQ(pos.NextFootnotePosInText(1, true, tag, length), 8);
  EXPECT_EQ(tag, kFootnoteTag + 3);
  EXPECT_EQ(pos.NextFootnotePosInText(10, true, tag, length), 8);   // inside: its start
  // "three" starts at 8 and has 5 characters, so its end is 8 + 5 = 13.
  EXPECT_EQ(pos.NextFootnotePosInText(10, false, tag, length), 13);  // or its end
  EXPECT_EQ(pos.NextBookmarkPosInText(1, true, tag, length), 19);
  EXPECT_EQ(pos.NextSoundPosInText(1, true, tag, length), kNotFoundPosition);
  // A run of another kind right at the position comes back with its own
  // tag; the callers check it.
  EXPECT_EQ(pos.NextBookmarkPosInText(0, true, tag, length), 0);
  EXPECT_EQ(tag, kFootnoteTag);
  EXPECT_EQ(pos.NextFootnotePosInText(box.TextLength(), true, tag, length), kNotFoundPosition);
  // By kind, runs of other kinds (and a footnote tag without an id) are
  // passed over.
  EXPECT_EQ(pos.NextAnchorOfKindInText(0, length, kBookmarkTag), 19);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(pos.NextAnchorOfKindInText(0, length, kFootnoteTag), 8);
  EXPECT_EQ(pos.NextAnchorOfKindInText(0, length, kSoundTag), kNotFoundPosition);
  // Position 20 is inside "five" (19 to 22), which has a bookmark tag; 10 is inside "three", which
  // has a footnote tag.
  EXPECT_TRUE(pos.BookmarkAtPosition(20));
  EXPECT_FALSE(pos.BookmarkAtPosition(10));
  // A second bookmark before the first in the text comes first.
  box.SetSelStart(4);
  box.SetSelLength(3);  // "two"
  box.SetHTag(kBookmarkTag + 7);
  EXPECT_EQ(pos.BookmarkTagsInText(), (std::vector<int32_t>{kBookmarkTag + 7, kBookmarkTag + 1}));
}

TEST_F(TextPositionsTest, NextEmptyAnchorPassesNotesWithText) {
  box.SetSelStart(4);
  box.SetSelLength(3);
  box.SetHTag(kFootnoteTag + 1);
  box.SetSelStart(14);
  box.SetSelLength(4);
  box.SetHTag(kSoundTag + 2);
  auto footnoteEmpty = [](int32_t) { return false; };
  auto soundEmpty = [](int32_t id) { return id == 2; };
  // Footnote 1 is reported as having text and is passed. Voice note 2 is empty, and false asks for
  // the end of its run: 14 + 4 = 18.
  EXPECT_EQ(pos.NextEmptyFootnoteOrSoundPosInText(0, false, footnoteEmpty, soundEmpty), 18);
  // The lambda that answers false now serves both kinds, so no anchor counts as empty.
  EXPECT_EQ(pos.NextEmptyFootnoteOrSoundPosInText(0, false, footnoteEmpty, footnoteEmpty),
            kNotFoundPosition);
}

}  // namespace
}  // namespace Highlight
