// Zandrel Tessaly - GPL-3.0-or-later
// Finding and replacing in a windowless rich-text box.
#include "app/textedit/textsearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/richtext/textdocument.h"

namespace search {
namespace {

using ATX45Lib::TextDocument;

// Runs the find and replace functions on a document and checks the text, the count and the
// selection they leave. A find starts from the box's selection and leaves its match selected,
// which is what lets repeated calls walk through a text. A replacement changes the text itself, so
// those tests also look at undo, stopping early and the hidden tag. Each FindCase is one find with
// its starting caret and the position expected.
struct FindCase {
  const char* name;
  const char* text;
  int32_t caret;
  // The rows fill this by position: phrase, match case, whole word, forward, language. A row that
  // stops early searches forward and ignores case.
  FindRequest request;
  int32_t found;  // -1: not found
};

TEST(TextSearchTest, FindsAsTheRequestSays) {
  // For the whole-word test a digit or an accented letter ends a word, so "cat9" matches at 0,
  // while the "cat" at 3 in "concatenate" does not. A backward find takes only what lies before
  // the caret: from 8 in "cat and cat" it passes over the match starting at 8 and gives 0.
  const FindCase cases[] = {
      {"plain", "the cat sat", 0, {"cat"}, 4},
      {"at the caret itself", "cat sat", 0, {"cat"}, 0},
      {"ignores case", "The CAT", 0, {"cat"}, 4},
      {"keeps case", "CAT cat", 0, {"cat", true}, 4},
      {"skips part of a word", "concatenate cat", 0, {"cat", false, true}, 12},
      {"digit ends a word", "cat9", 0, {"cat", false, true}, 0},
      {"accented letter ends a word", "cat\xc3\xa9", 0, {"cat", false, true}, 0},
      {"only inside words", "concatenate", 0, {"cat", false, true}, -1},
      {"backward from the end", "cat and cat", 11, {"cat", false, false, false}, 8},
      {"backward before the caret", "cat and cat", 8, {"cat", false, false, false}, 0},
      {"not there", "dog", 0, {"cat"}, -1},
      {"empty phrase", "cat", 0, {""}, -1},
      {"longer than the text", "cat", 0, {std::string(10000, 'c')}, -1},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextDocument box;
    box.SetText(c.text);
    box.SetSelStart(c.caret);
    const bool found = FindTextInTextDoc(box, c.request);
    EXPECT_EQ(found, c.found >= 0);
    if (c.found >= 0) {
      EXPECT_EQ(box.SelStart(), c.found);
      // Size counts bytes and SelLength characters; they agree here because the phrases that are
      // found are ASCII.
      EXPECT_EQ(box.SelLength(), static_cast<int32_t>(c.request.phrase.size()));
    } else {
      // A failed find leaves nothing selected.
      EXPECT_EQ(box.SelLength(), 0);
    }
  }
}

TEST(TextSearchTest, SuccessiveFindsWalkThroughTheMatchesBothWays) {
  TextDocument box;
  box.SetText("ab ab ab");
  std::vector<int32_t> forward, backward;
  while (FindTextInTextDoc(box, {"ab"})) forward.push_back(box.SelStart());
  EXPECT_EQ(forward, (std::vector<int32_t>{0, 3, 6}));
  // The forward walk ended at the last match, so the caret goes to the end to put all three before
  // it.
  box.SetSelStart(box.TextLength());
  while (FindTextInTextDoc(box, {"ab", false, false, false})) backward.push_back(box.SelStart());
  EXPECT_EQ(backward, (std::vector<int32_t>{6, 3, 0}));
}

TEST(TextSearchTest, LanguageIsCheckedUntilAPartWordIsSkipped) {
  // French (12) from position 20 on.
  const LanguageAt french = [](int32_t at) { return at >= 20 ? 12 : -1; };
  TextDocument box;
  box.SetText("chat chat chat chat chat");
  // The words start at 0, 5, 10, 15 and 20, and only the last lies in the French part, so four
  // matches are passed over.
  EXPECT_TRUE(FindTextInTextDoc(box, {"chat", false, true, true, 12}, french));
  EXPECT_EQ(box.SelStart(), 20);

  // The skipped "chaton" drops the language test for the rest of the find.
  box.SetText("chaton chat chat chat chat");
  box.SetSelStart(0);
  EXPECT_TRUE(FindTextInTextDoc(box, {"chat", false, true, true, 12}, french));
  // Position 7 is not French. With the language test still on, the find would have gone on to the
  // word at 22.
  EXPECT_EQ(box.SelStart(), 7);
}

TEST(TextSearchTest, WholeWordTestLeavesTheBoxAsItWas) {
  TextDocument box;
  box.SetText("a cat b");
  box.SetSelStart(1);
  box.SetSelLength(3);
  EXPECT_TRUE(IsWholeWordMatch(box, 2, 3));
  // Position 3 with length 2 is "at", which has a letter before it.
  EXPECT_FALSE(IsWholeWordMatch(box, 3, 2));
  EXPECT_EQ(box.SelStart(), 1);
  EXPECT_EQ(box.SelLength(), 3);
}

TEST(TextSearchTest, ReplaceWordText) {
  // A whole word is matched without regard to case, but a part of one only in the same case: "Cat"
  // becomes "dog" while "Cats" stays. In "catcat" each part is replaced once, and the "cats" put
  // in is not searched again.
  struct Case {
    const char *word, *find, *replacement, *result;
  };
  const Case cases[] = {
      {"Cat", "cat", "dog", "dog"},     {"cats", "cat", "dog", "dogs"},
      {"Cats", "cat", "dog", "Cats"},   {"a", "cat", "dog", "a"},
      {"catcat", "cat", "cats", "catscats"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReplaceWordText(c.word, c.find, c.replacement), c.result) << c.word;
}

TEST(TextSearchTest, ReplaceAllReplacesBothSidesOfTheCaretAsOneUndo) {
  TextDocument box;
  box.SetText("cat concatenate cat. Cat!");
  // The caret stands inside "concatenate", with one match before it at 0 and two after it at 16
  // and 21. "dog" is as long as "cat", so 10 is still the same place afterwards.
  box.SetSelStart(10);
  EXPECT_EQ(ReplaceAllInText(box, {"cat", false, true}, "dog"), 3);
  EXPECT_EQ(box.Text(), "dog concatenate dog. dog!");
  EXPECT_EQ(box.SelStart(), 10);
  box.SetUnDoAction(1);
  EXPECT_EQ(box.Text(), "cat concatenate cat. Cat!");

  EXPECT_EQ(ReplaceAllInText(box, {"bird"}, "dog"), 0);
  EXPECT_EQ(ReplaceAllInText(box, {""}, "dog"), 0);
  EXPECT_EQ(box.Text(), "cat concatenate cat. Cat!");
}

// A stopped Replace All keeps what it replaced (it put every replacement
// back, where the student expects the count of those made).
TEST(TextSearchTest, StoppedReplaceAllKeepsWhatItReplaced) {
  TextDocument box;
  box.SetText("aa aa aa aa");
  int asked = 0;
  // The callback answers true on its second call, after two replacements. Those are the last two
  // words, so the work goes from the end of the text towards its start.
  EXPECT_EQ(ReplaceAllInText(box, {"aa"}, "b", {}, [&] { return ++asked == 2; }), 2);
  EXPECT_EQ(box.Text(), "aa aa b b");
}

TEST(TextSearchTest, ReplacingTheSelectionKeepsItsHiddenTag) {
  TextDocument box;
  box.SetText("one two");
  box.SetSelStart(4);
  box.SetSelLength(3);
  box.SetNTag(7);
  ReplaceTextSelection(box, "three");
  EXPECT_EQ(box.Text(), "one three");
  // Position 5 is inside the new word, which took over the tag of the old one.
  box.SetSelStart(5);
  EXPECT_EQ(box.NTag(), 7);
}

}  // namespace
}  // namespace search
