// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_TEXT_READINGTEXT_H
#define APP_READING_TEXT_READINGTEXT_H

// The text side of reading aloud: the reading string with the fields of
// the reading state that cutting it into units reads, and the neighbours
// the finders ask (the document window's kind, the rich-text box's visual
// lines, the page's word layer, the highlighter runs, the language tags).  Every finder is a plain
// function over one ReadingText; the reading engine keeps the one ReadingText of the program inside
// its state.
//
// Offsets are reading offsets: 1-based character positions in
// ReadingString; 0 means none.  A character is a Unicode code point (a
// text document's paragraph end is CR LF, two characters).  Blanks are
// tab, line feed, vertical tab, carriage return and space; line breaks are
// line feed, vertical tab and carriage return.
//
// A neighbour left unset (null) answers "none": no window (nothing to
// cut into paragraphs), no visual lines (lines end at line breaks only), no
// words, no highlighted passage, no language change.
// UI thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Reading {

// ReadingUnit codes.
inline constexpr int16_t kUnitWord = 0;
inline constexpr int16_t kUnitPhrase = 1;
inline constexpr int16_t kUnitLine = 2;
inline constexpr int16_t kUnitSentence = 3;
inline constexpr int16_t kUnitParagraph = 4;
inline constexpr int16_t kUnitHeading = 5;
inline constexpr int16_t kUnitHighlight = 6;
inline constexpr int16_t kUnitLanguageRun = 7;  // only ever a speaking unit

// The answer of the highlighter and language neighbours for "no further
// position".
inline constexpr int32_t kNoPosition = 1000000000;

// The document window being read (its kind and its browser and
// application links).
class ReadingWindow {
 public:
  virtual ~ReadingWindow() = default;
  virtual bool HasDocument() = 0;
  virtual bool IsDisplayingPicture() = 0;
  virtual bool IsDisplayingText() = 0;
  // The page image control is visible (the highlight finders' image test).
  virtual bool ImageControlVisible() = 0;
  virtual bool FormFileIsHelpFile() = 0;
  virtual bool IsDictionaryWindow() = 0;
  // The window holds a page handed over by the browser add-on.
  virtual bool HoldsBrowserPage() = 0;
  // An application lends its text to the window.
  virtual bool HasAttachedApp() = 0;
};

// The visual lines of the text document's rich-text box.  Positions are
// the box's 0-based positions (reading offset n is position n - 1).
class TextLines {
 public:
  virtual ~TextLines() = default;
  virtual int32_t TextLength() = 0;
  // The 0-based visual line that holds the position.
  virtual int32_t LineNumberAtPos(int32_t pos) = 0;
  // The position of the first character of a visual line.
  virtual int32_t LineStartPos(int32_t line) = 0;
  // Font size in points of the character at the position.
  virtual double FontSizeAt(int32_t pos) = 0;
};

// One word of an image page's word layer, with its line and region.
struct LayerWord {
  std::string Text;  // UTF-8
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Line = 0;
  int16_t Region = 0;
};

struct LayerLine {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t FirstWord = 0;
};

// The least the finders need of the page's virtual word layer; indexes
// are 1-based.  wordlayerwords.h adapts the program's layer.
class WordLayer {
 public:
  virtual ~WordLayer() = default;
  // The window's OCR page number (0: the window has no recognised page).
  virtual int32_t NumOcrPage() = 0;
  virtual int32_t NumWords() = 0;
  virtual LayerWord Word(int32_t n) = 0;
  virtual LayerLine Line(int32_t n) = 0;
};

// The highlighter model.  Text positions are 0-based; image positions are
// virtual word numbers.  Each answers -1 (and a length of 0) when there is
// none.
class HighlighterRuns {
 public:
  virtual ~HighlighterRuns() = default;
  virtual int32_t NextHighlightPosInText(int32_t pos, int32_t& length, bool includeCurrent) = 0;
  virtual int32_t PrevHighlightPosInText(int32_t pos, int32_t& length) = 0;
  virtual int32_t NextHighlightPosInImage(int32_t word, int32_t& count, bool includeCurrent) = 0;
  virtual int32_t PrevHighlightPosInImage(int32_t word, int32_t& count) = 0;
};

// The language tags: the position of the next change of tag after the
// given one; kNoPosition or more when none.
class LanguageTags {
 public:
  virtual ~LanguageTags() = default;
  virtual int32_t NextLangChangePosInText(int32_t pos) = 0;
  virtual int32_t NextLangChangePosInImage(int32_t word) = 0;
};

// The neighbours; a null one answers "none".
struct ReadingTextPorts {
  ReadingWindow* Window = nullptr;
  TextLines* Lines = nullptr;
  WordLayer* Words = nullptr;
  HighlighterRuns* Highlights = nullptr;
  LanguageTags* Languages = nullptr;
};

