// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_IMAGESEARCH_H
#define APP_TEXTEDIT_IMAGESEARCH_H

// Finding a phrase on a page image: the page's reading string is
// searched, the match is turned into the virtual words it covers and
// those become the window's image word selection.  A phrase typed with
// spaces also matches words joined by no-break spaces.  Only the ASCII
// letters count as word characters.  One call searches the current page;
// moving on is the caller's loop.  UI thread only.

#include <cstdint>
#include <string>

#include "app/textedit/textsearch.h"

namespace search {

// The page as the search sees it.  Reading offsets are 1-based into the
// reading string; words are the page's virtual words, from 1.
class ImagePage {
 public:
  virtual ~ImagePage() = default;
  // The page's reading string, built.
  virtual const std::u32string& ReadingString() = 0;
  virtual int32_t CharFromVirWord(int32_t word) = 0;
  virtual int32_t VirWordFromChar(int32_t offset) = 0;
  virtual int32_t WordCount() = 0;
  // The image word selection (start word, length in words).
  virtual int32_t SelectStartWord() = 0;
  virtual int32_t SelectLength() = 0;
  virtual void SetSelection(int32_t startWord, int32_t length) = 0;
  // Sets, draws and scrolls to the word selection.
  virtual void SelectImageWords(int32_t first, int32_t count) = 0;
  // The language tag at a word, -1 where none.
  virtual int32_t LanguageAtWord(int32_t word) = 0;
};

// The reading offset of a match at or after (forward) or beginning
// before start - 1 (backward), 0 when there is none.
int32_t FindInPageText(const std::u32string& readingString, int32_t start, const std::string& phrase,
                       bool matchCase, bool forward);

// Finds and selects the phrase from the page's word selection.
bool FindTextInImageDoc(ImagePage& page, const FindRequest& request);

// Selects the virtual words a match at offset d of the phrase covers.
void SelectFoundWords(ImagePage& page, int32_t d, const std::string& phrase);

}  // namespace search

#endif  // APP_TEXTEDIT_IMAGESEARCH_H
