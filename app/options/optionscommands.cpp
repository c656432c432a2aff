// Zandrel Tessaly - GPL-3.0-or-later
#include "app/options/optionscommands.h"

#include "app/core/speechhook.h"
#include "app/frameface/magnifierswitch.h"
#include "app/frameface/commandregistry.h"
#include "app/options/optionsports.h"
#include "platform/core/errors.h"
#include "platform/forms/form.h"

namespace Options {

// Registers the handler of the Options command. It clears reading, magnifier and prediction window
// out of the dialog's way, then puts the focus and both aids back.
void AddOptionsCommands(app::CommandRegistry& commands, FrameOptions& options,
                        const OptionsCommandPorts& ports, app::MagnifierSwitch& magnifier) {
  app::SpeechPorts& speech = commands.Speech();
  // ports is copied into the handler, which runs after this function has returned; the copy holds
  // references, so the objects behind them must still live.
  commands.Add(app::CommandId::mnuOptions, [&options, ports, &magnifier, &speech](const app::CommandCall&) {
    if (ports.reading.IsReading()) ports.reading.StopReading();
    speech.SpeakButtonName("Showing options");
    // The magnifier offers a toggle, so the state found here decides both calls: one that was off
    // stays off.
    const bool magnifying = magnifier.MagnifySpokenWordOn();
    if (magnifying) magnifier.ToggleMagnifySpokenWord();
    const bool predicting = ports.prediction.HideWindowWhileOn();
    options.ShowOptions();
    if (zt::forms::Form* frame = ports.frame.MainWindow()) frame->Activate();
    if (predicting) ports.prediction.ShowWindowWhileOn();
    // The active document takes the keys again; a window that went away
    // meanwhile is not an error.
    try {
      const int16_t doc = ports.documents.ActiveDocTag();
      if (doc != 0) ports.documents.FocusDocument(doc);
    } catch (const zt::Error&) {
    }
    if (magnifying) magnifier.ToggleMagnifySpokenWord();
  });
}

}  // namespace Options
