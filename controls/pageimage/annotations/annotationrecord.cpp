// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/annotations/annotationrecord.h"

#include "controls/pageimage/annotations/annotationfont.h"
#include "controls/pageimage/pagefile/memorystream.h"

namespace Docuvant {

// Stores and restores the base block shared by the annotation kinds. Write builds the block in a
// stream of its own, because the count that goes before it is known only once the strings and the
// font are written. Read copies the counted bytes into a private stream and parses them in the
// same order, so a field added to one must be added to the other at the same place.
void AnnotationRecord::Write(Vistrel::CMemoryStream& stream) const {
  Vistrel::CMemoryStream block;
  block.WriteU32(version);
  block.WriteI32(place.left);
  block.WriteI32(place.top);
  block.WriteI32(place.right);
  block.WriteI32(place.bottom);
  block.WriteU32(backColor);
  block.WriteU32(foreColor);
  block.WriteU32(autoSize ? 1 : 0);
  block.WriteU32(tabStop ? 1 : 0);
  block.WriteArchiveString(text);
  block.WriteArchiveString(description);
  block.WriteU32(font ? 1 : 0);
  if (font) font->Save(block);
  stream.WriteU64(block.Size());
  stream.Write(block.Bytes().data(), block.Size());
}

std::optional<AnnotationRecord> AnnotationRecord::Read(Vistrel::CMemoryStream& stream) {
  const std::size_t start = stream.Position();
  auto refuse = [&]() -> std::optional<AnnotationRecord> {
    stream.Seek(start);
    return std::nullopt;
  };
  uint64_t count = 0;
  // Checked before the string is sized, so a damaged count cannot ask for a huge allocation.
  if (!stream.ReadU64(count) || count > stream.Remaining()) return refuse();
  std::string bytes(static_cast<std::size_t>(count), '\0');
  stream.Read(bytes.data(), bytes.size());
  Vistrel::CMemoryStream block(std::move(bytes));

  AnnotationRecord r;
  uint32_t autoSize = 0, tabStop = 0, hasFont = 0;
  if (!block.ReadU32(r.version) || !block.ReadI32(r.place.left) || !block.ReadI32(r.place.top) ||
      !block.ReadI32(r.place.right) || !block.ReadI32(r.place.bottom) ||
      !block.ReadU32(r.backColor) || !block.ReadU32(r.foreColor) || !block.ReadU32(autoSize) ||
      !block.ReadU32(tabStop) || !block.ReadArchiveString(r.text) ||
      !block.ReadArchiveString(r.description) || !block.ReadU32(hasFont))
    return refuse();
  // The font flag must be exactly 0 or 1, while AutoSize and TabStop take any nonzero value as
  // true.
  if (hasFont > 1) return refuse();
  if (hasFont == 1) {
    r.font = CAnnotationFont::Load(block);
    if (!r.font) return refuse();
  }
  r.autoSize = autoSize != 0;
  r.tabStop = tabStop != 0;
  return r;
}

}  // namespace Docuvant
