// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_TEXTUNITS_H
#define APP_READING_ENGINE_TEXTUNITS_H

// The engine's unit finder over the reading-text rules (app/reading/text):
// it keeps one ReadingText in step with the engine's state (the string
// only when it changed), with the page being read as its word layer and
// the window of the document read (its kind, its text box's visual lines)
// as the finders' window, and answers the offset/word maps from the word
// offsets the engine recorded while it built the page's string.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/reading/engine/readingports.h"

namespace Reading {

class HighlighterRuns;
class LanguageTags;

class TextUnitFinder : public UnitFinder {
 public:
  // documents: the windows whose document is read; highlights, languages:
  // the highlighter's runs and the language tags of the window read (null:
  // a text without them).  All outlive the finder.
  explicit TextUnitFinder(ReadingDocuments& documents, HighlighterRuns* highlights = nullptr,
                          LanguageTags* languages = nullptr);
  ~TextUnitFinder() override;

  int32_t FindEndOfUnit(const ReadingState& s, int32_t offset, int16_t unit,
                        bool useSelectionLimit) override;
  int32_t FindBeginOfUnit(const ReadingState& s, int32_t offset, int16_t unit) override;
  int32_t FindEndOfWord(const ReadingState& s, int32_t offset, bool join) override;
  int32_t SkipWhitespace(const ReadingState& s, int32_t offset) override;
  int32_t SkipWhitespaceBack(const ReadingState& s, int32_t offset) override;
  bool IsBlankFrom(const ReadingState& s, int32_t offset) override;
  int32_t ReadLimit(const ReadingState& s, int32_t offset) override;
  void AdvanceHeadingOrHighlight(ReadingState& s, bool first) override;
  int32_t VirWordFromChar(const ReadingState& s, int32_t offset) override;
  int32_t CharFromVirWord(const ReadingState& s, int32_t word) override;
  std::vector<int32_t> ParagraphEnds(const ReadingState& s) override;

 private:
  struct Impl;
  void Sync(const ReadingState& s);
  std::unique_ptr<Impl> d_;
};

}  // namespace Reading

#endif  // APP_READING_ENGINE_TEXTUNITS_H
