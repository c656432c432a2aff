// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_GAMEPAD_EVENTSOUNDPLAYER_H
#define OUTSIDE_GAMEPAD_EVENTSOUNDPLAYER_H

// Short event sounds, played without waiting, through the desktop's sound
// service (libcanberra): a file, or a name of the desktop's sound theme
// ("bell", "button-pressed"; freedesktop's theme).  Where no sound device
// or service is, or libcanberra's module cannot be loaded, nothing plays
// and Play answers false.

#include <memory>
#include <string>

namespace zt::gamepad {

class EventSoundPlayer {
 public:
  virtual ~EventSoundPlayer() = default;
  // sound: a path (it holds a "/") or a theme's sound name.  True when
  // playing started.
  virtual bool Play(const std::string& sound) = 0;
};

std::unique_ptr<EventSoundPlayer> MakeDesktopSoundPlayer();
// The same, the desktop's sound service asked for on the first sound only.
std::unique_ptr<EventSoundPlayer> MakeDesktopSoundPlayerOnFirstSound();

}  // namespace zt::gamepad

#endif  // OUTSIDE_GAMEPAD_EVENTSOUNDPLAYER_H
