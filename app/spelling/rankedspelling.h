// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_SPELLING_RANKEDSPELLING_H
#define APP_SPELLING_RANKEDSPELLING_H

// The working half of ranked spelling, without its window: the document
// tabulated page by page into the spelling base, the distinct
// misspellings ranked by frequency, the suggestions of one, the actions
// chosen per word and applying them to the document and the dictionaries,
// and the search for a misspelling's context.  The checked document is the
// document window active when ranked spelling opened.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/spelling/spellcheck.h"
#include "outside/spelling/orthane.h"

namespace Spelling {

enum RankedSpellAction : int16_t { kSkipAll = 0, kAdd = 1, kChangeAll = 2, kNoAction = 3 };

struct MisspellingRecord {
  std::string word;
  std::string replacement;  // Change All's text; empty with Change All deletes
  int32_t occurrences = 0;
  int32_t language = 0;
  RankedSpellAction action = kNoAction;
};

// What ranked spelling's suggestion list shows for a word.
struct SuggestionList {
  bool wordIsCorrect = false;  // the list and the box are left as they were
  std::vector<std::string> items;
  std::string replacement;
  bool noSuggestions = false;
};

// Where the context search returns when it wraps around.
struct ContextPosition {
  int32_t scrollX = 0, scrollY = 0;
  int32_t start = 0;
};

class RankedSpelling {
 public:
  explicit RankedSpelling(SpellCheck& check);

  // The engine can check (else ranked spelling tells the user why and
  // closes instead of finding no misspellings).
  bool EngineReady();

  // --- tabulation ------------------------------------------------------------
  void StartTabulation() { pageCounter_ = 1; }
  // Re-tabulation after Apply: no page is checked again.
  void StartRebuild();
  // One tick: checks the next page into the base and returns true while
  // pages remain; false when the table has been rebuilt from the base.
  bool TabulateStep();
  int16_t PageCounter() const { return pageCounter_; }
  int16_t PageCount() const { return pageCount_; }
  std::string ProgressText() const;  // "3 of 12 pages have been processed."
  void BuildMisspellingList();
  // More occurrences first; equal counts by word without regard to case;
  // stable.
  static void MergeSort(std::vector<MisspellingRecord>& records);
  std::string StatisticsText() const;

  // --- suggestions -----------------------------------------------------------------
  // pointer: shows the hourglass (11) or the default pointer (0) on the
  // dialog while the children's word list loads.
  SuggestionList BuildReplaceList(const std::string& word, int32_t language,
                                  const std::function<void(int)>& pointer);

  // --- applying ----------------------------------------------------------------------
  bool ApplyAllChanges(zt::forms::Form* owner);
  // False when a page could not be written: the document is then as it was.
  bool CorrectMisspelling(const std::string& word, const std::string& replacement, int32_t language);
  bool FindNextOccurrence(int16_t document, const std::string& word, int32_t language);
  bool FindMisspellingContext(const std::string& word, int32_t language);
  void WrapSearch(int16_t document);
  // Records the page view's scroll position for the context search.
  void RecordContextPosition();

  std::vector<MisspellingRecord>& Records() { return records_; }
  OrthaneLib::Orthane& Base() { return base_; }
  int16_t Document() const { return document_; }

 private:
  bool Find(int16_t document, const std::string& word, int32_t language);
  bool TextDocument(int16_t document);
  void PageStart(int16_t document);

  SpellCheck& check_;
  OrthaneLib::Orthane base_;
  std::vector<MisspellingRecord> records_;
  int16_t document_ = 0;
  int16_t pageCounter_ = 1;
  int16_t pageCount_ = 0;
  bool pageChangedFlag_ = false;
  bool walkFailed_ = false;
  ContextPosition context_;
};

}  // namespace Spelling

#endif  // APP_SPELLING_RANKEDSPELLING_H
