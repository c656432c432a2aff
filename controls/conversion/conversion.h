// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_CONVERSION_H
#define CONTROLS_CONVERSION_CONVERSION_H

// A text format the conversion control can read or write, and the
// collections of them it lists.
//
// A format is named by a 32-bit identifier: bit 31 set for an input
// (import) format, bit 30 for a format of a both-ways converter (one that
// converts a foreign file straight into the target), bits 16-29 the
// converter's number, bits 0-15 the format's index within it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace transmuto {

inline constexpr uint32_t kInputBit = 0x80000000u;
inline constexpr uint32_t kBothWaysBit = 0x40000000u;

inline constexpr int32_t kRtfInputIdentifier = static_cast<int32_t>(0x80130000u);
inline constexpr int32_t kRtfOutputIdentifier = 0x00130000;
inline constexpr int32_t kMsWordOutputIdentifier = 0x3FFF0000;
inline constexpr int32_t kMsWord2007OutputIdentifier = 0x3FFE0000;

// Converter number (bits 16-29) and index (bits 0-15) of an identifier.
inline uint16_t ConverterNumber(int32_t id) {
  return static_cast<uint16_t>((static_cast<uint32_t>(id) >> 16) & 0x3FFF);
}
inline uint16_t FormatIndex(int32_t id) { return static_cast<uint16_t>(id & 0xFFFF); }

class CConversion {
 public:
  CConversion(std::string description, std::string extension, uint16_t index, uint16_t number,
              bool input, bool bothWays);

  const std::string& Description() const { return description_; }
  const std::string& Extension() const { return extension_; }
  int32_t Identifier() const;
  bool IsInput() const { return input_; }
  bool IsBothWays() const { return bothWays_; }
  uint16_t Number() const { return number_; }
  uint16_t Index() const { return index_; }

 private:
  std::string description_;
  std::string extension_;
  uint16_t index_;
  uint16_t number_;
  bool input_;
  bool bothWays_;
};

using ConversionPtr = std::shared_ptr<CConversion>;

// A list kept sorted by description without regard to case; equal
// descriptions keep the order they came in.
void InsertSorted(std::vector<ConversionPtr>& list, ConversionPtr item);

class CConversionEnumerator;

// A view of one of the control's lists (not a copy), valid while the
// control lives.  Item is 1-based; outside 1..Count it gives null.
class CFormatCollection {
 public:
  explicit CFormatCollection(const std::vector<ConversionPtr>* list) : list_(list) {}
  ConversionPtr Item(int32_t index) const;
  int32_t Count() const;
  // A new enumerator at the first item.
  std::unique_ptr<CConversionEnumerator> NewEnum() const;

 private:
  const std::vector<ConversionPtr>* list_;
};

class CConversionEnumerator {
 public:
  explicit CConversionEnumerator(const std::vector<ConversionPtr>* list) : list_(list) {}
  // Hands out up to count items; false (S_FALSE) when fewer remained.
  bool Next(std::size_t count, std::vector<ConversionPtr>& out);
  // Moves on count items; false when that passes the end.
  bool Skip(std::size_t count);
  void Reset() { at_ = 0; }
  std::unique_ptr<CConversionEnumerator> Clone() const;

 private:
  const std::vector<ConversionPtr>* list_;
  std::size_t at_ = 0;
};

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_CONVERSION_H
