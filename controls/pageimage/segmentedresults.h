// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_SEGMENTEDRESULTS_H
#define CONTROLS_PAGEIMAGE_SEGMENTEDRESULTS_H

// The word-layer queries of a feeder (the RTF text layer parser, the
// parsed-text reader), forwarded unchanged to the segmenter it owns.

#include "controls/pageimage/wordparser.h"

#include <memory>

namespace Docuvant {

// Answers word, sentence and paragraph queries by passing them to the segmenter it owns, with
// numbers and results unchanged. A derived feeder creates the segmenter and fills it while reading
// its input, so the queries belong after that reading. The text and the boxes of a word come back
// as references, not copies.
class CSegmentedResults : public CParsedTextResults {
 public:
  std::string GetPlainText() const override { return w_->GetPlainText(); }
  std::string GetReadingText() const override {
    return w_->GetReadingText();
  }
  std::string GetParsedText() const override { return w_->GetParsedText(); }
  int32_t GetFirstWord() const override { return w_->GetFirstWord(); }
  int32_t GetLastWord() const override { return w_->GetLastWord(); }
  int32_t GetWordCount() const override { return w_->GetWordCount(); }
  const std::string& GetWordText(int32_t w) const override {
    return w_->GetWordText(w);
  }
  int32_t GetWordSentence(int32_t w) const override {
    return w_->GetWordSentence(w);
  }
  int32_t GetWordParagraph(int32_t w) const override {
    return w_->GetWordParagraph(w);
  }
  int32_t GetWordTextOffset(int32_t w) const override {
    return w_->GetWordTextOffset(w);
  }
  bool GetWordInTable(int32_t w) const override {
    return w_->GetWordInTable(w);
  }
  int32_t GetWordRow(int32_t w) const override { return w_->GetWordRow(w); }
  int32_t GetWordCell(int32_t w) const override { return w_->GetWordCell(w); }
  void GetSentenceRange(int32_t s, int32_t& first,
                        int32_t& last) const override {
    w_->GetSentenceRange(s, first, last);
  }
  const std::vector<Rect>& GetWordRects(int32_t w) const override {
    return w_->GetWordRects(w);
  }

 protected:
  // Empty until the derived class sets it, as CRichTextParser does in its constructor. The queries
  // use it directly, so it must be set before the first one.
  std::unique_ptr<CWordParser> w_;
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_SEGMENTEDRESULTS_H
