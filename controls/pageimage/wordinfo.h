// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_WORDINFO_H
#define CONTROLS_PAGEIMAGE_WORDINFO_H

// The word layer of a page: one record per recognised word, one per
// sentence, and the query interface through which the page image control
// reads them (drawing, reading aloud, hit testing, the word collection).
//
// Texts are UTF-8.  Word, sentence and paragraph numbers run from the first
// numbers the segmenter was made with (the control uses 1, 1, 1).

#include <cstdint>
#include <string>
#include <vector>

namespace Docuvant {

// A box in pixels of the recognised page at the text-layer resolution.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const Rect&) const = default;
};

struct WordInfo {
  int32_t sentence = 0;
  int32_t paragraph = 0;
  bool inTable = false;
  int32_t row = 0;   // row counter when the word was added (whole page)
  int32_t cell = 0;  // cell among the row's cells that hold words; 0 outside
  int32_t textOffset = 0;  // characters (code points) into PlainText
  std::string text;        // as recognised, backslashes not doubled
  std::vector<Rect> rects;  // may be empty; a joined word has both parts'
};

struct WordRange {
  int32_t firstWord = 0;
  int32_t lastWord = 0;  // equals firstWord until the sentence has ended
};

// Read-only view of a word layer.  Word numbers passed to the per-word
// queries must lie in [GetFirstWord(), GetLastWord()]; callers check first.
// A number outside throws std::out_of_range rather than reading past the
// records.
class CParsedTextResults {
 public:
  virtual ~CParsedTextResults() = default;
  virtual std::string GetPlainText() const = 0;
  virtual std::string GetReadingText() const = 0;
  virtual std::string GetParsedText() const = 0;
  virtual int32_t GetFirstWord() const = 0;
  virtual int32_t GetLastWord() const = 0;
  virtual int32_t GetWordCount() const = 0;
  virtual const std::string& GetWordText(int32_t word) const = 0;
  virtual int32_t GetWordSentence(int32_t word) const = 0;
  virtual int32_t GetWordParagraph(int32_t word) const = 0;
  virtual int32_t GetWordTextOffset(int32_t word) const = 0;
  virtual bool GetWordInTable(int32_t word) const = 0;
  virtual int32_t GetWordRow(int32_t word) const = 0;
  virtual int32_t GetWordCell(int32_t word) const = 0;
  virtual void GetSentenceRange(int32_t sentence, int32_t& firstWord,
                                int32_t& lastWord) const = 0;
  virtual const std::vector<Rect>& GetWordRects(int32_t word) const = 0;
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_WORDINFO_H
