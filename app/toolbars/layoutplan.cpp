// Zandrel Tessaly - GPL-3.0-or-later
#include "app/toolbars/layoutplan.h"

namespace Toolbars {

// Stacks the bar area from top to bottom in one pass: a running top is handed from step to step,
// and each placed part takes it as its own top and moves it on by its height. The steps must run
// in screen order, because a separator depends on what was placed before it and the last top
// becomes the plan's height. Parts that no step places keep their hidden defaults.
ToolbarLayoutPlan PlanToolbarLayout(const mainframe::BarState& bars,
                                    const std::array<std::string, 4>& names,
                                    const std::array<int32_t, 4>& controlHeights,
                                    int32_t separatorHeight) {
  ToolbarLayoutPlan plan;
  plan.alignment = bars.toolbarAlignment == 2 ? 2 : 1;
  const bool toggles = bars.toolbarTogglesVisible;
  int32_t top = 0;
  bool separatorDue = false;
  // The first separator always shows, a later one only if a bar or strip was placed since the last
  // one. With toggles off and only button bar two shown, n = 1 and 2 are skipped, while n = 3
  // still follows that bar.
  auto separator = [&](int n) {
    PlacedPart& s = plan.separators[n];
    s.height = separatorHeight;
    if (n == 0 || separatorDue) {
      s.visible = true;
      s.top = top;
      top += separatorHeight;
      separatorDue = false;
    }
  };
  auto buttonBar = [&](bool shown, int16_t size, Picture large, Picture small) {
    const bool useSmall = size == 1;
    const Picture chosen = useSmall ? small : large;
    PlacedPart& picture = plan.pictures[chosen];
    PlacedPart& toggle = plan.toggles[chosen];
    if (shown) {
      plan.anyShown = true;
      separatorDue = true;
      picture = {true, top, controlHeights[chosen], 0};
      // Takes its height from the picture, which therefore has to be filled first.
      toggle = {toggles, 0, picture.height, kToggleWidth};
      plan.inner[chosen] = true;
      top += picture.height;
    } else if (toggles) {
      separatorDue = true;
      picture = {true, top, kCollapsedHeight, 0};
      toggle = {true, 0, kCollapsedHeight, kCollapsedToggleWidth};
      top += kCollapsedHeight;
    }
  };
  auto comboBar = [&](bool shown, Picture p) {
    PlacedPart& picture = plan.pictures[p];
    PlacedPart& toggle = plan.toggles[p];
    if (shown) {
      plan.anyShown = true;
      separatorDue = true;
      picture = {true, top, kComboBarHeight, 0};
      toggle = {toggles, 0, kComboBarHeight, kToggleWidth};
      plan.inner[p] = true;
      top += kComboBarHeight;
    } else if (toggles) {
      // A strip calls for a separator as a full bar does, but leaves inner and anyShown false.
      // With all bars hidden, toggles on and separators of 60, the height is 4 * 60 + 4 * 120 =
      // 720.
      separatorDue = true;
      picture = {true, top, kCollapsedHeight, 0};
      toggle = {true, 0, kCollapsedHeight, kCollapsedToggleWidth};
      top += kCollapsedHeight;
    }
  };
  separator(0);
  buttonBar(bars.buttonBarOneVisible, bars.buttonBarOneButtonSize, kTB0Large, kTB0Small);
  separator(1);
  comboBar(bars.comboBarOneVisible, kTB2);
  separator(2);
  buttonBar(bars.buttonBarTwoVisible, bars.buttonBarTwoButtonSize, kTB1Large, kTB1Small);
  separator(3);
  comboBar(bars.comboBarTwoVisible, kTB3);
  plan.height = top;

  // Must keep the order of names, button bars first, since tip uses one index for both.
  const bool shown[4] = {bars.buttonBarOneVisible, bars.buttonBarTwoVisible, bars.comboBarOneVisible,
                         bars.comboBarTwoVisible};
  auto tip = [&](int bar, const char* suffix) {
    return std::string(shown[bar] ? "Click to hide " : "Click to show ") + names[bar] + suffix;
  };
  plan.toggleTips = {tip(0, " (Large)"), tip(0, " (Small)"), tip(1, " (Large)"), tip(1, " (Small)"),
                     tip(2, ""), tip(3, "")};
  return plan;
}

}  // namespace Toolbars
