// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/paragraph.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/reading/text/positions.h"
#include "app/reading/text/units.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace paragraph {
namespace {

using Reading::CharAt;
using Reading::ParagraphScan;

// Builds the table of paragraph ends and looks up in it the paragraph around an offset.
// EnsureParagraphsThrough begins a missing table by the window's kind. An image page is then
// filled in one pass from its word geometry, while a text only gets a method and a start, and Scan
// carries it on until an entry past the asked offset is in. The scan's whole state lives in
// rt.Paragraphs, so a later call resumes where the last one paused. TextEdited winds that state
// back to a checkpoint or marks the table unbuilt, and both finders bring the table up to their
// offset before they read it.
int32_t RoundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Wider than Reading::IsBlankChar by the form feed, so a word never runs across one; both text
// scans end a line there too.
bool IsWordBlank(char32_t c) { return (c >= 9 && c <= 13) || c == 32; }

void Append(ReadingText& rt, int32_t entry) {
  // Entry 0 is a fixed 0 that ends no paragraph, hence the count is one less than the size. The
  // two must change together, since the finders index the vector by the count.
  rt.Paragraphs.ParagraphEnds.push_back(entry);
  rt.Paragraphs.ParagraphCount = static_cast<int32_t>(rt.Paragraphs.ParagraphEnds.size()) - 1;
}

void Clear(ReadingText& rt) {
  // LineSums and ParagraphsBuilt are left alone: the sums belong to the string and save a recount,
  // and the flag is for the callers to set.
  rt.Paragraphs.ParagraphEnds.assign(1, 0);
  rt.Paragraphs.ParagraphCount = 0;
  rt.Paragraphs.Scan = Reading::ParagraphScan{};
  rt.Paragraphs.Checkpoints.clear();
}

// The longest average line of a text cut into paragraphs by its layout.
constexpr int32_t kLayoutLineLength = 130;
// How far apart a text scan's checkpoints stand (a power of two).
constexpr int32_t kCheckpointChars = 4096;
// How far past its next offset a scan has read: the first letters of a
// short line (CheckParagraphStart).
constexpr int32_t kScanLookahead = 16;

// Notes where the scan stands when it reaches a checkpoint's offset.
void Checkpoint(ReadingText& rt) {
  auto& t = rt.Paragraphs;
  // Next has to be an exact multiple of 4096 (4096, 8192 and so on), so a text shorter than that
  // never gets a checkpoint.
  if ((t.Scan.Next & (kCheckpointChars - 1)) != 0) return;
  // A scan resumed from a checkpoint passes the same offset again; this keeps the list strictly
  // rising.
  if (!t.Checkpoints.empty() && t.Checkpoints.back().Scan.Next >= t.Scan.Next) return;
  // Taken before the character at Next is looked at, so resuming here reads that character first.
  // The entry count includes entry 0.
  t.Checkpoints.push_back({t.Scan, t.ParagraphEnds.size()});
}

// A list number kept as a 16-bit value; a number outside it is no list
// number (0) rather than a failure that would drop every paragraph.
int32_t ListNumber(double value) {
  const double r = std::nearbyint(value);
  return (r < -32768.0 || r > 32767.0) ? 0 : static_cast<int32_t>(r);
}

// The layout method's test of the line that begins at the scan's line
// start: whether a paragraph begins there.
void CheckParagraphStart(ReadingText& rt) {
  ParagraphScan& l = rt.Paragraphs.Scan;
  // Called once the line has been read to its end: Count, Indent and Tab describe this line,
  // PreviousLength the one above it.
  const int32_t first = Reading::SkipWhitespaceToEnd(rt, l.LineStart);
  if (first != 0) l.FirstChar = CharAt(rt, first);
  const int32_t average = rt.Paragraphs.AverageLineLength;
  // A length of 0 means an empty line above, or the start of the text. The line feed of a CR LF
  // pair isn't counted, so such an empty line still measures 0.
  bool begins = l.PreviousLength == 0;
  if (!begins) {
    // The indent compared with is stored when the count stands at 2, so this test has to wait
    // until the count is past 2.
    const bool a = l.LinesInParagraph > 2 && l.Indent != l.SecondLineIndent;
    const bool b = l.LinesInParagraph > 1 && l.Tab;
    const bool c = l.FirstChar == U'\u00B7';
    const std::u32string_view rest =
        std::u32string_view(rt.ReadingString).substr(static_cast<std::size_t>(l.LineStart - 1));
    // The line above stopped early although this line's first word would have fitted. With an
    // average of 60, a line of 40 and a word of 5 give 45, so a paragraph begins; a line of 57
    // gives 62, which is ordinary wrapping. A lower-case start is taken as a sentence running on.
    const bool d = l.PreviousLength < average &&
                   l.PreviousLength + WordLengthAt(rt, l.LineStart) < average &&
                   !StartsLowerCase(rest.substr(0, 10));
    begins = a || b || c || d;
  }
  // The first line of the text has no paragraph before it to end, so it only raises the line
  // count.
  if (begins && l.LineStart > 1) {
    // LineStart stands on the break that ended the line above; going back over blanks from there
    // puts the entry just past the earlier paragraph's last visible character, however many empty
    // lines lie between.
    Append(rt, Reading::SkipWhitespaceBackIn(rt.ReadingString, l.LineStart) + 1);
    l.LinesInParagraph = 1;
  } else {
    if (l.LinesInParagraph == 2) l.SecondLineIndent = l.Indent;
    ++l.LinesInParagraph;
  }
}

// The average from the string's line length sums, counted when unknown.
int32_t AverageLineLength(ReadingText& rt) {
  Reading::LineLengthSums& sums = rt.Paragraphs.LineSums;
  if (!sums.Known) sums = Reading::CountLineLengths(rt.ReadingString);
  if (sums.Lines == 0) return 0;
  const int32_t average =
      RoundHalfEven(static_cast<double>(sums.Total) / static_cast<double>(sums.Lines));
  // An average under 25 becomes 0, which no line length is below, so the short-line test of
  // CheckParagraphStart never holds. Three lines with 60 characters in all average 20 and are cut
  // only at empty lines, indents, tabs and bullets.
  return average < 25 ? 0 : average;
}

// Whether the table holds an entry past offset: every entry up to it is
// in then, as entries come in rising order.
bool HasEntryPast(const ReadingText& rt, int32_t offset) {
  return rt.Paragraphs.ParagraphCount > 0 && rt.Paragraphs.ParagraphEnds.back() > offset;
}

// A paragraph a line, from the scan's next offset on.
void ScanLines(ReadingText& rt, int32_t offset) {
  ParagraphScan& l = rt.Paragraphs.Scan;
  const std::u32string& s = rt.ReadingString;
  const auto length = static_cast<int32_t>(s.size());
  for (; l.Next <= length; ++l.Next) {
    // Tested before the character is taken, so Next still names an unread character when the scan
    // pauses.
    if (HasEntryPast(rt, offset)) return;
    Checkpoint(rt);
    const char32_t c = s[static_cast<std::size_t>(l.Next - 1)];
    if (c >= 11 && c <= 13) {
      // Empty lines add no entry, so a run of line breaks ends one paragraph only.
      if (l.Count > 0) Append(rt, Reading::SkipWhitespaceBackIn(s, l.Next) + 1);
      l.Count = 0;
    } else if (c != 10) {
      ++l.Count;
    }
  }
  if (l.Count > 0) Append(rt, Reading::SkipWhitespaceBackIn(s, length) + 1);
  // Marks the scan as finished; Scan does nothing more until Next is set again.
  l.Next = 0;
}

// The layout method, from the scan's next offset on.
void ScanLayout(ReadingText& rt, int32_t offset) {
  ParagraphScan& l = rt.Paragraphs.Scan;
  const std::u32string& s = rt.ReadingString;
  const auto length = static_cast<int32_t>(s.size());
  for (; l.Next <= length; ++l.Next) {
    if (HasEntryPast(rt, offset)) return;
    Checkpoint(rt);
    const char32_t c = s[static_cast<std::size_t>(l.Next - 1)];
    if (c == 11 || c == 12 || c == 13) {
      // The line is judged before its figures replace those of the line above. A line without
      // visible characters has Indent -1 and is not judged.
      if (l.Count > 0 && l.Indent >= 0) CheckParagraphStart(rt);
      l.PreviousLength = l.Count;
      l.Indent = -1;
      l.Count = 0;
      l.Tab = false;
      l.SpaceRun = 0;
      // The offset of the break itself, not of the character after it; CheckParagraphStart and
      // WordLengthAt step over the blank.
      l.LineStart = l.Next;
    } else if (c == 9) {
      l.Count += 4;
      // A tab before the first visible character only adds to the indent; one after it marks the
      // line as set out in columns.
      if (l.Indent >= 0) l.Tab = true;
    } else if (c == 32) {
      ++l.Count;
      ++l.SpaceRun;
    } else if (c != 10) {
      if (l.Indent < 0) {
        // The width before the first visible character, a tab counting 4. From here until the next
        // break, Indent is 0 or more.
        l.Indent = l.Count;
      } else if (l.SpaceRun > 3) {
        // Four or more spaces in a row within a line count as a tab.
        l.Tab = true;
      }
      ++l.Count;
      l.SpaceRun = 0;
    }
  }
  const int32_t final = Reading::SkipWhitespaceBackIn(s, length - 1) + 1;
  // The last line may have no break after it, so it is judged here and then closes its own
  // paragraph.
  if (l.Count > 0 && l.Indent >= 0) {
    CheckParagraphStart(rt);
    Append(rt, final);
  } else if (l.LinesInParagraph > 1) {
    // The text ends in a blank line while a paragraph of several lines is still open. Where
    // neither branch adds an entry, the finders treat the text after the last entry as the last
    // paragraph.
    Append(rt, final);
  }
  l.Next = 0;
}

// Takes a pending scan on until the table holds an entry past offset, or
// to the end.
void Scan(ReadingText& rt, int32_t offset) {
  if (rt.Paragraphs.Scan.Next <= 0) return;
  if (rt.Paragraphs.Scan.Layout) {
    ScanLayout(rt, offset);
  } else {
    ScanLines(rt, offset);
  }
}

// No offset is greater than this, so HasEntryPast never stops the scan before the end of the text.
constexpr int32_t kWholeText = INT32_MAX;

// The table of a text window begun: the method chosen, nothing scanned.
void BeginTextParagraphs(ReadingText& rt) {
  Clear(rt);
  rt.Paragraphs.AverageLineLength = AverageLineLength(rt);
  Reading::ReadingWindow* w = rt.Near.Window;
  // No window counts as a plain page, which matters when FindTextParagraphs is called directly.
  // Help, dictionary and browser pages get a paragraph a line whatever their average.
  const bool plainPage =
      !w || (!w->FormFileIsHelpFile() && !w->IsDictionaryWindow() && !w->HoldsBrowserPage());
  rt.Paragraphs.Scan.Layout = rt.Paragraphs.AverageLineLength <= kLayoutLineLength && plainPage;
  // Offsets are 1-based, so 1 both starts the scan and marks it as pending.
  rt.Paragraphs.Scan.Next = 1;
}

// The table begun for the document's kind; a text is scanned later, as far
// as it is asked.
void BeginParagraphs(ReadingText& rt) {
  Clear(rt);
  Reading::ReadingWindow* window = rt.Near.Window;
  // Returns before the flag is set, so a table that was unbuilt stays so and the next request
  // tries again.
  if (!window || !window->HasDocument()) return;
  if (window->IsDisplayingText()) {
    BeginTextParagraphs(rt);
  } else {
    FindImageParagraphs(rt);
  }
  // Set for an image page even when its analysis failed and left the table empty, so the failure
  // isn't repeated at each request.
  rt.Paragraphs.ParagraphsBuilt = true;
}

// One visual row of an image page, which may join several layer lines: virLine is the first of
// them, endOffset lies one past the last word, and rightEdge is that word's right side.
struct FinishedLine {
  int32_t virLine = 0;
  int32_t endOffset = 0;
  int32_t rightEdge = 0;
};

}  // namespace

