// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_COMMANDBAR_COMMANDBARERRORS_H
#define OUTSIDE_COMMANDBAR_COMMANDBARERRORS_H

// Error numbers the command bar raises (as zt::Error).  A position outside
// a collection uses the runtime's subscript number; a missing catalogue
// file the runtime's file-not-found number.

#include <cstdint>

namespace zt::commandbar {

// No tool has that id (compared without regard to case).
inline constexpr int32_t kErrNoSuchTool = 31001;
// No bar has that name (compared as given).
inline constexpr int32_t kErrNoSuchBar = 31002;
// A tool with that id exists already, or the id is empty.
inline constexpr int32_t kErrToolExists = 31003;
// The tool does not stand on that bar.
inline constexpr int32_t kErrNotOnBar = 31004;
// The tool opens no bar, so it cannot be popped up.
inline constexpr int32_t kErrNotAPopup = 31005;
// The catalogue is damaged; the description names the file and line.
inline constexpr int32_t kErrCatalogue = 31010;

}  // namespace zt::commandbar

#endif  // OUTSIDE_COMMANDBAR_COMMANDBARERRORS_H
