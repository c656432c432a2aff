// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_RIGHTBUTTONMENU_H
#define APP_DOCWINDOW_RIGHTBUTTONMENU_H

// The right-button pop-up menu of a document page: from the user's menu
// settings and the window's state, which entries of the command bar's
// right-button menu (mnuRightButtonMenu) show and which are enabled, then the menu pops up,
// or its one ordinary entry runs at once.  The zone editor and the
// header/footer editor get their own entries in the same menu.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/core/usersettings.h"
#include "app/frameface/commandids.h"

namespace app {
class Modes;
}
namespace zt::commandbar {
class Tavrix;
}

namespace docwindow {

// What the menu depends on, read at the moment of the release.
struct RightButtonFacts {
  bool inZoneEditor = false, inHFEditor = false;
  int16_t rubberBandMode = 0;  // a rubber band or zone drag in progress
  bool rmbEnabled = true;
  bool documentShown = true;
  bool noteSelected = false;  // a sticky or text note
  bool readingActive = false, readingAllowed = true;
  bool syllablesAvailable = false;
  bool showsColor = false;
  bool scanning = false;
  bool zoneSelected = false, zonesChanged = false, hfSelected = false;
  std::array<bool, app::kRmbItemCount> shown{};
};

// One entry's state; what is not given stays as the command state left it.
struct MenuToolState {
  app::CommandId id;
  bool visible = true;
  std::optional<bool> enabled;
  std::optional<bool> checked;
  bool operator==(const MenuToolState&) const = default;
};

// The command of the menu entry of an item setting index (0..49); none
// outside.
std::optional<app::CommandId> RightButtonItemCommand(int index);

// The entries' states, or nothing when no menu may show at all.
std::optional<std::vector<MenuToolState>> PlanRightButtonMenu(const RightButtonFacts& facts);

// Applies the plan to the bar's tools through the modes and pops the menu
// up, or runs its one visible ordinary entry at once.  An entry the bar
// lacks is reported and passed.
void RightButtonPopup(const RightButtonFacts& facts, app::Modes& modes, zt::commandbar::Tavrix& bar);

}  // namespace docwindow

#endif  // APP_DOCWINDOW_RIGHTBUTTONMENU_H
