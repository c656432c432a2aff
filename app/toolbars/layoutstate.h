// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_LAYOUTSTATE_H
#define APP_TOOLBARS_LAYOUTSTATE_H

// The run-time layout of the four toolbars: every item's place on every
// bar (-1 off the bar), the separator flags of the button bars, the bars'
// names and their changed marks; with the rules that check it, the
// defaults, and the separator list's text form.  Plain data and plain
// functions: storing it is layoutstore.h.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/toolbars/catalogue.h"

namespace Toolbars {

struct ToolbarLayoutState {
  // Index 1..47 (button bars) or 1..14 (combo bars); index 0 unused.
  std::array<std::array<int16_t, kButtonCount + 1>, kBarCount> positions{};
  // Separator after position 1..47, button bars only.
  std::array<std::array<bool, kButtonCount + 1>, 2> separators{};
  std::array<std::string, kBarCount> names{"Main Toolbar", "Study Skills", "Reading", "Writing"};
  std::array<bool, kBarCount> dirty{};

  int16_t GetButtonPosition(int bar, int id) const;
  // Stores the position and marks the bar changed.
  void SetButtonPosition(int bar, int id, int16_t position);
  // The lowest id at that place, -1 when none.
  int16_t ButtonAtPosition(int bar, int position) const;
  bool GetSeparator(int bar, int position) const;
  // Leaves the changed mark alone.
  void SetSeparator(int bar, int position, bool on);
  void SetTBDirty(int bar);
  // Every item of the bar at its default place, no separators; marked.
  void ResetToolbarToDefaults(int bar);
  // No place above the bar's item count and no place above 0 held twice.
  bool ValidateCustomization(int bar) const;
  // Some item has a place above 0.
  bool HasItems(int bar) const;
};

// Clears the flags, then sets those the text names: pieces between "|"
// signs that are whole numbers 1..47; everything else is ignored.
void ParseSeparatorPositions(std::string_view text, std::array<bool, kButtonCount + 1>& flags);
// The flags' positions in ascending order joined by "|" ("4|10"), or
// each followed by "|" ("4|10|") as set files have them.
std::string FormatSeparatorPositions(const std::array<bool, kButtonCount + 1>& flags, bool trailing);

}  // namespace Toolbars

#endif  // APP_TOOLBARS_LAYOUTSTATE_H
