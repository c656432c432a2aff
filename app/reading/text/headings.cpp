// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/headings.h"

#include <algorithm>

#include "app/reading/text/paragraph.h"
#include "app/reading/text/positions.h"
#include "app/reading/text/units.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace Reading {
namespace {

// What a text without the neighbour has: no highlighted run, no change
// of language.
struct NoRuns final : HighlighterRuns {
  // The comma expression zeroes the length and then answers -1; the finders take a negative
  // position as nothing found.
  int32_t NextHighlightPosInText(int32_t, int32_t& length, bool) override { return length = 0, -1; }
  int32_t PrevHighlightPosInText(int32_t, int32_t& length) override { return length = 0, -1; }
  int32_t NextHighlightPosInImage(int32_t, int32_t& count, bool) override { return count = 0, -1; }
  int32_t PrevHighlightPosInImage(int32_t, int32_t& count) override { return count = 0, -1; }
};
struct NoTags final : LanguageTags {
  int32_t NextLangChangePosInText(int32_t) override { return kNoPosition; }
  int32_t NextLangChangePosInImage(int32_t) override { return kNoPosition; }
};

// The fallback holds no state, so one shared object serves every text and the finders need no null
// test.
HighlighterRuns& Runs(ReadingText& rt) {
  static NoRuns none;
  return rt.Near.Highlights ? *rt.Near.Highlights : none;
}

LanguageTags& Tags(ReadingText& rt) {
  static NoTags none;
  return rt.Near.Languages ? *rt.Near.Languages : none;
}

// The highlight finders' image test; a window that cannot answer counts
// as an image page.
bool ImageShown(ReadingText& rt) {
  if (!rt.Near.Window) return rt.ReadingFromImage;
  try {
    return rt.Near.Window->ImageControlVisible();
  } catch (...) {
    zt::ReportCurrentException("AdvanceHeadingOrHighlight");
    return true;
  }
}

// The offset just after the last non-blank character below the read limit.
int32_t EndOfReadableText(ReadingText& rt, int32_t offset) {
  return SkipWhitespaceBack(rt, ReadLimit(rt, offset) - 1) + 1;
}

// The answer when no highlight is found: an empty unit, begin equal to end, at the end of the
// readable text.
int32_t Collapse(ReadingText& rt, int32_t offset) {
  const int32_t end = EndOfReadableText(rt, offset);
  rt.FoundUnitBegin = end;
  rt.FoundUnitEnd = end;
  return end;
}

// Turns a 1-based offset into the runs' 0-based position. On a line feed it steps back one more,
// to the carriage return of the pair: a line feed at offset 5 gives 3, not 4.
int32_t TextPosition(ReadingText& rt, int32_t offset) {
  return CharAt(rt, offset) == U'\n' ? offset - 2 : offset - 1;
}

}  // namespace

// The range runs from begin to just before end. Blanks are trimmed first, so the line break that
// closes a paragraph does not count against it.
bool IsHeading(ReadingText& rt, int32_t begin, int32_t end) {
  const int32_t s = SkipWhitespace(rt, begin);
  const int32_t e = SkipWhitespaceBack(rt, end - 1);
  // Refuses fewer than 2 or more than 101 characters.
  if (s >= e || e - s > 100) return false;
  int32_t letters = 0, capitals = 0;
  for (int32_t p = s; p <= e; ++p) {
    const char32_t c = CharAt(rt, p);
    // A carriage return left inside means more than one line.
    if (c == U'\r') return false;
    if (zt::text::IsLower(c)) {
      ++letters;
    } else if (zt::text::IsUpper(c)) {
      ++letters;
      ++capitals;
    }
  }
  // "Part 1" passes with four letters and one capital; "1. A" fails with one letter. Characters
  // that are neither lower nor upper case are not counted.
  return letters > 2 && capitals >= 1;
}

