// Zandrel Tessaly - GPL-3.0-or-later
#include "app/spelling/rankedspelling.h"

#include <cmath>
#include <cstdio>

#include "app/core/errorlog.h"
#include "app/core/language.h"
#include "app/spelling/spellingtext.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace Spelling {

namespace {

// A replacement that holds the word (teh -> "teh teh") must not be found
// again for ever; no real document has this many occurrences of a word.
constexpr int kMaxReplacements = 1000000;

// A full tie also gives true, so Merge takes the left run's record first; that is what keeps the
// sort stable. A strict comparison here would let equal records change places.
bool BeforeOrEqual(const MisspellingRecord& a, const MisspellingRecord& b) {
  if (a.occurrences != b.occurrences) return a.occurrences > b.occurrences;
  return zt::text::Fold(a.word) <= zt::text::Fold(b.word);
}

// Joins two neighbouring sorted runs, lo..mid and mid+1..hi, both ends included. Only the record
// that is picked advances its index, and each comparison reads records not yet moved from.
void Merge(std::vector<MisspellingRecord>& r, std::size_t lo, std::size_t mid, std::size_t hi) {
  std::vector<MisspellingRecord> merged;
  merged.reserve(hi - lo + 1);
  std::size_t i = lo, j = mid + 1;
  while (i <= mid && j <= hi) merged.push_back(std::move(BeforeOrEqual(r[i], r[j]) ? r[i++] : r[j++]));
  while (i <= mid) merged.push_back(std::move(r[i++]));
  while (j <= hi) merged.push_back(std::move(r[j++]));
  // The records were moved out of r, so this range holds emptied strings until they are moved back
  // in ranked order.
  for (std::size_t k = 0; k < merged.size(); ++k) r[lo + k] = std::move(merged[k]);
}

void Sort(std::vector<MisspellingRecord>& r, std::size_t lo, std::size_t hi) {
  if (lo >= hi) return;
  const std::size_t mid = (lo + hi) / 2;
  Sort(r, lo, mid);
  Sort(r, mid + 1, hi);
  Merge(r, lo, mid, hi);
}

// "##0.0#": one or two decimals.
std::string Percent(float value) {
  char buffer[32];
  // Two decimals are always written, then at most one closing zero is cut: 97.25 stays, 97.50
  // becomes "97.5" and 100.00 becomes "100.0".
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  std::string s = buffer;
  if (s.size() > 1 && s.back() == '0') s.pop_back();
  return s;
}

}  // namespace

// The active document is read once, here, so all later work stays with it even when another window
// becomes active. The reference to check must stay valid as long as this object.
RankedSpelling::RankedSpelling(SpellCheck& check)
    : check_(check), document_(check.Ports().documents->ActiveDocTag()) {}

// SpellCheckInit logs its failures and returns nothing, so the open language is the only sign of
// success: 0 means that no lexicon was opened.
bool RankedSpelling::EngineReady() {
  check_.SpellCheckInit();
  return check_.OpenLanguage() != 0;
}

// Puts the counter past the last page, 13 for 12 pages, so that the next TabulateStep checks
// nothing and only rebuilds the list. This works because applying the actions has kept base_ up to
// date.
void RankedSpelling::StartRebuild() {
  if (walkFailed_) {
    // A walk that was undone left the base unsure: tabulate afresh.
    walkFailed_ = false;
    // The base must be emptied when the count restarts at page 1, or pages already in it would be
    // counted twice.
    base_ = OrthaneLib::Orthane();
    pageCounter_ = 1;
    return;
  }
  pageCounter_ = static_cast<int16_t>(pageCount_ + 1);
}

std::string RankedSpelling::ProgressText() const {
  return std::to_string(pageCounter_) + " of " + std::to_string(pageCount_) + " pages have been processed.";
}

