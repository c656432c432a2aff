// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/fontchoosers.h"

#include "platform/core/text.h"
#include "platform/forms/runtime.h"

namespace Options {

// Finds a font's row in a combo box by comparing lower-cased names: first the font's own name,
// then, when that is not listed, the screen font the runtime gives for it.
int ListedFont(const zt::forms::ComboBox& list, const std::string& name) {
  for (int i = 0; i < list.ListCount(); ++i)
    if (zt::text::LCase(list.List(i)) == zt::text::LCase(name)) return i;
  return -1;
}

int ShownFont(const zt::forms::ComboBox& list, const std::string& name) {
  if (name.empty()) return -1;
  const int own = ListedFont(list, name);
  return own >= 0 ? own : ListedFont(list, zt::forms::Runtime::ScreenFontFor(name));
}

}  // namespace Options