// Goes back from the last table entry and tries the paragraphs that begin at or before offset.
// Entry 0 is not tried; the answer 1, the text's start, stands in for it. The whole table is
// needed, as the walk starts at its end.
int32_t FindPrevHeading(ReadingText& rt, int32_t offset) {
  paragraph::EnsureParagraphs(rt);
  const auto& ends = rt.Paragraphs.ParagraphEnds;
  const int32_t count = rt.Paragraphs.ParagraphCount;
  for (int32_t k = count; k >= 1; --k) {
    const int32_t entry = ends[static_cast<std::size_t>(k)];
    if (entry > offset) continue;
    rt.FoundUnitBegin = entry;
    rt.FoundUnitEnd = k < count ? ends[static_cast<std::size_t>(k + 1)] + 1 : ReadLimit(rt, entry);
    if (IsHeading(rt, rt.FoundUnitBegin, rt.FoundUnitEnd)) {
      rt.FoundUnitBegin = SkipWhitespace(rt, rt.FoundUnitBegin);
      return rt.FoundUnitBegin;
    }
  }
  return 1;
}

int32_t FindNextHeading(ReadingText& rt, int32_t offset, bool wholeParagraph) {
  const int32_t limit = ReadLimit(rt, offset);
  const int32_t fallback = SkipWhitespaceBack(rt, limit - 1) + 1;
  paragraph::EnsureParagraphs(rt);
  const auto& ends = rt.Paragraphs.ParagraphEnds;
  const int32_t count = rt.Paragraphs.ParagraphCount;
  for (int32_t i = 0; i <= count; ++i) {
    const int32_t entry = ends[static_cast<std::size_t>(i)];
    // Entries rise, so later ones lie past the limit too.
    if (entry > limit) break;
    const int32_t paragraphEnd = i < count ? ends[static_cast<std::size_t>(i + 1)] : limit;
    // Decides which paragraph may come first. With entries 0, 20 and 45 and offset 30,
    // wholeParagraph compares the end 45 and so tries the paragraph at 20; without it that
    // paragraph is passed over and the one at 45 is next.
    const int32_t c = wholeParagraph ? paragraphEnd : entry;
    if (c < offset) continue;
    // Entry 0 stands for the text's start, but offsets begin at 1.
    rt.FoundUnitBegin = std::max(entry, 1);
    rt.FoundUnitEnd = paragraphEnd;
    if (IsHeading(rt, rt.FoundUnitBegin, rt.FoundUnitEnd)) {
      rt.FoundUnitBegin = SkipWhitespace(rt, rt.FoundUnitBegin);
      return rt.FoundUnitBegin;
    }
  }
  rt.FoundUnitBegin = fallback;
  rt.FoundUnitEnd = fallback;
  return fallback;
}

// Steps on from the unit in FoundUnitBegin and FoundUnitEnd and leaves the next one there. An end
// of 0 means nothing has been found yet, so the search begins at the text's start.
void AdvanceHeadingOrHighlight(ReadingText& rt, bool flag) {
  zt::Guard("AdvanceHeadingOrHighlight", [&] {
    if (rt.FoundUnitEnd > 0) {
      rt.FoundUnitBegin = SkipWhitespace(rt, rt.FoundUnitEnd);
      if (rt.FoundUnitBegin == 0 || rt.FoundUnitBegin > rt.ReadingStringLength) {
        // Both at 0 tell the caller that the text is used up; a further call would start from the
        // beginning.
        rt.FoundUnitBegin = 0;
        rt.FoundUnitEnd = 0;
        return;
      }
    }
    if (rt.ReadingUnitCode == kUnitHeading) {
      FindNextHeading(rt, rt.FoundUnitEnd, flag);
      return;
    }
    int32_t search = rt.FoundUnitEnd - 1;
    // For an image page 0 means before the first word, which FindNextHighlightInImage passes on as
    // word 0; in a text the first offset is 1.
    if (search <= 0) search = ImageShown(rt) ? 0 : 1;
    FindNextHighlight(rt, search, flag);
  });
}

int32_t FindNextHighlight(ReadingText& rt, int32_t offset, bool includeCurrent) {
  return ImageShown(rt) ? FindNextHighlightInImage(rt, offset, includeCurrent)
                        : FindNextHighlightInText(rt, offset, includeCurrent);
}

