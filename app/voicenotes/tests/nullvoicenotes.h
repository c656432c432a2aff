// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_TESTS_NULLVOICENOTES_H
#define APP_VOICENOTES_TESTS_NULLVOICENOTES_H

// Do-nothing stand-ins for the voice notes' face and what their commands
// ask, for the tests' fakes to derive from: no voice note selected, no
// document open, nothing read aloud.

#include <cstdint>

#include "app/voicenotes/framevoicenotes.h"
#include "app/voicenotes/voicenotecommands.h"

namespace SoundModule::testing {

class NullFrameVoiceNotes : public FrameVoiceNotes {
 public:
  void AddVoiceNote(int16_t) override {}
  void ShowBookmarks(int16_t) override {}
  int32_t SelectedVoiceNote() override { return -1; }
  void DeleteVoiceNote(int16_t, int32_t) override {}
  void RedrawAnchors(int16_t) override {}
};

class NullVoiceNoteCommandFrame : public VoiceNoteCommandFrame {
 public:
  void PrepareForCommand() override {}
};

}  // namespace SoundModule::testing

#endif  // APP_VOICENOTES_TESTS_NULLVOICENOTES_H
