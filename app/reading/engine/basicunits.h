// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_BASICUNITS_H
#define APP_READING_ENGINE_BASICUNITS_H

// Plain unit finders the engine uses until the full reading-text rules are
// installed: words (joining a hyphen at a line end), lines, sentences
// (ending at . ! ? before a blank), paragraphs (ending at a line break),
// phrases as sentences, no headings or highlighted passages, and language
// runs as the rest of the text.  Limits follow the read limits of the
// engine's state: the end of the primary text of an image page, else
// ReadEnd.

#include "app/reading/engine/readingports.h"

namespace Reading {

class BasicUnitFinder : public UnitFinder {
 public:
  int32_t FindEndOfUnit(const ReadingState& s, int32_t offset, int16_t unit,
                        bool useSelectionLimit) override;
  int32_t FindBeginOfUnit(const ReadingState& s, int32_t offset, int16_t unit) override;
  int32_t FindEndOfWord(const ReadingState& s, int32_t offset, bool join) override;
  int32_t SkipWhitespace(const ReadingState& s, int32_t offset) override;
  int32_t SkipWhitespaceBack(const ReadingState& s, int32_t offset) override;
  bool IsBlankFrom(const ReadingState& s, int32_t offset) override;
  int32_t VirWordFromChar(const ReadingState& s, int32_t offset) override;
  int32_t CharFromVirWord(const ReadingState& s, int32_t word) override;

  static int32_t ReadLimit(const ReadingState& s, int32_t offset);
  static int32_t ReadLimitNoSelection(const ReadingState& s, int32_t offset);
};

}  // namespace Reading

#endif  // APP_READING_ENGINE_BASICUNITS_H