void EnsureParagraphs(ReadingText& rt) { EnsureParagraphsThrough(rt, kWholeText); }

void EnsureParagraphsThrough(ReadingText& rt, int32_t offset) {
  if (!rt.Paragraphs.ParagraphsBuilt) BeginParagraphs(rt);
  Scan(rt, offset);
}

void TextEdited(ReadingText& rt, int32_t offset) {
  auto& t = rt.Paragraphs;
  auto& kept = t.Checkpoints;
  while (!kept.empty() && kept.back().Scan.Next + kScanLookahead > offset) kept.pop_back();
  // The layout method weighs lines against the average, the method of a
  // paragraph a line only chooses itself by it.
  const int32_t average = AverageLineLength(rt);
  // The layout method needs the very same average, as it decided the earlier breaks. A paragraph a
  // line stays valid unless the average falls from above 130 to 130 or less, when the layout
  // method might be chosen instead.
  const bool method = t.Scan.Layout ? average == t.AverageLineLength
                                    : t.AverageLineLength <= kLayoutLineLength || average > kLayoutLineLength;
  // With no checkpoint far enough before the edit, the next request starts afresh. The one at 4096
  // survives an edit at 4112 but not at 4111, because the scan may have read 16 characters ahead.
  // The old entries stay until that request clears them.
  if (!t.ParagraphsBuilt || kept.empty() || !method) {
    t.ParagraphsBuilt = false;
    t.Scan = Reading::ParagraphScan{};
    return;
  }
  t.AverageLineLength = average;
  // Entries found after the checkpoint go, and the restored scan finds them again in the edited
  // string.
  t.ParagraphEnds.resize(kept.back().Entries);
  t.ParagraphCount = static_cast<int32_t>(t.ParagraphEnds.size()) - 1;
  t.Scan = kept.back().Scan;
}

