// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_TESTS_NULLOPTIONS_H
#define APP_OPTIONS_TESTS_NULLOPTIONS_H

// Do-nothing stand-ins for the Options dialog's face and what its command
// asks of the program, for the tests' fakes to derive from: no dialog, no
// reading, no prediction window, no document.

#include <cstdint>

#include "app/options/optionscommands.h"
#include "app/options/optionsports.h"

namespace Options::testing {

class NullFrameOptions : public FrameOptions {
 public:
  bool SpeechTestRunning() override { return false; }
  void SpeechTestReset() override {}
  void ShowOptions() override {}
  bool Showing() override { return false; }
  void TurnTab(bool) override {}
};

class NullOptionsCommandPorts : public OptionsCommandPorts {
 public:
  bool IsReading() override { return false; }
  void StopReading() override {}
  bool HidePredictionWindowWhileOn() override { return false; }
  void ShowPredictionWindowWhileOn() override {}
  zt::forms::Form* Frame() override { return nullptr; }
  int16_t ActiveDocTag() override { return 0; }
  void FocusDocument(int16_t) override {}
};

}  // namespace Options::testing

#endif  // APP_OPTIONS_TESTS_NULLOPTIONS_H
