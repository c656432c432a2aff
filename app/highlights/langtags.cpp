// Zandrel Tessaly - GPL-3.0-or-later
#include "app/highlights/langtags.h"

#include <algorithm>

#include "app/docwindow/data/annotationtables.h"
#include "outside/richtext/textdocument.h"

namespace Highlight {

// Marks word ranges of image pages with a language and answers, for image pages and text
// documents, which language applies at a position and where it next changes. Image edits turn the
// virtual range into word numbers from start up to an exclusive end, change the table and finish
// with a cleanup pass. The searches stop early because the tags are sorted and disjoint, so each
// edit has to leave them that way. Text queries move the box's selection to read run tags, and
// KeepBox puts the box back when they return.
void ImageLangTags::Range(int32_t v, int32_t n, int32_t& start, int32_t& end) const {
  start = std::max(words_.ToWordNumber(v), 1);
  end = words_.ToWordNumber(v + n - 1) + 1;
}

// Moves the tags from index on up by one, last first so none is lost. The slot keeps old values
// until the caller sets start, length and language.
void ImageLangTags::NewLangTag(int32_t index) {
  const int32_t count = t_.GetNumLangTags();
  if (count >= t_.GetUboundLangTags()) t_.RedimLangTags(count + 1);
  for (int32_t i = count; i >= index; --i) {
    t_.SetLangTagStart(i + 1, t_.GetLangTagStart(i));
    t_.SetLangTagLength(i + 1, t_.GetLangTagLength(i));
    t_.SetLangTagLanguage(i + 1, t_.GetLangTagLanguage(i));
  }
  t_.SetNumLangTags(count + 1);
}

// Widens the tags of the same language that the range touches, or inserts a new tag where the walk
// stopped. A tag of another language still in the range would upset the final cleanup: adding [5,
// 8) over a foreign [4, 9) replaces that tag, and words 4 and 8 lose their language.
void ImageLangTags::AddImageLangTags(int32_t first, int32_t count, int32_t language) {
  int32_t start = 0, end = 0;
  Range(first, count, start, end);
  const int32_t length = end - start;
  if (length <= 0) return;
  bool insert = true;
  int32_t i = 1;
  for (; i <= t_.GetNumLangTags(); ++i) {
    const int32_t s = t_.GetLangTagStart(i);
    const int32_t lang = t_.GetLangTagLanguage(i);
    if (end < s) break;
    if (s == end && lang != language) break;
    if (lang != language) continue;
    const int32_t tagEnd = s + t_.GetLangTagLength(i);
    // The tag already reaches the end of the range, so at most its start moves down, and no later
    // tag can be touched.
    if (end <= tagEnd) {
      if (start < s) {
        t_.SetLangTagStart(i, start);
        t_.SetLangTagLength(i, tagEnd - start);
      }
      insert = false;
      break;
    }
    if (start > tagEnd) continue;
    if (start < s) t_.SetLangTagStart(i, start);
    t_.SetLangTagLength(i, end - t_.GetLangTagStart(i));
    // Carries the widened start on to the next tag. Filling [5, 8) between [3, 5) and [8, 10)
    // gives [3, 8) and then [3, 10), and the cleanup keeps the second.
    start = t_.GetLangTagStart(i);
    insert = false;
  }
  if (insert) {
    NewLangTag(i);
    t_.SetLangTagStart(i, start);
    t_.SetLangTagLength(i, length);
    t_.SetLangTagLanguage(i, language);
  }
  CleanupLangTagAddition();
}

// A tag that begins before the kept one ends replaces it instead of being merged with it. This
// holds after AddImageLangTags because the later of two widened tags has the same start and
// reaches at least as far. Tags that only touch stay separate, as neighbours in two languages
// must.
void ImageLangTags::CleanupLangTagAddition() {
  const int32_t count = t_.GetNumLangTags();
  if (count < 1) return;
  int32_t kept = 1;
  for (int32_t j = 2; j <= count; ++j) {
    if (t_.GetLangTagStart(j) >= t_.GetLangTagStart(kept) + t_.GetLangTagLength(kept)) ++kept;
    if (kept != j) {
      t_.SetLangTagStart(kept, t_.GetLangTagStart(j));
      t_.SetLangTagLength(kept, t_.GetLangTagLength(j));
      t_.SetLangTagLanguage(kept, t_.GetLangTagLanguage(j));
    }
  }
  if (kept != count) t_.SetNumLangTags(kept);
}

// Clears [start, end) by trimming or splitting the tags that cross it. Tags wholly inside get a
// Length of zero or less and go in the cleanup.
bool ImageLangTags::RemoveImageLangTags(int32_t first, int32_t count) {
  int32_t start = 0, end = 0;
  Range(first, count, start, end);
  for (int32_t i = 1; i <= t_.GetNumLangTags(); ++i) {
    const int32_t s = t_.GetLangTagStart(i);
    if (s >= end) break;
    const int32_t tagEnd = s + t_.GetLangTagLength(i);
    if (tagEnd > end) {
      if (s >= start) {
        t_.SetLangTagStart(i, end);
        t_.SetLangTagLength(i, tagEnd - end);
      } else {
        // The front part is cut before the slot is opened, and slot i itself does not move, so the
        // tail can take its language from it. Removing [5, 8) from [2, 10) leaves [2, 5) and [8,
        // 10).
        t_.SetLangTagLength(i, start - s);
        NewLangTag(i + 1);
        t_.SetLangTagStart(i + 1, end);
        t_.SetLangTagLength(i + 1, tagEnd - end);
        t_.SetLangTagLanguage(i + 1, t_.GetLangTagLanguage(i));
      }
      // Tags don't overlap, so nothing after a tag that reaches past the range can lie inside it.
      break;
    }
    if (tagEnd > start) t_.SetLangTagLength(i, start - s);
  }
  CleanupLangTagRemoval();
  return true;
}

void ImageLangTags::CleanupLangTagRemoval() {
  const int32_t count = t_.GetNumLangTags();
  int32_t kept = 0;
  for (int32_t i = 1; i <= count; ++i) {
    if (t_.GetLangTagLength(i) <= 0) continue;
    ++kept;
    if (kept != i) {
      t_.SetLangTagStart(kept, t_.GetLangTagStart(i));
      t_.SetLangTagLength(kept, t_.GetLangTagLength(i));
      t_.SetLangTagLanguage(kept, t_.GetLangTagLanguage(i));
    }
  }
  if (kept != count) t_.SetNumLangTags(kept);
}

// With a tag over [5, 8), word 3 answers the start at 5, words 5 to 7 answer the end at 8, and
// word 8 goes on to the next tag.
int32_t NextLangChangePosInImage(const app::AnnotationTables& t, WordNumbering& words,
                                 int32_t position) {
  const int32_t w = words.ToWordNumber(position);
  for (int32_t i = 1; i <= t.GetNumLangTags(); ++i) {
    const int32_t s = t.GetLangTagStart(i);
    if (s > w) return words.ToVirIndex(s);
    if (s + t.GetLangTagLength(i) > w) return words.ToVirIndex(s + t.GetLangTagLength(i));
  }
  return kNotFoundPosition;
}

int32_t ForeignLangAtImagePos(const app::AnnotationTables& t, WordNumbering& words, int32_t position,
                              int32_t readingLanguage) {
  const int32_t w = words.ToWordNumber(position);
  for (int32_t i = 1; i <= t.GetNumLangTags(); ++i) {
    const int32_t s = t.GetLangTagStart(i);
    // Sorted tags mean the word lies in a gap once a tag starts after it.
    if (w < s) break;
    if (w < s + t.GetLangTagLength(i)) return t.GetLangTagLanguage(i);
  }
  return readingLanguage;
}

namespace {

// The box as a query found it: selection, scroll, write protection and
// the tag-read mode.
class KeepBox {
 public:
  // The members read the box's state before the body changes it. Tag reading is then set to 0 and
  // the protection to the program's mode for as long as the object lives.
  explicit KeepBox(ATX45Lib::TextDocument& box)
      : box_(box),
        tagRead_(box.TagReadSelect()),
        start_(box.SelStart()),
        length_(box.SelLength()),
        protect_(box.WriteProtect()),
        scroll_(box.ScrollVert()) {
    box_.SetTagReadSelect(0);
    box_.SetWriteProtect(ATX45Lib::kProgramWrites);
  }
  // The protection and the tag-read mode go back after the selection and scroll position, so those
  // are still set under the program's mode.
  ~KeepBox() {
    box_.SetSelect(false);
    box_.SetSelStart(start_);
    box_.SetSelLength(length_);
    box_.SetScrollVert(scroll_);
    box_.SetWriteProtect(protect_);
    box_.SetTagReadSelect(tagRead_);
  }
  // A copy would put the box back a second time, at a moment nobody expects.
  KeepBox(const KeepBox&) = delete;
  KeepBox& operator=(const KeepBox&) = delete;

