// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/guards.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/docwindow/data/annotationtables.h"
#include "app/highlights/positions.h"
#include "app/highlights/tests/nullports.h"
#include "outside/richtext/textdocument.h"

namespace Highlight {
namespace {

// Exercises the checks that refuse or confirm changes to an annotated page, the search for the
// next page with highlights, and the messages that block a new anchor. The guard tests fill an
// AnnotationTables by hand, pass in a Told recorder as the callback, and compare both the returned
// answer and the texts collected. The page search reads the same tables that Pages::LoadTemp
// writes, so both must be given one object. The anchor tests place marks at known positions and
// compare the returned message, which is empty when nothing blocks.
struct Told {
  std::vector<std::string> texts;
  bool answer = false;
  // The callback holds a pointer to this Told, so the Told must outlive it. The answer is read at
  // each call, so a test can change it between two questions.
  Tell tell() {
    return [this](const std::string& text, bool) {
      texts.push_back(text);
      return answer;
    };
  }
};

// Appends one note. Notes are numbered from one, so the new index is the old count plus one, and
// the ident is set to that same index.
void AddNote(app::AnnotationTables& t, int16_t type) {
  const int32_t i = t.GetNumNotes() + 1;
  t.SetNumNotes(i);
  t.SetNoteIdent(i, i);
  t.SetNoteType(i, type);
}

struct GuardCase {
  const char* name;
  int16_t noteType;  // 0 none
  bool highlight, sounds, bookmarks, langTags;
  // What the two guards should return. They differ only for sticky and invisible notes, which
  // count as annotated but not as marked.
  bool refuseAnnotated, refuseMarked;
};

class GuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardTest, RefusalsAndMessages) {
  const GuardCase& c = GetParam();
  app::AnnotationTables t;
  // Type 0 adds no note at all, rather than a note whose type is 0.
  if (c.noteType) AddNote(t, c.noteType);
  if (c.highlight) t.SetNumHighlights(1);
  if (c.langTags) t.SetNumLangTags(1);
  const PageFacts facts{c.sounds, c.bookmarks};
  Told told;
  EXPECT_EQ(RefuseIfPageAnnotated(t, facts, told.tell()), c.refuseAnnotated);
  EXPECT_EQ(RefuseIfPageMarked(t, facts, told.tell()), c.refuseMarked);
  // Both guards write to the same recorder, so the expected texts follow the order of the two
  // calls: annotated first, then marked.
  std::vector<std::string> expected;
  if (c.refuseAnnotated) expected.push_back(kRefuseAnnotated);
  if (c.refuseMarked) expected.push_back(kRefuseMarked);
  EXPECT_EQ(told.texts, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuardTest,
    ::testing::Values(
        GuardCase{"Nothing", 0, false, false, false, false, false, false},
        GuardCase{"OnlyLanguageTags", 0, false, false, false, true, false, false},
        GuardCase{"StickyNote", app::notetype::kSticky, false, false, false, false, true, false},
        GuardCase{"HiddenNote", app::notetype::kInvisible, false, false, false, false, true, false},
        GuardCase{"Footnote", app::notetype::kFootnote, false, false, false, false, true, true},
        GuardCase{"Highlight", 0, true, false, false, false, true, true},
        GuardCase{"VoiceNote", 0, false, true, false, false, true, true},
        GuardCase{"Bookmark", 0, false, false, true, false, true, true}),
    [](const auto& p) { return std::string(p.param.name); });

// With no tags the result is true and nothing is asked. With two tags the callback's answer
// becomes the result, once false and once true, so the question is recorded twice.
TEST(GuardTest, LanguageTagsAskBeforeTheyAreLost) {
  app::AnnotationTables t;
  Told told;
  EXPECT_TRUE(ConfirmLoseLangTags(t, told.tell()));
  EXPECT_TRUE(told.texts.empty());
  t.SetNumLangTags(2);
  EXPECT_FALSE(ConfirmLoseLangTags(t, told.tell()));
  told.answer = true;
  EXPECT_TRUE(ConfirmLoseLangTags(t, told.tell()));
  EXPECT_EQ(told.texts, (std::vector<std::string>{kLoseLangTags, kLoseLangTags}));
}

// Pages whose stored marks hold highlights on the listed pages.
struct Pages : StoredPages {
  app::AnnotationTables& t;
  int32_t count;
  std::vector<int32_t> withHighlights;
  int loads = 0;
  Pages(app::AnnotationTables& tables, int32_t n, std::vector<int32_t> pages)
      : t(tables), count(n), withHighlights(std::move(pages)) {}
  int32_t PageCount() override { return count; }
  // Zero has to be written as well as one, or the count left from the page loaded before would
  // make this page look highlighted.
  void LoadTemp(int32_t page) override {
    ++loads;
    const bool has = std::find(withHighlights.begin(), withHighlights.end(), page) != withHighlights.end();
    t.SetNumHighlightsTemp(has ? 1 : 0);
  }
};

TEST(GuardTest, NextPageWithHighlightsFromAPage) {
  app::AnnotationTables t;
  Pages pages(t, 6, {2, 5});
  EXPECT_EQ(NextPageWithHighlights(t, pages, 1), 2);
  EXPECT_EQ(NextPageWithHighlights(t, pages, 2), 2);  // the first page is included
  EXPECT_EQ(NextPageWithHighlights(t, pages, 3), 5);
  // Page 6 exists but has no highlights, and page 9 lies past the last page. Both give -1.
  EXPECT_EQ(NextPageWithHighlights(t, pages, 6), -1);
  EXPECT_EQ(NextPageWithHighlights(t, pages, 9), -1);
  EXPECT_TRUE(DocumentHasHighlights(t, pages));
}

}  // namespace
}  // namespace Highlight

