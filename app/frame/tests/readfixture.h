// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_FRAME_TESTS_READFIXTURE_H
#define APP_FRAME_TESTS_READFIXTURE_H

// A shown main frame with the reading controls and commands installed, one
// document window whose facts the test sets, recorded speech and message
// boxes, and the fake neighbours that log what they are asked.

#include <memory>
#include <string>
#include <vector>

#include "app/core/language.h"
#include "app/core/speechhook.h"
#include "app/core/tests/nullspeech.h"
#include "app/core/usersettings.h"
#include "app/frame/readcommands.h"
#include "app/frame/tests/framefixture.h"
#include "app/modes/commandstate.h"
#include "app/modes/statefacts.h"
#include "app/modes/tests/nullmodes.h"

namespace mainframe::testing {


using SaidRecorder = app::testing::SpeechRecorder;

class ReadFixture : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    app::Settings = {};
    app::SpeakButtonsOn = app::SpeakMessagesOn = true;
    app::ComboUpdateDepth = 0;
    app::ComboEntryHasFocus = false;
    MakeFrame();
    FillFrameCommands(*frame);
    read = std::make_unique<ReadControls>(*frame);
    fakes.modeControls.to = &read->bars.Controls();
    frame->Show();  // the load reads the bars' settings
    mainframe::Bars.comboBarOneVisible = mainframe::Bars.comboBarTwoVisible = true;
    frame->ApplyToolbarLayout();
    zt::forms::Runtime::DoEvents();
    read->bars.BuildMDICombos();
    app::SpeakButtonsOn = app::SpeakMessagesOn = true;  // after the settings load
    ran.clear();
    speech.said.clear();  // what the first focus announced
  }
  void TearDown() override {
    fakes.modeControls.to = nullptr;
    read.reset();
    app::SpeakButtonsOn = app::SpeakMessagesOn = false;
    app::ComboUpdateDepth = 0;
    FrameFixture::TearDown();
  }
  // Opens document 1 (text or page image) with the dispatcher.
  void Open(bool text) {
    facts.doc = 1;
    facts.text = text;
    docs.activeDoc = 1;
    docs.picture = !text;
  }
  ComboBars& Bars() { return read->bars; }
  // The texts of the message boxes shown, unwrapped.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& m : script.Messages()) {
      std::string t = m.text;
      for (auto& c : t) if (c == '\r') c = ' ';
      out.push_back(t);
    }
    return out;
  }

  DocFacts& facts = fakes.modeFacts;
  std::unique_ptr<ReadControls> read;
};

}  // namespace mainframe::testing

#endif  // APP_FRAME_TESTS_READFIXTURE_H
