// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_SPEECHMESSAGES_H
#define CONTROLS_SPEECH_SPEECHMESSAGES_H

// The speech control's few messages to the user (an engine that cannot be
// made, a voice destroyed while speaking).  The program installs a handler
// that shows a message box; without one they go to the error stream.
// Called on the control's thread.

#include <functional>
#include <string>

namespace vocalon {

using MessageHandler = std::function<void(const std::string& text, const std::string& caption)>;
void SetMessageHandler(MessageHandler handler);
void ShowMessage(const std::string& text, const std::string& caption = {});

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_SPEECHMESSAGES_H
