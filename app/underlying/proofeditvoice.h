// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_UNDERLYING_PROOFEDITVOICE_H
#define APP_UNDERLYING_PROOFEDITVOICE_H

// What the Read button of the change-word dialog speaks with: the
// program's voices answer it.

#include <string>

class ProofEditVoice {
 public:
  virtual ~ProofEditVoice() = default;
  // The text in the reading language's voice.
  virtual void SpeakInReadingLanguage(const std::string& text) = 0;
};

#endif  // APP_UNDERLYING_PROOFEDITVOICE_H
