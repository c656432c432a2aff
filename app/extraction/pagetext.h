// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_PAGETEXT_H
#define APP_EXTRACTION_PAGETEXT_H

// The text of a recognised page as extraction writes it: the page's word
// layer (recognised words with the words of its notes spliced in, in
// reading order, grouped into lines) turned into running text.  Without
// the page's line breaks the lines of a paragraph flow together, a word
// broken by a hyphen where they meet is joined again, and a line break
// stands only where the page's paragraph table ends a paragraph; with
// them every line ends in a line break unless the next line stands beside
// it.  Qt-free.

#include <cstdint>
#include <string>
#include <vector>

namespace Extraction {

struct PageTextWord {
  std::string text;         // as recognised (blanks as no-break spaces)
  bool note = false;        // a word of a note placed in the reading order
  bool hiddenNote = false;  // ... of the note that stands for an override-text zone
};

struct PageTextLine {
  int32_t firstWord = 1;  // index (from 1) into the words
  int32_t numWords = 0;
  int32_t bottom = 0;  // the line's bottom edge in page pixels
};

struct PageTextLayer {
  std::vector<PageTextWord> words;
  std::vector<PageTextLine> lines;
  // The first line of the first secondary-text region; 0: none.
  int32_t firstSecondaryLine = 0;
  // The paragraph ends of the page's reading text, ascending (the last
  // one at its end), and the reading offset (from 1) of each word; a word
  // after the last has the text's length + 1.  Empty: no paragraph test.
  std::vector<int32_t> paragraphEnds;
  std::vector<int32_t> wordStarts;
  int32_t readingLength = 0;
};

struct PageTextChoice {
  int32_t firstWord = 1, lastWord = 10000000;  // counted from the first line taken
  bool copyLineBreaks = false;
  bool includeNotes = true, includeSecondary = true, includePrimary = true;
};

// Line breaks are CR LF.
std::string TextFromPage(const PageTextLayer& page, const PageTextChoice& choice);

// A line's text that ends in a hyphen and its word space: after a
// lower-case letter of any script the two go (exam- ple: example), else
// only the space (X- Ray: X-Ray; a lone hyphen joins the next word to
// it).  A soft hyphen at the line's end goes with its space whatever
// stands before it.  Other text is left as it is.
void JoinBrokenWord(std::string& text);

}  // namespace Extraction

#endif  // APP_EXTRACTION_PAGETEXT_H
