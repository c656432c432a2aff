// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOCABULARY_IMAGEHIGHLIGHTS_H
#define APP_VOCABULARY_IMAGEHIGHLIGHTS_H

// What the new-list wizard reads of an image document's highlights: the
// highlight extraction answers.  UI thread only.

#include <cstdint>
#include <string>

namespace Vocabulary {

class ImageHighlights {
 public:
  virtual ~ImageHighlights() = default;
  // The highlighted words of every page of an image document, as a
  // highlight extraction writes them (one highlight a paragraph).
  virtual std::string ImageHighlightText(int16_t doc) = 0;
};

}  // namespace Vocabulary

#endif  // APP_VOCABULARY_IMAGEHIGHLIGHTS_H
