// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frameface/speechflags.h"

namespace vocalonModule {
// The speech-route flags start false, which is also the state the reset returns them to; this one
// is stored under the speech services' name.
bool SpeakingButtonName = false;
}  // namespace vocalonModule

namespace app {

// A reference, not a second bool, so clearing it below also clears SpeakingButtonName.
bool& ToolNameSpeechPending = vocalonModule::SpeakingButtonName;
bool WordPredictionSpeechPending = false;
bool SpellingSpeechActive = false;
bool SyllablesSpeechActive = false;
bool VocabularySearchSpeechActive = false;
bool BubbleNoteSpeechActive = false;
bool PronunciationTestActive = false;
bool SpeechStopped = false;

void ResetSpeechRouteFlags() {
  ToolNameSpeechPending = WordPredictionSpeechPending = false;
  SpellingSpeechActive = SyllablesSpeechActive = VocabularySearchSpeechActive = false;
  BubbleNoteSpeechActive = PronunciationTestActive = false;
  // This goes through the header's reference and clears SpeechStopped.
  ReadingSpeechStopped = false;
}

}  // namespace app

