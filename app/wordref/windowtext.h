// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_WORDREF_WINDOWTEXT_H
#define APP_WORDREF_WINDOWTEXT_H

// The text a look-up works on in a document window: a dictionary
// window's page where it has one, else the window's text box, or the
// recognised words of the page image it shows.  UI thread only.

#include <cstdint>
#include <string>

#include "app/wordref/wordrefports.h"

namespace ATX45Lib {
class TextDocument;
}

namespace LexicalModule {

class DictionaryPageView;

// What a document window holds.
class WindowTextPorts {
 public:
  virtual ~WindowTextPorts() = default;
  // The page of a dictionary window; null for any other window.
  virtual DictionaryPageView* Page(DocTag) = 0;
  // The window's text box; null when there is no such window.
  virtual ATX45Lib::TextDocument* TextBox(DocTag) = 0;
  virtual bool IsDisplayingPicture(DocTag) = 0;
  // The page image's selection in words (from 1) and its words.
  virtual int32_t SelectStartWord(DocTag) = 0;
  virtual int32_t SelectLength(DocTag) = 0;
  virtual std::string WordText(DocTag, int32_t word) = 0;
  // Selects the text box's word at the caret (CheckForSelectedWord).
  virtual void SelectWordAtCaret(DocTag) = 0;
};

// The text calls of LookupWindows over a window's parts.
class WindowText {
 public:
  // ports outlives this object.
  explicit WindowText(WindowTextPorts& ports) : ports_(ports) {}

  std::string ReadingText(DocTag);
  int32_t SelStart(DocTag);
  int32_t SelLength(DocTag);
  // Selects in the text box, lifting its write protection meanwhile.
  void Select(DocTag, int32_t start, int32_t length);
  std::string SelText(DocTag);
  // The word or words to look up: the selection of a text (the word at
  // the caret first, unless a selection is required), the selected words
  // of a page image joined as they read (the first word without a
  // selection, unless one is required).
  std::string SelectedWord(DocTag, bool selectionRequired);
  // The language of the page's run at the caret, or the language tag the
  // text box has at its caret; readingLanguage where there is none.
  int32_t LanguageAtCaret(DocTag, int32_t readingLanguage);

 private:
  WindowTextPorts& ports_;
};

// Selects the box's word at the caret when nothing is selected, as a
// look-up does.
void SelectWordAtCaret(ATX45Lib::TextDocument& box);

// Selects the word at the caret of the window's text (its dictionary
// page or its text box); a window whose text or box refuses leaves its
// caret where it was.
void CheckForSelectedWord(LookupWindows& windows, DocTag doc);

}  // namespace LexicalModule

#endif  // APP_WORDREF_WINDOWTEXT_H
