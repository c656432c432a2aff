// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_SPEECHFLAGS_H
#define APP_FRAMEFACE_SPEECHFLAGS_H

// Who the one speech control is speaking for.  The speech control's two
// events come back to the frame (app/frame/speechroute.h), and these flags
// decide who gets them; the speech services, the reading engine and the
// dialogs that speak set and clear them.

namespace app {

// Who is speaking (user-interface thread only; all false at start).
// Set by the speech services just before a tool or button name is spoken;
// the next speech-stopped event clears it and goes nowhere else.
extern bool& ToolNameSpeechPending;
// One-shot: set by word prediction, cleared by the next speech-stopped event.
extern bool WordPredictionSpeechPending;
// Held by a dialog while it speaks or is loaded (see DialogSpeechFlag).
extern bool SpellingSpeechActive;
extern bool SyllablesSpeechActive;
extern bool VocabularySearchSpeechActive;
extern bool BubbleNoteSpeechActive;
extern bool PronunciationTestActive;
// Set just before a speech-stopped event goes to reading; cleared by every
// text handed to the control and by reading's next unit.  The speech
// services and the reading engine know it as app::SpeechStopped.
extern bool SpeechStopped;
inline bool& ReadingSpeechStopped = SpeechStopped;

// Every flag above back to false (the start-up reset, tests).
void ResetSpeechRouteFlags();

}  // namespace app

namespace vocalonModule {
// The speech services' name of app::ToolNameSpeechPending: one flag.
extern bool SpeakingButtonName;
}  // namespace vocalonModule

#endif  // APP_FRAMEFACE_SPEECHFLAGS_H
