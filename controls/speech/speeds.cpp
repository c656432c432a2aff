// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/speeds.h"

#include <unordered_map>

#include "platform/core/text.h"

namespace vocalon {

// Presents a shared, ascending speed table as steps numbered from 1, and separately folds accented
// letters to plain ones. Current() calls the callback each time and lets FindNearest() turn the
// speed into a step, so no current step is stored. A null table is replaced by an empty one, which
// spares the other members a check.
CSpeeds::CSpeeds(std::shared_ptr<const SpeedTable> table, std::function<uint32_t()> currentSpeed)
    : table_(table ? std::move(table) : std::make_shared<const SpeedTable>()),
      currentSpeed_(std::move(currentSpeed)) {}

int32_t CSpeeds::Count() const { return static_cast<int32_t>(table_->size()); }

int32_t CSpeeds::Current() const { return FindNearest(currentSpeed_ ? currentSpeed_() : 0); }

int32_t CSpeeds::Item(int32_t index) const {
  if (index < 1 || index > Count()) return -1;
  return static_cast<int32_t>((*table_)[static_cast<std::size_t>(index - 1)].listed);
}

int32_t CSpeeds::FindNearest(uint32_t speed) const {
  const SpeedTable& t = *table_;
  std::size_t i = 0;
  while (i < t.size() && t[i].listed < speed) ++i;
  // A speed above the whole list takes the last step; with an empty table this returns 0.
  if (i == t.size()) return Count();
  if (t[i].listed == speed) return static_cast<int32_t>(i + 1);
  // The speed lies strictly between two entries here, so neither unsigned difference wraps. With
  // 80 and 85 listed, 82 takes the lower step and 83 the upper.
  if (i > 0 && speed - t[i - 1].listed < t[i].listed - speed) return static_cast<int32_t>(i);
  return static_cast<int32_t>(i + 1);
}

namespace {

// Code page positions of the folded letters, in the order of kPlain.
std::unordered_map<char32_t, char32_t> BuildFolding() {
  static const char kPlain[] =
      "fSOZsozYAAAAAAACEEEEIIIITNOOOOOOUUUUYTsaaaaaaaceeeeiiiitnoooooouuuuyty";
  // Codes and kPlain are paired by position, so adding or dropping one here shifts every later
  // pair unless kPlain changes too.
  std::vector<unsigned> codes = {0x83, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F};
  for (unsigned b = 0xC0; b <= 0xFF; ++b)
    if (b != 0xD7 && b != 0xF7) codes.push_back(b);
  std::unordered_map<char32_t, char32_t> map;
  for (std::size_t k = 0; k < codes.size() && kPlain[k] != 0; ++k)
    map[zt::text::Cp1252Char(static_cast<unsigned char>(codes[k]))] =
        static_cast<char32_t>(kPlain[k]);
  return map;
}

}  // namespace

std::string FoldAccentedLetters(std::string_view text) {
  // Built once, on the first call; C++ makes the initialization of a local static thread-safe.
  static const std::unordered_map<char32_t, char32_t> folding = BuildFolding();
  std::u32string chars = zt::text::Decode(text);
  for (char32_t& c : chars) {
    const auto it = folding.find(c);
    if (it != folding.end()) c = it->second;
  }
  return zt::text::Encode(chars);
}

}  // namespace vocalon
