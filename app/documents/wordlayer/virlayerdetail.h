// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_WORDLAYER_VIRLAYERDETAIL_H
#define APP_DOCUMENTS_WORDLAYER_VIRLAYERDETAIL_H

// The layer's prefix table, for note placement.

#include <cstdint>

namespace OCR::detail {

// OCR words in the layer now.
int32_t OcrWordCount();
// Index of the n-th OCR word; 0 when there are fewer.
int32_t IndexOfOcrWord(int32_t n);

}  // namespace OCR::detail

#endif  // APP_DOCUMENTS_WORDLAYER_VIRLAYERDETAIL_H
