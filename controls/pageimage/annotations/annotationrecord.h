// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_ANNOTATIONS_ANNOTATIONRECORD_H
#define CONTROLS_PAGEIMAGE_ANNOTATIONS_ANNOTATIONRECORD_H

// The stored record every annotation starts with: a 64-bit count of the
// base block, then the block (version 1; the place in image pixels; back
// and fore colour; AutoSize and TabStop as 0 or 1; Text and Description
// as archive strings; a font flag and, when it is 1, the font's own form).
// The kind's own fields follow the block, outside the count.  Integers
// are little-endian.
//
// Read checks every length against the bytes left: a count beyond the
// stream, a string beyond the block or a font that does not fit is
// refused, and the stream is left where it was.

#include <cstdint>
#include <optional>
#include <string>

#include "controls/pageimage/annotationsite.h"
#include "platform/gdi/geometry.h"

namespace Vistrel {
class CMemoryStream;
}

namespace Docuvant {

struct AnnotationRecord {
  uint32_t version = 1;
  zt::gdi::Rect place;
  uint32_t backColor = 0xFFFFFF;
  uint32_t foreColor = 0;
  bool autoSize = false;
  bool tabStop = false;
  std::string text;
  std::string description;
  FontPtr font;

  void Write(Vistrel::CMemoryStream& stream) const;
  static std::optional<AnnotationRecord> Read(Vistrel::CMemoryStream& stream);
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_ANNOTATIONS_ANNOTATIONRECORD_H
