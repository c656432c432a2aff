// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_EXTRACTION_OUTLINE_H
#define APP_EXTRACTION_OUTLINE_H

// What each highlighter colour gives a highlight extraction: whether it is
// taken, its indent (also its outline level: deeper restarts the numbers
// of the colours below it) and the text put before each of its paragraphs,
// whose %-codes number the paragraphs 1, 2, 3; i, ii, iii; a, b, c or give
// the page number.  UI thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace app {
struct UserSettings;
}

namespace Extraction {

inline constexpr int kSlotCount = 8;

// The eight colours in their fixed order: yellow, green, cyan, magenta,
// orange, gray, red circle, blue circle.
struct ColourSlot {
  int16_t colourNumber;
  const char* stem;         // "YellowHighlight": + "Enable", "Indent", "Insert"
  const char* nameKey;      // the user's name of the highlighter
  const char* nameDefault;
};
extern const std::array<ColourSlot, kSlotCount> kColourSlots;

// The per-colour options as the settings keep them.
struct ExtractOptions {
  std::array<int16_t, kSlotCount> enable{1, 1, 1, 1, 1, 1, 1, 1};  // 1 = taken
  std::array<double, kSlotCount> indent{};                          // inches
  std::array<std::string, kSlotCount> insert{};
  int16_t lineBreaks = 0;  // 1: an empty line between highlights
};
ExtractOptions OptionsFromSettings(const app::UserSettings& s);
void OptionsToSettings(const ExtractOptions& o, app::UserSettings& s);

// An outline number: "i"/"I" roman (up to 3998), "a"/"A" letters (up to
// 675, "ZZ" never: 676 and on are decimal), anything else decimal with a
// leading blank (a minus sign for negative numbers).
std::string formatAutoNumber(int32_t n, std::string_view style);

// The numbering of one extraction.
class OutlineNumbering {
 public:
  // rgbOf: a colour number as 0x00BBGGRR.
  OutlineNumbering(ExtractOptions options, std::function<uint32_t(int16_t)> rgbOf);
  // Counters to 0 and the indents taken afresh.
  void Reset();
  // The slot (1..8) of a colour, 0 for a colour of none.
  int SlotOf(uint32_t rgb) const;
  bool ColorEnabled(uint32_t rgb) const;
  // The indent in twips, halves to even; 0 for a colour of no slot.
  int32_t IndentTwips(uint32_t rgb) const;
  // Advances the colour's number (restarting deeper colours) and gives
  // its insert text with the codes filled in.
  std::string InsertionByColor(uint32_t rgb, int32_t pageNumber);
  const ExtractOptions& Options() const { return options_; }

 private:
  ExtractOptions options_;
  std::array<uint32_t, kSlotCount> rgb_{};
  std::array<int32_t, kSlotCount + 1> counter_{};
  std::array<double, kSlotCount + 1> indent_{};
};

}  // namespace Extraction

#endif  // APP_EXTRACTION_OUTLINE_H
