// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/wordmagnifier.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/devicecontext.h"

namespace pageview {

namespace {

// Draws the recent words of a WordMagnifier into one bitmap, either as a line of text or as a row
// of enlarged pieces. Words enter through AddText and AddImageWord, which both hand them to Keep,
// where the history is trimmed from its oldest end. TextPicture and ImagePicture read that
// history, the size and the colours without changing them, so a picture can be asked for again
// after any setter. With a width or height of 0 both give an empty bitmap.
constexpr int kMargin = 4;  // pixels around the words
constexpr int kGap = 12;    // pixels between two words

// Mixes the two colours channel by channel; the 127 added before the division rounds to the
// nearest value. With dark 0, light 255 and level 128 a channel gives (32640 + 127) / 255 = 128.
uint32_t Blend(uint32_t dark, uint32_t light, unsigned level) {
  // level 0 dark .. 255 light, per channel.
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned a = (dark >> shift) & 0xFF, b = (light >> shift) & 0xFF;
    out |= ((a * (255 - level) + b * level + 127) / 255) << shift;
  }
  return out;
}

zt::gdi::Font FontOf(const std::string& face, int pixels) {
  zt::gdi::Font f;
  f.face = face;
  f.pixelHeight = std::max(pixels, 1);
  return f;
}

// The text's font as high as fits the area, down to 6 pixels.
zt::gdi::Font FittingFont(const std::string& face, const std::string& text, int width, int height) {
  int pixels = std::max(height * 8 / 10, 6);
  // Integer division makes each step smaller, so the loop ends: 73 goes to 65, then 58, and 7 goes
  // to 6. Text still too wide at 6 pixels is drawn at 6.
  while (pixels > 6 && zt::gdi::MeasureText(text, FontOf(face, pixels), 96).width > width)
    pixels = pixels * 9 / 10;
  return FontOf(face, pixels);
}

}  // namespace

void WordMagnifier::SetHistoryLength(int length) {
  length_ = std::max(length, 1);
  while (static_cast<int>(words_.size()) > length_) words_.pop_front();
}

void WordMagnifier::SetSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
}

void WordMagnifier::SetColours(uint32_t text, uint32_t background) {
  text_ = text;
  background_ = background;
}

void WordMagnifier::Keep(Word word) {
  words_.push_back(std::move(word));
  while (static_cast<int>(words_.size()) > length_) words_.pop_front();
}

void WordMagnifier::AddText(const std::string& text) {
  if (text.empty()) {
    words_.clear();
    return;
  }
  Keep(Word{text});
}

void WordMagnifier::AddImageWord(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  Word w;
  w.top = top;
  w.left = left;
  w.bottom = bottom;
  w.right = right;
  // IsText judges by the rectangle alone, so such a word would pass as a text word with no text
  // and push a real one out of the history.
  if (w.IsText()) return;  // a word without area shows nothing
  Keep(std::move(w));
}

zt::gdi::Bitmap WordMagnifier::TextPicture() const {
  if (width_ <= 0 || height_ <= 0) return {};
  zt::gdi::Bitmap out(width_, height_);
  out.Fill(background_);
  std::string text;
  for (const Word& w : words_) {
    if (!w.IsText()) continue;
    if (!text.empty()) text += ' ';
    text += w.text;
  }
  if (text.empty()) return out;
  const int innerW = std::max(width_ - 2 * kMargin, 1), innerH = std::max(height_ - 2 * kMargin, 1);
  zt::gdi::MemoryDC dc(out);
  dc.DrawText({kMargin, kMargin, kMargin + innerW, kMargin + innerH}, text,
              FittingFont(font_, text, innerW, innerH), text_,
              zt::gdi::kTextCenter | zt::gdi::kTextVCenter | zt::gdi::kTextSingleLine);
  return out;
}

zt::gdi::Bitmap WordMagnifier::ImagePicture(const zt::gdi::Bitmap& page) const {
  if (width_ <= 0 || height_ <= 0) return {};
  zt::gdi::Bitmap out(width_, height_);
  out.Fill(background_);
  const int innerW = std::max(width_ - 2 * kMargin, 1), innerH = std::max(height_ - 2 * kMargin, 1);
  // Each word's piece in the user's colours: dark pixels take the text
  // colour, light ones the background.  Text words become pieces too.
  std::vector<zt::gdi::Bitmap> pieces;
  for (const Word& w : words_) {
    zt::gdi::Bitmap piece;
    if (w.IsText()) {
      const zt::gdi::Font f = FontOf(font_, innerH * 8 / 10);
      const zt::gdi::Size s = zt::gdi::MeasureText(w.text, f, 96);
      piece = zt::gdi::Bitmap(std::max(s.width, 1), innerH);
      piece.Fill(background_);
      zt::gdi::MemoryDC dc(piece);
      dc.DrawText(piece.Bounds(), w.text, f, text_,
                  zt::gdi::kTextCenter | zt::gdi::kTextVCenter | zt::gdi::kTextSingleLine);
    } else {
      // The rectangle goes to Copy as left, top, right, bottom, while AddImageWord takes top
      // before left.
      piece = page.Copy({w.left, w.top, w.right, w.bottom});
      for (int y = 0; y < piece.Height(); ++y) {
        for (int x = 0; x < piece.Width(); ++x) {
          const uint32_t c = piece.Pixel(x, y);
          const unsigned level = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
          piece.SetPixel(x, y, Blend(text_, background_, level));
        }
      }
    }
    // An empty piece would still add a gap to the row, and a row of nothing else would make
    // tallest 0, which is a divisor below.
    if (!piece.IsEmpty()) pieces.push_back(std::move(piece));
  }
  if (pieces.empty()) return out;
  // One scale for all: the tallest piece fills the height unless the row
  // would be wider than the area.
  int tallest = 0;
  double widths = 0;
  for (const zt::gdi::Bitmap& p : pieces) {
    tallest = std::max(tallest, p.Height());
    widths += p.Width();
  }
  const int gaps = kGap * (static_cast<int>(pieces.size()) - 1);
  double scale = double(innerH) / tallest;
  // Gaps are not enlarged, so they come off the width before the division. In a 400 by 100 area,
  // pieces 60 and 40 wide and 20 high start at 92 / 20 = 4.6; 460 is more than 392 - 12, so the
  // scale becomes 380 / 100 = 3.8 and the row runs from 4 to 396.
  if (widths * scale > innerW - gaps) scale = std::max(innerW - gaps, 1) / widths;
  const int rowWidth = static_cast<int>(widths * scale) + gaps;
  int x = kMargin + std::max((innerW - rowWidth) / 2, 0);
  zt::gdi::MemoryDC dc(out);
  for (const zt::gdi::Bitmap& p : pieces) {
    const int w = std::max(static_cast<int>(p.Width() * scale), 1);
    const int h = std::max(static_cast<int>(p.Height() * scale), 1);
    const int y = kMargin + (innerH - h) / 2;
    dc.StretchBlit({x, y, x + w, y + h}, p, p.Bounds());
    x += w + kGap;
  }
  return out;
}

}  // namespace pageview
