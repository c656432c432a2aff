// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/ocr/ocrtypes.h"

namespace zt::ocr {

// Keeps the zone rectangles in a vector behind 1-based positions, each checked before it is
// lowered by one. Shared pointers let a zone outlive its removal for whoever holds it.
const std::shared_ptr<Zone>& ZoneTemplate::Item(int32_t index) const {
  if (index < 1 || index > Count()) Raise(errnum::kSubscriptOutOfRange, "Subscript out of range");
  return zones_[static_cast<std::size_t>(index - 1)];
}

void ZoneTemplate::Add(int32_t k, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Add(k, zonekind::kText, OcrRect{left, top, right, bottom});
}

void ZoneTemplate::Add(int32_t k, int32_t kind, const OcrRect& rect) {
  // Count + 1 is allowed and appends: with two zones, k may be 1 to 3.
  if (k < 1 || k > Count() + 1) Raise(errnum::kSubscriptOutOfRange, "Subscript out of range");
  zones_.insert(zones_.begin() + (k - 1), std::make_shared<Zone>(kind, rect));
}

void ZoneTemplate::Remove(int32_t index) {
  if (index < 1 || index > Count()) Raise(errnum::kSubscriptOutOfRange, "Subscript out of range");
  zones_.erase(zones_.begin() + (index - 1));
}

}  // namespace zt::ocr