namespace Highlight {
namespace {

TEST(AnchorTest, TheFirstAnchorAtThePositionSaysWhy) {
  app::AnnotationTables t;
  NullWordNumbering words;
  struct OnePageBookmarks : NullAnnotationFacts {
    int32_t CurrentPage() override { return 1; }
    // The bookmark at 6 shares its position with the first footnote, while the one at 8 stands
    // alone.
    std::vector<BookmarkEntry> Bookmarks() override { return {{1, 6}, {1, 8}}; }
  } facts;
  t.SetNumNotes(2);
  t.SetNoteIdent(1, 1);
  t.SetNoteType(1, app::notetype::kFootnote);
  t.SetNotePosition(1, 6);
  t.SetNoteText(1, "a footnote");
  t.SetNoteIdent(2, 2);
  t.SetNoteType(2, app::notetype::kFootnote);
  t.SetNotePosition(2, 7);
  // This note has the same type as the first one, yet position 7 is expected to report a bubble
  // note, so the text makes the difference.
  t.SetNoteText(2, "29830,2 a question");
  t.RedimSounds(1);
  t.SetNumSounds(1);
  t.SetSoundIdent(1, 4);
  t.SetSoundPosition(1, 9);
  ImagePositions positions(t, words, facts);
  // The last five rows have no mark at their position, so the other arguments decide. Word id 0
  // blocks at position 1 but not at 3, id -2 blocks only when image is true, and id 5 passes.
  struct Case {
    int32_t position;
    bool image;
    int32_t wordId;
    const char* message;
  } cases[] = {
      {6, true, 6, "There is already a footnote at this position."},  // not the bookmark there too
      {7, true, 7, "There is already a bubble note at this position."},
      {9, true, 9, "There is already a voice note at this position."},
      {8, true, 8, "There is already a bookmark at this position."},
      {1, true, 0, "There must be some scanned text on the page to anchor the object."},
      {3, true, 0, ""},
      {4, true, -2, "There is a text note or sticky note at this position."},
      {4, false, -2, ""},
      {5, true, 5, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnchorBlockedMessage(positions, nullptr, t, words, c.position, c.image, c.wordId), c.message) << c.position;
}

// In a text the bookmark is its tagged run: the caret inside it is
// refused, the page's bookmark list is not asked.
TEST(AnchorTest, ATextsBookmarkIsItsTaggedRun) {
  app::AnnotationTables t;
  NullWordNumbering words;
  NullAnnotationFacts facts;
  ImagePositions positions(t, words, facts);
  ATX45Lib::TextDocument box;
  box.SetText("one mark two");
  // Offsets count from zero, so start 4 and length 4 tag the word "mark", characters 4 to 7.
  // Position 5 below falls inside it and position 1 falls in "one".
  box.SetSelStart(4);
  box.SetSelLength(4);
  box.SetHTag(kBookmarkTag + 1);
  HighlightColours colours([](int16_t n) { return static_cast<uint32_t>(ATX45Lib::ColourOfNumber(n)); });
  TextPositions text(box, colours);
  EXPECT_EQ(AnchorBlockedMessage(positions, &text, t, words, 5, false, 0),
            "There is already a bookmark at this position.");
  EXPECT_EQ(AnchorBlockedMessage(positions, &text, t, words, 1, false, 0), "");
  // Both queries must leave the box's selection as the caller had it.
  EXPECT_EQ(box.SelStart(), 4);
  EXPECT_EQ(box.SelLength(), 4);
}

}  // namespace
}  // namespace Highlight
