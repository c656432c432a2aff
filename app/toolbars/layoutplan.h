// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_LAYOUTPLAN_H
#define APP_TOOLBARS_LAYOUTPLAN_H

// Where the parts of the main window's bar area go (twips), worked out
// from the bars' view state alone, so the stacking is tested without a
// window.  Top to bottom: separator 1, button bar one, separator 2, combo
// bar one, separator 3, button bar two, separator 4, combo bar two.  A
// hidden bar collapses to a strip with its toggle while toggles are on.

#include <array>
#include <cstdint>
#include <string>

#include "app/frameface/framestate.h"

namespace Toolbars {

// The six pictures, in this order, and the toggle of each.
enum Picture : int { kTB0Large, kTB0Small, kTB1Large, kTB1Small, kTB2, kTB3, kPictureCount };

struct PlacedPart {
  bool visible = false;
  int32_t top = 0;
  int32_t height = 0;
  int32_t width = 0;  // toggles only
};

struct ToolbarLayoutPlan {
  std::array<PlacedPart, kPictureCount> pictures{};
  std::array<PlacedPart, kPictureCount> toggles{};
  // The picture's toolbar control (button bars) or its controls (combo
  // bars) shown; a combo bar's controls are covered while it is collapsed.
  std::array<bool, kPictureCount> inner{};
  std::array<std::string, kPictureCount> toggleTips{};
  std::array<PlacedPart, 4> separators{};
  int32_t height = 0;
  int16_t alignment = 1;
  // Some bar is shown in full.
  bool anyShown = false;
};

inline constexpr int32_t kToggleWidth = 120;
inline constexpr int32_t kCollapsedHeight = 120;
inline constexpr int32_t kCollapsedToggleWidth = 360;
inline constexpr int32_t kComboBarHeight = 450;

// controlHeights: the toolbar controls tlbTB0Large, tlbTB0Small,
// tlbTB1Large, tlbTB1Small.
ToolbarLayoutPlan PlanToolbarLayout(const mainframe::BarState& bars,
                                    const std::array<std::string, 4>& names,
                                    const std::array<int32_t, 4>& controlHeights,
                                    int32_t separatorHeight);

}  // namespace Toolbars

#endif  // APP_TOOLBARS_LAYOUTPLAN_H