 private:
  ATX45Lib::TextDocument& box_;
  int32_t tagRead_, start_, length_;
  int16_t protect_;
  int32_t scroll_;
};

// The id is the distance from the base: 0x50000409 gives 1033. A tag of another kind gives the
// reading language.
int32_t LanguageOf(int32_t ntag, int32_t readingLanguage) {
  return IsLanguageTag(ntag) ? ntag - kLanguageTag : readingLanguage;
}

}  // namespace

// If the first search leaves a language run selected, its end is the next change. Otherwise the
// search steps forward from the position, passing over runs whose tag is not a language.
int32_t NextLangChangePosInText(ATX45Lib::TextDocument& box, int32_t position) {
  KeepBox keep(box);
  box.SetSelect(false);
  box.SetSelStart(position);
  if (box.FindNTag(0, 0) >= 0) {
    const int32_t end = box.SelStart() + box.SelLength();
    if (IsLanguageTag(box.NTag())) return end;
  }
  // The first search may have moved the selection, so the forward search gets its starting point
  // again.
  box.SetSelect(false);
  box.SetSelStart(position);
  for (int32_t countdown = 4000; countdown >= 0; --countdown) {
    if (box.FindNTag(0, 1) <= 0) return kNotFoundPosition;
    // A hit at or before the position also ends the search, since it has not moved forward. One
    // before the position counts as not found.
    if (box.SelStart() <= position || IsLanguageTag(box.NTag()))
      return box.SelStart() < position ? kNotFoundPosition : box.SelStart();
  }
  return kNotFoundPosition;
}

int32_t ForeignLangAtTextPos(ATX45Lib::TextDocument& box, int32_t position, int32_t readingLanguage) {
  KeepBox keep(box);
  box.SetSelect(false);
  box.SetSelStart(position);
  return LanguageOf(box.NTag(), readingLanguage);
}

// Reads the tag where the selection already is, so only the tag-read mode needs saving and no
// KeepBox is used.
int32_t ForeignLangAtCaret(ATX45Lib::TextDocument& box, int32_t readingLanguage) {
  const int32_t saved = box.TagReadSelect();
  box.SetTagReadSelect(0);
  const int32_t ntag = box.NTag();
  box.SetTagReadSelect(saved);
  return LanguageOf(ntag, readingLanguage);
}

void SetTextSelectionLanguage(ATX45Lib::TextDocument& box, int32_t language) {
  const int16_t protect = box.WriteProtect();
  box.SetWriteProtect(ATX45Lib::kProgramWrites);
  // The mask keeps the id within the 16 bits that IsLanguageTag accepts. A language of zero or
  // below writes tag 0.
  box.SetNTag(language > 0 ? kLanguageTag + (language & 0xFFFF) : 0);
  box.SetWriteProtect(protect);
}

}  // namespace Highlight
