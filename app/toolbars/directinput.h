// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_TOOLBARS_DIRECTINPUT_H
#define APP_TOOLBARS_DIRECTINPUT_H

// The game pad's commands and event sounds.  Eight buttons read or pause,
// turn pages, scan or cancel, switch the thumbnail view, look up the
// selected word and step through the open documents; the four directions
// move the word selection as the arrow keys do, again after 500 ms and
// then every 100 ms while held.  Every action plays its event sound
// ("ZTKGamePadButton1".."8", "ZTKGamePadAxisN", "S", "E", "W"): the sound
// the user set as the unnamed value of the current user's key
// AppEvents/Schemes/Apps/Zandrel Tessaly/<event>/.current (backslashes
// in the registry; a file, or a name of the desktop's sound theme), none
// when that is empty.  UI thread only.

#include <cstdint>
#include <string>

#include "app/frameface/commandids.h"
#include "outside/gamepad/gamepad.h"

namespace app {
class ReadingStop;
class SpeechPorts;
class StateFacts;
}  // namespace app
namespace Toolbars {
class ToolbarWindows;
}
namespace zt {
class EventLoop;
}
namespace zt::gamepad {
class EventSoundPlayer;
}

namespace DirectInputModule {

// What the pad's buttons ask and run as commands: the frame's, whose
// command bar shows which are enabled and whose menu runs them.
class GamePadCommands {
 public:
  virtual ~GamePadCommands() = default;
  // The command bar shows the command as enabled.
  virtual bool CommandEnabled(app::CommandId id) = 0;
  virtual bool ReadingAllowed() = 0;
  virtual bool DictionaryAllowed() = 0;
  virtual void PauseOrResumeReading() = 0;
  virtual void ScanNew() = 0;
  virtual void CancelScan() = 0;
  // Thumbnails on or off; a window that left them zooms back to the zoom.
  virtual void ToggleThumbnailView(int16_t doc) = 0;
  virtual void LookUpDefinition() = 0;
};

// What the pad moves on the windows' pages: the page view's, which keeps
// the word selection and the thumbnails.
class GamePadPage {
 public:
  virtual ~GamePadPage() = default;
  // A button or direction handed to the thumbnails of the window.
  virtual void ThumbnailButton(int16_t doc, int button, bool pressed) = 0;
  virtual void ThumbnailDirection(int16_t doc, int direction) = 0;
  virtual void ActivateNextDocument() = 0;
  // The arrow keys' moves on the active window's page, none extending.
  virtual void MoveSelectionUpDown(bool up) = 0;
  virtual void MoveSelectionRight() = 0;
  virtual void MoveSelectionLeft() = 0;
};

class EventSounds {
 public:
  EventSounds(zt::gamepad::EventSoundPlayer& player, app::ReadingStop& reading);
  // True when a sound was started; nothing while reading aloud runs.
  bool PlayEventSound(const std::string& eventName);
  static std::string GetEventSoundFile(const std::string& eventName);

 private:
  zt::gamepad::EventSoundPlayer& player_;
  app::ReadingStop& reading_;
};

class GamePadInput final : public zt::gamepad::GamePadEvents {
 public:
  // windows: the active one and its page turns; facts: whether a window
  // shows its thumbnails; speech: silenced after each direction's move;
  // loop: whose timers repeat a held direction.
  GamePadInput(Toolbars::ToolbarWindows& windows, GamePadCommands& commands, GamePadPage& page,
               app::StateFacts& facts, app::SpeechPorts& speech, EventSounds& sounds,
               zt::EventLoop& loop);
  ~GamePadInput() override;

  void ButtonChanged(int button, bool pressed) override { DirectInputButtonPressed(button, pressed); }
  void DirectionChanged(int direction, bool pressed) override;

  void DirectInputButtonPressed(int button, bool pressed);
  void DirectionKeyAction(int direction);
  bool RepeatRunning() const { return timer_ != 0; }

 private:
  void StartRepeat(int64_t intervalMs);
  void StopRepeat();

  Toolbars::ToolbarWindows& windows_;
  GamePadCommands& commands_;
  GamePadPage& page_;
  app::StateFacts& facts_;
  app::SpeechPorts& speech_;
  EventSounds& sounds_;
  zt::EventLoop& loop_;
  int repeatDirection_ = 0;
  uint64_t timer_ = 0;
};

}  // namespace DirectInputModule

#endif  // APP_TOOLBARS_DIRECTINPUT_H
