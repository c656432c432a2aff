// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_UNDERLYING_EDITCACHE_H
#define APP_UNDERLYING_EDITCACHE_H

// The corrections of a page's recognised words across a new recognition
// of the page (its zones changed, or the re-recognise command): before
// the page is queued the words of its word layer are kept; when the
// recognition of that document's page has finished, every new word is
// matched to a kept word by its box (each edge within 5 pixels, the
// first kept word that fits), and each match whose text differs other
// than in letter case is a conflict the user settles, one word or all at
// once.  Matching by place, never by index, puts no correction on the
// wrong word when the page comes back with fewer or other words; the
// kept words that match none are reported, not asked about.  One page at
// a time; UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "app/underlying/underlyingface.h"

namespace CacheOCREditsModule {

struct CachedOCRWord {
  std::string Text;
  int32_t Top = -1, Left = -1, Bottom = -1, Right = -1;
};

struct OCRWordConflict {
  int32_t WordIndex = 0;  // in the new word layer
  std::string OldText, NewText;
};

// Answers of the conflict dialog.
inline constexpr int16_t kSettled = 0;
inline constexpr int16_t kAllOld = 1;
inline constexpr int16_t kAllNew = 2;

// The status text that names the kept words no new word matched: their
// count and the first eight of them.
std::string UnplacedWordsText(const std::vector<CachedOCRWord>& words);

class CachePorts {
 public:
  virtual ~CachePorts() = default;
  // The shown page's underlying text was edited by hand.
  virtual bool PageContainsModifiedOCRInfo(int16_t doc) = 0;
  // The window holds a recognised page.
  virtual bool HasOcrPage(int16_t doc) = 0;
  // The word layer of the shown page: its words, text and box.
  virtual int32_t NumWords(int16_t doc) = 0;
  virtual CachedOCRWord Word(int16_t doc, int32_t n) = 0;
  // The word's text written into the layer (and the page), the layer
  // kept as it is.
  virtual void EditWordText(int16_t doc, int32_t n, const std::string& text) = 0;
  // The word selected on the page and scrolled into view.
  virtual void SelectImageWord(int16_t doc, int32_t n) = 0;
  // The conflict dialog, modal: kSettled, kAllOld or kAllNew.  It writes
  // the word itself when the user takes the old or another text.
  virtual int16_t ShowConflict(int16_t doc, const OCRWordConflict& c) = 0;
  // Kept words that no new word matched.
  virtual void ReportUnplaced(int16_t doc, const std::vector<CachedOCRWord>& words) = 0;
  // The words settled in the conflict dialog go into the document's page.
  virtual void StoreSettledWords(int16_t doc) = 0;
};

class EditCache final : public underlying::RecognitionEdits {
 public:
  explicit EditCache(CachePorts& ports) : ports_(ports) {}

  // Before the page of doc is recognised again.
  void CacheOCREdits(int16_t doc) override;
  // A recognition job of doc has finished.
  void UncacheOCREdits(int16_t doc) override;
  // The document whose kept words wait for comparison; 0 or less none.
  int16_t GetSaveZoneDoc() const { return saveZoneDoc_; }
  const std::vector<CachedOCRWord>& Cache() const { return cache_; }
  const std::vector<OCRWordConflict>& Conflicts() const { return conflicts_; }

  // The first kept word whose every edge lies within 5 pixels of the
  // word's; the empty word when none.
  CachedOCRWord FindWordMatch(const CachedOCRWord& w) const;
  static bool WordIsEmpty(const CachedOCRWord& e);

 private:
  void ShowConflicts(int16_t doc);

  CachePorts& ports_;
  std::vector<CachedOCRWord> cache_;
  std::vector<OCRWordConflict> conflicts_;
  int16_t saveZoneDoc_ = 0;
};

}  // namespace CacheOCREditsModule

#endif  // APP_UNDERLYING_EDITCACHE_H
