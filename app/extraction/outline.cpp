// Zandrel Tessaly - GPL-3.0-or-later
#include "app/extraction/outline.h"

#include <cmath>
#include <utility>

#include "app/core/usersettings.h"
#include "platform/core/text.h"

namespace Extraction {

// Turns the per-colour highlight settings into the text and indent put before extracted
// paragraphs. The order of this table is the index into the enable, indent and insert arrays, here
// and in the user settings, so rows cannot be moved alone. OutlineNumbering looks a colour up by
// its RGB value and uses index + 1 as its slot, leaving 0 for a colour not in the table. It keeps
// a running counter per slot, so paragraphs must be passed to it in reading order, with Reset
// before a new run.
const std::array<ColourSlot, kSlotCount> kColourSlots = {{
    {14, "YellowHighlight", "YellowHighlightName", "Yellow highlight"},
    {10, "GreenHighlight", "GreenHighlightName", "Green highlight"},
    {11, "CyanHighlight", "CyanHighlightName", "Cyan highlight"},
    {13, "MagentaHighlight", "MagentaHighlightName", "Magenta highlight"},
    {17, "PeachHighlight", "OrangeHighlightName", "Orange highlight"},
    {19, "GrayHighlight", "GrayHighlightName", "Gray highlight"},
    {12, "RedCircle", "RedCircleName", "Red circle"},
    {9, "BlueCircle", "BlueCircleName", "Blue circle"},
}};

ExtractOptions OptionsFromSettings(const app::UserSettings& s) {
  ExtractOptions o;
  for (int i = 0; i < kSlotCount; ++i) {
    o.enable[i] = s.HighlightEnable[i];
    o.indent[i] = s.HighlightIndent[i];
    o.insert[i] = s.HighlightInsert[i];
  }
  // Any nonzero setting becomes 1, so -1 is saved back as 1.
  o.lineBreaks = s.HighlightLineBreaksEnable != 0 ? 1 : 0;
  return o;
}

void OptionsToSettings(const ExtractOptions& o, app::UserSettings& s) {
  for (int i = 0; i < kSlotCount; ++i) {
    s.HighlightEnable[i] = o.enable[i];
    s.HighlightIndent[i] = o.indent[i];
    s.HighlightInsert[i] = o.insert[i];
  }
  s.HighlightLineBreaksEnable = o.lineBreaks;
}

namespace {

// 7 gives " 7" and -7 gives "-7". The negation is done in 64 bits because the lowest int32_t has
// no positive counterpart.
std::string Decimal(int32_t n) { return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -static_cast<int64_t>(n) : n); }

// Each row takes its full value as often as it fits, then its subtractive pair at most once. 1994
// gives M (994 left), CM (94), XC (4), IV: "MCMXCIV". Zero or less gives an empty string.
std::string Roman(int32_t n) {
  struct Row {
    int32_t value;
    const char* letters;
    int32_t subValue;
    const char* subLetters;
  };
  static constexpr Row kRows[] = {{1000, "M", 900, "CM"}, {500, "D", 400, "CD"}, {100, "C", 90, "XC"},
                                  {50, "L", 40, "XL"},    {10, "X", 9, "IX"},    {5, "V", 4, "IV"},
                                  {1, "I", 1, "I"}};
  std::string out;
  for (const Row& r : kRows) {
    if (n <= 0) break;
    while (n >= r.value) {
      out += r.letters;
      n -= r.value;
    }
    if (n > 0 && n >= r.subValue) {
      out += r.subLetters;
      n -= r.subValue;
    }
  }
  return out;
}

// Counts in 26s without a zero digit, so a remainder of 0 borrows one from the quotient and ends
// in Z: 52 is q 2, r 0, giving "A" + "Z", while 27 gives "AA". Needs n of at least 1; 0 would
// recurse without end, which the caller's range check prevents.
std::string Letters(int32_t n) {
  if (n >= 1 && n <= 26) return std::string(1, static_cast<char>(64 + n));
  const int32_t q = n / 26, r = n % 26;
  if (r == 0) return Letters(q - 1) + "Z";
  return Letters(q) + Letters(r);
}

}  // namespace

std::string formatAutoNumber(int32_t n, std::string_view style) {
  if (style == "i" || style == "I") {
    if (n >= 3999) return Decimal(n);
    const std::string r = Roman(n);
    return style == "i" ? zt::text::LCase(r) : r;
  }
  if (style == "a" || style == "A") {
    // Letters for 1 to 675 only: anything else prints as a number, never
    // as characters before "A".
    if (n < 1 || n > 675) return Decimal(n);
    const std::string l = Letters(n);
    return style == "a" ? zt::text::LCase(l) : l;
  }
  return Decimal(n);
}

OutlineNumbering::OutlineNumbering(ExtractOptions options, std::function<uint32_t(int16_t)> rgbOf)
    : options_(std::move(options)) {
  // The RGB values are fetched once here; without a function every slot gets 0.
  for (int i = 0; i < kSlotCount; ++i) rgb_[i] = rgbOf ? rgbOf(kColourSlots[i].colourNumber) : 0;
  Reset();
}

void OutlineNumbering::Reset() {
  counter_.fill(0);
  // Slot 0, for colours not in the table, counts as indent 0.
  indent_[0] = 0;
  for (int i = 0; i < kSlotCount; ++i) indent_[i + 1] = options_.indent[i];
}

int OutlineNumbering::SlotOf(uint32_t rgb) const {
  // If two slots share an RGB value, the lower one answers.
  for (int i = 0; i < kSlotCount; ++i)
    if (rgb_[i] == rgb) return i + 1;
  return 0;
}

bool OutlineNumbering::ColorEnabled(uint32_t rgb) const {
  const int k = SlotOf(rgb);
  return k > 0 && options_.enable[k - 1] == 1;
}

int32_t OutlineNumbering::IndentTwips(uint32_t rgb) const {
  const int k = SlotOf(rgb);
  if (k == 0) return 0;
  // 1440 twips make an inch, so 0.25 gives 360.
  return static_cast<int32_t>(std::nearbyint(options_.indent[k - 1] * 1440.0));
}

// Every call advances a counter, even when the insert text is empty or holds no code, so call it
// exactly once per paragraph.
std::string OutlineNumbering::InsertionByColor(uint32_t rgb, int32_t pageNumber) {
  const int k = SlotOf(rgb);
  std::string text = k > 0 ? options_.insert[k - 1] : std::string();
  for (int i = 1; i <= kSlotCount; ++i)
    if (indent_[k] < indent_[i]) counter_[i] = 0;
  const int32_t n = ++counter_[k];
  std::size_t p = text.find('%');
  while (p != std::string::npos) {
    const char next = p + 1 < text.size() ? text[p + 1] : '\0';
    std::string with;
    std::size_t take = 2;
    switch (next) {
      case '1': with = Decimal(n); break;
      case 'i': with = formatAutoNumber(n, "i"); break;
      case 'I': with = formatAutoNumber(n, "I"); break;
      case 'a': with = formatAutoNumber(n, "a"); break;
      case 'A': with = formatAutoNumber(n, "A"); break;
      case 'p':
      case 'P': with = Decimal(pageNumber); break;
      case '%': with = "%"; break;
      // A % before any other character, or at the end, stands for the number itself and only the %
      // is replaced: "%)" becomes " 1)".
      default:
        with = Decimal(n);
        take = 1;
        break;
    }
    text.replace(p, take, with);
    // Resuming past the first replaced character keeps the % left by "%%" from being read as a new
    // code.
    p = text.find('%', p + 1);
  }
  return text;
}

}  // namespace Extraction
