// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/voices/voiceneighbours.h"

#include "app/core/speechhook.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statefacts.h"

namespace vocalonModule {

// Gives default answers to what the voices ask of the program: the box items are copies of the
// fixed caption lists and the shown reading unit is empty, while message boxes and the question
// whether reading runs go on to functions elsewhere in the program.
const std::vector<std::string>& ReadByCaptions() {
  static const std::vector<std::string> captions = {"Word",      "Phrase",  "Line",     "Sentence",
                                                    "Paragraph", "Heading", "Highlight"};
  return captions;
}

const std::vector<std::string>& ReadModeCaptions() {
  static const std::vector<std::string> captions = {"Continuous", "Self-paced", "Word by word"};
  return captions;
}

std::vector<std::string> VoiceNeighbours::ReadByItems() { return ReadByCaptions(); }
std::string VoiceNeighbours::ReadByText() { return {}; }
std::vector<std::string> VoiceNeighbours::ReadModeItems() { return ReadModeCaptions(); }
int16_t VoiceNeighbours::MessageBox(const std::string& text, int buttons, int icon,
                                    bool noSpeech) {
  // With speech allowed, ZNDLBox gets the address of this empty prompt; with noSpeech it gets a
  // null pointer and the flag 1.
  std::string prompt;
  return varModule::ZNDLBox(text, noSpeech ? nullptr : &prompt, buttons, icon, noSpeech ? 1 : 0);
}

bool VoiceNeighbours::IsReading() { return Reading::IsReading(); }

}  // namespace vocalonModule
