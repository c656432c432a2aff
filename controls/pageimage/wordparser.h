// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_WORDPARSER_H
#define CONTROLS_PAGEIMAGE_WORDPARSER_H

// The word segmenter: builds a page's word layer from a stream of events
// (words with boxes, separator text, sentence, paragraph, row and cell
// boundaries, the end of the page).  It decides where sentences end,
// numbers everything and writes three texts side by side:
//   PlainText   - words and separators, blank lines between paragraphs;
//   ReadingText - what is spoken: "\Mrk=N\ " before word N, a full stop
//                 closing every sentence;
//   ParsedText  - the whole layer as an ESC-coded stream that a slave
//                 control reads back with CParsedTextParser.
// Filled once, from the first event to Finish; then read only.

#include "controls/pageimage/wordinfo.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Docuvant {

class CWordParser : public CParsedTextResults {
 public:
  CWordParser(int32_t firstWord, int32_t firstSentence,
              int32_t firstParagraph);

  void AddWord(std::string_view word, const std::vector<Rect>& rects);
  void AddText(std::string_view text);
  void EndSentence();
  void EndParagraph();
  void StartRow();
  void EndRow();
  void StartCell();
  void EndCell();
  void Finish();
  void AppendMark();

  std::string GetPlainText() const override { return plain_; }
  std::string GetReadingText() const override { return reading_; }
  std::string GetParsedText() const override { return parsed_; }
  int32_t GetFirstWord() const override { return firstWord_; }
  int32_t GetLastWord() const override;
  int32_t GetWordCount() const override { return wordCount_; }
  const std::string& GetWordText(int32_t word) const override;
  int32_t GetWordSentence(int32_t word) const override;
  int32_t GetWordParagraph(int32_t word) const override;
  int32_t GetWordTextOffset(int32_t word) const override;
  bool GetWordInTable(int32_t word) const override;
  int32_t GetWordRow(int32_t word) const override;
  int32_t GetWordCell(int32_t word) const override;
  void GetSentenceRange(int32_t sentence, int32_t& firstWord,
                        int32_t& lastWord) const override;
  const std::vector<Rect>& GetWordRects(int32_t word) const override;

 private:
  const WordInfo& Word(int32_t word) const;
  bool EndsSentence(std::string_view word) const;

  std::string plain_;
  std::string reading_;
  std::string parsed_;
  std::size_t plainChars_ = 0;  // code points in plain_
  std::vector<WordInfo> words_;
  std::vector<WordRange> sentences_;
  int32_t firstWord_;
  int32_t firstSentence_;
  bool paragraphOpen_ = false;
  bool sentenceOpen_ = false;
  bool paragraphFromText_ = false;
  bool spaceWritten_ = true;  // so the first mark has no leading space
  bool markWritten_ = false;
  std::ptrdiff_t endOfLastWord_ = -1;  // byte length of reading_ after it
  int32_t wordCount_ = 0;
  int32_t currentSentence_;
  int32_t currentParagraph_;
  bool inTable_ = false;
  int32_t currentRow_ = 0;
  int32_t currentCell_ = 0;
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_WORDPARSER_H
