// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PATCHER_SPECIALFOLDERS_H
#define PATCHER_SPECIALFOLDERS_H

// The desktop's special folders by the numbers the installer has always
// used, found the freedesktop way:
//
//   0     the user's desktop (XDG_DESKTOP_DIR of user-dirs.dirs, else
//         ~/Desktop)
//   5     the user's documents (the documents root)
//   0x0B  the user's menu folder, which holds "applications"
//         ($XDG_DATA_HOME, else ~/.local/share)
//   0x16  the menu folder of all users, 0x19 the desktop of all users:
//         freedesktop desktops have neither, so these are always ""

#include <string>

namespace modSpcFldr {

inline constexpr int kDesktop = 0x00;
inline constexpr int kPersonal = 0x05;
inline constexpr int kStartMenu = 0x0B;
inline constexpr int kCommonStartMenu = 0x16;
inline constexpr int kCommonDesktop = 0x19;

// The folder with a "/" behind it, or "" when it does not exist or the
// number names none.
std::string GetSpecialFolder(int folder);
std::string GetPersonalFolder();

}  // namespace modSpcFldr

#endif  // PATCHER_SPECIALFOLDERS_H
