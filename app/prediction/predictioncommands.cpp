// Zandrel Tessaly - GPL-3.0-or-later
#include "app/prediction/predictioncommands.h"

#include "app/core/speechhook.h"
#include "app/frameface/commandregistry.h"
#include "app/prediction/predictionface.h"

namespace WPModule {

// Registers two handlers that keep references to prediction and to the registry's speech ports, so
// both must live as long as the handlers can be called.
void AddPredictionCommands(app::CommandRegistry& commands, FramePrediction& prediction) {
  app::SpeechPorts& speech = commands.Speech();
  commands.Add(app::CommandId::mnuWordPrediction, [&prediction, &speech](const app::CommandCall&) {
    prediction.ToggleWordPrediction();
    // The state is asked after the toggle, so the words spoken tell its actual result.
    speech.SpeakButtonName(prediction.WordPredictionOn() ? "Word prediction mode enabled"
                                                         : "Word prediction mode disabled");
  });
  commands.Add(app::CommandId::mnuRMBWPTrain, [&prediction, &speech](const app::CommandCall&) {
    // Spoken before the training starts.
    speech.SpeakButtonName("Training word prediction");
    prediction.RMBTrain();
  });
}

}  // namespace WPModule
