// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_PREDICTIONCOMMANDS_H
#define APP_PREDICTION_PREDICTIONCOMMANDS_H

// Word prediction's commands in the program's command registry: the Word
// Prediction switch (menu and button), which says the new state, and the
// right-button training.

namespace app {
class CommandRegistry;
}

namespace WPModule {

class FramePrediction;

// Adds the procedures; prediction outlives the registry's use of them.
void AddPredictionCommands(app::CommandRegistry& commands, FramePrediction& prediction);

}  // namespace WPModule

#endif  // APP_PREDICTION_PREDICTIONCOMMANDS_H
