// Zandrel Tessaly - GPL-3.0-or-later
#include "app/underlying/editcache.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace CacheOCREditsModule {

namespace {
// Carries a page's words over a new recognition and settles where the new text differs.
// CacheOCREdits copies the words into cache_ and names their document in saveZoneDoc_;
// UncacheOCREdits, which must come later for the same document, pairs new words with kept ones by
// box, passes differing texts through conflicts_ to ShowConflicts and reports the kept words left
// over. saveZoneDoc_ links the two calls: while it is unset, the second does nothing.
constexpr int32_t kTolerance = 5;
// Both limits are included: for a = 100, b may be 95 to 105.
bool Near(int32_t a, int32_t b) { return a - kTolerance <= b && b <= a + kTolerance; }
}  // namespace

std::string UnplacedWordsText(const std::vector<CachedOCRWord>& words) {
  std::string list;
  for (size_t i = 0; i < words.size() && i < 8; ++i) list += (i ? ", " : "") + words[i].Text;
  if (words.size() > 8) list += ", ...";
  return std::to_string(words.size()) +
         (words.size() == 1 ? " word of the page before has" : " words of the page before have") +
         " no place on the page recognised again: " + list;
}

void EditCache::CacheOCREdits(int16_t doc) {
  zt::Guard("CacheOCREditsModule::CacheOCREdits()", [&] {
    // Set ahead of the return below, so a page without hand edits also leaves its document
    // pending, with an empty cache that gives UncacheOCREdits nothing to compare.
    saveZoneDoc_ = doc;
    cache_.clear();
    conflicts_.clear();
    if (!ports_.PageContainsModifiedOCRInfo(doc) || !ports_.HasOcrPage(doc)) return;
    const int32_t n = ports_.NumWords(doc);
    // A negative count would become a huge size in the cast, so it is raised to 0 first.
    cache_.reserve(static_cast<std::size_t>(std::max(0, n)));
    for (int32_t i = 1; i <= n; ++i) cache_.push_back(ports_.Word(doc, i));
  });
}

void EditCache::UncacheOCREdits(int16_t doc) {
  zt::Guard("CacheOCREditsModule::UncacheOCREdits()", [&] {
    // Only the job of the document whose words were kept compares them: a
    // job of another document leaves the comparison pending.
    if (saveZoneDoc_ <= 0 || doc != saveZoneDoc_) return;
    // saveZoneDoc_ stays set here, so a later job of this document can still do the comparison.
    if (!ports_.HasOcrPage(doc)) return;
    std::vector<bool> matched(cache_.size(), false);
    std::vector<OCRWordConflict> found;
    const int32_t n = cache_.empty() ? 0 : ports_.NumWords(doc);
    for (int32_t k = 1; k <= n; ++k) {
      const CachedOCRWord w = ports_.Word(doc, k);
      for (std::size_t i = 0; i < cache_.size(); ++i) {
        const CachedOCRWord& e = cache_[i];
        if (!(Near(e.Top, w.Top) && Near(e.Left, w.Left) && Near(e.Bottom, w.Bottom) && Near(e.Right, w.Right)))
          continue;
        // Marked before the texts are compared: a kept word whose text is unchanged has found its
        // place too and must not be reported.
        matched[i] = true;
        if (!WordIsEmpty(e) && !zt::text::EqualsNoCase(w.Text, e.Text)) found.push_back({k, e.Text, w.Text});
        break;
      }
    }
    if (!found.empty()) {
      conflicts_ = std::move(found);
      ShowConflicts(doc);
    }
    std::vector<CachedOCRWord> unplaced;
    for (std::size_t i = 0; i < cache_.size(); ++i)
      if (!matched[i]) unplaced.push_back(cache_[i]);
    if (!unplaced.empty()) ports_.ReportUnplaced(doc, unplaced);
    saveZoneDoc_ = -1;
    if (!conflicts_.empty()) ports_.StoreSettledWords(doc);
  });
}

CachedOCRWord EditCache::FindWordMatch(const CachedOCRWord& w) const {
  for (const CachedOCRWord& e : cache_)
    if (Near(e.Top, w.Top) && Near(e.Left, w.Left) && Near(e.Bottom, w.Bottom) && Near(e.Right, w.Right)) return e;
  return {};
}

bool EditCache::WordIsEmpty(const CachedOCRWord& e) {
  return e.Text.empty() && e.Top == -1 && e.Left == -1 && e.Bottom == -1 && e.Right == -1;
}

void EditCache::ShowConflicts(int16_t doc) {
  zt::Guard("CacheOCREditsModule::ShowConflicts()", [&] {
    int16_t answer = kSettled;
    for (const OCRWordConflict& c : conflicts_) {
      ports_.SelectImageWord(doc, c.WordIndex);
      answer = ports_.ShowConflict(doc, c);
      // An answer for all ends the questions; the loop below then writes it to the whole list.
      if (answer != kSettled) break;
    }
    if (answer != kAllOld && answer != kAllNew) return;
    // Every conflict, those answered one by one included.
    for (const OCRWordConflict& c : conflicts_)
      ports_.EditWordText(doc, c.WordIndex, answer == kAllOld ? c.OldText : c.NewText);
  });
}

}  // namespace CacheOCREditsModule
