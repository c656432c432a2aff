// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/inksnap.h"

#include <algorithm>

namespace zt::ocr::detail {
namespace {

struct BoxaDeleter {
  void operator()(Boxa* b) const { boxaDestroy(&b); }
};
struct BoxDeleter {
  void operator()(Box* b) const { boxDestroy(&b); }
};

// Both edges belong to a rectangle, so plain minima and maxima enclose the two without any
// correction by one.
OcrRect Union(const OcrRect& a, const OcrRect& b) {
  return OcrRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

// Sharing a single row or column of pixels is enough: a right edge at 10 meets a left edge at 10,
// but not one at 11.
bool Overlaps(const OcrRect& a, const OcrRect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The ink blots of the image (or of the area), in image pixels.
std::vector<OcrRect> Blots(Pix* image, const std::optional<OcrRect>& area) {
  // The clone is a second handle on the same pixels, so bw can be destroyed without freeing the
  // caller's image.
  PixPtr bw(pixGetDepth(image) == 1 ? pixClone(image) : pixConvertTo1(image, 128));
  if (!bw) return {};
  int32_t dx = 0, dy = 0;
  if (area) {
    std::unique_ptr<Box, BoxDeleter> clip(boxCreate(area->left, area->top,
                                                    area->right - area->left + 1,
                                                    area->bottom - area->top + 1));
    bw.reset(clip ? pixClipRectangle(bw.get(), clip.get(), nullptr) : nullptr);
    if (!bw) return {};
    dx = area->left;
    dy = area->top;
  }
  // With 8-connectivity, pixels that touch only at a corner belong to one blot.
  std::unique_ptr<Boxa, BoxaDeleter> boxes(pixConnCompBB(bw.get(), 8));
  std::vector<OcrRect> out;
  if (!boxes) return out;
  const l_int32 n = boxaGetCount(boxes.get());
  out.reserve(static_cast<std::size_t>(n));
  for (l_int32 i = 0; i < n; ++i) {
    l_int32 x = 0, y = 0, w = 0, h = 0;
    if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) == 0) {
      // Blots are found relative to the clipped picture, so dx and dy move them back; x 5 with w 3
      // covers columns 5 to 7.
      out.push_back(OcrRect{x + dx, y + dy, x + dx + w - 1, y + dy + h - 1});
    }
  }
  return out;
}

// Widens words, in left-to-right order, over nearby ink that no word box touches. A widened box
// counts at once for the blots that follow, while line.rect keeps its first extent until the loop
// ends.
void SnapLine(EngineLine& line, const std::vector<OcrRect>& blots) {
  const int32_t height = line.rect.bottom - line.rect.top + 1;
  auto& words = line.words;
  for (const OcrRect& blot : blots) {
    const int32_t middle = (blot.top + blot.bottom) / 2;
    if (middle < line.rect.top || middle > line.rect.bottom) continue;
    if (blot.bottom - blot.top + 1 > 2 * height) continue;  // a rule or a picture
    if (blot.right < line.rect.left - height || blot.left > line.rect.right + height) continue;
    bool claimed = false;
    for (const EngineWord& w : words) claimed = claimed || Overlaps(w.rect, blot);
    if (claimed) continue;
    // The word on its left, when the blot ends before the next word and
    // is no further off than a line's height.
    for (std::size_t i = 0; i < words.size(); ++i) {
      // With a height of 20, a word ending at 100 and the next starting at 130, a blot from 110 to
      // 114 moves the word's right edge to 114. Ink left of the first word fits no word and is
      // dropped.
      const bool after = blot.left > words[i].rect.right;
      const bool beforeNext = i + 1 == words.size() || blot.right < words[i + 1].rect.left;
      if (after && beforeNext && blot.left - words[i].rect.right <= height) {
        words[i].rect = Union(words[i].rect, blot);
        break;
      }
    }
  }
  for (const EngineWord& w : words) line.rect = Union(line.rect, w.rect);
}

}  // namespace

// Changes the blocks in place; boxes only ever grow, and without an image or ink they stay as they
// were.
void SnapWordsToInk(Pix* image, const std::optional<OcrRect>& area,
                    std::vector<EngineBlock>& blocks) {
  if (!image) return;
  const std::vector<OcrRect> blots = Blots(image, area);
  if (blots.empty()) return;
  for (EngineBlock& block : blocks) {
    for (EngineLine& line : block.lines) {
      if (line.words.empty()) continue;
      SnapLine(line, blots);
      block.rect = Union(block.rect, line.rect);
    }
  }
}

}  // namespace zt::ocr::detail
