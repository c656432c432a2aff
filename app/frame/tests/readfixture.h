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
#include "app/modes/statefacts.h"
#include "app/modes/tests/nullmodes.h"

namespace mainframe::testing {

struct DocFacts : modes_test::NullStateFacts {
  int16_t doc = 0;  // the open window's tag, 0: none
  bool text = false, editable = true, dictionary = false, page = true, thumb = false, noteSelected = false;
  int32_t textSelection = 0, selectedWords = 0, socket = 0;
  bool Is(int16_t d) const { return doc > 0 && d == doc; }
  int16_t CurrentDocTag() override { return doc; }
  bool IsEditable(int16_t d) override { return Is(d) && editable; }
  bool IsDictionaryWindow(int16_t d) override { return Is(d) && dictionary; }
  bool IsDisplayingText(int16_t d) override { return Is(d) && text; }
  bool IsDisplayingPicture(int16_t d) override { return Is(d) && !text; }
  bool ImageControlVisible(int16_t d) override { return Is(d) && !text; }
  bool HasCurrentPage(int16_t d) override { return Is(d) && page; }
  bool ThumbView(int16_t d) override { return Is(d) && thumb; }
  bool StickyOrTextNoteSelected(int16_t d) override { return Is(d) && noteSelected; }
  int32_t TextSelLength(int16_t d) override { return Is(d) ? textSelection : 0; }
  int32_t SelectedWordCount(int16_t d) override { return Is(d) ? selectedWords : 0; }
  int32_t MozillaSocket(int16_t d) override { return Is(d) ? socket : 0; }
};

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
    modes = std::make_unique<app::Modes>(
        app::ModeNeighbours{facts, actions, modeHost, nullptr, &read->bars.Controls()});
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
    read.reset();
    modes.reset();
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

  DocFacts facts;
  modes_test::NullStateActions actions;
  modes_test::NullModeHost modeHost;
  std::unique_ptr<app::Modes> modes;
  SaidRecorder speech;
  std::unique_ptr<ReadControls> read;
};

}  // namespace mainframe::testing

#endif  // APP_FRAME_TESTS_READFIXTURE_H
