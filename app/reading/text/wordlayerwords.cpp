// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/text/wordlayerwords.h"

#include <utility>

#include "app/documents/wordlayer/virlayer.h"

namespace Reading {

// Presents one page of the virtual word layer through the interface the finders read. Word counts
// and word lookups go back to the layer with the stored document number and page, so nothing
// fetched is kept here.
VirLayerWords::VirLayerWords(OCR::WordLayer& layer, int16_t doc,
                             std::shared_ptr<zt::ocr::OcrPage> ocrPage, int32_t numOcrPage)
    : layer_(layer), doc_(doc), ocrPage_(std::move(ocrPage)), numOcrPage_(numOcrPage) {}

int32_t VirLayerWords::NumOcrPage() { return numOcrPage_; }

int32_t VirLayerWords::NumWords() { return layer_.VirGetNumWords(doc_, ocrPage_); }

LayerWord VirLayerWords::Word(int32_t n) {
  const VirWord w = layer_.VirGetWordN(doc_, ocrPage_, n);
  LayerWord out;
  out.Text = w.Text;
  out.Left = w.Left;
  out.Top = w.Top;
  out.Right = w.Right;
  out.Bottom = w.Bottom;
  out.Line = layer_.VirGetLineNumberOfWord(w);
  out.Region = layer_.VirGetRegionNumberOfWord(w);
  return out;
}

LayerLine VirLayerWords::Line(int32_t n) {
  // Passes neither document nor page, unlike the word calls, so the layer must already be over the
  // right page.
  const VirLine l = layer_.VirGetLineN(n);
  return LayerLine{l.Left, l.Top, l.Right, l.Bottom, l.FirstWord};
}

}  // namespace Reading
