// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_MODES_READMENUS_H
#define APP_MODES_READMENUS_H

// The mode state's read menus and boxes, for the Read menu's commands
// that choose from them.  The modes implement it.  UI thread only.

#include <cstdint>
#include <string_view>

namespace app {

class ReadMenus {
 public:
  virtual ~ReadMenus() = default;
  // The unit (0 word to 6 highlight), the mode by its caption
  // ("Continuous"...), the reading language by its id.
  virtual void SetReadByMenu(int16_t unit) = 0;
  virtual void SetReadModeMenu(std::string_view caption) = 0;
  virtual void SetReadLanguage(int32_t language) = 0;
};

}  // namespace app

#endif  // APP_MODES_READMENUS_H
