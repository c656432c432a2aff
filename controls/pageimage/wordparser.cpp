// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/wordparser.h"

#include "platform/core/text.h"

#include <stdexcept>

namespace Docuvant {

namespace {
// Turns a stream of words, separators and boundary calls into three parallel texts and a table of
// word records. AddWord opens a paragraph and a sentence when none is open, so callers signal only
// their ends, and EndParagraph closes the sentence before itself. AddWord, AddText and AppendMark
// share two flags that tell whether the spoken text already has the space and the mark for the
// next word. The lookups subtract the constructor's start numbers to find a record.
constexpr char kEsc = '\x1B';
constexpr std::string_view kBlankLine = "\r\n\r\n";
// Abbreviations after which a full stop does not end a sentence.  Searched
// as a substring, case-sensitively, so "r." and "s." count as well.
constexpr std::string_view kAbbreviations = "Mr. Mrs. Dr. Ms. Esq.";

bool IsClosing(char c) { return c == ')' || c == '\'' || c == '"'; }
}  // namespace

// The coded text opens with the start numbers, paragraph first: for word 120, sentence 8 and
// paragraph 3 it begins ESC I3P ESC I8S ESC I120W.
CWordParser::CWordParser(int32_t firstWord, int32_t firstSentence,
                         int32_t firstParagraph)
    : firstWord_(firstWord),
      firstSentence_(firstSentence),
      currentSentence_(firstSentence),
      currentParagraph_(firstParagraph) {
  parsed_ += kEsc;
  parsed_ += "I" + std::to_string(firstParagraph) + "P";
  parsed_ += kEsc;
  parsed_ += "I" + std::to_string(firstSentence) + "S";
  parsed_ += kEsc;
  parsed_ += "I" + std::to_string(firstWord) + "W";
}

void CWordParser::AddWord(std::string_view word,
                          const std::vector<Rect>& rects) {
  // Taken before the count grows, and in code points: after "Zoë " the next word has offset 4,
  // although five bytes precede it.
  const auto offset = static_cast<int32_t>(plainChars_);
  plain_ += word;
  plainChars_ += zt::text::Length(word);
  paragraphFromText_ = false;

  if (!paragraphOpen_) {
    parsed_ += kEsc;
    parsed_ += 'P';
    paragraphOpen_ = true;
  }
  const int32_t number = firstWord_ + wordCount_;
  if (!sentenceOpen_) {
    parsed_ += kEsc;
    parsed_ += 'S';
    sentenceOpen_ = true;
    sentences_.push_back({number, number});
  }

  parsed_ += kEsc;
  parsed_ += 'W';
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (i > 0) parsed_ += '|';
    const Rect& r = rects[i];
    parsed_ += std::to_string(r.left) + ',' + std::to_string(r.top) + ',' +
               std::to_string(r.right) + ',' + std::to_string(r.bottom);
  }
  parsed_ += 'W';
  parsed_ += word;
  parsed_ += kEsc;
  parsed_ += 'w';

  WordInfo info;
  info.sentence = currentSentence_;
  info.paragraph = currentParagraph_;
  info.inTable = inTable_;
  info.row = currentRow_;
  info.cell = currentCell_;
  info.textOffset = offset;
  info.text = word;
  info.rects = rects;
  words_.push_back(std::move(info));

  AppendMark();
  for (char c : word) {
    reading_ += c;
    if (c == '\\') reading_ += '\\';  // the speech engine's escape
  }
  spaceWritten_ = false;
  markWritten_ = false;
  // Kept as a byte position because AddText may add a space before the sentence ends, and
  // EndSentence must put a missing full stop right behind the word.
  endOfLastWord_ = static_cast<std::ptrdiff_t>(reading_.size());

  const bool ends = EndsSentence(word);
  // Raised after AppendMark has used the old count for this word's number, and before EndSentence,
  // which records GetLastWord() as the sentence's end.
  ++wordCount_;
  if (ends) EndSentence();
}

// "end." ends a sentence; "Mr." does not, being in the list, nor does the initial "J.", while "I."
// does. "Mr.)" ends one too, since a full stop with closing characters behind it is accepted
// before the abbreviation test.
bool CWordParser::EndsSentence(std::string_view word) const {
  std::string_view t = word;
  while (!t.empty() && IsClosing(t.back())) t.remove_suffix(1);
  if (t.empty()) return false;
  const char last = t.back();
  if (last == '!' || last == '?') return true;
  if (last != '.') return false;
  if (t.size() < word.size()) return true;  // quotes or brackets followed
  const std::u32string chars = zt::text::Decode(t);
  if (chars.size() == 2 && zt::text::IsUpper(chars[0])) {
    return chars[0] == U'I';  // an initial such as "J." goes on
  }
  return kAbbreviations.find(t) == std::string_view::npos;
}