void FindParagraphs(ReadingText& rt) {
  BeginParagraphs(rt);
  Scan(rt, kWholeText);
}

void FindTextParagraphs(ReadingText& rt) {
  BeginTextParagraphs(rt);
  Scan(rt, kWholeText);
}

void FindImageParagraphs(ReadingText& rt) {
  Clear(rt);
  try {
    Reading::WordLayer* layer = rt.Near.Words;
    if (!layer || layer->NumOcrPage() < 1) return;
    const int32_t numWords = layer->NumWords();
    if (numWords < 1) return;

    std::vector<FinishedLine> lines(1);  // 1-based
    std::vector<int32_t> blocks(1, 0);   // entry 0 is 0
    Reading::LayerWord word, previousWord;
    std::u32string previousText;
    int32_t previousLine = 0;
    Reading::LayerLine previousRect;
    int32_t blockLeft = 0, blockRight = 0;
    int16_t blockRegion = 0;
    long long gapSum = 0, gapCount = 0, heightSum = 0;

    // The extra round past the last word reads no new word; it only closes the last line.
    for (int32_t k = 1; k <= numWords + 1; ++k) {
      std::u32string text = previousText;
      if (k <= numWords) {
        word = layer->Word(k);
        text = Reading::ToWesternCodePageNoNulls(rt, zt::text::Decode(word.Text));
      }
      const Reading::LayerLine rect = layer->Line(word.Line);
      if (k == 1) {
        previousLine = word.Line;
        previousRect = rect;
        // Bottoms within 10 pixels make one row, even across layer lines. previousRect stays that
        // of the row's first piece, so small steps can't add up along a row.
        blockRegion = word.Region;
      } else if (k <= numWords && std::abs(rect.Bottom - previousRect.Bottom) <= 10) {
        // same line
      } else {
        // The offset one past the last character of the row's last word, in line with the other
        // table entries.
        const int32_t end = Reading::CharFromVirWord(rt, k - 1) +
                            static_cast<int32_t>(previousText.size());
        lines.push_back({previousLine, end, previousWord.Right});
        const auto i = static_cast<int32_t>(lines.size()) - 1;
        // A block goes on while the region is the same and the closed line overlaps its width;
        // blocks keeps the number of each block's last line. The final round always ends one, so
        // the last line is covered.
        if (word.Region == blockRegion && previousRect.Left <= blockRight &&
            previousRect.Right >= blockLeft && k <= numWords) {
          blockLeft = std::min(blockLeft, previousRect.Left);
          blockRight = std::max(blockRight, previousRect.Right);
        } else {
          blocks.push_back(i);
          blockLeft = previousRect.Left;
          blockRight = previousRect.Right;
          blockRegion = word.Region;
        }
        const int32_t gap = rect.Top - previousRect.Bottom;
        // Negative gaps, as on a jump to the top of another column, and gaps of 100 or more would
        // distort the usual line spacing.
        if (gap > 0 && gap < 100) gapSum += gap, ++gapCount;
        heightSum += rect.Bottom - rect.Top;
        previousLine = word.Line;
        previousRect = rect;
      }
      previousWord = word;
      previousText = std::move(text);
    }

    const auto numLines = static_cast<int32_t>(lines.size()) - 1;
    if (numLines >= 1) {
      const int32_t averageGap =
          gapCount ? RoundHalfEven(static_cast<double>(gapSum) / static_cast<double>(gapCount)) : 0;
      const int32_t averageHeight =
          RoundHalfEven(static_cast<double>(heightSum) / static_cast<double>(numLines));
      // A height of 30 and an average gap of 12 give 22, so a gap of 23 pixels or more starts a
      // paragraph.
      const int32_t threshold = RoundHalfEven(averageHeight / 3.0 + averageGap);
      int32_t listNumber =
          ListNumber(NumericValue(Reading::ToWesternCodePageNoNulls(
              rt, zt::text::Decode(layer->Word(1).Text))));
      // The page's first line counts as a paragraph start, so a second line that only returns from
      // its indent doesn't begin another.
      bool previousBreak = true;
      std::size_t blockIndex = 0;
      int32_t rightBound = 0;

      for (int32_t l = 2; l <= numLines; ++l) {
        bool isBreak = false;
        if (blockIndex + 1 < blocks.size() && l > blocks[blockIndex]) {
          const int32_t from = blocks[blockIndex] + 1;
          ++blockIndex;
          int32_t largest = 0;
          for (int32_t j = from; j <= blocks[blockIndex] && j <= numLines; ++j) {
            largest = std::max(largest, layer->Line(lines[static_cast<std::size_t>(j)].virLine).Right);
          }
          rightBound = largest - 50;
        }
        const FinishedLine& before = lines[static_cast<std::size_t>(l - 1)];
        const Reading::LayerLine current = layer->Line(lines[static_cast<std::size_t>(l)].virLine);
        const Reading::LayerLine previous = layer->Line(before.virLine);
        const Reading::LayerWord first = layer->Word(current.FirstWord);
        const std::u32string firstText =
            Reading::ToWesternCodePageNoNulls(rt, zt::text::Decode(first.Text));

        const int32_t currentHeight = current.Bottom - current.Top;
        const int32_t previousHeight = previous.Bottom - previous.Top;
        if (std::abs(current.Left - previous.Left) > 20 && !previousBreak) {
          isBreak = true;
        } else {
          isBreak = (!firstText.empty() && firstText[0] == U'\u00B7') ||
                    std::abs(currentHeight - previousHeight) > currentHeight / 4.0 ||
                    current.Top - previous.Bottom > threshold;
        }
        const int32_t overlap =
            std::min(current.Bottom, previous.Bottom) - std::max(current.Top, previous.Top);
        // Lines that share more than 10 pixels of height stand side by side, so differences in
        // indent or size between them mean nothing.
        if (overlap > 10) isBreak = false;

        // After a sentence end, a line that left room for the next word closes its paragraph. If
        // the widest line ends at 1000, the bound is 950; a four-letter word 80 wide needs 100
        // with its space, so a line ending at 800 breaks (900) and one at 860 doesn't (960).
        if (!isBreak && EndsSentenceBefore(rt, before.endOffset)) {
          const int32_t n = FirstWordLength(firstText);
          const int32_t width =
              n == 0 ? 0
                     : RoundHalfEven(static_cast<double>(first.Right - first.Left) * (n + 1) / n);
          if (before.rightEdge + width < rightBound) isBreak = true;
        }
        // Catches lists of one-line items, where spacing and indent stay the same: after an item
        // numbered 3, a line starting with 4 begins a paragraph.
        if (previousBreak && !isBreak && listNumber > 0) {
          isBreak = NumericValue(firstText) == listNumber + 1;
        }
        if (isBreak) {
          // Overrules all the tests above, and listNumber then keeps the number of the last real
          // paragraph start.
          if (StartsLowerCase(firstText)) {
            isBreak = false;
          } else {
            Append(rt, before.endOffset);
            listNumber = ListNumber(NumericValue(firstText));
          }
        }
        previousBreak = isBreak;
      }
    }
    const int32_t final = Reading::SkipWhitespaceBack(rt, rt.ReadingStringLength - 1) + 1;
    // The last break may already have put this offset in, and a second copy would be an empty
    // paragraph.
    if (rt.Paragraphs.ParagraphEnds.back() != final) Append(rt, final);
  } catch (...) {
    zt::ReportCurrentException("FindImageParagraphs");
    // Drops a half-made table; with no entries FindEndOfParagraph answers its limit and
    // FindBeginOfParagraph 1.
    Clear(rt);
  }
}

