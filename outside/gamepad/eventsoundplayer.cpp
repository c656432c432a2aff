// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/gamepad/eventsoundplayer.h"

#include <canberra.h>

namespace zt::gamepad {
namespace {

class CanberraPlayer final : public EventSoundPlayer {
 public:
  CanberraPlayer() {
    if (ca_context_create(&context_) != CA_SUCCESS) context_ = nullptr;
    if (context_) {
      ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Zandrel Tessaly", CA_PROP_APPLICATION_ID,
                              "org.zandrel.Tessaly", nullptr);
    }
  }
  ~CanberraPlayer() override {
    if (context_) ca_context_destroy(context_);
  }
  bool Play(const std::string& sound) override {
    if (!context_ || sound.empty()) return false;
    const bool file = sound.find('/') != std::string::npos;
    // Asynchronous: the call returns once the sound has started.
    const int rc = ca_context_play(context_, 0, file ? CA_PROP_MEDIA_FILENAME : CA_PROP_EVENT_ID, sound.c_str(),
                                   CA_PROP_EVENT_DESCRIPTION, "Game pad", nullptr);
    return rc == CA_SUCCESS;
  }

 private:
  ca_context* context_ = nullptr;
};

}  // namespace

std::unique_ptr<EventSoundPlayer> MakeDesktopSoundPlayer() { return std::make_unique<CanberraPlayer>(); }

}  // namespace zt::gamepad
