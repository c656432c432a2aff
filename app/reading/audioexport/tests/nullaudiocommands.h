// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_AUDIOEXPORT_TESTS_NULLAUDIOCOMMANDS_H
#define APP_READING_AUDIOEXPORT_TESTS_NULLAUDIOCOMMANDS_H

// The audio commands' faces with nothing behind them: no document open,
// nothing read aloud, no window opened.

#include "app/reading/audioexport/audiocommands.h"

namespace audioexport::testing {

class NullFrameAudio : public FrameAudio {
 public:
  void CreateMP3File() override {}
  void ShowAudioSpoolerMonitor() override {}
  void EditPronunciation() override {}
  void EditCorrections() override {}
};

class NullAudioCommandDocuments : public AudioCommandDocuments {
 public:
  int16_t ActiveDocTag() override { return 0; }
  bool CopyProtected(int16_t) override { return false; }
  void ForceCloseStickyOrTextNoteEdit(int16_t) override {}
};

class NullAudioCommandReading : public AudioCommandReading {
 public:
  void StopReadingIfActive() override {}
};

}  // namespace audioexport::testing

#endif  // APP_READING_AUDIOEXPORT_TESTS_NULLAUDIOCOMMANDS_H