int32_t WordLengthAt(const ReadingText& rt, int32_t offset) {
  int32_t count = 0;
  for (int32_t p = std::max(offset, 1); p <= rt.ReadingStringLength; ++p) {
    if (IsWordBlank(CharAt(rt, p))) {
      // Leading blanks, line breaks included, are passed over; only a blank after the first letter
      // ends the word.
      if (count > 0) return count;
    } else {
      ++count;
    }
  }
  return count;
}

int32_t FirstWordLength(std::u32string_view text) {
  int32_t count = 0;
  for (const char32_t c : text) {
    if (IsWordBlank(c)) {
      if (count > 0) return count;
    } else {
      ++count;
    }
  }
  return count;
}

bool EndsSentenceBefore(const ReadingText& rt, int32_t offset) {
  for (int32_t p = std::min(offset, rt.ReadingStringLength); p >= 1; --p) {
    const char32_t c = CharAt(rt, p);
    if (c == U'.' || c == U'?' || c == U'!') return true;
    // Steps back over blanks, closing quotes and closing brackets, so a full stop followed by a
    // quote and a bracket still ends the sentence. A text with nothing else before the offset
    // counts as ended.
    if (c <= 34 || c == 39 || c == 41 || c == 93 || c == 96 || c == 125) continue;
    return false;
  }
  return true;
}