int32_t FindNextHighlightInText(ReadingText& rt, int32_t offset, bool includeCurrent) {
  int32_t length = 0;
  const int32_t start = Runs(rt).NextHighlightPosInText(TextPosition(rt, offset), length, includeCurrent);
  if (start < 0) return Collapse(rt, offset);
  // Back from the 0-based position to a 1-based offset; the end is the offset after the last
  // highlighted character.
  rt.FoundUnitBegin = start + 1;
  rt.FoundUnitEnd = rt.FoundUnitBegin + length;
  return rt.FoundUnitBegin;
}

int32_t FindNextHighlightInImage(ReadingText& rt, int32_t offset, bool includeCurrent) {
  const int32_t word = offset == 0 ? 0 : VirWordFromChar(rt, offset);
  int32_t count = 0;
  const int32_t first = Runs(rt).NextHighlightPosInImage(word, count, includeCurrent);
  if (first < 0) return Collapse(rt, offset);
  rt.FoundUnitBegin = CharFromVirWord(rt, first);
  // The unit ends at the blank after its last word: first 7 and count 3 end after word 9. A count
  // of 0 is taken as one word.
  rt.FoundUnitEnd = FindNextBlank(rt, CharFromVirWord(rt, first + std::max(count, 1) - 1));
  return rt.FoundUnitBegin;
}

int32_t FindPrevHighlight(ReadingText& rt, int32_t offset) {
  return ImageShown(rt) ? FindPrevHighlightInImage(rt, offset) : FindPrevHighlightInText(rt, offset);
}

int32_t FindPrevHighlightInText(ReadingText& rt, int32_t offset) {
  int32_t length = 0;
  const int32_t start = Runs(rt).PrevHighlightPosInText(TextPosition(rt, offset), length);
  if (start < 0) return Collapse(rt, offset);
  rt.FoundUnitBegin = start + 1;
  rt.FoundUnitEnd = rt.FoundUnitBegin + length;
  // A run that begins on a line break starts its unit after the carriage return and line feed; the
  // end stays where it was.
  if (CharAt(rt, rt.FoundUnitBegin) == U'\r') rt.FoundUnitBegin += 2;
  return rt.FoundUnitBegin;
}

int32_t FindPrevHighlightInImage(ReadingText& rt, int32_t offset) {
  // Offsets 0 and 1 both lie in word 1.
  const int32_t word = VirWordFromChar(rt, std::max(offset - 1, 1));
  int32_t count = 0;
  const int32_t first = Runs(rt).PrevHighlightPosInImage(word, count);
  // Answers -1 and leaves the found unit as it was, where the text finder collapses it to the end
  // of the text.
  if (first < 0) return -1;
  const int32_t begin = CharFromVirWord(rt, first);
  // The end is the start of the word after the run, not the blank before it.
  rt.FoundUnitEnd = CharFromVirWord(rt, first + count);
  rt.FoundUnitBegin = begin;
  return begin;
}

int32_t NextLanguageChange(ReadingText& rt, int32_t offset) {
  const bool image = rt.Near.Window ? rt.Near.Window->IsDisplayingPicture() : rt.ReadingFromImage;
  if (image) {
    const int32_t word = Tags(rt).NextLangChangePosInImage(VirWordFromChar(rt, std::max(offset, 1)));
    // So large a number means no further change, and it is handed on without looking up a word.
    if (word > 999999999) return word;
    return CharFromVirWord(rt, word);
  }
  const int32_t pos = Tags(rt).NextLangChangePosInText(offset - 1);
  // The no-change value is kept as it is; a real position goes back to a 1-based offset.
  return pos >= kNoPosition ? pos : pos + 1;
}

int32_t FindEndOfLanguageRun(ReadingText& rt, int32_t offset) {
  // Without a further change the value is huge, so the paragraph's end wins.
  return std::min(NextLanguageChange(rt, offset), FindEndOfParagraph(rt, offset));
}

}  // namespace Reading