// Three pages take four calls: three check a page and return true, the fourth builds the list and
// returns false. more is set last, so a page that throws does not ask for another step.
bool RankedSpelling::TabulateStep() {
  bool more = false;
  zt::Guard("tmrStats_Timer", [&] {
    // Read again at each step, so the end of the run follows a page count that changes meanwhile.
    pageCount_ = static_cast<int16_t>(check_.Ports().documents->PageCount(document_));
    if (pageCounter_ <= pageCount_) {
      check_.AddOrthanePage(pageCounter_, base_);
      check_.Ports().status->SetStatusText(ProgressText());
      ++pageCounter_;
      more = true;
      return;
    }
    BuildMisspellingList();
  });
  return more;
}

void RankedSpelling::BuildMisspellingList() {
  zt::Guard("BuildMisspellingList", [&] {
    records_.clear();
    records_.reserve(static_cast<std::size_t>(base_.Count()));
    // The place in the walk is kept inside base_, so nothing in this loop may start another walk
    // over it. Each record starts with no action, which drops choices made in an earlier list.
    for (auto item = base_.FirstItem(); item; item = base_.NextItem())
      records_.push_back({item->word, "", item->count, item->Lang, kNoAction});
    MergeSort(records_);
  });
}

void RankedSpelling::MergeSort(std::vector<MisspellingRecord>& records) {
  // The size is unsigned: for an empty list size() - 1 would wrap to a huge upper bound.
  if (!records.empty()) Sort(records, 0, records.size() - 1);
}

std::string RankedSpelling::StatisticsText() const {
  const int32_t checked = base_.WordsChecked();
  const int32_t misspelled = base_.MisspelledWords();
  // With 400 words checked and 10 misspelled this is 390 / 400 * 100 = 97.5. A document without
  // words counts as 100 and avoids the division by zero. The second sentence counts records_, so
  // it is right only after BuildMisspellingList.
  const float p = checked > 0 ? static_cast<float>(checked - misspelled) / static_cast<float>(checked) * 100.0f
                              : 100.0f;
  return InsertMessageParam("%% percent of the words in this document were spelled correctly. ", Percent(p)) +
         InsertMessageParam("There are %% different misspelled words.", std::to_string(records_.size()));
}

SuggestionList RankedSpelling::BuildReplaceList(const std::string& word, int32_t language,
                                                const std::function<void(int)>& pointer) {
  SuggestionList out;
  bool none = false;
  try {
    // The lexicon left open by the previous word or page may be of another language, and the test
    // and the suggestions must both come from this word's language.
    if (!Language::SamePrimaryLanguage(language, check_.OpenLanguage())) check_.SpellCheckInit(language);
    // This test also makes word the engine's last checked word, the one LimitedSuggestions works
    // on, so it must come first. With no lexicon open every word passes here and the list comes
    // back empty.
    if (check_.IsWordCorrect(word)) {
      // Nothing to suggest; the list and the box are emptied so that a
      // word's Change All never takes another word's replacement.
      out.wordIsCorrect = true;
      out.noSuggestions = true;
      check_.SetNoSuggestions(true);
      return out;
    }
    none = ContainsHyphenOrApostrophe(word);
  } catch (...) {
    zt::ReportCurrentException("BuildReplaceList");
    none = true;
  }
  if (!none) {
    // Caught apart from the word test, so that a failure here drops partial results and still
    // leads to the placeholder entry below.
    try {
      out.items = check_.LimitedSuggestions(pointer);
    } catch (...) {
      zt::ReportCurrentException("BuildReplaceList");
      out.items.clear();
    }
  }
  if (!out.items.empty()) {
    out.replacement = out.items.front();
  } else {
    // The placeholder goes into the list only; replacement stays empty, so its text is never
    // offered as a correction.
    out.items = {kNoSuggestionsEntry};
    out.noSuggestions = true;
  }
  check_.SetNoSuggestions(out.noSuggestions);
  return out;
}

// ---- applying

