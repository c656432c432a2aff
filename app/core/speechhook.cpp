// Zandrel Tessaly - GPL-3.0-or-later
#include "app/core/speechhook.h"

namespace app {

bool SpeakMessagesOn = false;
bool SpeakButtonsOn = false;
bool ReadingAloud = false;

}  // namespace app

namespace Reading {
bool IsReading() { return app::ReadingAloud; }
}  // namespace Reading
