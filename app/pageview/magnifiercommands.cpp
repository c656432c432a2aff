// Zandrel Tessaly - GPL-3.0-or-later
#include "app/pageview/magnifiercommands.h"

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/pageview/pageviewface.h"
#include "platform/core/errors.h"

namespace pageview {

void AddMagnifierCommands(app::CommandRegistry& commands, FrameMagnifier& magnifier,
                          MagnifierCommandFrame& frame) {
  commands.Add(app::CommandId::mnuViewMagnifySpokenWord, [&magnifier,
                                                          &frame](const app::CommandCall&) {
    zt::Guard("mnuViewMagnifySpokenWord_Click", [&magnifier, &frame] {
      frame.PrepareForCommand();
      // Said before the toggle: what the command is about to do.
      vocalonModule::SpeakButtonName(magnifier.MagnifySpokenWordOn() ? "Not magnifying spoken word"
                                                                     : "Magnifying spoken word");
      magnifier.ToggleMagnifySpokenWord();
    });
  });
}

}  // namespace pageview
