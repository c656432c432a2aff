// Zandrel Tessaly - GPL-3.0-or-later
// Finding on a page image over a page of virtual words built by hand.
#include "app/textedit/imagesearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/text.h"

namespace search {
namespace {

// Words joined by blanks; "_" in a word stands for a no-break space.
class Page : public ImagePage {
 public:
  explicit Page(const std::vector<std::string>& words) {
    for (std::string w : words) {
      if (!text.empty()) text += U' ';
      starts.push_back(static_cast<int32_t>(text.size()) + 1);
      for (char32_t c : zt::text::Decode(w)) text += c == U'_' ? char32_t{0xA0} : c;
    }
  }
  const std::u32string& ReadingString() override { return text; }
  int32_t CharFromVirWord(int32_t word) override {
    if (word < 1) return 1;
    if (word > static_cast<int32_t>(starts.size())) return static_cast<int32_t>(text.size()) + 1;
    return starts[static_cast<std::size_t>(word - 1)];
  }
  int32_t VirWordFromChar(int32_t offset) override {
    int32_t word = 1;
    for (std::size_t i = 0; i < starts.size(); ++i)
      if (starts[i] <= offset) word = static_cast<int32_t>(i) + 1;
    return word;
  }
  int32_t WordCount() override { return static_cast<int32_t>(starts.size()); }
  int32_t SelectStartWord() override { return start; }
  int32_t SelectLength() override { return length; }
  void SetSelection(int32_t s, int32_t l) override {
    start = s;
    length = l;
  }
  void SelectImageWords(int32_t first, int32_t count) override {
    start = first;
    length = count;
  }
  int32_t LanguageAtWord(int32_t word) override {
    return word == foreignWord ? 1036 : -1;
  }

  std::u32string text;
  std::vector<int32_t> starts;
  int32_t start = 1, length = 0, foreignWord = 0;
};

TEST(ImageSearchTest, FindsAndSelectsTheWordsOfTheMatch) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    int32_t start, length;  // the selection before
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
    if (c.found) {
      EXPECT_EQ(page.start, c.first) << c.name;
      EXPECT_EQ(page.length, c.count) << c.name;
    }
  }
}

TEST(ImageSearchTest, AWholeWordInAnotherLanguageIsPassedOverWordByWord) {
  Page page({"le", "chat", "and", "the", "chat"});
  page.foreignWord = 2;  // the first "chat" is French
  FindRequest english{"chat", false, true, true, 1033};
  EXPECT_FALSE(FindTextInImageDoc(page, english));  // no "chat" in English
  page.SetSelection(1, 0);
  FindRequest french{"chat", false, true, true, 1036};
  ASSERT_TRUE(FindTextInImageDoc(page, french));
  EXPECT_EQ(page.start, 2);
  // Searching on from the French one finds no second French "chat".
  EXPECT_FALSE(FindTextInImageDoc(page, french));
}

TEST(ImageSearchTest, PageTextMatchesAsTheSearchAsks) {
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

}  // namespace
}  // namespace search
