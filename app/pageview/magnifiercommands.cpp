// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/magnifiercommands.h"

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/pageview/pageviewface.h"
#include "platform/core/errors.h"

namespace pageview {

// Registers the handler that toggles spoken-word magnification. A call prepares the frame, speaks
// the coming state and then toggles, all inside zt::Guard; toggling first would make the spoken
// text name the opposite state. The handler keeps references to the magnifier, the frame and the
// registry's speech ports, so these must outlive its registration.
void AddMagnifierCommands(app::CommandRegistry& commands, FrameMagnifier& magnifier,
                          MagnifierCommandFrame& frame) {
  app::SpeechPorts& speech = commands.Speech();
  commands.Add(app::CommandId::mnuViewMagnifySpokenWord, [&magnifier, &frame,
                                                          &speech](const app::CommandCall&) {
    zt::Guard("mnuViewMagnifySpokenWord_Click", [&magnifier, &frame, &speech] {
      frame.PrepareForCommand();
      // Said before the toggle: what the command is about to do.
      speech.SpeakButtonName(magnifier.MagnifySpokenWordOn() ? "Not magnifying spoken word"
                                                             : "Magnifying spoken word");
      magnifier.ToggleMagnifySpokenWord();
    });
  });
}

}  // namespace pageview
