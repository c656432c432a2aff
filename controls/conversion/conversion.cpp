// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/conversion.h"

#include <algorithm>

#include "platform/core/text.h"

namespace transmuto {

// Builds format identifiers, keeps format lists in order and walks them. InsertSorted fills a
// list; CFormatCollection and the enumerators it makes only point to that list, and each
// enumerator keeps its own position. A null list behaves as an empty one. The converter number is
// cut to 14 bits here so that it cannot spill into the two flag bits of Identifier.
CConversion::CConversion(std::string description, std::string extension, uint16_t index,
                         uint16_t number, bool input, bool bothWays)
    : description_(std::move(description)),
      extension_(std::move(extension)),
      index_(index),
      number_(static_cast<uint16_t>(number & 0x3FFF)),
      input_(input),
      bothWays_(bothWays) {}

int32_t CConversion::Identifier() const {
  uint32_t id = index_ | (uint32_t{number_} << 16);
  // Number 0x13 with index 0 gives 0x80130000 for input and 0x00130000 for output; the both-ways
  // bit is set only on input formats.
  if (input_) id |= bothWays_ ? kInputBit | kBothWaysBit : kInputBit;
  return static_cast<int32_t>(id);
}

void InsertSorted(std::vector<ConversionPtr>& list, ConversionPtr item) {
  // Stopping at the first strictly greater description puts an equal one after those already
  // there.
  const auto at = std::find_if(list.begin(), list.end(), [&](const ConversionPtr& e) {
    return zt::text::Fold(e->Description()) > zt::text::Fold(item->Description());
  });
  list.insert(at, std::move(item));
}

ConversionPtr CFormatCollection::Item(int32_t index) const {
  if (!list_ || index < 1 || index > Count()) return nullptr;
  return (*list_)[static_cast<std::size_t>(index - 1)];
}

int32_t CFormatCollection::Count() const {
  return list_ ? static_cast<int32_t>(list_->size()) : 0;
}

std::unique_ptr<CConversionEnumerator> CFormatCollection::NewEnum() const {
  return std::make_unique<CConversionEnumerator>(list_);
}

bool CConversionEnumerator::Next(std::size_t count, std::vector<ConversionPtr>& out) {
  out.clear();
  const std::size_t size = list_ ? list_->size() : 0;
  while (out.size() < count && at_ < size) out.push_back((*list_)[at_++]);
  // Items that were left are still in out when this is false; a count of 0 gives true.
  return out.size() == count;
}

bool CConversionEnumerator::Skip(std::size_t count) {
  const std::size_t size = list_ ? list_->size() : 0;
  at_ += count;
  // With 5 items and position 3, skipping 2 ends at 5 and is true; skipping 4 also stops at 5 but
  // is false.
  if (at_ > size) {
    at_ = size;
    return false;
  }
  return true;
}

std::unique_ptr<CConversionEnumerator> CConversionEnumerator::Clone() const {
  auto copy = std::make_unique<CConversionEnumerator>(list_);
  copy->at_ = at_;
  return copy;
}

}  // namespace transmuto
