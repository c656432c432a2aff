// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_CATALOGUE_H
#define APP_TOOLBARS_CATALOGUE_H

// The fixed catalogues of the main window's toolbars: the 47 buttons that
// either button bar can show (with the six alternate-state buttons that
// share a button's place) and the 14 control groups that either combo bar
// can show.  Constant data; every accessor answers "" or -1 outside its
// table.

#include <cstdint>
#include <string>
#include <string_view>

namespace Toolbars {

// 0, 1 the button bars, 2, 3 the combo bars.
inline constexpr int kButtonBarOne = 0;
inline constexpr int kButtonBarTwo = 1;
inline constexpr int kComboBarOne = 2;
inline constexpr int kComboBarTwo = 3;
inline constexpr int kBarCount = 4;

inline constexpr int16_t kButtonCount = 47;
inline constexpr int16_t kComboItemCount = 14;
inline constexpr int16_t kBackColorButton = 38;

enum class ButtonStyle { kPlain, kCheck };

struct ToolbarButton {
  const char* name;           // customisation name ("Scan/Cancel")
  const char* dialogCaption;  // what the Customize Toolbars dialog shows
  const char* key;            // the button's key on a bar ("tlbScanNew")
  int16_t defaultOnBarOne;    // 1-based place, -1 not on the bar by default
  int16_t defaultOnBarTwo;
  const char* barCaption;
  const char* imageKey;
  const char* toolTip;          // "" for none
  const char* toolTipSetting;   // a StudySkills value naming the tool tip; null for none
  ButtonStyle style;
};

struct AlternateButton {
  int16_t id;       // 1001-1006
  int16_t follows;  // the main button it is added after
  const char* key;
  const char* barCaption;
  const char* imageKey;
  const char* toolTip;
};

struct ComboItem {
  const char* name;
  const char* caption;
  int16_t defaultOnBarOne;
  int16_t defaultOnBarTwo;
  // The item's control on combo bar one's strip and on combo bar two's.
  const char* controlOnBarOne;
  const char* controlOnBarTwo;
};

// Ids 1..47 and 1..14; null outside.
const ToolbarButton* Button(int id);
const AlternateButton* Alternate(int id);
const ComboItem* Combo(int id);

int16_t ButtonCount();
int16_t ComboItemCount();
// The number of items of a bar's kind: 47, 14, or 0 for another number.
int16_t ItemCount(int bar);
std::string GetButtonName(int id);
std::string GetButtonCaption(int id);
std::string GetComboItemName(int id);
std::string GetComboItemCaption(int id);
// The value name of an item's position: its customisation name and
// "Position"; "" for a bar outside 0-3 or an id outside its table.
std::string GetPositionKey(int bar, int id);
// The item's default place on a bar, -1 when none.
int16_t DefaultPosition(int bar, int id);
// The default name of a bar.
std::string DefaultToolbarName(int bar);
// The preference-file section of a bar's customisation.
const char* CustomizationSection(int bar);

// The icon behind an image key: a name of the desktop's icon theme or of
// the program's own pictures ("zt-..."); "" when the key is unknown.
std::string_view IconForImageKey(std::string_view imageKey);

}  // namespace Toolbars

#endif  // APP_TOOLBARS_CATALOGUE_H
