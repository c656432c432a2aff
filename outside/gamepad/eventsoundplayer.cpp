// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/gamepad/eventsoundplayer.h"

#include "outside/gamepad/canberrafunctions.h"
#include "platform/core/errors.h"
#include "platform/core/module.h"

namespace zt::gamepad {
namespace {

// libcanberra's calls, or null when its module cannot be loaded: then no
// sound plays, as where the desktop has no sound service.
const CanberraFunctions* Canberra() {
  try {
    return ModuleTable<CanberraFunctions>(kCanberraModule,
                                          kCanberraFactory);
  } catch (const zt::Error&) {
    return nullptr;
  }
}

// context_ is the one sign that sound works: it stays null when the module or the context is
// missing, and both Play and the destructor test it before they use ca_.
class CanberraPlayer final : public EventSoundPlayer {
 public:
  CanberraPlayer() : ca_(Canberra()) {
    if (!ca_ || ca_->contextCreate(&context_) != CA_SUCCESS) context_ = nullptr;
    if (context_) {
      // Set once on the context, so each later sound carries the program's name without passing it
      // again.
      ca_->contextChangeProps(context_, CA_PROP_APPLICATION_NAME, "Zandrel Tessaly", CA_PROP_APPLICATION_ID,
                              "org.zandrel.Tessaly", nullptr);
    }
  }
  ~CanberraPlayer() override {
    if (context_) ca_->contextDestroy(context_);
  }
  bool Play(const std::string& sound) override {
    if (!context_ || sound.empty()) return false;
    // The slash decides: "/tmp/a.wav" is played as a file, "bell" is looked up as an event name.
    const bool file = sound.find('/') != std::string::npos;
    // Asynchronous: the call returns once the sound has started.
    const int rc = ca_->contextPlay(context_, 0, file ? CA_PROP_MEDIA_FILENAME : CA_PROP_EVENT_ID, sound.c_str(),
                                    CA_PROP_EVENT_DESCRIPTION, "Game pad", nullptr);
    return rc == CA_SUCCESS;
  }

 private:
  const CanberraFunctions* ca_;
  ca_context* context_ = nullptr;
};

// Puts off loading the module until Play is first called. The player made then is kept even when
// it has no context, so a failed load is not tried again and later calls answer false.
class FirstSoundPlayer final : public EventSoundPlayer {
 public:
  bool Play(const std::string& sound) override {
    if (!player_) player_ = std::make_unique<CanberraPlayer>();
    return player_->Play(sound);
  }

 private:
  std::unique_ptr<EventSoundPlayer> player_;
};

}  // namespace

std::unique_ptr<EventSoundPlayer> MakeDesktopSoundPlayer() { return std::make_unique<CanberraPlayer>(); }
std::unique_ptr<EventSoundPlayer> MakeDesktopSoundPlayerOnFirstSound() {
  return std::make_unique<FirstSoundPlayer>();
}

}  // namespace zt::gamepad