bool RankedSpelling::ApplyAllChanges(zt::forms::Form* owner) {
  // Set before the work of a record is done: the result says that an action was chosen, not that
  // it succeeded.
  bool any = false;
  for (const MisspellingRecord& r : records_) {
    zt::Guard("ApplyAllChanges", [&] {
      switch (r.action) {
        case kChangeAll:
          any = true;
          // An empty replacement is not taken into this list, so a Change All that deletes applies
          // to this document only.
          check_.AddWordToChangeAllList(r.replacement, r.word, r.language);
          CorrectMisspelling(r.word, r.replacement, r.language);
          check_.Ports().words->SaveCurrentOCRPage(document_);
          break;
        case kSkipAll:
          any = true;
          check_.AddWordToSkipAllList(r.word, r.language);
          // Skipping leaves the text as it is, so no page is tabulated again and the word has to
          // be taken out of base_ directly. Change All needs no such call, because its walk
          // tabulates the changed pages anew.
          base_.DeleteMisspellingLang(r.word, r.language);
          break;
        case kAdd:
          any = true;
          // The engine adds to the user dictionary that is open, so the word's own language must
          // be opened first.
          check_.SpellCheckInit(r.language);
          check_.AddWordToDictionary(r.word, owner);
          base_.DeleteMisspellingLang(r.word, r.language);
          break;
        case kNoAction:
          break;
      }
    });
  }
  return any;
}

bool RankedSpelling::TextDocument(int16_t document) {
  (void)document;
  return check_.Ports().search->InTextBox();
}

void RankedSpelling::PageStart(int16_t document) {
  if (TextDocument(document)) check_.Ports().search->TextBoxSelect(document, 0, 0);
  else check_.Ports().documents->SetImageCaret(document, 1);
}

bool RankedSpelling::Find(int16_t document, const std::string& word, int32_t language) {
  SpellingSearch& search = *check_.Ports().search;
  if (search.InTextBox()) return search.FindTextInTextDoc(document, word, true, true, true, language);
  return search.FindTextInImageDoc(document, word, true, true, true, language);
}

bool RankedSpelling::CorrectMisspelling(const std::string& word, const std::string& replacement,
                                        int32_t language) {
  SpellingDocuments& docs = *check_.Ports().documents;
  SpellingSearch& search = *check_.Ports().search;
  const int16_t doc = document_;
  const bool text = TextDocument(doc);
  ATX45Lib::TextDocument* box = docs.TextBox(doc);
  // All replacements form one grouped change, closed after the try block with ok telling whether
  // to keep it. An exception inside the walk therefore still reaches EndGroupedChange.
  docs.BeginGroupedChange(doc);
  walkFailed_ = false;
  bool ok = true;
  int16_t protect = 0;
  int32_t scroll = 0;
  try {
    if (text && box) {
      box->SetSelect(false);
      scroll = box->ScrollVert();
      box->SetSelStart(0);
    } else if (!text) {
      docs.SetImageCaret(doc, 1);
    }
    if (box) {
      protect = box->WriteProtect();
      box->SetWriteProtect(ATX45Lib::kProgramWrites);
    }
    // FindNextOccurrence only goes forward and does not wrap, so a walk begun on a later page
    // would miss the pages before it.
    if (!docs.GoToPage(doc, 1)) walkFailed_ = true;
    const int32_t replacementLength = static_cast<int32_t>(zt::text::Length(replacement));
    for (int n = 0; !walkFailed_ && n < kMaxReplacements && FindNextOccurrence(doc, word, language); ++n) {
      // Read before the write, which may move the selection. An occurrence at 40 replaced by "the"
      // puts the caret at 43.
      const int32_t start = text && box ? box->SelStart() : 0;
      search.ReplaceSelection(word, replacement);
      if (text && box) {
        // Go on after what was written, whatever the box did with its
        // selection: nothing that follows is skipped or found twice.
        box->SetSelect(false);
        box->SetSelStart(start + replacementLength);
      }
    }
    // FindNextOccurrence returns false both at the end of the document and when a page cannot be
    // reached; only the flag tells the two apart.
    ok = !walkFailed_;
    if (ok) {
      ok = docs.GoToPage(doc, 1);
      if (!text) {
        docs.SetImageCaret(doc, 1);
      } else if (box) {
        box->SetScrollVert(scroll);
        box->SetSelect(false);
        box->SetSelStart(0);
      }
    }
  } catch (...) {
    zt::ReportCurrentException("CorrectMisspelling");
    ok = false;
  }
  if (box) box->SetWriteProtect(protect);
  docs.EndGroupedChange(doc, ok);
  if (!ok) {
    walkFailed_ = true;
    check_.Ports().boxes->MessageBox(
        {.text = "\"" + word + "\" could not be changed on every page, so it was changed on none.",
         .style = 48});
  }
  return ok;
}

