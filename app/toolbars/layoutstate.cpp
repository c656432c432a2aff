// Zandrel Tessaly - GPL-3.0-or-later
#include "app/toolbars/layoutstate.h"
#include "platform/core/text.h"

#include <cctype>

namespace Toolbars {
namespace {

// Reads and edits the layout arrays behind common range checks, so a bar, id or place outside the
// tables reads as -1 or false and writes nothing. Setting a place does not compare it with the
// bar's other items; ValidateCustomization finds such clashes afterwards. The separator list is
// turned into flags and back by two free functions that need no layout object.
bool IsBar(int bar) { return bar >= 0 && bar < kBarCount; }
bool IsButtonBar(int bar) { return bar == kButtonBarOne || bar == kButtonBarTwo; }
bool InTable(int bar, int id) { return IsBar(bar) && id >= 1 && id <= ItemCount(bar); }

}  // namespace

int16_t ToolbarLayoutState::GetButtonPosition(int bar, int id) const {
  if (!InTable(bar, id)) return -1;
  return positions[bar][id];
}

void ToolbarLayoutState::SetButtonPosition(int bar, int id, int16_t position) {
  if (!InTable(bar, id)) return;
  // Zero and negative places are all stored as -1, the mark for an item off the bar. There is no
  // upper check here.
  positions[bar][id] = position > 0 ? position : int16_t{-1};
  dirty[bar] = true;
}

int16_t ToolbarLayoutState::ButtonAtPosition(int bar, int position) const {
  if (!IsBar(bar) || position <= 0) return -1;
  for (int id = 1; id <= ItemCount(bar); ++id) {
    if (positions[bar][id] == position) return static_cast<int16_t>(id);
  }
  return -1;
}

bool ToolbarLayoutState::GetSeparator(int bar, int position) const {
  if (!IsButtonBar(bar) || position < 1 || position > kButtonCount) return false;
  return separators[bar][position];
}

void ToolbarLayoutState::SetSeparator(int bar, int position, bool on) {
  if (!IsButtonBar(bar) || position < 1 || position > kButtonCount) return;
  separators[bar][position] = on;
}

void ToolbarLayoutState::SetTBDirty(int bar) {
  if (IsBar(bar)) dirty[bar] = true;
}

void ToolbarLayoutState::ResetToolbarToDefaults(int bar) {
  if (!IsBar(bar)) return;
  for (int id = 1; id <= ItemCount(bar); ++id) positions[bar][id] = DefaultPosition(bar, id);
  if (IsButtonBar(bar)) separators[bar].fill(false);
  dirty[bar] = true;
}

bool ToolbarLayoutState::ValidateCustomization(int bar) const {
  if (!IsBar(bar)) return false;
  const int count = ItemCount(bar);
  // One slot per place, sized for the longer button bars so that it serves the combo bars too. A
  // place above count returns before it can index this array. Gaps pass: places 1 and 3 are valid,
  // 2 and 2 are not.
  std::array<bool, kButtonCount + 1> taken{};
  for (int id = 1; id <= count; ++id) {
    const int p = positions[bar][id];
    if (p > count) return false;
    if (p > 0) {
      if (taken[p]) return false;
      taken[p] = true;
    }
  }
  return true;
}

bool ToolbarLayoutState::HasItems(int bar) const {
  if (!IsBar(bar)) return false;
  for (int id = 1; id <= ItemCount(bar); ++id) {
    if (positions[bar][id] > 0) return true;
  }
  return false;
}

// Splits at each "|" and trims spaces, so " 4 |10|x|48" sets 4 and 10: x is no number and 48 is
// above 47. The empty piece after a closing "|" is ignored, so both forms that
// FormatSeparatorPositions writes read back alike.
void ParseSeparatorPositions(std::string_view text, std::array<bool, kButtonCount + 1>& flags) {
  flags.fill(false);
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('|', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view piece = zt::text::TrimAny(text.substr(start, end - start), " ");
    bool digits = !piece.empty() && piece.size() <= 3;
    int value = 0;
    for (char c : piece) {
      // The cast is needed because isdigit is undefined for negative char values other than EOF.
      if (!std::isdigit(static_cast<unsigned char>(c))) {
        digits = false;
        break;
      }
      value = value * 10 + (c - '0');
    }
    if (digits && value >= 1 && value <= kButtonCount) flags[value] = true;
    start = end + 1;
  }
}

std::string FormatSeparatorPositions(const std::array<bool, kButtonCount + 1>& flags, bool trailing) {
  std::string text;
  for (int p = 1; p <= kButtonCount; ++p) {
    if (!flags[p]) continue;
    // In the joined form the sign goes before every number but the first, which is known by the
    // text still being empty.
    if (!trailing && !text.empty()) text += '|';
    text += std::to_string(p);
    if (trailing) text += '|';
  }
  return text;
}

}  // namespace Toolbars
