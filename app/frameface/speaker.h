// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAMEFACE_SPEAKER_H
#define APP_FRAMEFACE_SPEAKER_H

// Who asked the one speech control to speak.  Every text goes to the
// control with its speaker as its tag, the control raises the text's
// events with that tag, and the frame gives them to that speaker
// (app/frame/speechroute.h), so the end of one speaker's text never
// reaches another, whatever was spoken in between.

#include <cstdint>

namespace app {

enum class Speaker : int32_t {
  // Reading aloud, and every text no one else claims (messages, control
  // texts, the voice test): reading hears their ends.
  Reading = 0,
  // A spoken tool or button name; its end goes to no one.
  ToolName,
  // A word the prediction window speaks; its end goes to no one.
  WordPrediction,
  // The dialogs that follow their own speech.
  Spelling,
  Syllables,
  VocabularySearch,
  BubbleNote,
  PronunciationTest,
  // A dictionary window's page read aloud.
  DictionaryPage,
};

// What hears the events of the texts spoken for one speaker.
class SpeechListener {
 public:
  virtual ~SpeechListener() = default;
  virtual void Bookmark(int32_t mark) = 0;
  virtual void SpeechStopped() = 0;
};

}  // namespace app

#endif  // APP_FRAMEFACE_SPEAKER_H
