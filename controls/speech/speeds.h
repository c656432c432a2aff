// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_SPEEDS_H
#define CONTROLS_SPEECH_SPEEDS_H

// A voice's speech rates as a list of steps (CSpeeds), and the folding of
// accented Western letters to plain ones (FoldAccentedLetters).
//
// The speed table belongs to the engine, which fills it once in ascending
// order; CSpeeds shares it and reads the current speed through a callback,
// so it stays valid as long as the engine that made it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vocalon {

struct SpeedValue {
  uint32_t listed = 0;   // the speed offered to the user
  int32_t engine = 0;    // the engine's own value for it
};
using SpeedTable = std::vector<SpeedValue>;

class CSpeeds {
 public:
  CSpeeds(std::shared_ptr<const SpeedTable> table, std::function<uint32_t()> currentSpeed);

  int32_t Count() const;
  // The step of the engine's current speed.
  int32_t Current() const;
  // The listed speed of the 1-based step; -1 outside 1..Count.
  int32_t Item(int32_t index) const;
  // The 1-based step nearest to speed (ties take the upper step); 0 for an
  // empty table.
  int32_t FindNearest(uint32_t speed) const;

  std::vector<SpeedValue>::const_iterator begin() const { return table_->begin(); }
  std::vector<SpeedValue>::const_iterator end() const { return table_->end(); }

 private:
  std::shared_ptr<const SpeedTable> table_;
  std::function<uint32_t()> currentSpeed_;
};

// Replaces the accented and special letters of Windows-1252 (the florin
// sign, S and Z with caron, OE, Y with diaeresis, the Latin-1 letters) by
// plain letters; the multiplication and division signs stay.  Keeps the
// number of characters.
std::string FoldAccentedLetters(std::string_view text);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_SPEEDS_H
