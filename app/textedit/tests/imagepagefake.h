// Zandrel Tessaly - GPL-3.0-or-later
// A page image of virtual words built by hand, for the search tests.
#ifndef APP_TEXTEDIT_TESTS_IMAGEPAGEFAKE_H
#define APP_TEXTEDIT_TESTS_IMAGEPAGEFAKE_H

#include <set>
#include <string>
#include <vector>

#include "app/textedit/imagesearch.h"
#include "platform/core/text.h"

namespace search {

// Words joined by blanks; "_" in a word stands for a no-break space.
class Page : public ImagePage {
 public:
  // Turns "_" into the two UTF-8 bytes of a no-break space, so "red_dog" is one virtual word that
  // reads as two. Build comes last because it derives text and starts from words.
  explicit Page(const std::vector<std::string>& given) {
    for (const std::string& w : given) {
      std::string word;
      for (char c : w) word += c == '_' ? std::string("\xC2\xA0") : std::string(1, c);
      words.push_back(word);
    }
    Build();
  }
  const std::u32string& ReadingString() override { return text; }
  // Words and characters both count from 1. For "a" and "cat" the starts are 1 and 3; word 0 gives
  // 1, and word 3 gives 6, one past the end of the text.
  int32_t CharFromVirWord(int32_t word) override {
    if (word < 1) return 1;
    if (word > static_cast<int32_t>(starts.size())) return static_cast<int32_t>(text.size()) + 1;
    return starts[static_cast<std::size_t>(word - 1)];
  }
  // Takes the last word that starts at or before the offset, so the blank after a word belongs to
  // that word. Offsets past the end give the last word.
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
  // The initial foreignWord of 0 matches no word, since words count from 1.
  int32_t LanguageAtWord(int32_t word) override { return word == foreignWord ? 1036 : -1; }
  std::string WordText(int32_t word) override { return words.at(static_cast<std::size_t>(word - 1)); }
  bool IsNoteWord(int32_t word) override { return noteWords.count(word) > 0; }
  // Changes words alone; text and starts keep their old state until PageEdited rebuilds them. A
  // word number out of range throws.
  void SetWordText(int32_t word, const std::string& t) override {
    words.at(static_cast<std::size_t>(word - 1)) = t;
  }
  void PageEdited() override {
    ++edited;
    Build();
  }

  // The words as the test writes them ("_" for a no-break space).
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const std::string& w : words) {
      std::string s;
      for (std::size_t i = 0; i < w.size(); ++i) {
        // Compares both bytes of the no-break space and skips the second, so it becomes a single
        // "_".
        if (w.compare(i, 2, "\xC2\xA0") == 0) {
          s += '_';
          ++i;
        } else {
          s += w[i];
        }
      }
      out.push_back(s);
    }
    return out;
  }

  std::vector<std::string> words;
  std::u32string text;
  std::vector<int32_t> starts;
  std::set<int32_t> noteWords;
  int32_t start = 1, length = 0, foreignWord = 0, edited = 0;

 private:
  // Words are decoded before they are measured, so starts count characters and not bytes: a
  // no-break space takes one place, not two.
  void Build() {
    text.clear();
    starts.clear();
    for (const std::string& w : words) {
      if (!text.empty()) text += U' ';
      starts.push_back(static_cast<int32_t>(text.size()) + 1);
      text += zt::text::Decode(w);
    }
  }
};

}  // namespace search

#endif  // APP_TEXTEDIT_TESTS_IMAGEPAGEFAKE_H
