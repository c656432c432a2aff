// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_SPELLING_ORTHANE_H
#define OUTSIDE_SPELLING_ORTHANE_H

// The spelling base of ranked spelling: every misspelled occurrence of a
// document, page by page, and the number of words checked on each page.
// A misspelling is a word in a language (words compare exactly, case
// included); its items are given in the order they were first recorded.
// Forgetting a page drops its occurrences and its word count, so the page
// can be checked again as it now reads.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace OrthaneLib {

struct MisspellingItem {
  std::string word;
  int32_t count = 0;  // occurrences in the document
  int32_t Lang = 0;
};

class Orthane {
 public:
  // Records one misspelled occurrence; weight is how many it counts for.
  void AddMisspellingLang(const std::string& word, int32_t page, int32_t position,
                          int16_t weight, int32_t language);
  // Forgets a misspelling with all its occurrences.
  void DeleteMisspellingLang(const std::string& word, int32_t language);

  // Distinct misspellings held.
  int32_t Count() const;
  // The items, first to last; nothing when there are no more.  A change
  // of the base restarts nothing: an item removed meanwhile is passed over.
  std::optional<MisspellingItem> FirstItem();
  std::optional<MisspellingItem> NextItem();

  // Forgets what the base holds for a page.
  void ForgetPage(int32_t page);
  // Misspelled occurrences, every one counted.
  int32_t MisspelledWords() const;
  // Words checked, summed over the pages.
  int32_t WordsChecked() const;
  // Records the number of words checked on a page.
  void PageChecked(int32_t page, int32_t words);

 private:
  struct Occurrence {
    int32_t page;
    int32_t position;
    int16_t weight;
  };
  struct Entry {
    std::string word;
    int32_t language = 0;
    std::vector<Occurrence> occurrences;
    bool live = false;
  };
  static std::string KeyOf(const std::string& word, int32_t language);
  int32_t CountOf(const Entry& e) const;
  std::optional<MisspellingItem> ItemAt(std::size_t from);

  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
  std::unordered_map<int32_t, int32_t> pageWords_;
  std::size_t cursor_ = 0;
};

}  // namespace OrthaneLib

#endif  // OUTSIDE_SPELLING_ORTHANE_H
