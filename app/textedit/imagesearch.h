// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TEXTEDIT_IMAGESEARCH_H
#define APP_TEXTEDIT_IMAGESEARCH_H

// Finding a phrase on a page image: the page's reading string is
// searched, the match is turned into the virtual words it covers and
// those become the window's image word selection.  A phrase typed with
// spaces also matches words joined by no-break spaces.  Only the ASCII
// letters count as word characters.  One call searches the current page;
// moving on is the caller's loop.  A replacement rewrites the recognised
// words of the selection and keeps the page's word count.  UI thread only.

#include <cstdint>
#include <string>
#include <vector>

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
  // A virtual word's text (UTF-8), whether it belongs to a note, and
  // writing it (into its recognised word or its note).
  virtual std::string WordText(int32_t word) = 0;
  virtual bool IsNoteWord(int32_t word) = 0;
  virtual void SetWordText(int32_t word, const std::string& text) = 0;
  // After words were written: the page is marked modified and its reading
  // string built afresh at the next use.
  virtual void PageEdited() = 0;
};

// One word written by a replacement, with its text before.
struct WordEdit {
  int32_t word = 0;
  std::string before;
};

// The reading offset of a match at or after (forward) or beginning
// before start - 1 (backward), 0 when there is none.
int32_t FindInPageText(const std::u32string& readingString, int32_t start, const std::string& phrase,
                       bool matchCase, bool forward);

// Finds and selects the phrase from the page's word selection.
bool FindTextInImageDoc(ImagePage& page, const FindRequest& request);

// Selects the virtual words a match at offset d of the phrase covers.
void SelectFoundWords(ImagePage& page, int32_t d, const std::string& phrase);

// Replaces the page's word selection with the text: the text's pieces
// between spaces go into the selected words one by one, pieces beyond the
// last word join it (by a no-break space, a space in a note), and words
// beyond the last piece keep a no-break space; an empty text leaves one.
// In a single word found by a part of it only that part is replaced.
// Nothing without a selection.  The words written, for an undo.
std::vector<WordEdit> ReplaceImageSelection(ImagePage& page, const std::string& findText,
                                            const std::string& newText);
// Puts the words back as they were before the edits (the last first).
void UndoWordEdits(ImagePage& page, const std::vector<WordEdit>& edits);

}  // namespace search

#endif  // APP_TEXTEDIT_IMAGESEARCH_H
