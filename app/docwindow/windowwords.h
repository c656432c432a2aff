// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_WINDOWWORDS_H
#define APP_DOCWINDOW_WINDOWWORDS_H

// A document window's words as the parts beside the windows read them
// (word prediction's windows): the selection as text, and the recognised
// text of any page of an image document.  The OCR glue, which owns the
// recognised words, answers.  UI thread only.

#include <cstdint>
#include <string>

namespace docwindow {

class WindowWords {
 public:
  virtual ~WindowWords() = default;
  // The text box's selection, or the selected recognised words of the
  // shown page joined by blanks; "" when nothing is selected.
  virtual std::string SelectedWords(int16_t doc) = 0;
  // Page (from 1) of the window's section holds recognised text, and that
  // text; reading a page releases the window's own recognised page until
  // RestoreShownPage gives it back.
  virtual bool PageHasRecognisedText(int16_t doc, int32_t page) = 0;
  virtual std::string RecognisedTextOfPage(int16_t doc, int32_t page) = 0;
  virtual void RestoreShownPage(int16_t doc) = 0;
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_WINDOWWORDS_H
