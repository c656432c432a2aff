// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_OPTIONS_TESTS_NULLOPTIONS_H
#define APP_OPTIONS_TESTS_NULLOPTIONS_H

// Do-nothing stand-ins for the Options dialog's face and what its command
// asks of the program, for the tests' fakes to derive from: no dialog, no
// reading, no prediction window, no document, a main window without
// controls.

#include <cstdint>
#include <string>
#include <vector>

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

// A main window without a status panel, bars or writing row.
class NullOptionsFrame : public OptionsFrame {
 public:
  void SetStatusText(const std::string&) override {}
  void ClearStatusText() override {}
  void ProgramUpdates(bool) override {}
  void SetStatusBarVisible(bool) override {}
  void ShowStoredWritingFont() override {}
  void SetToolbarButtonTip(const std::string&, const std::string&) override {}
  std::vector<std::string> WritingFontNames(int) override { return {}; }
  std::vector<std::string> WritingFontSizes(int) override { return {}; }
  void BuildVoiceCombos(int16_t) override {}
};

// The Options command's neighbours: nothing read, no prediction window,
// no document, no main window.
class NullOptionsCommandNeighbours : public app::ReadingStop,
                                     public app::PredictionWindowSwitch,
                                     public app::DocumentFocus,
                                     public app::MainWindowSource {
 public:
  bool IsReading() override { return false; }
  void StopReading() override {}
  bool HideWindowWhileOn() override { return false; }
  void ShowWindowWhileOn() override {}
  zt::forms::Form* MainWindow() override { return nullptr; }
  int16_t ActiveDocTag() override { return 0; }
  void FocusDocument(int16_t) override {}
  operator OptionsCommandPorts() { return {*this, *this, *this, *this}; }
};

}  // namespace Options::testing

#endif  // APP_OPTIONS_TESTS_NULLOPTIONS_H