// Numbers the word still to come: with first word 1 and two words added it writes 3. A second call
// before the next word does nothing.
void CWordParser::AppendMark() {
  if (markWritten_) return;
  if (!spaceWritten_) reading_ += ' ';
  reading_ += "\\Mrk=" + std::to_string(firstWord_ + wordCount_) + "\\ ";
  markWritten_ = true;
  spaceWritten_ = true;
}

void CWordParser::AddText(std::string_view text) {
  std::size_t lineFeeds = 0;
  for (char c : text) lineFeeds += (c == '\n');
  if (lineFeeds >= 2) {
    // Set before the call, so that EndParagraph leaves the blank line in the plain and coded texts
    // to this separator.
    paragraphFromText_ = true;
    EndParagraph();
  } else if (!spaceWritten_) {
    reading_ += ' ';
    spaceWritten_ = true;
  }
  plain_ += text;
  plainChars_ += zt::text::Length(text);
  parsed_ += text;
}

// Does nothing when no sentence is open, so an explicit end may follow a word that has already
// ended it.
void CWordParser::EndSentence() {
  if (!sentenceOpen_) return;
  parsed_ += kEsc;
  parsed_ += 's';
  if (endOfLastWord_ >= 0) {
    std::ptrdiff_t i = endOfLastWord_ - 1;
    while (i >= 0 && IsClosing(reading_[static_cast<std::size_t>(i)])) --i;
    const char reached = i >= 0 ? reading_[static_cast<std::size_t>(i)] : 0;
    // The search skips closing characters: "(Intro)" is traced back to its "o" and becomes
    // "(Intro).", while "(Done.)" already has its stop.
    if (reached != '.' && reached != '?' && reached != '!') {
      reading_.insert(static_cast<std::size_t>(endOfLastWord_), 1, '.');
    }
  }
  if (!sentences_.empty()) sentences_.back().lastWord = GetLastWord();
  ++currentSentence_;
  sentenceOpen_ = false;
}

void CWordParser::EndParagraph() {
  if (!paragraphOpen_) return;
  EndSentence();
  parsed_ += kEsc;
  parsed_ += 'p';
  if (!paragraphFromText_) {
    plain_ += kBlankLine;
    plainChars_ += kBlankLine.size();
    parsed_ += kBlankLine;
  }
  reading_ += kBlankLine;
  spaceWritten_ = false;
  ++currentParagraph_;
  paragraphOpen_ = false;
}

void CWordParser::StartRow() {
  EndParagraph();
  inTable_ = true;
  // Rows are counted through the whole page. Words after a table keep its last row and cell
  // numbers, so these count only while inTable is true.
  ++currentRow_;
  currentCell_ = 0;
  parsed_ += kEsc;
  parsed_ += 'R';
}

void CWordParser::EndRow() {
  inTable_ = false;
  parsed_ += kEsc;
  parsed_ += 'r';
}

void CWordParser::StartCell() {
  ++currentCell_;
  parsed_ += kEsc;
  parsed_ += 'C';
}

void CWordParser::EndCell() {
  EndParagraph();
  parsed_ += kEsc;
  parsed_ += 'c';
}

void CWordParser::Finish() {
  EndParagraph();
  // Leaves a mark one past the last word: words 1 to 5 are followed by mark 6.
  AppendMark();
}

// On a page without words this is one less than the first word number.
int32_t CWordParser::GetLastWord() const { return firstWord_ + wordCount_ - 1; }

const WordInfo& CWordParser::Word(int32_t word) const {
  const int64_t index = int64_t{word} - firstWord_;
  if (index < 0 || index >= static_cast<int64_t>(words_.size())) {
    throw std::out_of_range("word number out of range");
  }
  return words_[static_cast<std::size_t>(index)];
}

const std::string& CWordParser::GetWordText(int32_t word) const {
  return Word(word).text;
}
int32_t CWordParser::GetWordSentence(int32_t word) const {
  return Word(word).sentence;
}
int32_t CWordParser::GetWordParagraph(int32_t word) const {
  return Word(word).paragraph;
}
int32_t CWordParser::GetWordTextOffset(int32_t word) const {
  return Word(word).textOffset;
}
bool CWordParser::GetWordInTable(int32_t word) const {
  return Word(word).inTable;
}
int32_t CWordParser::GetWordRow(int32_t word) const { return Word(word).row; }
int32_t CWordParser::GetWordCell(int32_t word) const {
  return Word(word).cell;
}
const std::vector<Rect>& CWordParser::GetWordRects(int32_t word) const {
  return Word(word).rects;
}

void CWordParser::GetSentenceRange(int32_t sentence, int32_t& firstWord,
                                   int32_t& lastWord) const {
  const int64_t index = int64_t{sentence} - firstSentence_;
  if (index < 0 || index >= static_cast<int64_t>(sentences_.size())) {
    throw std::out_of_range("sentence number out of range");
  }
  const WordRange& range = sentences_[static_cast<std::size_t>(index)];
  firstWord = range.firstWord;
  lastWord = range.lastWord;
}

}  // namespace Docuvant
