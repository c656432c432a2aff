// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_FONTCHOOSERS_H
#define APP_OPTIONS_FONTCHOOSERS_H

// The dialog's font lists: the entry a font setting selects.

#include <string>

#include "platform/forms/lists.h"

namespace Options {

// The entry of a font by its name, without regard to case; -1 when none.
int ListedFont(const zt::forms::ComboBox& list, const std::string& name);
// The entry that shows the font: its own, else the desktop's stand-in for
// a font the screen lacks (the setting keeps its own name until the user
// picks another); -1 when neither is listed.
int ShownFont(const zt::forms::ComboBox& list, const std::string& name);

}  // namespace Options

#endif  // APP_OPTIONS_FONTCHOOSERS_H
