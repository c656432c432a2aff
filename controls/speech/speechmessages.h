// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_SPEECHMESSAGES_H
#define CONTROLS_SPEECH_SPEECHMESSAGES_H

// The speech control's few messages to the user (an engine that cannot be
// made, a voice destroyed while speaking), shown through the program's one
// road for notices (platform/core/notices.h).

#include <string>

namespace vocalon {

void ShowMessage(const std::string& text, const std::string& caption = {});

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_SPEECHMESSAGES_H
