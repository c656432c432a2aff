// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_PARSEDTEXTPARSER_H
#define CONTROLS_PAGEIMAGE_PARSEDTEXTPARSER_H

// Reads a ParsedText stream (what a master control hands its slaves) back
// into a segmenter of its own, so the slave has exactly the master's words,
// boxes, numbering and structure.  A damaged stream gives the words that
// could be read; nothing is read past its end.

#include "controls/pageimage/segmentedresults.h"

#include <string_view>

namespace Docuvant {

class CParsedTextParser : public CSegmentedResults {
 public:
  explicit CParsedTextParser(std::string_view parsedText);
  ~CParsedTextParser() override;
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_PARSEDTEXTPARSER_H
