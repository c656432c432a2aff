// Zandrel Tessaly - GPL-3.0-or-later
// Finding on a page image over a page of virtual words built by hand.
#include "app/textedit/imagesearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/textedit/tests/imagepagefake.h"

namespace search {
namespace {

// A selection length of 0 is a caret, and the word at it is searched too; with a length of 1 the
// search begins at the next word. Whole words end at anything that is not a plain letter, so
// "cat9" matches where "concatenate" does not. A match across "red" and "dog" selects both words.
TEST(ImageSearchTest, FindsAndSelectsTheWordsOfTheMatch) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    int32_t start, length;  // the selection before
    // The values stand in the order phrase, match case, whole word, forward, language; those left
    // out take their defaults.
    FindRequest request;
    bool found;
    int32_t first, count;  // the selection after
  } cases[] = {
      {"a word", {"the", "cat", "sat"}, 1, 0, {"cat"}, true, 2, 1},
      {"from a caret the word at it too", {"cat", "sat"}, 1, 0, {"cat"}, true, 1, 1},
      {"from a selection the words after it", {"cat", "cat"}, 1, 1, {"cat"}, true, 2, 1},
      {"inside a word selects the word", {"a", "concatenate"}, 1, 0, {"ate"}, true, 2, 1},
      {"ignores case", {"The", "CAT"}, 1, 0, {"cat"}, true, 2, 1},
      {"keeps case", {"CAT", "cat"}, 1, 0, {"cat", true}, true, 2, 1},
      {"two virtual words", {"big", "red", "dog"}, 1, 0, {"red dog"}, true, 2, 2},
      {"two words joined in one virtual word", {"big", "red_dog"}, 1, 0, {"red dog"}, true, 2, 1},
      {"whole word skips part of a word", {"concatenate", "cat"}, 1, 0, {"cat", false, true}, true, 2, 1},
      {"a digit ends a word", {"cat9"}, 1, 0, {"cat", false, true}, true, 1, 1},
      {"an accented letter ends a word", {"cat\xc3\xa9"}, 1, 0, {"cat", false, true}, true, 1, 1},
      {"only inside words", {"concatenate", "scat"}, 1, 0, {"cat", false, true}, false, 0, 0},
      {"backward from a caret finds the word after it", {"dog", "cat", "sat"}, 2, 0,
       {"cat", false, false, false}, true, 2, 1},
      {"backward from a selection only before it", {"cat", "dog", "cat"}, 3, 1,
       {"cat", false, false, false}, true, 1, 1},
      {"not there", {"dog"}, 1, 0, {"cat"}, false, 0, 0},
      {"an empty phrase", {"dog"}, 1, 0, {""}, false, 0, 0},
      {"longer than the page", {"dog"}, 1, 0, {std::string(10000, 'd')}, false, 0, 0},
  };
  for (const Case& c : cases) {
    Page page(c.words);
    page.SetSelection(c.start, c.length);
    EXPECT_EQ(FindTextInImageDoc(page, c.request), c.found) << c.name;
    // The selection is compared only after a match, so the zeros of the failing cases are not
    // checked.
    if (c.found) {
      EXPECT_EQ(page.start, c.first) << c.name;
      EXPECT_EQ(page.length, c.count) << c.name;
    }
  }
}

// Word 2 reports 1036 and the other words -1. The English search (1033) must therefore refuse both
// "chat"s, and the French one may take only the first.
TEST(ImageSearchTest, AWholeWordInAnotherLanguageIsPassedOverWordByWord) {
  Page page({"le", "chat", "and", "the", "chat"});
  page.foreignWord = 2;  // the first "chat" is French
  FindRequest english{"chat", false, true, true, 1033};
  EXPECT_FALSE(FindTextInImageDoc(page, english));  // no "chat" in English
  // Puts the caret back at word 1, so the second search does not depend on where the failed one
  // left it.
  page.SetSelection(1, 0);
  FindRequest french{"chat", false, true, true, 1036};
  ASSERT_TRUE(FindTextInImageDoc(page, french));
  EXPECT_EQ(page.start, 2);
  // Searching on from the French one finds no second French "chat".
  EXPECT_FALSE(FindTextInImageDoc(page, french));
}

