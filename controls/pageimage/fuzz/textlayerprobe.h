// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_FUZZ_TEXTLAYERPROBE_H
#define CONTROLS_PAGEIMAGE_FUZZ_TEXTLAYERPROBE_H

// One run of the text-layer readers over arbitrary bytes: the RTF parser,
// every query of the layer it built, and the parsed-text reader over both
// the layer's own stream and the raw bytes.  Shared by the fuzzer and the
// robustness test; a fault shows as a crash or a sanitizer report.

#include "controls/pageimage/parsedtextparser.h"
#include "controls/pageimage/richtextparser.h"

#include <string_view>

namespace Docuvant {

inline void WalkLayer(const CParsedTextResults& r) {
  for (int32_t w = r.GetFirstWord(); w <= r.GetLastWord(); ++w) {
    (void)r.GetWordText(w);
    (void)r.GetWordRects(w);
    int32_t first = 0, last = 0;
    r.GetSentenceRange(r.GetWordSentence(w), first, last);
  }
  (void)r.GetPlainText();
  (void)r.GetReadingText();
}

inline void ProbeTextLayer(std::string_view bytes) {
  CRichTextParser rtf;
  rtf.Parse(bytes);
  WalkLayer(rtf);
  CParsedTextParser again(rtf.GetParsedText());
  WalkLayer(again);
  CParsedTextParser raw(bytes);
  WalkLayer(raw);
}

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_FUZZ_TEXTLAYERPROBE_H