// Where the text methods' scan of the reading string stands, so that the
// table is built only as far as a finder asks (a long text's first
// paragraph needs none of the rest).  Next 0: nothing left to scan.
struct ParagraphScan {
  int32_t Next = 0;     // the next offset to look at
  bool Layout = false;  // the layout method, else a paragraph a line
  // The layout method's working state (the count alone for a line each).
  int32_t Count = 0;
  int32_t Indent = -1;
  int32_t SpaceRun = 0;
  bool Tab = false;
  int32_t PreviousLength = 0;
  int32_t LineStart = 1;
  char32_t FirstChar = 0;
  int32_t LinesInParagraph = 1;
  int32_t SecondLineIndent = 0;
};

// What the layout method's average line length is made of: the length
// of every line that has characters (a tab counts four, a line feed
// none) and how many such lines there are.  Lines end at carriage
// returns, vertical tabs and form feeds.  Counted once for a new string,
// then kept through its edits.
struct LineLengthSums {
  int64_t Total = 0, Lines = 0;
  bool Known = false;
};

// Where a text's scan stood, every few thousand characters, and how many
// entries the table had then: an edit after it resumes the scan there.
struct ParagraphCheckpoint {
  ParagraphScan Scan;
  std::size_t Entries = 0;
};

// The paragraph table of the reading string.
struct ParagraphTable {
  // Entry 0 is 0; entries 1..ParagraphCount are the offsets one past the
  // last non-blank character of each paragraph, in rising order.  While a
  // scan is pending only the first entries are in (paragraph.h).
  std::vector<int32_t> ParagraphEnds{0};
  int32_t ParagraphCount = 0;
  bool ParagraphsBuilt = false;
  int32_t AverageLineLength = 0;
  LineLengthSums LineSums;
  ParagraphScan Scan;
  std::vector<ParagraphCheckpoint> Checkpoints;  // rising
};

// The phrase search's working tables (entry 0 empty, never compared).
struct PhraseTables {
  std::vector<std::u32string> Marks{U""};
  std::vector<std::u32string> Brackets{U""};
  std::vector<std::u32string> Conjunctions{U""};
  std::vector<std::u32string> Prepositions{U""};
};

// The one-entry caches of the offset and word maps.
struct WordPositionCache {
  int32_t CachedCharOffset = 2000000000;
  int32_t CachedCharWord = 0;
  int32_t CachedWordNumber = 2000000000;
  int32_t CachedWordOffset = 0;
};

struct ReadingText {
  std::u32string ReadingString;
  int32_t ReadingStringLength = 0;
  bool ReadingStringBuilt = false;
  bool ReadingFromImage = false;
  int32_t ReadPos = 1;
  int32_t ReadEnd = 1;
  int32_t MajorTextEnd = -1;
  int32_t SavedSelLength = 0;
  int32_t LastInPlaceNotePos = -1;
  int32_t LastAfterNotePos = -1;

  int16_t ReadingUnitCode = kUnitSentence;
  int16_t HighlightUnitCode = kUnitSentence;
  int16_t SpeakingUnitCode = kUnitSentence;
  int16_t SteppingUnitCode = kUnitSentence;

  int32_t FoundUnitBegin = 0;
  int32_t FoundUnitEnd = 0;

  ParagraphTable Paragraphs;
  PhraseTables Phrases;
  WordPositionCache Positions;
  bool EastAsianLocale = false;  // text is Unicode: conversions are identities

  ReadingTextPorts Near;
};

// Puts a new reading string in place: its length, ReadEnd one past it,
// ReadPos 1, ReadingStringBuilt; the paragraph table and the word
// position caches become stale.  The string is copied into the memory the
// last one had, so a long text set again takes no fresh pages.
void SetReadingString(ReadingText& rt, std::u32string_view text);
void SetReadingStringUtf8(ReadingText& rt, std::string_view utf8);
// The same for an edit of the string in place, the window the same:
// `removed` characters from 0-based `at` give way to `inserted`.  The line
// length sums are kept (the edited lines counted again), and a text's
// paragraph table as far as its scan had come before the edit when the
// average line length still holds, so the edit costs what it changed.
void ReplaceInReadingString(ReadingText& rt, std::size_t at, std::size_t removed,
                            std::u32string_view inserted);
// The sums of a text whose ends are line ends or the string's ends.
LineLengthSums CountLineLengths(std::u32string_view text);

// The character at a reading offset; 0 outside the string.
char32_t CharAt(const ReadingText& rt, int32_t offset);

bool IsBlankChar(char32_t c);      // 9, 10, 11, 13, 32
bool IsLineBreakChar(char32_t c);  // 10, 11, 13

}  // namespace Reading

#endif  // APP_READING_TEXT_READINGTEXT_H