bool StartsLowerCase(std::u32string_view text) {
  for (const char32_t c : text) {
    if (c <= 32 || c == U'"' || c == U'\'' || c == U'(') continue;
    // Only a to z count: an accented small letter, a digit or an empty text gives false and so
    // doesn't prevent a break.
    return c >= U'a' && c <= U'z';
  }
  return false;
}

double NumericValue(std::u32string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == U' ' || text[i] == U'\t')) ++i;
  std::string digits;
  if (i < text.size() && (text[i] == U'-' || text[i] == U'+')) digits += static_cast<char>(text[i++]);
  bool point = false;
  for (; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c >= U'0' && c <= U'9') {
      digits += static_cast<char>(c);
    } else if (c == U'.' && !point) {
      point = true;
      digits += '.';
    } else {
      // A second point ends the number: 1.2.3 reads as 1.2, and 4) as 4.
      break;
    }
  }
  return digits.empty() ? 0.0 : std::strtod(digits.c_str(), nullptr);
}

}  // namespace paragraph

namespace Reading {

int32_t FindEndOfParagraph(ReadingText& rt, int32_t offset) {
  paragraph::EnsureParagraphsThrough(rt,
                                     offset);  // first: it may build the string the limit bounds
  const int32_t limit = ReadLimit(rt, offset);
  const auto& ends = rt.Paragraphs.ParagraphEnds;
  for (int32_t k = 1; k <= rt.Paragraphs.ParagraphCount; ++k) {
    const int32_t entry = ends[static_cast<std::size_t>(k)];
    if (entry > limit) break;
    // Never past the limit, so a selection's end holds.
    if (entry > offset) return std::min(entry + 1, limit);
  }
  return limit;
}

int32_t FindBeginOfParagraph(ReadingText& rt, int32_t offset) {
  paragraph::EnsureParagraphsThrough(rt, offset);
  const auto& ends = rt.Paragraphs.ParagraphEnds;
  const int32_t count = rt.Paragraphs.ParagraphCount;
  int32_t holder = 0;  // the entry that ends the offset's paragraph
  for (int32_t k = 1; k <= count && holder == 0; ++k) {
    if (ends[static_cast<std::size_t>(k)] > offset) holder = k;
  }
  // The final entry is taken one lower than the others: on a text that
  // ends in a non-blank it stands on the last character, which is still
  // the last paragraph's.
  if (holder == 0 && count >= 1 && offset == rt.ReadingStringLength &&
      ends[static_cast<std::size_t>(count)] == offset && !IsBlankChar(CharAt(rt, offset))) {
    holder = count;
  }
  // The first paragraph begins where reading does, which needn't be offset 1.
  if (holder == 1) return rt.ReadPos;
  if (holder > 1) return SkipWhitespace(rt, ends[static_cast<std::size_t>(holder - 1)]);
  // Past the last entry: the text after it is the last paragraph.
  if (count >= 1) {
    const int32_t begin = SkipWhitespace(rt, ends[static_cast<std::size_t>(count)]);
    // If only blanks separate the offset from later text, begin lies past the offset and isn't its
    // paragraph's start.
    if (begin > 0 && begin <= offset) return begin;
  }
  return 1;
}

}  // namespace Reading