// Returns true with an occurrence found on the current page, and turns pages itself when one has
// no more. The caller must replace the occurrence before calling again, because a hit marks the
// page as changed.
bool RankedSpelling::FindNextOccurrence(int16_t document, const std::string& word, int32_t language) {
  if (document <= 0) return false;
  SpellingDocuments& docs = *check_.Ports().documents;
  SpellingReading& reading = *check_.Ports().reading;
  const int32_t pages = docs.PageCount(document);
  for (;;) {
    const int32_t p = docs.CurrentPageNumber(document);
    if (zt::GuardValue("FindNextOccurrence", false, [&] { return Find(document, word, language); })) {
      pageChangedFlag_ = true;
      return true;
    }
    // The flag outlives the call, so two replacements on a page cost one new tabulation, made when
    // the search finds no more there. The page is forgotten first, or its old counts would stay
    // beside the new ones. This stands before the last-page test so that the last page is covered
    // too.
    if (pageChangedFlag_) {
      zt::Guard("FindNextOccurrence", [&] {
        base_.ForgetPage(p);
        reading.ReadingSetup();
        reading.SetupReadingString(document);
        check_.AddOrthanePage(static_cast<int16_t>(p), base_);
      });
      pageChangedFlag_ = false;
    }
    if (p >= pages) return false;
    if (!docs.GoToPage(document, p + 1)) {
      walkFailed_ = true;
      return false;
    }
    zt::Guard("FindNextOccurrence", [&] {
      PageStart(document);
      reading.ReadingSetup();
      reading.SetupReadingString(document);
    });
  }
}

void RankedSpelling::RecordContextPosition() {
  if (check_.Ports().search->InTextBox()) return;
  context_.scrollX = check_.Ports().documents->ImageScrollX(document_);
  context_.scrollY = check_.Ports().documents->ImageScrollY(document_);
}

// Searches from the caret to the end, wraps once and searches through to the end again. Begun on
// page 2 of 3, a word that is not there is sought on pages 2, 3, 1, 2 and 3. The second full pass
// also covers the text before the first caret.
bool RankedSpelling::FindMisspellingContext(const std::string& word, int32_t language) {
  return zt::GuardValue("FindMisspellingContext", false, [&] {
    SpellingDocuments& docs = *check_.Ports().documents;
    const int16_t doc = document_;
    const int32_t pages = docs.PageCount(doc);
    bool wrapped = false;
    for (;;) {
      const int32_t p = docs.CurrentPageNumber(doc);
      if (Find(doc, word, language)) return true;
      if (p >= pages) {
        // Done before the test for a second wrap, so a search that fails leaves the document at
        // its start.
        WrapSearch(doc);
        if (wrapped) return false;
        wrapped = true;
      } else {
        if (!docs.GoToPage(doc, p + 1)) return false;
        PageStart(doc);
      }
      check_.Ports().reading->ReadingSetup();
      check_.Ports().reading->SetupReadingString(doc);
    }
  });
}

void RankedSpelling::WrapSearch(int16_t document) {
  zt::Guard("WrapSearch", [&] {
    SpellingDocuments& docs = *check_.Ports().documents;
    if (check_.Ports().search->InTextBox()) {
      // The start of the document, also where its text is shown page by page.
      if (docs.CurrentPageNumber(document) > 1) docs.GoToPage(document, 1);
      if (ATX45Lib::TextDocument* box = docs.TextBox(document)) {
        box->SetScrollHorz(0);
        box->SetScrollVert(0);
        box->SetSelect(false);
        box->SetSelStart(context_.start);
      }
      return;
    }
    // When page 1 is already showing, its scroll position is left alone and only the caret moves.
    if (docs.CurrentPageNumber(document) != 1) {
      docs.GoToPage(document, 1);
      docs.SetImageScroll(document, context_.scrollX, context_.scrollY);
    }
    docs.SetImageCaret(document, context_.start);
  });
}

}  // namespace Spelling
