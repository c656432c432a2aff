// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/inksnap.h"

#include <gtest/gtest.h>

namespace zt::ocr::detail {
namespace {

void Blot(Pix* pix, int left, int top, int right, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) pixSetPixel(pix, x, y, 1);
  }
}

TEST(InkSnap, AnUnclaimedLetterJoinsTheWordOnItsLeft) {
  PixPtr pix(pixCreate(400, 200, 1));
  Blot(pix.get(), 10, 50, 30, 80);    // word 1, inside its box
  Blot(pix.get(), 35, 55, 45, 80);    // its last letter, outside the box
  Blot(pix.get(), 80, 50, 120, 80);   // word 2
  Blot(pix.get(), 300, 50, 310, 80);  // far past the line's end: no one's
  Blot(pix.get(), 60, 0, 62, 199);    // a rule down the page
  std::vector<EngineBlock> blocks(1);
  EngineLine line;
  line.rect = OcrRect{10, 50, 120, 80};
  line.words = {EngineWord{"ab", {10, 50, 31, 80}}, EngineWord{"cd", {80, 50, 120, 80}}};
  blocks[0].rect = line.rect;
  blocks[0].lines = {line};
  SnapWordsToInk(pix.get(), std::nullopt, blocks);
  const auto& words = blocks[0].lines[0].words;
  EXPECT_EQ(words[0].rect, (OcrRect{10, 50, 45, 80}));
  EXPECT_EQ(words[1].rect, (OcrRect{80, 50, 120, 80}));
  EXPECT_EQ(blocks[0].lines[0].rect, (OcrRect{10, 50, 120, 80}));

  // Inside a rectangle only that rectangle's ink counts.
  std::vector<EngineBlock> zoned = {blocks[0]};
  zoned[0].lines[0].words[0].rect = OcrRect{10, 50, 31, 80};
  SnapWordsToInk(pix.get(), OcrRect{0, 40, 40, 90}, zoned);
  EXPECT_EQ(zoned[0].lines[0].words[0].rect, (OcrRect{10, 50, 40, 80}));
}

}  // namespace
}  // namespace zt::ocr::detail