TEST(ImageSearchTest, PageTextMatchesAsTheSearchAsks) {
  // Counting from 1, "one" begins at 1 and 9 and "two" at 5 and 13; the no-break space is
  // character 12. A result of 0 means no match.
  const std::u32string s = U"one two one\u00a0two";
  EXPECT_EQ(FindInPageText(s, 1, "one", false, true), 1);
  EXPECT_EQ(FindInPageText(s, 2, "one", false, true), 9);
  EXPECT_EQ(FindInPageText(s, 1, "one two", false, true), 1);
  EXPECT_EQ(FindInPageText(s, 2, "one two", false, true), 9);  // the no-break space matches a blank
  // Backward: the last match that begins before start - 1.
  EXPECT_EQ(FindInPageText(s, 11, "one", false, false), 9);
  EXPECT_EQ(FindInPageText(s, 10, "one", false, false), 1);
  EXPECT_EQ(FindInPageText(s, 2, "one", false, false), 0);
  EXPECT_EQ(FindInPageText(s, 1, "ONE", true, true), 0);
}

// The number of words must not change. Spare words become a no-break space, and surplus ones are
// joined by it into the last word: "a big cat" over two words gives "a" and "big_cat". Within one
// word each exact occurrence is replaced, so "concatenate" becomes "concXnX". "Cats" stays, as it
// neither equals "cat" when case is ignored nor holds it exactly.
TEST(ImageSearchTest, AReplacementRewritesTheSelectedWordsAndKeepsTheirCount) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    int32_t start, length;  // the selection
    const char *find, *replacement;
    std::vector<std::string> after;
  } cases[] = {
      {"one word", {"the", "cat", "sat"}, 2, 1, "cat", "dog", {"the", "dog", "sat"}},
      {"two words by one", {"big", "red", "dog"}, 2, 2, "red dog", "cat", {"big", "cat", "_"}},
      {"one word by three", {"a", "cat"}, 2, 1, "cat", "big red cat", {"a", "big_red_cat"}},
      {"two words by three", {"red", "dog", "ran"}, 1, 2, "red dog", "a big cat", {"a", "big_cat", "ran"}},
      {"by nothing", {"a", "cat"}, 2, 1, "cat", "", {"a", "_"}},
      {"a phrase by nothing", {"red", "dog"}, 1, 2, "red dog", "", {"_", "_"}},
      {"the found part of a word", {"concatenate"}, 1, 1, "ate", "X", {"concXnX"}},
      {"equal ignoring case", {"Cat"}, 1, 1, "cat", "dog", {"dog"}},
      {"an exact occurrence", {"cats"}, 1, 1, "cat", "dog", {"dogs"}},
      {"neither equal nor exact", {"Cats"}, 1, 1, "cat", "dog", {"Cats"}},
      {"a replacement holding the find", {"cat"}, 1, 1, "cat", "cats", {"cats"}},
      {"nothing selected", {"cat"}, 1, 0, "cat", "dog", {"cat"}},
  };
  for (const Case& c : cases) {
    Page page(c.words);
    page.SetSelection(c.start, c.length);
    const std::vector<WordEdit> edits = ReplaceImageSelection(page, c.find, c.replacement);
    EXPECT_EQ(page.Shown(), c.after) << c.name;
    EXPECT_EQ(page.WordCount(), static_cast<int32_t>(c.words.size())) << c.name;
    // The edits returned by the replacement must be enough to bring back the old words, also where
    // nothing was changed.
    UndoWordEdits(page, edits);
    // The expected words go through a new Page, so both sides have "_" converted the same way.
    EXPECT_EQ(page.Shown(), Page(c.words).Shown()) << c.name << ": undone";
  }
}

TEST(ImageSearchTest, InANoteThePiecesAreJoinedByPlainSpaces) {
  Page page({"red", "dog", "ran"});
  // Marks the two words about to be replaced; whether a word belongs to a note decides which blank
  // is used.
  page.noteWords = {1, 2};
  page.SetSelection(1, 2);
  ReplaceImageSelection(page, "red dog", "cat");
  // Compares the stored words themselves: the spare word is a plain blank, where outside a note it
  // would be a no-break space.
  EXPECT_EQ(page.words, (std::vector<std::string>{"cat", " ", "ran"}));
  // Selects the "cat" just written, to try the opposite case of two words going into one.
  page.SetSelection(1, 1);
  ReplaceImageSelection(page, "cat", "big cat");
  EXPECT_EQ(page.words[0], "big cat");
}

}  // namespace
}  // namespace search
