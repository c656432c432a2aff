// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_LANGTAGS_H
#define APP_HIGHLIGHTS_LANGTAGS_H

// Language tags: words of a document marked as being in a language other
// than the reading language.  On an image page a tag is a half-open range
// of word numbers with a language id in the window's language-tag table,
// kept sorted, without overlaps and with Length > 0; a tag of the same
// language that touches or overlaps new words merges with them.  In a
// text document the language is the run tag (ntag) 0x50000000 + id of the
// text itself.  Where no tag applies the reading language answers.
// Storing the table into the page's marks is the caller's step.  UI
// thread only.

#include <cstdint>

#include "app/highlights/highlightports.h"

namespace app {
class AnnotationTables;
}
namespace ATX45Lib {
class TextDocument;
}

namespace Highlight {

inline constexpr int32_t kLanguageTag = 0x50000000;
inline bool IsLanguageTag(int32_t ntag) { return ntag >= kLanguageTag && ntag <= kLanguageTag + 0xFFFF; }

class ImageLangTags {
 public:
  ImageLangTags(app::AnnotationTables& tables, WordNumbering& words) : t_(tables), words_(words) {}

  // The caller removes the range's tags first (RemoveImageLangTags).
  void AddImageLangTags(int32_t first, int32_t count, int32_t language);
  // Always true.
  bool RemoveImageLangTags(int32_t first, int32_t count);
  void NewLangTag(int32_t index);
  void CleanupLangTagAddition();
  void CleanupLangTagRemoval();

 private:
  void Range(int32_t v, int32_t n, int32_t& start, int32_t& end) const;

  app::AnnotationTables& t_;
  WordNumbering& words_;
};

// The virtual index of the next boundary of a tag after the position, or
// kNotFoundPosition.
int32_t NextLangChangePosInImage(const app::AnnotationTables& tables, WordNumbering& words,
                                 int32_t position);
int32_t ForeignLangAtImagePos(const app::AnnotationTables& tables, WordNumbering& words,
                              int32_t position, int32_t readingLanguage);

// Text documents; the box's selection, scroll position and write
// protection are as they were afterwards.
int32_t NextLangChangePosInText(ATX45Lib::TextDocument& box, int32_t position);
int32_t ForeignLangAtTextPos(ATX45Lib::TextDocument& box, int32_t position, int32_t readingLanguage);
int32_t ForeignLangAtCaret(ATX45Lib::TextDocument& box, int32_t readingLanguage);
// Sets the selection's language (0: the run loses its language).
void SetTextSelectionLanguage(ATX45Lib::TextDocument& box, int32_t language);

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_LANGTAGS_H
