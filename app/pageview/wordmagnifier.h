// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PAGEVIEW_WORDMAGNIFIER_H
#define APP_PAGEVIEW_WORDMAGNIFIER_H

// The spoken-word magnifier's drawing: it keeps the recent spoken words
// (as text, or as rectangles of the page picture) up to its history
// length and draws them, as large as the drawing area allows, in the
// user's colours.  Plain C++ over bitmaps; the magnifier window shows the
// pictures.

#include <cstdint>
#include <deque>
#include <string>

#include "platform/gdi/bitmap.h"

namespace pageview {

class WordMagnifier {
 public:
  struct Word {
    std::string text;                             // a word shown as text
    int32_t top = 0, left = 0, bottom = 0, right = 0;  // else its piece of the page
    bool IsText() const { return right <= left || bottom <= top; }
  };

  void SetFontName(const std::string& name) { font_ = name; }
  const std::string& FontName() const { return font_; }
  // At least 1.
  void SetHistoryLength(int length);
  int HistoryLength() const { return length_; }
  // The drawing area, pixels.
  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // 0x00BBGGRR.
  void SetColours(uint32_t text, uint32_t background);
  uint32_t TextColour() const { return text_; }
  uint32_t BackgroundColour() const { return background_; }

  void Clear() { words_.clear(); }
  // A word spoken, as text ("" clears the display but keeps nothing).
  void AddText(const std::string& text);
  // A word spoken, as its rectangle of the page picture (pixels).
  void AddImageWord(int32_t top, int32_t left, int32_t bottom, int32_t right);
  const std::deque<Word>& Words() const { return words_; }

  // The recent words as text, side by side.
  zt::gdi::Bitmap TextPicture() const;
  // The recent words cut from the page picture, enlarged side by side
  // (words kept as text are drawn as text among them).
  zt::gdi::Bitmap ImagePicture(const zt::gdi::Bitmap& page) const;

 private:
  void Keep(Word word);
  std::string font_ = "Arial";
  int length_ = 1;
  int width_ = 0, height_ = 0;
  uint32_t text_ = 0x000000, background_ = 0xFFFFFF;
  std::deque<Word> words_;
};

}  // namespace pageview

#endif  // APP_PAGEVIEW_WORDMAGNIFIER_H
