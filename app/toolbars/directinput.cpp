// Zandrel Tessaly - GPL-3.0-or-later
#include "app/toolbars/directinput.h"

#include "app/core/errorlog.h"
#include "app/core/speechhook.h"
#include "app/frameface/modalneighbours.h"
#include "app/modes/statefacts.h"
#include "app/toolbars/toolbarports.h"
#include "outside/gamepad/eventsoundplayer.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/registry/registry.h"

namespace DirectInputModule {
namespace {

// Turns game pad buttons and directions into reading, paging, scanning and selection commands,
// with a sound looked up in the registry for each event. When the active document is in its
// thumbnail view, input goes to the thumbnails first and mostly ends there. A held direction acts
// at once and then repeats through a timer that is started afresh after each action, with one
// timer at most running at a time. The active document is asked for on each event, so a repeat
// follows a change of window.
constexpr int64_t kFirstRepeatMs = 500;
constexpr int64_t kRepeatMs = 100;

}  // namespace

EventSounds::EventSounds(zt::gamepad::EventSoundPlayer& player, app::ReadingStop& reading)
    : player_(player), reading_(reading) {}

// A missing key and a failing registry read both come back as an empty name, which PlayEventSound
// takes to mean that there is nothing to play.
std::string EventSounds::GetEventSoundFile(const std::string& eventName) {
  try {
    zt::registry::RegistryControl& r = zt::registry::RegistryControl::Instance();
    const std::string key = "AppEvents\\Schemes\\Apps\\Zandrel Tessaly\\" + eventName + "\\.current";
    if (!r.KeyExists(r.CurrentUserRoot(), key)) return {};
    return r.OpenKey(r.CurrentUserRoot(), key).Value("");
  } catch (const std::exception&) {
    return {};  // no sound
  }
}

bool EventSounds::PlayEventSound(const std::string& eventName) {
  // Event sounds keep quiet while a document is being read aloud; testing this first also spares
  // the registry lookup.
  if (reading_.IsReading()) return false;
  const std::string sound = GetEventSoundFile(eventName);
  if (sound.empty()) return false;
  try {
    return player_.Play(sound);
  } catch (const std::exception&) {
    return false;
  }
}

GamePadInput::GamePadInput(Toolbars::ToolbarWindows& windows, GamePadCommands& commands,
                           GamePadPage& page, app::StateFacts& facts, app::SpeechPorts& speech,
                           EventSounds& sounds, zt::EventLoop& loop)
    : windows_(windows),
      commands_(commands),
      page_(page),
      facts_(facts),
      speech_(speech),
      sounds_(sounds),
      loop_(loop) {}

// The timer's callback holds this object's pointer, so a pending timer has to be stopped here. The
// event loop must therefore outlive this object.
GamePadInput::~GamePadInput() { StopRepeat(); }

void GamePadInput::DirectInputButtonPressed(int button, bool pressed) {
  if (button < 1 || button > 8) return;
  zt::Guard("DirectInputButtonPressed", [&] {
    GamePadCommands& a = commands_;
    const int16_t doc = windows_.ActiveDocTag();
    bool handled = false;
    // Pressing button 5 is left out so that it still reaches the view toggle below; otherwise the
    // pad could not leave the thumbnail view. Its release goes to the thumbnails like the other
    // buttons.
    if (doc > 0 && facts_.ThumbView(doc) && !(button == 5 && pressed)) {
      zt::Guard("DirectInputButtonPressed", [&] { page_.ThumbnailButton(doc, button, pressed); });
      // Set even if the thumbnail call failed, so the press does not also run its ordinary
      // command. The inner Guard lets the sound below play in that case.
      handled = true;
    }
    sounds_.PlayEventSound("ZTKGamePadButton" + std::to_string(button));
    if (handled || !pressed) return;
    switch (button) {
      case 1:
        if ((a.CommandEnabled(app::CommandId::mnuReadStartReading) ||
             a.CommandEnabled(app::CommandId::mnuPauseReading)) &&
            a.ReadingAllowed()) {
          a.PauseOrResumeReading();
        }
        break;
      case 2:
        if (a.CommandEnabled(app::CommandId::mnuNextPage) && doc > 0) windows_.GoToNextPage(doc);
        break;
      case 3:
        if (a.CommandEnabled(app::CommandId::mnuPreviousPage) && doc > 0) windows_.GoToPreviousPage(doc);
        break;
      case 4:
        // One button both starts and cancels: a new scan is tried first, and cancelling only when
        // that command is disabled.
        if (a.CommandEnabled(app::CommandId::mnuScanNew)) {
          a.ScanNew();
        } else if (a.CommandEnabled(app::CommandId::mnuScanCancelScanning)) {
          a.CancelScan();
        }
        break;
      case 5:
        if (a.CommandEnabled(app::CommandId::mnuThumbnailView)) a.ToggleThumbnailView(doc);
        break;
      case 6:
        if (a.DictionaryAllowed() && a.CommandEnabled(app::CommandId::mnuGetDefinition))
          a.LookUpDefinition();
        break;
      case 7:
        page_.ActivateNextDocument();
        break;
      default:
        break;
    }
  });
}

void GamePadInput::DirectionChanged(int direction, bool pressed) {
  // Even directions are dropped on press and release alike, so they neither act nor end a repeat
  // that is running.
  if (direction % 2 == 0) return;
  if (pressed) {
    DirectionKeyAction(direction);
    repeatDirection_ = direction;
    // Held for 700 ms, a direction acts at about 0, 500, 600 and 700 ms. A second press takes over
    // the repeat, since StartRepeat stops the earlier timer.
    StartRepeat(kFirstRepeatMs);
  } else {
    StopRepeat();
  }
}

void GamePadInput::StartRepeat(int64_t intervalMs) {
  StopRepeat();
  timer_ = loop_.StartTimer(intervalMs, false, [this] {
    // This timer has fired, so its id is forgotten before StartRepeat calls StopRepeat, which
    // would otherwise stop an id no longer in use.
    timer_ = 0;
    DirectionKeyAction(repeatDirection_);
    StartRepeat(kRepeatMs);
  }, "KeypadTimer");
}

void GamePadInput::StopRepeat() {
  if (timer_ != 0) loop_.StopTimer(timer_);
  timer_ = 0;
}

void GamePadInput::DirectionKeyAction(int direction) {
  zt::Guard("DirectionKeyAction", [&] {
    GamePadPage& a = page_;
    const int16_t doc = windows_.ActiveDocTag();
    // The thumbnails take the direction alone: the axis sound and the silencing of speech below
    // are skipped.
    if (doc > 0 && facts_.ThumbView(doc)) {
      a.ThumbnailDirection(doc, direction);
      return;
    }
    switch (direction) {
      case zt::gamepad::kNorth:
        sounds_.PlayEventSound("ZTKGamePadAxisN");
        a.MoveSelectionUpDown(true);
        break;
      case zt::gamepad::kSouth:
        sounds_.PlayEventSound("ZTKGamePadAxisS");
        a.MoveSelectionUpDown(false);
        break;
      case zt::gamepad::kEast:
        sounds_.PlayEventSound("ZTKGamePadAxisE");
        a.MoveSelectionRight();
        break;
      case zt::gamepad::kWest:
        sounds_.PlayEventSound("ZTKGamePadAxisW");
        a.MoveSelectionLeft();
        break;
      default:
        break;
    }
    // Comes after the move, and runs for a direction without a case as well.
    speech_.ShutUpAll();
  });
}

}  // namespace DirectInputModule
